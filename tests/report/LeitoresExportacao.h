#pragma once
// Exported files read back by real readers (a Python XML parser, unrtf, ssconvert, wks2raw) or,
// for the dot-matrix printer's bytes, by an interpreter of the ESC/P codes the printer obeys;
// each gives the document's lines with the texts of their cells from left to right.

#include "report/Exportacao.h"

#include <QStringList>
#include <optional>
#include <vector>

struct CelulaLida {
    QString texto;
    std::optional<double> numero;   // a spreadsheet's number cell
    int coluna = -1;                // a spreadsheet's column, from 0
};
using LinhaLida = std::vector<CelulaLida>;

struct DocumentoLido {
    std::vector<LinhaLida> linhas;
    int paginas = 0;
    QStringList falhas;   // what the reader refused or found wrong
};

// Reads what ExportaRelatorio wrote to `arquivo` in `formato` (XHTML, RTF, Lotus, Quattro or
// dot matrix).
DocumentoLido LeExportacao(FormatoExportacao formato, const QString& arquivo);

// The amounts of a line, in order: the number cells of a spreadsheet, the texts printed as
// amounts ("-1.234,56") elsewhere.
std::vector<double> QuantiasDaLinha(const LinhaLida& linha);

// Whether a text reads as an amount printed in the statements' format ("-1.234,56").
bool EhQuantiaImpressa(const QString& texto);

// The first line holding a cell whose text, blanks trimmed, is `texto`; null when none does.
const LinhaLida* LinhaCom(const DocumentoLido& documento, const QString& texto);
