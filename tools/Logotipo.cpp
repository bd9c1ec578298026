/*
 * Draws a 120×140 transparent image: a gold crown of three towers, a shield below it filled with a
 * vertical blue gradient and outlined in gold, and the initials in white centred on the shield.
 * The image is then encoded as PNG into a byte array. escudo and coroa only draw into the
 * rectangle they are given, so LogotipoPng sets every position. A QGuiApplication must exist
 * before the call.
 */
#include "tools/Logotipo.h"

#include "platform/Erro.h"

#include <QBuffer>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {

// The sides run straight to 55% of the height, then two quadratic curves meet at the bottom
// centre; for the area (10, 30, 100, 106) the sides end at y = 88.3 and the point is at (60, 136).
QPainterPath escudo(const QRectF& area)
{
    QPainterPath contorno;
    contorno.moveTo(area.left(), area.top());
    contorno.lineTo(area.right(), area.top());
    contorno.lineTo(area.right(), area.top() + area.height() * 0.55);
    contorno.quadTo(area.right(), area.bottom() - area.height() * 0.1, area.center().x(), area.bottom());
    contorno.quadTo(area.left(), area.bottom() - area.height() * 0.1, area.left(), area.top() + area.height() * 0.55);
    contorno.closeSubpath();
    return contorno;
}

// A mural crown of three towers over the shield, as municipal arms carry.
void coroa(QPainter& pintor, const QRectF& base)
{
    // The width is cut into five slots: towers in slots 0, 2 and 4, gaps in 1 and 3. A 60 px base
    // gives 12 px slots and towers at x = 30, 54 and 78.
    const double largura = base.width() / 5;
    for (int torre = 0; torre < 3; ++torre) {
        const QRectF bloco(base.left() + largura * (2 * torre), base.top(), largura, base.height());
        pintor.drawRect(bloco);
        // A rectangle a third of the tower's width, centred in the tower's lower half.
        pintor.drawRect(QRectF(bloco.left() + largura / 3, bloco.top() + bloco.height() / 2, largura / 3,
                               bloco.height() / 2));
    }
    // A band over the bottom quarter of the base joins the three towers.
    pintor.drawRect(QRectF(base.left(), base.bottom() - base.height() / 4, base.width(), base.height() / 4));
}

} // namespace

QByteArray LogotipoPng(const QString& iniciais)
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        throw Erro("O logotipo só pode ser desenhado com uma QGuiApplication criada.");

    QImage imagem(120, 140, QImage::Format_ARGB32);
    imagem.fill(Qt::transparent);
    QPainter pintor(&imagem);
    pintor.setRenderHint(QPainter::Antialiasing);

    const QColor ouro(201, 162, 39);
    pintor.setPen(QPen(ouro.darker(130), 2));
    pintor.setBrush(ouro);
    coroa(pintor, QRectF(30, 4, 60, 22));

    const QPainterPath contorno = escudo(QRectF(10, 30, 100, 106));
    QLinearGradient fundo(0, 30, 0, 136);
    fundo.setColorAt(0, QColor(24, 72, 148));
    fundo.setColorAt(1, QColor(10, 36, 84));
    pintor.setBrush(fundo);
    pintor.setPen(QPen(ouro, 4));
    pintor.drawPath(contorno);

    QFont fonte("DejaVu Sans");
    fonte.setBold(true);
    // Three or more characters drop to 30 px so they fit the 100 px wide text box.
    fonte.setPixelSize(iniciais.size() > 2 ? 30 : 40);
    pintor.setFont(fonte);
    pintor.setPen(Qt::white);
    pintor.drawText(QRectF(10, 40, 100, 70), Qt::AlignCenter, iniciais);
    pintor.end();

    QByteArray png;
    QBuffer destino(&png);
    destino.open(QIODevice::WriteOnly);
    // The buffer writes straight into png, so the array holds the whole PNG file.
    imagem.save(&destino, "PNG");
    return png;
}
