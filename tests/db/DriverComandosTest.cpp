// Statements through the driver: the database's errors, parameters, committed updates and
// the WIN1252 boundary.
#include "db/SQLConnection.h"
#include "db/SQLQuery.h"
#include "tests/db/BancoTeste.h"

#include <gtest/gtest.h>

namespace {

// CONTAS rows cover an embedded quote, a negative cent, two 31 March entries (midnight and 18:30),
// a null name and the NUMERIC(14,2) maximum. SEGREDO gets no grant, and NOTAS only SELECT and
// INSERT, so permission errors can be provoked.
const char* esquemaContas = R"(
CREATE TABLE CONTAS (CONTA VARCHAR(18) NOT NULL PRIMARY KEY, NOME VARCHAR(60),
  VALOR NUMERIC(14,2), DATAE TIMESTAMP);
INSERT INTO CONTAS VALUES ('3.1', 'Pessoal', 100.50, '2013-01-15 10:00:00');
INSERT INTO CONTAS VALUES ('3.2', 'O''Brien Ação', -0.01, '2013-03-31 00:00:00');
INSERT INTO CONTAS VALUES ('3.3', 'Fim do dia', 1.00, '2013-03-31 18:30:00');
INSERT INTO CONTAS VALUES ('4.1', NULL, 999999999999.99, '2013-04-01 00:00:00');
CREATE TABLE NOTAS (ID INTEGER NOT NULL, TEXTO BLOB SUB_TYPE TEXT, DADOS BLOB SUB_TYPE BINARY);
CREATE TABLE SEGREDO (X INTEGER);
CREATE ROLE RoleName;
GRANT SELECT, INSERT, UPDATE, DELETE ON CONTAS TO RoleName;
GRANT SELECT, INSERT ON NOTAS TO RoleName;
GRANT RoleName TO KWDTAVO8;
)";

class DriverComandos : public testing::Test {
protected:
    // A fatal failure in SetUp skips the test body, so no test runs without its database.
    void SetUp() override
    {
        ASSERT_TRUE(pasta_.isValid());
        banco_ = pasta_.path() + "/CONTAS.FDB";
        CriaBanco(banco_, esquemaContas);
        ConfiguraConexao(conexao_, banco_);
        consulta_.SetSQLConnection(&conexao_);
    }

    // The rows of a one-column SELECT as texts.
    QStringList coluna(TSQLConnection& conexao, const QString& sql)
    {
        QStringList textos;
        // Runs with no parameters and keeps only the first cell of each row; the other columns of
        // a wider SELECT are dropped.
        for (const auto& linha : conexao.Executa(sql, {}).linhas)
            textos << linha.at(0).AsString();
        return textos;
    }

    // Declared before the connection, so the database file outlives it.
    QTemporaryDir pasta_;
    QString banco_;
    TSQLConnection conexao_;
    TSQLQuery consulta_;
};

// Each statement must throw ErroBancoDados whose message holds every listed fragment of the
// server's text. Afterwards the same connection must still answer. The count stays 4 because the
// duplicate '3.1' was refused by the primary key.
TEST_F(DriverComandos, ErroDoBancoTrazAMensagemDoFirebirdEAConexaoSegueUsavel)
{
    const struct {
        const char* sql;
        QStringList trechos;
    } casos[] = {
        {"SELECT * FROM NAO_EXISTE", {"Table unknown", "NAO_EXISTE"}},
        {"SELEC CONTA FROM CONTAS", {"Token unknown", "SELEC"}},
        {"SELECT NAO_HA FROM CONTAS", {"Column unknown", "NAO_HA"}},
        {"SELECT X FROM SEGREDO", {"no permission for SELECT access to TABLE SEGREDO"}},
        {"INSERT INTO CONTAS (CONTA) VALUES ('3.1')", {"violation of PRIMARY or UNIQUE KEY"}},
        {"SELECT CAST('31/03/2013' AS DATE) FROM RDB$DATABASE", {"conversion error from string \"31/03/2013\""}},
    };
    for (const auto& caso : casos) {
        // Tags any failure with the statement that caused it.
        SCOPED_TRACE(caso.sql);
        try {
            conexao_.Executa(caso.sql, {});
            // ADD_FAILURE rather than FAIL, so the remaining cases still run.
            ADD_FAILURE() << "the database accepted it";
        } catch (const ErroBancoDados& e) {
            for (const QString& trecho : caso.trechos)
                EXPECT_TRUE(e.Mensagem().contains(trecho)) << e.what();
        }
    }
    EXPECT_EQ(coluna(conexao_, "SELECT COUNT(*) FROM CONTAS"), QStringList{"4"});
}

