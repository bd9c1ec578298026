// Connecting: loading the driver module and the client library, the parameters, the role,
// and a real Firebird server.
#include "db/SQLConnection.h"
#include "platform/Caminhos.h"
#include "platform/Encerramento.h"
#include "tests/db/BancoTeste.h"

#include <QElapsedTimer>
#include <QFile>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <gtest/gtest.h>
#include <optional>
#include <thread>

namespace {

// CADCLI can be read only through the role, which is granted to the user that ConfiguraConexao
// logs in as. SEM_DIREITO gets no grants.
const char* esquemaComPapel = R"(
CREATE TABLE CADCLI (CLNT1 VARCHAR(80));
INSERT INTO CADCLI VALUES ('Prefeitura Municipal de Exemplo');
CREATE TABLE SEM_DIREITO (X INTEGER);
CREATE ROLE RoleName;
GRANT SELECT ON CADCLI TO RoleName;
GRANT RoleName TO KWDTAVO8;
)";

// The same role and table rights, but the role is not granted to the user. The test that uses this
// script fills CADCLI itself.
const char* esquemaSemConcederPapel = R"(
CREATE TABLE CADCLI (CLNT1 VARCHAR(80));
CREATE ROLE RoleName;
GRANT SELECT ON CADCLI TO RoleName;
)";

// The message of the error that opening `conexao` raises, or "" when it opens.
QString erroAoAbrir(TSQLConnection& conexao)
{
    try {
        conexao.Open();
    } catch (const ErroBancoDados& e) {
        // A failed Open must leave the connection closed.
        EXPECT_FALSE(conexao.Connected());
        return e.Mensagem();
    }
    return {};
}

class Conexao : public testing::Test {
protected:
    // Each test gets its own database in a fresh temporary folder, with conexao_ configured for it
    // but not open.
    void SetUp() override
    {
        ASSERT_TRUE(pasta_.isValid());
        banco_ = pasta_.path() + "/CADCLI.FDB";
        CriaBanco(banco_, esquemaComPapel);
        ConfiguraConexao(conexao_, banco_);
    }

    QString nomeDoOrgao(TSQLConnection& conexao)
    {
        // Executa connects a closed connection by itself, running BeforeConnect, as the handler
        // count in the first test shows.
        return conexao.Executa("SELECT CLNT1 FROM CADCLI", {}).linhas.at(0).at(0).AsString();
    }

    QTemporaryDir pasta_;
    QString banco_;
    TSQLConnection conexao_;
};

TEST_F(Conexao, AbreUmaVezEFechaEOHandlerRodaAntesDeCadaConexao)
{
    int chamadas = 0;
    conexao_.BeforeConnect = [&](TSQLConnection& c) {
        ++chamadas;
        EXPECT_FALSE(c.Connected());
    };
    conexao_.Open();
    // A second Open on an open connection neither reconnects nor runs the handler again.
    conexao_.Open();
    EXPECT_TRUE(conexao_.Connected());
    EXPECT_EQ(chamadas, 1);
    conexao_.Close();
    EXPECT_FALSE(conexao_.Connected());
    EXPECT_EQ(nomeDoOrgao(conexao_), "Prefeitura Municipal de Exemplo");
    EXPECT_EQ(chamadas, 2);
}

TEST_F(Conexao, HandlerQueCancelaImpedeAConexao)
{
    // An exception thrown by the handler propagates out of Open, and no connection is made.
    conexao_.BeforeConnect = [](TSQLConnection&) { throw ConexaoCancelada(); };
    EXPECT_THROW(conexao_.Open(), ConexaoCancelada);
    EXPECT_FALSE(conexao_.Connected());
}

TEST_F(Conexao, NomesDosParametrosSemDiferencaDeCaixa)
{
    TSQLConnection conexao;
    // Setting "database" after "DataBase" replaces the value under the first spelling: there are
    // four entries, the first still named DataBase, and the later path is used.
    conexao.Params.DefineValor("DataBase", "/nao/existe.fdb");
    conexao.Params.DefineValor("database", banco_);
    conexao.Params.DefineValor("user_name", UsuarioBanco);
    conexao.Params.DefineValor("PASSWORD", SenhaBanco);
    // "ROLENAME" works because CREATE ROLE RoleName, being unquoted, stores the name in capitals.
    conexao.Params.DefineValor("rolename", "ROLENAME");
    ASSERT_EQ(conexao.Params.Itens().size(), 4u);
    EXPECT_EQ(conexao.Params.Itens()[0].first, "DataBase");
    EXPECT_EQ(nomeDoOrgao(conexao), "Prefeitura Municipal de Exemplo");
}

