#pragma once
// Quadro 3, "Despesas com Saúde": the health expenditure of function 10 up to the period end,
// by subfunction, source group, application code and economic category, in five money columns
// (initial and updated appropriation, committed, liquidated and paid expense). Section 1 holds
// the typical health subfunctions 301 to 306, section 2 every other subfunction.

#include <QString>
#include <cstdint>

class TClientDataSet;
namespace MesclaSecao {
class ConsultasEmLote;
}

// The period and unit of the next run, written by the Quadro 3 window and by Quadro 5 part C
// before every run. The generator reads only DataFim and DivisorUnidade.
namespace UClasseEnsinoQuadro3 {
extern QString Exercicio;               // fiscal year, e.g. "2013"
extern QString DataIni;                 // quoted SQL date literal: '01.01.2013'
extern QString DataFim;                 // quoted SQL date literal: '31.03.2013'
extern std::int32_t DivisorUnidade;     // 1 (R$ 1) or 1000 (R$ 1,000)
}

class TEnsinoQ3 {
public:
    TEnsinoQ3() = delete;

    // Appends the rows of both sections to `CDS` (defining its eighteen fields when it has
    // none) and leaves it open and ordered by
    // "QUADRO;FUNCAO;SUBFUNCAO;FONGRUPO;VINGRUPO;VINCODIGO;CATEC". One row per section and
    // merge key (those six texts), each money column the sum of its journal lines divided by
    // DivisorUnidade and rounded to cents. The ten queries run side by side before the rows are
    // merged in their fixed order. Raises Erro when DivisorUnidade is 0, before any query runs;
    // a query's database error reaches the caller when its column is reached, with the rows so
    // far kept, as if the queries had run one after another.
    static void GeraQuadro(TClientDataSet& CDS);

private:
    // The rows of one section: the five column queries whose WHERE texts are given (an empty
    // text leaves that column at 0), merged on QUADRO and the six classification texts. Their
    // results are taken from `consultas` when given (the statement's queries run as one
    // batch), else the section's queries run as a batch of their own. A `Quadro` outside 1..4
    // adds nothing.
    static void GeraSecao(std::int32_t Quadro, std::int32_t Seq, const QString& Titulo,
                          const QString& SqlInicial, const QString& SqlAtualizado,
                          const QString& SqlEmpenhado, const QString& SqlLiquidado,
                          const QString& SqlPago, TClientDataSet& CDS,
                          MesclaSecao::ConsultasEmLote* consultas = nullptr);

    friend class AcessoTesteEnsinoQ3;   // the tests' only way into the private routine
};
