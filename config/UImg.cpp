/*
 * Draws every picture of the program with QPainter at run time, so none is read from a file. The
 * helpers in the anonymous namespace do the shared work: transparent canvases, the printer and
 * door-with-arrow glyphs, a greyscale copy and a ruled sheet. The TDMImg constructor and the
 * Figuras functions compose these into the finished pixmaps. The Figuras functions share no state,
 * and each call paints a new pixmap. DMImg starts null, and the module must be created after the
 * application exists because its constructor paints.
 */
#include "config/UImg.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

// The global image module. It stays null until code assigns a constructed TDMImg to it.
TDMImg* DMImg = nullptr;

namespace {
const QColor kTeal(0, 123, 123);
const QColor kTealClaro(0, 170, 170);

QPixmap Transparente(int largura, int altura)
{
    // A new QPixmap's contents are undefined, so it is filled with transparent first; otherwise
    // the parts an icon leaves unpainted would show leftover pixels.
    QPixmap imagem(largura, altura);
    imagem.fill(Qt::transparent);
    return imagem;
}

QPixmap Impressora()
{
    // There is no scaling on this 24 x 24 canvas. The half-pixel coordinates (6.5, 2.5, ...) put
    // the 1-pixel pen on pixel centres, so the outlines stay sharp even with antialiasing on.
    QPixmap imagem = Transparente(24, 24);
    QPainter p(&imagem);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(60, 60, 60), 1));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(6.5, 2.5, 11, 8));           // sheet waiting to be printed
    p.setBrush(QColor(120, 130, 140));
    p.drawRoundedRect(QRectF(2.5, 9.5, 19, 9), 2, 2);   // body
    p.setBrush(Qt::white);
    p.drawRect(QRectF(6.5, 15.5, 11, 6));          // printed sheet
    p.setPen(QColor(40, 160, 40));
    p.drawPoint(QPointF(18.5, 12.5));
    return imagem;
}

QPixmap PortaComSeta(int lado)
{
    QPixmap imagem = Transparente(lado, lado);
    QPainter p(&imagem);
    p.setRenderHint(QPainter::Antialiasing);
    // The door is drawn in a 24-unit space and scaled to `lado`. PortaComSeta(24) draws at scale
    // 1, while PortaComSeta(34) multiplies coordinates and pen widths by 34/24, about 1.42, so the
    // arrow's 2.5-wide pen becomes about 3.5 pixels.
    p.scale(lado / 24.0, lado / 24.0);
    p.setPen(QPen(QColor(90, 60, 30), 1));
    p.setBrush(QColor(170, 120, 60));
    p.drawRect(QRectF(3.5, 2.5, 10, 19));          // door
    p.setBrush(QColor(240, 220, 90));
    p.drawEllipse(QPointF(11, 12), 1, 1);          // knob
    // Round caps and joins let the shaft and both barbs meet at (21.5, 12) without notches.
    p.setPen(QPen(QColor(200, 30, 30), 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(QPointF(14, 12), QPointF(21, 12));  // arrow out
    p.drawLine(QPointF(18, 8.5), QPointF(21.5, 12));
    p.drawLine(QPointF(18, 15.5), QPointF(21.5, 12));
    return imagem;
}

QPixmap Cinza(const QPixmap& origem)
{
    // Converting to ARGB32 keeps the alpha channel through pixel() and setPixel(), so a
    // transparent background stays transparent. qGray weights the channels 11:16:5, so the red
    // (200, 30, 30) becomes grey 88.
    QImage imagem = origem.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < imagem.height(); ++y)
        for (int x = 0; x < imagem.width(); ++x) {
            const QRgb px = imagem.pixel(x, y);
            const int g = qGray(px);
            imagem.setPixel(x, y, qRgba(g, g, g, qAlpha(px)));
        }
    return QPixmap::fromImage(imagem);
}

void Documento(QPainter& p, const QRectF& folha)
{
    p.setPen(QPen(QColor(70, 70, 70), 1));
    p.setBrush(Qt::white);
    p.drawRect(folha);
    p.setPen(QPen(QColor(150, 150, 150), 1));
    // Rule lines start at 20% of the sheet's height and repeat every 15% while they stay more than
    // 2 pixels above the bottom. For the 38-high sheet at top 4.5 they fall at 12.1, 17.8, 23.5,
    // 29.2 and 34.9, which is five lines, because 40.6 is not below 40.5.
    for (qreal y = folha.top() + folha.height() * 0.2; y < folha.bottom() - 2;
         y += folha.height() * 0.15)
        p.drawLine(QPointF(folha.left() + 2, y), QPointF(folha.right() - 2, y));
}
} // namespace

