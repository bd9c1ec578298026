// The total formulas of Quadro 1 on in-memory row tables.

#include "AcessoTesteEnsinoQ1.h"

#include "dataset/ClientDataSet.h"
#include "platform/Erro.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// A row to append; an empty optional becomes a null column, and titulo defaults to an empty text.
struct Linha {
    std::int32_t seq;
    std::optional<double> prevInicial, prevAtual, acumulado;
    QString titulo = QString();
};

// The money columns of one row as read back, with null kept apart from zero.
struct Valores {
    std::optional<double> prevInicial, prevAtual, acumulado;
};

// Reads one column of the current record, giving nullopt for a null field instead of 0.
std::optional<double> Le(TClientDataSet& cds, const char* campo)
{
    TField f = cds.FieldByName(campo);
    return f.IsNull() ? std::nullopt : std::optional<double>(f.AsFloat());
}

// Sets or clears one column of the current record, so it belongs between Append and Post.
void Grava(TClientDataSet& cds, const char* campo, std::optional<double> valor)
{
    if (valor)
        cds.FieldByName(campo).SetAsFloat(*valor);
    else
        cds.FieldByName(campo).Clear();
}

class TotaisQuadro1 : public ::testing::Test {
protected:
    // Rows that the formulas of the table of cases name; row 50 is the target, still null.
    void SetUp() override
    {
        cds.AddFieldDef("QUADRO", FieldType::Integer);
        cds.AddFieldDef("SEQ", FieldType::Integer);
        cds.AddFieldDef("RECEITA", FieldType::String, 13);
        cds.AddFieldDef("TITULO", FieldType::String, 255);
        cds.AddFieldDef("PREV_INICIAL", FieldType::Float);
        cds.AddFieldDef("PREV_ATUAL", FieldType::Float);
        cds.AddFieldDef("ACUMULADO", FieldType::Float);
        cds.CreateDataSet();
        // Rows the formulas name: row 4 is there three times, so "4+" sums 1.10 + 2.20 + 3.30 =
        // 6.60; rows 1 and 2 are null, row 7 has a zero PREV_ATUAL, row 9 a zero PREV_INICIAL.
        Inclui({
            {1, {}, {}, {}, "SECAO SEM VALORES"},
            {2, {}, {}, {}},
            {3, 10.00, 20.00, 30.00},
            {4, 1.10, 10.01, 100.05},
            {4, 2.20, 20.02, 200.10},
            {4, 3.30, 30.03, 300.15},
            {5, 7.00, 8.00, 9.00},
            {7, 2.00, 0.00, 1.00},
            {8, 9.99, 19.99, 29.99},
            {9, 0.00, 5.00, 7.00},
            {10, 100.00, 200.00, 300.00},
            {31, 0.31, 0.32, 0.33},
            {50, {}, {}, {}, "TOTAL DE RECEITAS"},
        });
    }

    // Each row gets QUADRO 1 and is posted before the next; RECEITA is never set and stays null.
    void Inclui(const std::vector<Linha>& linhas)
    {
        for (const Linha& l : linhas) {
            cds.Append();
            cds.FieldByName("QUADRO").SetAsInteger(1);
            cds.FieldByName("SEQ").SetAsInteger(l.seq);
            cds.FieldByName("TITULO").SetAsString(l.titulo);
            Grava(cds, "PREV_INICIAL", l.prevInicial);
            Grava(cds, "PREV_ATUAL", l.prevAtual);
            Grava(cds, "ACUMULADO", l.acumulado);
            cds.Post();
        }
    }

    // The money columns of the `ocorrencia`-th row numbered `seq`, in the table's order.
    Valores ValoresDaLinha(std::int32_t seq, int ocorrencia = 0)
    {
        // Walks the records in the current index and filter order. `ocorrencia` drops only on rows
        // whose SEQ matches, so 1 means the second match. The cursor stays on the row found, and
        // tests read its other fields there.
        for (cds.First(); !cds.Eof(); cds.Next()) {
            if (cds.FieldByName("SEQ").AsInteger() == seq && ocorrencia-- == 0)
                return {Le(cds, "PREV_INICIAL"), Le(cds, "PREV_ATUAL"), Le(cds, "ACUMULADO")};
        }
        // ADD_FAILURE lets the test go on; the empty Valores then reads as null.
        ADD_FAILURE() << "no row " << seq;
        return {};
    }

