// Statements run side by side on a connection and its extra attachments: the same results as
// one after another, in their order; the first failure as it would have come; the extra
// attachments bounded by the cores, closed after a failure and with the connection, and done
// without where the database refuses them. On the embedded engine and on a real server whose
// attachments keep their own page caches. Then how many attachments each engine gets: the
// engine's way of caching pages as the database reports it, in each mode a server runs in.
#include "db/SQLConnection.h"
#include "tests/db/BancoTeste.h"
#include "tests/support/GravadorMensagens.h"
#include "tools/ServidorFirebird.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <optional>
#include <thread>

namespace {

const char* const esquemaNumeros = R"(
CREATE TABLE NUMEROS (N INTEGER, NOME VARCHAR(20));
CREATE ROLE RoleName;
GRANT SELECT ON NUMEROS TO RoleName;
GRANT RoleName TO KWDTAVO8;
SET TERM ^;
EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN
  WHILE (I <= 3000) DO BEGIN
    INSERT INTO NUMEROS VALUES (:I, 'n' || :I);
    I = I + 1;
  END
END^
SET TERM ;^
)";

// What a database administrator writes to hold each user to one attachment.
const char* const umaConexaoPorUsuario = R"(
CREATE EXCEPTION LIMITE_CONEXOES 'Limite de conexões simultâneas do usuário atingido.';
SET TERM ^;
CREATE TRIGGER UMA_CONEXAO_POR_USUARIO ON CONNECT AS
BEGIN
  IF (CURRENT_USER = 'KWDTAVO8' AND EXISTS(SELECT 1 FROM MON$ATTACHMENTS
      WHERE MON$USER = CURRENT_USER AND MON$ATTACHMENT_ID <> CURRENT_CONNECTION)) THEN
    EXCEPTION LIMITE_CONEXOES;
END^
SET TERM ;^
)";

// Twenty statements with results of different shapes and sizes, heavy enough to overlap.
std::vector<QString> Consultas()
{
    std::vector<QString> sqls;
    for (int i = 1; i <= 20; ++i)
        sqls.push_back(QStringLiteral("SELECT A.N, A.NOME, COUNT(*) * %1 AS QUANTOS FROM NUMEROS A "
                                      "JOIN NUMEROS B ON MOD(B.N, 97) = MOD(A.N, 97) WHERE MOD(A.N, %2) = 0 "
                                      "GROUP BY A.N, A.NOME ORDER BY A.N DESC")
                           .arg(i)
                           .arg(i + 1));
    return sqls;
}

std::string Celulas(const ResultadoSql& resultado)
{
    std::string texto;
    for (const FieldDef& campo : resultado.campos)
        texto += campo.name.toStdString() + ";";
    for (const std::vector<Value>& linha : resultado.linhas) {
        texto += "\n";
        for (const Value& valor : linha)
            texto += (valor.IsNull() ? QStringLiteral("null") : valor.AsString()).toStdString() + ";";
    }
    return texto;
}

std::size_t Nucleos() { return std::max(1u, std::thread::hardware_concurrency()); }

// The batch tests' database, opened by the embedded engine or, once servidor_ is started,
// through that server.
class BancoDoLote {
protected:
    void Prepara(const QString& esquemaExtra = QString())
    {
        arquivo_ = pasta_.Caminho() + "LOTE.FDB";
        CriaBanco(arquivo_, esquemaNumeros + esquemaExtra);
        PastaServidor::LiberaParaServidor(arquivo_);
        database_ = servidor_ ? servidor_->Host() + ":" + arquivo_ : arquivo_;
        ConfiguraConexao(conexao_, database_);
    }

    // The user's attachments to the database, seen from `conexao`.
    static int AnexosDoUsuario(TSQLConnection& conexao)
    {
        return conexao
            .Executa("SELECT COUNT(*) FROM MON$ATTACHMENTS WHERE MON$USER = CURRENT_USER", {})
            .linhas.at(0)
            .at(0)
            .AsString()
            .toInt();
    }

    // Every statement run one after another on a connection of its own.
    std::vector<std::string> UmaAUma(const std::vector<QString>& sqls)
    {
        TSQLConnection sozinha;
        ConfiguraConexao(sozinha, database_);
        std::vector<std::string> resultados;
        for (const QString& sql : sqls)
            resultados.push_back(::Celulas(sozinha.Executa(sql, {})));
        return resultados;
    }

    // The message of the database error a batch's entry holds; empty when it holds none.
    static QString MensagemDoErro(const ResultadoLote& r)
    {
        if (!r.erro)
            return QString();
        try {
            std::rethrow_exception(r.erro);
        } catch (const ErroBancoDados& e) {
            return e.Mensagem();
        }
    }

    static std::vector<std::string> Celulas(const std::vector<ResultadoLote>& lote)
    {
        std::vector<std::string> resultados;
        for (const ResultadoLote& r : lote) {
            EXPECT_FALSE(r.erro);
            resultados.push_back(::Celulas(r.resultado));
        }
        return resultados;
    }

    // Declared first: the connection ends before its server.
    std::optional<ServidorFirebird> servidor_;
    PastaServidor pasta_;
    QString arquivo_, database_;
    TSQLConnection conexao_;
};

