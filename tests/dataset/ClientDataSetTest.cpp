// Definitions, editing, field access, loading and aggregates of the client dataset.
#include "dataset/ClientDataSet.h"
#include "platform/Erro.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <optional>

namespace {

// The row table of a statement: section, row number, code, caption and money.
void DefineTabelaQuadro(TClientDataSet& cds)
{
    cds.AddFieldDef("QUADRO", FieldType::Integer);
    cds.AddFieldDef("SEQ", FieldType::Integer);
    cds.AddFieldDef("RECEITA", FieldType::String, 13);
    cds.AddFieldDef("TITULO", FieldType::String, 255);
    cds.AddFieldDef("ACUMULADO", FieldType::Float);
    // CreateDataSet comes after every AddFieldDef because definitions are refused once the table
    // is open.
    cds.CreateDataSet();
}

// Appends and posts one row with QUADRO fixed at 1 and TITULO left null; each call leaves the
// table in Browse state.
void IncluiLinha(TClientDataSet& cds, int seq, const QString& receita, double acumulado)
{
    cds.Append();
    cds.FieldByName("QUADRO").SetAsInteger(1);
    cds.FieldByName("SEQ").SetAsInteger(seq);
    cds.FieldByName("RECEITA").SetAsString(receita);
    cds.FieldByName("ACUMULADO").SetAsFloat(acumulado);
    cds.Post();
}

// Walks First to Eof, so the list follows the current order, index or insertion, and the cursor is
// left at the end; First also posts any pending row.
QStringList Receitas(TClientDataSet& cds)
{
    QStringList lista;
    for (cds.First(); !cds.Eof(); cds.Next())
        lista << cds.FieldByName("RECEITA").AsString();
    return lista;
}

// Returns the message of an ErroDataSet thrown by acao, or an empty string when acao returns
// normally; other exception types pass through to the test.
QString MensagemDe(const std::function<void()>& acao)
{
    try {
        acao();
    } catch (const ErroDataSet& e) {
        return e.Mensagem();
    }
    return QString();
}

// Hands out prepared results and remembers the command texts it was given.
class ProvedorDeTeste : public DataProvider {
public:
    // Assigned to the caller's outputs on each FetchAll, so a test can change them between opens.
    std::vector<FieldDef> campos;
    std::vector<std::vector<Value>> linhas;
    // Every command text received, in call order, recorded even when the fetch then fails.
    QStringList comandos;
    // When set, FetchAll throws before writing defs or rows.
    bool falha = false;

    // Replaces defs and rows wholesale by assignment rather than appending.
    void FetchAll(const QString& commandText, std::vector<FieldDef>& defs,
                  std::vector<std::vector<Value>>& rows) override
    {
        comandos << commandText;
        if (falha)
            throw ErroBancoDados(QStringLiteral("Dynamic SQL Error"));
        defs = campos;
        rows = linhas;
    }
};

}  // namespace

// Before any definition, Open, CreateDataSet and First throw while RecordCount and Eof still
// answer, with 0 and true.
TEST(ClientDataSetDefinicoes, TableMustBeDefinedAndCreatedBeforeUse)
{
    TClientDataSet cds;
    EXPECT_THROW(cds.Open(), ErroDataSet);
    EXPECT_THROW(cds.CreateDataSet(), ErroDataSet);
    EXPECT_THROW(cds.First(), ErroDataSet);
    EXPECT_EQ(cds.RecordCount(), 0);
    EXPECT_TRUE(cds.Eof());

    cds.AddFieldDef("SEQ", FieldType::Integer);
    // Names clash without regard to case, so seq repeats SEQ even with another type.
    EXPECT_THROW(cds.AddFieldDef("seq", FieldType::String, 3), ErroDataSet);
    cds.CreateDataSet();
    EXPECT_TRUE(cds.Active());
    EXPECT_EQ(cds.GetState(), TClientDataSet::State::Browse);
    EXPECT_EQ(cds.FieldCount(), 1);
    // Definitions are frozen once the table is active.
    EXPECT_THROW(cds.AddFieldDef("OUTRO", FieldType::Integer), ErroDataSet);
    EXPECT_THROW(cds.ClearFieldDefs(), ErroDataSet);   // open
}

