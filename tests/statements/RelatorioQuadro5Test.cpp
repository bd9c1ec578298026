// The printed Quadro 5: golden texts of the PDF export (pdftotext -layout) of a statement and of
// one whose revenue bases are zero; where the spending heading lands as the two blocks above it
// grow; the widest amounts read back whole; "TOTAL (15%)" alone on its line; one page whatever
// the groups.
#include "report/Exportacao.h"
#include "statements/RelatorioQuadro5.h"
#include "tests/statements/ApoioRelatorioQuadro.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// A revenue row of part A: its order, its title, the forecast (VALOR1) and the collected amount
// (VALOR2).
struct LinhaQ5A {
    int ordem;
    QString titulo;
    double previsao;
    double arrecadacao;
};

// Builds sub-report A's table in the given row order. Every row gets the same group and subgroup
// texts, so "RECEITAS DE IMPOSTOS" is expected to print once however many rows there are.
std::unique_ptr<TClientDataSet> TabelaQ5A(const std::vector<LinhaQ5A>& linhas)
{
    std::vector<std::vector<Value>> valores;
    for (const LinhaQ5A& l : linhas)
        valores.push_back({std::int32_t(l.ordem), "RECEITAS DE IMPOSTOS", "RECEITAS", l.titulo, l.previsao,
                           l.arrecadacao});
    return CriaTabela({{"ORDEM", FieldType::Integer}, {"GRUPO", FieldType::String, 80},
                       {"SUBGRUPO", FieldType::String, 80}, {"TITULO", FieldType::String, 80},
                       {"VALOR1", FieldType::Float}, {"VALOR2", FieldType::Float}},
                      valores);
}

// The three revenues sum to 3,520,400.00 + 5,600,000.00 + 7,200,000.00 = 16,320,400.00 forecast
// and 901,234.57 + 1,500,000.00 + 1,956,789.01 = 4,358,023.58 collected. These are the bases the
// percentages of part C are taken over.
const std::vector<LinhaQ5A> ReceitasDemonstracao = {
    {1, "Próprias", 3520400.00, 901234.57},
    {2, "Transferências da União", 5600000.00, 1500000.00},
    {2, "Transferências do Estado", 7200000.00, 1956789.01},
};

// Builds sub-report B with `linhas` identical rows, each carrying the same two minimums under the
// same group and column heads. Zero gives an empty table. Extra rows exist only to show that B's
// length does not move the spending heading.
std::unique_ptr<TClientDataSet> TabelaQ5B(int linhas, double previsao, double arrecadacao)
{
    std::vector<std::vector<Value>> valores;
    for (int i = 0; i < linhas; ++i)
        valores.push_back({std::int32_t(1), "APLICAÇÃO MÍNIMA CONSTITUCIONAL", "Para o Exercício (Prev. Atualizada)",
                           "Até o Período (Arrecadação)", previsao, arrecadacao});
    return CriaTabela({{"ORDEM", FieldType::Integer}, {"GRUPO", FieldType::String, 80},
                       {"COLUNA1", FieldType::String, 80}, {"COLUNA2", FieldType::String, 80},
                       {"VALOR1", FieldType::Float}, {"VALOR2", FieldType::Float}},
                      valores);
}

// A spending row of part C. The optional fields may stay empty, as the deductions' allotment does,
// so a row can print without that figure or percentage.
struct LinhaQ5C {
    int ordem;
    const char* subgrupo;
    const char* titulo;
    std::optional<double> dotacao, dotacaoPer;
    double empenhado;
    std::optional<double> empenhadoPer;
    double liquidado;
    std::optional<double> liquidadoPer;
    double pago;
    std::optional<double> pagoPer;
};

// Builds part C's table. QUADRO is always 5 and the group is always "APURAÇÃO DA APLICAÇÃO", which
// a test expects once on the page. The subgroup and the title come from UTF-8 literals, so
// accented headings such as "DEDUÇÕES" convert intact.
std::unique_ptr<TClientDataSet> TabelaQ5C(const std::vector<LinhaQ5C>& linhas)
{
    std::vector<std::vector<Value>> valores;
    for (const LinhaQ5C& l : linhas)
        valores.push_back({std::int32_t(5), std::int32_t(l.ordem), "APURAÇÃO DA APLICAÇÃO",
                           QString::fromUtf8(l.subgrupo), QString::fromUtf8(l.titulo), Opcional(l.dotacao),
                           Opcional(l.dotacaoPer), l.empenhado, Opcional(l.empenhadoPer), l.liquidado,
                           Opcional(l.liquidadoPer), l.pago, Opcional(l.pagoPer)});
    return CriaTabela({{"QUADRO", FieldType::Integer}, {"ORDEM", FieldType::Integer},
                       {"GRUPO", FieldType::String, 255}, {"SUBGRUPO", FieldType::String, 255},
                       {"TITULO", FieldType::String, 255}, {"DOTACAO", FieldType::Float},
                       {"DOTACAO_PER", FieldType::Float}, {"EMPENHADO", FieldType::Float},
                       {"EMPENHADO_PER", FieldType::Float}, {"LIQUIDADO", FieldType::Float},
                       {"LIQUIDADO_PER", FieldType::Float}, {"PAGO", FieldType::Float},
                       {"PAGO_PER", FieldType::Float}},
                      valores);
}

