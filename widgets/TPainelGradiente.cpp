/*
 * Paints a vertical two-colour gradient from top to bottom behind a centred label, then lets
 * QFrame draw its raised box border over the fill.
 */
#include "widgets/TPainelGradiente.h"

#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QVBoxLayout>

TPainelGradiente::TPainelGradiente(const QColor& corInicial, const QColor& corFinal,
                                   QWidget* parent)
    : QFrame(parent), corInicial_(corInicial), corFinal_(corFinal), legenda_(new QLabel(this))
{
    setFrameStyle(QFrame::Box | QFrame::Raised);
    setLineWidth(1);
    setMidLineWidth(1);
    legenda_->setAlignment(Qt::AlignCenter);
    // The label leaves its background unpainted so the gradient shows through behind the caption.
    legenda_->setAttribute(Qt::WA_TranslucentBackground);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->addWidget(legenda_);
}

void TPainelGradiente::DefineLegenda(const QString& texto, const QFont& fonte, const QColor& cor)
{
    legenda_->setText(texto);
    legenda_->setFont(fonte);
    QPalette paleta = legenda_->palette();
    paleta.setColor(QPalette::WindowText, cor);
    legenda_->setPalette(paleta);
}

void TPainelGradiente::paintEvent(QPaintEvent* evento)
{
    {
        // This painter is closed at the end of its block before QFrame::paintEvent opens its own
        // on the same widget, and the border comes after the fill so the gradient does not cover
        // it.
        QPainter pintor(this);
        QLinearGradient gradiente(rect().topLeft(), rect().bottomLeft());
        gradiente.setColorAt(0, corInicial_);
        gradiente.setColorAt(1, corFinal_);
        pintor.fillRect(rect(), gradiente);
    }
    QFrame::paintEvent(evento);
}
