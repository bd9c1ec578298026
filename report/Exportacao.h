#pragma once
// Printing and exporting a report: each generates the report again for its device, so the
// report's and the bands' events run again.

#include <QString>
#include <vector>

class QPrinter;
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

// Sends the report to the dot-matrix printer through the system's print queue.
void ImprimeMatricial(Relatorio& relatorio);

// Prints the report on a printer already set up (the print dialog's choices, page range
// included).
void ImprimeRelatorio(Relatorio& relatorio, QPrinter& impressora);
