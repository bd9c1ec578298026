// Components that depend on their neighbours or their data: sub-reports side by side, a
// region shifted below a growing sub-report, images fitted in their box, lines of a weight.
#include "report/PipelineClientDataSet.h"
#include "tests/report/ApoioRelatorio.h"

#include <QBuffer>
#include <gtest/gtest.h>

namespace {

// The offset in mm that generated pages add to a component's left edge; the tests use 6.35 as the
// page's top offset too.
constexpr double kEsquerda = 6.35;

// Puts every row in group "G", in field order GRUPO, TITULO, VALOR, so the group breaks only after
// the last row.
std::vector<std::vector<Value>> Linhas(std::initializer_list<std::pair<const char*, double>> linhas)
{
    std::vector<std::vector<Value>> valores;
    for (const auto& [titulo, valor] : linhas)
        valores.push_back({"G", titulo, valor});
    return valores;
}

TEST(Componentes, SubReportsSideBySideAndARegionFollowsTheLeftOneAsItGrows)
{
    const std::vector<Coluna> colunas = {{"GRUPO", FieldType::String, 5}, {"TITULO", FieldType::String, 40},
                                         {"VALOR", FieldType::Float}};
    auto tabelaA = CriaTabela(colunas, Linhas({{"a1", 1}, {"a2", 2}, {"a3", 3}}));
    auto tabelaB = CriaTabela(colunas, Linhas({{"b1", 15}}));
    auto tabelaC = CriaTabela(colunas, Linhas({{"c1", 7}}));
    PipelineClientDataSet q5a("Q5A", *tabelaA), q5b("Q5B", *tabelaB), q5c("Q5C", *tabelaC);

    Relatorio relatorio;
    relatorio.corpo.pipeline = &q5c;
    Grupo& quadro = relatorio.corpo.AdicionaGrupo("quadro", "GRUPO");
    quadro.cabecalho.altura = 10;
    // The header must be able to grow past its 10 mm: the test expects the main detail to move
    // down with the shifted region.
    quadro.cabecalho.dinamica = true;

    auto& subA = quadro.cabecalho.Adiciona<SubRelatorio>("subA", QRectF(0, 1.5, 139.7, 5));
    subA.corpo.pipeline = &q5a;
    Grupo& grupoA = subA.corpo.AdicionaGrupo("grupoA", "GRUPO");
    grupoA.cabecalho.altura = 5;
    grupoA.cabecalho.Adiciona<Rotulo>("capA", QRectF(8, 0, 50, 4), "RECEITAS");
    subA.corpo.detalhe.altura = 4;
    subA.corpo.detalhe.Adiciona<TextoDados>("tituloA", QRectF(8, 0, 60, 4), q5a, "TITULO");
    grupoA.rodape.altura = 4;
    auto& totalA = grupoA.rodape.Adiciona<CampoSoma>("totalA", QRectF(70, 0, 27, 4), q5a, "VALOR", "#,0.00");
    // Resetting at grupoA sums A's single group: 1 + 2 + 3 = 6, expected as "6,00".
    totalA.grupoReinicio = &grupoA;

    auto& subB = quadro.cabecalho.Adiciona<SubRelatorio>("subB", QRectF(144.7, 1.5, 133.9, 5));
    subB.corpo.pipeline = &q5b;
    subB.corpo.detalhe.altura = 8;
    subB.corpo.detalhe.Adiciona<TextoDados>("tituloB", QRectF(8, 0, 60, 4), q5b, "TITULO");

    auto& despesas = quadro.cabecalho.Adiciona<Regiao>("despesas", QRectF(0, 8.7, 284.3, 5));
    despesas.estica = true;
    // The region follows A only, which grows to 21 mm, and not B, which stays at one 8 mm row.
    despesas.deslocaAbaixoDe = &subA;
    despesas.componentes.Adiciona<Rotulo>("capDespesas", QRectF(0, 1, 100, 4), "DESPESAS");

    relatorio.corpo.detalhe.altura = 4;
    relatorio.corpo.detalhe.Adiciona<TextoDados>("tituloC", QRectF(5, 0, 80, 4), q5c, "TITULO");

    const auto paginas = GeraPaginas(relatorio);
    ASSERT_EQ(paginas.size(), 1u);
    const auto& p = paginas[0];
    const double topoBanda = 6.35;
    // A's height once generated: group header 5 + three detail rows of 4 + footer 4 = 21 mm,
    // against 5 mm in the design.
    const double alturaA = 5 + 3 * 4 + 4;

    // A's texts come first, then B's, then the region's and last the main detail's.
    EXPECT_EQ(TextosDe(p), QStringList({"RECEITAS", "a1", "a2", "a3", "6,00", "b1", "DESPESAS", "c1"}));
    EXPECT_DOUBLE_EQ(Procura(p, "RECEITAS")->caixa.top(), topoBanda + 1.5);
    // a3 is A's third row: A's top + 5 mm of group header + two 4 mm rows.
    EXPECT_DOUBLE_EQ(Procura(p, "a3")->caixa.top(), topoBanda + 1.5 + 5 + 2 * 4);
    // B stands beside A, from the same top.
    EXPECT_DOUBLE_EQ(Procura(p, "b1")->caixa.left(), kEsquerda + 144.7 + 8);
    EXPECT_DOUBLE_EQ(Procura(p, "b1")->caixa.top(), topoBanda + 1.5);
    // The region moves down by as much as A grew beyond its design height.
    const double topoRegiao = topoBanda + 8.7 + (alturaA - 5);
    // Region top = 6.35 + 8.7 + (21 − 5) = 31.05 mm; its label sits 1 mm lower, at 32.05.
    EXPECT_DOUBLE_EQ(Procura(p, "DESPESAS")->caixa.top(), topoRegiao + 1);
    // And the band grows to hold it: the detail follows the region.
    EXPECT_DOUBLE_EQ(Procura(p, "c1")->caixa.top(), topoRegiao + 5);
}

// Real PNG bytes of the given pixel size, one colour, built in memory for the blob field.
QByteArray Png(int largura, int altura)
{
    QImage imagem(largura, altura, QImage::Format_RGB32);
    imagem.fill(Qt::darkBlue);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    imagem.save(&buffer, "PNG");
    return bytes;
}

TEST(Componentes, ImageIsCentredAndScaledToItsBoxKeepingItsProportions)
{
    struct Caso {
        std::optional<QByteArray> bytes;  // none: the logo table has no record
        std::optional<QRectF> esperado;   // in the box at (18.5, 0) of 18 x 17.5 mm
    };
    const Caso casos[] = {
        {Png(200, 100), QRectF(18.5, 4.25, 18, 9)},
        {Png(50, 100), QRectF(18.5 + (18 - 8.75) / 2, 0, 8.75, 17.5)},
        {Png(9, 9), QRectF(18.5 + 0.25, 0, 17.5, 17.5)},   // small images grow to the box
        {QByteArray(), std::nullopt},                        // an empty logo: the box prints empty
        {QByteArray("not an image"), std::nullopt},
        {std::nullopt, std::nullopt},
    };
    for (const Caso& caso : casos) {
        // std::nullopt gives a table with no record at all, unlike an empty blob in one record.
        auto logo = CriaTabela({{"LOGO", FieldType::Blob}}, caso.bytes ? std::vector<std::vector<Value>>{{*caso.bytes}}
                                                                     : std::vector<std::vector<Value>>{});
        PipelineClientDataSet ppLogo("Logotipo", *logo);
        Relatorio relatorio;
        relatorio.cabecalhoPagina.altura = 20;
        relatorio.cabecalhoPagina.Adiciona<ImagemDados>("logo", QRectF(18.5, 0, 18, 17.5), ppLogo, "LOGO");

        const auto paginas = GeraPaginas(relatorio);
        std::vector<QRectF> imagens;
        for (const ElementoPagina& e : paginas[0].elementos)
            if (const auto* i = std::get_if<ImagemPagina>(&e))
                imagens.push_back(i->caixa.translated(-kEsquerda, -6.35));
        // No readable image (empty blob, bytes that are not an image, no record) must leave no
        // image element on the page at all.
        if (!caso.esperado) {
            EXPECT_TRUE(imagens.empty());
            continue;
        }
        ASSERT_EQ(imagens.size(), 1u);
        EXPECT_NEAR(imagens[0].left(), caso.esperado->left(), 1e-9);
        EXPECT_NEAR(imagens[0].top(), caso.esperado->top(), 1e-9);
        EXPECT_NEAR(imagens[0].width(), caso.esperado->width(), 1e-9);
        EXPECT_NEAR(imagens[0].height(), caso.esperado->height(), 1e-9);
    }
}

TEST(Componentes, LineLiesInsideItsBoxAlongTheChosenSide)
{
    Relatorio relatorio;
    relatorio.cabecalhoPagina.altura = 20;
    relatorio.cabecalhoPagina.Adiciona<Linha>("regua", QRectF(18.785, 7.673, 241.565, 1.588), Linha::Posicao::Base, 0.75);
    const auto paginas = GeraPaginas(relatorio);

    // The line is the page's only component, so it must be the first element.
    const auto* linha = std::get_if<LinhaPagina>(&paginas[0].elementos.front());
    ASSERT_TRUE(linha);
    // Half the stroke in mm: 0.75 pt × 25.4 / 72 ≈ 0.2646 mm, halved ≈ 0.1323 mm.
    const double meioPeso = 0.75 * 25.4 / 72 / 2;
    EXPECT_DOUBLE_EQ(linha->de.x(), kEsquerda + 18.785);
    EXPECT_DOUBLE_EQ(linha->ate.x(), kEsquerda + 18.785 + 241.565);
    // A Base line lies on the box's bottom, raised by half its stroke so the stroke stays inside:
    // 6.35 + 7.673 + 1.588 − 0.1323 ≈ 15.4787.
    EXPECT_DOUBLE_EQ(linha->de.y(), 6.35 + 7.673 + 1.588 - meioPeso);
    EXPECT_EQ(linha->pesoPontos, 0.75);
}

} // namespace
