// The preview window, offscreen: opening, navigation by keyboard, zoom, export through its
// API, printing on a PDF printer, the text search, the outline and the end of its modal run.
#include "report/preview/JanelaPrevia.h"
#include "platform/Erro.h"
#include "platform/ProgramaExterno.h"
#include "report/preview/EsperaComCancelar.h"
#include "tests/config/VariavelAmbiente.h"
#include "tests/report/CupsDeTeste.h"
#include "tests/report/DiscoPequeno.h"
#include "tests/report/ProgramaFalso.h"
#include "tests/report/RelatorioDeTeste.h"
#include "tests/support/GravadorMensagens.h"
#include "tests/support/PastaTemporaria.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDockWidget>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <functional>
#include <utility>

namespace {

// Same as the helper in the other test: an empty array when the file cannot be opened.
QByteArray LeArquivo(const QString& arquivo)
{
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Each test gets a window already generated, shown and active, over a three-page report.
class Previa : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Set before Gera so the first generation is counted too; tests compare differences, not
        // absolute counts.
        r.relatorio.AntesImprimir = [this] { ++geracoesDoRelatorio; };
        janela.Gera();
        janela.show();
        janela.activateWindow();
        // Key clicks only reach an active window, so the setup waits for activation and fails the
        // test if it never comes.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&janela));
    }

    // Splits the combination into key and modifiers for QTest, which takes them apart.
    void Tecla(QKeyCombination tecla) { QTest::keyClick(&janela, tecla.key(), tecla.keyboardModifiers()); }

    // Three pages: 80 rows of group A.
    RelatorioDeTeste r{LinhasDoGrupo("A", 80)};
    int geracoesDoRelatorio = 0;
    // Declared after r because members are built in declaration order, so r.relatorio exists when
    // the window is made from it, and the window is destroyed before it.
    JanelaPrevia janela{r.relatorio};
};

TEST_F(Previa, OpensOnTheFirstPageWithTheSearchFieldPromptAndTheOutlineHidden)
{
    EXPECT_EQ(janela.PaginaAtual(), 1);
    EXPECT_EQ(janela.TotalPaginas(), 3);
    EXPECT_EQ(janela.campoLocalizar()->text(), "<Texto a localizar>");
    EXPECT_FALSE(janela.estrutura()->isVisible());
    // Every action the window exposes must carry a keyboard shortcut.
    for (QAction* acao : janela.acoes())
        EXPECT_FALSE(acao->shortcut().isEmpty()) << acao->text().toStdString();
}

TEST_F(Previa, KeysPageForwardAndBackWithinTheReport)
{
    // PageDown on page 3 and PageUp on page 1 leave the page as it is: moving stops at the
    // report's ends.
    const struct {
        QKeyCombination tecla;
        int pagina;
    } passos[] = {
        {Qt::Key_PageDown, 2},        {Qt::Key_PageDown, 3}, {Qt::Key_PageDown, 3},
        {Qt::Key_PageUp, 2},          {Qt::CTRL | Qt::Key_Home, 1}, {Qt::Key_PageUp, 1},
        {Qt::CTRL | Qt::Key_End, 3},
    };
    for (const auto& passo : passos) {
        Tecla(passo.tecla);
        EXPECT_EQ(janela.PaginaAtual(), passo.pagina) << QKeySequence(passo.tecla).toString().toStdString();
    }
}

TEST_F(Previa, ZoomKeysEnlargeAndReduceThePage)
{
    const double inicial = janela.Zoom();
    Tecla(Qt::CTRL | Qt::Key_Plus);
    EXPECT_GT(janela.Zoom(), inicial);
    // Two reductions after one enlargement must end below the starting zoom.
    Tecla(Qt::CTRL | Qt::Key_Minus);
    Tecla(Qt::CTRL | Qt::Key_Minus);
    EXPECT_LT(janela.Zoom(), inicial);
}