// On a server, one whose attachments keep page caches of their own, which runs batches side by
// side as the embedded engine does.
class Lote : public BancoDoLote, public testing::TestWithParam<bool> {
protected:
    // Here, not in a helper: a skip only ends the test from SetUp or the test's own body.
    void SetUp() override
    {
        if (!GetParam())
            return;
        servidor_.emplace("SuperClassic");
        if (!servidor_->Ativo())
            GTEST_SKIP() << "no private Firebird server: " << servidor_->Motivo().toStdString();
    }
};

TEST_P(Lote, EveryCellAndTheOrderAreThoseOfOneStatementAfterAnother)
{
    Prepara();
    const std::vector<QString> sqls = Consultas();
    const std::vector<std::string> esperados = UmaAUma(sqls);

    EXPECT_EQ(Celulas(conexao_.ExecutaLote(sqls)), esperados);
    // One extra attachment for each further core, kept for the next batch.
    const int extras = static_cast<int>(std::min(Nucleos(), sqls.size()) - 1);
    EXPECT_EQ(conexao_.AnexosExtras(), extras);
    EXPECT_EQ(AnexosDoUsuario(conexao_), 1 + extras);
    EXPECT_EQ(Celulas(conexao_.ExecutaLote(sqls)), esperados);
    EXPECT_EQ(AnexosDoUsuario(conexao_), 1 + extras);

    // A short batch opens no more than it needs; an empty one runs nothing.
    EXPECT_EQ(Celulas(conexao_.ExecutaLote({sqls[3]})), std::vector<std::string>{esperados[3]});
    EXPECT_TRUE(conexao_.ExecutaLote({}).empty());
}

TEST_P(Lote, AFailureEndsTheResultsThereWithItsOwnErrorAndClosesTheExtraAttachments)
{
    Prepara();
    std::vector<QString> sqls = Consultas();
    const QString falha = "SELECT N FROM TABELA_QUE_NAO_HA";
    sqls.insert(sqls.begin() + 2, falha);
    sqls.insert(sqls.begin() + 9, "SELECT NADA FROM NUMEROS");   // fails too, later
    QString mensagemSozinha;
    try {
        conexao_.Executa(falha, {});
    } catch (const ErroBancoDados& e) {
        mensagemSozinha = e.Mensagem();
    }
    ASSERT_TRUE(mensagemSozinha.contains("TABELA_QUE_NAO_HA"));

    const std::vector<ResultadoLote> lote = conexao_.ExecutaLote(sqls);

    ASSERT_EQ(lote.size(), 3u);
    const std::vector<std::string> esperados = UmaAUma({sqls[0], sqls[1]});
    EXPECT_EQ(Celulas({lote[0], lote[1]}), esperados);
    EXPECT_EQ(MensagemDoErro(lote[2]), mensagemSozinha);
    EXPECT_EQ(conexao_.AnexosExtras(), 0);
    EXPECT_EQ(AnexosDoUsuario(conexao_), 1);
    // The next batch opens its attachments again.
    EXPECT_EQ(Celulas(conexao_.ExecutaLote(Consultas())), UmaAUma(Consultas()));
}

TEST_P(Lote, ClosingTheConnectionClosesItsExtraAttachments)
{
    Prepara();
    conexao_.ExecutaLote(Consultas());
    ASSERT_GT(conexao_.AnexosExtras(), 0);

    conexao_.Close();

    EXPECT_EQ(conexao_.AnexosExtras(), 0);
    TSQLConnection outra;
    ConfiguraConexao(outra, database_);
    EXPECT_EQ(AnexosDoUsuario(outra), 1);
}

TEST_P(Lote, ADatabaseThatRefusesMoreAttachmentsGetsTheBatchOnTheOneConnection)
{
    Prepara(umaConexaoPorUsuario);
    // The limit holds: a second attachment of the user is refused.
    conexao_.Open();
    TSQLConnection segunda;
    ConfiguraConexao(segunda, database_);
    EXPECT_THROW(segunda.Open(), ErroBancoDados);

    const std::vector<QString> sqls = Consultas();
    std::vector<std::string> esperados;
    for (const QString& sql : sqls)
        esperados.push_back(::Celulas(conexao_.Executa(sql, {})));

    EXPECT_EQ(Celulas(conexao_.ExecutaLote(sqls)), esperados);
    EXPECT_EQ(conexao_.AnexosExtras(), 0);
    EXPECT_EQ(AnexosDoUsuario(conexao_), 1);
}

