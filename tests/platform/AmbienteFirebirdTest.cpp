// The program's own Firebird root: made whole for the user, repaired when altered, refused when
// another user could change it.
#include "platform/AmbienteFirebird.h"
#include "platform/Erro.h"
#include "tests/config/VariavelAmbiente.h"
#include "tests/support/PastaTemporaria.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// The root goes under the temporary folder, which the test points at a folder of its own.
class RaizFirebirdTeste : public testing::Test {
protected:
    void SetUp() override { tmpdir_.Define(pasta_.Caminho()); }

    QByteArray conf() const
    {
        QFile arquivo(RaizFirebird() + "/firebird.conf");
        return arquivo.open(QIODevice::ReadOnly) ? arquivo.readAll() : QByteArray();
    }

    PastaTemporaria pasta_;
    VariavelAmbiente tmpdir_{"TMPDIR"};
};

TEST_F(RaizFirebirdTeste, FeitaPorUsuarioNoModoCompartilhadoSemDesvioPorServidorLocal)
{
    EXPECT_TRUE(RaizFirebird().startsWith(pasta_.Caminho()));
    PreparaRaizFirebird();
    const QFileInfo raiz(RaizFirebird());
    EXPECT_TRUE(raiz.isDir() && !raiz.isSymLink());
    EXPECT_EQ(raiz.ownerId(), geteuid());
    EXPECT_EQ(QFile::permissions(raiz.filePath()) & (QFile::WriteGroup | QFile::WriteOther), QFile::Permissions());
    EXPECT_TRUE(conf().contains("\nServerMode = SuperClassic\n")) << conf().toStdString();
    EXPECT_TRUE(conf().contains("\nProviders = Remote, Engine12\n")) << conf().toStdString();
    EXPECT_TRUE(QFileInfo(RaizFirebird() + "/plugins").isSymLink());
    EXPECT_TRUE(QFileInfo::exists(RaizFirebird() + "/plugins/libEngine12.so"));
    // The engine compares the character sets' module by its real path: a copy, not a link.
    const QFileInfo intl(RaizFirebird() + "/intl/libfbintl.so");
    EXPECT_TRUE(intl.isFile() && !intl.isSymLink());
    EXPECT_EQ(QFileInfo(PastaBloqueiosFirebird()).permissions() & QFile::WriteOther, QFile::WriteOther);
}

TEST_F(RaizFirebirdTeste, ArquivosAlteradosVoltamAoQueOProgramaUsa)
{
    PreparaRaizFirebird();
    const QByteArray original = conf();
    {
        QFile arquivo(RaizFirebird() + "/firebird.conf");
        ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
        arquivo.write("ServerMode = Super\n");
    }
    ASSERT_TRUE(QFile::remove(RaizFirebird() + "/intl/libfbintl.so"));
    ASSERT_TRUE(QFile::link("/nao/existe", RaizFirebird() + "/intl/libfbintl.so"));
    ASSERT_TRUE(QFile::remove(RaizFirebird() + "/plugins"));
    PreparaRaizFirebird();
    EXPECT_EQ(conf(), original);
    EXPECT_FALSE(QFileInfo(RaizFirebird() + "/intl/libfbintl.so").isSymLink());
    EXPECT_TRUE(QFileInfo::exists(RaizFirebird() + "/plugins/libEngine12.so"));
}

TEST_F(RaizFirebirdTeste, PastaQueOutroPodeAlterarERecusada)
{
    const struct {
        const char* caso;
        bool soComoRoot;   // giving a folder to another user takes root
        std::function<void(const QString&)> prepara;
    } casos[] = {
        {"aberta a todos", false,
         [](const QString& raiz) {
             ASSERT_TRUE(QDir().mkdir(raiz));
             ASSERT_TRUE(QFile::setPermissions(raiz, QFile::Permissions(0x7777)));
         }},
        {"link para outra pasta", false,
         [this](const QString& raiz) { ASSERT_TRUE(QFile::link(pasta_.Caminho(), raiz)); }},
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
        const QString raiz = RaizFirebird();
        QFile::remove(raiz);
        QDir(raiz).removeRecursively();
        caso.prepara(raiz);
        try {
            PreparaRaizFirebird();
            ADD_FAILURE() << "the folder was used";
        } catch (const Erro& e) {
            EXPECT_TRUE(e.Mensagem().contains(raiz)) << e.what();
        }
        QFile::remove(raiz);
        QDir(raiz).removeRecursively();
    }
}

} // namespace
