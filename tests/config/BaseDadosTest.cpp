// The data module and the connection test, in a temporary program folder holding TAVO.INI
// and the driver module, against databases placed where the configuration points.
#include "config/BaseDados.h"
#include "tests/db/BancoTeste.h"
#include "tests/support/GravadorMensagens.h"
#include "tests/support/PastaTemporaria.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <functional>
#include <gtest/gtest.h>

namespace {

// The first line of every start-up failure message. The tests expect the reason on a second line
// after it.
const QString mensagemBaseAusente =
    QString::fromUtf8("Base de Dados do sistema não encontrada !!! O Sistema será finalizado.");

// Matches the CLNT1 value the schema inserts, accented letters included, so comparing it checks
// that non-ASCII text survives the read.
const QString nomeOrgao = QString::fromUtf8("Prefeitura Municipal de São João");

// Builds one year's schema: the tables start-up reads, one row in each, a role holding the given
// grants, and that role granted to KWDTAVO8. Callers vary only the role's rights. RECTAB gets
// CODRE alone, so CODRENUMERO stays null until a test rewrites it.
QString esquemaExercicio(const QString& direitosDoPapel)
{
    return R"(
CREATE TABLE CADCLI (CLNT1 VARCHAR(80), ENDERE VARCHAR(200), CGC VARCHAR(18) NOT NULL, MEXER CHAR(4));
CREATE TABLE LOGO (LOGO BLOB SUB_TYPE BINARY, MOSTRA CHAR(1));
CREATE TABLE CONDIA_TCE (DATAE TIMESTAMP);
CREATE TABLE RECTAB (CODRE VARCHAR(13), CODRENUMERO VARCHAR(13));
INSERT INTO CADCLI VALUES ('Prefeitura Municipal de São João', 'Rua Um, 1', '12.345.678/0001-90', '2013');
INSERT INTO LOGO VALUES (x'89504E470D0A1A0A', 'S');
INSERT INTO CONDIA_TCE VALUES ('2013-03-15');
INSERT INTO RECTAB (CODRE) VALUES ('1112.02.00.00');
CREATE ROLE RoleName;
)" + direitosDoPapel + R"(
GRANT RoleName TO KWDTAVO8;
)";
}

// Every right that start-up and the work datasets need: SELECT on the three record tables, plus
// UPDATE on RECTAB for the code rewrite.
const QString todosOsDireitos = "GRANT SELECT ON CADCLI TO RoleName;\nGRANT SELECT ON LOGO TO RoleName;\n"
                                "GRANT SELECT ON CONDIA_TCE TO RoleName;\n"
                                "GRANT SELECT, UPDATE ON RECTAB TO RoleName;";

// A program folder with the driver module and a local set-up in TAVO.INI whose database
// root is the folder's "base/".
class BaseDadosLocal : public testing::Test {
protected:
    // Each test gets a fresh program folder, the driver module linked from the build directory, an
    // ARQ2013 year folder and a configuration for year 2013.
    void SetUp() override
    {
        pasta_.ComoPastaPrograma();
        // Linked rather than copied. The connection test removes and relinks it to produce the
        // missing-module case.
        ASSERT_TRUE(QFile::link(QCoreApplication::applicationDirPath() + "/dbxfb.dll",
                                pasta_.Caminho() + "dbxfb.dll"));
        raiz_ = pasta_.Caminho() + "base/";
        ASSERT_TRUE(QDir().mkpath(raiz_ + "ARQ2013"));
        escreveIni("ano=2013\n");
    }

    // Rewrites TAVO.INI with CRLF endings. The database root defaults to the folder's base/, and a
    // server test passes its own root.
    void escreveIni(const QString& linhasTavo, const QString& raiz = QString())
    {
        pasta_.Escreve("TAVO.INI", ("[TAVO]\r\n" + linhasTavo + "Caminho_Base_Dados=" +
                                    (raiz.isEmpty() ? raiz_ : raiz) + "\r\n")
                                       .toUtf8());
    }