TEST(ClientDataSetDefinicoes, CloseAndOpenKeepDefinitionsAndRows)
{
    TClientDataSet cds;
    DefineTabelaQuadro(cds);
    IncluiLinha(cds, 4, "1112", 10.5);
    IncluiLinha(cds, 4, "1113", 20.25);
    cds.Close();
    EXPECT_FALSE(cds.Active());
    EXPECT_EQ(cds.GetState(), TClientDataSet::State::Inactive);
    // Fields cannot be read while closed, though the five definitions and both rows survive until
    // Open.
    EXPECT_THROW(cds.FieldByName("SEQ").AsInteger(), ErroDataSet);
    EXPECT_EQ(cds.FieldDefCount(), 5);

    cds.Open();
    cds.Open();   // no effect when open
    EXPECT_EQ(cds.RecordCount(), 2);
    EXPECT_EQ(Receitas(cds), (QStringList{"1112", "1113"}));
    cds.Last();
    EXPECT_DOUBLE_EQ(cds.FieldByName("ACUMULADO").AsFloat(), 20.25);
}

TEST(ClientDataSetDefinicoes, EmptyingKeepsDefinitionsAndTheTableReusable)
{
    TClientDataSet cds;
    DefineTabelaQuadro(cds);
    // The index set before any row is kept up to date as rows are appended.
    cds.SetIndexFieldNames("QUADRO;SEQ;RECEITA");
    IncluiLinha(cds, 4, "1112", 1);
    IncluiLinha(cds, 4, "1113", 2);
    ASSERT_TRUE(cds.Locate("QUADRO;RECEITA", {1, "1112"}));

    cds.EmptyDataSet();
    EXPECT_EQ(cds.RecordCount(), 0);
    EXPECT_EQ(cds.FieldDefCount(), 5);
    EXPECT_TRUE(cds.Active());
    EXPECT_FALSE(cds.Locate("QUADRO;RECEITA", {1, "1112"}));   // the index forgot the old rows

    IncluiLinha(cds, 11, "1931", 3);
    IncluiLinha(cds, 4, "1112", 4);
    // Under the index QUADRO;SEQ;RECEITA the row with SEQ 4 comes before the one with SEQ 11,
    // although it was appended later.
    EXPECT_EQ(Receitas(cds), (QStringList{"1112", "1931"}));
    ASSERT_TRUE(cds.Locate("QUADRO;RECEITA", {1, "1112"}));
    EXPECT_DOUBLE_EQ(cds.FieldByName("ACUMULADO").AsFloat(), 4);

    cds.Close();
    cds.EmptyDataSet();   // a closed table empties too
    cds.Open();
    EXPECT_EQ(cds.RecordCount(), 0);
}

TEST(ClientDataSetCampos, NamesAreFoundWithoutRegardToCase)
{
    TClientDataSet cds;
    DefineTabelaQuadro(cds);
    IncluiLinha(cds, 4, "1112", 1);
    EXPECT_EQ(cds.FieldByName("receita").AsString(), QStringLiteral("1112"));
    // Surrounding spaces are trimmed and FieldName gives the name as defined, not as asked.
    EXPECT_EQ(cds.FieldByName(" Receita ").FieldName(), QStringLiteral("RECEITA"));
    EXPECT_TRUE(cds.FieldExists("Titulo"));
    EXPECT_FALSE(cds.FieldExists("VALOR"));

    // The message names the missing field and carries the Portuguese text the application shows.
    const QString mensagem = MensagemDe([&] { cds.FieldByName("VALOR_X"); });
    EXPECT_TRUE(mensagem.contains("VALOR_X")) << mensagem.toStdString();
    EXPECT_TRUE(mensagem.contains(QString::fromUtf8("não encontrado"))) << mensagem.toStdString();
}

