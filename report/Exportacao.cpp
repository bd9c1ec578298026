#include "report/Exportacao.h"

#include "report/DestinoDispositivo.h"
#include "report/DestinoHtml.h"
#include "report/DestinoImagens.h"
#include "report/DestinoTexto.h"
#include "report/DestinoXlsx.h"
#include "report/GravacaoSegura.h"
#include "report/Relatorio.h"

#include <QDir>
#include <QPdfWriter>
#include <QPrinter>
#include <QStandardPaths>

namespace {
// The PDF writer goes through the safe write's device: it does not check its own writes.
void ExportaPdf(Relatorio& relatorio, const QString& arquivo, const QPageLayout& layout,
                const QPageRanges& paginas = {})
{
    GravacaoSegura gravacao(arquivo);
    {
        QPdfWriter pdf(&gravacao.Dispositivo());
        pdf.setTitle(relatorio.nomeDocumento);
        pdf.setResolution(1200);
        pdf.setPageLayout(layout);
        DestinoDispositivo destino(pdf, gravacao.Falha().Mensagem(), paginas);
        relatorio.Gera(destino);
    }
    gravacao.Confirma();
}
} // namespace

const std::vector<DescricaoFormato>& FormatosExportacao()
{
    static const std::vector<DescricaoFormato> formatos = {
        {FormatoExportacao::Pdf, QStringLiteral("Documento PDF"), QStringLiteral("pdf")},
        {FormatoExportacao::Png, QStringLiteral("Imagens PNG (uma por página)"), QStringLiteral("png")},
        {FormatoExportacao::Jpeg, QStringLiteral("Imagens JPEG (uma por página)"), QStringLiteral("jpg")},
        {FormatoExportacao::Html, QStringLiteral("Páginas HTML"), QStringLiteral("html")},
        {FormatoExportacao::Xlsx, QStringLiteral("Planilha do Excel"), QStringLiteral("xlsx")},
        {FormatoExportacao::Texto, QStringLiteral("Texto"), QStringLiteral("txt")},
    };
    return formatos;
}

const DescricaoFormato& DescricaoDe(FormatoExportacao formato)
{
    for (const DescricaoFormato& d : FormatosExportacao())
        if (d.formato == formato)
            return d;
    return FormatosExportacao().front();
}

QString ArquivoExportacaoPadrao()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
        .filePath(QStringLiteral("Report.pdf"));
}

void ExportaRelatorio(Relatorio& relatorio, FormatoExportacao formato, const QString& arquivo)
{
    switch (formato) {
    case FormatoExportacao::Pdf:
        ExportaPdf(relatorio, arquivo, relatorio.LayoutPapel());
        return;
    case FormatoExportacao::Png:
    case FormatoExportacao::Jpeg: {
        DestinoImagens destino(arquivo, formato == FormatoExportacao::Png ? "PNG" : "JPEG");
        relatorio.Gera(destino);
        return;
    }
    case FormatoExportacao::Html: {
        DestinoHtml destino(arquivo);
        relatorio.Gera(destino);
        return;
    }
    case FormatoExportacao::Xlsx: {
        DestinoXlsx destino(arquivo);
        relatorio.Gera(destino);
        return;
    }
    case FormatoExportacao::Texto: {
        DestinoTexto destino(arquivo);
        relatorio.Gera(destino);
        return;
    }
    }
}

void ImprimeRelatorio(Relatorio& relatorio, QPrinter& impressora)
{
    if (impressora.outputFormat() == QPrinter::PdfFormat && !impressora.outputFileName().isEmpty()) {
        // Printing to a file: written as an export is, whole or not at all.
        ExportaPdf(relatorio, impressora.outputFileName(), impressora.pageLayout(), impressora.pageRanges());
        return;
    }
    impressora.setDocName(relatorio.nomeDocumento);
    impressora.setFullPage(true);
    impressora.setPageLayout(relatorio.LayoutPapel());
    DestinoDispositivo destino(impressora, QStringLiteral("Não foi possível iniciar a impressão do relatório."),
                               impressora.pageRanges());
    relatorio.Gera(destino);
}