    void criaExercicio(const QString& direitos = todosOsDireitos)
    {
        // The path follows ARQ<year>/TAVO<year>.FDB under the root, here ARQ2013/TAVO2013.FDB.
        CriaBanco(raiz_ + "ARQ2013/TAVO2013.FDB", esquemaExercicio(direitos));
    }

    PastaTemporaria pasta_;
    QString raiz_;
    // Captures the messages start-up would show, so tests can require none or exactly one.
    GravadorMensagens mensagens_;
};

TEST_F(BaseDadosLocal, CriadoConectaEOCadastroDoOrgaoJaEstaAberto)
{
    criaExercicio();
    // Cria returns the module and also sets the global dm, which is compared against it below.
    std::unique_ptr<Tdm> modulo = Tdm::Cria();
    ASSERT_NE(modulo, nullptr);
    EXPECT_TRUE(mensagens_.mensagens.empty());
    EXPECT_EQ(dm, modulo.get());

    EXPECT_TRUE(dm->Conexao.Connected());
    EXPECT_EQ(dm->Conexao.LibraryName, pasta_.Caminho() + "dbxfb.dll");
    EXPECT_EQ(dm->Conexao.VendorLib, "fbclient.dll");
    EXPECT_EQ(dm->Conexao.Params.Valor("DATABASE"), raiz_ + "ARQ2013/TAVO2013.FDB");
    // The previous year's connection is configured but left closed by start-up.
    EXPECT_FALSE(dm->ConexaoAnt.Connected());

    ASSERT_TRUE(dm->cdsCliente.Active());
    EXPECT_EQ(dm->cdsCliente.FieldByName("clnt1").AsString(), nomeOrgao);
    EXPECT_EQ(dm->cdsCliente.FieldByName("Mexer").AsString(), "2013");

    // The logo table stays closed until AbreLogo is called; its result carries the bytes inserted
    // by the schema.
    EXPECT_FALSE(dm->cdsLogo.Active());
    EXPECT_EQ(dm->AbreLogo().FieldByName("LOGO").AsBytes(), QByteArray("\x89PNG\r\n\x1A\n"));

    // These are set just before destruction, to show that destroying the module clears them along
    // with dm.
    OpcaoQuadro2 = "C";
    VersaoPlanilha = "x";
    modulo.reset();
    EXPECT_EQ(dm, nullptr);
    EXPECT_TRUE(OpcaoQuadro2.isEmpty());
    EXPECT_TRUE(VersaoPlanilha.isEmpty());
}

TEST_F(BaseDadosLocal, DatasetsDeTrabalhoRodamNaConexao)
{
    criaExercicio();
    const std::unique_ptr<Tdm> modulo = Tdm::Cria();
    ASSERT_NE(modulo, nullptr);

    // The work query is shared, so each new statement first closes whatever it held.
    dm->qrAtualiza.Close();
    dm->qrAtualiza.SetSQL("SELECT MAX(DATAE) AS \"DATA\" FROM CONDIA_TCE");
    dm->qrAtualiza.Open();
    EXPECT_EQ(dm->qrAtualiza.FieldByName("DATA").AsDateTime().date(), QDate(2013, 3, 15));

    dm->qrAtualiza.Close();
    // Joins characters 1–4 and 6–7 of CODRE: '1112.02.00.00' gives '1112' + '02' = '111202'.
    // ExecSQL reports the single row changed.
    dm->qrAtualiza.SetSQL("UPDATE RECTAB SET RECTAB.CODRENUMERO = CAST(SUBSTRING(RECTAB.CODRE FROM 1 FOR 4)||  "
                          "SUBSTRING(RECTAB.CODRE FROM 6 FOR 2) AS VARCHAR(13))");
    EXPECT_EQ(dm->qrAtualiza.ExecSQL(), 1);

    // cdsClasse runs on the same connection and must see the value written just above.
    dm->cdsClasse.Close();
    dm->cdsClasse.SetCommandText("SELECT CODRENUMERO FROM RECTAB");
    dm->cdsClasse.Open();
    EXPECT_EQ(dm->cdsClasse.FieldByName("CODRENUMERO").AsString(), "111202");
}

