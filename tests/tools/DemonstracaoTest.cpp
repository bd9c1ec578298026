// The demonstration year must give every part of the statements something to show, and
// something just outside each filter to leave out. Each case counts journal lines with the
// statements' own conditions.
#include "tests/support/PastaTemporaria.h"
#include "tests/tools/ConsultaIsql.h"
#include "tools/BaseExercicio.h"
#include "tools/ExercicioDemonstracao.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// One expectation. condicao is the text placed after WHERE. temLinhas true requires a count above
// zero, and false requires exactly zero.
struct Caso {
    QString descricao;
    QString condicao;
    bool temLinhas = true;
};

class Demonstracao : public ::testing::Test {
protected:
    // The database is created and filled once for the whole suite and shared by every test, so
    // data changed by one test is seen by the tests run after it.
    static void SetUpTestSuite()
    {
        // The folder must exist before Cria places the 2013 database inside it.
        raiz_ = new PastaTemporaria;
        base_ = new BaseExercicio(BaseExercicio::Cria(raiz_->Caminho(), 2013));
        base_->PreencheDemonstracao();
    }
    static void TearDownTestSuite()
    {
        // The database object is released before the folder that holds it is removed.
        delete base_;
        delete raiz_;
    }

    // One isql run for the whole table of cases.
    static void Verifica(const QString& origem, const std::vector<Caso>& casos)
    {
        QString selects;
        for (const Caso& caso : casos)
            selects += "SELECT COUNT(*) AS V " + origem + " WHERE " + caso.condicao + ";\n";
        const QStringList contagens = Consulta(*base_, selects);
        // Counts are matched to cases by position, so a missing value would shift every later one.
        // This check stops Verifica before any count is compared.
        ASSERT_EQ(contagens.size(), static_cast<qsizetype>(casos.size()));
        for (size_t i = 0; i < casos.size(); ++i) {
            // isql pads the count, so it is trimmed first. Text that is not a number converts to
            // 0.
            const int linhas = contagens[static_cast<qsizetype>(i)].trimmed().toInt();
            if (casos[i].temLinhas)
                EXPECT_GT(linhas, 0) << casos[i].descricao.toStdString();
            else
                EXPECT_EQ(linhas, 0) << casos[i].descricao.toStdString();
        }
    }

    static PastaTemporaria* raiz_;
    static BaseExercicio* base_;
};

PastaTemporaria* Demonstracao::raiz_ = nullptr;
BaseExercicio* Demonstracao::base_ = nullptr;

// The journal source shared by most tests, aliased P as every condition expects.
const char* const diario = "FROM CONDIA_TCE P";

struct Bloco {
    const char* nome;
    const char* codigos;
};

// Each block pairs the name used in case descriptions with the SQL condition on revenue codes that
// the block selects. Some blocks combine prefixes with excluded sub-prefixes.
const Bloco blocosQuadro1[] = {
    {"4", "(P.CODRE LIKE '1112%' OR P.CODRE LIKE '1113%')"},
    {"11", "(P.CODRE LIKE '193111%' OR P.CODRE LIKE '193112%' OR P.CODRE LIKE '193113%')"},
    {"21", "(((P.CODRE LIKE '1911%') AND (P.CODRE NOT LIKE '191135%' AND P.CODRE NOT LIKE '191198%' AND "
           "P.CODRE NOT LIKE '191199%')) OR ((P.CODRE LIKE '1913%') AND (P.CODRE NOT LIKE '191335%' AND "
           "P.CODRE NOT LIKE '191398%' AND P.CODRE NOT LIKE '191399%')))"},
    {"32", "((P.CODRE LIKE '172101%') OR (P.CODRE LIKE '17213600%'))"},
    {"41", "((P.CODRE LIKE '172201%') AND (P.CODRE NOT LIKE '17220113%') AND (P.CODRE NOT LIKE '17220199%'))"},
};

// An unknown name gives an empty string, which leaves the built condition ending in AND, and the
// isql run then fails.
QString blocoDe(const QString& nome)
{
    for (const Bloco& bloco : blocosQuadro1)
        if (nome == bloco.nome)
            return bloco.codigos;
    return {};
}

