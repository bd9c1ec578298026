#include "widgets/TCorFoco.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QTextEdit>

TCorFoco::TCorFoco(const QColor& cor, QObject* parent) : QObject(parent), cor_(cor)
{
    qApp->installEventFilter(this);
}

TCorFoco::~TCorFoco()
{
    if (qApp)
        qApp->removeEventFilter(this);
    for (QWidget* controle : paletasOriginais_.keys())
        Restaura(controle);
}

bool TCorFoco::ControleDeEntrada(const QWidget* controle)
{
    // List boxes only (not trees or tables); the list inside a combo box's popup is part of
    // the combo, not a control of its own.
    if (qobject_cast<const QListView*>(controle))
        return !controle->window()->inherits("QComboBoxPrivateContainer");
    return qobject_cast<const QLineEdit*>(controle) || qobject_cast<const QTextEdit*>(controle) ||
           qobject_cast<const QPlainTextEdit*>(controle) ||
           qobject_cast<const QComboBox*>(controle) ||
           qobject_cast<const QAbstractSpinBox*>(controle);
}

bool TCorFoco::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() != QEvent::FocusIn && evento->type() != QEvent::FocusOut)
        return false;
    auto* controle = qobject_cast<QWidget*>(objeto);
    if (!controle || !ControleDeEntrada(controle))
        return false;
    // A combo's drop-down or a date field's calendar takes the focus for a moment: the
    // control keeps its colour meanwhile.
    if (static_cast<QFocusEvent*>(evento)->reason() == Qt::PopupFocusReason &&
        evento->type() == QEvent::FocusOut)
        return false;
    if (evento->type() == QEvent::FocusIn)
        Pinta(controle);
    else
        Restaura(controle);
    return false;
}

void TCorFoco::Pinta(QWidget* controle)
{
    if (paletasOriginais_.contains(controle))
        return;
    paletasOriginais_.insert(controle,
                             {controle->palette(), controle->testAttribute(Qt::WA_SetPalette)});
    connect(controle, &QObject::destroyed, this,
            [this, controle] { paletasOriginais_.remove(controle); });
    QPalette paleta = controle->palette();
    paleta.setColor(QPalette::Base, cor_);
    paleta.setColor(QPalette::Button, cor_);
    controle->setPalette(paleta);
}

void TCorFoco::Restaura(QWidget* controle)
{
    const auto it = paletasOriginais_.find(controle);
    if (it == paletasOriginais_.end())
        return;
    const PaletaOriginal original = it.value();
    paletasOriginais_.erase(it);
    disconnect(controle, &QObject::destroyed, this, nullptr);
    // An empty palette gives an inheriting control its parent's palette back.
    controle->setPalette(original.propria ? original.paleta : QPalette());
}