TEST_F(BaseDadosLocal, TestaConexaoSoAbreOBancoQueAConfiguracaoAlcanca)
{
    criaExercicio();
    // A reserved local port that refuses connections, giving the stopped-server case.
    const PortaLocal parado(PortaLocal::Recusa);
    ASSERT_TRUE(parado.Reservada());
    // Each case sets the TAVO.INI lines, the database name, the path type and whether the driver
    // module is present. motivo is text the reason must contain.
    const struct {
        const char* caso;
        QString linhasTavo;
        const char* nomeBanco;
        const char* tipoCaminho;
        bool semModulo;
        const char* motivo;   // nullptr: the test opens the database
    } casos[] = {
        {"banco presente, tipo D", "ano=2013\n", "TAVO2013.FDB", "D", false, nullptr},
        {"banco presente, tipo B", "ano=2013\n", "TAVO2013.FDB", "B", false, nullptr},
        {"DLL com o nome Windows em outra caixa", "ano=2013\nDLL=FBCLIENT.DLL\n", "TAVO2013.FDB", "D", false, nullptr},
        {"arquivo ausente", "ano=2013\n", "TAVO2099.FDB", "D", false, "O arquivo não existe"},
        {"biblioteca cliente ausente", "ano=2013\nDLL=naoexiste.dll\n", "TAVO2013.FDB", "D", false,
         "A biblioteca cliente do Firebird não pôde ser carregada."},
        {"módulo do driver ausente", "ano=2013\n", "TAVO2013.FDB", "D", true, "dbxfb.dll"},
        {"host errado", "Ano=2013\nServidor=host-inexistente.invalid\nSO_Servidor=LINUX\n", "TAVO2013.FDB", "D",
         false, "O servidor de banco de dados não respondeu."},
        {"servidor parado", "Ano=2013\nServidor=" + parado.Host() + "\nSO_Servidor=LINUX\n", "TAVO2013.FDB", "D", false,
         "O servidor de banco de dados não respondeu."},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        escreveIni(caso.linhasTavo);
        // Removed on every pass and relinked only when the case wants it, so one case's missing
        // module does not leak into the next.
        QFile::remove(pasta_.Caminho() + "dbxfb.dll");
        if (!caso.semModulo) {
            ASSERT_TRUE(QFile::link(QCoreApplication::applicationDirPath() + "/dbxfb.dll",
                                    pasta_.Caminho() + "dbxfb.dll"));
        }
        QString motivo;
        // TestaConexao must return true exactly when no reason is expected.
        EXPECT_EQ(TestaConexao(caso.nomeBanco, caso.tipoCaminho, &motivo), caso.motivo == nullptr);
        if (caso.motivo) {
            EXPECT_TRUE(motivo.contains(QString::fromUtf8(caso.motivo))) << motivo.toStdString();
        }
        // The reason must fit on one line, because start-up places it as the single line under the
        // fixed sentence.
        EXPECT_FALSE(motivo.contains('\n'));
    }
    // TestaConexao reports only through its out-parameter and shows no message.
    EXPECT_TRUE(mensagens_.mensagens.empty());
}

