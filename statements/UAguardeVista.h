#pragma once
// The "Aguarde..." window shown while a statement is generated or the account inquiry runs its
// query. It is modal: while it is up, no other window of the program takes the user's input, so
// nothing the user does starts a second work or closes the window whose work runs. The work
// itself runs on a thread of its own (AguardeVistaAberta::Executa) while this thread runs the
// window's loop, so the window keeps being painted and offers "Cancelar" (the button, or
// Escape).

#include <QPointer>
#include <QWidget>
#include <functional>

class QLabel;
class QPushButton;

class TfrmAguardeVista : public QWidget {
    Q_OBJECT
public:
    TfrmAguardeVista();
    ~TfrmAguardeVista() override;   // clears frmAguardeVista when it refers to this window

    QLabel* Img;          // the background bar
    QLabel* Image1;       // the clock
    QLabel* lblCaption;   // "Aguarde..."
    QLabel* Lmens1;       // "..."
    QPushButton* btnCancelar;

    // Whether the user has asked to stop the work under this window, at any moment since it
    // was made.
    bool CancelamentoFoiPedido() const { return cancelamentoPedido_; }

signals:
    // The user asked to stop the work: "Cancelar" or Escape, the first time only. The window
    // then says it is cancelling and its button is off.
    void CancelamentoPedido();

protected:
    // Busy cursor for every window of the program.
    void showEvent(QShowEvent* evento) override;
    // The default cursor again.
    void hideEvent(QHideEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    // The window stays while its work runs: only its opener closes it.
    void closeEvent(QCloseEvent* evento) override;

private:
    void RestauraCursor();
    void PedeCancelamento();

    bool cursorOcupado_ = false;
    bool cancelamentoPedido_ = false;
};

// At most one exists; its opener creates it here and frees it.
extern TfrmAguardeVista* frmAguardeVista;

// The opener's protocol as one scope: creates the window into frmAguardeVista, shows it and
// paints it at once; leaving the scope, normally or by an error, frees it, which restores the
// cursor and clears frmAguardeVista, and makes the window that was active before it active again.
class AguardeVistaAberta {
public:
    AguardeVistaAberta();
    ~AguardeVistaAberta();
    AguardeVistaAberta(const AguardeVistaAberta&) = delete;
    AguardeVistaAberta& operator=(const AguardeVistaAberta&) = delete;

    // Runs `trabalho` on a thread of its own while this thread runs the window's loop, and
    // returns once it has ended: true when it ended by itself, its error raised here; false when
    // it was cancelled, by the user or by a request to end the program (which ends the loop).
    // A cancel asked before, while the window was being shown or under an earlier work, holds:
    // `trabalho` does not run. A cancel ends the database's work as InsistenciaCancelamento
    // does, within a second even on a server that no longer answers; the data module's
    // connections are closed afterwards, to be made anew at their next use.
    //
    // The work's thread first makes the data module's connection when it is not made, so that
    // a cancel reaches its making too; a message that making shows the user (why the database
    // cannot be reached) is shown from this thread, the work waiting for it. Nothing else on
    // this thread touches the data module or what `trabalho` uses while it runs.
    bool Executa(const std::function<void()>& trabalho);

private:
    QPointer<QWidget> ativaAntes_;
    TfrmAguardeVista* janela_;
};
