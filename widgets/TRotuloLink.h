#pragma once
// A link label: blue underlined text with a hand cursor whose click hands its address to the
// system's default handler (the web browser).

#include <QLabel>
#include <QUrl>
#include <functional>

// Opens an address with the system's default handler; true when the system took it.
using AbridorEndereco = std::function<bool(const QUrl&)>;

// The opener every link uses; tests install one that records instead of starting a browser.
// An empty function restores the system's.
void DefineAbridorEndereco(AbridorEndereco abridor);

class TRotuloLink : public QLabel {
    Q_OBJECT
public:
    TRotuloLink(const QString& legenda, const QUrl& endereco, QWidget* parent = nullptr);

    const QUrl& Endereco() const { return endereco_; }
    // What a click does: opens the address. A refusal of the system is not reported.
    void Clica();

protected:
    void mouseReleaseEvent(QMouseEvent* evento) override;
    // Any font given to the link stays underlined.
    void changeEvent(QEvent* evento) override;

private:
    QUrl endereco_;
};
