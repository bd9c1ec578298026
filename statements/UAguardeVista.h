#pragma once
// The "Aguarde..." window shown while a statement is generated or the account inquiry runs its
// query. The work runs on the user-interface thread without a message loop, so the window only
// switches the program to the busy cursor and is painted once, completely, before the work.

#include <QWidget>

class QLabel;

class TfrmAguardeVista : public QWidget {
    Q_OBJECT
public:
    TfrmAguardeVista();
    ~TfrmAguardeVista() override;   // clears frmAguardeVista when it refers to this window

    QLabel* Img;          // the background bar
    QLabel* Image1;       // the clock
    QLabel* lblCaption;   // "Aguarde..."
    QLabel* Lmens1;       // "..."

protected:
    // Busy cursor for every window of the program, then the messages already waiting.
    void showEvent(QShowEvent* evento) override;
    // The default cursor again.
    void hideEvent(QHideEvent* evento) override;

private:
    void RestauraCursor();

    bool cursorOcupado_ = false;
};

// At most one exists; its opener creates it here and frees it.
extern TfrmAguardeVista* frmAguardeVista;

// The opener's protocol as one scope: creates the window into frmAguardeVista, shows it and
// paints it at once; leaving the scope, normally or by an error, frees it, which restores the
// cursor and clears frmAguardeVista.
class AguardeVistaAberta {
public:
    AguardeVistaAberta();
    ~AguardeVistaAberta();
    AguardeVistaAberta(const AguardeVistaAberta&) = delete;
    AguardeVistaAberta& operator=(const AguardeVistaAberta&) = delete;

private:
    TfrmAguardeVista* janela_;
};
