#pragma once
// The printed Quadro 1: inside the statement frame, one line per row of the Quadro 1 row table
// under the column heads (repeated atop every page), section and total rows in bold.

#include "statements/MolduraRelatorio.h"

class RelatorioQuadro1 : public MolduraRelatorio {
public:
    // `cdsQ1`: the Quadro 1 row table (QUADRO, SEQ, RECEITA, TITULO, PREV_INICIAL, PREV_ATUAL,
    // ACUMULADO), read in its index order.
    RelatorioQuadro1(TClientDataSet& cdsQ1, TClientDataSet& cdsCliente, TClientDataSet& cdsLogo);

    PipelineClientDataSet ppDados;   // "Dados"

    Grupo& ppGroup1;
    Banda& ppGroupHeaderBand1;
    Banda& ppDetailBand1;
    Banda& ppGroupFooterBand1;
    TextoDados& ppDBText1;   // TITULO
    TextoDados& ppDBText2;   // PREV_INICIAL
    TextoDados& ppDBText3;   // PREV_ATUAL
    TextoDados& ppDBText4;   // ACUMULADO

    // Before every detail line: the line is bold when the first ten characters of its caption
    // hold more than blanks, regular otherwise.
    void ppDetailBand1BeforePrint();
};
