#pragma once
// A title strip painted with a vertical gradient and a raised-then-sunken ("bump") border,
// with a centred caption of one or more lines.

#include <QColor>
#include <QFrame>

class QLabel;

class TPainelGradiente : public QFrame {
    Q_OBJECT
public:
    TPainelGradiente(const QColor& corInicial, const QColor& corFinal, QWidget* parent = nullptr);

    // The caption's lines are joined by line breaks.
    void DefineLegenda(const QString& texto, const QFont& fonte, const QColor& cor);
    QLabel* Legenda() const { return legenda_; }

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    QColor corInicial_;
    QColor corFinal_;
    QLabel* legenda_;
};