TEST_F(Demonstracao, Quadro1EveryBlockHasForecastsAndCollectionsBeforeAndAfterMidYear)
{
    // Four cases per block, so the five blocks give 20 counts from a single isql run. Initial
    // forecasts use 52111, additions use the rest of 521, and collections use 6212 split at 30
    // June.
    std::vector<Caso> casos;
    for (const Bloco& bloco : blocosQuadro1) {
        const QString nome = QStringLiteral("block %1 ").arg(bloco.nome);
        casos.push_back({nome + "initial forecast", QStringLiteral("P.BALCO LIKE '52111%' AND %1").arg(bloco.codigos)});
        casos.push_back({nome + "forecast additions",
                         QStringLiteral("P.BALCO LIKE '521%' AND P.BALCO NOT LIKE '52111%' AND %1").arg(bloco.codigos)});
        casos.push_back({nome + "collection to 30 June",
                         QStringLiteral("P.BALCO LIKE '6212%' AND P.DATAE <= '30.06.2013' AND %1").arg(bloco.codigos)});
        casos.push_back({nome + "collection after 30 June",
                         QStringLiteral("P.BALCO LIKE '6212%' AND P.DATAE > '30.06.2013' AND %1").arg(bloco.codigos)});
    }
    Verifica(diario, casos);
}

TEST_F(Demonstracao, Quadro1CodesJustOutsideEachBlockAreForecastAndCollectedButNotTaken)
{
    struct Vizinho {
        const char* codigo;
        const char* bloco;
    };
    // Each code sits next to a block or falls in one of its exclusions. For example, 19113500
    // starts with 1911, but it also starts with 191135, which block 21 excludes.
    const Vizinho vizinhos[] = {{"11210100", "4"},  {"19319900", "11"}, {"19119900", "21"},
                                {"19113500", "21"}, {"19133500", "21"}, {"17213300", "32"},
                                {"17220113", "41"}, {"17220199", "41"}, {"17223300", "41"}};
    std::vector<Caso> casos;
    for (const Vizinho& vizinho : vizinhos) {
        const QString codigo = QStringLiteral("P.CODRE = '%1'").arg(vizinho.codigo);
        casos.push_back({QStringLiteral("%1 forecast").arg(vizinho.codigo), codigo + " AND P.BALCO LIKE '521%'"});
        casos.push_back({QStringLiteral("%1 collected").arg(vizinho.codigo), codigo + " AND P.BALCO LIKE '6212%'"});
        // This third case must count zero. The code does have forecasts and collections, yet the
        // block's own condition leaves it out.
        casos.push_back({QStringLiteral("%1 outside block %2").arg(vizinho.codigo, vizinho.bloco),
                         codigo + " AND " + blocoDe(vizinho.bloco), false});
    }
    Verifica(diario, casos);
}

TEST_F(Demonstracao, Quadro1FindsACodeWithoutRevenueRowAndOneWithTwo)
{
    // Journal codes join revenue rows after two zeros are appended, so 11120800 looks for
    // CODRENUMERO 1112080000. The LEFT JOIN keeps journal lines that have no match.
    const QString juncao = "FROM CONDIA_TCE P LEFT JOIN RECTAB R ON R.CODRENUMERO = (P.CODRE||'00')";
    // 11120800 has collections but no revenue row. 17220104 matches two revenue rows, so each of
    // its lines appears once per name in the join.
    Verifica(juncao, {{"11120800 collected", "P.CODRE = '11120800' AND P.BALCO LIKE '6212%'"},
                      {"11120800 has no name", "P.CODRE = '11120800' AND R.NOMRE IS NOT NULL", false},
                      {"17220104 joined to a first name", "P.CODRE = '17220104' AND R.NOMRE = 'Cota-Parte do IPI sobre Exportação'"},
                      {"17220104 joined to a second name",
                       "P.CODRE = '17220104' AND R.NOMRE = 'Cota-Parte do Imposto sobre Produtos Industrializados - Exportação'"}});
}

TEST_F(Demonstracao, NumericRevenueCodesAreThoseTheQuadro1RefreshWrites)
{
    // COALESCE shows a NULL numeric code as '?', so rows without one take part in the comparison
    // too.
    const QString codigos = "SELECT CODRE || '=' || COALESCE(CODRENUMERO, '?') AS V FROM RECTAB ORDER BY CODRE, NOMRE;";
    const QStringList antes = Consulta(*base_, codigos);
    // This runs the program's own refresh as the program's user and role. The test expects every
    // stored code to be unchanged by it. For a CODRE such as '1112.08.00.00', characters 1-4, 6-7,
    // 9-10 and 12-13 give '1112080000'.
    ExecutaComoPrograma(*base_,
                        "UPDATE RECTAB SET RECTAB.CODRENUMERO = CAST(SUBSTRING(RECTAB.CODRE FROM 1 FOR 4)||  "
                        "SUBSTRING(RECTAB.CODRE FROM 6 FOR 2)||  SUBSTRING(RECTAB.CODRE FROM 9 FOR 2)||  "
                        "SUBSTRING(RECTAB.CODRE FROM 12 FOR 2) AS VARCHAR(13));");
    // A non-empty "before" list prevents the equality from passing on two empty results.
    EXPECT_FALSE(antes.isEmpty());
    EXPECT_EQ(Consulta(*base_, codigos), antes);
}

