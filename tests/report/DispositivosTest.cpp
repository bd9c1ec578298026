// The devices that write documents for other programs: XHTML pages, RTF, Lotus 1-2-3 and
// Quattro Pro worksheets, the dot-matrix printer (to a file or a print queue) and the e-mail
// attachment. Each output is read back by a real reader and its figures compared with the rows.
#include "platform/Erro.h"
#include "report/DestinoRtf.h"
#include "report/Exportacao.h"
#include "tests/config/VariavelAmbiente.h"
#include "tests/report/CupsDeTeste.h"
#include "tests/report/LeitoresExportacao.h"
#include "tests/report/ProgramaFalso.h"
#include "tests/report/RelatorioDeTeste.h"
#include "tests/support/PastaTemporaria.h"

#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <cups/cups.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <optional>

namespace {

// The whole file; empty when it cannot be opened.
QByteArray Conteudo(const QString& arquivo)
{
    QFile f(arquivo);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// 40 rows over two pages, amounts growing past the thousands and millions, every other one
// negative.
std::vector<LinhaTeste> Linhas()
{
    std::vector<LinhaTeste> linhas = LinhasDoGrupo("A", 40);
    for (std::size_t i = 0; i < linhas.size(); ++i)
        linhas[i].valor = (i % 2 ? -1 : 1) * std::pow(3.7, double(i % 15)) * 12.34;
    return linhas;
}

// Rounds to cents so readers' figures compare at printed precision: −45.658 becomes −45.66.
double Centavos(double valor) { return std::round(valor * 100) / 100; }

// Each test gets its own folder, the 40 rows and a report built on them.
class Dispositivos : public ::testing::Test {
protected:
    PastaTemporaria pasta;
    std::vector<LinhaTeste> linhas = Linhas();
    RelatorioDeTeste r{linhas};
};

struct Caso {
    FormatoExportacao formato;
    const char* extensao;
    bool planilha;      // amounts must be number cells
    bool contaPaginas;  // the reader sees the pages
};

// Only the XHTML and dot-matrix readers see page boundaries, so only they are checked for 2 pages.
const Caso kCasos[] = {
    {FormatoExportacao::Xhtml, "xhtml", false, true},
    {FormatoExportacao::Rtf, "rtf", false, false},
    {FormatoExportacao::Lotus, "wk1", true, false},
    {FormatoExportacao::Quattro, "wq1", true, false},
    {FormatoExportacao::Matricial, "prn", false, true},
};

TEST_F(Dispositivos, EveryRowReadBackOnItsLineWithItsAmountAndTheSumsAtTheEnd)
{
    // The expected TOTAL: the sum of the rows, compared in cents.
    double soma = 0;
    for (const LinhaTeste& l : linhas)
        soma += l.valor;
    for (const Caso& caso : kCasos) {
        SCOPED_TRACE(caso.extensao);
        const QString arquivo = pasta.Caminho() + "Report." + caso.extensao;
        ExportaRelatorio(r.relatorio, caso.formato, arquivo);
        const DocumentoLido lido = LeExportacao(caso.formato, arquivo);
        EXPECT_TRUE(lido.falhas.isEmpty()) << lido.falhas.join('\n').toStdString();
        if (caso.contaPaginas) {
            EXPECT_EQ(lido.paginas, 2);
        }

        for (const LinhaTeste& l : linhas) {
            // The line holding the row's name must carry exactly one amount, and that amount must
            // equal the row's value.
            const LinhaLida* linha = LinhaCom(lido, l.nome);
            ASSERT_TRUE(linha) << l.nome.toStdString();
            const std::vector<double> quantias = QuantiasDaLinha(*linha);
            ASSERT_EQ(quantias.size(), 1u) << l.nome.toStdString();
            EXPECT_DOUBLE_EQ(Centavos(quantias[0]), Centavos(l.valor)) << l.nome.toStdString();
            for (const CelulaLida& c : *linha) {
                // In the worksheets, no cell may hold an amount written as text; every amount must
                // be a number cell.
                EXPECT_FALSE(caso.planilha && EhQuantiaImpressa(c.texto)) << "an amount as text: " << c.texto.toStdString();
            }
        }
        const LinhaLida* total = LinhaCom(lido, "TOTAL:");
        ASSERT_TRUE(total);
        ASSERT_EQ(QuantiasDaLinha(*total).size(), 1u);
        EXPECT_DOUBLE_EQ(Centavos(QuantiasDaLinha(*total)[0]), Centavos(soma));
        // Page header and page numbering must survive the export as text.
        for (const char* texto : {"Cabeçalho", "Página 1 de 2", "Página 2 de 2"}) {
            EXPECT_TRUE(LinhaCom(lido, texto)) << texto;
        }
    }
}

// LibreOffice Writer lays the RTF out as the PDF: texts from the paper's top edge, a line reaching
// into the next, blanks before and between words; on pages with their margins, a text over a
// shading.
TEST(DispositivosProcessadorTexto, WordProcessorLaysTheRtfOutAsThePdf)
{
    const struct {
        const char* caso;
        QMarginsF margens;
        bool sombra;
    } casos[] = {{"no margins", {}, false}, {"shading", Relatorio().margens, true}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        PastaTemporaria pasta;
        RelatorioDeTeste r{Linhas()};
        r.relatorio.margens = caso.margens;
        auto& cabecalho = r.relatorio.cabecalhoPagina;
        if (caso.sombra)
            cabecalho.Adiciona<Retangulo>("sombra", QRectF(150, 0, 60, 8), QColor(0xe0, 0xe0, 0xe0));
        cabecalho.Adiciona<Rotulo>("sombreado", QRectF(155, 1, 50, 5), "Sobre a sombra");
        // The leading and doubled blanks must come out in the word processor as they do in the
        // PDF.
        cabecalho.Adiciona<Rotulo>("proxima", QRectF(60, 3, 80, 5), "   Recuado  por  brancos");
        const QString pdf = pasta.Caminho() + "Report.pdf";
        const QString rtf = pasta.Caminho() + "Report.rtf";
        ExportaRelatorio(r.relatorio, FormatoExportacao::Pdf, pdf);
        ExportaRelatorio(r.relatorio, FormatoExportacao::Rtf, rtf);
        const ComparacaoLeiaute comparacao = ComparaRtfNoLibreOffice(pdf, rtf, pasta.Caminho() + "libreoffice", 2);
        EXPECT_TRUE(comparacao.diferencas.isEmpty()) << comparacao.diferencas.join('\n').toStdString();
    }
}

// The RTF of the pages given, each with one text in Arial 10 pt at the place given.
struct PaginaComTexto {
    QSizeF papel;   // mm
    QString texto;
    QPointF onde;   // mm from the paper's top-left corner
};

// Drives DestinoRtf directly, calling Inicia, then RecebePagina for each page, then Termina, with
// pages built by hand instead of generated. Each text gets a 40×5 mm box.
void GravaRtf(const QString& arquivo, const std::vector<PaginaComTexto>& paginas)
{
    DestinoRtf destino(arquivo);
    destino.Inicia("Paginas", int(paginas.size()));
    for (std::size_t i = 0; i < paginas.size(); ++i) {
        PaginaRelatorio pagina;
        pagina.numero = int(i) + 1;
        pagina.total = int(paginas.size());
        pagina.tamanho = paginas[i].papel;
        TextoPagina texto;
        texto.caixa = QRectF(paginas[i].onde, QSizeF(40, 5));
        texto.texto = paginas[i].texto;
        pagina.elementos.push_back(texto);
        destino.RecebePagina(pagina);
    }
    destino.Termina();
}

// 210 mm gives about 595.3 pt, 297 mm about 841.9 pt.
constexpr double PontosDeMm(double mm) { return mm * 72 / 25.4; }

// A report of no page is an RTF document that a word processor opens as one empty A4 page; a
// report that mixes orientations keeps each page's paper, its text where it stands on paper.
TEST(DispositivosProcessadorTexto, EachRtfPageOnItsOwnPaper)
{
    const QSizeF retrato(210, 297), paisagem(297, 210);
    // A text low on a portrait page would fall on a page of its own on landscape paper; one far
    // right on a landscape page would lie past the edge of a portrait one.
    const PaginaComTexto baixo{retrato, "Retrato", {20, 270}};
    const PaginaComTexto aDireita{paisagem, "Paisagem", {250, 180}};
    const struct {
        const char* caso;
        std::vector<PaginaComTexto> paginas;
    } casos[] = {
        {"no page", {}},
        {"portrait, landscape, portrait", {baixo, aDireita, baixo}},
        {"landscape, portrait", {aDireita, baixo}},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        PastaTemporaria pasta;
        const QString rtf = pasta.Caminho() + "Paginas.rtf";
        GravaRtf(rtf, caso.paginas);
        const DocumentoLido porUnrtf = LeExportacao(FormatoExportacao::Rtf, rtf);
        EXPECT_TRUE(porUnrtf.falhas.isEmpty()) << porUnrtf.falhas.join('\n').toStdString();

        QString falha;
        const QString pdf = ConvertePeloLibreOffice(rtf, pasta.Caminho() + "libreoffice", falha);
        ASSERT_FALSE(pdf.isEmpty()) << falha.toStdString();
        const PdfLido lido = LePdf(pdf);
        ASSERT_TRUE(lido.falha.isEmpty()) << lido.falha.toStdString();
        std::vector<PaginaComTexto> esperadas = caso.paginas;
        // A document with no pages is expected to open as one A4 portrait page with no word on it.
        if (esperadas.empty())
            esperadas.push_back({retrato, {}, {}});
        ASSERT_EQ(lido.paginas.size(), esperadas.size());
        for (std::size_t i = 0; i < esperadas.size(); ++i) {
            SCOPED_TRACE("page " + std::to_string(i + 1));
            const PaginaPdf& pagina = lido.paginas[i];
            // Paper size is allowed 1 pt of difference; the text's left edge, 2 pt.
            EXPECT_NEAR(pagina.tamanho.width(), PontosDeMm(esperadas[i].papel.width()), 1);
            EXPECT_NEAR(pagina.tamanho.height(), PontosDeMm(esperadas[i].papel.height()), 1);
            if (esperadas[i].texto.isEmpty()) {
                EXPECT_TRUE(pagina.palavras.empty());
                continue;
            }
            ASSERT_EQ(pagina.palavras.size(), 1u);
            EXPECT_EQ(pagina.palavras[0].texto, esperadas[i].texto);
            EXPECT_NEAR(pagina.palavras[0].esquerda, PontosDeMm(esperadas[i].onde.x()), 2);
        }
    }
}

// The comparison with the word processor's layout finds nothing to agree on when a side cannot
// be read or holds no word, and says so.
TEST(DispositivosProcessadorTexto, LayoutComparisonFailsWithoutWordsToCompare)
{
    PastaTemporaria pasta;
    const QString rtfVazio = pasta.Caminho() + "Vazio.rtf";
    GravaRtf(rtfVazio, {});
    const QString pdfEmBranco = pasta.Caminho() + "EmBranco.pdf";
    {
        // The painter ends when the scope closes, leaving a PDF with nothing drawn on it.
        QPdfWriter branco(pdfEmBranco);
        QPainter pintor(&branco);
    }
    const QString naoPdf = pasta.Escreve("NaoPdf.pdf", "not a PDF file\n");
    const struct {
        const char* caso;
        QString pdf;
        QString mensagem;
    } casos[] = {
        {"neither side has a word", pdfEmBranco, "pdftotext read no word in " + pdfEmBranco},
        {"pdftotext cannot read the PDF", naoPdf, "pdftotext could not read " + naoPdf},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        const ComparacaoLeiaute comparacao = ComparaRtfNoLibreOffice(caso.pdf, rtfVazio, pasta.Caminho() + "libreoffice", 2);
        const QString diferencas = comparacao.diferencas.join('\n');
        EXPECT_TRUE(diferencas.contains(caso.mensagem)) << diferencas.toStdString();
        // The RTF side always fails too: the empty RTF, converted into libreoffice/Vazio.pdf,
        // holds no word.
        EXPECT_TRUE(diferencas.contains("pdftotext read no word in " + pasta.Caminho() + "libreoffice/Vazio.pdf"))
            << diferencas.toStdString();
    }
}

TEST_F(Dispositivos, DotMatrixCutsATextAtItsBoxAsPaperDoesButNeverAFigure)
{
    RelatorioDeTeste relatorio{{{"A", "A001", 123456789.12}}};   // 14 characters in a box for 11 at 10 cpi
    auto& cabecalho = relatorio.relatorio.cabecalhoPagina;
    // 30 mm of 20 characters per inch: 23 characters.
    cabecalho.Adiciona<Rotulo>("curto", QRectF(0, 6, 30, 4), "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789").fonte = {"Roman 20cpi", 8};
    auto& direita = cabecalho.Adiciona<Rotulo>("direita", QRectF(100, 6, 30, 4), "abcdefghijklmnopqrstuvwxyz9876543210");
    direita.fonte = {"Roman 20cpi", 8};
    direita.alinhamento = Alinhamento::Direita;
    auto& livre = cabecalho.Adiciona<Rotulo>("livre", QRectF(0, 12, 30, 4), "LIVRE-DO-TAMANHO-DA-CAIXA-ATE-O-FIM");
    livre.fonte = {"Roman 20cpi", 8};
    livre.ajustaLargura = true;

    const QString arquivo = pasta.Caminho() + "Report.prn";
    ExportaRelatorio(relatorio.relatorio, FormatoExportacao::Matricial, arquivo);
    const DocumentoLido lido = LeExportacao(FormatoExportacao::Matricial, arquivo);
    EXPECT_TRUE(lido.falhas.isEmpty()) << lido.falhas.join('\n').toStdString();
    // Left alignment keeps the first 23 characters and right alignment the last 23; a label that
    // fits its width prints all 35.
    for (const char* texto : {"ABCDEFGHIJKLMNOPQRSTUVW", "nopqrstuvwxyz9876543210", "LIVRE-DO-TAMANHO-DA-CAIXA-ATE-O-FIM"}) {
        EXPECT_TRUE(LinhaCom(lido, texto)) << texto;
    }
    const LinhaLida* linha = LinhaCom(lido, "A001");
    ASSERT_TRUE(linha);
    // The amount is printed whole even though it is wider than its box.
    EXPECT_EQ(QuantiasDaLinha(*linha), std::vector<double>{123456789.12});
}

// A print system of its own: the dot-matrix queue "LPT1", another raw queue, and an ordinary
// printer as the default one, with neither LPDEST nor PRINTER set.
class DispositivosCups : public Dispositivos {
protected:
    void SetUp() override
    {
        // Without a running daemon the test skips with the reason CupsDeTeste gave; a daemon that
        // failed to start has already been reported as a failure.
        if (!cups.Falha().isEmpty())
            GTEST_SKIP() << cups.Falha().toStdString();
        // Both variables are cleared so the queue choice starts from nothing set, with "Comum" as
        // the CUPS default.
        lpdest.Remove();
        printer.Remove();
        for (const char* fila : {"LPT1", "Outra", "Comum"})
            cups.CriaFila(fila);
        cups.Administra("lpadmin", {"-d", "Comum"});
        // The bytes of the file export are what each queue must receive unchanged.
        ExportaRelatorio(r.relatorio, FormatoExportacao::Matricial, pasta.Caminho() + "Report.prn");
        prn = Conteudo(pasta.Caminho() + "Report.prn");
    }

    // The message of the error that sending the report raises; empty when it went.
    QString FalhaAoImprimir()
    {
        // Returns only the message of an Erro; any other exception still reaches the test.
        try {
            ImprimeMatricial(r.relatorio);
        } catch (const Erro& erro) {
            return erro.Mensagem();
        }
        return {};
    }

    CupsDeTeste cups;
    VariavelAmbiente lpdest{"LPDEST"};
    VariavelAmbiente printer{"PRINTER"};
    QByteArray prn;
};

TEST_F(DispositivosCups, BytesGoUnchangedToTheLpt1QueueOrToTheQueueAVariableNames)
{
    const struct {
        const char* lpdest;   // null: unset
        const char* printer;
        const char* fila;     // the queue that receives the job
    } casos[] = {
        {nullptr, nullptr, "LPT1"},
        {"Outra", nullptr, "Outra"},
        {nullptr, "Outra", "Outra"},
        {"Outra", "LPT1", "Outra"},
        // An old default that CUPS's lp passes over.
        {nullptr, "lp", "LPT1"},
    };
    // Queues keep their earlier jobs, so the expected count of every queue is carried across
    // cases. A job landing in the wrong queue breaks a count.
    std::map<QString, int> recebidos;
    for (const auto& caso : casos) {
        SCOPED_TRACE(std::string(caso.lpdest ? caso.lpdest : "-") + " " + (caso.printer ? caso.printer : "-"));
        // Each case sets or clears both variables, so nothing from the previous case remains.
        caso.lpdest ? lpdest.Define(caso.lpdest) : lpdest.Remove();
        caso.printer ? printer.Define(caso.printer) : printer.Remove();
        // ImprimeMatricial returns the name of the queue it sent to.
        EXPECT_EQ(ImprimeMatricial(r.relatorio), caso.fila);
        ++recebidos[caso.fila];
        for (const char* fila : {"LPT1", "Outra", "Comum"}) {
            const QList<QByteArray> jobs = cups.Recebidos(fila);
            ASSERT_EQ(jobs.size(), recebidos[fila]) << fila;
            if (fila == QString(caso.fila)) {
                // The newest job, byte for byte, must equal the file export.
                EXPECT_EQ(jobs.back(), prn);
            }
        }
    }
}

TEST_F(DispositivosCups, WithoutTheLpt1QueueNothingIsSentAndTheMessageSaysHowToCreateIt)
{
    // Removes the only queue that the chosen-queue rule would pick.
    ASSERT_TRUE(cups.Administra("lpadmin", {"-x", "LPT1"}));
    EXPECT_EQ(FalhaAoImprimir(),
              "Não foi possível enviar o relatório à impressora matricial: o sistema de impressão (CUPS) não tem a fila "
              "\"LPT1\", que corresponde à porta da impressora matricial, e nada foi enviado a outra impressora. Peça ao "
              "responsável pelo sistema que crie essa fila, direta (raw), para a impressora:\n\n"
              "lpadmin -p LPT1 -E -v <dispositivo> -m raw\n\n"
              "em que <dispositivo> é o endereço da impressora, como parallel:/dev/lp0 ou o endereço USB que \"lpinfo "
              "-v\" lista. Outra fila pode ser indicada na variável LPDEST ou PRINTER.");
    // Nothing falls back to the default printer.
    EXPECT_EQ(cups.Trabalhos("Comum"), 0);
}

TEST_F(DispositivosCups, RefusalSaysWhatToCheckWithThePrintSystemsWordsAsDetail)
{
    const QString inicio = QStringLiteral("Não foi possível enviar o relatório à impressora matricial: ");
    const QString recusou = inicio + QStringLiteral(
        "o sistema de impressão (CUPS) recusou o trabalho. Verifique se a fila \"%1\" existe e aceita trabalhos e se a "
        "impressora matricial está ligada e disponível.\n\nDetalhe: lp: ");
    // LPT1 refuses jobs in every case. The cases build on one another: the second names a queue
    // that does not exist, and the third also points the library at port 1, where nothing listens.
    ASSERT_TRUE(cups.Administra("cupsreject", {"LPT1"}));
    const struct {
        const char* caso;
        std::function<void()> prepara;
        QString inicioMensagem;
    } casos[] = {
        {"queue refusing jobs", [] {}, recusou.arg("LPT1")},
        {"variable naming no queue", [&] { lpdest.Define("Nenhuma"); }, recusou.arg("Nenhuma")},
        {"print system not answering",
         [&] {
             lpdest.Remove();
             qputenv("CUPS_SERVER", "127.0.0.1:1");
             cupsSetServer(nullptr);
         },
         inicio + "o sistema de impressão (CUPS) não respondeu. Verifique se o serviço de impressão (cups) está em "
                  "execução e tente de novo.\n\nDetalhe: "},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        caso.prepara();
        const QString mensagem = FalhaAoImprimir();
        EXPECT_TRUE(mensagem.startsWith(caso.inicioMensagem)) << mensagem.toStdString();
        // Something must follow "Detalhe: ", the print system's own words.
        EXPECT_GT(mensagem.size(), caso.inicioMensagem.size()) << "no detail";
    }
    // Points the library back at the test daemon so that Trabalhos can ask it.
    qputenv("CUPS_SERVER", cups.Endereco().toLatin1());
    cupsSetServer(nullptr);
    for (const char* fila : {"LPT1", "Comum"})
        EXPECT_EQ(cups.Trabalhos(fila), 0) << fila;
}

TEST_F(Dispositivos, DotMatrixWithoutLpSaysWhatToInstall)
{
    VariavelAmbiente lpdest("LPDEST");
    // A queue is named, so only the missing lp program can stop the job.
    lpdest.Define("LPT1");
    ProgramaAusente semLp("lp");
    try {
        ImprimeMatricial(r.relatorio);
        ADD_FAILURE() << "no error";
    } catch (const Erro& erro) {
        EXPECT_EQ(erro.Mensagem(),
                  "Não foi possível enviar o relatório à impressora matricial: o comando \"lp\" do sistema de impressão "
                  "(CUPS) não está instalado. Instale o sistema de impressão (pacote cups-client) e configure nele a "
                  "impressora matricial.");
    }
}

TEST_F(Dispositivos, EmailAttachesTheCompletePdfWrittenWhereTheUserNamedIt)
{
    // The stand-in copies the attachment as it finds it when called.
    ProgramaFalso email("xdg-email", "pasta=$(dirname \"$0\"); echo \"$@\" > \"$pasta/argumentos\"; cp \"$2\" \"$pasta/anexo.pdf\"");
    const QString arquivo = pasta.Caminho() + "Quadro.pdf";
    ExportaRelatorio(r.relatorio, FormatoExportacao::Email, arquivo);

    // The mail program must get exactly "--attach" and the path the user gave.
    EXPECT_EQ(QString::fromLocal8Bit(Conteudo(email.Arquivo("argumentos"))).trimmed(), "--attach " + arquivo);
    // The copy made while xdg-email ran must already be the complete PDF, with the last page and
    // the total.
    const QString texto = TextoDoPdf(email.Arquivo("anexo.pdf"));
    for (const char* esperado : {"A001", "A040", "Página 2 de 2", "TOTAL:"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado;
}

TEST_F(Dispositivos, EmailWithoutAMailProgramSaysSoAndKeepsThePdf)
{
    const QString arquivo = pasta.Caminho() + "Quadro.pdf";
    // Checks the common start of the message and returns the whole message for the checks that
    // follow.
    const auto confere = [&] {
        try {
            ExportaRelatorio(r.relatorio, FormatoExportacao::Email, arquivo);
            ADD_FAILURE() << "no error";
        } catch (const Erro& erro) {
            EXPECT_TRUE(erro.Mensagem().startsWith("O relatório foi gravado em \"" + arquivo +
                                                   "\", mas não pôde ser anexado a um e-mail: nenhum programa de "
                                                   "e-mail está configurado neste computador. Instale"))
                << erro.what();
            return erro.Mensagem();
        }
        return QString();
    };
    {
        // What xdg-email does where no desktop names a mail program and no browser is found.
        ProgramaFalso email("xdg-email", "echo \"xdg-email: no method available for opening 'mailto:'\" >&2; exit 3");
        // The mail program's error text is appended as the detail.
        EXPECT_TRUE(confere().endsWith("\n\nDetalhe: xdg-email: no method available for opening 'mailto:'"));
    }
    // The PDF stays where it was written; it is removed so the next check sees a file written
    // again.
    EXPECT_TRUE(TextoDoPdf(arquivo).contains("A040"));
    QFile::remove(arquivo);
    {
        ProgramaAusente semXdg("xdg-email");
        // With xdg-email not found, the message has the same start and the PDF is written again.
        confere();
    }
    EXPECT_TRUE(TextoDoPdf(arquivo).contains("A040"));
}

} // namespace
