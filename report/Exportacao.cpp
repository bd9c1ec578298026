/*
 * Maps each export format to the device that writes it and generates the report into that device.
 * Also lists the formats with their dialog names and extensions, resolves the save dialog's answer
 * to a format and file name, and proposes a default file. ArquivoExportacaoPadrao reads the folder
 * that LembraPastaExportacao stores, a static shared for the program's run. PDF goes through a
 * GravacaoSegura, and e-mail is that PDF handed afterwards to AnexaAoEmail.
 */
#include "report/Exportacao.h"

#include "report/DestinoDispositivo.h"
#include "report/DestinoHtml.h"
#include "report/DestinoImagens.h"
#include "report/DestinoLotus.h"
#include "report/DestinoTexto.h"
#include "report/DestinoXlsx.h"
#include "report/DestinoXhtml.h"
#include "report/DestinoRtf.h"
#include "report/DestinoMatricial.h"
#include "report/EnvioEmail.h"
#include "report/FilaImpressao.h"
#include "report/GravaDocumento.h"
#include "report/GravacaoSegura.h"
#include "report/Relatorio.h"

#include <QDir>
#include <QFileInfo>
#include <QPdfWriter>
#include <QStandardPaths>
#include <utility>

// The PDF writer goes through the safe write's device: it does not check its own writes.
void ExportaPdf(Relatorio& relatorio, const QString& arquivo, const QPageRanges& paginas)
{
    GravacaoSegura gravacao(arquivo);
    {
        // The inner block ends the PDF writer and its device before Confirma, so all they write
        // lands before the file is confirmed.
        QPdfWriter pdf(&gravacao.Dispositivo());
        pdf.setTitle(relatorio.nomeDocumento);
        // 1200 dots per inch.
        pdf.setResolution(1200);
        pdf.setPageLayout(relatorio.LayoutPapel());
        DestinoDispositivo destino(pdf, gravacao.Falha().Mensagem(), paginas);
        relatorio.Gera(destino);
    }
    gravacao.Confirma();
}

namespace {
// The folder of the last export of this run of the program; empty before the first.
QString& UltimaPastaExportacao()
{
    // A function-local static, empty until LembraPastaExportacao first stores a folder.
    static QString pasta;
    return pasta;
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
        {FormatoExportacao::Lotus, QStringLiteral("Planilha do Lotus 1-2-3"), QStringLiteral("wk1")},
        {FormatoExportacao::Quattro, QStringLiteral("Planilha do Quattro Pro"), QStringLiteral("wq1")},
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
    // A format not in the list falls back to the first one, PDF.
    return FormatosExportacao().front();
}

QString ArquivoExportacaoPadrao()
{
    QString pasta = QDir::homePath();
    // The last export's folder is tried first, then the documents folder; either is skipped when
    // empty or not an existing folder, leaving the home folder.
    for (const QString& candidata :
         {UltimaPastaExportacao(), QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)})
        if (!candidata.isEmpty() && QFileInfo(candidata).isDir()) {
            pasta = candidata;
            break;
        }
    return QDir(pasta).filePath(QStringLiteral("Report.pdf"));
}

void LembraPastaExportacao(const QString& arquivo) { UltimaPastaExportacao() = QFileInfo(arquivo).absolutePath(); }

EscolhaExportacao EscolhaDoDialogo(const QString& arquivo, FormatoExportacao formatoDoFiltro)
{
    // Lowercased, so "RELATORIO.PDF" matches "pdf".
    QString extensao = QFileInfo(arquivo).suffix().toLower();
    // The other names these formats go by.
    if (extensao == u"jpeg")
        extensao = QStringLiteral("jpg");
    else if (extensao == u"htm")
        extensao = QStringLiteral("html");
    // Formats that share an extension (PDF and the e-mail attachment) go by the filter.
    if (DescricaoDe(formatoDoFiltro).extensao == extensao)
        return {formatoDoFiltro, arquivo};
    for (const DescricaoFormato& d : FormatosExportacao())
        if (d.extensao == extensao)
            return {d.formato, arquivo};
    // A name ending in a point loses it before the filter's extension is added. "rel." under the
    // Excel filter gives "rel.xlsx", and "rel.doc" gives "rel.doc.xlsx".
    const QString nome = arquivo.endsWith(u'.') ? arquivo.chopped(1) : arquivo;
    return {formatoDoFiltro, nome + u'.' + DescricaoDe(formatoDoFiltro).extensao};
}

namespace {
// Generates the report into a device built from `argumentos`.
template <typename Destino, typename... Argumentos>
void GeraEm(Relatorio& relatorio, Argumentos&&... argumentos)
{
    Destino destino(std::forward<Argumentos>(argumentos)...);
    relatorio.Gera(destino);
}
} // namespace

void ExportaRelatorio(Relatorio& relatorio, FormatoExportacao formato, const QString& arquivo)
{
    switch (formato) {
    case FormatoExportacao::Pdf:
        ExportaPdf(relatorio, arquivo);
        return;
    case FormatoExportacao::Png:
    case FormatoExportacao::Jpeg:
        GeraEm<DestinoImagens>(relatorio, arquivo, formato == FormatoExportacao::Png ? "PNG" : "JPEG");
        return;
    case FormatoExportacao::Html:
        GeraEm<DestinoHtml>(relatorio, arquivo);
        return;
    case FormatoExportacao::Xlsx:
        GeraEm<DestinoXlsx>(relatorio, arquivo);
        return;
    case FormatoExportacao::Texto:
        GeraEm<DestinoTexto>(relatorio, arquivo);
        return;
    case FormatoExportacao::Xhtml:
        GeraEm<DestinoXhtml>(relatorio, arquivo);
        return;
    case FormatoExportacao::Rtf:
        GeraEm<DestinoRtf>(relatorio, arquivo);
        return;
    case FormatoExportacao::Lotus:
    case FormatoExportacao::Quattro:
        GeraEm<DestinoLotus>(relatorio, arquivo,
                             formato == FormatoExportacao::Lotus ? DestinoLotus::Programa::Lotus123
                                                                 : DestinoLotus::Programa::QuattroPro);
        return;
    case FormatoExportacao::Matricial:
        // The dot-matrix device hands its bytes to GravaDocumento, which writes them to arquivo.
        GeraEm<DestinoMatricial>(relatorio, [&](const QByteArray& bytes) { GravaDocumento(arquivo, bytes); });
        return;
    case FormatoExportacao::Email:
        // The PDF stays in arquivo after this, since the mail program may read it later.
        ExportaPdf(relatorio, arquivo);
        AnexaAoEmail(arquivo);
        return;
    }
}

QString ImprimeMatricial(Relatorio& relatorio, EsperaPrograma* espera)
{
    // The queue is chosen before generation starts; the callback sends each block of bytes to that
    // same queue.
    const QString fila = FilaMatricial();
    GeraEm<DestinoMatricial>(relatorio, [&](const QByteArray& bytes) {
        EnviaParaFilaImpressao(bytes, relatorio.nomeDocumento, fila, espera);
    });
    return fila;
}
