/*
 * Draws each element of a page with QPainter calls, millimetres multiplied by the device's pixels
 * per mm, line weights converted from points at 25.4/72 mm each. Fonts are measured once for each
 * distinct FonteRelatorio against the painter's device and kept in fontes_; fonteAtual_ remembers
 * which one the painter holds, so setFont runs only when a text needs another. ImagemDaPagina
 * makes a white image of the paper's size at the given resolution and draws the page into it.
 */
#include "report/PintorPagina.h"

#include "report/MapaFontes.h"

#include <QPainter>

namespace {
constexpr double kMmPorPolegada = 25.4;
constexpr double kPontosPorPolegada = 72;

// The longest start (or end, for right-aligned text) of `texto` that fits in `largura`.
QString Recorta(const QString& texto, double largura, const QFontMetricsF& metricas, bool mantemFim)
{
    // Binary search keeping the rule that `cabe` characters fit and `naoCabe` do not; the caller
    // only cuts a text wider than its box. With 10 characters of which 6 fit, it tries 5, 7, 6 and
    // returns 6. When not even one fits, the result is empty.
    int cabe = 0, naoCabe = int(texto.size());
    while (naoCabe - cabe > 1) {
        const int meio = (cabe + naoCabe) / 2;
        const QString parte = mantemFim ? texto.right(meio) : texto.left(meio);
        (metricas.horizontalAdvance(parte) <= largura ? cabe : naoCabe) = meio;
    }
    return mantemFim ? texto.right(cabe) : texto.left(cabe);
}
} // namespace

PintorPagina::PintorPagina(QPainter& pintor, double pixelsPorMm) : pintor_(pintor), escala_(pixelsPorMm)
{
    pintor_.setRenderHint(QPainter::Antialiasing);
    pintor_.setRenderHint(QPainter::TextAntialiasing);
    pintor_.setRenderHint(QPainter::SmoothPixmapTransform);
}

QRectF PintorPagina::EmPixels(const QRectF& mm) const
{
    return QRectF(mm.x() * escala_, mm.y() * escala_, mm.width() * escala_, mm.height() * escala_);
}

const PintorPagina::FonteMedida& PintorPagina::Fonte(const FonteRelatorio& fonte)
{
    for (const FonteMedida& f : fontes_)
        if (f.fonte == fonte)
            return f;
    QFont qfont = FonteDispositivo(fonte);
    // Metrics of the painter's device, so widths and ascents are in the same pixels as the scaled
    // boxes.
    fontes_.push_back({fonte, qfont, QFontMetricsF(qfont, pintor_.device())});
    // A kept pointer into the old storage could compare equal to a new element and skip setFont;
    // null forces the next text to set its font.
    fonteAtual_ = nullptr;   // the vector may have moved
    return fontes_.back();
}

void PintorPagina::Desenha(const PaginaRelatorio& pagina)
{
    // The first text of each page sets its font on the painter even when it matches the last one
    // used.
    fonteAtual_ = nullptr;
    for (const ElementoPagina& elemento : pagina.elementos)
        std::visit([this](const auto& e) { Desenha(e); }, elemento);
}

void PintorPagina::Desenha(const TextoPagina& texto)
{
    if (texto.texto.isEmpty())
        return;
    const QRectF caixa = EmPixels(texto.caixa);
    const FonteMedida* fonte = &Fonte(texto.fonte);
    // The baseline stays where the layout's font puts it, whatever size the text is drawn in.
    const double linhaBase = caixa.top() + fonte->metricas.ascent();
    QString linha = texto.texto;
    double largura = fonte->metricas.horizontalAdvance(linha);
    // The margin is 0.01 mm in pixels, about 0.1 pixel at 10 pixels per mm, so rounding of the
    // measure does not shrink or cut a text that fits.
    if (texto.recorta && largura > caixa.width() + 0.01 * escala_) {
        if (texto.numero) {
            // A figure is never cut: it is drawn smaller, or over its box's edge.
            fonte = &Fonte(FonteQueCabe(linha, texto.fonte, texto.caixa.width()));
        } else {
            // Right-aligned text keeps its end, the part that lies against the box's right edge.
            linha = Recorta(linha, caixa.width(), fonte->metricas, texto.alinhamento == Alinhamento::Direita);
        }
        // Measured again with the text and font actually drawn, since the alignment below places
        // by this width.
        largura = fonte->metricas.horizontalAdvance(linha);
    }
    if (fonteAtual_ != fonte) {
        pintor_.setFont(fonte->qfont);
        fonteAtual_ = fonte;
    }
    // The pen is set for every text because lines and rectangles replace it.
    pintor_.setPen(texto.fonte.cor);

    double x = caixa.left();
    if (texto.alinhamento == Alinhamento::Direita)
        x = caixa.right() - largura;
    else if (texto.alinhamento == Alinhamento::Centro)
        x = caixa.center().x() - largura / 2;
    pintor_.drawText(QPointF(x, linhaBase), linha);
}

void PintorPagina::Desenha(const LinhaPagina& linha)
{
    // One point is 25.4/72, about 0.353 mm: 3.5 pixels at 10 pixels per mm. Flat caps end the line
    // at its points, adding no length.
    QPen caneta(linha.cor, linha.pesoPontos * kMmPorPolegada / kPontosPorPolegada * escala_);
    caneta.setCapStyle(Qt::FlatCap);
    pintor_.setPen(caneta);
    pintor_.drawLine(linha.de * escala_, linha.ate * escala_);
}

void PintorPagina::Desenha(const RetanguloPagina& retangulo)
{
    const QRectF caixa = EmPixels(retangulo.caixa);
    if (retangulo.preenchimento.isValid())
        pintor_.fillRect(caixa, retangulo.preenchimento);
    if (retangulo.contornoPontos > 0) {
        pintor_.setPen(QPen(retangulo.corContorno,
                            retangulo.contornoPontos * kMmPorPolegada / kPontosPorPolegada * escala_));
        // fillRect already painted the inside without the brush; with no brush drawRect only
        // outlines.
        pintor_.setBrush(Qt::NoBrush);
        pintor_.drawRect(caixa);
    }
}

void PintorPagina::Desenha(const ImagemPagina& imagem)
{
    // The image is stretched to the box, whose size already fits it.
    pintor_.drawImage(EmPixels(imagem.caixa), imagem.imagem);
}

QImage ImagemDaPagina(const PaginaRelatorio& pagina, double pontosPorPolegada)
{
    // At 300 dpi this is about 11.81 pixels per mm, so a 210 mm page is 2480 pixels wide.
    const double pixelsPorMm = pontosPorPolegada / kMmPorPolegada;
    QImage imagem(qRound(pagina.tamanho.width() * pixelsPorMm),
                  qRound(pagina.tamanho.height() * pixelsPorMm), QImage::Format_RGB32);
    // The image carries its resolution, so fonts sized in points come out at their true size in
    // it: 11811 dots per metre at 300 dpi.
    const int pontosPorMetro = qRound(pixelsPorMm * 1000);
    imagem.setDotsPerMeterX(pontosPorMetro);
    imagem.setDotsPerMeterY(pontosPorMetro);
    // A new QImage holds no defined colour; the fill gives the white paper.
    imagem.fill(Qt::white);
    QPainter pintor(&imagem);
    PintorPagina(pintor, pixelsPorMm).Desenha(pagina);
    return imagem;
}