TEST(ClientDataSetCampos, NullReadsAsZeroOrEmptyInEveryType)
{
    TClientDataSet cds;
    const FieldType tipos[] = {FieldType::Integer, FieldType::LargeInt, FieldType::Float,  FieldType::String,
                               FieldType::Decimal, FieldType::Date,     FieldType::TimeStamp};
    for (std::size_t i = 0; i < std::size(tipos); ++i)
        cds.AddFieldDef(QStringLiteral("C%1").arg(i), tipos[i], tipos[i] == FieldType::Decimal ? 2 : 10);
    cds.CreateDataSet();
    cds.Append();
    // Posting right after Append leaves every column null.
    cds.Post();
    for (int i = 0; i < cds.FieldCount(); ++i) {
        TField campo = cds.Fields(i);
        EXPECT_TRUE(campo.IsNull()) << i;
        EXPECT_EQ(campo.AsString(), QString()) << i;
        EXPECT_EQ(campo.AsValue(), Value()) << i;
    }
    // Only the first five types, Integer through Decimal, are read as numbers here; Date and
    // TimeStamp are left out.
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(cds.Fields(i).AsFloat(), 0.0) << i;
        EXPECT_EQ(cds.Fields(i).AsInteger(), 0) << i;
    }
    // Seven fields sit at indexes 0 to 6, so 7 is out of range.
    EXPECT_THROW(cds.Fields(7), ErroDataSet);
}

TEST(ClientDataSetCampos, TextIsCutToTheFieldWidthInCharacters)
{
    struct Caso {
        int largura;
        const char* escrito;
        const char* guardado;
    };
    // Widths count characters, not UTF-8 bytes: São Paulo cut to 3 keeps São although the ã takes
    // two bytes, and the 13 accented letters fill width 13 exactly. Width 0 means no cut.
    const Caso casos[] = {
        {3, "São Paulo", "São"},
        {13, "ÇÃÉÍÓÚÂÊÔÀÜçã-ção", "ÇÃÉÍÓÚÂÊÔÀÜçã"},
        {5, "Saúde", "Saúde"},
        {5, "", ""},
        {0, "sem limite de largura", "sem limite de largura"},
    };
    for (const Caso& c : casos) {
        TClientDataSet cds;
        cds.AddFieldDef("TEXTO", FieldType::String, c.largura);
        cds.CreateDataSet();
        cds.Append();
        cds.FieldByName("TEXTO").SetAsString(QString::fromUtf8(c.escrito));
        cds.Post();
        EXPECT_EQ(cds.FieldByName("TEXTO").AsString(), QString::fromUtf8(c.guardado)) << c.escrito;
    }
}