TEST_F(Conexao, ModuloDoDriverAusenteOuSemEntradaNomeiaOArquivo)
{
    // A missing driver module must be reported with its path. Then the real module with a
    // nonexistent entry point must be reported with the entry's name.
    const QString ausente = pasta_.path() + "/dbxfb.dll";
    conexao_.LibraryName = ausente;
    QString mensagem = erroAoAbrir(conexao_);
    EXPECT_TRUE(mensagem.contains(ausente)) << mensagem.toStdString();

    conexao_.LibraryName = PastaPrograma() + "dbxfb.dll";
    conexao_.GetDriverFunc = "getSQLDriverNAOEXISTE";
    mensagem = erroAoAbrir(conexao_);
    EXPECT_TRUE(mensagem.contains("getSQLDriverNAOEXISTE")) << mensagem.toStdString();
}

TEST_F(Conexao, BibliotecaClienteAusenteNomeiaABiblioteca)
{
    // Each missing client library, the empty name included, must be named in the error. libz
    // exists but lacks the Firebird entry point, so that function is named instead.
    for (const QString nome : {"naoexiste.dll", "libfbclient_ausente.so.2", "/nao/existe/libfbclient.so.2", ""}) {
        SCOPED_TRACE(nome.toStdString());
        conexao_.VendorLib = nome;
        const QString mensagem = erroAoAbrir(conexao_);
        EXPECT_FALSE(mensagem.isEmpty());
        EXPECT_TRUE(mensagem.contains(nome)) << mensagem.toStdString();
    }
    conexao_.VendorLib = "libz.so.1";
    EXPECT_TRUE(erroAoAbrir(conexao_).contains("fb_get_master_interface"));
}

TEST_F(Conexao, NomesWindowsDoClienteUsamOClienteDoSistema)
{
    // Windows names of the client library, in any case, and the Linux names all load the system's
    // client and reach the database.
    for (const QString nome : {"fbclient.dll", "FBCLIENT.DLL", "gds32.DLL", "libfbclient.so.2",
                               PEL_PASTA_BIBLIOTECAS "/libfbclient.so.2"}) {
        SCOPED_TRACE(nome.toStdString());
        TSQLConnection conexao;
        ConfiguraConexao(conexao, banco_);
        conexao.VendorLib = nome;
        EXPECT_EQ(nomeDoOrgao(conexao), "Prefeitura Municipal de Exemplo");
    }
}

TEST_F(Conexao, BancoInexistenteTrazAMensagemDoFirebird)
{
    // The folder was never created, so the engine cannot find the file.
    conexao_.Params.DefineValor("Database", pasta_.path() + "/ARQ2013/TAVO2013.FDB");
    const QString mensagem = erroAoAbrir(conexao_);
    EXPECT_TRUE(mensagem.contains("TAVO2013.FDB")) << mensagem.toStdString();
    // The system's reason, in the language of the process's locale as the engine writes it.
    EXPECT_TRUE(mensagem.contains(QString::fromLocal8Bit(std::strerror(ENOENT)))) << mensagem.toStdString();
}

TEST_F(Conexao, ValoresDeParametroQueODriverNaoSuportaSaoRecusados)
{
    const struct {
        const char* nome;
        const char* valor;
    } casos[] = {{"ServerCharSet", "UTF8"}, {"SQLDialect", "4"}, {"IsolationLevel", "Serializable"},
                 {"WaitOnLocks", "Sim"}};
    // Each case changes one parameter to a value the driver refuses, keeps the rest as
    // ConfiguraConexao sets them, and expects the value quoted in the message.
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        TSQLConnection conexao;
        ConfiguraConexao(conexao, banco_);
        conexao.Params.DefineValor(caso.nome, caso.valor);
        const QString mensagem = erroAoAbrir(conexao);
        EXPECT_TRUE(mensagem.contains(caso.valor)) << mensagem.toStdString();
    }
}

