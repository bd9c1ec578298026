#pragma once
// Exporting a report: each export generates the report again for its device, so the report's
// and the bands' events run again.

#include <QPageRanges>
#include <QString>
#include <vector>

class EsperaPrograma;
class Relatorio;

enum class FormatoExportacao { Pdf, Png, Jpeg, Html, Xlsx, Texto, Xhtml, Rtf, Lotus, Quattro, Matricial, Email };

struct DescricaoFormato {
    FormatoExportacao formato;
    QString nome;        // as the save dialog lists it
    QString extensao;    // without the point
};

// The export formats, PDF (the default) first.
const std::vector<DescricaoFormato>& FormatosExportacao();
const DescricaoFormato& DescricaoDe(FormatoExportacao formato);

// The file the export dialog proposes: "Report.pdf" in the folder of the last export of this
// run of the program; before any, in the user's documents folder, or the home folder where
// there is none.
QString ArquivoExportacaoPadrao();
// Remembers the folder of `arquivo`, chosen in the export dialog, for the next one.
void LembraPastaExportacao(const QString& arquivo);

struct EscolhaExportacao {
    FormatoExportacao formato;
    QString arquivo;
};
// What the export dialog's answer asks for: the format the typed name's extension names when it
// is one offered, else the format of the filter chosen, its extension then added to the name.
EscolhaExportacao EscolhaDoDialogo(const QString& arquivo, FormatoExportacao formatoDoFiltro);

// Writes the report to `arquivo` (PNG, JPEG, HTML and XHTML: one file per page, the later pages
// named after the first with "_<page>"; e-mail: the PDF written there is then attached to a new
// message of the desktop's mail program). Raises Erro when the file cannot be written or the
// mail program cannot take it.
void ExportaRelatorio(Relatorio& relatorio, FormatoExportacao formato, const QString& arquivo);
// The PDF export of the pages in `paginas` (all when empty); printing to a file goes through it,
// so that it too writes the whole file or none.
void ExportaPdf(Relatorio& relatorio, const QString& arquivo, const QPageRanges& paginas = {});

// Sends the report to the dot-matrix printer's print queue (FilaMatricial), chosen before the
// report is generated, waiting for the queue through `espera` when given; returns the queue.
QString ImprimeMatricial(Relatorio& relatorio, EsperaPrograma* espera = nullptr);
