#pragma once
// A captioned group of radio items laid out in columns, with one selected item. Before the
// selection changes it asks its `Mudando` listeners, which still read the old ItemIndex and
// may refuse the change.

#include <QGroupBox>
#include <QStringList>

class QButtonGroup;
class QRadioButton;

class TGrupoRadio : public QGroupBox {
    Q_OBJECT
public:
    TGrupoRadio(const QString& titulo, const QStringList& itens, int colunas,
                QWidget* parent = nullptr);

    int ItemIndex() const { return itemIndex_; }
    // Programmatic selection: no `Mudando` is raised.
    void DefineItemIndex(int indice);
    QRadioButton* Item(int indice) const;
    int Quantidade() const;

signals:
    // Raised before a change made by the user; set `permitido` to false to keep the old item.
    void Mudando(int novoIndice, bool& permitido);
    void Mudou(int indice);

private:
    void ItemClicado(int indice);

    QButtonGroup* grupo_;
    int itemIndex_ = -1;
};