// The server decides about the role: a user who was not granted it still attaches, and what
// the user may read follows from the rights the server finds.
TEST_F(Conexao, SemOPapelConcedidoOServidorDecideALeitura)
{
    const struct {
        const char* caso;
        const char* direitoDoUsuario;
        const char* erroEsperado;   // "" when the read succeeds
    } casos[] = {
        {"direitos somente no papel", "", "no permission for SELECT access to TABLE CADCLI"},
        {"direitos dados ao usuario", "GRANT SELECT ON CADCLI TO KWDTAVO8;", ""},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        const QString semPapel = pasta_.path() + "/SEMPAPEL.FDB";
        // Removing the file from the previous case lets CriaBanco create it again.
        QFile::remove(semPapel);
        CriaBanco(semPapel, QString::fromLatin1(esquemaSemConcederPapel) +
                                "INSERT INTO CADCLI VALUES ('Prefeitura Municipal de Exemplo');\n" +
                                caso.direitoDoUsuario);
        TSQLConnection conexao;
        ConfiguraConexao(conexao, semPapel);
        // Attaching succeeds in both cases; only the read can fail.
        EXPECT_EQ(erroAoAbrir(conexao), QString());
        // A successful read is right only when no error is expected, and an error is right only
        // when one is expected and carries its text.
        try {
            EXPECT_EQ(nomeDoOrgao(conexao), "Prefeitura Municipal de Exemplo");
            EXPECT_STREQ(caso.erroEsperado, "");
        } catch (const ErroBancoDados& e) {
            EXPECT_NE(QString::fromUtf8(caso.erroEsperado), QString());
            EXPECT_TRUE(e.Mensagem().contains(caso.erroEsperado)) << e.what();
        }
    }
}

TEST_F(Conexao, SemOPapelNaConexaoOBancoNegaALeitura)
{
    // An empty role still attaches but brings none of the role's rights, so CADCLI cannot be read.
    conexao_.Params.DefineValor("RoleName", "");
    try {
        nomeDoOrgao(conexao_);
        FAIL() << "read without the role";
    } catch (const ErroBancoDados& e) {
        EXPECT_TRUE(e.Mensagem().contains("no permission for SELECT access to TABLE CADCLI")) << e.what();
    }
}

TEST_F(Conexao, ServidorQueNaoRespondeFalhaEmPoucosSegundos)
{
    // The port takes the connection into its queue and never answers, so only the connection's
    // time limit can end the attempt.
    PortaLocal servidor(PortaLocal::NaoResponde);
    ASSERT_TRUE(servidor.Reservada());
    // "host/port:path" names a file on a server listening on that port.
    ConfiguraConexao(conexao_, servidor.Host() + ":/dados/TAVO2013.FDB");
    QElapsedTimer relogio;
    relogio.start();
    EXPECT_NE(erroAoAbrir(conexao_), QString());
    // The connection's limit is seconds; without it the attachment would wait for ever.
    EXPECT_LT(relogio.elapsed(), 60000);
}

// Abandoning the connection while an attachment is being made on a server that takes the
// connection and never answers: the making's wait ends at once with ConexaoCancelada, whether
// the attachment is the connection's own or one its before-connect handler makes (a test of
// the database), and no attachment is made any more until Close.
TEST_F(Conexao, AbandonarDuranteAConexaoTerminaAEsperaNaHora)
{
    // optional lets the port be closed before the test ends, which ends the attachments left
    // waiting on it.
    std::optional<PortaLocal> servidor(std::in_place, PortaLocal::NaoResponde);
    ASSERT_TRUE(servidor->Reservada());
    const QString semResposta = servidor->Host() + ":/dados/TAVO2013.FDB";
    // When false, the connection itself attaches to the silent port. When true, the before-connect
    // handler opens a separate connection there, while conexao_ points at its working database
    // again.
    for (const bool peloHandler : {false, true}) {
        SCOPED_TRACE(peloHandler ? "o teste do handler" : "a conexão");
        int testes = 0;
        if (peloHandler) {
            conexao_.BeforeConnect = [&](TSQLConnection&) {
                ++testes;
                TSQLConnection teste;
                ConfiguraConexao(teste, semResposta);
                teste.Open();
            };
        } else {
            ConfiguraConexao(conexao_, semResposta);
        }
        // Abandona is called from another thread 300 ms into the Open, and the 1300 ms limit
        // leaves a second for the wait to end.
        std::thread abandona([this] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            conexao_.Abandona();
        });
        QElapsedTimer relogio;
        relogio.start();
        EXPECT_THROW(conexao_.Open(), ConexaoCancelada);
        EXPECT_LT(relogio.elapsed(), 1300);
        abandona.join();
        EXPECT_FALSE(conexao_.Connected());

        // After Abandona, Open fails at once. In the handler case the handler still runs, hence
        // the count of 2, but its own Open is cancelled too.
        relogio.restart();
        EXPECT_THROW(conexao_.Open(), ConexaoCancelada);
        EXPECT_LT(relogio.elapsed(), 1000);
        EXPECT_EQ(testes, peloHandler ? 2 : 0);

        // Close clears the abandoned state, and the connection then opens the real database
        // normally.
        conexao_.Close();
        conexao_.BeforeConnect = nullptr;
        ConfiguraConexao(conexao_, banco_);
        EXPECT_EQ(nomeDoOrgao(conexao_), "Prefeitura Municipal de Exemplo");
        conexao_.Close();
    }
    // The makings left behind end once the server's port is gone, before the process's exit.
    servidor.reset();
    QElapsedTimer relogio;
    relogio.start();
    while (TrabalhoEmCurso::Ativos() > 0 && relogio.elapsed() < 60000)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(TrabalhoEmCurso::Ativos(), 0);
}

