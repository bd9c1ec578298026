// One year opened by several programs and users at once, and the reason given when a year
// cannot be opened, each with its real cause.
#include "db/SQLConnection.h"
#include "platform/AmbienteFirebird.h"
#include "tests/db/BancoTeste.h"
#include "tests/support/PastaTemporaria.h"
#include "tools/ExecutorIsql.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <functional>
#include <grp.h>
#include <gtest/gtest.h>
#include <memory>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char* esquema = R"(
CREATE TABLE CADCLI (CLNT1 VARCHAR(80));
INSERT INTO CADCLI VALUES ('Prefeitura Municipal de Exemplo');
CREATE TABLE CONDIA_TCE (BALCO VARCHAR(18), CREDI NUMERIC(15,2));
INSERT INTO CONDIA_TCE VALUES ('62213', 1234567890123.45);
INSERT INTO CONDIA_TCE VALUES ('62213', 0.55);
INSERT INTO CONDIA_TCE VALUES ('11111', 7.00);
CREATE ROLE RoleName;
GRANT SELECT ON CADCLI TO RoleName;
GRANT SELECT ON CONDIA_TCE TO RoleName;
GRANT RoleName TO KWDTAVO8;
)";

// Statements of different weight, so that the batch spreads them over its attachments.
const QStringList lote = {
    "SELECT CLNT1 FROM CADCLI",
    "SELECT BALCO, SUM(CREDI) FROM CONDIA_TCE GROUP BY BALCO ORDER BY BALCO",
    "SELECT COUNT(*) FROM CONDIA_TCE A CROSS JOIN CONDIA_TCE B CROSS JOIN CONDIA_TCE C",
};
const QString linhasDoLote = "Prefeitura Municipal de Exemplo\n11111|7.00\n62213|1234567890124.00\n27\n";

// The reason the driver gives for a connection to `database` that fails, and its message.
struct Recusa {
    bool recusou = false;
    MotivoRecusa motivo = MotivoRecusa::Outro;
    QString explicacao;
    QString mensagem;
};

Recusa tentaAbrir(const QString& database, const QString& senha = SenhaBanco,
                  const QString& biblioteca = "fbclient.dll")
{
    TSQLConnection conexao;
    ConfiguraConexao(conexao, database);
    conexao.Params.DefineValor("Password", senha);
    conexao.VendorLib = biblioteca;
    Recusa recusa;
    try {
        conexao.Open();
    } catch (const ErroConexao& e) {
        recusa = {true, e.Motivo(), e.Explicacao(), e.Mensagem()};
    }
    return recusa;
}

// How le_exercicio is run: as this process's user, or as "nobody" (through setpriv) in the group
// firebird, which may open local years, or outside it.
const QStringList comoEsteUsuario;
const QStringList comoNobodyNoGrupo = {"--reuid=nobody", "--regid=nogroup", "--groups=firebird"};
const QStringList comoNobodyForaDoGrupo = {"--reuid=nobody", "--regid=nogroup", "--clear-groups"};

// le_exercicio on `banco` with the batch, run `como`, with `pastaBloqueios` as its lock folder
// ("" for this process's own).
QProcess* iniciaLeitura(const QString& banco, const QStringList& como = comoEsteUsuario,
                        const QString& pastaBloqueios = QString())
{
    auto* leitura = new QProcess;
    if (!pastaBloqueios.isEmpty()) {
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert("FIREBIRD_LOCK", pastaBloqueios);
        leitura->setProcessEnvironment(ambiente);
    }
    QStringList argumentos = {banco};
    argumentos << lote;
    const QString programa = QCoreApplication::applicationDirPath() + "/le_exercicio";
    if (como.isEmpty())
        leitura->start(programa, argumentos);
    else
        leitura->start("setpriv", como + QStringList{programa} + argumentos);
    return leitura;
}

// Waits for `leitura` and returns what it printed; its errors go to the test's failure.
QString resultado(QProcess* leitura)
{
    const std::unique_ptr<QProcess> dono(leitura);
    EXPECT_TRUE(leitura->waitForFinished(120000));
    EXPECT_EQ(leitura->exitCode(), 0) << leitura->readAllStandardError().toStdString();
    return QString::fromUtf8(leitura->readAllStandardOutput());
}

