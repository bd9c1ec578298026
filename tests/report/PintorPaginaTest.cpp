// The painter draws every figure whole: one wider than its box steps down in size until it
// fits, or stands over the box's edge when even the smallest size does not fit; read back from
// the pixels of a rendering and from the text of a PDF.
#include "report/Exportacao.h"
#include "report/MapaFontes.h"
#include "report/PintorPagina.h"
#include "tests/report/RelatorioDeTeste.h"
#include "tests/support/PastaTemporaria.h"

#include <QPainter>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

constexpr double kPixelsPorMm = 1200 / 25.4;
constexpr double kFolgaMm = 10;   // blank paper on both sides of the box

// The inked columns of an image: where a run of columns holding a dark pixel starts and ends.
struct Tinta {
    int glifos = 0;        // runs of inked columns separated by blank ones
    double esquerdaMm = 0; // the first inked column, from the box's left edge
    double direitaMm = 0;  // the last inked column's right side, from the box's left edge
};

Tinta TintaDe(const QImage& imagem)
{
    Tinta tinta;
    bool anterior = false;
    int primeira = -1, ultima = -1;
    for (int x = 0; x < imagem.width(); ++x) {
        bool escura = false;
        for (int y = 0; y < imagem.height() && !escura; ++y)
            escura = qGray(imagem.pixel(x, y)) < 128;
        if (escura && !anterior)
            ++tinta.glifos;
        if (escura) {
            ultima = x;
            if (primeira < 0)
                primeira = x;
        }
        anterior = escura;
    }
    tinta.esquerdaMm = primeira / kPixelsPorMm - kFolgaMm;
    tinta.direitaMm = (ultima + 1) / kPixelsPorMm - kFolgaMm;
    return tinta;
}

// `texto` drawn by the painter as a number in a box `largura` wide, at 1200 dpi.
QImage Desenho(const QString& texto, const FonteRelatorio& fonte, double largura, Alinhamento alinhamento)
{
    PaginaRelatorio pagina;
    pagina.tamanho = QSizeF(largura + 2 * kFolgaMm, 6);
    TextoPagina t;
    t.caixa = QRectF(kFolgaMm, 1, largura, 4);
    t.texto = texto;
    t.fonte = fonte;
    t.alinhamento = alinhamento;
    t.numero = 0;
    pagina.elementos.push_back(t);
    return ImagemDaPagina(pagina, 1200);
}

TEST(PintorPagina, FigureWiderThanItsBoxIsDrawnWholeInASmallerSize)
{
    const FonteRelatorio roman{"Roman 20cpi", 8};
    const FonteRelatorio arial{"Arial", 10, true};
    struct Caso {
        QString texto;
        FonteRelatorio fonte;
        double largura;   // mm
        Alinhamento alinhamento;
        bool cabe;        // fits its box at some size down to the smallest
    };
    const Caso casos[] = {
        // The widest NUMERIC(15,2) in the narrowest amount column of the statements.
        {"-9.999.999.999.999,99", roman, 20.3, Alinhamento::Direita, true},
        {"9,999,999,999,999.99", roman, 20.3, Alinhamento::Direita, true},
        {"-9.999.999.999.999,99", roman, 20.3, Alinhamento::Centro, true},
        {"-9.999.999.999.999,99", arial, 30, Alinhamento::Esquerda, true},
        {"17.915.733.703,38", arial, 22, Alinhamento::Direita, true},
        // Too wide even at the smallest size: whole, over the box's edge away from its alignment.
        {"-9.999.999.999.999,99", roman, 5, Alinhamento::Direita, false},
        {"-9.999.999.999.999,99", roman, 5, Alinhamento::Esquerda, false},
    };
    constexpr double kUmPixel = 1 / kPixelsPorMm;
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.texto.toStdString() + " in " + std::to_string(caso.largura) + " mm, "
                     + caso.fonte.nome.toStdString() + ", alignment " + std::to_string(int(caso.alinhamento)));
        const Tinta tinta = TintaDe(Desenho(caso.texto, caso.fonte, caso.largura, caso.alinhamento));
        // Every character is there: one inked run per glyph.
        EXPECT_EQ(tinta.glifos, caso.texto.size());
        if (caso.cabe) {
            EXPECT_GE(tinta.esquerdaMm, -kUmPixel);
            EXPECT_LE(tinta.direitaMm, caso.largura + kUmPixel);
        } else if (caso.alinhamento == Alinhamento::Direita) {
            EXPECT_LT(tinta.esquerdaMm, 0);
            EXPECT_LE(tinta.direitaMm, caso.largura + kUmPixel);
        } else {
            EXPECT_GE(tinta.esquerdaMm, -kUmPixel);
            EXPECT_GT(tinta.direitaMm, caso.largura);
        }
    }
}

