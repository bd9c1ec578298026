#pragma once
// The focus colour: an application-wide event filter that paints the background of the
// focused input control (line edits, date fields, text editors, combo boxes, list boxes) and gives
// the control that loses the focus its own palette back. The font is not changed.

#include <QColor>
#include <QHash>
#include <QObject>
#include <QPalette>

class QWidget;

class TCorFoco : public QObject {
    Q_OBJECT
public:
    // Installs itself on the running application.
    explicit TCorFoco(const QColor& cor, QObject* parent = nullptr);
    ~TCorFoco() override;

    const QColor& Cor() const { return cor_; }

    // Controls whose background the focus colour paints.
    static bool ControleDeEntrada(const QWidget* controle);

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void Pinta(QWidget* controle);
    void Restaura(QWidget* controle);

    struct PaletaOriginal {
        QPalette paleta;
        bool propria;   // the control had a palette of its own, not its parent's
    };

    QColor cor_;
    QHash<QWidget*, PaletaOriginal> paletasOriginais_;
};