// The database's own rows for the batch, read in this process.
QString linhasLidas(TSQLConnection& conexao)
{
    QString linhas;
    std::vector<QString> sqls(lote.begin(), lote.end());
    for (const ResultadoLote& r : conexao.ExecutaLote(sqls)) {
        EXPECT_FALSE(r.erro);
        for (const std::vector<Value>& linha : r.resultado.linhas) {
            QStringList valores;
            for (const Value& v : linha)
                valores << v.AsString();
            linhas += valores.join('|') + '\n';
        }
    }
    return linhas;
}

class ModoCompartilhado : public testing::Test {
protected:
    void SetUp() override
    {
        banco_ = pasta_.Caminho() + "TAVO2013.FDB";
        CriaBanco(banco_, esquema);
        PastaServidor::LiberaParaServidor(banco_);
        ConfiguraConexao(conexao_, banco_);
    }

    PastaServidor pasta_;   // open to every user, as a shared year's folder is
    QString banco_;
    TSQLConnection conexao_;
};

// Two more programs read the year while this one holds it and runs the same batch: every
// process gets the same rows.
TEST_F(ModoCompartilhado, OutrosProgramasLeemOExercicioAoMesmoTempo)
{
    ASSERT_EQ(linhasLidas(conexao_), linhasDoLote);
    QProcess* primeira = iniciaLeitura(banco_);
    QProcess* segunda = iniciaLeitura(banco_);
    EXPECT_EQ(linhasLidas(conexao_), linhasDoLote);
    EXPECT_EQ(resultado(primeira), linhasDoLote);
    EXPECT_EQ(resultado(segunda), linhasDoLote);
    EXPECT_GT(conexao_.AnexosExtras(), 0);
}

TEST_F(ModoCompartilhado, IsqlNoModoDoProgramaLeOExercicioAberto)
{
    ASSERT_EQ(linhasLidas(conexao_), linhasDoLote);
    const QString saida = ExecutaIsqlComSaida("CONNECT " + LiteralSql(banco_) +
                                                  " USER 'KWDTAVO8' PASSWORD 'mulv' ROLE 'RoleName';\n"
                                                  "SET LIST ON;\nSELECT CLNT1 AS V FROM CADCLI;\n",
                                              ModoIsql::Programa);
    EXPECT_TRUE(saida.contains("Prefeitura Municipal de Exemplo")) << saida.toStdString();
    EXPECT_TRUE(conexao_.Connected());
    EXPECT_EQ(linhasLidas(conexao_), linhasDoLote);
}

// The entries of `pasta` by name, for comparing and reporting.
std::string entradas(const QString& pasta)
{
    return QDir(pasta).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System).join(' ').toStdString();
}

// The entries of `pasta` that any user may use (the others' bits), with their modes.
QStringList abertosATodos(const QString& pasta)
{
    QStringList abertos;
    for (const QFileInfo& item : QDir(pasta).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System)) {
        struct stat info{};
        if (lstat(QFile::encodeName(item.filePath()).constData(), &info) == 0 && (info.st_mode & S_IRWXO) != 0)
            abertos << item.fileName() + " " + QString::number(info.st_mode & 07777, 8);
    }
    return abertos;
}

// A year that root holds open is read at the same time by a user of the group firebird, through
// the lock files as the engine makes them (group firebird), none of them open to every user.
// Root passes every permission check, so the reading user must be another one.
TEST_F(ModoCompartilhado, UsuarioDoGrupoLeOExercicioQueORootTemAberto)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to run the reading as another user";
    ASSERT_EQ(linhasLidas(conexao_), linhasDoLote);
    EXPECT_EQ(resultado(iniciaLeitura(banco_, comoNobodyNoGrupo)), linhasDoLote);
    EXPECT_EQ(linhasLidas(conexao_), linhasDoLote);
    EXPECT_EQ(abertosATodos(PastaBloqueiosFirebird()).join(", ").toStdString(), "");
}

