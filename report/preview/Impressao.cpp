#include "report/preview/Impressao.h"

#include "report/DestinoDispositivo.h"
#include "report/Exportacao.h"
#include "report/Relatorio.h"

#include <QPrinter>

void ImprimeRelatorio(Relatorio& relatorio, QPrinter& impressora)
{
    if (impressora.outputFormat() == QPrinter::PdfFormat && !impressora.outputFileName().isEmpty()) {
        // Printing to a file: written as an export is, whole or not at all.
        ExportaPdf(relatorio, impressora.outputFileName(), impressora.pageRanges());
        return;
    }
    impressora.setDocName(relatorio.nomeDocumento);
    impressora.setFullPage(true);
    impressora.setPageLayout(relatorio.LayoutPapel());
    DestinoDispositivo destino(impressora, QStringLiteral("Não foi possível imprimir o relatório."),
                               impressora.pageRanges());
    relatorio.Gera(destino);
}
