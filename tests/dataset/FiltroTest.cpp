// Filter expressions over a table shaped like the statements' row tables.
#include "dataset/ClientDataSet.h"
#include "platform/Erro.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

namespace {

// One fixture row; catec is a Value so row 6 can hold null, and valor marks the row: ten times its
// number, or -5 for row 6.
struct LinhaQ3 {
    int seq;
    const char* fongrupo;
    const char* vingrupo;
    const char* subfuncao;
    Value catec;
    double valor;
};

// Six rows whose VALOR encodes their insertion number, read back by NumeroDaLinha whatever the
// order or filter.
class TabelaFiltrada : public ::testing::Test {
protected:
    void SetUp() override
    {
        cds.AddFieldDef("SEQ", FieldType::Integer);
        cds.AddFieldDef("FONGRUPO", FieldType::String, 3);
        cds.AddFieldDef("VINGRUPO", FieldType::String, 3);
        cds.AddFieldDef("SUBFUNCAO", FieldType::String, 3);
        cds.AddFieldDef("CATEC", FieldType::String, 13);
        cds.AddFieldDef("VALOR", FieldType::Float);
        // A name with a space, reachable in filters only through brackets.
        cds.AddFieldDef("Nome Livre", FieldType::String, 20);
        cds.CreateDataSet();
        const LinhaQ3 linhas[] = {
            {2, "01", "300", "301", "3.1.90.01.01", 10},     // row 1
            {2, "03", "310", "122", "3.1.90.03", 20},        // row 2
            {31, "04", "300", "302", "3.3.90.39", 30},       // row 3
            {40, "02", "300", "301", "3.1.90.01", 40},       // row 4
            {3, "01", "110", "305", "3.1.90.011", 50},       // row 5
            {1, "01", "300", "306", Value(), -5},            // row 6
        };
        for (const LinhaQ3& l : linhas) {
            cds.Append();
            cds.FieldByName("SEQ").SetAsInteger(l.seq);
            cds.FieldByName("FONGRUPO").SetAsString(l.fongrupo);
            cds.FieldByName("VINGRUPO").SetAsString(l.vingrupo);
            cds.FieldByName("SUBFUNCAO").SetAsString(l.subfuncao);
            // SetValue lets row 6 store a null CATEC.
            cds.FieldByName("CATEC").SetValue(l.catec);
            cds.FieldByName("VALOR").SetAsFloat(l.valor);
            // Every row carries the same text with an apostrophe, matched in filters by doubling
            // the quote.
            cds.FieldByName("Nome Livre").SetAsString(QString::fromUtf8("it's"));
            cds.Post();
        }
    }

    // The 1-based insertion numbers of the rows the filter selects, in the current order.
    std::vector<int> Selecionadas(const QString& filtro)
    {
        // The expression is parsed when filtering is switched on, so a bad filter throws from
        // SetFiltered.
        cds.SetFilter(filtro);
        cds.SetFiltered(true);
        std::vector<int> linhas;
        for (cds.First(); !cds.Eof(); cds.Next())
            linhas.push_back(NumeroDaLinha());
        return linhas;
    }

    // 30 gives 3, and the one negative value, -5, is row 6.
    int NumeroDaLinha()
    {
        const double valor = cds.FieldByName("VALOR").AsFloat();
        return valor < 0 ? 6 : static_cast<int>(valor / 10);
    }

    TClientDataSet cds;
};

}  // namespace

