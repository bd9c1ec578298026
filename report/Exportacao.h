#pragma once
// Printing and exporting a report: each generates the report again for its device, so the
// report's and the bands' events run again.

#include <QString>
#include <vector>

class QPrinter;
class Relatorio;

enum class FormatoExportacao { Pdf, Png, Jpeg, Html, Xlsx, Texto, Xhtml, Rtf, Matricial, Email };

struct DescricaoFormato {
    FormatoExportacao formato;
    QString nome;        // as the save dialog lists it
    QString extensao;    // without the point
};

// The export formats, PDF (the default) first.
const std::vector<DescricaoFormato>& FormatosExportacao();
const DescricaoFormato& DescricaoDe(FormatoExportacao formato);

// "Report.pdf" in the user's documents folder.
QString ArquivoExportacaoPadrao();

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