TEST(PintorPagina, FigureStepsDownByHalfPointsToTheLargestSizeThatFits)
{
    const QString numero = "-9.999.999.999.999,99";   // 21 characters of 0.6 em, narrowed to 75 %
    const FonteRelatorio roman{"Roman 20cpi", 8, true};
    struct Caso {
        double largura;
        double tamanho;
    };
    // 21 characters take 26.6 mm at 8 pt, 25.0 mm at 7.5 pt, 20.0 mm at 6 pt, 13.4 mm at 4 pt.
    for (const Caso& caso : {Caso{30, 8}, Caso{26.7, 8}, Caso{26.5, 7.5}, Caso{20.3, 6}, Caso{19.9, 5.5},
                             Caso{13.4, 4}, Caso{5, kMenorTamanhoNumero}}) {
        const FonteRelatorio ajustada = FonteQueCabe(numero, roman, caso.largura);
        EXPECT_EQ(ajustada.tamanho, caso.tamanho) << caso.largura;
        EXPECT_EQ(ajustada.nome, roman.nome);
        EXPECT_TRUE(ajustada.negrito);
    }
}

// The same in a generated report: a detail amount, a look-ahead sum, a group sum and the
// report's sum, all wider than their boxes, read back whole from every export that draws text.
class NumeroLargo : public ::testing::Test {
protected:
    PastaTemporaria pasta;
    RelatorioDeTeste r{{{"A", "A001", -9999999999999.99}}};
};

TEST_F(NumeroLargo, PdfAndImagesHoldTheWholeFigureWhereverItPrints)
{
    const QString arquivo = pasta.Caminho() + "Largo.pdf";
    ExportaRelatorio(r.relatorio, FormatoExportacao::Pdf, arquivo);
    ExportaRelatorio(r.relatorio, FormatoExportacao::Png, PastaRenderizacoes() + "NumeroLargo.png");
    const QString texto = TextoDoPdf(arquivo);
    EXPECT_EQ(texto.count("-9.999.999.999.999,99"), 4) << texto.toStdString();
}

TEST_F(NumeroLargo, HtmlDrawsTheFigureSmallerInItsBox)
{
    const QString arquivo = pasta.Caminho() + "Largo.html";
    ExportaRelatorio(r.relatorio, FormatoExportacao::Html, arquivo);
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(f.readAll());
    const QRegularExpression menor("<span style=\"font-size:(\\d+(\\.\\d)?)pt;\">-9.999.999.999.999,99</span>");
    EXPECT_EQ(html.count(menor), 4) << html.toStdString();
    EXPECT_LT(menor.match(html).captured(1).toDouble(), 10);
}

TEST_F(NumeroLargo, TextExportWritesTheFigureWholeWithoutOverwritingItsNeighbours)
{
    const QString arquivo = pasta.Caminho() + "Largo.txt";
    // A label just left of the detail amount's box, closer to it than the figure is long.
    r.relatorio.corpo.detalhe.Adiciona<Rotulo>("vizinho", QRectF(80, 0.5, 18, 4), "VIZINHO");
    ExportaRelatorio(r.relatorio, FormatoExportacao::Texto, arquivo);
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString texto = QString::fromUtf8(f.readAll());
    EXPECT_EQ(texto.count("-9.999.999.999.999,99"), 4) << texto.toStdString();
    const QStringList detalhe = texto.split(u'\n').filter(QRegularExpression("^ +A001 "));
    ASSERT_EQ(detalhe.size(), 1) << texto.toStdString();
    EXPECT_TRUE(detalhe[0].contains(QRegularExpression("A001 +VIZINHO +-9\\.999\\.999\\.999\\.999,99$")))
        << detalhe[0].toStdString();
}

} // namespace