TEST_F(TabelaFiltrada, ExpressionsSelectTheirRows)
{
    struct Caso {
        const char* filtro;
        std::vector<int> linhas;
    };
    // AND binds first, so FONGRUPO = '04' OR (FONGRUPO = '01' AND SEQ = 2) gives rows 3 and 1,
    // listed 1, 3 in insertion order. NOT (SEQ = 2 OR SEQ = 3) drops rows 1, 2 and 5. CATEC <
    // '3.2' compares text, so every 3.1 code sorts below and row 3's 3.3 does not.
    const Caso casos[] = {
        {"SEQ = 0002", {1, 2}},                     // integer field compared as a number
        {"SEQ = 2", {1, 2}},
        {"SEQ=0031", {3}},
        {"SEQ = 3", {5}},                           // never 31
        {"SEQ = '0002'", {1, 2}},
        {"SEQ = 2.0", {1, 2}},
        {"SEQ = 2.5", {}},
        {"SEQ <> 2", {3, 4, 5, 6}},
        {"SEQ < 3", {1, 2, 6}},
        {"SEQ <= 3", {1, 2, 5, 6}},
        {"SEQ > 30", {3, 4}},
        {"SEQ >= 31", {3, 4}},
        {"31 <= SEQ", {3, 4}},                      // constant first
        {"VALOR < 0", {6}},
        {"VALOR >= 25.5", {3, 4, 5}},
        {"VALOR = -5", {6}},
        {"FONGRUPO = '01'", {1, 5, 6}},
        {"FONGRUPO = 01", {1, 5, 6}},               // a number written as text keeps its zeros
        {"FONGRUPO = '1'", {}},
        {"FONGRUPO > '02'", {2, 3}},
        {"CATEC = '3.1.90.01*'", {1, 4, 5}},        // prefix
        {"CATEC = '3.1.90.01'", {4}},               // exact without the star
        {"CATEC <> '3.1.90.01*'", {2, 3}},          // null CATEC is in neither
        {"CATEC = '*'", {1, 2, 3, 4, 5}},
        {"CATEC < '3.2'", {1, 2, 4, 5}},
        {"fongrupo = '01' and seq = 2", {1}},       // names and keywords in any case
        {"[FONGRUPO] = '03'", {2}},
        {"[Nome Livre] = 'it''s'", {1, 2, 3, 4, 5, 6}},
        {"NOT SEQ = 2", {3, 4, 5, 6}},
        {"NOT (SEQ = 2 OR SEQ = 3)", {3, 4, 6}},
        // AND binds tighter than OR; parentheses change it.
        {"FONGRUPO = '04' OR FONGRUPO = '01' AND SEQ = 2", {1, 3}},
        {"(FONGRUPO = '04' OR FONGRUPO = '01') AND SEQ = 2", {1}},
        {"SEQ = 1 OR SEQ = 3 OR SEQ = 40", {4, 5, 6}},
        {"", {1, 2, 3, 4, 5, 6}},
        {"   ", {1, 2, 3, 4, 5, 6}},
        // The spending and retirement selections the Quadro 5 generator filters the Quadro 3 rows
        // with, spaces and parentheses as it writes them.
        {"   ((FONGRUPO='01' OR FONGRUPO='03' OR FONGRUPO ='04') AND ((VINGRUPO='300') OR (VINGRUPO='310')) AND "
         "(SUBFUNCAO='301' OR SUBFUNCAO='302' OR SUBFUNCAO='303' OR SUBFUNCAO='304' OR SUBFUNCAO='305' OR "
         "SUBFUNCAO='306' OR SUBFUNCAO='122')) ",
         {1, 2, 3, 6}},
        {"   ((FONGRUPO='01' OR FONGRUPO='03' OR FONGRUPO ='04') AND (SUBFUNCAO='301' OR SUBFUNCAO='302' OR "
         "SUBFUNCAO='303' OR SUBFUNCAO='304' OR SUBFUNCAO='305' OR SUBFUNCAO='306' OR SUBFUNCAO='122') AND "
         "((VINGRUPO='300') OR (VINGRUPO='310')) AND (CATEC='3.1.90.01*'))",
         {1}},
    };
    // Each case replaces the previous filter, so the cases do not depend on each other.
    for (const Caso& c : casos)
        EXPECT_EQ(Selecionadas(QString::fromUtf8(c.filtro)), c.linhas) << c.filtro;
}