    static void EsperaNula(const Valores& v)
    {
        EXPECT_FALSE(v.prevInicial.has_value());
        EXPECT_FALSE(v.prevAtual.has_value());
        EXPECT_FALSE(v.acumulado.has_value());
    }

    TClientDataSet cds;
};

// A formula and the three values expected in row 50 after it runs.
struct CasoFormula {
    const char* formula;
    double prevInicial, prevAtual, acumulado;
};

// Failure output shows the formula instead of the struct's bytes.
void PrintTo(const CasoFormula& caso, std::ostream* os)
{
    *os << '"' << caso.formula << '"';
}

class FormulasQuadro1 : public TotaisQuadro1, public ::testing::WithParamInterface<CasoFormula> {};

TEST_P(FormulasQuadro1, WritesTheRoundedLeftToRightResultIntoTheTarget)
{
    const CasoFormula& caso = GetParam();
    // Rows are found by SEQ; row 50 takes the result.
    AcessoTesteEnsinoQ1::CalculaTotal("SEQ", 50, caso.formula, cds);

    const Valores v = ValoresDaLinha(50);
    // Stops before an empty optional is dereferenced below.
    ASSERT_TRUE(v.prevInicial && v.prevAtual && v.acumulado);
    EXPECT_DOUBLE_EQ(*v.prevInicial, caso.prevInicial);
    EXPECT_DOUBLE_EQ(*v.prevAtual, caso.prevAtual);
    EXPECT_DOUBLE_EQ(*v.acumulado, caso.acumulado);
}

// Each term is a row number with its operator, applied to accumulators that start at zero: "5+3-"
// gives 0 + 7 = 7, then 7 − 10 = −3.00 for PREV_INICIAL.
INSTANTIATE_TEST_SUITE_P(
    Casos, FormulasQuadro1,
    ::testing::Values(
        // three rows 4, each column summed on its own
        CasoFormula{"4+", 6.60, 60.06, 600.30},
        CasoFormula{"0004+", 6.60, 60.06, 600.30},
        CasoFormula{"5+3-", -3.00, -12.00, -21.00},
        CasoFormula{"5-3-", -17.00, -28.00, -39.00},
        CasoFormula{"3+10+4-", 103.40, 159.94, -270.30},
        // a last term without an operator is not used
        CasoFormula{"3+10", 10.00, 20.00, 30.00},
        // no precedence: ((0 + 10) + 100) * 7, not 10 + 100 * 7
        CasoFormula{"3+10+5*", 770.00, 1760.00, 2970.00},
        CasoFormula{"5+4*", 46.20, 480.48, 5402.70},
        // the accumulators start at zero
        CasoFormula{"2*", 0, 0, 0},
        CasoFormula{"2/", 0, 0, 0},
        // 100 / 6.60, 200 / 60.06, 300 / 600.30, each rounded to cents
        CasoFormula{"10+4/", 15.15, 3.33, 0.50},
        // a PREV_INICIAL sum of zero clears all three, whatever the other sums are
        CasoFormula{"8+9/", 0, 0, 0},
        CasoFormula{"", 0, 0, 0},
        // null rows count as zero
        CasoFormula{"1+2+3+", 10.00, 20.00, 30.00},
        // 31 is one number, never rows 3 or 1
        CasoFormula{"31+", 0.31, 0.32, 0.33},
        CasoFormula{"99+", 0, 0, 0}));

TEST_F(TotaisQuadro1, OnlyTheFirstTargetRowInTheCurrentOrderChangesAndKeepsItsOtherFields)
{
    // A second row 50 whose title sorts before "TOTAL DE RECEITAS" under SEQ;TITULO, so it is the
    // first target in that order.
    Inclui({{50, {}, {}, {}, "A PRIMEIRA NA ORDEM"}});
    cds.SetIndexFieldNames("SEQ;TITULO");

    AcessoTesteEnsinoQ1::CalculaTotal("SEQ", 50, "3+", cds);

    // The cursor stays on this row, so the field checks below read it.
    const Valores primeira = ValoresDaLinha(50, 0);
    EXPECT_EQ(cds.FieldByName("TITULO").AsString(), "A PRIMEIRA NA ORDEM");
    EXPECT_EQ(cds.FieldByName("QUADRO").AsInteger(), 1);
    EXPECT_TRUE(cds.FieldByName("RECEITA").IsNull());
    EXPECT_DOUBLE_EQ(primeira.prevInicial.value_or(-1), 10.00);
    EXPECT_DOUBLE_EQ(primeira.prevAtual.value_or(-1), 20.00);
    EXPECT_DOUBLE_EQ(primeira.acumulado.value_or(-1), 30.00);
    // The fixture's row 50, second in this order, stays null.
    EsperaNula(ValoresDaLinha(50, 1));
}

