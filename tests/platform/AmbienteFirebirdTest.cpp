// The program's own Firebird root: made whole for the user in a place of the user's own,
// repaired when altered, and made elsewhere when another user took its place.
#include "platform/AmbienteFirebird.h"
#include "platform/Erro.h"
#include "tests/config/VariavelAmbiente.h"
#include "tests/support/GravadorMensagens.h"
#include "tests/support/PastaTemporaria.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <dlfcn.h>
#include <functional>
#include <gtest/gtest.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The user's runtime, home and temporary folders all point into the test's own folder.
class RaizFirebirdTeste : public testing::Test {
protected:
    // The runtime folder is set to 0700 because a root is placed there only when the folder is
    // closed to others. XDG_CACHE_HOME is removed so that the cache fallback resolves under HOME,
    // as casa_ + "/.cache".
    void SetUp() override
    {
        ASSERT_TRUE(QDir().mkpath(execucao_) && QDir().mkpath(casa_) && QDir().mkpath(temporaria_));
        ASSERT_EQ(chmod(QFile::encodeName(execucao_).constData(), 0700), 0);
        xdgExecucao_.Define(execucao_);
        home_.Define(casa_);
        xdgCache_.Remove();
        tmpdir_.Define(temporaria_);
    }

    // An unreadable or missing file reads as an empty array, so a file that is gone compares
    // unequal to real content.
    static QByteArray le(const QString& arquivo)
    {
        QFile f(arquivo);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Members are initialised in declaration order, so pasta_ must come first: the three paths
    // below are built from its Caminho().
    PastaTemporaria pasta_;
    const QString execucao_ = pasta_.Caminho() + "run";
    const QString casa_ = pasta_.Caminho() + "home";
    const QString temporaria_ = pasta_.Caminho() + "tmp";
    // Each member names one environment variable, which SetUp either defines to a test folder or
    // removes.
    VariavelAmbiente xdgExecucao_{"XDG_RUNTIME_DIR"};
    VariavelAmbiente home_{"HOME"};
    VariavelAmbiente xdgCache_{"XDG_CACHE_HOME"};
    VariavelAmbiente tmpdir_{"TMPDIR"};
};

TEST_F(RaizFirebirdTeste, FeitaPorUsuarioNoModoCompartilhadoSemDesvioPorServidorLocal)
{
    const QString raiz = PreparaRaizFirebird();
    EXPECT_EQ(raiz, execucao_ + "/tavo-firebird");
    const QFileInfo info(raiz);
    EXPECT_TRUE(info.isDir() && !info.isSymLink());
    EXPECT_EQ(info.ownerId(), geteuid());
    // Neither the group nor the others may write into the root; reading is not checked here.
    EXPECT_EQ(QFile::permissions(raiz) & (QFile::WriteGroup | QFile::WriteOther), QFile::Permissions());
    const QByteArray conf = le(raiz + "/firebird.conf");
    // The surrounding newlines make each check match a whole line, so a commented or longer line
    // would not pass.
    EXPECT_TRUE(conf.contains("\nServerMode = SuperClassic\n")) << conf.toStdString();
    EXPECT_TRUE(conf.contains("\nProviders = Remote, Engine12\n")) << conf.toStdString();
    EXPECT_TRUE(QFileInfo(raiz + "/plugins").isSymLink());
    EXPECT_TRUE(QFileInfo::exists(raiz + "/plugins/libEngine12.so"));
    // The engine compares the character sets' module by its real path: a copy, not a link.
    const QFileInfo intl(raiz + "/intl/libfbintl.so");
    EXPECT_TRUE(intl.isFile() && !intl.isSymLink());
}

// The system's files are those beside the client library the system loader gives the program,
// whatever the machine's architecture.
TEST_F(RaizFirebirdTeste, ArquivosDoSistemaSaoOsDaBibliotecaCliente)
{
    // RTLD_DI_LINKMAP yields the path the loader actually chose. canonicalFilePath resolves links
    // to the real file, and path() gives its folder.
    void* cliente = dlopen("libfbclient.so.2", RTLD_LAZY | RTLD_LOCAL);
    ASSERT_NE(cliente, nullptr) << dlerror();
    link_map* mapa = nullptr;
    ASSERT_EQ(dlinfo(cliente, RTLD_DI_LINKMAP, &mapa), 0);
    const QString pastaCliente = QFileInfo(QFileInfo(QFile::decodeName(mapa->l_name)).canonicalFilePath()).path();
    dlclose(cliente);

    const QString raiz = PreparaRaizFirebird();
    // The plugins link points to <folder>/plugins, so its parent must be the client's folder +
    // "/firebird/3.0", with links resolved on both sides.
    EXPECT_EQ(QFileInfo(QFileInfo(raiz + "/plugins").symLinkTarget()).path(),
              QFileInfo(pastaCliente + "/firebird/3.0").canonicalFilePath());
}

TEST_F(RaizFirebirdTeste, ArquivosAlteradosVoltamAoQueOProgramaUsa)
{
    const QString raiz = PreparaRaizFirebird();
    const QByteArray conf = le(raiz + "/firebird.conf");
    // The reference module is read from the system's folder, the parent of the plugins link's
    // target, so that each repaired copy can be compared with it byte for byte.
    const QByteArray intl = le(QFileInfo(QFileInfo(raiz + "/plugins").symLinkTarget()).path() + "/intl/libfbintl.so");
    ASSERT_FALSE(intl.isEmpty());
    // The cases run one after another on the same root without a reset, so each one starts from
    // the root that the previous PreparaRaizFirebird call repaired.
    const struct {
        const char* caso;
        std::function<void()> altera;
    } casos[] = {
        {"configuração trocada",
         [&] {
             QFile f(raiz + "/firebird.conf");
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             f.write("ServerMode = Super\n");
         }},
        {"módulo de caracteres trocado por um link",
         [&] {
             ASSERT_TRUE(QFile::remove(raiz + "/intl/libfbintl.so"));
             ASSERT_TRUE(QFile::link("/nao/existe", raiz + "/intl/libfbintl.so"));
         }},
        // A package update may keep the module's size.
        {"módulo de caracteres de outra versão, do mesmo tamanho",
         [&] {
             QByteArray outro = intl;
             // Inverting the middle byte keeps the size but changes the content, so the repair
             // must compare contents, not just sizes.
             outro[outro.size() / 2] = static_cast<char>(~outro[outro.size() / 2]);
             QFile f(raiz + "/intl/libfbintl.so");
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             ASSERT_EQ(f.write(outro), outro.size());
         }},
        {"link para os módulos removido", [&] { ASSERT_TRUE(QFile::remove(raiz + "/plugins")); }},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        caso.altera();
        EXPECT_EQ(PreparaRaizFirebird(), raiz);
        EXPECT_EQ(le(raiz + "/firebird.conf"), conf);
        EXPECT_FALSE(QFileInfo(raiz + "/intl/libfbintl.so").isSymLink());
        EXPECT_TRUE(le(raiz + "/intl/libfbintl.so") == intl);
        EXPECT_TRUE(QFileInfo::exists(raiz + "/plugins/libEngine12.so"));
    }
}

// The runtime folder is used only when it is the user's own and closed to the others; the cache
// folder in the user's home otherwise.
TEST_F(RaizFirebirdTeste, LugarDaRaizConformeAPastaDeExecucao)
{
    // The expected fallback, given that HOME is casa_ and XDG_CACHE_HOME was removed in SetUp.
    const QString naCache = casa_ + "/.cache/tavo-firebird";
    const struct {
        const char* caso;
        bool soComoRoot;   // giving a folder to another user takes root
        std::function<void()> prepara;
        QString raiz;
    } casos[] = {
        {"pasta de execução do usuário", false, [] {}, execucao_ + "/tavo-firebird"},
        {"sem pasta de execução", false, [this] { xdgExecucao_.Remove(); }, naCache},
        {"pasta de execução aberta a outros", false,
         [this] { ASSERT_EQ(chmod(QFile::encodeName(execucao_).constData(), 0755), 0); }, naCache},
        {"pasta de execução de outro usuário", true,
         [this] { ASSERT_EQ(chown(QFile::encodeName(execucao_).constData(), 65534, 65534), 0); }, naCache},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        if (caso.soComoRoot && geteuid() != 0)
            continue;
        // The variable, owner and mode are restored before each case, so that a removed variable,
        // a 0755 mode or an owner of 65534 left by one case does not carry over. Cases marked
        // soComoRoot are skipped when not running as root.
        xdgExecucao_.Define(execucao_);
        ASSERT_EQ(chown(QFile::encodeName(execucao_).constData(), geteuid(), getegid()), 0);
        ASSERT_EQ(chmod(QFile::encodeName(execucao_).constData(), 0700), 0);
        caso.prepara();
        // RaizFirebird only reports the place, and PreparaRaizFirebird must make the root in that
        // same place.
        EXPECT_EQ(RaizFirebird(), caso.raiz);
        EXPECT_EQ(PreparaRaizFirebird(), caso.raiz);
    }
}

// Whoever took the root's place first does not stop the program: it says so and makes a root
// of its own elsewhere, leaving the place as it found it.
TEST_F(RaizFirebirdTeste, LugarTomadoPorOutroDaLugarAUmaRaizPropria)
{
    // outraPasta is the target of the link case; it must still be empty at the end, showing that
    // nothing was written through the link.
    const QString outraPasta = pasta_.Caminho() + "outra";
    ASSERT_TRUE(QDir().mkdir(outraPasta));
    const struct {
        const char* caso;
        bool soComoRoot;
        std::function<void(const QString&)> prepara;
    } casos[] = {
        {"aberta a todos", false,
         [](const QString& raiz) {
             ASSERT_TRUE(QDir().mkdir(raiz));
             ASSERT_EQ(chmod(QFile::encodeName(raiz).constData(), 0777), 0);
         }},
        {"link para outra pasta", false, [&](const QString& raiz) { ASSERT_TRUE(QFile::link(outraPasta, raiz)); }},
        {"de outro usuário", true,
         [](const QString& raiz) {
             ASSERT_TRUE(QDir().mkdir(raiz));
             ASSERT_EQ(chown(QFile::encodeName(raiz).constData(), 65534, 65534), 0);
         }},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        if (caso.soComoRoot && geteuid() != 0)
            continue;
        const QString lugar = RaizFirebird();
        // The place may be left as a link or file, or as a folder, so both removals run and each
        // case starts from nothing.
        QFile::remove(lugar);
        QDir(lugar).removeRecursively();
        caso.prepara(lugar);
        // lstat looks at the entry itself, not a link's target, so the mode and owner saved here
        // prove the entry was left untouched.
        struct stat antes{};
        ASSERT_EQ(lstat(QFile::encodeName(lugar).constData(), &antes), 0);

        QString raiz;
        GravadorMensagens gravador;
        // An error counts as a failure but does not stop the case, so the checks on the warning
        // still run and report.
        try {
            raiz = PreparaRaizFirebird();
        } catch (const Erro& e) {
            ADD_FAILURE() << e.what();
        }
        // Exactly one warning is expected, naming the place that was found taken.
        ASSERT_EQ(gravador.mensagens.size(), 1u);
        EXPECT_EQ(gravador.mensagens[0].icone, IconeMensagem::Aviso);
        EXPECT_TRUE(gravador.mensagens[0].texto.contains(lugar)) << gravador.mensagens[0].texto.toStdString();
        // The root made elsewhere goes under TMPDIR, which is temporaria_ here, with the prefix
        // "tavo-firebird-".
        EXPECT_TRUE(raiz.startsWith(temporaria_ + "/tavo-firebird-")) << raiz.toStdString();
        const QFileInfo info(raiz);
        EXPECT_TRUE(info.isDir() && !info.isSymLink() && info.ownerId() == geteuid());
        // This check is stricter than the one for the usual place: the others may not even read
        // this root.
        EXPECT_EQ(QFile::permissions(raiz) & (QFile::ReadOther | QFile::WriteOther | QFile::WriteGroup),
                  QFile::Permissions());
        EXPECT_TRUE(QFileInfo::exists(raiz + "/plugins/libEngine12.so"));

        struct stat depois{};
        ASSERT_EQ(lstat(QFile::encodeName(lugar).constData(), &depois), 0);
        EXPECT_EQ(depois.st_mode, antes.st_mode);
        EXPECT_EQ(depois.st_uid, antes.st_uid);
        // Nothing may have been created in the taken place.
        EXPECT_TRUE(QDir(lugar).isEmpty());
        // The place is cleaned up so the next case can make its own kind of entry there.
        QFile::remove(lugar);
        QDir(lugar).removeRecursively();
    }
    EXPECT_TRUE(QDir(outraPasta).isEmpty());
}

} // namespace