// A lock folder as another user may have left it (played by "nobody"), each in a place of the
// test's own given to the reading as FIREBIRD_LOCK: the reading is refused with what to do, and
// nothing in or behind the folder changes. Made by root where it is missing, as the Firebird
// package makes it.
TEST_F(ModoCompartilhado, PastaDeBloqueiosQueOutroUsuarioPrepararaERecusada)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to play another user";
    const auto executa = [](const QStringList& como, const QString& comando) {
        QProcess processo;
        processo.start("setpriv", como + QStringList{"sh", "-c", comando});
        return processo.waitForFinished(30000) && processo.exitStatus() == QProcess::NormalExit &&
               processo.exitCode() == 0;
    };
    // Root's files the planted links point to, as the reading must leave them.
    const PastaTemporaria alvos;
    const QString segredo = alvos.Escreve("segredo", "dados do root\n");
    const QString outro = alvos.Escreve("outro", "mais dados do root\n");
    for (const QString& alvo : {segredo, outro})
        ASSERT_EQ(chmod(QFile::encodeName(alvo).constData(), 0600), 0);
    const auto estado = [](const QString& arquivo) {
        struct stat info{};
        lstat(QFile::encodeName(arquivo).constData(), &info);
        QFile f(arquivo);
        f.open(QIODevice::ReadOnly);
        return QStringList{QString::number(info.st_uid), QString::number(info.st_gid),
                           QString::number(info.st_mode & 07777, 8), QString::fromUtf8(f.readAll())};
    };
    const QStringList segredoAntes = estado(segredo), outroAntes = estado(outro);

    const struct {
        const char* caso;
        QStringList como;   // who reads the year
        // Prepares the folder `pasta` in a place "nobody" owns; false when it could not.
        std::function<bool(const QString& pasta)> prepara;
        const char* motivo;   // in the refusal; "" when the reading succeeds
    } casos[] = {
        {"pasta plantada com links para arquivos do root", comoEsteUsuario,
         [&](const QString& pasta) {
             return executa(comoNobodyForaDoGrupo, "mkdir -m 1777 '" + pasta + "' && ln -s '" + segredo + "' '" +
                                                       pasta + "/fb_init' && ln -s '" + outro + "' '" + pasta +
                                                       "/fb12_trace'");
         },
         "pertence ao usuário nobody"},
        {"link para uma pasta do root", comoEsteUsuario,
         [&](const QString& pasta) {
             return executa(comoNobodyForaDoGrupo, "ln -s '" + alvos.Caminho() + "' '" + pasta + "'");
         },
         "é um link"},
        {"pasta do root aberta a todos", comoEsteUsuario,
         [](const QString& pasta) { return mkdir(QFile::encodeName(pasta).constData(), 0700) == 0 &&
                                           chmod(QFile::encodeName(pasta).constData(), 01777) == 0; },
         "pode ser alterada por qualquer usuário"},
        {"usuário fora do grupo firebird", comoNobodyForaDoGrupo,
         [&](const QString& pasta) {
             return executa(comoEsteUsuario, "install -d -m 0770 -o firebird -g firebird '" + pasta + "'");
         },
         "adduser nobody firebird"},
        {"ausente, lida por um usuário do grupo", comoNobodyNoGrupo, [](const QString&) { return true; },
         "install -d -m 0770 -o firebird -g firebird"},
        {"ausente, lida pelo root", comoEsteUsuario, [](const QString&) { return true; }, ""},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        const PastaTemporaria lugar;
        ASSERT_EQ(chown(QFile::encodeName(lugar.Caminho()).constData(), 65534, 65534), 0);
        const QString pasta = lugar.Caminho() + "bloqueios";
        ASSERT_TRUE(caso.prepara(pasta));
        const auto existe = [&] { return QFileInfo::exists(pasta) || QFileInfo(pasta).isSymLink(); };
        const bool existia = existe();
        const std::string antes = entradas(pasta);

        const std::unique_ptr<QProcess> leitura(iniciaLeitura(banco_, caso.como, pasta));
        ASSERT_TRUE(leitura->waitForFinished(120000));
        const QString erros = QString::fromUtf8(leitura->readAllStandardError());
        if (*caso.motivo == '\0') {
            EXPECT_EQ(leitura->exitCode(), 0) << erros.toStdString();
            EXPECT_EQ(QString::fromUtf8(leitura->readAllStandardOutput()), linhasDoLote);
            struct stat info{};
            ASSERT_EQ(lstat(QFile::encodeName(pasta).constData(), &info), 0);
            EXPECT_EQ(info.st_mode & 07777, 0770u);
            EXPECT_EQ(info.st_uid, getpwnam("firebird")->pw_uid);
            EXPECT_EQ(info.st_gid, getgrnam("firebird")->gr_gid);
            EXPECT_EQ(abertosATodos(pasta).join(", ").toStdString(), "");
            continue;
        }
        EXPECT_EQ(leitura->exitCode(), 1);
        EXPECT_TRUE(erros.contains(pasta) && erros.contains(QString::fromUtf8(caso.motivo))) << erros.toStdString();
        EXPECT_EQ(existe(), existia);
        EXPECT_EQ(entradas(pasta), antes);
    }
    EXPECT_EQ(estado(segredo), segredoAntes);
    EXPECT_EQ(estado(outro), outroAntes);
    EXPECT_EQ(entradas(alvos.Caminho()), "outro segredo");
}