TEST_F(Previa, ExportWritesTheFileGeneratingTheReportAgain)
{
    PastaTemporaria pasta;
    const int antes = geracoesDoRelatorio;
    janela.Exporta(FormatoExportacao::Pdf, pasta.Caminho() + "Report.pdf");

    EXPECT_EQ(geracoesDoRelatorio, antes + 2);   // both passes, again
    const QString texto = TextoDoPdf(pasta.Caminho() + "Report.pdf");
    // A080 is the last row and "Página 3 de 3" the last page's footer, so the file holds the whole
    // report.
    EXPECT_TRUE(texto.contains("A080"));
    EXPECT_TRUE(texto.contains("Página 3 de 3"));
}

TEST_F(Previa, FailedExportShowsTheReasonAndNoSuccessText)
{
    DiscoPequeno disco;
    EXIGE_DISCO_PEQUENO(disco);
    // Collects the messages the window raises, read back through mensagens.
    GravadorMensagens gravador;
    disco.Enche(4 * 1024);
    const QString arquivo = disco.Caminho() + "Report.pdf";

    // The failed export both throws and shows exactly one error message, titled for the export.
    EXPECT_THROW(janela.Exporta(FormatoExportacao::Pdf, arquivo), Erro);
    ASSERT_EQ(gravador.mensagens.size(), 1u);
    EXPECT_EQ(gravador.mensagens[0].texto,
              QStringLiteral("Não foi possível gravar o arquivo \"%1\": o disco está cheio.").arg(arquivo));
    EXPECT_EQ(gravador.mensagens[0].titulo, "Exportação");
    EXPECT_EQ(gravador.mensagens[0].icone, IconeMensagem::Erro);
    // A failure must not leave a status text that claims the file was written.
    EXPECT_FALSE(janela.statusBar()->currentMessage().contains("gravado"));
    EXPECT_EQ(disco.Arquivos(), QStringList{});

    // A later export to a usable folder succeeds and puts the written path in the status bar.
    PastaTemporaria pasta;
    janela.Exporta(FormatoExportacao::Pdf, pasta.Caminho() + "Report.pdf");
    EXPECT_EQ(janela.statusBar()->currentMessage(), "Relatório gravado em " + pasta.Caminho() + "Report.pdf");
}

// Qt's file list writes a file's date in the locale the process started in ("15 Mar 2013
// 10:22:00" under C.UTF-8); the export dialog lists it as the program writes dates.
TEST_F(Previa, ExportDialogListsTheFilesDatesInBrazilianForm)
{
    PastaTemporaria pasta;
    QFile anterior(pasta.Caminho() + "anterior.pdf");
    ASSERT_TRUE(anterior.open(QIODevice::WriteOnly));
    // Gives the file a known modification time, so the date the dialog shows can be compared.
    ASSERT_TRUE(anterior.setFileTime(QDateTime(QDate(2013, 3, 15), QTime(10, 22)), QFileDevice::FileModificationTime));
    anterior.close();
    // Makes the export dialog open on this folder, where anterior.pdf is.
    LembraPastaExportacao(pasta.Caminho() + "Report.pdf");

    QString dataMostrada;
    QElapsedTimer espera;
    espera.start();
    // trigger() blocks while the modal dialog runs. This timer fires inside the dialog's own event
    // loop and reads it from there every 20 ms.
    QTimer procura;
    procura.setInterval(20);
    QObject::connect(&procura, &QTimer::timeout, [&] {
        auto* dialogo = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialogo)
            return;
        const auto* lista = dialogo->findChild<QTreeView*>();
        const QAbstractItemModel* modelo = lista->model();
        // Finds anterior.pdf by name in column 0 and takes the date from column 3 of the same row.
        for (int linha = 0; linha < modelo->rowCount(lista->rootIndex()); ++linha)
            if (modelo->index(linha, 0, lista->rootIndex()).data().toString() == "anterior.pdf")
                dataMostrada = modelo->index(linha, 3, lista->rootIndex()).data().toString();
        // The dialog is rejected once the date is read, or after 60 s, so trigger() returns either
        // way.
        if (!dataMostrada.isEmpty() || espera.hasExpired(60000)) {
            procura.stop();
            dialogo->reject();
        }
    });
    procura.start();
    for (QAction* acao : janela.acoes())
        if (acao->text() == "&Exportar...")
            acao->trigger();

    EXPECT_EQ(dataMostrada, "15/03/2013 10:22");
}

