/*
 * Checks the databases that BaseExercicio::Cria builds for a year: where the file lies, its
 * dialect and character set, what the program's user may read and write with and without the role,
 * the keys on the name tables, the reduced indexes, and how texts, nulls, amounts and logo bytes
 * written through LoteInsercao read back. The tests read results through Consulta and Valor as the
 * values of the column each statement names V. Each test works on a fresh database in a temporary
 * folder of its own, or on several.
 */
#include "platform/Erro.h"
#include "tests/support/PastaTemporaria.h"
#include "tests/tools/ConsultaIsql.h"
#include "tools/BaseExercicio.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QRandomGenerator>

namespace {

// The ten tables that each must refuse a SELECT from the program's user when the role is not used.
const char* const tabelas[] = {"CADCLI", "LOGO", "CONDIA_TCE", "RECTAB", "FONGRUPO",
                               "VINCODIGO", "DESDIS", "DESPES", "TABCATEC", "TABSUBFUNCAO"};

// `raiz` is declared before `base`, so the folder exists when Cria uses its path and is removed
// only after `base` is destroyed.
struct BaseVazia : ::testing::Test {
    PastaTemporaria raiz;
    BaseExercicio base = BaseExercicio::Cria(raiz.Caminho(), 2013);
};

// The columns that the statements and the inquiry read, each selected once by name.
const char* const colunasLidas =
    "SELECT COUNT(*) AS V FROM CADCLI WHERE CLNT1 || ENDERE || CGC || MEXER IS NOT NULL;"
    "SELECT COUNT(*) AS V FROM LOGO WHERE LOGO IS NOT NULL OR MOSTRA IS NOT NULL;"
    "SELECT COUNT(*) AS V FROM CONDIA_TCE WHERE DATAE IS NOT NULL OR BALCO || CODRE || FONGRUPO || VINGRUPO "
    "|| VINCODIGO || CDFUNCAO || CDSUBFUNCAO || CDCATEC IS NOT NULL OR DEBIT + CREDI + FICHA_DES + PKEMP > 0;"
    "SELECT COUNT(*) AS V FROM RECTAB WHERE CODRE || NOMRE || CODRENUMERO IS NOT NULL;"
    "SELECT COUNT(*) AS V FROM FONGRUPO WHERE FONGRUPO || FONGRUPODESC IS NOT NULL;"
    "SELECT COUNT(*) AS V FROM VINCODIGO WHERE VINGRUPO || VINCODIGO || VINCODIGONOME IS NOT NULL;"
    "SELECT COUNT(*) AS V FROM DESDIS WHERE FICHA > 0 OR FUNCAO || SUBFUNCAO || CATEC IS NOT NULL;"
    "SELECT COUNT(*) AS V FROM DESPES WHERE PKEMP > 0 OR CATEC || CATEC_ANT || CFPRO_ANT IS NOT NULL;"
    "SELECT COUNT(*) AS V FROM TABCATEC WHERE CATEC || NOME IS NOT NULL;"
    "SELECT COUNT(*) AS V FROM TABSUBFUNCAO WHERE SUBFUNCAO || NOME IS NOT NULL;";

TEST_F(BaseVazia, LiesWhereTheProgramLooksWithDialect3AndWin1252)
{
    // The file lies at ARQ<year>/TAVO<year>.FDB under the root.
    EXPECT_EQ(base.Caminho(), raiz.Caminho() + "ARQ2013/TAVO2013.FDB");
    EXPECT_TRUE(QFileInfo::exists(base.Caminho()));
    EXPECT_EQ(Consulta(base, "SELECT MON$SQL_DIALECT AS V FROM MON$DATABASE;"
                             "SELECT TRIM(RDB$CHARACTER_SET_NAME) AS V FROM RDB$DATABASE;"),
              (QStringList{"3", "WIN1252"}));
}

TEST_F(BaseVazia, ProgramUserWithRoleReadsEveryColumnTheStatementsName)
{
    // Passes only when all ten counts run and give 0 on the empty database; an unknown column or a
    // refused SELECT would throw instead.
    EXPECT_EQ(Consulta(base, colunasLidas), QStringList(10, "0"));
}

TEST_F(BaseVazia, ProgramUserWithoutRoleReadsNoTable)
{
    for (const char* tabela : tabelas) {
        try {
            // ComPapel::Nao connects as the program's user without the role.
            Consulta(base, QStringLiteral("SELECT COUNT(*) AS V FROM %1;").arg(tabela), ComPapel::Nao);
            ADD_FAILURE() << tabela << " was readable without the role";
        } catch (const Erro& erro) {
            // The text check makes sure the refusal is a permission error and not some other
            // failure.
            EXPECT_TRUE(erro.Mensagem().contains(QStringLiteral("no permission for SELECT access to TABLE %1").arg(tabela)))
                << erro.what();
        }
    }
}

TEST_F(BaseVazia, RoleMayRefreshTheNumericRevenueCodesAndWriteNothingElse)
{
    // CODRENUMERO starts out null, so only the update can fill it.
    base.Grava(LoteInsercao().Adiciona(Receita{.CODRE = "1112.02.00.00", .NOMRE = "IPTU", .CODRENUMERO = QString()}));

    // The update joins four pieces of the code, positions 1–4, 6–7, 9–10 and 12–13:
    // "1112.02.00.00" becomes "1112" + "02" + "00" + "00" = "1112020000".
    ExecutaComoPrograma(base,
                        "UPDATE RECTAB SET RECTAB.CODRENUMERO = CAST(SUBSTRING(RECTAB.CODRE FROM 1 FOR 4)||  "
                        "SUBSTRING(RECTAB.CODRE FROM 6 FOR 2)||  SUBSTRING(RECTAB.CODRE FROM 9 FOR 2)||  "
                        "SUBSTRING(RECTAB.CODRE FROM 12 FOR 2) AS VARCHAR(13));");
    EXPECT_EQ(Valor(base, "SELECT CODRENUMERO AS V FROM RECTAB;"), "1112020000");

    // An insert, a delete and an update on another table must each fail under the role.
    for (const char* escrita : {"INSERT INTO CONDIA_TCE (BALCO) VALUES ('1');", "DELETE FROM RECTAB;",
                                "UPDATE CADCLI SET MEXER = '2014';"})
        EXPECT_THROW(ExecutaComoPrograma(base, escrita), Erro) << escrita;
}

TEST(BaseExercicio, AnExistingDatabaseIsNeverOverwritten)
{
    PastaTemporaria raiz;
    const BaseExercicio base = BaseExercicio::Cria(raiz.Caminho(), 2013);
    base.Grava(LoteInsercao().Adiciona(Cliente{.CLNT1 = "Primeira", .CGC = "1", .MEXER = "2013"}));

    try {
        BaseExercicio::Cria(raiz.Caminho(), 2013);
        ADD_FAILURE() << "a second database was created over the first";
    } catch (const Erro& erro) {
        EXPECT_TRUE(erro.Mensagem().contains(base.Caminho())) << erro.what();
        // The refusal names the existing file and says in Portuguese that it already exists.
        EXPECT_TRUE(erro.Mensagem().contains(QStringLiteral("já existe"))) << erro.what();
    }
    // The first database still holds its row after the refused second Cria.
    EXPECT_EQ(Valor(base, "SELECT CLNT1 AS V FROM CADCLI;"), "Primeira");
    // Another year gives another file name, so it is created beside the first.
    EXPECT_NO_THROW(BaseExercicio::Cria(raiz.Caminho(), 2012)) << "another year has a file of its own";
}

// A code registered twice in a name table: refused where the table has its key, as in a real
// year; held where the fixture builds the tables without keys. The same name under another
// code is fine either way.
TEST(BaseExercicio, NameTablesKeepOneRowPerCodeUnlessBuiltWithoutKeys)
{
    // Each case holds a batch with the same code twice and a batch with two different codes.
    const struct {
        const char* tabela;
        LoteInsercao duasVezes;
        LoteInsercao outroCodigo;
    } casos[] = {
        {"RECTAB", LoteInsercao().Adiciona(Receita{"1112.02.00.00", "IPTU"}).Adiciona(Receita{"1112.02.00.00", "I.P.T.U."}),
         LoteInsercao().Adiciona(Receita{"1112.02.00.00", "IPTU"}).Adiciona(Receita{"1112-02-00-00", "IPTU"})},
        {"FONGRUPO", LoteInsercao().Adiciona(GrupoFonte{"01", "Tesouro"}).Adiciona(GrupoFonte{"01", "Próprios"}),
         LoteInsercao().Adiciona(GrupoFonte{"01", "Tesouro"}).Adiciona(GrupoFonte{"02", "Tesouro"})},
        {"VINCODIGO",
         LoteInsercao().Adiciona(CodigoAplicacao{"300", "000", "Geral"}).Adiciona(CodigoAplicacao{"300", "000", ""}),
         LoteInsercao().Adiciona(CodigoAplicacao{"300", "000", "Geral"}).Adiciona(CodigoAplicacao{"310", "000", "Geral"})},
        {"TABCATEC",
         LoteInsercao().Adiciona(CategoriaEconomica{"3.1.90.01.00", "A"}).Adiciona(CategoriaEconomica{"3.1.90.01.00", "B"}),
         LoteInsercao().Adiciona(CategoriaEconomica{"3.1.90.01.00", "A"}).Adiciona(CategoriaEconomica{"3.1.90.03.00", "A"})},
        {"TABSUBFUNCAO", LoteInsercao().Adiciona(Subfuncao{"301", "A"}).Adiciona(Subfuncao{"301", "B"}),
         LoteInsercao().Adiciona(Subfuncao{"301", "A"}).Adiciona(Subfuncao{"302", "A"})},
    };
    PastaTemporaria comChaves, semChaves;
    // Each case takes a new year, so every Cria makes a new file in each folder; `ano++` yields
    // the same year for the keyless base before moving on.
    int ano = 2001;
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.tabela);
        const BaseExercicio real = BaseExercicio::Cria(comChaves.Caminho(), ano);
        const BaseExercicio fixture = BaseExercicio::Cria(semChaves.Caminho(), ano++, BaseExercicio::Cadastros::SemChaves);
        try {
            // The duplicate batch fails as a whole, so the keyed base keeps none of its rows.
            real.Grava(caso.duasVezes);
            ADD_FAILURE() << "a second registration of the code was accepted";
        } catch (const Erro& erro) {
            EXPECT_TRUE(erro.Mensagem().contains("PRIMARY")) << erro.what();
        }
        EXPECT_NO_THROW(fixture.Grava(caso.duasVezes));
        EXPECT_NO_THROW(real.Grava(caso.outroCodigo));
        const QString contagem = QStringLiteral("SELECT COUNT(*) AS V FROM %1;").arg(caso.tabela);
        // Keyed base: 0 rows from the refused batch plus 2 from outroCodigo; keyless base: the 2
        // duplicates, since outroCodigo is written only to the keyed one.
        EXPECT_EQ(Valor(real, contagem), "2");
        EXPECT_EQ(Valor(fixture, contagem), "2");
    }
}

