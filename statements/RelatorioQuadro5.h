#pragma once
// The printed Quadro 5, "Anexo V": inside the statement frame, the revenue block of part A and
// the minimum of part B side by side, then the spending heading and the four rows of part C
// grouped by their group and subgroup captions.

#include "statements/MolduraRelatorio.h"

class RelatorioQuadro5 : public MolduraRelatorio {
public:
    // `cdsQ5A` (ORDEM, GRUPO, SUBGRUPO, TITULO, VALOR1, VALOR2), `cdsQ5B` (ORDEM, GRUPO,
    // COLUNA1, COLUNA2, VALOR1, VALOR2) and `cdsQ5C` (QUADRO, ORDEM, GRUPO, SUBGRUPO, TITULO and
    // the four amounts with their percentages) are read in the order of their rows.
    RelatorioQuadro5(TClientDataSet& cdsQ5A, TClientDataSet& cdsQ5B, TClientDataSet& cdsQ5C,
                     TClientDataSet& cdsCliente, TClientDataSet& cdsLogo);

    PipelineClientDataSet ppQ5A;   // "Q5A", sub-report A
    PipelineClientDataSet ppQ5B;   // "Q5B", sub-report B
    PipelineClientDataSet ppQ5C;   // "Q5C", the main body

    // The main body's groups, outermost first: the whole statement, its group, its subgroups.
    Grupo& GrupoQuadro;
    Grupo& GrupoGrupo;
    Grupo& GrupoSubgrupo;

    // In the statement group's header: the two blocks side by side and, below, the spending
    // heading, which moves down by as much as sub-report A grows (not B).
    SubRelatorio& SubRelatorioA;
    SubRelatorio& SubRelatorioB;
    Regiao& CabecalhoDespesas;
};