// Parameter names match regardless of case (nome for :NOME), and the quote and cedilla in the
// pattern travel as data. FIM at 31 March midnight admits 3.2, stamped at midnight. 3.3, at 18:30,
// is out.
TEST_F(DriverComandos, ParametrosPorNomeEPorPosicaoNuncaMudamOComando)
{
    consulta_.SetSQL("SELECT CONTA FROM CONTAS WHERE NOME LIKE :NOME AND DATAE >= :INICIO "
                     "AND DATAE <= :FIM ORDER BY CONTA");
    consulta_.ParamByName("nome").SetValue(QString::fromUtf8("O'Brien Aç%"));
    consulta_.ParamByName("INICIO").SetValue(QDate(2013, 1, 1));
    consulta_.ParamByName("FIM").SetValue(QDate(2013, 3, 31));
    consulta_.Open();
    ASSERT_EQ(consulta_.RecordCount(), 1);
    EXPECT_EQ(consulta_.FieldByName("CONTA").AsString(), "3.2");

    // A date bound is midnight: an entry later on the last day is out.
    const ResultadoSql r = conexao_.Executa(
        "SELECT CONTA FROM CONTAS WHERE DATAE >= ? AND DATAE <= ? AND VALOR > ? ORDER BY CONTA",
        {QDate(2013, 1, 1), QDate(2013, 3, 31), Decimal{-1, 2}});
    // Positional parameters: 3.1 qualifies (100.50 > −0.01). 3.2 equals −0.01, so it is not
    // greater, and 3.3 falls after the midnight bound.
    ASSERT_EQ(r.linhas.size(), 1u);
    EXPECT_EQ(r.linhas[0][0], Value("3.1"));

    // Text that would widen the WHERE if spliced into the statement is bound as a value, so LIKE
    // looks for that literal pattern and finds nothing.
    const ResultadoSql injecao = conexao_.Executa(
        "SELECT CONTA FROM CONTAS WHERE CONTA LIKE ?", {"3' OR '1'='1%"});
    EXPECT_TRUE(injecao.linhas.empty());
}

// Each parameter is cast back to its own SQL type and must return equal. The cases include 2^40
// beyond 32 bits, 0.1 as a double, milliseconds in TIME and TIMESTAMP, spaces on both sides of a
// VARCHAR, and a null Value.
TEST_F(DriverComandos, ParametrosDeCadaTipoChegamAoBancoComoEnviados)
{
    const ResultadoSql r = conexao_.Executa(
        "SELECT CAST(? AS NUMERIC(14,2)), CAST(? AS INTEGER), CAST(? AS BIGINT), "
        "CAST(? AS DOUBLE PRECISION), CAST(? AS DATE), CAST(? AS TIME), CAST(? AS TIMESTAMP), "
        "CAST(? AS VARCHAR(10)), CAST(? AS INTEGER) FROM RDB$DATABASE",
        {Decimal{99999999999999, 2}, std::int32_t{-7}, std::int64_t{1} << 40, 0.1,
         QDate(1858, 11, 16), QTime(13, 45, 1, 250),
         QDateTime(QDate(2013, 12, 31), QTime(23, 59, 59, 999)), QString("  pad  "), Value()});
    ASSERT_EQ(r.linhas.size(), 1u);
    const std::vector<Value> esperados{Decimal{99999999999999, 2}, std::int32_t{-7},
                                       std::int64_t{1} << 40, 0.1, QDate(1858, 11, 16),
                                       QTime(13, 45, 1, 250),
                                       QDateTime(QDate(2013, 12, 31), QTime(23, 59, 59, 999)),
                                       QString("  pad  "), Value()};
    EXPECT_EQ(r.linhas[0], esperados);
}