// The message keeps its text and caption; the reason follows on a line of its own.
TEST_F(BaseDadosLocal, BaseInalcancavelMostraAMensagemEEncerraSemConectar)
{
    const QString banco = raiz_ + "ARQ2013/TAVO2013.FDB";
    // Each case prepares the year's file its own way before start-up is attempted.
    const struct {
        const char* caso;
        QString linhasTavo;
        std::function<void()> prepara;
        const char* motivo;
    } casos[] = {
        {"arquivo ausente", "ano=2013\n", [] {}, "O arquivo não existe"},
        {"arquivo que não é base", "ano=2013\n",
         [&] {
             // A plain text file where the database should be.
             QFile arquivo(banco);
             ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
             arquivo.write("Isto não é uma base de dados.\n");
         },
         "O arquivo não é uma base de dados do Firebird."},
        {"biblioteca cliente ausente", "ano=2013\nDLL=naoexiste.dll\n", [&] { criaExercicio(); },
         "A biblioteca cliente do Firebird não pôde ser carregada."},
        {"ano de outro exercício", "ano=2012\n", [&] { criaExercicio(); }, "O arquivo não existe"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        // Each case starts without the database file; its preparation then creates whatever it
        // needs.
        QFile::remove(banco);
        caso.prepara();
        escreveIni(caso.linhasTavo);
        mensagens_.mensagens.clear();
        // A failed start-up returns null and leaves the global dm null.
        EXPECT_EQ(Tdm::Cria(), nullptr);
        EXPECT_EQ(dm, nullptr);
        ASSERT_EQ(mensagens_.mensagens.size(), 1u);
        // Exactly two lines: the fixed sentence, then the reason.
        const QStringList linhas = mensagens_.mensagens[0].texto.split('\n');
        ASSERT_EQ(linhas.size(), 2);
        EXPECT_EQ(linhas[0], mensagemBaseAusente);
        EXPECT_TRUE(linhas[1].contains(QString::fromUtf8(caso.motivo))) << linhas[1].toStdString();
        EXPECT_EQ(mensagens_.mensagens[0].titulo, "Erro na Base de Dados");
    }
}

// Another program holds the year for itself (isql in the system's default mode): the user is
// told the file is in use, and how a server's database is to be reached.
TEST_F(BaseDadosLocal, ExercicioPresoPorOutroProgramaDizQueEstaEmUso)
{
    criaExercicio();
    // Holds the year's file open in the system's default mode for as long as the object lives.
    const IsqlSegurando isql(raiz_ + "ARQ2013/TAVO2013.FDB");
    ASSERT_TRUE(isql.Segura());
    EXPECT_EQ(Tdm::Cria(), nullptr);
    ASSERT_EQ(mensagens_.mensagens.size(), 1u);
    EXPECT_EQ(mensagens_.mensagens[0].texto,
              mensagemBaseAusente + QString::fromUtf8("\nO arquivo está em uso por um programa que o mantém aberto só "
                                                      "para si (um servidor Firebird ou o Firebird em outro modo); se "
                                                      "um servidor atende esta base, informe o local como "
                                                      "servidor:caminho."));
}

// The role is the server's to grant: a user who does not hold it passes the test, and start-up
// then reads with the user's own rights or ends with the server's refusal.
TEST_F(BaseDadosLocal, UsuarioSemOPapelLeComOsProprioDireitos)
{
    // The database is rebuilt in each case, with CADCLI readable through the role; in the second
    // case it is also granted directly to the user.
    const struct {
        const char* caso;
        const char* direitoDoUsuario;
        bool abre;
    } casos[] = {
        {"direitos somente no papel", "", false},
        {"direitos dados ao usuario", "GRANT SELECT ON CADCLI TO KWDTAVO8;", true},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        QFile::remove(raiz_ + "ARQ2013/TAVO2013.FDB");
        CriaBanco(raiz_ + "ARQ2013/TAVO2013.FDB",
                  QStringLiteral("CREATE TABLE CADCLI (CLNT1 VARCHAR(80));\n"
                                 "INSERT INTO CADCLI VALUES ('Prefeitura');\nCREATE ROLE RoleName;\n"
                                 "GRANT SELECT ON CADCLI TO RoleName;\n") +
                      caso.direitoDoUsuario);
        mensagens_.mensagens.clear();
        // The connection test passes in both cases, so on its own it cannot foretell whether
        // start-up will succeed.
        EXPECT_TRUE(TestaConexao("TAVO2013.FDB", "D"));
        const std::unique_ptr<Tdm> modulo = Tdm::Cria();
        EXPECT_EQ(modulo != nullptr, caso.abre);
        if (caso.abre) {
            EXPECT_TRUE(mensagens_.mensagens.empty());
            EXPECT_EQ(dm->cdsCliente.FieldByName("CLNT1").AsString(), "Prefeitura");
        } else {
            ASSERT_EQ(mensagens_.mensagens.size(), 1u);
            EXPECT_TRUE(mensagens_.mensagens[0].texto.contains("no permission for SELECT access to TABLE CADCLI"))
                << mensagens_.mensagens[0].texto.toStdString();
            EXPECT_EQ(mensagens_.mensagens[0].titulo, "Erro na Base de Dados");
        }
    }
}

// A server that takes the connection and never answers: start-up tells the user within
// seconds instead of hanging.
TEST_F(BaseDadosLocal, ServidorQueNaoRespondeMostraAMensagemEmPoucosSegundos)
{
    // A local port that accepts connections and never answers.
    PortaLocal servidor(PortaLocal::NaoResponde);
    ASSERT_TRUE(servidor.Reservada());
    // The server line points at the silent port, and the root is passed explicitly instead of the
    // local base/.
    escreveIni("Ano=2013\nano=2013\nServidor=" + servidor.Host() + "\nSO_Servidor=LINUX\n", "/dados/");
    QElapsedTimer relogio;
    relogio.start();
    EXPECT_EQ(Tdm::Cria(), nullptr);
    // The connection's limit is seconds; without it start-up would wait for ever.
    EXPECT_LT(relogio.elapsed(), 60000);
    ASSERT_EQ(mensagens_.mensagens.size(), 1u);
    EXPECT_EQ(mensagens_.mensagens[0].texto,
              mensagemBaseAusente + QString::fromUtf8("\nO servidor de banco de dados não respondeu."));
}

TEST_F(BaseDadosLocal, PapelSemDireitoNoCadastroEncerraComAMensagemDoBanco)
{
    // The role can read LOGO but not CADCLI. The connection test still passes, and start-up fails
    // at the record read with the server's own message.
    criaExercicio("GRANT SELECT ON LOGO TO RoleName;");
    EXPECT_TRUE(TestaConexao("TAVO2013.FDB", "D"));
    EXPECT_EQ(Tdm::Cria(), nullptr);
    EXPECT_EQ(dm, nullptr);
    ASSERT_EQ(mensagens_.mensagens.size(), 1u);
    EXPECT_TRUE(mensagens_.mensagens[0].texto.contains("no permission for SELECT access to TABLE CADCLI"))
        << mensagens_.mensagens[0].texto.toStdString();
    EXPECT_EQ(mensagens_.mensagens[0].titulo, "Erro na Base de Dados");
}

TEST_F(BaseDadosLocal, SemAnoOArquivoE2005NaPastaSemAno)
{
    // The connection's default year and the resolver's (empty) one differ.
    ASSERT_TRUE(QDir().mkpath(raiz_ + "ARQ"));
    // With no ano key in TAVO.INI, the module looks for TAVO2005.FDB in ARQ, the folder without a
    // year.
    CriaBanco(raiz_ + "ARQ/TAVO2005.FDB", esquemaExercicio(todosOsDireitos));
    escreveIni("");
    const std::unique_ptr<Tdm> modulo = Tdm::Cria();
    ASSERT_NE(modulo, nullptr);
    EXPECT_EQ(dm->Conexao.Params.Valor("Database"), raiz_ + "ARQ/TAVO2005.FDB");
}

TEST_F(BaseDadosLocal, CadastroVazioLeTextosVazios)
{
    criaExercicio();
    {
        // A separate SYSDBA connection without the role empties the record table. It closes at the
        // end of the block, before the module opens.
        TSQLConnection conexao;
        ConfiguraConexao(conexao, raiz_ + "ARQ2013/TAVO2013.FDB");
        conexao.Params.DefineValor("User_Name", "SYSDBA");
        conexao.Params.DefineValor("RoleName", "");
        conexao.Executa("DELETE FROM CADCLI", {});
    }
    const std::unique_ptr<Tdm> modulo = Tdm::Cria();
    ASSERT_NE(modulo, nullptr);
    // With no rows, the fields still read as empty strings instead of failing.
    EXPECT_EQ(dm->cdsCliente.RecordCount(), 0);
    EXPECT_EQ(dm->cdsCliente.FieldByName("CLNT1").AsString(), "");
    EXPECT_EQ(dm->cdsCliente.FieldByName("MEXER").AsString(), "");
}

TEST_F(BaseDadosLocal, ConexaoAnteriorApontaParaOExercicioAnteriorEOutroDriver)
{
    ASSERT_TRUE(QDir().mkpath(raiz_ + "ARQ2012"));
    CriaBanco(raiz_ + "ARQ2012/TAVO2012.FDB", esquemaExercicio(todosOsDireitos));
    criaExercicio();
    const std::unique_ptr<Tdm> modulo = Tdm::Cria();
    ASSERT_NE(modulo, nullptr);
    // The previous year's connection names a driver module absent from the folder, so opening it
    // must fail with a message naming it. Its settings are checked afterwards.
    try {
        dm->ConexaoAnt.Open();
        FAIL() << "the previous year's connection opened";
    } catch (const ErroBancoDados& e) {
        EXPECT_TRUE(e.Mensagem().contains("dbexpida.dll")) << e.what();
    }
    EXPECT_EQ(dm->ConexaoAnt.LibraryName, pasta_.Caminho() + "dbexpida.dll");
    EXPECT_EQ(dm->ConexaoAnt.VendorLib, "gds32.DLL");
    EXPECT_EQ(dm->ConexaoAnt.Params.Valor("Database"), raiz_ + "ARQ2012/TAVO2012.FDB");
    EXPECT_TRUE(mensagens_.mensagens.empty());
}

// The server set-up against the test server that scripts/test.sh starts.
class BaseDadosServidor : public BaseDadosLocal {
protected:
    // Skipped unless a test server is configured. Otherwise the local set-up runs, and the year's
    // database is created in a server folder and handed over to the server.
    void SetUp() override
    {
        if (ServidorTeste().isEmpty())
            GTEST_SKIP() << "no Firebird server for this run (PEL_SERVIDOR_TESTE unset)";
        BaseDadosLocal::SetUp();
        const QString banco = servidor_.Subpasta("ARQ2013") + "TAVO2013.FDB";
        CriaBanco(banco, esquemaExercicio(todosOsDireitos));
        PastaServidor::LiberaParaServidor(banco);
    }

    // Configuration lines for year 2013 on the given server, with LINUX as the server's system.
    QString linhasServidor(const QString& servidor) const
    {
        return "ano=2013\nServidor=" + servidor + "\nSO_Servidor=LINUX\n";
    }

    PastaServidor servidor_;
};

TEST_F(BaseDadosServidor, ConectaPeloServidor)
{
    // The root is the server folder's path, which the server resolves on its side.
    escreveIni(linhasServidor(ServidorTeste()), servidor_.Caminho());
    const std::unique_ptr<Tdm> modulo = Tdm::Cria();
    ASSERT_NE(modulo, nullptr);
    // The database becomes host:path, the server name and the full file path joined by a colon.
    EXPECT_EQ(dm->Conexao.Params.Valor("Database"),
              ServidorTeste() + ":" + servidor_.Caminho() + "ARQ2013/TAVO2013.FDB");
    EXPECT_EQ(dm->cdsCliente.FieldByName("CLNT1").AsString(), nomeOrgao);
}

TEST_F(BaseDadosServidor, ServidorParadoOuHostErradoEncerra)
{
    const PortaLocal parado(PortaLocal::Recusa);
    ASSERT_TRUE(parado.Reservada());
    // A refusing port and an unresolvable host must both end in the same no-answer message.
    for (const QString& servidor : {parado.Host(), QString("host-inexistente.invalid")}) {
        SCOPED_TRACE(servidor.toStdString());
        escreveIni(linhasServidor(servidor), servidor_.Caminho());
        mensagens_.mensagens.clear();
        // Both the connection test and start-up fail, and start-up shows exactly one message.
        EXPECT_FALSE(TestaConexao("TAVO2013.FDB", "D"));
        EXPECT_EQ(Tdm::Cria(), nullptr);
        ASSERT_EQ(mensagens_.mensagens.size(), 1u);
        EXPECT_EQ(mensagens_.mensagens[0].texto,
                  mensagemBaseAusente + QString::fromUtf8("\nO servidor de banco de dados não respondeu."));
    }
}

} // namespace
