#pragma once
// The printed Quadro 3: inside the statement frame, with the column heads at the foot of the
// page header, the rows of the Quadro 3 row table under five nested groups (section, subfunction,
// source group, application group, application code) whose headers print the group's totals
// above its rows, every other detail line shaded, and the report's totals at the end.

#include "statements/MolduraRelatorio.h"

class RelatorioQuadro3 : public MolduraRelatorio {
public:
    // `cdsQ3`: the Quadro 3 row table, read in its index order
    // "QUADRO;FUNCAO;SUBFUNCAO;FONGRUPO;VINGRUPO;VINCODIGO;CATEC".
    RelatorioQuadro3(TClientDataSet& cdsQ3, TClientDataSet& cdsCliente, TClientDataSet& cdsLogo);

    PipelineClientDataSet ppDados;   // "Dados"

    Grupo& ppGroup1;   // QUADRO: each section on a new page
    Grupo& ppGroup2;   // SUBFUNCAO
    Grupo& ppGroup3;   // FONGRUPO
    Grupo& ppGroup4;   // VINGRUPO: breaks only, prints nothing
    Grupo& ppGroup5;   // VINCODIGO
    Banda& ppDetailBand1;
    Banda& ppSummaryBand1;
    Retangulo& ppShape2;   // the detail line's shading, behind its texts

    // Before every detail line: shaded when it is an odd row of the table, so that
    // consecutive lines alternate and every generation shades the same lines.
    void ppDetailBand1BeforePrint();

private:
    TClientDataSet& cdsQ3_;
};