// ExecSQL counts 3.1, 3.2 and 3.3. A second attachment seeing all three shows the update was
// committed. After Close, conexao_'s next Executa reopens and sees the other attachment's
// committed change.
TEST_F(DriverComandos, UpdateConfirmadoQuandoTermina)
{
    consulta_.SetSQL("UPDATE CONTAS SET NOME = 'Atualizado' WHERE CONTA STARTING WITH '3'");
    EXPECT_EQ(consulta_.ExecSQL(), 3);

    // Another attachment sees the change at once: nothing was left uncommitted.
    TSQLConnection outra;
    ConfiguraConexao(outra, banco_);
    EXPECT_EQ(coluna(outra, "SELECT COUNT(*) FROM CONTAS WHERE NOME = 'Atualizado'"), QStringList{"3"});
    conexao_.Close();
    outra.Executa("UPDATE CONTAS SET NOME = 'Outra' WHERE CONTA = '4.1'", {});
    EXPECT_EQ(coluna(conexao_, "SELECT NOME FROM CONTAS WHERE CONTA = '4.1'"), QStringList{"Outra"});
}

// Each case puts a character WIN1252 lacks in a different place: a parameter, the statement text,
// beyond the BMP, and a text blob. Each must throw naming WIN1252 and that character, and the
// counts afterwards show no row was written.
TEST_F(DriverComandos, TextoQueOWin1252NaoRepresentaERecusadoENadaEGravado)
{
    const struct {
        QString sql;
        std::vector<Value> parametros;
        QString caractere;
    } casos[] = {
        {"INSERT INTO CONTAS (CONTA, NOME) VALUES ('9', ?)", {QString::fromUtf8("Saúde 日本")}, QString::fromUtf8("日")},
        {QString::fromUtf8("INSERT INTO CONTAS (CONTA, NOME) VALUES ('9', 'Ω')"), {}, QString::fromUtf8("Ω")},
        {"INSERT INTO CONTAS (CONTA, NOME) VALUES ('9', ?)", {QString::fromUtf8("emoji 😀")}, QString::fromUtf8("😀")},
        {"INSERT INTO NOTAS (ID, TEXTO) VALUES (9, ?)", {QString::fromUtf8("Ж")}, QString::fromUtf8("Ж")},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.sql.toStdString());
        try {
            conexao_.Executa(caso.sql, caso.parametros);
            ADD_FAILURE() << "the text was sent";
        } catch (const ErroBancoDados& e) {
            EXPECT_TRUE(e.Mensagem().contains("WIN1252")) << e.what();
            EXPECT_TRUE(e.Mensagem().contains(caso.caractere)) << e.what();
        }
    }
    EXPECT_EQ(coluna(conexao_, "SELECT COUNT(*) FROM CONTAS WHERE CONTA = '9'"), QStringList{"0"});
    EXPECT_EQ(coluna(conexao_, "SELECT COUNT(*) FROM NOTAS"), QStringList{"0"});
}

TEST_F(DriverComandos, TextosDoWin1252VaoEVoltamIntactosInclusiveEmBlobs)
{
    // 0x80..0x9F are where WIN1252 departs from Latin-1.
    const QString texto = QString::fromUtf8("Ação € ‚ƒ„…†‡ˆ‰Š‹Œ Ž ‘’“”•–—˜™š›œžŸ ÿ");
    // The length is explicit because the const char* constructor alone would stop at the leading
    // zero byte.
    const QByteArray bytes("\x00\x01\xFE\xFF", 4);
    // The text goes to a VARCHAR and to a text blob, and the raw bytes (zero and 0xFF included) to
    // a binary blob; all must read back equal.
    conexao_.Executa("INSERT INTO CONTAS (CONTA, NOME) VALUES ('9', ?)", {texto});
    conexao_.Executa("INSERT INTO NOTAS (ID, TEXTO, DADOS) VALUES (1, ?, ?)", {texto, bytes});
    EXPECT_EQ(coluna(conexao_, "SELECT NOME FROM CONTAS WHERE CONTA = '9'"), QStringList{texto});
    const ResultadoSql r = conexao_.Executa("SELECT TEXTO, DADOS FROM NOTAS", {});
    ASSERT_EQ(r.linhas.size(), 1u);
    EXPECT_EQ(r.linhas[0][0], Value(texto));
    EXPECT_EQ(r.linhas[0][1], Value(bytes));
}

// The parameter count must match the placeholders both ways; a missing or an extra value raises
// ErroBancoDados.
TEST_F(DriverComandos, QuantidadeErradaDeParametrosERecusada)
{
    EXPECT_THROW(conexao_.Executa("SELECT CONTA FROM CONTAS WHERE CONTA = ?", {}), ErroBancoDados);
    EXPECT_THROW(conexao_.Executa("SELECT CONTA FROM CONTAS", {std::int32_t{1}}), ErroBancoDados);
}

} // namespace
