#pragma once
// Quadro 1, "Receitas de Impostos": the tax revenue and the transfers that form the base of the
// health-spending minimum. The generator fills a row table with nine section rows, one detail
// row per revenue code found in the journal up to the period end, and the total rows.

#include <QString>
#include <cstdint>

class TClientDataSet;
namespace MesclaSecao {
class ConsultasEmLote;
}

// The period and unit of the next run, written by the Quadro 1 window and by Quadro 5 before
// every run. The generator reads only DataFim and DivisorUnidade.
namespace UClasseEnsinoQuadro1 {
extern QString Exercicio;               // fiscal year, e.g. "2013"
extern QString DataIni;                 // quoted SQL date literal: '01.01.2013'
extern QString DataFim;                 // quoted SQL date literal: '31.03.2013'
extern std::int32_t DivisorUnidade;     // 1 (R$ 1) or 1000 (R$ 1,000)

// Refreshes RECTAB.CODRENUMERO (the revenue code without its mask separators) on every row,
// through dm->qrAtualiza; the detail rows take their names from RECTAB through that column.
// The Quadro 1 window runs it just before the generator.
void AtualizaCodigosNumericosReceita();
}

class TEnsinoQ1 {
public:
    TEnsinoQ1() = delete;

    // Appends the Quadro 1 rows to `CDS` (defining its fields when it has none) and leaves it
    // open, unfiltered and ordered by "QUADRO;SEQ;RECEITA". The fifteen queries run side by side
    // before the rows are built in their fixed order. Raises Erro when DivisorUnidade is 0,
    // before any query runs; a query's database error reaches the caller when its block is
    // reached, with the rows so far kept, as if the queries had run one after another.
    static void GeraQuadro(TClientDataSet& CDS);

private:
    // One row of the statement: a section row when SqlPrevInicial is empty, otherwise the
    // detail rows of the three queries (initial forecast, updated forecast, collection) whose
    // WHERE texts are given, merged on QUADRO and RECEITA. Their results are taken from
    // `consultas` when given (the statement's queries run as one batch), else the block's
    // queries run as a batch of their own.
    static void GeraSecao(std::int32_t Quadro, std::int32_t Seq, const QString& Titulo,
                          const QString& SqlPrevInicial, const QString& SqlPrevAtualizada,
                          const QString& SqlArrecadacao, TClientDataSet& CDS,
                          MesclaSecao::ConsultasEmLote* consultas = nullptr);

    // Writes into the first row whose `Campo` equals `Alvo` the three money columns combined
    // from the rows that `Formula` names ("3+10+20+": terms of row numbers, each followed by
    // one of + - * /, evaluated strictly left to right). Raises ErroConversao for a malformed
    // formula before the table is touched.
    static void CalculaTotal(const QString& Campo, std::int32_t Alvo, const QString& Formula,
                             TClientDataSet& CDS);

    friend class AcessoTesteEnsinoQ1;   // the tests' only way into the private routines
};