// A server's year does not go through the lock folder: a user outside the group firebird reads
// it, whatever that folder is.
TEST_F(ModoCompartilhado, UsuarioForaDoGrupoLeOExercicioDoServidor)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to run the reading as another user";
    if (ServidorTeste().isEmpty())
        GTEST_SKIP() << "no Firebird server for this run (PEL_SERVIDOR_TESTE unset)";
    const PastaTemporaria lugar;
    EXPECT_EQ(resultado(iniciaLeitura(ServidorTeste() + ":" + banco_, comoNobodyForaDoGrupo,
                                      lugar.Caminho() + "ausente")),
              linhasDoLote);
}

// Every reason with its real cause, on the embedded engine and on a silent listener.
TEST_F(ModoCompartilhado, CadaRecusaDizOMotivo)
{
    const QString lixo = pasta_.Caminho() + "LIXO.FDB";
    {
        QFile arquivo(lixo);
        ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
        arquivo.write(QByteArray(64 * 1024, 'x'));
    }
    // A copy whose header says it was written by a later on-disk structure (major version 13,
    // Firebird's mark bit set as the engine stores it).
    const QString maisNova = pasta_.Caminho() + "NOVA.FDB";
    ASSERT_TRUE(QFile::copy(banco_, maisNova));
    {
        QFile arquivo(maisNova);
        ASSERT_TRUE(arquivo.open(QIODevice::ReadWrite));
        ASSERT_TRUE(arquivo.seek(18));   // after the page header and the page size
        const unsigned char versao[] = {0x0D, 0x80};
        arquivo.write(reinterpret_cast<const char*>(versao), 2);
    }
    const QString seguro = pasta_.Caminho() + "SEGURO.FDB";
    CriaBanco(seguro, esquema);
    const IsqlSegurando isql(seguro);
    ASSERT_TRUE(isql.Segura());
    const PortaLocal mudo(PortaLocal::NaoResponde);
    ASSERT_TRUE(mudo.Reservada());

    const struct {
        const char* caso;
        Recusa recusa;
        MotivoRecusa motivo;
        const char* explicacao;
    } casos[] = {
        {"arquivo ausente", tentaAbrir(pasta_.Caminho() + "NAOHA.FDB"), MotivoRecusa::ArquivoAusente,
         "O arquivo não existe"},
        {"arquivo que não é base", tentaAbrir(lixo), MotivoRecusa::NaoEBancoFirebird,
         "não é uma base de dados do Firebird"},
        {"versão mais nova", tentaAbrir(maisNova), MotivoRecusa::VersaoMaisNova, "versão mais nova do Firebird"},
        {"isql no modo padrão segura o arquivo", tentaAbrir(seguro), MotivoRecusa::EmUsoExclusivo,
         "servidor:caminho"},
        {"biblioteca cliente ausente", tentaAbrir(banco_, SenhaBanco, "naoexiste.dll"),
         MotivoRecusa::BibliotecaNaoCarregada, "biblioteca cliente do Firebird"},
        {"servidor que não responde", tentaAbrir(mudo.Host() + ":/dados/TAVO2013.FDB"),
         MotivoRecusa::ServidorNaoRespondeu, "não respondeu"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        EXPECT_TRUE(caso.recusa.recusou);
        EXPECT_EQ(caso.recusa.motivo, caso.motivo) << caso.recusa.mensagem.toStdString();
        EXPECT_TRUE(caso.recusa.explicacao.contains(QString::fromUtf8(caso.explicacao)))
            << caso.recusa.explicacao.toStdString();
        EXPECT_FALSE(caso.recusa.explicacao.contains('\n'));
    }
}

TEST_F(ModoCompartilhado, SenhaRecusadaPeloServidor)
{
    if (ServidorTeste().isEmpty())
        GTEST_SKIP() << "no Firebird server for this run (PEL_SERVIDOR_TESTE unset)";
    const Recusa recusa = tentaAbrir(ServidorTeste() + ":" + banco_, "errada");
    EXPECT_TRUE(recusa.recusou);
    EXPECT_EQ(recusa.motivo, MotivoRecusa::UsuarioOuSenhaRecusados) << recusa.mensagem.toStdString();
    EXPECT_TRUE(recusa.mensagem.contains("user name and password are not defined")) << recusa.mensagem.toStdString();
}

} // namespace
