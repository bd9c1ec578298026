#pragma once
// Exported files read back by real readers (a Python XML parser, unrtf, ssconvert, wks2raw) or,
// for the dot-matrix printer's bytes, by an interpreter of the ESC/P codes the printer obeys;
// each gives the document's lines with the texts of their cells from left to right. Documents
// a word processor lays out are also converted to PDF by LibreOffice Writer and their words'
// places compared with the program's own PDF.

#include "report/Exportacao.h"

#include <QSizeF>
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
struct PaginaPdf {
    QSizeF tamanho;   // points
    std::vector<PalavraPdf> palavras;
};
struct PdfLido {
    std::vector<PaginaPdf> paginas;
    QString falha;    // why pdftotext could not read the file, or found no page in it
};
PdfLido LePdf(const QString& arquivoPdf);

// Converts `documento` to PDF with LibreOffice Writer, headless, in a profile of its own (so that
// conversions may run side by side), into `pastaSaida`; returns the PDF's path, or an empty one
// with the reason in `falha`.
QString ConvertePeloLibreOffice(const QString& documento, const QString& pastaSaida, QString& falha);

// The RTF export `rtf` as LibreOffice Writer lays it out (converted to PDF into `pastaSaida`)
// against the program's PDF `pdf` of the same report, word by word as pdftotext -bbox places
// them. `diferencas`: a failed conversion; a PDF that pdftotext cannot read or in which it reads
// no word; a different number of pages or of words on a page; a word of `pdf` with no word of
// the same text on the same page of the conversion, or whose nearest one stands more than
// `toleranciaPontos` away (left edge, right edge or bottom); a word of the conversion that does
// not show on its page rendered in grey (no pixel of its box darker than a light shading, as when
// something is painted over it). Each a line for a person; none when the layouts agree.
// `maiorDesvio`: the largest of those distances over the words matched, in points.
struct ComparacaoLeiaute {
    QStringList diferencas;
    double maiorDesvio = 0;
};
ComparacaoLeiaute ComparaRtfNoLibreOffice(const QString& pdf, const QString& rtf, const QString& pastaSaida,
                                          double toleranciaPontos);