TEST_F(Previa, DotMatrixPrintingNamesTheQueueOrShowsWhyNot)
{
    VariavelAmbiente lpdest("LPDEST");
    lpdest.Define("Matricial");
    {
        // The fake lp writes its arguments and its standard input to files beside itself, so the
        // test can check what the window sent.
        ProgramaFalso lp("lp", "echo \"$@\" > \"$(dirname \"$0\")/argumentos\"; cat > \"$(dirname \"$0\")/dados\"");
        janela.ImprimeEmMatricial();
        EXPECT_EQ(janela.statusBar()->currentMessage(), "Relatório enviado à impressora matricial (fila \"Matricial\")");
        // The queue comes from LPDEST and the data is sent raw.
        EXPECT_TRUE(QString::fromLocal8Bit(LeArquivo(lp.Arquivo("argumentos"))).startsWith("-d Matricial -s -o raw"));
        EXPECT_TRUE(LeArquivo(lp.Arquivo("dados")).contains("A080"));
    }
    // This lp reads all its input, prints an error on stderr and exits with 1. The message must
    // carry that stderr line after "Detalhe:".
    ProgramaFalso recusa("lp", "cat > /dev/null; echo 'lp: Error - printer is stuck.' >&2; exit 1");
    GravadorMensagens gravador;
    EXPECT_THROW(janela.ImprimeEmMatricial(), Erro);
    ASSERT_EQ(gravador.mensagens.size(), 1u);
    EXPECT_EQ(gravador.mensagens[0].texto,
              "Não foi possível enviar o relatório à impressora matricial: o sistema de impressão (CUPS) recusou o "
              "trabalho. Verifique se a fila \"Matricial\" existe e aceita trabalhos e se a impressora matricial está "
              "ligada e disponível.\n\nDetalhe: lp: Error - printer is stuck.");
    EXPECT_EQ(gravador.mensagens[0].titulo, "Impressora matricial");
    // A refused job leaves the status bar empty.
    EXPECT_TRUE(janela.statusBar()->currentMessage().isEmpty());
}

// A queue slow to take the job: the window goes on being served, and the user has a way out
// that stops `lp` at once.
TEST_F(Previa, DotMatrixQueueSlowToAnswerIsWaitedForWithCancelar)
{
    VariavelAmbiente lpdest("LPDEST");
    lpdest.Define("Matricial");
    // exec makes sleep keep the shell's process, so the PID written is that of the process that
    // must be stopped.
    ProgramaFalso lento("lp", "echo $$ > \"$(dirname \"$0\")/pid\"; exec sleep 60");
    const struct {
        const char* como;
        std::function<void(QProgressDialog*)> cancela;
    } casos[] = {
        {"button", [](QProgressDialog* espera) {
             auto* botao = espera->findChild<QPushButton*>();
             ASSERT_TRUE(botao);
             EXPECT_EQ(botao->text(), "Cancelar");
             QTest::mouseClick(botao, Qt::LeftButton);
         }},
        {"Escape", [](QProgressDialog* espera) { QTest::keyClick(espera, Qt::Key_Escape); }},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.como);
        // Removed on each pass, so the PID read afterwards is this case's own.
        QFile::remove(lento.Arquivo("pid"));
        QString textoEspera;
        QElapsedTimer desdeCancelar;
        QTimer procura;
        procura.setInterval(20);
        // Waits for the progress dialog to be visible, records its label, starts timing and
        // cancels in the way the case names.
        QObject::connect(&procura, &QTimer::timeout, [&] {
            auto* espera = qobject_cast<QProgressDialog*>(QApplication::activeModalWidget());
            if (!espera || !espera->isVisible())
                return;
            procura.stop();
            textoEspera = espera->labelText();
            desdeCancelar.start();
            caso.cancela(espera);
        });
        procura.start();
        GravadorMensagens gravador;
        // A cancel ends in ProgramaInterrompido, not the plain Erro that a failure gives.
        EXPECT_THROW(janela.ImprimeEmMatricial(), ProgramaInterrompido);

        EXPECT_EQ(textoEspera, "Enviando o relatório à impressora matricial...");
        ASSERT_TRUE(desdeCancelar.isValid()) << "no wait window";
        // lp must be stopped within a second of the cancel, not left to run out its 60 s sleep.
        EXPECT_LT(desdeCancelar.elapsed(), 1000);
        // A cancel shows no message, only the status text.
        EXPECT_TRUE(gravador.mensagens.empty());
        EXPECT_EQ(janela.statusBar()->currentMessage(), "Envio à impressora matricial cancelado");
        const pid_t pid = LeArquivo(lento.Arquivo("pid")).trimmed().toInt();
        ASSERT_GT(pid, 0);
        // kill with signal 0 only tests whether the process exists; nonzero means it is gone.
        EXPECT_NE(kill(pid, 0), 0) << "lp still running";
    }
}