// A real server on 127.0.0.1, started by scripts/test.sh, which sets PEL_SERVIDOR_TESTE.
class ConexaoServidor : public testing::Test {
protected:
    // Skipped unless PEL_SERVIDOR_TESTE names a server. The file is created in a folder the server
    // can reach and is opened to it before the attachment string names the server.
    void SetUp() override
    {
        if (ServidorTeste().isEmpty())
            GTEST_SKIP() << "no Firebird server for this run (PEL_SERVIDOR_TESTE unset)";
        arquivo_ = pasta_.Caminho() + "TAVO2013.FDB";
        CriaBanco(arquivo_, esquemaComPapel);
        PastaServidor::LiberaParaServidor(arquivo_);
        ConfiguraConexao(conexao_, ServidorTeste() + ":" + arquivo_);
    }

    PastaServidor pasta_;
    QString arquivo_;
    TSQLConnection conexao_;
};

TEST_F(ConexaoServidor, LeOBancoPeloServidor)
{
    EXPECT_EQ(conexao_.Executa("SELECT CLNT1 FROM CADCLI", {}).linhas.at(0).at(0),
              Value("Prefeitura Municipal de Exemplo"));
    // The server has the file: this is a network attachment, not the embedded engine.
    EXPECT_EQ(conexao_.Executa("SELECT MON$REMOTE_PROTOCOL FROM MON$ATTACHMENTS "
                               "WHERE MON$ATTACHMENT_ID = CURRENT_CONNECTION", {})
                  .linhas.at(0).at(0).AsString().trimmed(),
              "TCPv4");
}

TEST_F(ConexaoServidor, FalhasDeConexaoTrazemAMensagemDoFirebird)
{
    struct Caso {
        const char* caso;
        QString database;
        QString senha;
        const char* trecho;
    };
    // A bound port that refuses connections gives a server that is down on a port no other process
    // holds.
    const PortaLocal parado(PortaLocal::Recusa);
    ASSERT_TRUE(parado.Reservada());
    // The .invalid top-level domain is reserved and never resolves, so "host errado" fails the
    // same way as the stopped server.
    const Caso casos[] = {
        {"senha errada", ServidorTeste() + ":" + arquivo_, "errada", "user name and password are not defined"},
        {"servidor parado", parado.Host() + ":" + arquivo_, SenhaBanco, "Unable to complete network request"},
        {"host errado", "host-inexistente.invalid:" + arquivo_, SenhaBanco, "Unable to complete network request"},
        {"arquivo ausente", ServidorTeste() + ":" + pasta_.Caminho() + "NAOHA.FDB", SenhaBanco, "NAOHA.FDB"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        TSQLConnection conexao;
        ConfiguraConexao(conexao, caso.database);
        // Password is set in every case, so only "senha errada" carries a wrong one.
        conexao.Params.DefineValor("Password", caso.senha);
        const QString mensagem = erroAoAbrir(conexao);
        EXPECT_TRUE(mensagem.contains(caso.trecho)) << mensagem.toStdString();
    }
}

} // namespace