TEST(ClientDataSetCampos, WrittenValuesTakeTheFieldsType)
{
    TClientDataSet cds;
    cds.AddFieldDef("INTEIRO", FieldType::Integer);
    cds.AddFieldDef("VALOR", FieldType::Decimal, 2);
    cds.AddFieldDef("TEXTO", FieldType::String, 10);
    cds.AddFieldDef("DATA", FieldType::Date);
    cds.CreateDataSet();
    cds.Append();
    TField inteiro = cds.FieldByName("INTEIRO");
    TField valor = cds.FieldByName("VALOR");
    TField texto = cds.FieldByName("TEXTO");

    // Text is parsed as a number, so 0042 is stored as 42.
    inteiro.SetAsString("0042");
    EXPECT_EQ(inteiro.AsValue(), Value(42));
    // 2.5 is rounded to 3, not truncated to 2.
    inteiro.SetAsFloat(2.5);
    EXPECT_EQ(inteiro.AsInteger(), 3);
    // Empty text clears the field to null instead of failing.
    inteiro.SetAsString("");
    EXPECT_TRUE(inteiro.IsNull());
    // Text with no number and values outside the Integer range such as 2^40 are refused with
    // ErroConversao rather than cut.
    EXPECT_THROW(inteiro.SetAsString("doze"), ErroConversao);
    EXPECT_THROW(inteiro.SetValue(Value(std::int64_t{1} << 40)), ErroConversao);

    valor.SetAsFloat(1.005);   // the decimal the double stands for, halves away from zero
    EXPECT_EQ(valor.AsValue(), Value(Decimal{101, 2}));
    // -0.125 lies exactly halfway at scale 2 and becomes -0.13, away from zero.
    valor.SetAsFloat(-0.125);
    EXPECT_EQ(valor.AsValue(), Value(Decimal{-13, 2}));
    // 123.456 at scale 3 is rescaled to the field's scale 2: 12345.6 rounds to 12346, that is
    // 123.46.
    valor.SetValue(Decimal{123456, 3});
    EXPECT_EQ(valor.AsValue(), Value(Decimal{12346, 2}));
    // A fourteen-digit unscaled value goes in as text and comes back as the same text.
    valor.SetAsString("999999999999.99");
    EXPECT_EQ(valor.AsString(), QStringLiteral("999999999999.99"));

    // A number written to a String field is stored as its text.
    texto.SetAsInteger(7);
    EXPECT_EQ(texto.AsValue(), Value("7"));
    // Dates are read from day.month.year text.
    cds.FieldByName("DATA").SetAsString("31.03.2013");
    EXPECT_EQ(cds.FieldByName("DATA").AsDate(), QDate(2013, 3, 31));
    cds.Post();
}

TEST(ClientDataSetEdicao, WritesNeedAppendOrEditState)
{
    TClientDataSet cds;
    DefineTabelaQuadro(cds);
    // Writes throw in Browse state, here on an empty table and below on a posted row.
    EXPECT_THROW(cds.FieldByName("SEQ").SetAsInteger(1), ErroDataSet);
    EXPECT_THROW(cds.Post(), ErroDataSet);
    EXPECT_THROW(cds.Edit(), ErroDataSet);     // no current row
    // An empty table has no row to delete.
    EXPECT_THROW(cds.Delete(), ErroDataSet);

    IncluiLinha(cds, 4, "1112", 1);
    EXPECT_THROW(cds.FieldByName("SEQ").SetAsInteger(5), ErroDataSet);
    cds.Edit();
    EXPECT_EQ(cds.GetState(), TClientDataSet::State::Edit);
    cds.FieldByName("SEQ").SetAsInteger(5);
    cds.Post();
    EXPECT_EQ(cds.GetState(), TClientDataSet::State::Browse);
    EXPECT_EQ(cds.FieldByName("SEQ").AsInteger(), 5);
}

TEST(ClientDataSetEdicao, CancelDiscardsTheAppendOrTheEdit)
{
    TClientDataSet cds;
    DefineTabelaQuadro(cds);
    IncluiLinha(cds, 4, "1112", 1);

    cds.Append();
    EXPECT_EQ(cds.GetState(), TClientDataSet::State::Insert);
    cds.FieldByName("RECEITA").SetAsString("9999");
    // Cancel in Insert state drops the appended row and the current row is again the one posted
    // before.
    cds.Cancel();
    EXPECT_EQ(cds.RecordCount(), 1);
    EXPECT_EQ(cds.FieldByName("RECEITA").AsString(), QStringLiteral("1112"));
    EXPECT_FALSE(cds.Locate("RECEITA", {"9999"}));

    cds.Edit();
    cds.FieldByName("RECEITA").SetAsString("2222");
    // Cancel in Edit state restores the values the row had before Edit.
    cds.Cancel();
    EXPECT_EQ(cds.FieldByName("RECEITA").AsString(), QStringLiteral("1112"));
    EXPECT_FALSE(cds.Locate("RECEITA", {"2222"}));
}

