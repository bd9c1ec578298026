// Programs of the system the module starts: whatever way one fails, the user reads what could
// not be done and how to fix it, in Portuguese, with the program's own words only as detail;
// a program that keeps the work goes on after the hand-off.
#include "platform/Ajuda.h"
#include "platform/Erro.h"
#include "platform/ProgramaExterno.h"
#include "tests/report/ProgramaFalso.h"
#include "tests/support/GravadorMensagens.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

// The name under which each test installs a fake program, or hides it.
const QString kPrograma = QStringLiteral("ferramenta-pel");

// Every message starts with acao and ": ". Then comes ausente when the program is missing, the
// porCodigo entry for a listed exit status, and recusou for any other failure.
const TextosFalhaPrograma kTextos{
    .acao = QStringLiteral("Não foi possível fazer o trabalho"),
    .ausente = QStringLiteral("a ferramenta não está instalada. Instale-a."),
    .recusou = QStringLiteral("a ferramenta recusou o trabalho. Configure-a."),
    .porCodigo = {{3, QStringLiteral("nada está configurado para isso. Configure algo.")}},
};

ProgramaExterno Ferramenta(const QStringList& argumentos = {})
{
    return ProgramaExterno(QStringList{kPrograma}, argumentos, kTextos);
}

// Every run started without waiting is over: the application holds no process any more.
bool RodadasTerminadas()
{
    // Any direct QProcess child of the application counts as a run still going.
    return QCoreApplication::instance()->findChildren<QProcess*>(Qt::FindDirectChildrenOnly).isEmpty();
}

// The ways the module runs a program, each giving back the message the user reads (empty:
// none): the error raised, or the message shown once the run ended.
const std::vector<std::pair<const char*, std::function<QString()>>>& Modos()
{
    // The Erro's message, or an empty string when the call returns normally.
    const auto erroDe = [](const std::function<void()>& executa) {
        try {
            executa();
        } catch (const Erro& erro) {
            return erro.Mensagem();
        }
        return QString();
    };
    // Built once; each mode runs the same fake program, with input "dados" and 30 s, by hand-off
    // within 5 s, or by hand-off without waiting, where a failure reaches the user as a shown
    // message.
    static const std::vector<std::pair<const char*, std::function<QString()>>> modos = {
        {"to its end", [erroDe] { return erroDe([] { Ferramenta().Executa("dados", 30000); }); }},
        {"hand-off", [erroDe] { return erroDe([] { Ferramenta().Entrega(5000); }); }},
        {"hand-off without waiting",
         [] {
             GravadorMensagens gravador;
             Ferramenta().EntregaSemEsperar(5000);
             // The wait lets a failing run end and show its message before the messages are
             // counted.
             EXPECT_TRUE(QTest::qWaitFor(RodadasTerminadas, 20000));
             EXPECT_LE(gravador.mensagens.size(), 1u);
             return gravador.mensagens.empty() ? QString() : gravador.mensagens[0].texto;
         }},
    };
    return modos;
}

} // namespace

// Every mode is run against every case. The program's standard error, when there is any, follows
// "\n\nDetalhe: ". A silent exit 3 gives only porCodigo[3], while a silent exit 2 gets a detail
// naming its code.
TEST(ProgramaExterno, FailureSaysWhatWasNotDoneAndHowToFixItWithTheProgramsWordsAsDetail)
{
    const QString inicio = kTextos.acao + ": ";
    const struct {
        const char* caso;
        const char* script;   // empty: the program is not installed
        QString mensagem;
    } casos[] = {
        {"missing", "", inicio + kTextos.ausente},
        {"refused, in its words", "cat >/dev/null; echo 'ferramenta-pel: Error - No default destination.' >&2; exit 1",
         inicio + kTextos.recusou + "\n\nDetalhe: ferramenta-pel: Error - No default destination."},
        {"a status of its own", "echo \"no method available for opening 'mailto:'\" >&2; exit 3",
         inicio + kTextos.porCodigo[3] + "\n\nDetalhe: no method available for opening 'mailto:'"},
        {"a status of its own, without a word", "exit 3", inicio + kTextos.porCodigo[3]},
        {"refused without a word", "exit 2",
         inicio + kTextos.recusou + "\n\nDetalhe: \"ferramenta-pel\" terminou com o código 2."},
        {"killed", "kill -KILL $$", inicio + kTextos.recusou + "\n\nDetalhe: \"ferramenta-pel\" terminou de forma anormal."},
        {"done", "cat >/dev/null; exit 0", QString()},
    };
    for (const auto& [modo, executa] : Modos()) {
        for (const auto& caso : casos) {
            SCOPED_TRACE(std::string(modo) + ", " + caso.caso);
            // Left empty for the "missing" case; otherwise the fake program lives only for its one
            // case.
            std::optional<ProgramaFalso> programa;
            if (*caso.script)
                programa.emplace(kPrograma, QString::fromUtf8(caso.script));
            EXPECT_EQ(executa(), caso.mensagem);
        }
    }
}

