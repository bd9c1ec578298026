#include "widgets/TRotuloLink.h"

#include <QDesktopServices>
#include <QMouseEvent>

namespace {
AbridorEndereco& abridorAtual()
{
    static AbridorEndereco abridor;
    return abridor;
}
} // namespace

void DefineAbridorEndereco(AbridorEndereco abridor) { abridorAtual() = std::move(abridor); }

TRotuloLink::TRotuloLink(const QString& legenda, const QUrl& endereco, QWidget* parent)
    : QLabel(legenda, parent), endereco_(endereco)
{
    setCursor(Qt::PointingHandCursor);
    QFont fonte = font();
    fonte.setUnderline(true);
    setFont(fonte);
    QPalette paleta = palette();
    paleta.setColor(QPalette::WindowText, Qt::blue);
    setPalette(paleta);
}

void TRotuloLink::Clica()
{
    if (const AbridorEndereco& abridor = abridorAtual())
        abridor(endereco_);
    else
        QDesktopServices::openUrl(endereco_);
}

void TRotuloLink::mouseReleaseEvent(QMouseEvent* evento)
{
    if (evento->button() == Qt::LeftButton && rect().contains(evento->position().toPoint()))
        Clica();
    QLabel::mouseReleaseEvent(evento);
}

void TRotuloLink::changeEvent(QEvent* evento)
{
    if (evento->type() == QEvent::FontChange && !font().underline()) {
        QFont fonte = font();
        fonte.setUnderline(true);
        setFont(fonte);
    }
    QLabel::changeEvent(evento);
}
