/*
 * Turns layout face names into installed faces with a horizontal stretch, builds the QFont from
 * them, and measures every text against one 1 by 1 image of 1200 dpi, so the widths, ascents and
 * heights that place texts come out the same whatever device is in use. FonteQueCabe reuses
 * LarguraMm to shrink a number's font until its width fits the box.
 */
#include "report/MapaFontes.h"

#include <QFontMetricsF>
#include <QHash>
#include <QImage>

namespace {
// Liberation Mono advances 0.6 em: 12 pt gives 10 characters per inch, and 8 pt narrowed to
// 75 % gives 20 characters per inch.
const QHash<QString, FaceSubstituta>& Substitutas()
{
    // Keys are lowercase because SubstitutaDe lowercases the name before the lookup; a key with
    // capitals would never be found.
    static const QHash<QString, FaceSubstituta> tabela = {
        {QStringLiteral("roman 20cpi"), {QStringLiteral("Liberation Mono"), 75}},
        {QStringLiteral("draft 10cpi"), {QStringLiteral("Liberation Mono"), 100}},
        {QStringLiteral("courier new"), {QStringLiteral("Liberation Mono"), 100}},
        {QStringLiteral("arial"), {QStringLiteral("Liberation Sans"), 100}},
        {QStringLiteral("ms sans serif"), {QStringLiteral("Liberation Sans"), 100}},
        {QStringLiteral("tahoma"), {QStringLiteral("DejaVu Sans Condensed"), 100}},
    };
    return tabela;
}
} // namespace

FaceSubstituta SubstitutaDe(const QString& nomeFace)
{
    const auto& tabela = Substitutas();
    const auto it = tabela.constFind(nomeFace.toLower());
    // An unknown name goes on as the family at 100 %, and Qt's own font matching picks the face.
    return it != tabela.cend() ? *it : FaceSubstituta{nomeFace, 100};
}

QFont FonteDispositivo(const FonteRelatorio& fonte)
{
    const FaceSubstituta face = SubstitutaDe(fonte.nome);
    QFont f(face.familia);
    f.setPointSizeF(fonte.tamanho);
    f.setBold(fonte.negrito);
    f.setItalic(fonte.italico);
    f.setStretch(face.largura);
    // Without kerning a text's width is the sum of its characters' advances, whatever pairs of
    // letters stand side by side.
    f.setKerning(false);
    // Unhinted outlines keep the widths the same on screen, images, printer and PDF.
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

namespace {
constexpr double kPontosPorPolegada = 1200;

QFontMetricsF Metricas(const FonteRelatorio& fonte)
{
    // Built once; only its resolution matters, and it gives QFontMetricsF values in pixels of a
    // 1200 dpi device.
    static const QImage referencia = [] {
        QImage imagem(1, 1, QImage::Format_RGB32);
        // 1200 / 0.0254 is about 47244 dots per metre, rounded to an integer as QImage requires.
        imagem.setDotsPerMeterX(qRound(kPontosPorPolegada / 0.0254));
        imagem.setDotsPerMeterY(qRound(kPontosPorPolegada / 0.0254));
        return imagem;
    }();
    return QFontMetricsF(FonteDispositivo(fonte), &referencia);
}

// 1200 pixels make 25.4 mm, so an advance of 600 pixels is 12.7 mm.
double EmMm(double pixels) { return pixels / (kPontosPorPolegada / 25.4); }
} // namespace

double LarguraMm(const QString& texto, const FonteRelatorio& fonte)
{
    return EmMm(Metricas(fonte).horizontalAdvance(texto));
}

double AcimaDaBaseMm(const FonteRelatorio& fonte) { return EmMm(Metricas(fonte).ascent()); }

double AlturaLinhaMm(const FonteRelatorio& fonte) { return EmMm(Metricas(fonte).height()); }

FonteRelatorio FonteQueCabe(const QString& numero, const FonteRelatorio& fonte, double larguraMm)
{
    constexpr double kPasso = 0.5;
    constexpr double kToleranciaMm = 0.01;
    FonteRelatorio ajustada = fonte;
    // With a 10 mm box and a number of 10.5 mm at 8 pt, it tries 7.5, 7 and so on until the number
    // fits or the next step would fall under 4; starting at 4.3 it stays at 4.3. The 0.01 mm
    // absorbs rounding of the measure.
    while (LarguraMm(numero, ajustada) > larguraMm + kToleranciaMm && ajustada.tamanho - kPasso >= kMenorTamanhoNumero)
        ajustada.tamanho -= kPasso;
    return ajustada;
}
