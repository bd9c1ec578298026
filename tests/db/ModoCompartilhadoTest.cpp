// One year opened by several programs and users at once, and the reason given when a year
// cannot be opened, each with its real cause.
#include "db/SQLConnection.h"
#include "platform/AmbienteFirebird.h"
#include "tests/db/BancoTeste.h"
#include "tools/ExecutorIsql.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>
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

// le_exercicio on `banco` with the batch, as `usuario` ("" for this process's user).
QProcess* iniciaLeitura(const QString& banco, const QString& usuario = QString())
{
    auto* leitura = new QProcess;
    QStringList argumentos = {banco};
    argumentos << lote;
    const QString programa = QCoreApplication::applicationDirPath() + "/le_exercicio";
    if (usuario.isEmpty()) {
        leitura->start(programa, argumentos);
    } else {
        argumentos.prepend(programa);
        argumentos = QStringList{"--reuid=" + usuario, "--regid=nogroup", "--clear-groups"} + argumentos;
        leitura->start("setpriv", argumentos);
    }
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
    // isql, run by root, handed the lock files it opened back to the firebird group; open them
    // to every user again, as the program does after its attachments, for the tests that
    // read as another user beside this one.
    AbreBloqueiosATodos();
    EXPECT_TRUE(conexao_.Connected());
    EXPECT_EQ(linhasLidas(conexao_), linhasDoLote);
}

// A year that root holds open is read by "nobody" at the same time: the lock files the engine
// makes for root are opened to every user. Root passes every permission check, so the reading
// user must be another one.
TEST_F(ModoCompartilhado, OutroUsuarioLeOExercicioQueORootTemAberto)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to run the reading as another user";
    ASSERT_EQ(linhasLidas(conexao_), linhasDoLote);
    EXPECT_EQ(resultado(iniciaLeitura(banco_, "nobody")), linhasDoLote);
    EXPECT_EQ(linhasLidas(conexao_), linhasDoLote);

    struct stat pasta{};
    ASSERT_EQ(lstat(QFile::encodeName(PastaBloqueiosFirebird()).constData(), &pasta), 0);
    EXPECT_EQ(pasta.st_mode & 07777, 01777u);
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
