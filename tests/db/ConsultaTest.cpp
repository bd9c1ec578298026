// The query and the provider/client-dataset pair as the statements and the account inquiry
// use them.
#include "db/DataSetProvider.h"
#include "db/SQLQuery.h"
#include "tests/db/BancoTeste.h"

#include <gtest/gtest.h>

namespace {

// Schema for every Consulta test: a journal of entries and a revenue table whose CODRENUMERO
// starts null. The role grants SELECT on the journal but SELECT and UPDATE on RECTAB, so only
// RECTAB can be written through the connection.
const char* esquemaDiario = R"(
CREATE TABLE CONDIA_TCE (BALCO VARCHAR(18), CODRE VARCHAR(13), DATAE TIMESTAMP,
  DEBIT NUMERIC(14,2), CREDI NUMERIC(14,2));
CREATE TABLE RECTAB (CODRE VARCHAR(13), CODRENUMERO VARCHAR(13), NOMRE VARCHAR(60));
INSERT INTO RECTAB (CODRE, NOMRE) VALUES ('1112.02.00.00', 'IPTU');
INSERT INTO RECTAB (CODRE, NOMRE) VALUES ('1113.05.01.00', 'ISS');
CREATE ROLE RoleName;
GRANT SELECT ON CONDIA_TCE TO RoleName;
GRANT SELECT, UPDATE ON RECTAB TO RoleName;
GRANT RoleName TO KWDTAVO8;
)";

const char* lancamentos = R"(
INSERT INTO CONDIA_TCE VALUES ('621200000', '1112020000', '2013-01-10', 0, 1000.10);
INSERT INTO CONDIA_TCE VALUES ('621200000', '1112020000', '2013-02-10', 0.01, 0);
INSERT INTO CONDIA_TCE VALUES ('621200000', '1113050100', '2013-03-15 14:00:00', 0, 999999999999.99);
INSERT INTO CONDIA_TCE VALUES ('621200000', '1119990000', '2013-03-31', 0, 5);
)";

// One connection serves both a bare query and a chain of SQL dataset, provider and client dataset.
// Each test must call cria first, since it builds the database and sets every link.
class Consulta : public testing::Test {
protected:
    // Builds a fresh database in the temporary directory and binds the query and the SQL dataset
    // to one connection. The provider reads the SQL dataset and the client dataset reads the
    // provider, so the client's command and the SQL dataset's parameters meet there. A failing
    // ASSERT here returns only from this helper, not from the test.
    void cria(bool comLancamentos)
    {
        ASSERT_TRUE(pasta_.isValid());
        const QString banco = pasta_.path() + "/DIARIO.FDB";
        CriaBanco(banco, QString(esquemaDiario) + (comLancamentos ? lancamentos : ""));
        ConfiguraConexao(conexao_, banco);
        qrAtualiza_.SetSQLConnection(&conexao_);
        sqlClasse_.SetSQLConnection(&conexao_);
        dspClasse_.SetDataSet(&sqlClasse_);
        cdsClasse_.SetProvider(&dspClasse_);
    }

    // Declared before the connection, so it is destroyed after it; QTemporaryDir removes the
    // directory and the database with it.
    QTemporaryDir pasta_;
    TSQLConnection conexao_;
    TSQLQuery qrAtualiza_;
    TSQLDataSet sqlClasse_;
    TDataSetProvider dspClasse_;
    TClientDataSet cdsClasse_;
};

// MAX(DATAE) is 31 March at midnight, later than the 15 March 14:00 entry. The lower-case lookup
// of the quoted alias "DATA" checks that FieldByName ignores case.
TEST_F(Consulta, UltimoLancamentoLidoPeloNomeDoCampo)
{
    cria(true);
    // Closing a query that was never opened must be harmless.
    qrAtualiza_.Close();
    qrAtualiza_.SetSQL("SELECT MAX(DATAE) AS \"DATA\" FROM CONDIA_TCE");
    qrAtualiza_.Open();
    EXPECT_EQ(qrAtualiza_.FieldByName("data").AsDateTime(), QDateTime(QDate(2013, 3, 31), QTime(0, 0)));
}