// The less indexed shape keeps the journal's date and account indexes and the other name
// tables' keys, and nothing on RECTAB.
TEST_F(BaseVazia, ReducedIndexesLeaveTheJournalItsDateAndAccountOnly)
{
    // One text per index, "TABLE.INDEX", sorted so positions can be checked.
    const QString indices = "SELECT TRIM(RDB$RELATION_NAME) || '.' || TRIM(RDB$INDEX_NAME) AS V FROM RDB$INDICES "
                            "WHERE RDB$RELATION_NAME IN ('CONDIA_TCE', 'RECTAB', 'FONGRUPO', 'DESDIS') "
                            "ORDER BY 1;";
    EXPECT_EQ(Consulta(base, indices).size(), 9);
    base.ReduzIndices();
    const QStringList restantes = Consulta(base, indices);
    // On a wrong count the message lists the indexes that remain.
    ASSERT_EQ(restantes.size(), 4) << restantes.join(' ').toStdString();
    EXPECT_EQ(restantes[0], "CONDIA_TCE.CONDIA_TCE_BALCO");
    EXPECT_EQ(restantes[1], "CONDIA_TCE.CONDIA_TCE_DATAE");
    // DESDIS's key has a name the server generates, so only its prefix is compared.
    EXPECT_TRUE(restantes[2].startsWith("DESDIS.RDB$PRIMARY")) << restantes[2].toStdString();
    EXPECT_EQ(restantes[3], "FONGRUPO.PK_FONGRUPO");
    // Without its key, RECTAB takes a second registration of a code.
    EXPECT_NO_THROW(base.Grava(LoteInsercao()
                                   .Adiciona(Receita{"1112.02.00.00", "IPTU"})
                                   .Adiciona(Receita{"1112.02.00.00", "I.P.T.U."})));
}

