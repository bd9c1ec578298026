#include "report/Exportacao.h"

#include "report/GravaDocumento.h"
#include "report/DestinoDispositivo.h"
#include "report/DestinoHtml.h"
#include "report/DestinoImagens.h"
#include "report/DestinoTexto.h"
#include "report/DestinoXlsx.h"
#include "report/DestinoXhtml.h"
#include "report/DestinoRtf.h"
#include "report/DestinoMatricial.h"
#include "report/EnvioEmail.h"
#include "report/FilaImpressao.h"
#include "report/Relatorio.h"

#include <QDir>
#include <QPdfWriter>
#include <QPrinter>
#include <QStandardPaths>

namespace {
QString ErroGravacao(const QString& arquivo)
{
    return QStringLiteral("Não foi possível gravar o arquivo \"%1\".").arg(arquivo);
}

void ExportaPdf(Relatorio& relatorio, const QString& arquivo)
{
    QPdfWriter pdf(arquivo);
    pdf.setTitle(relatorio.nomeDocumento);
    pdf.setResolution(1200);
    pdf.setPageLayout(relatorio.LayoutPapel());
    DestinoDispositivo destino(pdf, ErroGravacao(arquivo));
    relatorio.Gera(destino);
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
        {FormatoExportacao::Xhtml, QStringLiteral("Páginas XHTML"), QStringLiteral("xhtml")},
        {FormatoExportacao::Rtf, QStringLiteral("Documento RTF"), QStringLiteral("rtf")},
        {FormatoExportacao::Matricial, QStringLiteral("Impressora matricial Epson"), QStringLiteral("prn")},
        {FormatoExportacao::Email, QStringLiteral("Anexo de e-mail (PDF)"), QStringLiteral("pdf")},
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
        ExportaPdf(relatorio, arquivo);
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
    case FormatoExportacao::Xhtml: {
        DestinoXhtml destino(arquivo);
        relatorio.Gera(destino);
        return;
    }
    case FormatoExportacao::Rtf: {
        DestinoRtf destino(arquivo);
        relatorio.Gera(destino);
        return;
    }
    case FormatoExportacao::Matricial: {
        DestinoMatricial destino([&](const QByteArray& bytes) { GravaDocumento(arquivo, bytes); });
        relatorio.Gera(destino);
        return;
    }
    case FormatoExportacao::Email:
        ExportaPdf(relatorio, arquivo);
        AnexaAoEmail(arquivo);
        return;
    }
}

void ImprimeMatricial(Relatorio& relatorio)
{
    DestinoMatricial destino(
        [&](const QByteArray& bytes) { EnviaParaFilaImpressao(bytes, relatorio.nomeDocumento); });
    relatorio.Gera(destino);
}

void ImprimeRelatorio(Relatorio& relatorio, QPrinter& impressora)
{
    impressora.setDocName(relatorio.nomeDocumento);
    impressora.setFullPage(true);
    impressora.setPageLayout(relatorio.LayoutPapel());
    DestinoDispositivo destino(impressora, QStringLiteral("Não foi possível iniciar a impressão do relatório."),
                               impressora.pageRanges());
    relatorio.Gera(destino);
}