// With no rows, MAX still yields one row, holding null. That field must report IsNull and convert
// to an invalid QDateTime, not to some default date.
TEST_F(Consulta, DiarioVazioDaUltimoLancamentoNulo)
{
    cria(false);
    qrAtualiza_.SetSQL("SELECT MAX(DATAE) AS \"DATA\" FROM CONDIA_TCE");
    qrAtualiza_.Open();
    EXPECT_TRUE(qrAtualiza_.FieldByName("DATA").IsNull());
    EXPECT_FALSE(qrAtualiza_.FieldByName("DATA").AsDateTime().isValid());
}

// The CAST joins characters 1–4, 6–7, 9–10 and 12–13 of CODRE, dropping the dots, so
// '1112.02.00.00' becomes '1112020000'. ExecSQL returns the affected row count, 2, and the same
// non-SELECT statement cannot be opened as a result set.
TEST_F(Consulta, AtualizacaoDosCodigosNumericosExecutadaEConfirmada)
{
    cria(true);
    qrAtualiza_.SetSQL("UPDATE RECTAB SET RECTAB.CODRENUMERO = CAST(SUBSTRING(RECTAB.CODRE FROM 1 FOR 4)||  "
                       "SUBSTRING(RECTAB.CODRE FROM 6 FOR 2)||  SUBSTRING(RECTAB.CODRE FROM 9 FOR 2)||  "
                       "SUBSTRING(RECTAB.CODRE FROM 12 FOR 2) AS VARCHAR(13))");
    EXPECT_EQ(qrAtualiza_.ExecSQL(), 2);
    EXPECT_THROW(qrAtualiza_.Open(), ErroBancoDados);

    // Read back on the same connection, in CODRE order.
    qrAtualiza_.SetSQL("SELECT CODRENUMERO FROM RECTAB ORDER BY CODRE");
    qrAtualiza_.Open();
    QStringList codigos;
    for (qrAtualiza_.First(); !qrAtualiza_.Eof(); qrAtualiza_.Next())
        codigos << qrAtualiza_.FieldByName("CODRENUMERO").AsString();
    EXPECT_EQ(codigos, (QStringList{"1112020000", "1113050100"}));
}

// SetSQL closes an open query only when the text changes; identical text leaves it active.
TEST_F(Consulta, TrocarOSqlFechaAConsulta)
{
    cria(true);
    qrAtualiza_.SetSQL("SELECT COUNT(*) AS N FROM RECTAB");
    qrAtualiza_.Open();
    EXPECT_EQ(qrAtualiza_.FieldByName("N").AsInteger(), 2);
    qrAtualiza_.SetSQL("SELECT COUNT(*) AS N FROM RECTAB");
    EXPECT_TRUE(qrAtualiza_.Active());
    qrAtualiza_.SetSQL("SELECT COUNT(*) AS M FROM RECTAB");
    EXPECT_FALSE(qrAtualiza_.Active());
}

