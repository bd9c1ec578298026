#pragma once
// A link label: blue underlined text with a hand cursor whose click hands its address to the
// system's default browser (through `xdg-open`); when no browser can be started the user is
// told so and how to fix it.

#include <QLabel>
#include <QUrl>
#include <functional>

// Opens an address; true when it was handed on.
using AbridorEndereco = std::function<bool(const QUrl&)>;

// The opener every link uses; tests install one that records instead of starting a browser.
// An empty function restores the system's.
void DefineAbridorEndereco(AbridorEndereco abridor);

class TRotuloLink : public QLabel {
    Q_OBJECT
public:
    TRotuloLink(const QString& legenda, const QUrl& endereco, QWidget* parent = nullptr);

    const QUrl& Endereco() const { return endereco_; }
    // What a click does: opens the address, and returns at once.
    void Clica();

protected:
    void mouseReleaseEvent(QMouseEvent* evento) override;
    // Any font given to the link stays underlined.
    void changeEvent(QEvent* evento) override;

private:
    QUrl endereco_;
};
