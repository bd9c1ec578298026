#pragma once
// Quadro 5, "Aplicação dos Recursos Próprios em Saúde": the health spending paid from the
// body's own resources against the minimum of 15 % of its tax revenue. It reads nothing from
// the database itself: parts A and B run the Quadro 1 generator and part C the Quadro 3
// generator, each into a temporary table of its own, and sum chosen rows of it.

#include <QString>
#include <cstdint>

class TClientDataSet;

// The period and unit of the next print, written by the Quadro 5 window, and the two revenue
// bases that part B leaves for part C's percentages.
namespace UClasseEnsinoQuadro5 {
extern QString Exercicio;               // fiscal year, e.g. "2013"
extern QString DataIni;                 // quoted SQL date literal: '01.01.2013'
extern QString DataFim;                 // quoted SQL date literal: '31.03.2013'
extern std::int32_t DivisorUnidade;     // 1 (R$ 1) or 1000 (R$ 1,000)
extern double BasePrevista;             // total tax revenue forecast for the year, in the unit
extern double BaseArrecadada;           // total tax revenue collected up to DataFim, in the unit
}

class TEnsinoQ5 {
public:
    TEnsinoQ5() = delete;

    // The three parts of one print, run in this order: part C reads the bases that part B
    // leaves. Each defines the fields of `CDS` when it has none, appends its rows after those
    // it holds and leaves it open. Each copies this unit's Exercicio, DataIni, DataFim and
    // DivisorUnidade into the unit of the generator it runs, where they stay. A failure of that
    // generator reaches the caller with the temporary table freed.

    // Part A, "RECEITAS DE IMPOSTOS": three rows (own revenue, federal and state transfers)
    // with the updated forecast (VALOR1) and the collection (VALOR2) of Quadro 1 rows 2, 31, 40.
    static void GeraQuadroA(TClientDataSet& CDS);
    // Part B, "APLICAÇÃO MÍNIMA CONSTITUCIONAL": one row with 15 % of the total forecast and of
    // the total collected (Quadro 1 row 50); sets BasePrevista and BaseArrecadada.
    static void GeraQuadroB(TClientDataSet& CDS);
    // Part C, "APURAÇÃO DA APLICAÇÃO": four rows (health spending from own resources, the
    // retirement and pension deductions, the net spending) summed from the Quadro 3 rows, each
    // amount with its percentage of BasePrevista (appropriation) or BaseArrecadada (the rest);
    // a percentage of a zero base stays null.
    static void GeraQuadroC(TClientDataSet& CDS);

private:
    // The temporary tables alive at this moment: one while a part runs, none once it returns.
    static int TabelasTemporarias();

    friend class AcessoTesteEnsinoQ5;   // the tests' only way into the private routines
};