// The client dataset fetches every row through the provider: three groups under 6212%, each NOMRE
// null. Group 1112020000 gives 1000.09, exact as Decimal{100009, 2} and also readable as a double.
// The next group holds the NUMERIC(14,2) maximum. The server converts the '31.03.2013' string into
// a date.
TEST_F(Consulta, DatasetDeTrabalhoRecebeTodasAsLinhasDoComando)
{
    cria(true);
    cdsClasse_.Close();
    cdsClasse_.SetCommandText(
        "SELECT P.CODRE, R.NOMRE, CAST(SUM(P.CREDI)-SUM(P.DEBIT) AS NUMERIC(14,2)) AS \"ACUMULADO\" "
        "FROM CONDIA_TCE P LEFT JOIN RECTAB R ON R.CODRENUMERO = (P.CODRE||'00')  "
        "WHERE (P.BALCO LIKE '6212%') AND (P.DATAE <= '31.03.2013') GROUP BY P.CODRE, R.NOMRE ");
    cdsClasse_.Open();
    ASSERT_EQ(cdsClasse_.RecordCount(), 3);
    cdsClasse_.First();
    EXPECT_EQ(cdsClasse_.FieldByName("CODRE").AsString(), "1112020000");
    EXPECT_EQ(cdsClasse_.FieldByName("NOMRE").AsString(), "");   // no RECTAB code refresh yet: null
    EXPECT_EQ(cdsClasse_.FieldByName("ACUMULADO").AsValue(), Value(Decimal{100009, 2}));
    EXPECT_DOUBLE_EQ(cdsClasse_.FieldByName("ACUMULADO").AsFloat(), 1000.09);
    cdsClasse_.Next();
    EXPECT_EQ(cdsClasse_.FieldByName("ACUMULADO").AsValue(), Value(Decimal{99999999999999, 2}));

    // Close, new command text, open: the new result replaces the old one.
    cdsClasse_.Close();
    // RDB$DATABASE has one row, so the new result has one record; its null NUMERIC reads as an
    // empty string and as 0.0.
    cdsClasse_.SetCommandText("SELECT CAST(NULL AS NUMERIC(14,2)) AS \"PREVISAO\" FROM RDB$DATABASE");
    cdsClasse_.Open();
    ASSERT_EQ(cdsClasse_.RecordCount(), 1);
    EXPECT_EQ(cdsClasse_.FieldByName("PREVISAO").AsString(), "");
    EXPECT_EQ(cdsClasse_.FieldByName("PREVISAO").AsFloat(), 0.0);
}

// A statement the server rejects on open arrives as ErroBancoDados with the server's text, and the
// client dataset stays inactive.
TEST_F(Consulta, ComandoRejeitadoChegaAoChamadorEODatasetFicaFechado)
{
    cria(true);
    cdsClasse_.SetCommandText("SELECT P.CODRE FROM CONDIA_TCE P WHERE P.DATAE <= ");
    try {
        cdsClasse_.Open();
        FAIL() << "the database accepted it";
    } catch (const ErroBancoDados& e) {
        EXPECT_TRUE(e.Mensagem().contains("Unexpected end of command")) << e.what();
    }
    EXPECT_FALSE(cdsClasse_.Active());
}

// Parameters set on the SQL dataset reach the server when the client dataset opens through the
// provider with the same text. LIKE '111%' also matches 1119990000, but its 31 March date is
// always past FIM. With FIM at 15 March midnight, only 1000.09 remains.
TEST_F(Consulta, ParametrosDoDatasetSqlPassamPeloProvedorESomaExata)
{
    cria(true);
    const QString sql = "SELECT P.CODRE, CAST(COALESCE(SUM(P.CREDI)-SUM(P.DEBIT),0) AS NUMERIC(14,2)) "
                        "AS \"EMPENHADO\" FROM CONDIA_TCE P WHERE (NOT P.BALCO IS NULL) "
                        "AND (P.CODRE LIKE :CODRE) AND (P.DATAE >= :INICIO AND P.DATAE <= :FIM) "
                        "GROUP BY 1 ORDER BY 1";
    sqlClasse_.SetCommandText(sql);
    sqlClasse_.ParamByName("CODRE").SetValue("111%");
    sqlClasse_.ParamByName("INICIO").SetValue(QDate(2013, 1, 1));
    sqlClasse_.ParamByName("FIM").SetValue(QDate(2013, 3, 15));
    cdsClasse_.SetCommandText(sql);
    cdsClasse_.Open();
    // The entry of 15 March at 14:00 lies after the day's midnight bound.
    ASSERT_EQ(cdsClasse_.RecordCount(), 1);
    EXPECT_EQ(cdsClasse_.Sum("EMPENHADO"), Value(Decimal{100009, 2}));

    // Reopening re-reads with the new FIM, admitting the 14:00 entry. Sum adds 1000.09 +
    // 999999999999.99 = 1000000001000.08 exactly, 15 digits, beyond what NUMERIC(14,2) holds.
    cdsClasse_.Close();
    sqlClasse_.ParamByName("FIM").SetValue(QDate(2013, 3, 16));
    cdsClasse_.Open();
    EXPECT_EQ(cdsClasse_.RecordCount(), 2);
    EXPECT_EQ(cdsClasse_.Sum("EMPENHADO"), Value(Decimal{100000000100008, 2}));
}

} // namespace
