// How the driver describes and decodes every column type the database can hand it.
#include "db/SQLConnection.h"
#include "tests/db/BancoTeste.h"

#include <gtest/gtest.h>

namespace {

// Row 1 puts each type at a limit or a non-ASCII text: the SMALLINT minimum, the INTEGER and
// BIGINT maxima, the NUMERIC(14,2) maximum, 18 digits in DECIMAL(18,4). Row 2 sets only ID. Row 3
// holds a negative cent, empty and padded texts, and FALSE.
const char* esquemaTipos = R"(
CREATE TABLE TIPOS (
  ID INTEGER NOT NULL PRIMARY KEY,
  PEQUENO SMALLINT, INTEIRO INTEGER, GRANDE BIGINT,
  VALOR NUMERIC(14,2), TAXA NUMERIC(4,1), PRECISO DECIMAL(18,4),
  REAL_D DOUBLE PRECISION, REAL_F FLOAT,
  FIXO CHAR(10), VARIAVEL VARCHAR(20),
  DIA DATE, HORA TIME, MOMENTO TIMESTAMP,
  MEMO BLOB SUB_TYPE TEXT, IMAGEM BLOB SUB_TYPE BINARY, LOGICO BOOLEAN);
INSERT INTO TIPOS VALUES (1, -32768, 2147483647, 9223372036854775807,
  999999999999.99, 123.4, -12345678901234.5678, 1.5e300, 0.25,
  'Ação', 'Saúde € “x” Œ', '2013-03-31', '23:59:59.1234', '2013-03-31 00:00:00',
  'Memória do município, com acentuação: çãõé', x'00FF10', TRUE);
INSERT INTO TIPOS (ID) VALUES (2);
INSERT INTO TIPOS (ID, VALOR, TAXA, FIXO, VARIAVEL, MEMO, LOGICO)
  VALUES (3, -0.01, -0.1, '', '  a  ', '', FALSE);
CREATE ROLE RoleName;
GRANT SELECT ON TIPOS TO RoleName;
GRANT RoleName TO KWDTAVO8;
)";

class DriverTipos : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(pasta_.isValid());
        const QString banco = pasta_.path() + "/TIPOS.FDB";
        CriaBanco(banco, esquemaTipos);
        ConfiguraConexao(conexao_, banco);
        // ORDER BY ID fixes the row indexes the tests use: 0 is ID 1, 1 is ID 2, 2 is ID 3.
        resultado_ = conexao_.Executa("SELECT * FROM TIPOS ORDER BY ID", {});
        ASSERT_EQ(resultado_.linhas.size(), 3u);
    }

    // Exact-name linear search. A miss records a failure and returns 0, the ID column, so the test
    // goes on against that column instead of crashing.
    int coluna(const QString& nome) const
    {
        for (std::size_t i = 0; i < resultado_.campos.size(); ++i)
            if (resultado_.campos[i].name == nome)
                return static_cast<int>(i);
        ADD_FAILURE() << "no column " << nome.toStdString();
        return 0;
    }
    // The row index is not checked; callers pass 0 to 2.
    const Value& valor(int linha, const QString& nome) const { return resultado_.linhas[linha][coluna(nome)]; }

    QTemporaryDir pasta_;
    TSQLConnection conexao_;
    ResultadoSql resultado_;
};

// Size is the scale for Decimal and the character length for strings. SMALLINT and BOOLEAN arrive
// as Integer. MEMO, a text blob, reports 42, the length of row 1's memo.
TEST_F(DriverTipos, ColunasDescritasComoCamposDoDataset)
{
    const struct {
        const char* coluna;
        FieldType tipo;
        int tamanho;
    } casos[] = {
        {"PEQUENO", FieldType::Integer, 0},   {"INTEIRO", FieldType::Integer, 0},
        {"GRANDE", FieldType::LargeInt, 0},   {"VALOR", FieldType::Decimal, 2},
        {"TAXA", FieldType::Decimal, 1},      {"PRECISO", FieldType::Decimal, 4},
        {"REAL_D", FieldType::Float, 0},      {"REAL_F", FieldType::Float, 0},
        {"FIXO", FieldType::String, 10},      {"VARIAVEL", FieldType::String, 20},
        {"DIA", FieldType::Date, 0},          {"HORA", FieldType::Time, 0},
        {"MOMENTO", FieldType::TimeStamp, 0}, {"MEMO", FieldType::String, 42},
        {"IMAGEM", FieldType::Blob, 0},       {"LOGICO", FieldType::Integer, 0},
    };
    // The +1 is ID, absent from casos, so every other column is checked.
    ASSERT_EQ(resultado_.campos.size(), std::size(casos) + 1);
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.coluna);
        const FieldDef& def = resultado_.campos[coluna(caso.coluna)];
        EXPECT_EQ(def.type, caso.tipo);
        EXPECT_EQ(def.size, caso.tamanho);
    }
}