TEST_F(TabelaFiltrada, MalformedExpressionsAreRefusedWhenFilteringIsSwitchedOn)
{
    const char* invalidos[] = {
        "SEQ = ",                 // nothing behind the operator
        "SEQ",
        "SEQ 2",
        "XYZ = 1",                // unknown field
        "SEQ = 'dois'",           // no number for an integer field
        "SEQ = 1.2.3",
        "(SEQ = 1",
        "SEQ = 1)",
        "FONGRUPO = '01",
        "SEQ = 1 AND",
        "SEQ == 1",
        "[SEQ = 1",
        "SEQ = FONGRUPO",
        "1 = 1",
        "SEQ = 1 SEQ = 2",
        "SEQ # 1",
    };
    for (const char* texto : invalidos) {
        // Filtering is switched off first so any text can be set without being parsed.
        cds.SetFiltered(false);
        cds.SetFilter(QString::fromUtf8(texto));   // not parsed while filtering is off
        try {
            cds.SetFiltered(true);
            ADD_FAILURE() << "aceitou " << texto;
        } catch (const ErroDataSet& e) {
            EXPECT_TRUE(e.Mensagem().startsWith(QString::fromUtf8("Filtro inválido"))) << e.what();
            EXPECT_TRUE(e.Mensagem().contains(QString::fromUtf8(texto))) << e.what();
        }
        // A refused switch leaves filtering off and all six rows visible.
        EXPECT_FALSE(cds.Filtered()) << texto;
        EXPECT_EQ(cds.RecordCount(), 6) << texto;
    }
}

TEST_F(TabelaFiltrada, MessagesSayWhatIsWrong)
{
    // The unknown field is named in quotes in the message.
    cds.SetFilter("XYZ = 1");
    try {
        cds.SetFiltered(true);
        FAIL();
    } catch (const ErroDataSet& e) {
        EXPECT_TRUE(e.Mensagem().contains(QString::fromUtf8("o campo \"XYZ\" não existe"))) << e.what();
    }
    // The message names the operator that has no value after it.
    cds.SetFilter("SEQ = ");
    try {
        cds.SetFiltered(true);
        FAIL();
    } catch (const ErroDataSet& e) {
        EXPECT_TRUE(e.Mensagem().contains(QString::fromUtf8("falta um valor depois de \"=\""))) << e.what();
    }
}

TEST_F(TabelaFiltrada, ABadTextOnAFilteredTableIsRefusedAndTheOldFilterStays)
{
    EXPECT_EQ(Selecionadas("SEQ = 2"), (std::vector<int>{1, 2}));
    // On a filtered table SetFilter parses at once and throws, keeping the old text and its two
    // rows.
    EXPECT_THROW(cds.SetFilter("SEQ = "), ErroDataSet);
    EXPECT_EQ(cds.Filter(), QStringLiteral("SEQ = 2"));
    EXPECT_TRUE(cds.Filtered());
    EXPECT_EQ(cds.RecordCount(), 2);
}

TEST_F(TabelaFiltrada, FilteringWorksWithTheIndexOrderAndComesOffCleanly)
{
    // Ordered by FONGRUPO then SEQ, the VINGRUPO 300 rows are row 6 (01, 1), row 1 (01, 2), row 4
    // (02, 40) and row 3 (04, 31); row 5 has VINGRUPO 110.
    cds.SetIndexFieldNames("FONGRUPO;SEQ");
    EXPECT_EQ(Selecionadas("VINGRUPO = '300'"), (std::vector<int>{6, 1, 4, 3}));
    EXPECT_EQ(cds.RecordCount(), 4);
    cds.Last();
    // RecNo counts within the filtered view: 4 rows, not 6.
    EXPECT_EQ(cds.RecNo(), 4);

    // An edit that takes a row out of the filter takes it out of the view.
    cds.First();
    // First is row 6; changing its VINGRUPO to 999 drops it from the view on Post.
    cds.Edit();
    cds.FieldByName("VINGRUPO").SetAsString("999");
    cds.Post();
    EXPECT_EQ(cds.RecordCount(), 3);
    // Next from the edited position reaches row 1, the first row still in the view.
    cds.Next();
    EXPECT_EQ(NumeroDaLinha(), 1);

    cds.SetFiltered(false);
    EXPECT_EQ(cds.RecordCount(), 6);
    // Without the filter all six rows show, still in index order, with row 6 (FONGRUPO 01, SEQ 1)
    // first.
    cds.First();
    EXPECT_EQ(NumeroDaLinha(), 6);
}

