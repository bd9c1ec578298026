// Locate through the hash index, and the index order it must agree with.
#include "dataset/ClientDataSet.h"
#include "platform/Erro.h"

#include <gtest/gtest.h>


namespace {

// QUADRO, SEQ, CODRE, FONGRUPO, VALOR: the shape of a merged statement table.
class TabelaMerge : public ::testing::Test {
protected:
    // Every field definition is added before CreateDataSet, so each test starts from an empty,
    // open data set with these five fields. FONGRUPO holds at most 3 characters, as the "01XX"
    // case in the conversion test relies on.
    void SetUp() override
    {
        cds.AddFieldDef("QUADRO", FieldType::Integer);
        cds.AddFieldDef("SEQ", FieldType::Integer);
        cds.AddFieldDef("CODRE", FieldType::String, 8);
        cds.AddFieldDef("FONGRUPO", FieldType::String, 3);
        cds.AddFieldDef("VALOR", FieldType::Float);
        cds.CreateDataSet();
    }

    // Appends and posts one complete row, leaving the cursor on it. CODRE takes a Value so that a
    // test can store a null key through Value() as well as an empty text.
    void Inclui(int quadro, int seq, const Value& codre, const QString& fongrupo, double valor)
    {
        cds.Append();
        cds.FieldByName("QUADRO").SetAsInteger(quadro);
        cds.FieldByName("SEQ").SetAsInteger(seq);
        cds.FieldByName("CODRE").SetValue(codre);
        cds.FieldByName("FONGRUPO").SetAsString(fongrupo);
        cds.FieldByName("VALOR").SetAsFloat(valor);
        cds.Post();
    }

    // The tests give rows distinct VALORs and read this value to tell which row Locate or a move
    // landed on.
    double ValorCorrente() { return cds.FieldByName("VALOR").AsFloat(); }

    // Walks the whole data set in its current order, from First to Eof, so it moves the cursor. A
    // null CODRE is written as "<null>" so that it differs from the empty text in the list.
    QStringList Codigos()
    {
        QStringList lista;
        for (cds.First(); !cds.Eof(); cds.Next())
            lista << (cds.FieldByName("CODRE").IsNull() ? QStringLiteral("<null>") : cds.FieldByName("CODRE").AsString());
        return lista;
    }

    TClientDataSet cds;
};

}  // namespace

TEST_F(TabelaMerge, LocateFindsTheExactRowOnSeveralFields)
{
    Inclui(1, 1, "1112", "01", 10);
    Inclui(1, 1, "1113", "01", 20);
    Inclui(2, 3, "1112", "02", 30);

    // Only the third row has QUADRO 2 with CODRE 1112, and the first row shares only CODRE, so
    // VALOR 30 shows that both fields were compared.
    EXPECT_TRUE(cds.Locate("QUADRO;CODRE", {2, "1112"}));
    EXPECT_EQ(ValorCorrente(), 30);
    // Field names are matched without regard to case and to spaces after ';': "codre; fongrupo"
    // names the same two fields.
    EXPECT_TRUE(cds.Locate("codre; fongrupo", {"1113", "01"}));
    EXPECT_EQ(ValorCorrente(), 20);

    // No partial or case-insensitive matching; a miss leaves the cursor where it was.
    for (const auto& chave : std::vector<std::vector<Value>>{{1, "111"}, {1, "1112 "}, {3, "1112"}, {1, Value()}})
        EXPECT_FALSE(cds.Locate("QUADRO;CODRE", chave));
    EXPECT_EQ(ValorCorrente(), 20);
}

TEST_F(TabelaMerge, LocateIsCaseSensitive)
{
    Inclui(1, 1, "abc", "01", 1);
    // The only stored text is "abc", so a key that differs from it only in case must miss.
    EXPECT_FALSE(cds.Locate("CODRE", {"ABC"}));
    EXPECT_TRUE(cds.Locate("CODRE", {"abc"}));
}

