#include "report/preview/Impressao.h"

#include "report/DestinoDispositivo.h"
#include "report/Relatorio.h"

#include <QPrinter>

void ImprimeRelatorio(Relatorio& relatorio, QPrinter& impressora)
{
    impressora.setDocName(relatorio.nomeDocumento);
    impressora.setFullPage(true);
    impressora.setPageLayout(relatorio.LayoutPapel());
    DestinoDispositivo destino(impressora, QStringLiteral("Não foi possível iniciar a impressão do relatório."),
                               impressora.pageRanges());
    relatorio.Gera(destino);
}
