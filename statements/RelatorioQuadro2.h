#pragma once
// The printed Quadro 2: inside the statement frame, the column heads under the caption
// "RECEITAS VINCULADAS", each section under its title, the rows of each source group and of
// each application code with their totals printed above them (look-ahead sums), a subtotal
// after the statement and the total at its end. Every sum is the report's own: the row table
// holds no totals.

#include "statements/MolduraRelatorio.h"

class RelatorioQuadro2 : public MolduraRelatorio {
public:
    // `cdsQ2`: the Quadro 2 row table (QUADRO, SEQ, TITULO, FONGRUPO, FONGRUPODESC, VINGRUPO,
    // VINCODIGO, VINCODIGONOME, CODRE, NOMRE, PREV_INICIAL, PREV_ATUAL, ACUMULADO), read in
    // its index order, QUADRO;SEQ;FONGRUPO;VINGRUPO;VINCODIGO;CODRE.
    RelatorioQuadro2(TClientDataSet& cdsQ2, TClientDataSet& cdsCliente, TClientDataSet& cdsLogo);

    PipelineClientDataSet ppDados;   // "Dados"

    // From the outermost group to the innermost.
    Grupo& ppGroup1;   // QUADRO: a new page each; column heads; the subtotal in its footer
    Grupo& ppGroup5;   // TITULO: the section, kept together on a page
    Grupo& ppGroup2;   // FONGRUPO: the source group and its sums in its header
    Grupo& ppGroup3;   // VINGRUPO: restarts the application codes; prints nothing
    Grupo& ppGroup4;   // VINCODIGO: the application code and its sums in its header
    Banda& ppGroupHeaderBand1;
    Rotulo& ppLblTitulo;   // the caption band over the rows; empty by design

    // Before the header of the QUADRO group: the caption reads "RECEITAS VINCULADAS" when
    // the current row is of statement 1 and keeps its caption otherwise.
    void ppGroupHeaderBand1BeforePrint();
};
