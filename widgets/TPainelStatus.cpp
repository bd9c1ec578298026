/*
 * Status panel that sizes itself to its text but may shrink to its bare frame, then draws the text
 * elided and offers the whole text as a tooltip.
 */
#include "widgets/TPainelStatus.h"

#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

namespace {
// Room between the frame and the text, on each side.
constexpr int kRecuo = 2;
} // namespace

TPainelStatus::TPainelStatus(int largura, Qt::Alignment alinhamento, QWidget* parent)
    : QLabel(parent), largura_(largura)
{
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setAlignment(alinhamento);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

QSize TPainelStatus::sizeHint() const
{
    // One pixel more for a text whose width is not a whole number of pixels.
    const int moldura = 2 * (frameWidth() + kRecuo) + 1;
    // With a frame width of 1 the margin is 2*(1+2)+1 = 7, so a 100-pixel text asks for 107 unless
    // largura_ is larger.
    return {std::max(largura_, fontMetrics().horizontalAdvance(text()) + moldura), QLabel::sizeHint().height()};
}

QSize TPainelStatus::minimumSizeHint() const
{
    // Only the frame and indents, so a crowded bar can squeeze the panel down to an empty frame.
    return {2 * (frameWidth() + kRecuo), QLabel::minimumSizeHint().height()};
}

bool TPainelStatus::Cortado() const
{
    return fontMetrics().horizontalAdvance(text()) > contentsRect().width() - 2 * kRecuo;
}

bool TPainelStatus::event(QEvent* evento)
{
    if (evento->type() == QEvent::ToolTip) {
        if (Cortado())
            QToolTip::showText(static_cast<QHelpEvent*>(evento)->globalPos(), text(), this);
        else
            QToolTip::hideText();
        return true;
    }
    return QLabel::event(evento);
}

void TPainelStatus::paintEvent(QPaintEvent* evento)
{
    // QFrame's painting draws just the frame and skips QLabel's own text, so the elided text below
    // is the only text drawn.
    QFrame::paintEvent(evento);
    QPainter pintor(this);
    const QRect area = contentsRect().adjusted(kRecuo, 0, -kRecuo, 0);
    pintor.drawText(area, int(alignment()), fontMetrics().elidedText(text(), Qt::ElideRight, area.width()));
}