TEST_F(Demonstracao, Quadro2EverySectionAndPassHasLinesAndNeighboursStayOut)
{
    // The transfer code prefixes of section 1. fontes further limits the forecasts to source
    // groups 02 and 05.
    const QString prefixos =
        "(P.CODRE LIKE '11211700%' OR P.CODRE LIKE '160005%' OR P.CODRE LIKE '17213300%' OR P.CODRE LIKE "
        "'17223300%' OR P.CODRE LIKE '17230100%' OR P.CODRE LIKE '17610100%' OR P.CODRE LIKE '17620100%' OR "
        "P.CODRE LIKE '17630100%' OR P.CODRE LIKE '19113500%' OR P.CODRE LIKE '19133500%' OR P.CODRE LIKE "
        "'24210100%' OR P.CODRE LIKE '24220100%' OR P.CODRE LIKE '24230100%' OR P.CODRE LIKE '24710100%' OR "
        "P.CODRE LIKE '24720100%' OR P.CODRE LIKE '24730100%')";
    const QString fontes = "P.FONGRUPO IN ('02','05')";
    // LIKE without a wildcard matches only the exact text. This is why the longer code 132501031
    // exists yet must count zero when combined with aplicacoes.
    const QString aplicacoes = "(P.CODRE LIKE '13250103' OR P.CODRE LIKE '13250106')";
    // Collections here exclude source groups 06 and 07. A later case shows such collections exist
    // in groups 3xx, so the exclusion has lines to remove.
    const QString arrecadacao = "P.BALCO LIKE '6212%' AND NOT P.FONGRUPO IN ('06','07')";
    Verifica(diario,
             {{"transfers: initial forecast", "P.BALCO LIKE '52111%' AND " + prefixos + " AND " + fontes},
              {"transfers: forecast additions",
               "P.BALCO LIKE '521%' AND P.BALCO NOT LIKE '52111%' AND " + prefixos + " AND " + fontes},
              {"transfers: collection in groups 3xx other than 310 and 311",
               arrecadacao + " AND P.VINGRUPO LIKE '3%' AND P.VINGRUPO NOT LIKE '310%' AND P.VINGRUPO NOT LIKE '311%'"},
              {"collection in group 310", arrecadacao + " AND P.VINGRUPO LIKE '310%'"},
              {"financial income: initial forecast", "P.BALCO LIKE '52111%' AND " + fontes + " AND " + aplicacoes},
              {"financial income: collection", arrecadacao + " AND P.VINGRUPO LIKE '311%'"},
              {"a transfer forecast under source 01", "P.BALCO LIKE '521%' AND P.FONGRUPO = '01' AND " + prefixos},
              {"a transfer forecast outside the prefixes", "P.BALCO LIKE '521%' AND P.CODRE = '17213400'"},
              {"collections of sources 06 and 07 in groups 3xx",
               "P.BALCO LIKE '6212%' AND P.FONGRUPO IN ('06','07') AND P.VINGRUPO LIKE '3%'"},
              {"a collection of source 02 outside groups 3xx",
               "P.BALCO LIKE '6212%' AND P.FONGRUPO = '02' AND P.VINGRUPO NOT LIKE '3%'"},
              {"a longer code beginning with 13250103", "P.BALCO LIKE '521%' AND P.CODRE = '132501031'"},
              {"a longer code taken as a section 2 forecast",
               "P.BALCO LIKE '521%' AND P.CODRE = '132501031' AND " + aplicacoes, false},
              {"financial income under another code", "P.BALCO LIKE '521%' AND P.CODRE = '13250104'"}});
}

// Quadro 3 classifies a line by the first source that has a value: the line, its budget
// line, its commitment.
const QString despesas = "FROM CONDIA_TCE P LEFT JOIN DESDIS D ON D.FICHA = P.FICHA_DES "
                         "LEFT JOIN DESPES E ON E.PKEMP = P.PKEMP";