TEST(ClientDataSetEdicao, MovingPostsThePendingRow)
{
    TClientDataSet cds;
    DefineTabelaQuadro(cds);
    IncluiLinha(cds, 4, "1112", 1);
    cds.Append();
    cds.FieldByName("RECEITA").SetAsString("1113");
    // Moving the cursor posts the pending insert, so 1113 counts as a row.
    cds.First();
    EXPECT_EQ(cds.GetState(), TClientDataSet::State::Browse);
    EXPECT_EQ(cds.RecordCount(), 2);

    cds.Close();   // closing drops what was not posted
    cds.Open();
    // This edit is dropped by Close, while 1113, posted by First, survives the reopen.
    cds.Edit();
    cds.FieldByName("RECEITA").SetAsString("XXXX");
    cds.Close();
    cds.Open();
    EXPECT_EQ(Receitas(cds), (QStringList{"1112", "1113"}));
}

TEST(ClientDataSetEdicao, RequiredFieldMustHaveAValueToPost)
{
    TClientDataSet cds;
    // The fourth argument true makes CODIGO required.
    cds.AddFieldDef("CODIGO", FieldType::String, 5, true);
    cds.CreateDataSet();
    cds.Append();
    // Post refuses the null required field, names it, and stays in Insert so the row can still be
    // completed.
    const QString mensagem = MensagemDe([&] { cds.Post(); });
    EXPECT_TRUE(mensagem.contains("CODIGO")) << mensagem.toStdString();
    EXPECT_EQ(cds.GetState(), TClientDataSet::State::Insert);
    cds.FieldByName("CODIGO").SetAsString("A");
    cds.Post();
    EXPECT_EQ(cds.RecordCount(), 1);
}

TEST(ClientDataSetEdicao, DeleteMovesToTheFollowingRow)
{
    TClientDataSet cds;
    DefineTabelaQuadro(cds);
    for (const char* receita : {"A", "B", "C"})
        IncluiLinha(cds, 1, receita, 0);
    // Locate moves the cursor to B, the middle row.
    ASSERT_TRUE(cds.Locate("RECEITA", {"B"}));
    // With B gone the row after it, C, becomes current.
    cds.Delete();
    EXPECT_EQ(cds.FieldByName("RECEITA").AsString(), QStringLiteral("C"));
    EXPECT_FALSE(cds.Locate("RECEITA", {"B"}));
    cds.Delete();   // the last row: the one before it becomes current
    EXPECT_EQ(cds.FieldByName("RECEITA").AsString(), QStringLiteral("A"));
    cds.Delete();
    EXPECT_EQ(cds.RecordCount(), 0);
    EXPECT_TRUE(cds.Eof());
    // With no rows left Delete throws.
    EXPECT_THROW(cds.Delete(), ErroDataSet);
}

TEST(ClientDataSetNavegacao, FirstNextPriorLastAndPositions)
{
    TClientDataSet cds;
    DefineTabelaQuadro(cds);
    // RecNo is 1-based; 0 means there is no current row.
    cds.First();
    EXPECT_TRUE(cds.Eof());
    EXPECT_TRUE(cds.Bof());
    EXPECT_EQ(cds.RecNo(), 0);

    for (const char* receita : {"A", "B", "C"})
        IncluiLinha(cds, 1, receita, 0);
    cds.First();
    EXPECT_TRUE(cds.Bof());
    EXPECT_FALSE(cds.Eof());
    EXPECT_EQ(cds.RecNo(), 1);
    cds.Next();
    cds.Next();
    EXPECT_EQ(cds.RecNo(), 3);
    EXPECT_FALSE(cds.Eof());
    // Next past the last row sets Eof but keeps C as the current row.
    cds.Next();
    EXPECT_TRUE(cds.Eof());
    EXPECT_EQ(cds.FieldByName("RECEITA").AsString(), QStringLiteral("C"));
    cds.Prior();
    cds.Prior();
    EXPECT_EQ(cds.FieldByName("RECEITA").AsString(), QStringLiteral("A"));
    // Prior past the first row sets Bof and keeps A current.
    cds.Prior();
    EXPECT_TRUE(cds.Bof());
    // Unlike reaching row 3 by Next, Last also sets Eof.
    cds.Last();
    EXPECT_EQ(cds.RecNo(), 3);
    EXPECT_TRUE(cds.Eof());
}