// Row 1 must compare equal to exactly typed values. −12345678901234.5678 arrives as
// Decimal{-123456789012345678, 4}, CHAR(10) padded to ten characters, and '23:59:59.1234' as 123
// ms.
TEST_F(DriverTipos, ValoresChegamExatosEOsTextosSemPerdas)
{
    const struct {
        const char* coluna;
        Value esperado;
    } casos[] = {
        {"PEQUENO", std::int32_t{-32768}},
        {"INTEIRO", std::int32_t{2147483647}},
        {"GRANDE", std::int64_t{9223372036854775807}},
        {"VALOR", Decimal{99999999999999, 2}},
        {"TAXA", Decimal{1234, 1}},
        {"PRECISO", Decimal{-123456789012345678, 4}},
        {"REAL_D", 1.5e300},
        {"REAL_F", 0.25},
        {"FIXO", QString::fromUtf8("Ação      ")},
        {"VARIAVEL", QString::fromUtf8("Saúde € “x” Œ")},
        {"DIA", QDate(2013, 3, 31)},
        {"HORA", QTime(23, 59, 59, 123)},
        {"MOMENTO", QDateTime(QDate(2013, 3, 31), QTime(0, 0))},
        {"MEMO", QString::fromUtf8("Memória do município, com acentuação: çãõé")},
        {"IMAGEM", QByteArray("\x00\xFF\x10", 3)},
        {"LOGICO", std::int32_t{1}},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.coluna);
        // Streaming AsString shows the value actually received when a comparison fails.
        EXPECT_EQ(valor(0, caso.coluna), caso.esperado) << valor(0, caso.coluna).AsString().toStdString();
    }
}

// Row 2 has only ID set, so every other column, whatever its type, must arrive null.
TEST_F(DriverTipos, NuloEmCadaTipoChegaNulo)
{
    for (std::size_t i = 0; i < resultado_.campos.size(); ++i) {
        if (resultado_.campos[i].name == "ID")
            continue;
        SCOPED_TRACE(resultado_.campos[i].name.toStdString());
        EXPECT_TRUE(resultado_.linhas[1][i].IsNull());
    }
}

// Row 3: −0.01 stays Decimal{-1, 2} and prints with its sign, and the maximum prints without
// exponent. An empty CHAR(10) reads as ten blanks and VARCHAR keeps spaces on both sides. The
// empty memo is an empty string, not null, and FALSE is 0.
TEST_F(DriverTipos, CentavoNegativoEBrancosDosTextosMantidos)
{
    EXPECT_EQ(valor(2, "VALOR"), Value(Decimal{-1, 2}));
    EXPECT_EQ(valor(2, "VALOR").AsString(), "-0.01");
    EXPECT_EQ(valor(0, "VALOR").AsString(), "999999999999.99");
    EXPECT_EQ(valor(2, "TAXA"), Value(Decimal{-1, 1}));
    EXPECT_EQ(valor(2, "FIXO"), Value(QString(10, ' ')));
    EXPECT_EQ(valor(2, "VARIAVEL"), Value("  a  "));
    EXPECT_EQ(valor(2, "MEMO"), Value(QString("")));
    EXPECT_EQ(valor(2, "LOGICO"), Value(std::int32_t{0}));
}

// SUM skips row 2's null: 999999999999.99 − 0.01 = 999999999999.98, still Decimal after the CAST.
// COUNT(*) arrives as LargeInt 3, and MAX(DIA) ignores the nulls.
TEST_F(DriverTipos, ExpressoesNumericasDoServidorContinuamExatas)
{
    const ResultadoSql r = conexao_.Executa(
        "SELECT CAST(SUM(VALOR) AS NUMERIC(14,2)) AS \"TOTAL\", COUNT(*) AS \"QTD\", "
        "MAX(DIA) AS \"DATA\" FROM TIPOS", {});
    ASSERT_EQ(r.campos.size(), 3u);
    EXPECT_EQ(r.campos[0].name, "TOTAL");
    EXPECT_EQ(r.campos[0].type, FieldType::Decimal);
    EXPECT_EQ(r.linhas[0][0], Value(Decimal{99999999999998, 2}));
    EXPECT_EQ(r.campos[1].type, FieldType::LargeInt);
    EXPECT_EQ(r.linhas[0][1], Value(std::int64_t{3}));
    EXPECT_EQ(r.linhas[0][2], Value(QDate(2013, 3, 31)));
}

} // namespace
