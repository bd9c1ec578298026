#pragma once
// A panel of a status bar: one line of text in a sunken frame. It asks for its own width or
// its text's, whichever is wider; when the bar is narrower than its panels it gives way, shows
// its text cut with an ellipsis and the whole text as its tooltip, so that neighbouring panels
// never draw over each other.

#include <QLabel>

class TPainelStatus : public QLabel {
    Q_OBJECT
public:
    TPainelStatus(int largura, Qt::Alignment alinhamento, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* evento) override;
    void paintEvent(QPaintEvent* evento) override;

private:
    // Whether the text does not fit the panel as it is now.
    bool Cortado() const;

    int largura_;
};