// What the program's signal thread does while a statement's batch runs: interrupting the
// connection again and again ends every statement of the batch, those on the extra attachments
// too, long before any of them would have ended, with the database's own error; the extra
// attachments are then released.
TEST_P(Lote, InterruptingTheConnectionEndsTheWholeBatchAtOnce)
{
    Prepara();
    // Each would count for hours (27 billion rows): the batch ends only when every statement
    // of it is interrupted, and a statement left running holds the test until its time-out.
    std::vector<QString> sqls;
    for (int i = 1; i <= 16; ++i)
        sqls.push_back(QStringLiteral("SELECT COUNT(*) + %1 FROM NUMEROS A, NUMEROS B, NUMEROS C").arg(i));
    conexao_.Open();

    std::atomic<bool> loteTerminou{false};
    std::thread interruptor([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        while (!loteTerminou) {
            conexao_.Interrompe();
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    });
    const std::vector<ResultadoLote> lote = conexao_.ExecutaLote(sqls);
    loteTerminou = true;
    interruptor.join();

    ASSERT_FALSE(lote.empty());
    const QString erro = MensagemDoErro(lote.back());
    EXPECT_TRUE(erro.contains("cancelled")) << erro.toStdString();
    EXPECT_EQ(conexao_.AnexosExtras(), 0);
    TSQLConnection outra;
    ConfiguraConexao(outra, database_);
    EXPECT_EQ(AnexosDoUsuario(outra), 2);   // this connection and the one counting
}

INSTANTIATE_TEST_SUITE_P(EmbutidoEServidor, Lote, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "Servidor" : "Embutido";
                         });

// How an engine caches pages, as its database reports it, and how many attachments a batch
// then gets.
struct CasoMotor {
    const char* nome;
    const char* modoServidor;   // nullptr: the embedded engine, as the program configures it
    CacheDoMotor cache;
    bool ladoALado;             // one attachment per core; else the connection alone
};

const CasoMotor casosMotor[] = {
    {"Embutido", nullptr, CacheDoMotor::PorAnexo, true},
    // The system's firebird.conf, as an office's server runs: Firebird's default mode.
    {"ServidorNoModoDoSistema", "", CacheDoMotor::Compartilhado, false},
    {"ServidorSuper", "Super", CacheDoMotor::Compartilhado, false},
    {"ServidorSuperClassic", "SuperClassic", CacheDoMotor::PorAnexo, true},
    {"ServidorClassic", "Classic", CacheDoMotor::PorAnexo, true},
};

void PrintTo(const CasoMotor& caso, std::ostream* saida) { *saida << caso.nome; }

class MotorDoLote : public BancoDoLote, public testing::TestWithParam<CasoMotor> {
protected:
    void SetUp() override
    {
        if (!GetParam().modoServidor)
            return;
        servidor_.emplace(GetParam().modoServidor);
        if (!servidor_->Ativo())
            GTEST_SKIP() << "no private Firebird server: " << servidor_->Motivo().toStdString();
    }

    int ExtrasEsperados(std::size_t consultas) const
    {
        return GetParam().ladoALado ? static_cast<int>(std::min(Nucleos(), consultas) - 1) : 0;
    }
};

TEST_P(MotorDoLote, TheDatabaseTellsHowItsEngineCachesAndTheBatchTakesTheWidthThatServesIt)
{
    Prepara();
    const std::vector<QString> sqls = Consultas();

    EXPECT_EQ(conexao_.Cache(), GetParam().cache);
    EXPECT_EQ(Celulas(conexao_.ExecutaLote(sqls)), UmaAUma(sqls));
    EXPECT_EQ(conexao_.AnexosExtras(), ExtrasEsperados(sqls.size()));
    EXPECT_EQ(AnexosDoUsuario(conexao_), 1 + ExtrasEsperados(sqls.size()));
}

// A connection given up (what cancelling a statement on a server that stopped answering does)
// can no longer tell: its batch is run one after another and ends with the statement's own
// error, with nothing else said to the user. Closed and opened again, it asks again.
TEST_P(MotorDoLote, AConnectionThatCannotTellRunsOneAfterAnotherWithoutAWordUntilClosed)
{
    Prepara();
    const std::vector<QString> sqls = Consultas();
    TSQLConnection sozinha;
    ConfiguraConexao(sozinha, database_);
    sozinha.Open();
    sozinha.Abandona();
    QString erroSozinha;
    try {
        sozinha.Executa(sqls[0], {});
    } catch (const ErroBancoDados& e) {
        erroSozinha = e.Mensagem();
    }
    ASSERT_FALSE(erroSozinha.isEmpty());

    GravadorMensagens mensagens;
    conexao_.Open();
    conexao_.Abandona();
    EXPECT_EQ(conexao_.Cache(), CacheDoMotor::Desconhecido);
    const std::vector<ResultadoLote> lote = conexao_.ExecutaLote(sqls);

    ASSERT_EQ(lote.size(), 1u);
    EXPECT_EQ(MensagemDoErro(lote[0]), erroSozinha);
    EXPECT_EQ(conexao_.AnexosExtras(), 0);
    EXPECT_TRUE(mensagens.mensagens.empty());

    conexao_.Close();
    EXPECT_EQ(conexao_.Cache(), GetParam().cache);
    EXPECT_EQ(Celulas(conexao_.ExecutaLote(sqls)), UmaAUma(sqls));
    EXPECT_EQ(conexao_.AnexosExtras(), ExtrasEsperados(sqls.size()));
}

INSTANTIATE_TEST_SUITE_P(Modos, MotorDoLote, testing::ValuesIn(casosMotor),
                         [](const testing::TestParamInfo<CasoMotor>& info) { return info.param.nome; });

} // namespace