TEST(ClientDataSetSoma, DecimalSumsAreExact)
{
    struct Caso {
        std::vector<Decimal> parcelas;
        Value esperado;
    };
    // Each Decimal is an unscaled integer with a scale: {99999999999999, 2} is 999999999999.99 and
    // adding 0.01 gives exactly 1000000000000.00. A total of zero keeps scale 2 and is not null.
    const Caso casos[] = {
        {{{99999999999999, 2}, {1, 2}}, Value(Decimal{100000000000000, 2})},
        {{{-1, 2}, {1, 2}, {-550, 2}}, Value(Decimal{-550, 2})},
        {{{10, 2}, {20, 2}, {-30, 2}}, Value(Decimal{0, 2})},
        {{}, Value()},   // no value: null, an empty total
    };
    for (const Caso& c : casos) {
        TClientDataSet cds;
        cds.AddFieldDef("EMPENHADO", FieldType::Decimal, 2);
        cds.CreateDataSet();
        for (const Decimal& parcela : c.parcelas) {
            cds.Append();
            cds.FieldByName("EMPENHADO").SetValue(parcela);
            cds.Post();
        }
        cds.Append();   // a null row counts for nothing
        cds.Post();
        EXPECT_EQ(cds.Sum("EMPENHADO"), c.esperado) << c.esperado.AsString().toStdString();
    }
}

TEST(ClientDataSetSoma, IntegerAndFloatFieldsIgnoringTheFilter)
{
    TClientDataSet cds;
    cds.AddFieldDef("SEQ", FieldType::Integer);
    cds.AddFieldDef("VALOR", FieldType::Float);
    cds.AddFieldDef("NOME", FieldType::String, 10);
    cds.CreateDataSet();
    for (int i = 1; i <= 4; ++i) {
        cds.Append();
        cds.FieldByName("SEQ").SetAsInteger(i);
        cds.FieldByName("VALOR").SetAsFloat(i * 0.5);
        cds.Post();
    }
    // The filter keeps only SEQ 1, yet Sum adds all four rows: 1+2+3+4 = 10 and 0.5+1+1.5+2 = 5.0.
    cds.SetFilter("SEQ = 1");
    cds.SetFiltered(true);
    // Integer sums come back as 64-bit integers.
    EXPECT_EQ(cds.Sum("SEQ"), Value(std::int64_t{10}));
    EXPECT_EQ(cds.Sum("valor"), Value(5.0));
    // Only numeric fields can be summed; a text field and an unknown name both throw.
    EXPECT_THROW(cds.Sum("NOME"), ErroDataSet);
    EXPECT_THROW(cds.Sum("NADA"), ErroDataSet);
    cds.Close();
    // A closed table sums to null instead of throwing.
    EXPECT_EQ(cds.Sum("SEQ"), Value());
}

TEST(ClientDataSetSoma, OverflowIsReportedNotWrapped)
{
    TClientDataSet cds;
    cds.AddFieldDef("TOTAL", FieldType::LargeInt);
    cds.CreateDataSet();
    for (int i = 0; i < 2; ++i) {
        cds.Append();
        // Two copies of INT64_MAX need 2^64 - 2, which wrapped would read as -2, so Sum must
        // throw.
        cds.FieldByName("TOTAL").SetValue(std::numeric_limits<std::int64_t>::max());
        cds.Post();
    }
    EXPECT_THROW(cds.Sum("TOTAL"), ErroDataSet);
}

