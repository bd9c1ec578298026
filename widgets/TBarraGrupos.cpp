/*
 * TBarraGrupos stacks its TGrupoBarra children in a vertical layout that ends in a stretch. A
 * click on a group's caption is relayed as CabecalhoClicado to the bar's Alterna. Alterna either
 * closes the open group or opens the clicked one and closes the rest. Whether a group is open is
 * simply whether its body is hidden.
 */
#include "widgets/TBarraGrupos.h"

#include <QPushButton>
#include <QVBoxLayout>

TGrupoBarra::TGrupoBarra(const QString& legenda, int alturaCorpo, const QColor& corCorpo,
                         QWidget* parent)
    : QWidget(parent), cabecalho_(new QPushButton(legenda, this)), corpo_(new QWidget(this))
{
    cabecalho_->setFlat(true);
    cabecalho_->setCursor(Qt::PointingHandCursor);
    cabecalho_->setFocusPolicy(Qt::NoFocus);
    corpo_->setFixedHeight(alturaCorpo);
    corpo_->setAutoFillBackground(true);
    QPalette paleta = corpo_->palette();
    paleta.setColor(QPalette::Window, corCorpo);
    corpo_->setPalette(paleta);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(cabecalho_);
    layout->addWidget(corpo_);
    // The signal carries the group itself, so a single slot in the bar serves every group.
    connect(cabecalho_, &QPushButton::clicked, this, [this] { emit CabecalhoClicado(this); });
}

// isHidden rather than isVisible, so the state is right even before the bar is shown.
bool TGrupoBarra::Aberto() const { return !corpo_->isHidden(); }

void TGrupoBarra::DefineAberto(bool aberto) { corpo_->setHidden(!aberto); }

TBarraGrupos::TBarraGrupos(const QColor& cor, QWidget* parent)
    : QFrame(parent), layout_(new QVBoxLayout(this))
{
    setAutoFillBackground(true);
    QPalette paleta = palette();
    paleta.setColor(QPalette::Window, cor);
    setPalette(paleta);
    layout_->setContentsMargins(4, 4, 4, 4);
    layout_->setSpacing(4);
    layout_->addStretch();
}

TGrupoBarra* TBarraGrupos::AdicionaGrupo(const QString& legenda, int alturaCorpo,
                                         const QColor& corCorpo)
{
    auto* grupo = new TGrupoBarra(legenda, alturaCorpo, corCorpo, this);
    // Only the first group added starts open.
    grupo->DefineAberto(grupos_.isEmpty());
    // Before the closing stretch, so the groups stack from the top.
    layout_->insertWidget(layout_->count() - 1, grupo);
    grupos_.append(grupo);
    connect(grupo, &TGrupoBarra::CabecalhoClicado, this, &TBarraGrupos::Alterna);
    return grupo;
}

void TBarraGrupos::Alterna(TGrupoBarra* grupo)
{
    // A click on the open group closes it when PodeFechar allows, without opening another, so
    // every group can end up closed.
    if (grupo->Aberto()) {
        if (grupo->PodeFechar)
            grupo->DefineAberto(false);
        return;
    }
    // Every group but the clicked one is closed, which keeps at most one open.
    for (TGrupoBarra* outro : grupos_)
        outro->DefineAberto(outro == grupo);
}