TEST_F(TotaisQuadro1, LeavesTheTableUnfilteredAlsoWhenItWasFilteredBefore)
{
    // Counted before the filter, so it is the whole table.
    const int todas = cds.RecordCount();
    cds.SetFilter("SEQ = 3");
    cds.SetFiltered(true);

    AcessoTesteEnsinoQ1::CalculaTotal("SEQ", 50, "4+", cds);

    EXPECT_FALSE(cds.Filtered());
    EXPECT_TRUE(cds.Filter().isEmpty());
    EXPECT_EQ(cds.RecordCount(), todas);
}

TEST_F(TotaisQuadro1, AMissingTargetWritesNothing)
{
    AcessoTesteEnsinoQ1::CalculaTotal("SEQ", 77, "4+", cds);

    // Rows 1, 2 and 50 were the null ones, and they stay null.
    EsperaNula(ValoresDaLinha(1));
    EsperaNula(ValoresDaLinha(2));
    EsperaNula(ValoresDaLinha(50));
    EXPECT_FALSE(cds.Filtered());
}

class FormulaMalFormadaQuadro1 : public TotaisQuadro1,
                          public ::testing::WithParamInterface<const char*> {};

TEST_P(FormulaMalFormadaQuadro1, IsRejectedBeforeTheTableIsTouched)
{
    // A filter of the caller's that is still in place afterwards shows that no term was read.
    cds.SetFilter("SEQ = 5");
    cds.SetFiltered(true);

    // Formula errors come out as ErroConversao.
    EXPECT_THROW(AcessoTesteEnsinoQ1::CalculaTotal("SEQ", 50, GetParam(), cds), ErroConversao);

    EXPECT_TRUE(cds.Filtered());
    EXPECT_EQ(cds.Filter(), "SEQ = 5");
    // The filter is lifted first; under "SEQ = 5" row 50 could not be found.
    cds.SetFiltered(false);
    EsperaNula(ValoresDaLinha(50));
}

// 2147483648 is one past the largest 32-bit signed number, so it is refused like a letter.
INSTANTIATE_TEST_SUITE_P(Casos, FormulaMalFormadaQuadro1,
                         ::testing::Values("4a+",       // a letter
                                           "3+4+x",     // a letter in the unused last term
                                           " 4+",       // a blank
                                           "4.5+",      // a point
                                           "4,5+",      // a comma
                                           "+4+",       // an operator with no term before it
                                           "4++",
                                           "3+4294967296+",  // beyond 32 bits
                                           "2147483648+"));

TEST_F(TotaisQuadro1, TheLargest32BitRowNumberIsAccepted)
{
    // No row is numbered 2147483647, so it adds zero: 0 + 10.00 from row 3 gives 10.00.
    AcessoTesteEnsinoQ1::CalculaTotal("SEQ", 50, "3+2147483647+", cds);
    EXPECT_DOUBLE_EQ(ValoresDaLinha(50).prevInicial.value_or(-1), 10.00);
}

// A field name and a formula that fail while the table is in use.
struct CasoErro {
    const char* campo;
    const char* formula;
};

void PrintTo(const CasoErro& caso, std::ostream* os)
{
    *os << caso.campo << " \"" << caso.formula << '"';
}

class ErroTotalQuadro1 : public TotaisQuadro1, public ::testing::WithParamInterface<CasoErro> {};

TEST_P(ErroTotalQuadro1, ReachesTheCallerWithTheTargetUnwrittenAndTheTableUnfiltered)
{
    // Either failure reaches the caller as Erro.
    EXPECT_THROW(AcessoTesteEnsinoQ1::CalculaTotal(GetParam().campo, 50, GetParam().formula, cds),
                 Erro);

    EXPECT_FALSE(cds.Filtered());
    EXPECT_TRUE(cds.Filter().isEmpty());
    EsperaNula(ValoresDaLinha(50));
}

INSTANTIATE_TEST_SUITE_P(
    Casos, ErroTotalQuadro1,
    ::testing::Values(CasoErro{"NAO_EXISTE", "4+"},
                      // rows 7: PREV_INICIAL 2.00 but PREV_ATUAL 0.00, a division by zero
                      CasoErro{"SEQ", "3+7/"}));

} // namespace