TEST_F(TabelaMerge, LocateComparesValuesAfterConvertingToTheFieldsType)
{
    Inclui(1, 2, "0042", "01", 4.0);
    // campo is the field searched, valor is the key in whatever kind Value holds, and acha is
    // whether the single row (SEQ 2, CODRE "0042", FONGRUPO "01", VALOR 4.0) must be found.
    struct Caso {
        const char* campo;
        Value valor;
        bool acha;
    };
    // Decimal{400, 2} is 4.00 and equals 4.0, while 4.0000001 misses, so floats are not compared
    // with a tolerance. "2.00" converts to the integer 2, but "2.01" and "dois" do not. They give
    // a miss rather than an exception, because EXPECT_EQ would fail on a throw.
    const Caso casos[] = {
        {"VALOR", Value(4), true},                 // an integer finds the float 4.0
        {"VALOR", Value(Decimal{400, 2}), true},
        {"VALOR", Value(4.0000001), false},
        {"SEQ", Value("0002"), true},              // a text that is the number 2
        {"SEQ", Value(std::int64_t{2}), true},
        {"SEQ", Value(2.0), true},
        {"SEQ", Value(2.5), false},                // a fraction equals no integer
        {"SEQ", Value("2.00"), true},
        {"SEQ", Value("2.01"), false},
        {"SEQ", Value("dois"), false},
        {"CODRE", Value("0042"), true},
        {"CODRE", Value(42), false},               // "42" is not "0042"
        {"FONGRUPO", Value("01X"), false},
        {"FONGRUPO", Value("01XX"), false},        // longer than the field: never stored so
    };
    for (const Caso& c : casos)
        EXPECT_EQ(cds.Locate(c.campo, {c.valor}), c.acha) << c.campo << " " << c.valor.AsString().toStdString();
}

