// The Quadro 1 generator against fiscal-year databases built by the fixture builder, checked
// against a model of the statement computed here from the fixture's own journal lines.

#include "AcessoTesteEnsinoQ1.h"

#include "config/BaseDados.h"
#include "dataset/ClientDataSet.h"
#include "platform/Erro.h"
#include "tests/statements/AmbientePrograma.h"
#include "tests/statements/ApoioGerador.h"
#include "tests/statements/GravadorConsultas.h"
#include "tests/support/GravadorMensagens.h"
#include "tools/LoteInsercao.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>

using namespace UClasseEnsinoQuadro1;

namespace {

// ---- The fixture's year -----------------------------------------------------------------

struct LinhaDiario {
    // Every line falls in 2013. Only the date is compared with the period end.
    QDate data;
    const char* conta;
    const char* codigo;   // the journal's revenue code
    // Amounts are whole cents, so the model's sums are exact.
    std::int64_t debito;  // cents
    std::int64_t credito;
};

// Every fixture date falls in 2013.
QDate Dia(int dia, int mes) { return QDate(2013, mes, dia); }

// Accounts: 52111 initial forecast (also part of the updated forecast, 521), 52120 further
// updated forecast, 62120 collection; 52210 and 62213 are near misses that no query reads.
const std::vector<LinhaDiario> Diario = {
    // Taxes (block 4)
    {Dia(2, 1), "521110000", "11120200", 150000000, 0},       // IPTU forecast
    {Dia(15, 1), "621200000", "11120200", 0, 1234567},
    {Dia(30, 6), "621200000", "11120200", 0, 7654321},       // the period end itself counts
    {Dia(1, 7), "621200000", "11120200", 0, 1111111},        // the day after does not
    {Dia(20, 3), "621200000", "11120200", 2000, 0},          // a reversal of the collection
    {Dia(2, 1), "521110000", "11130501", 98765432, 0},       // ISS
    {Dia(10, 5), "521200000", "11130501", 4567800, 0},
    {Dia(11, 5), "521200000", "11130501", 0, 123456},        // an updated forecast reduced
    {Dia(28, 2), "621200000", "11130501", 0, 33333333},
    {Dia(10, 8), "621200000", "11130501", 0, 44444444},
    {Dia(5, 4), "521200000", "11120431", 2500000, 0},        // IRRF: updated forecast only
    {Dia(5, 3), "621200000", "11120800", 0, 777777},          // ITBI: collection only
    {Dia(6, 3), "621200000", "11120250", 0, 31415},           // no RECTAB row
    {Dia(2, 1), "521110000", "11140000", 500000, 0},          // 1114: no tax block
    {Dia(7, 3), "622130000", "11120200", 0, 999999},          // not a collection account
    {Dia(7, 3), "522100000", "11120200", 888888, 0},          // not a forecast account
    // Tax debt (block 11): every line after mid-year
    {Dia(2, 7), "521110000", "19311100", 1000000, 0},
    {Dia(3, 8), "621200000", "19311100", 0, 456789},
    {Dia(4, 9), "621200000", "19311300", 0, 98712},
    {Dia(4, 9), "621200000", "19311400", 0, 5555},            // 193114: outside
    // Interest and fines (block 21)
    {Dia(2, 1), "521110000", "19110800", 300000, 0},
    {Dia(9, 4), "621200000", "19110800", 0, 45678},
    {Dia(9, 9), "621200000", "19110800", 0, 12345},
    {Dia(9, 4), "621200000", "19130400", 0, 6789},
    {Dia(9, 4), "621200000", "19113500", 0, 1000},            // excluded prefixes
    {Dia(9, 4), "621200000", "19119800", 0, 1000},
    {Dia(9, 4), "621200000", "19139900", 0, 1000},
    // Federal transfers (block 32)
    {Dia(2, 1), "521110000", "17210102", 1200000000, 0},      // FPM: two RECTAB rows
    {Dia(10, 1), "621200000", "17210102", 0, 98765401},
    {Dia(10, 2), "621200000", "17210102", 0, 87654329},
    {Dia(10, 11), "621200000", "17210102", 0, 76543211},
    {Dia(10, 3), "621200000", "17213600", 0, 2345601},
    {Dia(10, 3), "621200000", "17213601", 0, 1000},           // not 17213600
    {Dia(10, 3), "621200000", "17210200", 0, 1000},           // 172102: outside
    // State transfers (block 41)
    {Dia(2, 1), "521110000", "17220101", 2500000000, 0},      // ICMS
    {Dia(3, 1), "521200000", "17220101", 0, 10000000},
    {Dia(12, 2), "621200000", "17220101", 0, 187654321},
    {Dia(12, 12), "621200000", "17220101", 0, 187654322},
    {Dia(12, 2), "621200000", "17220102", 0, 123456789},      // IPVA: 1234567.89
    {Dia(12, 2), "621200000", "17220113", 0, 1000},           // excluded prefixes
    {Dia(12, 2), "621200000", "17220199", 0, 1000},
};

// A revenue row: its code as masked in RECTAB, with dots, and its name.
struct LinhaReceita {
    const char* mascarado;
    const char* nome;
};

// Two rows share 1721.01.02.00, which exercises the duplicate handling tested below.
const std::vector<LinhaReceita> Receitas = {
    {"1112.02.00.00", "Imposto Predial e Territorial Urbano"},
    {"1113.05.01.00", "Imposto sobre Serviços de Qualquer Natureza"},
    {"1112.04.31.00", "Imposto de Renda Retido nas Fontes"},
    {"1112.08.00.00", "ITBI"},
    {"1114.00.00.00", "Outros Impostos"},
    {"1931.11.00.00", "Dívida Ativa do IPTU"},
    {"1931.13.00.00", "Dívida Ativa do ISS"},
    {"1911.08.00.00", "Multas e Juros de Mora do IPTU"},
    {"1913.04.00.00", "Multas e Juros da Dívida Ativa"},
    {"1721.01.02.00", "Cota-Parte do FPM"},
    {"1721.01.02.00", "FPM - Cota-Parte do Fundo de Participação dos Municípios"},
    {"1721.36.00.00", "Transferência Financeira do ICMS - Desoneração"},
    {"1722.01.01.00", "Cota-Parte do ICMS"},
    {"1722.01.02.00", "Cota-Parte do IPVA"},
};

// ---- The model of the statement ---------------------------------------------------------

enum Coluna { PrevInicial, PrevAtual, Acumulado };

// The detail block of a revenue code, as the statement defines the blocks; 0 for none.
int BlocoDoCodigo(const QString& codigo)
{
    // True when the code starts with any of the given prefixes.
    const auto comecaCom = [&codigo](std::initializer_list<const char*> prefixos) {
        return std::any_of(prefixos.begin(), prefixos.end(),
                           [&codigo](const char* p) { return codigo.startsWith(p); });
    };
    // The checks run in block order, and exclusions are tested right with their prefix. "19113500"
    // starts with 1911 but also with 191135, so it gets no block, and it matches no later prefix.
    // The result is 0.
    if (comecaCom({"1112", "1113"}))
        return 4;
    if (comecaCom({"193111", "193112", "193113"}))
        return 11;
    if ((comecaCom({"1911"}) && !comecaCom({"191135", "191198", "191199"}))
        || (comecaCom({"1913"}) && !comecaCom({"191335", "191398", "191399"})))
        return 21;
    // "17213601" does not start with "17213600", and "17210200" does not start with "172101", so
    // both get block 0.
    if (comecaCom({"172101", "17213600"}))
        return 32;
    if (comecaCom({"172201"}) && !comecaCom({"17220113", "17220199"}))
        return 41;
    return 0;
}

std::vector<Coluna> ColunasDaConta(const QString& conta)
{
    // 52111 must be tested before 521: the initial forecast also counts toward the updated one.
    // "522100000" and "622130000" match neither prefix, so they get no column.
    if (conta.startsWith("52111"))
        return {PrevInicial, PrevAtual};
    if (conta.startsWith("521"))
        return {PrevAtual};
    if (conta.startsWith("6212"))
        return {Acumulado};
    return {};
}

// The revenue's name as the statement shows it: the first in ascending order when two rows
// share a code, none when no row has it.
QString NomeDaReceita(const QString& codigo)
{
    QStringList nomes;
    for (const LinhaReceita& r : Receitas)
        if (QString(r.mascarado).remove('.') == codigo + "00")
            nomes << QString::fromUtf8(r.nome);
    // Of the two FPM names, "Cota-Parte do FPM" sorts before "FPM - …" and is kept. A code with no
    // row, such as 11120250, yields an empty name.
    std::sort(nomes.begin(), nomes.end());
    return nomes.value(0);
}

struct Detalhe {
    // Cents per column, indexed by Coluna.
    std::int64_t centavos[3] = {0, 0, 0};
};


// Expected and obtained rows pass through the same formatting, so the comparison is a plain string
// equality.
std::string Linha(std::int32_t seq, const QString& receita, const QString& titulo,
                  const QString& prevInicial, const QString& prevAtual, const QString& acumulado)
{
    return QStringList{QString::number(seq), receita, titulo, prevInicial, prevAtual, acumulado}
        .join(" | ")
        .toStdString();
}

// The whole table, in index order, as the fixture's lines make it for a period end and a unit.
std::vector<std::string> QuadroEsperado(QDate fim, int divisor)
{
    // Each block is seeded, so a block without lines still gets zero totals and no detail rows.
    // Block 11 before July is one example.
    std::map<int, std::map<QString, Detalhe>> blocos{{4, {}}, {11, {}}, {21, {}}, {32, {}}, {41, {}}};
    for (const LinhaDiario& l : Diario) {
        const int bloco = BlocoDoCodigo(l.codigo);
        // Lines on the end date count, and later lines do not. With an end of 30/06, IPTU
        // collection is 1234567 + 7654321 − 2000 = 8886888 cents, and the 1/7 line is ignored.
        if (l.data > fim || bloco == 0)
            continue;
        for (Coluna c : ColunasDaConta(l.conta))
            blocos[bloco][l.codigo].centavos[c] +=
                c == Acumulado ? l.credito - l.debito : l.debito - l.credito;
    }

    std::map<int, std::array<std::int64_t, 3>> somas;   // block -> sums of the stored rows
    std::map<int, std::vector<std::string>> detalhes;
    for (const auto& [bloco, codigos] : blocos) {
        std::array<std::int64_t, 3> soma{0, 0, 0};
        // Codes come in string order, which matches the table's RECEITA order.
        for (const auto& [codigo, d] : codigos) {
            std::int64_t v[3];
            for (int c = 0; c < 3; ++c)
                soma[c] += v[c] = NaUnidade(d.centavos[c], divisor);
            detalhes[bloco].push_back(Linha(bloco, codigo,
                                            QString(11, ' ') + codigo + " - " + NomeDaReceita(codigo),
                                            Valor(v[0]), Valor(v[1]), Valor(v[2])));
        }
        somas[bloco] = soma;
    }
    // Column-by-column sum of two total triples.
    const auto mais = [](std::array<std::int64_t, 3> a, const std::array<std::int64_t, 3>& b) {
        for (int c = 0; c < 3; ++c)
            a[c] += b[c];
        return a;
    };
    // Own revenue is blocks 4, 11 and 21. Transfers are blocks 32 and 41.
    const auto proprios = mais(mais(somas[4], somas[11]), somas[21]);
    const auto transferencias = mais(somas[32], somas[41]);

    std::vector<std::string> linhas;
    const auto secao = [&linhas](int seq, const char* titulo,
                                 std::optional<std::array<std::int64_t, 3>> total) {
        linhas.push_back(total ? Linha(seq, "", QString::fromUtf8(titulo), Valor((*total)[0]),
                                       Valor((*total)[1]), Valor((*total)[2]))
                               : Linha(seq, "", QString::fromUtf8(titulo), "null", "null", "null"));
    };
    // A block's detail rows carry the block's number as SEQ, so they sort between their section
    // and the next.
    const auto bloco = [&linhas, &detalhes](int seq) {
        linhas.insert(linhas.end(), detalhes[seq].begin(), detalhes[seq].end());
    };
    secao(1, "A) RECEITAS TOTAIS DE IMPOSTOS E TRANSFERÊNCIAS", std::nullopt);
    secao(2, "    PROPRIOS", proprios);
    secao(3, "       IMPOSTOS", somas[4]);
    bloco(4);
    secao(10, "       DÍVIDA ATIVA DE IMPOSTOS", somas[11]);
    bloco(11);
    secao(20, "       JUROS E MULTAS DE IMPOSTOS E DE DÍVIDA ATIVA DE IMPOSTOS", somas[21]);
    bloco(21);
    secao(30, "    TRANSFERÊNCIAS", transferencias);
    secao(31, "       FEDERAIS", somas[32]);
    bloco(32);
    secao(40, "       ESTADUAIS", somas[41]);
    bloco(41);
    // The grand total is own revenue plus transfers, each already built from converted rows.
    secao(50, "TOTAL DE RECEITAS", mais(proprios, transferencias));
    return linhas;
}

std::vector<std::string> QuadroObtido(TClientDataSet& cds)
{
    std::vector<std::string> linhas;
    // Walks the rows in the dataset's current index order, so a wrong order fails the comparison
    // with the model.
    for (cds.First(); !cds.Eof(); cds.Next()) {
        EXPECT_EQ(cds.FieldByName("QUADRO").AsInteger(), 1);
        linhas.push_back(Linha(cds.FieldByName("SEQ").AsInteger(),
                               cds.FieldByName("RECEITA").AsString(),
                               cds.FieldByName("TITULO").AsString(),
                               Valor(cds.FieldByName("PREV_INICIAL")),
                               Valor(cds.FieldByName("PREV_ATUAL")),
                               Valor(cds.FieldByName("ACUMULADO"))));
    }
    return linhas;
}

// ---- The database and the data module ---------------------------------------------------

// A program folder with the driver module and a TAVO.INI pointing at the fixture's year,
// the data module connected to it, and the revenue codes refreshed as the window does.
class GeradorQuadro1 : public ::testing::Test {
protected:
    void SetUp() override
    {
        // RECTAB rows and journal lines go into the database in one batch before the data module
        // connects.
        LoteInsercao lote;
        for (const LinhaReceita& r : Receitas)
            // CODRENUMERO left null: the names reach the rows only through the refresh.
            lote.Adiciona(Receita{.CODRE = r.mascarado, .NOMRE = QString::fromUtf8(r.nome),
                                  .CODRENUMERO = QString()});
        for (const LinhaDiario& l : Diario)
            lote.Adiciona(LancamentoDiario{.DATAE = l.data, .BALCO = l.conta, .CODRE = l.codigo,
                                           .DEBIT = Quantia::Centavos(l.debito),
                                           .CREDI = Quantia::Centavos(l.credito)});
        ambiente_.Base().Grava(lote);
        ambiente_.Conecta();
        // Fills CODRENUMERO from the masked codes. Without this step, the queries' join on
        // CODRENUMERO finds no names.
        AtualizaCodigosNumericosReceita();
    }