// Part C over the bases 16,320,400.00 (forecast) and 4,358,023.58 (collected).
const std::vector<LinhaQ5C> DespesasDemonstracao = {
    {1, "DESPESAS", "DESP. TOTAL C/ REC. PRÓPRIOS", 3100000.00, 18.99, 980000.00, 22.49, 850000.00, 19.50, 790000.00,
     18.13},
    {2, "DEDUÇÕES", "(-) Despesas com Aposentadoras - (3190.01)", {}, {}, -45000.00, -1.03, -45000.00, -1.03,
     -42000.00, -0.96},
    {2, "DEDUÇÕES", "(-) Despesas com Pensões - (3190.03)", {}, {}, -12000.00, -0.28, -12000.00, -0.28, -11000.00,
     -0.25},
    {2, "DESPESA LÍQUIDA", "DESPESA LÍQUIDA DA SAÚDE", {}, {}, 923000.00, 21.18, 793000.00, 18.20, 737000.00, 16.91},
};

// A year with nothing forecast or collected: no percentage in part C.
const std::vector<LinhaQ5A> ReceitasZeradas = {
    {1, "Próprias", 0, 0},
    {2, "Transferências da União", 0, 0},
    {2, "Transferências do Estado", 0, 0},
};

// The demonstration spending with every percentage cleared and every amount kept. This pairs with
// zero revenue bases, over which no percentage can be computed.
std::vector<LinhaQ5C> SemPercentuais()
{
    std::vector<LinhaQ5C> linhas = DespesasDemonstracao;
    for (LinhaQ5C& l : linhas)
        l.dotacaoPer = l.empenhadoPer = l.liquidadoPer = l.pagoPer = std::nullopt;
    return linhas;
}

// Fixture for Quadro 5. Each Monta rebuilds all three tables and the report, so a test may call it
// several times with different data.
class RelatorioQuadro5Teste : public RelatorioQuadroTeste {
protected:
    RelatorioQuadro5Teste() : RelatorioQuadroTeste(QStringLiteral("RelatorioQuadro5"), QStringLiteral(PASTA_REFERENCIAS))
    {
        // Swaps the base fixture's logo table for the one without a logo before any report is
        // built.
        cdsLogo = TabelaSemLogotipo();
    }

    // The default minimums are 15 % of the demonstration bases: 0.15 × 16,320,400.00 =
    // 2,448,060.00, and 0.15 × 4,358,023.58 = 653,703.537, which is given to the cent as
    // 653,703.54.
    void Monta(const std::vector<LinhaQ5A>& receitas, int linhasMinimo, const std::vector<LinhaQ5C>& despesas,
               double minimoPrevisao = 2448060.00, double minimoArrecadacao = 653703.54)
    {
        cdsQ5A = TabelaQ5A(receitas);
        cdsQ5B = TabelaQ5B(linhasMinimo, minimoPrevisao, minimoArrecadacao);
        cdsQ5C = TabelaQ5C(despesas);
        relatorio = std::make_unique<RelatorioQuadro5>(*cdsQ5A, *cdsQ5B, *cdsQ5C, *cdsCliente, *cdsLogo);
        ComoAJanela(*relatorio, QStringLiteral("Período: 01/01/2013  até  30/06/2013"));
    }

    // Generates into a fresh collection and records a failure unless there is exactly one page.
    // `at(0)` throws if there is none, rather than reading past the end.
    PaginaRelatorio UnicaPagina()
    {
        ColecaoPaginas paginas;
        relatorio->relatorio.Gera(paginas);
        EXPECT_EQ(paginas.paginas.size(), 1u);
        return paginas.paginas.at(0);
    }

    // Top of the box of the first text found. A missing text records a failure and yields 0, so
    // the test goes on to report its other checks.
    double TopoDe(const PaginaRelatorio& pagina, const QString& texto)
    {
        const TextoPagina* t = Procura(pagina, texto);
        EXPECT_TRUE(t) << texto.toStdString();
        return t ? t->caixa.top() : 0;
    }

