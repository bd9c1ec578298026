#pragma once
// The texts of a page gathered into lines, as the devices that write lines of text (plain
// text, dot-matrix printer, rich text) lay them out: texts whose tops lie close together share
// a line, lines from top to bottom, texts of a line from left to right. Empty texts are left
// out.

#include "report/PaginaRelatorio.h"

using LinhaTextos = std::vector<const TextoPagina*>;

std::vector<LinhaTextos> LinhasDaPagina(const PaginaRelatorio& pagina);

// The top of a line: the top of its highest text, in mm.
double TopoDaLinha(const LinhaTextos& linha);