TEST(ClientDataSetSoma, OnlyTheTotalMustFitNotEveryPartialSum)
{
    constexpr std::int64_t maior = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t menor = std::numeric_limits<std::int64_t>::min();
    struct Caso {
        std::vector<std::int64_t> parcelas;
        std::optional<std::int64_t> total;   // empty: the sum is refused
    };
    // Worked totals: max + max + min + min = 2(max + min) = -2; 3max + min = 2^64 - 3, above max;
    // 2min + max = -2^63 - 1, below min; min - 1 is already out. The first case reaches max + 1
    // after two rows yet ends at max - 1, inside the range.
    const Caso casos[] = {
        {{maior, 1, -2}, maior - 1},              // passes above the range and comes back
        {{menor, -1, 2}, menor + 1},              // passes below it and comes back
        {{maior, maior, menor, menor}, -2},       // two whole turns up and down
        {{menor, 0}, menor},
        {{maior, -1, 1}, maior},
        {{menor, -1}, std::nullopt},
        {{maior, maior, maior, menor}, std::nullopt},
        {{menor, menor, maior}, std::nullopt},
    };
    for (const Caso& c : casos) {
        TClientDataSet cds;
        cds.AddFieldDef("TOTAL", FieldType::LargeInt);
        cds.AddFieldDef("EMPENHADO", FieldType::Decimal, 2);
        cds.CreateDataSet();
        for (const std::int64_t parcela : c.parcelas) {
            cds.Append();
            cds.FieldByName("TOTAL").SetValue(parcela);
            // The same integers as Decimals at scale 2 must get the same verdict, so Decimal sums
            // follow the same rule.
            cds.FieldByName("EMPENHADO").SetValue(Decimal{parcela, 2});
            cds.Post();
        }
        if (c.total) {
            EXPECT_EQ(cds.Sum("TOTAL"), Value(*c.total)) << *c.total;
            EXPECT_EQ(cds.Sum("EMPENHADO"), Value(Decimal{*c.total, 2})) << *c.total;
        } else {
            EXPECT_THROW(cds.Sum("TOTAL"), ErroDataSet) << c.parcelas.size();
            EXPECT_THROW(cds.Sum("EMPENHADO"), ErroDataSet) << c.parcelas.size();
        }
    }
}

TEST(ClientDataSetCampos, DecimalsChangeScaleExactlyAtTheEdgesOfTheRange)
{
    constexpr std::int64_t maior = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t menor = std::numeric_limits<std::int64_t>::min();
    struct Caso {
        Decimal escrito;
        int escala;                         // of the field
        std::optional<std::int64_t> guardado;   // unscaled at the field's scale; empty: refused
    };
    // Raising the scale multiplies: menor times 10 overflows, while -922337203685477580 times 10 =
    // -9223372036854775800 still fits above -9223372036854775808, and 922337203685477581 times 10
    // passes 9223372036854775807. 1 at scale 18 is 10^18 but at 19 needs 10^19. Zero fits at any
    // scale. Lowering divides and rounds halves away from zero: -125 at scale 3 is -0.125, giving
    // -13 at scale 2; 124 gives 12. menor at scale 38 seen at scale 2 is far below 0.005 and
    // becomes 0.
    const Caso casos[] = {
        {{menor, 2}, 2, menor},
        {{menor, 0}, 1, std::nullopt},
        {{-922337203685477580, 0}, 1, -9223372036854775800},
        {{922337203685477580, 0}, 1, 9223372036854775800},
        {{922337203685477581, 0}, 1, std::nullopt},
        {{1, 0}, 18, 1000000000000000000},
        {{1, 0}, 19, std::nullopt},
        {{0, 0}, 30, 0},
        {{menor, 19}, 0, -1},                    // -0.92...: cut by 10^19, rounds away from zero
        {{maior, 19}, 0, 1},
        {{4999999999999999999, 19}, 0, 0},
        {{5000000000000000000, 19}, 0, 1},
        {{-5000000000000000000, 19}, 0, -1},
        {{maior, 20}, 0, 0},                     // below a tenth of the last place kept
        {{menor, 38}, 2, 0},
        {{-125, 3}, 2, -13},
        {{125, 3}, 2, 13},
        {{124, 3}, 2, 12},
    };
    for (const Caso& c : casos) {
        TClientDataSet cds;
        cds.AddFieldDef("VALOR", FieldType::Decimal, c.escala);
        cds.CreateDataSet();
        cds.Append();
        TField valor = cds.FieldByName("VALOR");
        // The value must arrive at the field's scale, not at the scale it was written with.
        if (c.guardado) {
            valor.SetValue(c.escrito);
            EXPECT_EQ(valor.AsValue(), Value(Decimal{*c.guardado, c.escala}))
                << c.escrito.unscaled << " / 10^" << c.escrito.scale << " at scale " << c.escala;
        } else {
            // Out of range values are refused with ErroConversao instead of wrapping.
            EXPECT_THROW(valor.SetValue(c.escrito), ErroConversao)
                << c.escrito.unscaled << " / 10^" << c.escrito.scale << " at scale " << c.escala;
        }
    }
}