    std::unique_ptr<TClientDataSet> cdsQ5A, cdsQ5B, cdsQ5C;
    std::unique_ptr<RelatorioQuadro5> relatorio;
};

TEST_F(RelatorioQuadro5Teste, StatementMatchesItsReferenceText)
{
    Monta(ReceitasDemonstracao, 1, DespesasDemonstracao);
    const QString texto = TextoExportado(relatorio->relatorio, "demonstrativo");
    EXPECT_EQ(texto, Referencia("demonstrativo", texto));
}

TEST_F(RelatorioQuadro5Teste, WorkbookHoldsEveryAmountToTheCentWholeUnderItsHead)
{
    Monta(ReceitasDemonstracao, 1, DespesasDemonstracao);
    VerificaPlanilha(relatorio->relatorio, {"Previsão Atualizada", "Arrecadação", "Valor", "%"});
}

TEST_F(RelatorioQuadro5Teste, PercentagesOfAZeroBasePrintAsEmptyCells)
{
    // Both bases and both minimums are zero, and part C carries no percentage.
    Monta(ReceitasZeradas, 1, SemPercentuais(), 0, 0);
    const QString texto = TextoExportado(relatorio->relatorio, "bases_zero");
    EXPECT_EQ(texto, Referencia("bases_zero", texto));
    // No digit may be followed by " %": any printed percentage here would come from a division by
    // a zero base.
    EXPECT_FALSE(texto.contains(QRegularExpression("\\d %"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains("DESPESA LÍQUIDA DA SAÚDE"));
}

// The spending heading moves down with sub-report A only: three more revenue rows push it three
// lines lower, three more rows in sub-report B leave it where it was.
TEST_F(RelatorioQuadro5Teste, SpendingHeadingFollowsSubReportAOnly)
{
    const QString cabecalho = QStringLiteral("DESPESAS COM RECURSOS DA SAÚDE");
    Monta(ReceitasDemonstracao, 1, DespesasDemonstracao);
    const double topo = TopoDe(UnicaPagina(), cabecalho);

    // Appending the list to itself adds three revenue rows, which should add three lines of 3.44
    // each above the heading.
    std::vector<LinhaQ5A> maisReceitas = ReceitasDemonstracao;
    maisReceitas.insert(maisReceitas.end(), ReceitasDemonstracao.begin(), ReceitasDemonstracao.end());
    Monta(maisReceitas, 1, DespesasDemonstracao);
    EXPECT_NEAR(TopoDe(UnicaPagina(), cabecalho) - topo, 3 * 3.44, 1e-9);

    // Four rows in B instead of one: the heading's top must not move at all.
    Monta(ReceitasDemonstracao, 4, DespesasDemonstracao);
    EXPECT_NEAR(TopoDe(UnicaPagina(), cabecalho), topo, 1e-9);

    // Below sub-report A's "Total" line, above part C's group heading.
    Monta(ReceitasDemonstracao, 1, DespesasDemonstracao);
    const PaginaRelatorio pagina = UnicaPagina();
    EXPECT_GT(TopoDe(pagina, cabecalho), TopoDe(pagina, "Total"));
    EXPECT_LT(TopoDe(pagina, cabecalho), TopoDe(pagina, "APURAÇÃO DA APLICAÇÃO"));
}

// The widest values of NUMERIC(15,2), positive and negative, in every amount of the three
// parts, the 21-character totals of part A and a percentage wider than its column: each read
// back whole from the PDF, as often as it prints.
TEST_F(RelatorioQuadro5Teste, WidestAmountsAndPercentagesPrintWhole)
{
    // Part A's totals become 9,999,999,999,999.99 + 1,000.00 = 10.000.000.000.999,99 and
    // −9,999,999,999,999.99 + 1,000.00 = −9.999.999.998.999,99. Both are wider than any single
    // value, and each is expected exactly once.
    const std::vector<LinhaQ5A> receitas = {
        {1, "Próprias", kMaiorQuantia, -kMaiorQuantia},
        {2, "Transferências da União", 1000.00, 1000.00},
    };
    // Every spending row gets the widest allotment and settlement and the widest negative
    // commitment and payment. This includes the deductions, whose allotment was empty.
    std::vector<LinhaQ5C> despesas = DespesasDemonstracao;
    for (LinhaQ5C& l : despesas) {
        l.dotacao = kMaiorQuantia;
        l.empenhado = -kMaiorQuantia;
        l.liquidado = kMaiorQuantia;
        l.pago = -kMaiorQuantia;
    }
    // A percentage too wide for its column, which must print whole and ungrouped as "-123456789,12
    // %".
    despesas.front().empenhadoPer = -123456789.12;
    Monta(receitas, 1, despesas, kMaiorQuantia, -kMaiorQuantia);
    const QString texto = TextoExportado(relatorio->relatorio, "valores_largos");

    const QStringList quantias = Quantias(texto);
    // Count of each widest value: once in part A, once in B's minimums, and twice in each of the
    // four part C rows (two columns per sign). That gives 1 + 1 + 2 × 4 = 10.
    EXPECT_EQ(quantias.count("9.999.999.999.999,99"), 1 + 1 + 2 * 4) << texto.toStdString();
    EXPECT_EQ(quantias.count("-9.999.999.999.999,99"), 1 + 1 + 2 * 4);
    EXPECT_EQ(quantias.count("10.000.000.000.999,99"), 1);
    EXPECT_EQ(quantias.count("-9.999.999.998.999,99"), 1);
    EXPECT_TRUE(texto.contains("-123456789,12 %"));
}

// The statement with its three parts, in ordinary amounts and in the widest ones.
TEST_F(RelatorioQuadro5Teste, WordProcessorLaysTheRtfOutAsThePdf)
{
    Monta(ReceitasDemonstracao, 1, DespesasDemonstracao);
    VerificaNoProcessadorDeTexto(relatorio->relatorio, "processador_texto");

    std::vector<LinhaQ5C> despesas = DespesasDemonstracao;
    for (LinhaQ5C& l : despesas) {
        l.dotacao = l.liquidado = kMaiorQuantia;
        l.empenhado = l.pago = -kMaiorQuantia;
    }
    // The same widest data as the test above, without the oversized percentage.
    Monta({{1, "Próprias", kMaiorQuantia, -kMaiorQuantia}, {2, "Transferências da União", 1000.00, 1000.00}}, 1,
          despesas, kMaiorQuantia, -kMaiorQuantia);
    VerificaNoProcessadorDeTexto(relatorio->relatorio, "processador_texto_largos");
}

TEST_F(RelatorioQuadro5Teste, TheMinimumsTotalLinePrintsNoFigure)
{
    Monta(ReceitasDemonstracao, 1, DespesasDemonstracao);
    const PaginaRelatorio pagina = UnicaPagina();
    // Every text on the label's line, with tops within 1.0 of it and left edges beyond 144.727,
    // must be the label itself. So no figure shares its line.
    const double linha = TopoDe(pagina, "TOTAL (15%)");
    for (const TextoPagina* t : Textos(pagina)) {
        if (std::abs(t->caixa.top() - linha) < 1.0 && t->caixa.left() > 144.727) {
            EXPECT_EQ(t->texto, "TOTAL (15%)");
        }
    }
    // The two 15 % figures are on the detail line above it.
    EXPECT_LT(TopoDe(pagina, "2.448.060,00"), linha);
    EXPECT_LT(TopoDe(pagina, "653.703,54"), linha);
}

// Each subgroup heading prints before its rows; the statement and its group print once.
TEST_F(RelatorioQuadro5Teste, GroupHeadingsPrintOnceAndSubgroupsBeforeTheirRows)
{
    Monta(ReceitasDemonstracao, 1, DespesasDemonstracao);
    const QStringList textos = TextosDe(UnicaPagina());
    EXPECT_EQ(textos.count("APURAÇÃO DA APLICAÇÃO"), 1);
    EXPECT_EQ(textos.count("DESPESAS COM RECURSOS DA SAÚDE"), 1);
    EXPECT_EQ(textos.count("RECEITAS DE IMPOSTOS"), 1);
    const QStringList ordem = {"DESPESAS",
                               "DESP. TOTAL C/ REC. PRÓPRIOS",
                               "DEDUÇÕES",
                               "(-) Despesas com Aposentadoras - (3190.01)",
                               "(-) Despesas com Pensões - (3190.03)",
                               "DESPESA LÍQUIDA",
                               "DESPESA LÍQUIDA DA SAÚDE"};
    // Each text is searched for only after the previous one's position. A text that is missing, or
    // that appears earlier than expected, gives a position that fails the check against
    // `anterior`.
    qsizetype anterior = -1;
    for (const QString& texto : ordem) {
        const qsizetype posicao = textos.indexOf(texto, anterior + 1);
        EXPECT_GT(posicao, anterior) << texto.toStdString();
        anterior = posicao;
    }
}

} // namespace
