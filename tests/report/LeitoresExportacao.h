#pragma once
// Exported files read back by real readers (a Python XML parser, unrtf, ssconvert, wks2raw) or,
// for the dot-matrix printer's bytes, by an interpreter of the ESC/P codes the printer obeys;
// each gives the document's lines with the texts of their cells from left to right. Documents
// a word processor lays out are also converted to PDF by LibreOffice Writer and their words'
// places compared with the program's own PDF.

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

// A word of a PDF page as pdftotext -bbox places it, in points from the page's top-left corner.
struct PalavraPdf {
    QString texto;
    double esquerda = 0;
    double topo = 0;
    double direita = 0;
    double baixo = 0;
};
using PaginaPdf = std::vector<PalavraPdf>;

// The words of every page of a PDF file; empty when pdftotext cannot read it.
std::vector<PaginaPdf> PalavrasDoPdf(const QString& arquivoPdf);

// Converts each file of `documentos` to PDF with LibreOffice Writer, headless, in a profile of
// its own (so conversions may run side by side), into `pastaSaida`, in one start of the program.
// Returns the PDFs in the order of `documentos`; what the conversion did not write is reported in
// `falhas`.
QStringList ConvertePeloLibreOffice(const QStringList& documentos, const QString& pastaSaida, QStringList& falhas);

// How the words of `lido` stand against those of `original`, page by page. `diferencas`: a
// different number of pages or of words on a page, a word of `original` with no word of the same
// text on the same page of `lido`, or whose nearest one stands more than `toleranciaPontos` away
// (left edge, right edge or bottom), each a line for a person; empty when the layouts agree.
// `maiorDesvio`: the largest of those distances over the words matched, in points.
struct ComparacaoLeiaute {
    QStringList diferencas;
    double maiorDesvio = 0;
};
ComparacaoLeiaute ComparaLeiaute(const std::vector<PaginaPdf>& original, const std::vector<PaginaPdf>& lido,
                                 double toleranciaPontos);

// The words of `paginas` (read from `arquivoPdf`) that do not show on the page rendered in grey:
// no pixel of their box darker than a light grey (a shading), as when something is painted over
// them.
std::vector<PalavraPdf> PalavrasEncobertas(const QString& arquivoPdf, const std::vector<PaginaPdf>& paginas);

// The RTF export `rtf` as LibreOffice Writer lays it out, converted into `pastaSaida`, against the
// program's PDF `pdf` of the same report: ComparaLeiaute's differences and largest distance, each
// word of the conversion that does not show (PalavrasEncobertas) and a conversion that failed.
ComparacaoLeiaute ComparaRtfNoLibreOffice(const QString& pdf, const QString& rtf, const QString& pastaSaida,
                                          double toleranciaPontos);
