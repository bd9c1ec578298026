#pragma once
// Quadro 2, "Relatório das Receitas Vinculadas da Saúde": the revenue earmarked for health.
// One row per revenue code of the journal under one source-of-funds group and one application
// code, with its initial forecast, updated forecast and collection up to the period end, in
// two sections, "TRANSFERÊNCIAS" and "APLICAÇÕES FINANCEIRAS". The generator computes no
// totals: the report sums the rows.

#include <QString>
#include <cstdint>

class TClientDataSet;
namespace MesclaSecao {
class ConsultasEmLote;
}

// The period and unit of the next run, written by the Quadro 2 window before every run. The
// generator reads only DataFim and DivisorUnidade.
namespace UClasseEnsinoQuadro2 {
extern QString Exercicio;               // fiscal year, e.g. "2013"
extern QString DataIni;                 // quoted SQL date literal: '01.01.2013'
extern QString DataFim;                 // quoted SQL date literal: '31.03.2013'
extern std::int32_t DivisorUnidade;     // 1 (R$ 1) or 1000 (R$ 1,000)
}

class TEnsinoQ2 {
public:
    TEnsinoQ2() = delete;

    // Adds the Quadro 2 rows to `CDS` (defining its thirteen fields when it has none; the
    // caller empties it beforehand) and leaves it open and ordered by
    // "QUADRO;SEQ;FONGRUPO;VINGRUPO;VINCODIGO;CODRE". `tipo` is the forecast basis the user
    // chose, "O" (budget) or "C" (collection schedule): the journal holds forecasts by budget
    // only, so both give the budget forecast. The six queries run side by side before the rows
    // are merged in their fixed order. Raises Erro when DivisorUnidade is 0, before any query
    // runs; a query's database error reaches the caller when its pass is reached, with the
    // rows so far kept, as if the queries had run one after another.
    static void GeraQuadro(TClientDataSet& CDS, const QString& tipo);

private:
    // One section: the rows of its initial-forecast, updated-forecast and collection queries,
    // the next three results of `consultas` (the statement's queries run as one batch), merged
    // on the section, the source group, the application group and code, and the revenue code.
    static void GeraSecao(std::int32_t Quadro, std::int32_t Seq, const QString& Titulo,
                          MesclaSecao::ConsultasEmLote& consultas, TClientDataSet& CDS);
};