TEST_F(TabelaFiltrada, SummingSectionsByFilterAsTheTotalsDo)
{
    // Filter on a row number, add up the selected rows, switch off and write the total.
    double soma = 0;
    // SEQ 2 selects rows 1 and 2 (10 + 20) and SEQ 31 selects row 3 (30), so soma ends at 60.
    for (const char* termo : {"2", "31"}) {
        cds.SetFilter(QStringLiteral("SEQ = %1").arg(QString::fromLatin1(termo)));
        cds.SetFiltered(true);
        for (cds.First(); !cds.Eof(); cds.Next())
            soma += cds.FieldByName("VALOR").AsFloat();
    }
    cds.SetFilter("");
    cds.SetFiltered(false);
    // Filtering is switched off first because the SEQ 40 row is outside both filters.
    ASSERT_TRUE(cds.Locate("SEQ", {40}));
    cds.Edit();
    cds.FieldByName("VALOR").SetAsFloat(soma);
    cds.Post();
    EXPECT_DOUBLE_EQ(cds.FieldByName("VALOR").AsFloat(), 60);
    EXPECT_EQ(cds.RecordCount(), 6);
}

TEST(FiltroSemCampos, FilterSetBeforeTheFieldsExistIsCheckedWhenUsed)
{
    TClientDataSet cds;
    cds.SetFilter("SEQ = 1");
    cds.SetFiltered(true);   // no fields yet: nothing to check against
    cds.AddFieldDef("SEQ", FieldType::Integer);
    // CreateDataSet checks the pending filter against the new fields; SEQ exists, so of the rows
    // 1, 2, 1 two are visible.
    cds.CreateDataSet();
    for (int seq : {1, 2, 1}) {
        cds.Append();
        cds.FieldByName("SEQ").SetAsInteger(seq);
        cds.Post();
    }
    EXPECT_EQ(cds.RecordCount(), 2);

    TClientDataSet outra;
    outra.SetFilter("NADA = 1");
    outra.SetFiltered(true);
    outra.AddFieldDef("SEQ", FieldType::Integer);
    // NADA is not a field, so CreateDataSet throws.
    EXPECT_THROW(outra.CreateDataSet(), ErroDataSet);
}

TEST(FiltroDecimal, ConstantsOfAnotherScaleCompareExactlyAtTheEdgesOfTheRange)
{
    constexpr std::int64_t maior = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t menor = std::numeric_limits<std::int64_t>::min();
    struct Caso {
        int escala;   // of the field; the constants are written at scale 0 or 1
        const char* filtro;
        std::vector<std::int64_t> selecionados;   // unscaled values, in insertion order
    };
    // At scale 19 the stored values are about -0.92, -10^-19, 0, 10^-19 and 0.92, so VALOR >= 0.9
    // picks only maior; at scale 18 they reach about ±9.22, so only menor is below -9.
    const Caso casos[] = {
        // |value| < 1 at scale 19: the quotient by 10^19 is 0 and the remainder decides
        {19, "VALOR < 0", {menor, -1}},
        {19, "VALOR > 0", {1, maior}},
        {19, "VALOR = 0", {0}},
        {19, "VALOR > -1 AND VALOR < 1", {menor, -1, 0, 1, maior}},
        {19, "VALOR >= 0.9", {maior}},
        {20, "VALOR < 0", {menor, -1}},
        // scale 18: values up to ±9.22, the quotient by 10^18 compares first
        {18, "VALOR < -9", {menor}},
        {18, "VALOR > 9", {maior}},
        {18, "VALOR > -9.3 AND VALOR < 9.3", {menor, -1, 0, 1, maior}},
        {18, "VALOR = 0.0", {0}},
    };
    for (const Caso& c : casos) {
        TClientDataSet cds;
        cds.AddFieldDef("VALOR", FieldType::Decimal, c.escala);
        cds.CreateDataSet();
        // The same five unscaled values at every scale, spanning the whole 64-bit range.
        for (const std::int64_t valor : {menor, std::int64_t{-1}, std::int64_t{0}, std::int64_t{1}, maior}) {
            cds.Append();
            cds.FieldByName("VALOR").SetValue(Decimal{valor, c.escala});
            cds.Post();
        }
        cds.SetFilter(QString::fromLatin1(c.filtro));
        cds.SetFiltered(true);
        std::vector<std::int64_t> selecionados;
        for (cds.First(); !cds.Eof(); cds.Next())
            selecionados.push_back(std::get<Decimal>(cds.FieldByName("VALOR").AsValue().storage()).unscaled);
        EXPECT_EQ(selecionados, c.selecionados) << c.filtro << " at scale " << c.escala;
    }
}