TDMImg::TDMImg()
{
    // Positions 0 and 2 are the ones the statement windows read; any other position of these lists
    // yields an empty pixmap. Both lists are 24 x 24, so the door is drawn at 24.
    ImgImpressao.Define(0, Impressora());
    ImgGeral26x26.Define(2, PortaComSeta(24));
}

namespace Figuras {

QPixmap Banner()
{
    // No transparent fill is needed here, because the gradient painted by fillRect covers every
    // pixel of the strip.
    QPixmap imagem(662, 71);
    QPainter p(&imagem);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient fundo(0, 0, 662, 0);
    fundo.setColorAt(0, kTeal);
    fundo.setColorAt(1, QColor(0, 80, 80));
    p.fillRect(imagem.rect(), fundo);
    // A cross on a circle, the health emblem of the module.
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    // Both bars of the cross are centred on the circle's centre (40, 35). The vertical bar spans
    // 34..46 by 19..51 and the horizontal bar spans 24..56 by 29..41.
    p.drawEllipse(QPointF(40, 35), 24, 24);
    p.setBrush(QColor(200, 30, 30));
    p.drawRect(QRectF(34, 19, 12, 32));
    p.drawRect(QRectF(24, 29, 32, 12));
    QFont titulo(QStringLiteral("DejaVu Sans"));
    // A pixel size, not a point size, keeps the 24-pixel title inside the 71-pixel strip on any
    // screen resolution.
    titulo.setPixelSize(24);
    titulo.setBold(true);
    p.setFont(titulo);
    p.setPen(Qt::white);
    p.drawText(QRectF(80, 6, 570, 34), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Módulo Saúde"));
    QFont subtitulo(QStringLiteral("DejaVu Sans"));
    subtitulo.setPixelSize(13);
    p.setFont(subtitulo);
    p.setPen(QColor(192, 220, 192));
    p.drawText(QRectF(80, 40, 570, 24), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Demonstrativos de Aplicação em Saúde - Plano de Contas Audesp"));
    return imagem;
}

QPixmap GlifoSaida(bool habilitado)
{
    const QPixmap imagem = PortaComSeta(34);
    // The disabled glyph is a greyscale copy of the same 34-pixel door, so both states keep the
    // same shape and size.
    return habilitado ? imagem : Cinza(imagem);
}

QPixmap GlifoDemonstrativos()
{
    QPixmap imagem = Transparente(48, 48);
    QPainter p(&imagem);
    p.setRenderHint(QPainter::Antialiasing);
    Documento(p, QRectF(10.5, 4.5, 28, 38));
    // A bar chart over the sheet.
    const QColor barras[] = {QColor(200, 40, 40), QColor(40, 120, 200), QColor(40, 160, 60)};
    const qreal alturas[] = {10, 18, 14};
    for (int i = 0; i < 3; ++i) {
        p.setPen(Qt::NoPen);
        p.setBrush(barras[i]);
        // The bars stand 6 units apart on a shared baseline at y = 38, so their tops are at 28, 20
        // and 24.
        p.drawRect(QRectF(16 + i * 6, 38 - alturas[i], 4.5, alturas[i]));
    }
    return imagem;
}

QPixmap IconeQuadro()
{
    QPixmap imagem = Transparente(16, 16);
    QPainter p(&imagem);
    Documento(p, QRectF(2.5, 0.5, 11, 15));
    p.fillRect(QRectF(4, 11, 3, 3), kTealClaro);
    return imagem;
}

QPixmap GlifoAjuda()
{
    QPixmap imagem = Transparente(32, 32);
    QPainter p(&imagem);
    p.setRenderHint(QPainter::Antialiasing);
    // The gradient's centre at (12, 10) lies up and left of the circle's centre (16, 16), which
    // makes the upper left of the sphere the lightest part.
    QRadialGradient esfera(QPointF(12, 10), 18);
    esfera.setColorAt(0, QColor(120, 180, 255));
    esfera.setColorAt(1, QColor(20, 70, 170));
    p.setPen(Qt::NoPen);
    p.setBrush(esfera);
    p.drawEllipse(QRectF(2, 2, 28, 28));
    QFont fonte(QStringLiteral("DejaVu Sans"));
    fonte.setPixelSize(20);
    fonte.setBold(true);
    p.setFont(fonte);
    p.setPen(Qt::white);
    p.drawText(QRectF(2, 2, 28, 28), Qt::AlignCenter, QStringLiteral("?"));
    return imagem;
}

QPixmap FundoAguarde()
{
    QPixmap imagem(400, 100);
    QPainter p(&imagem);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient barra(0, 0, 0, 100);
    barra.setColorAt(0, QColor(220, 245, 220));
    // The two stops at 0.45 and 0.5 are close together, which gives a sharp change of shade
    // halfway down the bar.
    barra.setColorAt(0.45, QColor(150, 210, 150));
    barra.setColorAt(0.5, QColor(110, 180, 110));
    barra.setColorAt(1, QColor(170, 220, 170));
    p.fillRect(imagem.rect(), barra);
    // The gloss on the upper half.
    QPainterPath brilho;
    brilho.addRoundedRect(QRectF(4, 3, 392, 44), 20, 20);
    p.fillPath(brilho, QColor(255, 255, 255, 70));
    p.setPen(QPen(QColor(60, 120, 60), 2));
    p.setBrush(Qt::NoBrush);
    // With a 2-pixel pen, a rectangle at (1, 1) of size 398 x 98 keeps the whole border inside the
    // 400 x 100 canvas.
    p.drawRect(QRectF(1, 1, 398, 98));
    return imagem;
}

QPixmap RelogioAguarde()
{
    QPixmap imagem = Transparente(96, 96);
    QPainter p(&imagem);
    p.setRenderHint(QPainter::Antialiasing);
    // The blue circular arrow around the dial.
    p.setPen(QPen(QColor(30, 90, 200), 8, Qt::SolidLine, Qt::FlatCap));
    // Angles are in sixteenths of a degree: the arc starts at 100° and sweeps 300°
    // counter-clockwise to 40°, leaving a gap at the upper right. Its start, near (41, 9), is
    // where the arrowhead is filled.
    p.drawArc(QRectF(8, 8, 80, 80), 100 * 16, 300 * 16);
    QPainterPath ponta;
    ponta.moveTo(40, 0);
    ponta.lineTo(54, 12);
    ponta.lineTo(36, 20);
    ponta.closeSubpath();
    p.fillPath(ponta, QColor(30, 90, 200));
    // The dial and its hands.
    p.setPen(QPen(QColor(60, 60, 60), 2));
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(48, 48), 28, 28);
    p.setPen(QPen(Qt::black, 3, Qt::SolidLine, Qt::RoundCap));
    // The hands are one of length 18 pointing straight up and a shorter one running towards the
    // lower right.
    p.drawLine(QPointF(48, 48), QPointF(48, 30));
    p.drawLine(QPointF(48, 48), QPointF(62, 54));
    return imagem;
}

} // namespace Figuras