TEST(LocateDecimal, DecimalKeysCompareExactly)
{
    TClientDataSet cds;
    cds.AddFieldDef("VALOR", FieldType::Decimal, 2);
    cds.CreateDataSet();
    // Stores 0.10, 1234.56 and -0.01, each as an unscaled value with scale 2.
    for (const Decimal& valor : {Decimal{10, 2}, Decimal{123456, 2}, Decimal{-1, 2}}) {
        cds.Append();
        cds.FieldByName("VALOR").SetValue(valor);
        cds.Post();
    }
    struct Caso {
        Value valor;
        bool acha;
    };
    // Keys of any scale that equal a stored value are found: Decimal{1, 1} is 0.1 and
    // Decimal{1234560, 3} is 1234.560. The key 1234.561 must miss, so keys are not rounded to two
    // places before the comparison.
    const Caso casos[] = {
        {Value(0.1), true},                 // the double nearest 0.10
        {Value(Decimal{1, 1}), true},
        {Value("1234.560"), true},
        {Value(Decimal{1234560, 3}), true},
        {Value(Decimal{1234561, 3}), false},
        {Value(1234.565), false},
        {Value("-0.01"), true},
        {Value(-0.01), true},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(cds.Locate("VALOR", {c.valor}), c.acha) << c.valor.AsString().toStdString();
}

TEST_F(TabelaMerge, LocateFindsNullOnlyWhereTheFieldIsNull)
{
    // Row 1 has a null CODRE and row 2 an empty text. A null key must find only the first row and
    // "" only the second.
    Inclui(1, 1, Value(), "01", 1);
    Inclui(1, 2, "", "01", 2);
    ASSERT_TRUE(cds.Locate("CODRE", {Value()}));
    EXPECT_EQ(ValorCorrente(), 1);
    ASSERT_TRUE(cds.Locate("CODRE", {""}));
    EXPECT_EQ(ValorCorrente(), 2);
}

TEST_F(TabelaMerge, LocateRejectsUnknownFieldsAndMismatchedValues)
{
    Inclui(1, 1, "1112", "01", 1);
    // RECEITA is not a field, a single value for two fields does not match, an empty list names no
    // field, and a closed data set cannot be searched. Each of these throws ErroDataSet instead of
    // returning false.
    EXPECT_THROW(cds.Locate("QUADRO;RECEITA", {1, "1112"}), ErroDataSet);
    EXPECT_THROW(cds.Locate("QUADRO;CODRE", {1}), ErroDataSet);
    EXPECT_THROW(cds.Locate("", {}), ErroDataSet);
    cds.Close();
    EXPECT_THROW(cds.Locate("QUADRO", {1}), ErroDataSet);
}

TEST_F(TabelaMerge, LocateFindsTheFirstMatchInInsertionOrder)
{
    // Both rows match on QUADRO and CODRE. With no index set, the one appended first (VALOR 1)
    // wins even though its SEQ is the larger.
    Inclui(1, 9, "1112", "01", 1);
    Inclui(1, 1, "1112", "01", 2);
    ASSERT_TRUE(cds.Locate("QUADRO;CODRE", {1, "1112"}));
    EXPECT_EQ(ValorCorrente(), 1);
}

TEST_F(TabelaMerge, LocateFindsTheFirstMatchInIndexOrder)
{
    // Inserted after, but first in the index: the later section row is the one updated.
    Inclui(1, 9, "1112", "01", 1);
    Inclui(1, 1, "1112", "01", 2);
    Inclui(1, 1, "1112", "01", 3);
    // In the index the rows come in this order: (1,1,1112) VALOR 2, then (1,1,1112) VALOR 3, then
    // (1,9,1112) VALOR 1. Equal keys keep their insertion order, so VALOR 2 is found, and RecNo
    // counts positions in index order.
    cds.SetIndexFieldNames("QUADRO;SEQ;CODRE");
    ASSERT_TRUE(cds.Locate("QUADRO;CODRE", {1, "1112"}));
    EXPECT_EQ(ValorCorrente(), 2);
    EXPECT_EQ(cds.RecNo(), 1);
}

TEST_F(TabelaMerge, LocateSeesOnlyTheRowsThatPassTheFilter)
{
    Inclui(1, 1, "1112", "01", 1);
    Inclui(1, 3, "1112", "02", 2);
    Inclui(1, 3, "1112", "03", 3);
    cds.SetIndexFieldNames("FONGRUPO");
    // The FONGRUPO index orders the rows 01, 02, 03, and SEQ = 3 hides 01. The first visible match
    // is therefore 02 (VALOR 2), and 01 cannot be found at all.
    cds.SetFilter("SEQ = 3");
    cds.SetFiltered(true);
    ASSERT_TRUE(cds.Locate("QUADRO;CODRE", {1, "1112"}));
    EXPECT_EQ(ValorCorrente(), 2);
    EXPECT_FALSE(cds.Locate("FONGRUPO", {"01"}));

    // A new filter text takes effect at once while Filtered stays true, leaving only FONGRUPO 03
    // visible.
    cds.SetFilter("FONGRUPO = '03'");
    ASSERT_TRUE(cds.Locate("QUADRO;CODRE", {1, "1112"}));
    EXPECT_EQ(ValorCorrente(), 3);

    // Without the filter, the 01 row leads the index again and is the match.
    cds.SetFiltered(false);
    ASSERT_TRUE(cds.Locate("QUADRO;CODRE", {1, "1112"}));
    EXPECT_EQ(ValorCorrente(), 1);
}

TEST_F(TabelaMerge, LocateFollowsEditsOfKeyFields)
{
    Inclui(1, 1, "1112", "01", 1);
    Inclui(1, 1, "1113", "01", 2);
    ASSERT_TRUE(cds.Locate("QUADRO;CODRE", {1, "1112"}));   // the index now exists
    cds.Edit();
    cds.FieldByName("CODRE").SetAsString("2000");
    // The posted key change must reach the lookup: the old key (1,1112) misses and the new key
    // (1,2000) finds the same row.
    cds.Post();
    EXPECT_FALSE(cds.Locate("QUADRO;CODRE", {1, "1112"}));
    ASSERT_TRUE(cds.Locate("QUADRO;CODRE", {1, "2000"}));
    EXPECT_EQ(ValorCorrente(), 1);

    // Edited back and onto a key another row holds: insertion order still decides.
    cds.Edit();
    cds.FieldByName("CODRE").SetAsString("1113");
    cds.Post();
    ASSERT_TRUE(cds.Locate("QUADRO;CODRE", {1, "1113"}));
    // Both rows now hold (1,1113). The edited row was appended first, so it is the match (VALOR 1)
    // and not VALOR 2.
    EXPECT_EQ(ValorCorrente(), 1);
    EXPECT_FALSE(cds.Locate("QUADRO;CODRE", {1, "2000"}));
}

TEST_F(TabelaMerge, LocateFindsARowStillBeingAppended)
{
    Inclui(1, 1, "1112", "01", 1);
    cds.Append();
    cds.FieldByName("QUADRO").SetAsInteger(1);
    cds.FieldByName("CODRE").SetAsString("1113");
    ASSERT_TRUE(cds.Locate("QUADRO;CODRE", {1, "1113"}));   // posted before the search
    // The pending insertion was posted rather than cancelled: the state is Browse and there are
    // two rows.
    EXPECT_EQ(cds.GetState(), TClientDataSet::State::Browse);
    EXPECT_EQ(cds.RecordCount(), 2);
}

TEST_F(TabelaMerge, IndexOrderPutsNullFirstAndKeepsInsertionOrderForEqualKeys)
{
    Inclui(1, 2, "B", "01", 1);
    Inclui(1, 1, "b", "01", 2);
    Inclui(1, 2, Value(), "01", 3);
    Inclui(1, 2, "A", "01", 4);
    Inclui(1, 2, "B", "01", 5);
    Inclui(1, 2, "", "01", 6);
    Inclui(1, 2, QString::fromUtf8("É"), "01", 7);
    Inclui(1, 2, "Z", "01", 8);
    // All rows have QUADRO 1, and all but "b" have SEQ 2, so "b" (SEQ 1) comes first whatever its
    // text. The rest sort by CODRE with null before the empty text, and the two "B" rows keep
    // their insertion order (VALOR 1 before 5).
    cds.SetIndexFieldNames("QUADRO;SEQ;CODRE");
    // Texts as stored, by code unit: uppercase before lowercase, accented letters last.
    EXPECT_EQ(Codigos(), (QStringList{"b", "<null>", "", "A", "B", "B", "Z", QString::fromUtf8("É")}));
    QList<double> valores;
    for (cds.First(); !cds.Eof(); cds.Next())
        valores << ValorCorrente();
    EXPECT_EQ(valores, (QList<double>{2, 3, 6, 4, 1, 5, 8, 7}));

    // An empty list of names drops the index, and the order returns to insertion order.
    cds.SetIndexFieldNames("");
    EXPECT_EQ(Codigos(), (QStringList{"B", "b", "<null>", "A", "B", "", QString::fromUtf8("É"), "Z"}));
}

TEST_F(TabelaMerge, RowsTakeTheirPlaceInTheOrderWhenAppendedOrEdited)
{
    // The index is set while the data set is empty, so each row is placed by the index as it is
    // posted.
    cds.SetIndexFieldNames("CODRE");
    Inclui(1, 1, "M", "01", 1);
    Inclui(1, 1, "C", "01", 2);
    Inclui(1, 1, "X", "01", 3);
    EXPECT_EQ(Codigos(), (QStringList{"C", "M", "X"}));
    Inclui(1, 1, "A", "01", 4);
    EXPECT_EQ(cds.RecNo(), 1);   // the appended row, at its place
    ASSERT_TRUE(cds.Locate("CODRE", {"X"}));
    cds.Edit();
    cds.FieldByName("CODRE").SetAsString("B");
    cds.Post();
    // Editing X to B moves the row from the end to position 2, between A and C, and the cursor
    // stays on it.
    EXPECT_EQ(cds.RecNo(), 2);
    cds.Next();
    EXPECT_EQ(cds.FieldByName("CODRE").AsString(), QStringLiteral("C"));
    EXPECT_EQ(Codigos(), (QStringList{"A", "B", "C", "M"}));
}

TEST_F(TabelaMerge, IndexOrderComparesNumbersByValue)
{
    // VALOR sorts by number: -10, -0.5, 2, 2. SEQ breaks the tie between the two 2.0 rows, so c
    // (SEQ 2) comes before b (SEQ 10), which a comparison as text would reverse.
    cds.SetIndexFieldNames("VALOR;SEQ");
    Inclui(1, 3, "a", "01", -0.5);
    Inclui(1, 10, "b", "01", 2);
    Inclui(1, 2, "c", "01", 2);
    Inclui(1, 1, "d", "01", -10);
    EXPECT_EQ(Codigos(), (QStringList{"d", "a", "c", "b"}));
}

TEST_F(TabelaMerge, UnknownIndexFieldIsRefused)
{
    const QString antes = cds.IndexFieldNames();
    // The exception comes before any change, so the names read back as they were.
    EXPECT_THROW(cds.SetIndexFieldNames("QUADRO;RECEITA"), ErroDataSet);
    EXPECT_EQ(cds.IndexFieldNames(), antes);
}

// The generators' merge: every later query's row is located by two key fields and edited, or
// appended, over 200,000 rows (its speed is measured by bench/bench_merge_locate, not here).
TEST_F(TabelaMerge, MergeOfManyRowsKeepsOneRowPerKey)
{
    constexpr int linhas = 200000;
    cds.SetIndexFieldNames("QUADRO;SEQ;CODRE");
    for (int i = 0; i < linhas; ++i) {
        // Each code from 0 to 99999 comes up twice: the first pass (i below 100000) appends it and
        // the second pass finds and edits it. Code 7 therefore ends with VALOR 100007.
        const QString codigo = QString::number(i % (linhas / 2));
        if (cds.Locate("QUADRO;CODRE", {1, codigo})) {
            cds.Edit();
            cds.FieldByName("VALOR").SetAsFloat(i);
            cds.Post();
        } else {
            Inclui(1, 1, codigo, "01", i);
        }
    }
    // No key was appended twice: every second occurrence edited the existing row.
    EXPECT_EQ(cds.RecordCount(), linhas / 2);
    ASSERT_TRUE(cds.Locate("QUADRO;CODRE", {1, "7"}));
    EXPECT_EQ(ValorCorrente(), linhas / 2 + 7);
}