// COALESCE takes the first non-NULL source: the line, then the budget line, then the commitment.
// From CFPRO_ANT, characters 1-2 give the function and characters 4-6 the subfunction. For
// example, '10x301' gives '10' and '301'.
const QString funcao = "COALESCE(P.CDFUNCAO, D.FUNCAO, SUBSTRING(E.CFPRO_ANT FROM 1 FOR 2))";
const QString subfuncao = "COALESCE(P.CDSUBFUNCAO, D.SUBFUNCAO, SUBSTRING(E.CFPRO_ANT FROM 4 FOR 3))";
// For the category the order differs: the commitment's CATEC is consulted before the budget
// line's, and the commitment's former category comes last.
const QString categoria = "COALESCE(P.CDCATEC, E.CATEC, D.CATEC, E.CATEC_ANT)";

// Section 1 takes subfunctions 301 to 306 in groups 1xx or 3xx. Section 2 takes subfunctions below
// 301 in groups 3xx, leaving out sources 9x. The codes are compared with numbers, so the database
// converts the text.
const QString secao1 = funcao + " = 10 AND " + subfuncao + " BETWEEN 301 AND 306 AND (P.VINGRUPO LIKE '3%' OR "
                                                           "P.VINGRUPO LIKE '1%')";
const QString secao2 = funcao + " = 10 AND " + subfuncao + " < 301 AND P.FONGRUPO NOT LIKE '9%' AND "
                                                           "P.VINGRUPO LIKE '3%'";

TEST_F(Demonstracao, Quadro3BothSectionsHaveEveryColumn)
{
    // Each column's account mask. LIQUIDADO and PAGO are narrower masks that lie inside
    // EMPENHADO's 62213.
    const std::pair<const char*, const char*> colunas[] = {{"INICIAL", "P.BALCO LIKE '52211%'"},
                                                           {"ATUALIZADO", "P.BALCO LIKE '5221%' AND P.BALCO NOT LIKE '52211%'"},
                                                           {"EMPENHADO", "P.BALCO LIKE '62213%'"},
                                                           {"LIQUIDADO", "P.BALCO LIKE '6221303%'"},
                                                           {"PAGO", "P.BALCO LIKE '6221304%'"}};
    std::vector<Caso> casos;
    for (const auto& [coluna, contas] : colunas) {
        casos.push_back({QStringLiteral("section 1 %1").arg(coluna), QString(contas) + " AND " + secao1});
        casos.push_back({QStringLiteral("section 2 %1").arg(coluna), QString(contas) + " AND " + secao2});
    }
    Verifica(despesas, casos);
}

TEST_F(Demonstracao, AccountsJustOutsideEachMaskHaveLines)
{
    // Each case covers accounts that share a prefix with some column mask but fall outside it.
    // Each must still have lines, so that being left out is actually exercised.
    Verifica(diario, {{"forecast additions: in 521, not 52111", "P.BALCO LIKE '521%' AND P.BALCO NOT LIKE '52111%'"},
                      {"revenue still to collect: 6211", "P.BALCO LIKE '6211%'"},
                      {"appropriation changes: in 5221, not 52211", "P.BALCO LIKE '5221%' AND P.BALCO NOT LIKE '52211%'"},
                      {"appropriation changes lowering it", "P.BALCO LIKE '5221%' AND P.CREDI > 0"},
                      {"available credit: in 6221, not 62213", "P.BALCO LIKE '6221%' AND P.BALCO NOT LIKE '62213%'"},
                      {"being liquidated: in 62213, in neither liquidated mask",
                       "P.BALCO LIKE '62213%' AND P.BALCO NOT LIKE '6221301%' AND P.BALCO NOT LIKE '6221303%' AND "
                       "P.BALCO NOT LIKE '6221304%'"}});
}

TEST_F(Demonstracao, Quadro3ClassificationComesFromEverySource)
{
    // Each case isolates one COALESCE source: a value on the line, then the budget line when the
    // line has none, then the commitment when neither the line nor the budget line has one.
    const QString empenhado = "P.BALCO LIKE '62213%' AND ";
    Verifica(despesas,
             {{"classified on the line", empenhado + "P.CDFUNCAO = '10' AND P.CDCATEC IS NOT NULL"},
              {"classified by the budget line", empenhado + "P.CDFUNCAO IS NULL AND D.FUNCAO = '10'"},
              {"classified by the commitment's former programme",
               empenhado + "P.CDFUNCAO IS NULL AND D.FICHA IS NULL AND SUBSTRING(E.CFPRO_ANT FROM 1 FOR 2) = '10'"},
              {"category only in the former category", empenhado + "E.CATEC_ANT IS NOT NULL AND " + categoria +
                                                           " = E.CATEC_ANT AND D.CATEC IS NULL"},
              {"no category anywhere", empenhado + funcao + " = 10 AND " + categoria + " IS NULL"},
              {"no application code", empenhado + secao1 + " AND P.VINCODIGO IS NULL"},
              {"function 12", empenhado + funcao + " = 12"},
              {"subfunction above 306", empenhado + funcao + " = 10 AND " + subfuncao + " > 306"},
              {"sources 9x below subfunction 301",
               empenhado + funcao + " = 10 AND " + subfuncao + " < 301 AND P.FONGRUPO LIKE '9%'"},
              {"groups 1xx below subfunction 301",
               empenhado + funcao + " = 10 AND " + subfuncao + " < 301 AND P.VINGRUPO LIKE '1%'"}});
}