TEST_F(BaseVazia, AccentedTextsReadBackUnchanged)
{
    const Cliente cliente{.CLNT1 = "Prefeitura Municipal de São João d'Aliança",
                          .ENDERE = "Praça Açaí, nº 1 — Conceição",
                          .CGC = "57.318.426/0001-05",
                          .MEXER = "2013"};
    // The long dash and the euro sign are in Windows-1252, so these texts convert and are stored.
    base.Grava(LoteInsercao().Adiciona(cliente).Adiciona(
        CategoriaEconomica{.CATEC = "3.3.90.30.00", .NOME = "Material de Consumo — Saúde €"}));

    EXPECT_EQ(Consulta(base, "SELECT CLNT1 AS V FROM CADCLI; SELECT ENDERE AS V FROM CADCLI;"
                             "SELECT NOME AS V FROM TABCATEC;"),
              (QStringList{cliente.CLNT1, cliente.ENDERE, "Material de Consumo — Saúde €"}));
    // Stored as WIN1252 bytes, one per character, as the program's connection reads them.
    EXPECT_EQ(Valor(base, "SELECT OCTET_LENGTH(CLNT1) AS V FROM CADCLI;"), QString::number(cliente.CLNT1.size()));
}

TEST_F(BaseVazia, ABatchIsWrittenWholeOrNotAtAll)
{
    LoteInsercao lote;
    // Ω has no Windows-1252 byte, so the second row cannot be written.
    lote.Adiciona(GrupoFonte{.FONGRUPO = "01", .FONGRUPODESC = "Tesouro"})
        .Adiciona(GrupoFonte{.FONGRUPO = "02", .FONGRUPODESC = "Fora do Windows-1252: Ω"});

    EXPECT_THROW(base.Grava(lote), Erro);
    // A count of 0 shows the first row was not kept either.
    EXPECT_EQ(Valor(base, "SELECT COUNT(*) AS V FROM FONGRUPO;"), "0");
}

