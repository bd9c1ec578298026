/*
 * Shows a titled set of radio buttons in a grid and keeps the selected index in itemIndex_, apart
 * from the buttons' checked state. User clicks go through ItemClicado, which raises Mudando before
 * committing and rechecks the old button when refused, while DefineItemIndex selects without
 * asking.
 */
#include "widgets/TGrupoRadio.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>

TGrupoRadio::TGrupoRadio(const QString& titulo, const QStringList& itens, int colunas,
                         QWidget* parent)
    : QGroupBox(titulo, parent), grupo_(new QButtonGroup(this))
{
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(6, 2, 6, 2);
    // Rows per column, rounded up: 5 items in 2 columns give 3 rows, so item 3 lands at row 0,
    // column 1.
    const int linhas = (static_cast<int>(itens.size()) + colunas - 1) / colunas;
    for (int i = 0; i < itens.size(); ++i) {
        auto* botao = new QRadioButton(itens[i], this);
        grupo_->addButton(botao, i);
        // Items fill the first column top to bottom, then the next one.
        layout->addWidget(botao, i % linhas, i / linhas);
    }
    connect(grupo_, &QButtonGroup::idClicked, this, &TGrupoRadio::ItemClicado);
}

QRadioButton* TGrupoRadio::Item(int indice) const
{
    return qobject_cast<QRadioButton*>(grupo_->button(indice));
}

int TGrupoRadio::Quantidade() const { return static_cast<int>(grupo_->buttons().size()); }

void TGrupoRadio::DefineItemIndex(int indice)
{
    if (QRadioButton* botao = Item(indice)) {
        botao->setChecked(true);
    } else if (QAbstractButton* marcado = grupo_->checkedButton()) {
        // An exclusive group will not let its checked button be unchecked, so exclusivity is
        // lifted around the uncheck.
        grupo_->setExclusive(false);
        marcado->setChecked(false);
        grupo_->setExclusive(true);
        indice = -1;
    }
    if (indice != itemIndex_) {
        itemIndex_ = indice;
        emit Mudou(indice);
    }
}

void TGrupoRadio::ItemClicado(int indice)
{
    if (indice == itemIndex_)
        return;
    // The button is already checked when the click arrives: ItemIndex still holds the old
    // item while the listeners decide.
    bool permitido = true;
    emit Mudando(indice, permitido);
    if (!permitido) {
        // Checking the old button unchecks the new one through the exclusive group.
        if (QRadioButton* anterior = Item(itemIndex_))
            anterior->setChecked(true);
        return;
    }
    itemIndex_ = indice;
    emit Mudou(indice);
}
