// The two-pass layout: pagination, page description, groups (new page, reprinted header, kept
// together, a header never last on its page), sums (running, per group, look-ahead), the
// no-data page and the events.
#include "tests/report/RelatorioDeTeste.h"

#include <gtest/gtest.h>

namespace {

TEST(RelatorioAgrupado, DetailLinesFillThePageBodyAndTheRestFlowsToTheNextPage)
{
    RelatorioDeTeste r(LinhasDoGrupo("A", 40));
    const auto paginas = GeraPaginas(r.relatorio);

    ASSERT_EQ(paginas.size(), 2u);
    const int cabem = int((kCorpoMm - 8) / 5);   // after the group header
    const QStringList primeira = NomesDoDetalhe(paginas[0]);
    ASSERT_EQ(primeira.size(), cabem);
    EXPECT_EQ(primeira.front(), "A001");
    EXPECT_EQ(NomesDoDetalhe(paginas[1]).front(), QStringLiteral("A%1").arg(cabem + 1, 3, 10, QChar(u'0')));
    for (const auto& pagina : paginas) {
        EXPECT_TRUE(Procura(pagina, "Cabeçalho")) << pagina.numero;
        for (const TextoPagina* t : Textos(pagina)) {
            if (qFuzzyCompare(t->caixa.left(), kEsquerda + 10)) {
                EXPECT_LE(t->caixa.top() - 0.5 + 5, 210 - 6.35 - 10 + 1e-9) << t->texto.toStdString();
            }
        }
    }
}

TEST(RelatorioAgrupado, FooterDescribesThePageAmongAllPages)
{
    RelatorioDeTeste r(LinhasDoGrupo("A", 100));
    const auto paginas = GeraPaginas(r.relatorio);

    ASSERT_EQ(paginas.size(), 4u);
    for (const auto& pagina : paginas) {
        const TextoPagina* descricao = Procura(pagina, QStringLiteral("Página %1 de 4").arg(pagina.numero));
        ASSERT_TRUE(descricao) << pagina.numero;
        EXPECT_DOUBLE_EQ(descricao->caixa.top(), 210 - 6.35 - 10 + 2);
        EXPECT_EQ(pagina.total, 4);
    }
}

TEST(RelatorioAgrupado, SumsRestartAtTheirGroupAndLookAheadShowsTheGroupTotalAbove)
{
    RelatorioDeTeste r({{"A", "a1", 1}, {"A", "a2", 2.5}, {"A", "a3", -0.25}, {"B", "b1", 1000}, {"B", "b2", 234.56}});
    const auto paginas = GeraPaginas(r.relatorio);
    ASSERT_EQ(paginas.size(), 1u);

    const QStringList textos = TextosDe(paginas[0]);
    const QStringList esperado = {"Cabeçalho",
                                  "A", "3,25",     "a1", "1,00", "a2", "2,50", "a3", "-0,25",
                                  "Total de", "a3", "3,25",
                                  "B", "1.234,56", "b1", "1.000,00", "b2", "234,56",
                                  "Total de", "b2", "1.234,56",
                                  "TOTAL:", "1.237,81",
                                  "Página 1 de 1"};
    EXPECT_EQ(textos, esperado);
}

TEST(RelatorioAgrupado, GroupOnANewPageAndItsHeaderAtopEveryFurtherPageWhenAsked)
{
    struct Caso {
        bool novaPagina;
        bool reimprime;
        std::vector<int> gruposNoTopo;   // pages whose body starts with a header of group A or B
    };
    for (const Caso& caso : {Caso{true, true, {1, 2, 3}}, Caso{true, false, {1, 3}}, Caso{false, false, {1}}}) {
        RelatorioDeTeste r(Junta(LinhasDoGrupo("A", 40), LinhasDoGrupo("B", 3)));
        r.grupo->novaPagina = caso.novaPagina;
        r.grupo->reimprimeCabecalho = caso.reimprime;
        const auto paginas = GeraPaginas(r.relatorio);

        std::vector<int> comCabecalho;
        for (const auto& pagina : paginas) {
            const auto textos = Textos(pagina);
            // textos[0] is the page header; the next one opens the body.
            if (textos.size() > 1 && (textos[1]->texto == "A" || textos[1]->texto == "B"))
                comCabecalho.push_back(pagina.numero);
        }
        EXPECT_EQ(comCabecalho, caso.gruposNoTopo) << caso.novaPagina << caso.reimprime;
        if (caso.reimprime) {
            EXPECT_EQ(TextosDe(paginas[1]).mid(1, 2), QStringList({"A", "40,00"}));
        }
    }
}

TEST(RelatorioAgrupado, GroupKeptTogetherStartsANewPageRatherThanCrossTheBreak)
{
    // A fills most of the first page; B (8 + 10 x 5 + 6 mm) cannot follow it there.
    RelatorioDeTeste r(Junta(LinhasDoGrupo("A", 20), LinhasDoGrupo("B", 10)));
    r.grupo->manterJunto = true;
    auto paginas = GeraPaginas(r.relatorio);

    ASSERT_EQ(paginas.size(), 2u);
    EXPECT_EQ(NomesDoDetalhe(paginas[0]).size(), 20);
    EXPECT_EQ(NomesDoDetalhe(paginas[1]).size(), 10);
    EXPECT_EQ(TextosDe(paginas[1]).mid(1, 2), QStringList({"B", "10,00"}));
    EXPECT_TRUE(Procura(paginas[0], "Página 1 de 2"));

    // Without keeping it together, B starts on the first page.
    r.grupo->manterJunto = false;
    paginas = GeraPaginas(r.relatorio);
    EXPECT_TRUE(Procura(paginas[0], "B"));
}

TEST(RelatorioAgrupado, GroupKeptTogetherWhoseFooterWouldCrossTheBreakMovesWhole)
{
    // After X (64 mm), A's header and 19 rows fill the page to 0.3 mm: only its footer would
    // cross. A moves to the second page, footer included, and B follows it there.
    RelatorioDeTeste r(Junta(Junta(LinhasDoGrupo("X", 10), LinhasDoGrupo("A", 19)), LinhasDoGrupo("B", 2)));
    r.grupo->manterJunto = true;
    const auto paginas = GeraPaginas(r.relatorio);

    ASSERT_EQ(paginas.size(), 2u);
    EXPECT_EQ(NomesDoDetalhe(paginas[0]).size(), 10);
    EXPECT_EQ(NomesDoDetalhe(paginas[1]).size(), 21);
    EXPECT_EQ(TextosDe(paginas[1]).mid(1, 2), QStringList({"A", "19,00"}));
    EXPECT_TRUE(TextosDe(paginas[1]).contains("A019"));
    EXPECT_EQ(TextosDe(paginas[0]).count("Total de"), 1);
    EXPECT_EQ(TextosDe(paginas[1]).count("Total de"), 2);
    EXPECT_TRUE(Procura(paginas[1], "TOTAL:"));
    EXPECT_EQ(TextosDe(paginas[1]).filter("Página").value(0), "Página 2 de 2");
}

TEST(RelatorioAgrupado, GroupKeptTogetherButLongerThanAPageStillBreaks)
{
    RelatorioDeTeste r(Junta(LinhasDoGrupo("A", 5), LinhasDoGrupo("B", 60)));
    r.grupo->manterJunto = true;
    const auto paginas = GeraPaginas(r.relatorio);

    ASSERT_EQ(paginas.size(), 3u);
    EXPECT_EQ(NomesDoDetalhe(paginas[0]), QStringList({"A001", "A002", "A003", "A004", "A005"}));
    EXPECT_EQ(TextosDe(paginas[1]).mid(1, 2), QStringList({"B", "60,00"}));
    EXPECT_EQ(NomesDoDetalhe(paginas[1]).size() + NomesDoDetalhe(paginas[2]).size(), 60);
    EXPECT_TRUE(Procura(paginas[2], "Página 3 de 3"));
}

TEST(RelatorioAgrupado, GroupHeaderNeverEndsAPageButGoesToTheNextWithItsFirstRow)
{
    struct Caso {
        int linhasA;
        QStringList fimPrimeira;    // the last texts of the first page's body, its footer aside
        QStringList inicioSegunda;  // the first texts of the second page's body
    };
    // After A (8 + n x 5 + 6 mm), 8.3 mm are left with 29 rows: B's header fits, its first row
    // does not; with 28 rows, 13.3 mm hold B's header and first row.
    const Caso casos[] = {
        {29, {"A029", "1,00", "Total de", "A029", "29,00"}, {"B", "3,00", "B001"}},
        {28, {"28,00", "B", "3,00", "B001", "1,00"}, {"B002", "1,00"}},
    };
    for (const Caso& caso : casos) {
        RelatorioDeTeste r(Junta(LinhasDoGrupo("A", caso.linhasA), LinhasDoGrupo("B", 3)));
        const auto paginas = GeraPaginas(r.relatorio);
        ASSERT_EQ(paginas.size(), 2u) << caso.linhasA;
        const QStringList primeira = TextosDe(paginas[0]);
        EXPECT_EQ(primeira.mid(primeira.size() - 6, 5), caso.fimPrimeira) << caso.linhasA;
        EXPECT_EQ(TextosDe(paginas[1]).mid(1, caso.inicioSegunda.size()), caso.inicioSegunda) << caso.linhasA;
        EXPECT_EQ(NomesDoDetalhe(paginas[0]).size() + NomesDoDetalhe(paginas[1]).size(), caso.linhasA + 3);
    }
}

TEST(RelatorioAgrupado, GroupKeptTogetherBelowAHeaderOfItsOwnRecordMovesOnlyWhereANewPageHelps)
{
    // Within A, a group kept together on the same field: A's header opens it, and it is longer
    // than a page.
    {
        RelatorioDeTeste r(LinhasDoGrupo("A", 60));
        r.relatorio.corpo.AdicionaGrupo("interno", "GRUPO").manterJunto = true;
        const auto paginas = GeraPaginas(r.relatorio);
        ASSERT_EQ(paginas.size(), 2u);
        EXPECT_EQ(TextosDe(paginas[0]).mid(1, 3), QStringList({"A", "60,00", "A001"}));
    }
    // After X on the first page, A's header moves with the group to the next page.
    {
        RelatorioDeTeste r(Junta(LinhasDoGrupo("X", 5), LinhasDoGrupo("A", 29)));
        r.relatorio.corpo.AdicionaGrupo("interno", "GRUPO").manterJunto = true;
        const auto paginas = GeraPaginas(r.relatorio);
        ASSERT_EQ(paginas.size(), 2u);
        EXPECT_FALSE(TextosDe(paginas[0]).contains("A"));
        EXPECT_EQ(TextosDe(paginas[1]).mid(1, 3), QStringList({"A", "29,00", "A001"}));
    }
}

TEST(RelatorioAgrupado, EmptyTablePrintsOnePageWithHeaderFooterAndNoDataText)
{
    RelatorioDeTeste r({});
    const auto paginas = GeraPaginas(r.relatorio);

    ASSERT_EQ(paginas.size(), 1u);
    EXPECT_EQ(TextosDe(paginas[0]), QStringList({"Cabeçalho", "Nenhum Dado Encontrado", "Página 1 de 1"}));
    const TextoPagina* semDados = Procura(paginas[0], "Nenhum Dado Encontrado");
    EXPECT_EQ(semDados->alinhamento, Alinhamento::Centro);
    EXPECT_EQ(semDados->fonte.nome, "Arial");
    EXPECT_EQ(semDados->fonte.tamanho, 12);
    EXPECT_NEAR(semDados->caixa.center().x(), 297 / 2.0, 1e-9);
    EXPECT_NEAR(semDados->caixa.center().y(), 6.35 + 20 + kCorpoMm / 2, 1e-9);
}

TEST(RelatorioAgrupado, EventsRunInBothPassesAndAgainAtEveryGeneration)
{
    RelatorioDeTeste r(LinhasDoGrupo("A", 3));
    int relatorioAntes = 0, detalhes = 0;
    QStringList lidosDaTabela;
    r.relatorio.AntesImprimir = [&] { ++relatorioAntes; };
    r.relatorio.corpo.detalhe.AntesImprimir = [&] {
        ++detalhes;
        lidosDaTabela << r.tabela->FieldByName("NOME").AsString();
    };

    GeraPaginas(r.relatorio);
    EXPECT_EQ(relatorioAntes, 2);
    EXPECT_EQ(detalhes, 6);
    // The handler reads the row table on the record being printed.
    EXPECT_EQ(lidosDaTabela, QStringList({"A001", "A002", "A003", "A001", "A002", "A003"}));

    GeraPaginas(r.relatorio);
    EXPECT_EQ(relatorioAntes, 4);
    EXPECT_EQ(detalhes, 12);
}

TEST(RelatorioAgrupado, StyleSetByAHandlerAppliesToTheLineItRunsFor)
{
    RelatorioDeTeste r(LinhasDoGrupo("A", 4));
    r.relatorio.corpo.detalhe.AntesImprimir = [&] { r.nome->fonte.negrito = r.nome->Texto().endsWith(u'2'); };

    const auto paginas = GeraPaginas(r.relatorio);
    std::vector<bool> negritos;
    for (const TextoPagina* t : Textos(paginas[0]))
        if (qFuzzyCompare(t->caixa.left(), kEsquerda + 10))
            negritos.push_back(t->fonte.negrito);
    EXPECT_EQ(negritos, std::vector<bool>({false, true, false, false}));
}

TEST(RelatorioAgrupado, BodyPipelineClosedByTheTableIsOpenedForTheRun)
{
    RelatorioDeTeste r(LinhasDoGrupo("A", 2));
    r.tabela->Close();
    EXPECT_EQ(NomesDoDetalhe(GeraPaginas(r.relatorio)[0]), QStringList({"A001", "A002"}));
    EXPECT_TRUE(r.tabela->Active());
}

} // namespace