TEST_F(BaseVazia, NullsAndEmptyTextsStayApart)
{
    base.Grava(LoteInsercao()
                   .Adiciona(LancamentoDiario{.DATAE = QDate(2013, 3, 31),
                                              .BALCO = "622130100",
                                              .VINGRUPO = "310",
                                              .VINCODIGO = "",
                                              .DEBIT = Quantia::Nula(),
                                              .CREDI = 10,
                                              .CDFUNCAO = "10",
                                              .PKEMP = 7})
                   .Adiciona(Receita{.CODRE = "1722.01.01.00", .NOMRE = "Cota-Parte do ICMS"}));

    // '[' || NULL || ']' is NULL in SQL, so "[]" shows VINCODIGO was stored as an empty text, not
    // null; CODE, CDSUBFUNCAO and FICHA_DES were never given and stay null, DEBIT is null from
    // Quantia::Nula, and RECTAB's CODRENUMERO comes out as "1722010100" from the code's digits
    // although it was not given.
    EXPECT_EQ(Consulta(base, "SELECT DATAE AS V FROM CONDIA_TCE; SELECT CODRE AS V FROM CONDIA_TCE;"
                             "SELECT '[' || VINCODIGO || ']' AS V FROM CONDIA_TCE; SELECT DEBIT AS V FROM CONDIA_TCE;"
                             "SELECT CREDI AS V FROM CONDIA_TCE; SELECT CDSUBFUNCAO AS V FROM CONDIA_TCE;"
                             "SELECT FICHA_DES AS V FROM CONDIA_TCE; SELECT PKEMP AS V FROM CONDIA_TCE;"
                             "SELECT CODRENUMERO AS V FROM RECTAB;"),
              (QStringList{"2013-03-31 00:00:00.0000", "<null>", "[]", "<null>", "10.00", "<null>", "<null>", "7",
                           "1722010100"}));
}