TEST_F(Previa, EmailExportSaysWhereThePdfIsAndWhetherTheMailProgramTookIt)
{
    PastaTemporaria pasta;
    const QString arquivo = pasta.Caminho() + "Quadro.pdf";
    {
        // With xdg-email exiting 0, the status says where the PDF was written and that it was
        // attached.
        ProgramaFalso email("xdg-email", "exit 0");
        janela.Exporta(FormatoExportacao::Email, arquivo);
        EXPECT_EQ(janela.statusBar()->currentMessage(),
                  "Relatório gravado em " + arquivo + " e anexado a uma mensagem de e-mail");
    }
    // Cleared so the empty check at the end shows that the failure set no status.
    janela.statusBar()->clearMessage();
    // With exit status 3, the message must say the PDF was written but not attached, and name the
    // way out.
    ProgramaFalso semPrograma("xdg-email", "exit 3");
    GravadorMensagens gravador;
    EXPECT_THROW(janela.Exporta(FormatoExportacao::Email, arquivo), Erro);
    ASSERT_EQ(gravador.mensagens.size(), 1u);
    EXPECT_EQ(gravador.mensagens[0].texto, "O relatório foi gravado em \"" + arquivo
                                               + "\", mas não pôde ser anexado a um e-mail: nenhum programa de "
                                                 "e-mail está configurado neste computador. Instale um programa de "
                                                 "e-mail e defina-o como o programa de e-mail padrão do sistema, ou "
                                                 "anexe o arquivo à mensagem no seu programa de e-mail.");
    EXPECT_EQ(gravador.mensagens[0].titulo, "Exportação");
    EXPECT_TRUE(janela.statusBar()->currentMessage().isEmpty());
}

