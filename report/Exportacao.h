#pragma once
// Exporting a report: each export generates the report again for its device, so the report's
// and the bands' events run again.

#include <QString>
#include <vector>

class Relatorio;

enum class FormatoExportacao { Pdf, Png, Jpeg, Html, Xlsx, Texto };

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

// Writes the report to `arquivo` (PNG, JPEG and HTML: one file per page, the later pages
// named after the first with "_<page>"). Raises Erro when the file cannot be written.
void ExportaRelatorio(Relatorio& relatorio, FormatoExportacao formato, const QString& arquivo);
