#include "report/preview/Impressao.h"

#include "report/DestinoDispositivo.h"
#include "report/Exportacao.h"
#include "report/Relatorio.h"
#include "report/SistemaImpressao.h"

#include <QPrinter>

QString ImprimeRelatorio(Relatorio& relatorio, QPrinter& impressora)
{
    if (impressora.outputFormat() == QPrinter::PdfFormat && !impressora.outputFileName().isEmpty()) {
        // Printing to a file: written as an export is, whole or not at all.
        ExportaPdf(relatorio, impressora.outputFileName(), impressora.pageRanges());
        return QStringLiteral("Relatório gravado em %1").arg(impressora.outputFileName());
    }
    // Qt's print engine hands the document to CUPS when its painter ends and keeps CUPS's answer
    // to itself: the print system is asked what became of it.
    const QString erro = QStringLiteral("Não foi possível imprimir o relatório");
    const TrabalhoNaFila trabalho(impressora.printerName(), erro);
    impressora.setDocName(relatorio.nomeDocumento);
    impressora.setFullPage(true);
    impressora.setPageLayout(relatorio.LayoutPapel());
    DestinoDispositivo destino(impressora, erro + QStringLiteral("."), impressora.pageRanges());
    relatorio.Gera(destino);
    return trabalho.Confere();
}