TEST_F(Demonstracao, Quadro5SpendingAndBothDeductionsHaveLines)
{
    // Own resources are sources 01, 03 or 04, groups 300 or 310, and subfunctions 301 to 306 or
    // 122. Retirements and pensions are then chosen by category prefix among paid lines.
    const QString propria = "P.FONGRUPO IN ('01','03','04') AND P.VINGRUPO IN ('300','310') AND " + subfuncao +
                            " IN ('301','302','303','304','305','306','122')";
    Verifica(despesas, {{"own-resource spending", "P.BALCO LIKE '62213%' AND " + propria},
                        {"own-resource spending in subfunction 122",
                         "P.BALCO LIKE '6221304%' AND " + propria + " AND " + subfuncao + " = '122'"},
                        {"retirements", "P.BALCO LIKE '6221304%' AND " + propria + " AND " + categoria +
                                            " LIKE '3.1.90.01%'"},
                        {"pensions", "P.BALCO LIKE '6221304%' AND " + propria + " AND " + categoria +
                                         " LIKE '3.1.90.03%'"},
                        {"health spending of other sources", "P.BALCO LIKE '62213%' AND " + secao1 +
                                                                 " AND P.FONGRUPO IN ('02','05','91')"}});
}

TEST_F(Demonstracao, JournalIsBalancedAndHasLinesOnEveryPeriodEnd)
{
    // Lines dated outside 2013 must count zero. The loop then adds one case for a collection on
    // each listed period end.
    std::vector<Caso> casos = {{"a line before the year", "P.DATAE < '01.01.2013'", false},
                               {"a line after the year", "P.DATAE >= '01.01.2014'", false}};
    for (const char* fim : {"31.03.2013", "30.04.2013", "30.06.2013", "31.08.2013", "30.09.2013", "31.12.2013"})
        casos.push_back({QStringLiteral("a collection on %1").arg(fim),
                         QStringLiteral("P.BALCO LIKE '6212%' AND P.DATAE = '%1'").arg(fim)});
    Verifica(diario, casos);
    // Total debits minus total credits over the whole journal must print as 0.00 once isql's
    // padding is trimmed.
    EXPECT_EQ(Valor(*base_, "SELECT SUM(DEBIT) - SUM(CREDI) AS V FROM CONDIA_TCE;").trimmed(), "0.00");
}

TEST_F(Demonstracao, BodyRecordAndLogoAreThere)
{
    // Expected values come from the same function that supplies the demonstration body record.
    // MEXER must hold the year. The first eight bytes of LOGO are read as octets and compared in
    // the form isql prints them.
    const Cliente cliente = ClienteDemonstracao(2013);
    EXPECT_EQ(Consulta(*base_, "SELECT CLNT1 AS V FROM CADCLI; SELECT ENDERE AS V FROM CADCLI;"
                               "SELECT CGC AS V FROM CADCLI; SELECT MEXER AS V FROM CADCLI;"
                               "SELECT CAST(SUBSTRING(LOGO FROM 1 FOR 8) AS VARCHAR(8) CHARACTER SET OCTETS) AS V "
                               "FROM LOGO;"),
              (QStringList{cliente.CLNT1, cliente.ENDERE, cliente.CGC, "2013", "89504E470D0A1A0A"}));
}

TEST(DiarioDemonstracao, FollowsTheYearItIsBuiltFor)
{
    // This builds a 2016 journal without any database. Every date must fall in that year, and
    // ASSERT stops at the first date that does not.
    for (const LancamentoDiario& linha : DiarioDemonstracao(2016))
        ASSERT_EQ(linha.DATAE.Valor().date().year(), 2016);
}

} // namespace