TEST(ClientDataSetProvedor, OpenFetchesDefinitionsAndRowsReplacingThem)
{
    ProvedorDeTeste provedor;
    // Each FieldDef is name, type and size, the size being the scale for Decimal.
    provedor.campos = {{"CODRE", FieldType::String, 13}, {"ACUMULADO", FieldType::Decimal, 2}};
    provedor.linhas = {{"1112", Decimal{12345, 2}}, {"1113", Value()}};
    TClientDataSet cds;
    cds.SetProvider(&provedor);
    cds.SetCommandText("SELECT 1");
    cds.Open();
    // Open passes the command text to the provider once.
    EXPECT_EQ(provedor.comandos, QStringList{"SELECT 1"});
    EXPECT_EQ(cds.FieldDefCount(), 2);
    EXPECT_EQ(cds.RecordCount(), 2);
    EXPECT_EQ(cds.FieldByName("CODRE").AsString(), QStringLiteral("1112"));
    // Decimal 12345 at scale 2 reads as 123.45.
    EXPECT_DOUBLE_EQ(cds.FieldByName("ACUMULADO").AsFloat(), 123.45);

    cds.Close();
    EXPECT_EQ(cds.FieldDefCount(), 2);   // closing keeps them
    provedor.campos = {{"X", FieldType::Integer, 0}};
    provedor.linhas = {{1}, {2}, {3}};
    cds.SetCommandText("SELECT 2");
    // The second Open replaces the definitions with the provider's, so CODRE disappears.
    cds.Open();
    EXPECT_EQ(cds.FieldDefCount(), 1);
    EXPECT_EQ(cds.RecordCount(), 3);
    EXPECT_FALSE(cds.FieldExists("CODRE"));
}

TEST(ClientDataSetProvedor, ProviderErrorPropagatesAndLeavesItClosed)
{
    ProvedorDeTeste provedor;
    provedor.falha = true;
    TClientDataSet cds;
    cds.SetProvider(&provedor);
    // The provider's ErroBancoDados reaches the caller as it is, not wrapped in ErroDataSet.
    EXPECT_THROW(cds.Open(), ErroBancoDados);
    EXPECT_FALSE(cds.Active());
    EXPECT_EQ(cds.GetState(), TClientDataSet::State::Inactive);
}

TEST(ClientDataSetProvedor, LoadedRowsAreCheckedAndTakeTheFieldTypes)
{
    TClientDataSet cds;
    // The second column repeats NOME and is renamed NOME_1; Saúde is cut to width 3 and the text
    // 07 becomes the integer 7.
    cds.LoadRows({{"NOME", FieldType::String, 3}, {"NOME", FieldType::Integer, 0}}, {{"Saúde", "07"}});
    EXPECT_TRUE(cds.Active());
    EXPECT_EQ(cds.FieldByName("NOME").AsString(), QString::fromUtf8("Saú"));
    EXPECT_EQ(cds.FieldByName("NOME_1").AsValue(), Value(7));   // a repeated column name

    // A row with two values for a one-column table is refused.
    EXPECT_THROW(cds.LoadRows({{"A", FieldType::Integer, 0}}, {{1}, {1, 2}}), ErroDataSet);
    EXPECT_EQ(cds.FieldDefCount(), 2);   // unchanged by the refused load
    // The refused load changes nothing, so the earlier row stays.
    EXPECT_EQ(cds.RecordCount(), 1);
}