TEST_F(BaseVazia, AmountsAreStoredToTheCent)
{
    struct Caso {
        Quantia quantia;
        const char* gravada;
    };
    // 0.125 is stored as 0.13; the long amount is given as text and kept to all 18 digits;
    // Centavos(-123456) is −1234.56.
    const Caso casos[] = {{100, "100.00"},
                          {1234567.89, "1234567.89"},
                          {0.125, "0.13"},
                          {-0.01, "-0.01"},
                          {"1234567890123456.78", "1234567890123456.78"},
                          {"-5", "-5.00"},
                          {Quantia::Centavos(-123456), "-1234.56"}};
    LoteInsercao lote;
    for (const Caso& caso : casos)
        lote.Adiciona(LancamentoDiario{.DATAE = QDate(2013, 1, 2), .BALCO = "621200000", .CREDI = caso.quantia});
    base.Grava(lote);

    QStringList esperadas;
    for (const Caso& caso : casos)
        esperadas << caso.gravada;
    // isql pads the values, so each is trimmed before comparing.
    QStringList gravadas = Consulta(base, "SELECT CREDI AS V FROM CONDIA_TCE;");
    for (QString& gravada : gravadas)
        gravada = gravada.trimmed();
    EXPECT_EQ(gravadas, esperadas);
}

TEST(Quantia, RefusesTextsThatAreNoAmountToTheCent)
{
    // A comma, three decimals, an empty text, a prefix, an exponent and a point without decimals
    // are each refused.
    for (const char* texto : {"12,50", "1.234", "", "R$ 10", "1e3", "10."})
        EXPECT_THROW(Quantia{texto}, Erro) << texto;
}

TEST_F(BaseVazia, LogoBytesReadBackWhole)
{
    // Larger than one binary literal, so the image is stored in several pieces.
    QByteArray imagem(40000, Qt::Uninitialized);
    // A fixed seed gives the same bytes on every run.
    QRandomGenerator gerador(2013);
    for (char& byte : imagem)
        byte = static_cast<char>(gerador.bounded(256));
    base.Grava(LoteInsercao().Adiciona(Logotipo{.LOGO = imagem}));

    // A VARCHAR holds at most 32 KB, so the blob is read back in two halves (isql shows hex).
    const QStringList metades =
        Consulta(base, "SELECT CAST(SUBSTRING(LOGO FROM 1 FOR 20000) AS VARCHAR(20000) CHARACTER SET OCTETS) AS V "
                       "FROM LOGO; SELECT CAST(SUBSTRING(LOGO FROM 20001) AS VARCHAR(20000) CHARACTER SET OCTETS) "
                       "AS V FROM LOGO;");
    ASSERT_EQ(metades.size(), 2);
    // The two hex halves joined and decoded must give back all 40000 bytes.
    EXPECT_EQ(QByteArray::fromHex((metades[0] + metades[1]).toLatin1()), imagem);
    // isql's UTF-8 session pads CHAR(1) to four bytes.
    EXPECT_EQ(Valor(base, "SELECT MOSTRA AS V FROM LOGO;").trimmed(), "S");
}

} // namespace