    void Gera(const QString& dataFim, int divisor)
    {
        // Both globals are read by GeraQuadro, so they are set before each call. The date keeps
        // its SQL quotes, as in "'31.12.2013'".
        DataFim = dataFim;
        DivisorUnidade = divisor;
        TEnsinoQ1::GeraQuadro(cds_);
    }

    GravadorMensagens mensagens_;
    // The fixture registers a revenue code twice under one masked code: RECTAB without its key.
    AmbientePrograma ambiente_{2013, BaseExercicio::Cadastros::SemChaves};
    TClientDataSet cds_;
};

// Runs the full-table comparison once for each period end and unit pair.
class PeriodoQuadro1 : public GeradorQuadro1, public ::testing::WithParamInterface<CasoPeriodo> {};

TEST_P(PeriodoQuadro1, EveryRowAndTotalMatchesTheJournalUpToThePeriodEnd)
{
    const CasoPeriodo& caso = GetParam();
    Gera(caso.dataFim, caso.divisor);

    EXPECT_EQ(QuadroObtido(cds_),
              QuadroEsperado(FimDoPeriodo(caso.dataFim), caso.divisor));
    // The generator must leave the dataset unfiltered and indexed by QUADRO, SEQ and RECEITA.
    EXPECT_FALSE(cds_.Filtered());
    EXPECT_EQ(cds_.IndexFieldNames(), "QUADRO;SEQ;RECEITA");
}

// Mid-year the tax debt block has no line yet: no detail row, totals of zero.
INSTANTIATE_TEST_SUITE_P(Casos, PeriodoQuadro1,
                         ::testing::Values(CasoPeriodo{"'31.12.2013'", 1},
                                           CasoPeriodo{"'30.06.2013'", 1},
                                           CasoPeriodo{"'30.06.2013'", 1000},
                                           CasoPeriodo{"'31.12.2013'", 1000}));

TEST_F(GeradorQuadro1, ThePeriodTotalsQuadro5ReadAreSingleRows)
{
    Gera("'30.06.2013'", 1);

    for (const char* filtro : {"SEQ = 0002", "SEQ = 0031", "SEQ = 0040", "SEQ = 0050"}) {
        // Once filtering is switched on, later SetFilter calls only change the expression, as the
        // lines below rely on.
        cds_.SetFilter(filtro);
        cds_.SetFiltered(true);
        EXPECT_EQ(cds_.RecordCount(), 1) << filtro;
    }
    cds_.SetFilter("SEQ = 0011");
    // No tax debt line falls on or before 30/06, so block 11 has no detail row.
    EXPECT_EQ(cds_.RecordCount(), 0);
    cds_.SetFilter("SEQ = 0010");
    cds_.First();
    EXPECT_EQ(cds_.FieldByName("ACUMULADO").AsFloat(), 0.0);
    // The section's total is a stored zero, not a null.
    EXPECT_FALSE(cds_.FieldByName("ACUMULADO").IsNull());
}

TEST_F(GeradorQuadro1, ACodeOfTwoRevenueRowsIsCountedOnce)
{
    Gera("'31.12.2013'", 1);

    cds_.SetFilter("RECEITA = '17210102'");
    cds_.SetFiltered(true);
    ASSERT_EQ(cds_.RecordCount(), 1);
    // Forecast 1200000000 cents is 12000000.00. It is counted once despite the two RECTAB rows for
    // the code.
    EXPECT_EQ(cds_.FieldByName("PREV_INICIAL").AsFloat(), 12000000.00);
    // 98765401 + 87654329 + 76543211 = 262962941 cents, which is 2629629.41.
    EXPECT_EQ(cds_.FieldByName("ACUMULADO").AsFloat(), 2629629.41);
}

TEST_F(GeradorQuadro1, ThousandsStoreRoundedAmountsAndTotalsAddTheRoundedRows)
{
    Gera("'31.12.2013'", 1000);

    cds_.SetFilter("RECEITA = '17220102'");
    cds_.SetFiltered(true);
    ASSERT_EQ(cds_.RecordCount(), 1);
    // IPVA 123456789 cents is 1234567.89, and in thousands that rounds to 1234.57.
    EXPECT_EQ(cds_.FieldByName("ACUMULADO").AsFloat(), 1234.57);

    // ICMS 3753086.43 -> 3753.09; IPVA 1234.57: raw 4987654.32 would give 4987.65.
    cds_.SetFilter("SEQ = 41");
    // Adds the detail rows of block 41. The excluded codes 17220113 and 17220199 have no row.
    double soma = 0;
    for (cds_.First(); !cds_.Eof(); cds_.Next())
        soma += cds_.FieldByName("ACUMULADO").AsFloat();
    cds_.SetFilter("SEQ = 40");
    cds_.First();
    EXPECT_EQ(cds_.FieldByName("ACUMULADO").AsFloat(), 4987.66);
    // The float sum of the rounded rows is compared with a tolerance, and the stored total is
    // compared exactly.
    EXPECT_DOUBLE_EQ(soma, 4987.66);
}

TEST_F(GeradorQuadro1, ASecondRunOnTheEmptiedTableGivesTheSameStatement)
{
    Gera("'30.06.2013'", 1);
    const std::vector<std::string> primeira = QuadroObtido(cds_);

    // Emptying keeps the dataset's structure; the second run must not depend on leftovers from the
    // first.
    cds_.EmptyDataSet();
    Gera("'30.06.2013'", 1);

    EXPECT_EQ(QuadroObtido(cds_), primeira);
}

TEST_F(GeradorQuadro1, TheRevenueCodeRefreshRunsItsOwnUpdate)
{
    EXPECT_EQ(dm->qrAtualiza.SQL(),
              "UPDATE RECTAB SET RECTAB.CODRENUMERO = CAST(SUBSTRING(RECTAB.CODRE FROM 1 FOR 4)||  "
              "SUBSTRING(RECTAB.CODRE FROM 6 FOR 2)||  SUBSTRING(RECTAB.CODRE FROM 9 FOR 2)||  "
              "SUBSTRING(RECTAB.CODRE FROM 12 FOR 2) AS VARCHAR(13))");
    // The masked code takes characters 1–4, 6–7, 9–10 and 12–13: "1113.05.01.00" becomes
    // "1113050100". The three matches are the ISS row and the two FPM rows.
    dm->qrAtualiza.SetSQL("SELECT COUNT(*) AS N FROM RECTAB WHERE CODRENUMERO = "
                          "'1113050100' OR CODRENUMERO = '1721010200'");
    dm->qrAtualiza.Open();
    EXPECT_EQ(dm->qrAtualiza.FieldByName("N").AsInteger(), 3);
}

TEST_F(GeradorQuadro1, RunsTheFifteenQueriesWithTheirExactTexts)
{
    // Records the text of every query run while the generator works.
    GravadorConsultas gravador;
    Gera("'31.03.2013'", 1);

    const std::string prevInicial =
        "SELECT P.CODRE, R.NOMRE, CAST(SUM(P.DEBIT)-SUM(P.CREDI) AS NUMERIC(14,2)) AS \"PREVISAO\" "
        "FROM CONDIA_TCE P LEFT JOIN RECTAB R ON R.CODRENUMERO = (P.CODRE||'00')  WHERE (P.BALCO "
        "LIKE '52111%')";
    const std::string prevAtualizada =
        "SELECT P.CODRE, R.NOMRE, CAST(SUM(P.DEBIT)-SUM(P.CREDI) AS NUMERIC(14,2)) AS "
        "\"ATUALIZAD0\" FROM CONDIA_TCE P LEFT JOIN RECTAB R ON R.CODRENUMERO = (P.CODRE||'00')  "
        "WHERE (P.BALCO LIKE '521%')";
    const std::string arrecadacao =
        "SELECT P.CODRE, R.NOMRE, CAST(SUM(P.CREDI)-SUM(P.DEBIT) AS NUMERIC(14,2)) AS \"ACUMULADO\" "
        "FROM CONDIA_TCE P LEFT JOIN RECTAB R ON R.CODRENUMERO = (P.CODRE||'00')  WHERE (P.BALCO "
        "LIKE '6212%')";
    // Built from DataFim; every query carries it with its closing parenthesis added after.
    const std::string data = " AND (P.DATAE <= '31.03.2013'";
    // Only the updated-forecast query excludes 29113, and not in the tax block.
    const std::string sem29113 = " AND (P.BALCO NOT LIKE '29113%') ";
    const std::string groupBy = "GROUP BY P.CODRE, R.NOMRE ";

    const std::string impostos = "(P.CODRE LIKE '1112%' OR P.CODRE LIKE '1113%')";
    const std::string divida =
        "(P.CODRE LIKE '193111%' OR P.CODRE LIKE '193112%' OR P.CODRE LIKE '193113%')";
    const std::string jurosInicial =
        "(((P.CODRE LIKE '1911%') AND (P.CODRE NOT LIKE '191135%' AND P.CODRE NOT LIKE "
        "'191198%' AND P.CODRE NOT LIKE '191199%')) OR        ((P.CODRE LIKE '1913%') AND  "
        "(P.CODRE NOT LIKE '191335%' AND P.CODRE NOT LIKE '191398%' AND P.CODRE NOT LIKE "
        "'191399%')))";
    // Same condition as jurosInicial except for whitespace. The texts are compared character for
    // character, so spacing matters.
    const std::string juros =
        "(((P.CODRE LIKE '1911%') AND (P.CODRE NOT LIKE '191135%' AND P.CODRE NOT LIKE "
        "'191198%' AND P.CODRE NOT LIKE '191199%')) OR  ((P.CODRE LIKE '1913%') AND        "
        "(P.CODRE NOT LIKE '191335%' AND P.CODRE NOT LIKE '191398%' AND P.CODRE NOT LIKE "
        "'191399%')))";
    const std::string federais = "((P.CODRE LIKE '172101%') OR (P.CODRE LIKE '17213600%'))";
    const std::string estaduais = "(P.CODRE LIKE '172201%') AND (P.CODRE NOT LIKE '17220113%') "
                                  "AND (P.CODRE NOT LIKE '17220199%')";

    // Five blocks, each with initial forecast, updated forecast and collection, in that order.
    const std::vector<std::string> esperados = {
        prevInicial + " AND " + impostos + data + ") " + groupBy,
        prevAtualizada + "  AND " + impostos + data + ") " + groupBy,
        arrecadacao + " AND " + impostos + data + ") " + groupBy,
        prevInicial + " AND " + divida + data + ") " + groupBy,
        prevAtualizada + "  AND " + divida + data + ")" + sem29113 + groupBy,
        arrecadacao + " AND " + divida + data + ") " + groupBy,
        prevInicial + "  AND " + jurosInicial + data + ")" + groupBy,
        prevAtualizada + "  AND " + juros + data + ")" + sem29113 + groupBy,
        arrecadacao + " AND " + juros + data + ")" + groupBy,
        prevInicial + " AND " + federais + data + ") " + groupBy,
        prevAtualizada + "  AND " + federais + data + ")" + sem29113 + groupBy,
        arrecadacao + " AND " + federais + data + ") " + groupBy,
        prevInicial + "  AND " + estaduais + data + ") " + groupBy,
        prevAtualizada + "  AND " + estaduais + data + ")" + sem29113 + groupBy,
        arrecadacao + " AND " + estaduais + data + ") " + groupBy,
    };
    EXPECT_EQ(gravador.textos, esperados);
}

// ---- Without a database -----------------------------------------------------------------

TEST(GeradorQuadro1SemBanco, AZeroDivisorIsRefusedBeforeTheTableOrTheDatabaseIsTouched)
{
    // The helper receives the two globals and a way to run the generator on a table.
    EsperaRecusaDoDivisorZero(DataFim, DivisorUnidade, [](TClientDataSet& cds) { TEnsinoQ1::GeraQuadro(cds); });
}

TEST(GeradorQuadro1SemBanco, ASectionOfAnotherStatementWritesNothing)
{
    TClientDataSet cds;
    cds.AddFieldDef("QUADRO", FieldType::Integer);
    cds.AddFieldDef("SEQ", FieldType::Integer);
    cds.AddFieldDef("TITULO", FieldType::String, 255);
    cds.CreateDataSet();
    // With 3 or 0 rather than 1 as the first argument, the table stays empty.
    AcessoTesteEnsinoQ1::GeraSecao(3, 1, "TITULO", QString(), QString(), QString(), cds);
    AcessoTesteEnsinoQ1::GeraSecao(0, 1, "TITULO", QString(), QString(), QString(), cds);
    EXPECT_EQ(cds.RecordCount(), 0);
}

} // namespace