// Waiting with "Cancelar" keeps the runner's limit: a program that hangs is stopped at it.
TEST_F(Previa, WaitWithCancelarStopsAProgramThatHangsAtItsLimit)
{
    ProgramaFalso parado("ferramenta-pel", "exec sleep 60");
    EsperaComCancelar espera(&janela, QStringLiteral("Aguardando a ferramenta..."));
    QElapsedTimer relogio;
    relogio.start();
    try {
        // A 1500 ms limit, given with the wait window, so the hanging program is stopped by the
        // runner's limit rather than by a cancel.
        ProgramaExterno({"ferramenta-pel"}, {}, {.acao = "Não foi possível", .ausente = {}, .recusou = "falhou", .porCodigo = {}})
            .Executa({}, 1500, &espera);
        // Reached only if Executa returned with no exception.
        ADD_FAILURE() << "no error";
    } catch (const ProgramaInterrompido&) {
        // A stop at the limit must not look like a user's cancel.
        ADD_FAILURE() << "ended as if the user had cancelled";
    } catch (const Erro& erro) {
        EXPECT_EQ(erro.Mensagem(), "Não foi possível: falhou\n\nDetalhe: \"ferramenta-pel\" não terminou em 1 segundos e foi "
                                   "interrompido.");
    }
    // The run ends near its limit, well before the 60 s sleep would.
    EXPECT_LT(relogio.elapsed(), 5000);
    // The wait window is gone once the run ends.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// The print dialog's printing on a print system of the test's own: whatever CUPS does with the
// job is what the user is told, refusals and a queue gone included, whether they come before the
// report is drawn or while it is.
TEST_F(Previa, PrintDialogTellsWhatThePrintSystemDidWithTheJob)
{
    CupsDeTeste cups;
    // Skipped when the test's print system could not be set up; Falha gives the reason.
    if (!cups.Falha().isEmpty())
        GTEST_SKIP() << cups.Falha().toStdString();
    const auto administra = [&](const QString& comando, const QStringList& argumentos) {
        // Captures cups by reference and the command and arguments by value, so the action can sit
        // in the table and run later.
        return [&cups, comando, argumentos] { cups.Administra(comando, argumentos); };
    };
    const QString falha = QStringLiteral("Não foi possível imprimir o relatório: ");
    const QString recusa = falha + QStringLiteral(
        "a impressora \"%1\" não está aceitando trabalhos. Verifique no sistema de impressão (CUPS) por que ela os "
        "recusa e volte a habilitá-la (cupsaccept %1), ou escolha outra impressora.\n\nDetalhe: ");
    const QString inexistente = falha + QStringLiteral(
        "a impressora \"%1\" não existe no sistema de impressão (CUPS); ela pode ter sido removida depois que a janela "
        "de impressão foi aberta. Escolha outra impressora ou peça ao responsável pelo sistema que a configure.\n\n"
        "Detalhe: ");
    // comDialogoAberto runs while the dialog is open, after the queue is chosen. duranteGeracao
    // runs inside the report's generation, after the dialog has been accepted.
    const struct {
        const char* fila;
        std::function<void()> comDialogoAberto;
        std::function<void()> duranteGeracao;
        QString mensagem;   // the start of the message shown; empty: none, the job is taken
        QString estado;     // the start of the status bar's text
    } casos[] = {
        {"Aceita", {}, {}, {}, "Relatório enviado à impressora \"Aceita\" (trabalho Aceita-"},
        {"Recusa", administra("cupsreject", {"-r", "Sem papel na bandeja", "Recusa"}), {},
         recusa.arg("Recusa") + "Sem papel na bandeja", {}},
        {"Removida", administra("lpadmin", {"-x", "Removida"}), {}, inexistente.arg("Removida"), {}},
        {"RecusaDepois", {}, administra("cupsreject", {"RecusaDepois"}), recusa.arg("RecusaDepois"), {}},
        {"RemovidaDepois", {}, administra("lpadmin", {"-x", "RemovidaDepois"}), inexistente.arg("RemovidaDepois"), {}},
        // A paused printer takes the job into its queue.
        {"Pausada", administra("cupsdisable", {"Pausada"}), {},
         {}, "Relatório enviado à impressora \"Pausada\" (trabalho Pausada-"},
    };
    // Every queue is created before any printing, so each one is in the dialog's printer list.
    for (const auto& caso : casos)
        cups.CriaFila(caso.fila);

    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.fila);
        // An earlier success text, so a failed job must clear it: the check on estado expects an
        // empty status.
        janela.statusBar()->showMessage("Relatório gravado em /tmp/anterior.pdf");
        bool dialogoVisto = false;
        QTimer procura;
        procura.setInterval(20);
        QObject::connect(&procura, &QTimer::timeout, [&] {
            auto* dialogo = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
            if (!dialogo)
                return;
            procura.stop();
            dialogoVisto = true;
            // The printer list is the QPrintDialog's combo box named "printers".
            auto* impressoras = dialogo->findChild<QComboBox*>("printers");
            ASSERT_TRUE(impressoras);
            const int indice = impressoras->findText(caso.fila);
            ASSERT_GE(indice, 0);
            impressoras->setCurrentIndex(indice);
            if (caso.comDialogoAberto)
                caso.comDialogoAberto();
            dialogo->accept();
        });
        procura.start();
        // Once, though the report is generated in two passes.
        r.relatorio.AntesImprimir = [&caso, feito = false]() mutable {
            if (caso.duranteGeracao && !std::exchange(feito, true))
                caso.duranteGeracao();
        };
        GravadorMensagens gravador;
        for (QAction* acao : janela.acoes())
            if (acao->text() == "&Imprimir...")
                acao->trigger();
        // Reset before caso goes out of scope, since the hook holds a reference to it and later
        // generations would call it.
        r.relatorio.AntesImprimir = {};

        ASSERT_TRUE(dialogoVisto);
        const QString estado = janela.statusBar()->currentMessage();
        if (caso.mensagem.isEmpty()) {
            EXPECT_TRUE(gravador.mensagens.empty()) << gravador.mensagens[0].texto.toStdString();
            EXPECT_TRUE(estado.startsWith(caso.estado)) << estado.toStdString();
            // An accepted job, the paused queue's included, leaves exactly one job on its queue.
            EXPECT_EQ(cups.Trabalhos(caso.fila), 1);
            continue;
        }
        ASSERT_EQ(gravador.mensagens.size(), 1u);
        const QString& texto = gravador.mensagens[0].texto;
        EXPECT_TRUE(texto.startsWith(caso.mensagem)) << texto.toStdString();
        // Where the message ends in "Detalhe: ", something from the print system must follow it.
        if (caso.mensagem.endsWith("Detalhe: ")) {
            EXPECT_GT(texto.size(), caso.mensagem.size()) << "no detail";
        }
        EXPECT_EQ(gravador.mensagens[0].titulo, "Impressão");
        EXPECT_TRUE(estado.isEmpty()) << estado.toStdString();
        EXPECT_LE(cups.Trabalhos(caso.fila), 0);
    }

    // What the accepting queue's printer got is the report, every page of it.
    const QList<QByteArray> recebidos = cups.Recebidos("Aceita");
    ASSERT_EQ(recebidos.size(), 1);
    PastaTemporaria pasta;
    // Written to a file so the PDF's text can be extracted from it.
    const QString texto = TextoDoPdf(pasta.Escreve("recebido.pdf", recebidos[0]));
    for (const char* esperado : {"A001", "A080", "Página 1 de 3", "Página 3 de 3"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado;
}

TEST_F(Previa, PrintingGoesToThePrinterWithItsPageRange)
{
    PastaTemporaria pasta;
    QPrinter impressora(QPrinter::HighResolution);
    impressora.setOutputFormat(QPrinter::PdfFormat);
    impressora.setOutputFileName(pasta.Caminho() + "impresso.pdf");
    QPageRanges segunda;
    segunda.addPage(2);
    // Only page 2 is asked for, so the output must hold its footer and neither of the others.
    impressora.setPageRanges(segunda);
    janela.Imprime(impressora);

    const QString texto = TextoDoPdf(pasta.Caminho() + "impresso.pdf");
    EXPECT_TRUE(texto.contains("Página 2 de 3"));
    EXPECT_FALSE(texto.contains("Página 1 de 3"));
    EXPECT_FALSE(texto.contains("Página 3 de 3"));
}

TEST_F(Previa, SearchGoesToTheNextPageHoldingTheText)
{
    // The lowercase "a040" finds A040 on page 2, so case does not matter in the search.
    EXPECT_TRUE(janela.Localiza("a040"));
    EXPECT_EQ(janela.PaginaAtual(), 2);
    EXPECT_TRUE(janela.Localiza("Página 3"));
    EXPECT_EQ(janela.PaginaAtual(), 3);
    // Past the last occurrence the search starts again from the first page.
    EXPECT_TRUE(janela.Localiza("A001"));
    EXPECT_EQ(janela.PaginaAtual(), 1);
    // A text that is found nowhere returns false and leaves the page where it was.
    EXPECT_FALSE(janela.Localiza("inexistente"));
    EXPECT_EQ(janela.PaginaAtual(), 1);

    // From the field: the text typed, then Enter.
    janela.campoLocalizar()->setText("A070");
    // Return in the field searches for the field's text.
    QTest::keyClick(janela.campoLocalizar(), Qt::Key_Return);
    EXPECT_EQ(janela.PaginaAtual(), 3);
}

TEST_F(Previa, OutlineListsTheReportItsPagesAndGroupBreaks)
{
    // Ctrl+T shows the outline, which opens hidden.
    Tecla(Qt::CTRL | Qt::Key_T);
    EXPECT_TRUE(janela.estrutura()->isVisible());

    const QTreeWidgetItem* raiz = janela.arvoreEstrutura()->topLevelItem(0);
    ASSERT_TRUE(raiz);
    EXPECT_EQ(raiz->text(0), "Report");
    // One child per page, three in all.
    ASSERT_EQ(raiz->childCount(), 3);
    EXPECT_EQ(raiz->child(2)->text(0), "Página 3");
    ASSERT_EQ(raiz->child(0)->childCount(), 1);
    EXPECT_EQ(raiz->child(0)->child(0)->text(0), "A");
    EXPECT_EQ(raiz->child(1)->childCount(), 0);   // a page that continues a group adds no break

    // Activating a page's item moves the preview to that page.
    janela.arvoreEstrutura()->itemActivated(raiz->child(2), 0);
    EXPECT_EQ(janela.PaginaAtual(), 3);
}

TEST_F(Previa, EscapeClosesTheWindow)
{
    Tecla(Qt::Key_Escape);
    EXPECT_FALSE(janela.isVisible());
}

// Executa runs until the window goes away, whichever way it goes: a window closed or destroyed
// while it runs must let the caller go on (a loop that waits for a close event alone never
// returns from a destroyed window).
TEST(PreviaModal, ExecutaReturnsWhenTheWindowIsClosedOrDestroyed)
{
    struct Caso {
        const char* como;
        std::function<void(JanelaPrevia*)> termina;
    };
    const Caso casos[] = {
        {"closed", [](JanelaPrevia* janela) { janela->close(); }},
        {"closed by Escape", [](JanelaPrevia* janela) { QTest::keyClick(janela, Qt::Key_Escape); }},
        {"destroyed", [](JanelaPrevia* janela) { delete janela; }},
    };
    for (const Caso& c : casos) {
        RelatorioDeTeste r{LinhasDoGrupo("A", 3)};
        // QPointer becomes null if the window is deleted, so after Executa the test knows whether
        // it still has to delete it.
        QPointer<JanelaPrevia> janela = new JanelaPrevia(r.relatorio);
        janela->Gera();
        // The window is the timer's context, so the action runs inside Executa's loop after 50 ms;
        // janela is captured by reference so the current pointer is used.
        QTimer::singleShot(50, janela, [&c, &janela] { c.termina(janela); });
        QTimer vigia;   // a loop that never ends would hang the suite: fail instead
        vigia.setSingleShot(true);
        QObject::connect(&vigia, &QTimer::timeout, [&c] {
            ADD_FAILURE() << "Executa did not return after the window was " << c.como;
            // std::exit ends the process, because a hung Executa would never hand control back to
            // the test.
            std::exit(EXIT_FAILURE);
        });
        vigia.start(10000);
        janela->Executa();
        // Only a window that still exists is checked and deleted; the destroyed case has left it
        // null.
        if (janela) {
            EXPECT_FALSE(janela->isVisible()) << c.como;
            delete janela;
        }
    }
}

TEST_F(Previa, EscapeInTheSearchFieldLeavesTheFieldAndASecondOneClosesTheWindow)
{
    // Wide enough for the whole tool bar.
    janela.resize(1600, 800);
    janela.campoLocalizar()->setFocus();
    // The focus must really be in the field before typing, or the keys would go elsewhere.
    ASSERT_EQ(QApplication::focusWidget(), janela.campoLocalizar());
    // Selecting all first makes the typed text replace the prompt.
    janela.campoLocalizar()->selectAll();
    QTest::keyClicks(janela.campoLocalizar(), "A070");
    QTest::keyClick(janela.campoLocalizar(), Qt::Key_Escape);
    EXPECT_TRUE(janela.isVisible());
    // The first Escape takes the focus out of the field but keeps its text and the window open.
    EXPECT_NE(QApplication::focusWidget(), janela.campoLocalizar());
    EXPECT_EQ(janela.campoLocalizar()->text(), "A070");
    // The second Escape goes to whatever now has the focus, and it closes the window.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(janela.isVisible());
}

} // namespace