TEST(ProgramaExterno, RunToItsEndGetsTheBytesAndIsStoppedAtItsLimit)
{
    ProgramaFalso recebe(kPrograma, "cat > \"$(dirname \"$0\")/entrada\"");
    // The explicit length passes the bytes exactly, escape and form-feed bytes included, so the
    // copy the program saves must match them byte for byte.
    const QByteArray bytes("\x1b@linha 1\r\n\x0c", 13);
    Ferramenta().Executa(bytes, 30000);
    QFile entrada(recebe.Arquivo("entrada"));
    ASSERT_TRUE(entrada.open(QIODevice::ReadOnly));
    EXPECT_EQ(entrada.readAll(), bytes);

    // With exec, the shell becomes sleep, so the process stopped at the 2000 ms limit is the sleep
    // itself; the limit shows up as "2 segundos" in the detail.
    ProgramaFalso parado(kPrograma, "exec sleep 60");
    try {
        Ferramenta().Executa({}, 2000);
        ADD_FAILURE() << "no error";
    } catch (const Erro& erro) {
        EXPECT_EQ(erro.Mensagem(), kTextos.acao + ": " + kTextos.recusou +
                                       "\n\nDetalhe: \"ferramenta-pel\" não terminou em 2 segundos e foi interrompido.");
    }
}

// The script outlives the 300 ms hand-offs. Its later write to standard error must raise no
// message, and the file named by its first argument proves each run went on to its end.
TEST(ProgramaExterno, ProgramStillRunningAfterTheHandOffGoesOnAndMayStillWrite)
{
    // It writes to its error output after the hand-off, when nobody reads it any more.
    ProgramaFalso aberto(kPrograma, "sleep 1; echo depois >&2; touch \"$(dirname \"$0\")/$1\"");
    Ferramenta({"entrega"}).Entrega(300);
    GravadorMensagens gravador;
    Ferramenta({"sem-esperar"}).EntregaSemEsperar(300);
    for (const char* marca : {"entrega", "sem-esperar"})
        EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(aberto.Arquivo(marca)); }, 20000)) << marca;
    EXPECT_TRUE(QTest::qWaitFor(RodadasTerminadas, 20000));
    EXPECT_TRUE(gravador.mensagens.empty());
}

// xchm and kchmviewer are both hidden, and then kchmviewer is installed only as a failing fake;
// each case must show exactly one error message that says how to fix it.
TEST(ExibeTopicoAjuda, MissingOrFailingViewerIsToldWithTheFix)
{
    const QString ajuda = QStringLiteral("/opt/tavo/TAVO_HELP_ENSINO.chm");
    const struct {
        const char* caso;
        const char* visualizador;   // the stand-in installed, or none
        const char* script;
        QString mensagem;
    } casos[] = {
        {"no viewer", nullptr, nullptr,
         "Não foi possível abrir a ajuda: nenhum programa que mostre arquivos de ajuda (.chm) está instalado. "
         "Instale o xchm (pacote xchm) ou o KchmViewer (pacote kchmviewer)."},
        {"viewer fails", "kchmviewer", "echo 'kchmviewer: cannot open display' >&2; exit 1",
         "Não foi possível abrir a ajuda: o programa de ajuda não conseguiu mostrar o arquivo \"" + ajuda +
             "\". Verifique se o arquivo está completo, ou instale-o de novo pela atualização do item \"Arquivo de "
             "Ajuda do Módulo Ensino\".\n\nDetalhe: kchmviewer: cannot open display"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        ProgramaAusente semXchm("xchm");
        ProgramaAusente semKchm("kchmviewer");
        std::optional<ProgramaFalso> visualizador;
        if (caso.visualizador)
            visualizador.emplace(QString::fromLatin1(caso.visualizador), QString::fromLatin1(caso.script));
        GravadorMensagens gravador;
        // The topic follows "::/" after the .chm path, yet the message names only the file.
        ExibeTopicoAjuda(ajuda + "::/IDH_Topic2130.htm");
        EXPECT_TRUE(QTest::qWaitFor(RodadasTerminadas, 20000));
        ASSERT_EQ(gravador.mensagens.size(), 1u);
        EXPECT_EQ(gravador.mensagens[0].texto, caso.mensagem);
        EXPECT_EQ(gravador.mensagens[0].icone, IconeMensagem::Erro);
    }
}
