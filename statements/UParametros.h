#pragma once
// The Quadro 2 parameter: the basis of the Quadro 2 forecast, "O" (by budget; also what an
// absent or empty key means) or "C" (by collection schedule), kept as the key QUADRO2 of
// section VAREMO of the configuration file. This window is the key's only writer.

#include <QDialog>

class QLabel;
class QPushButton;
class TGrupoRadio;

// The key as stored, "" when the file, the section or the key is missing.
QString LeChaveQuadro2();
// Writes the key, leaving the rest of the file as it was; raises Erro when it cannot.
void GravaChaveQuadro2(const QString& valor);
// The basis the statement windows hand on: the stored value, or "O" when it is empty.
QString OpcaoQuadro2Configurada();

class TfrmParamentros : public QDialog {
    Q_OBJECT
public:
    explicit TfrmParamentros(QWidget* parent = nullptr);
    ~TfrmParamentros() override;   // clears frmParamentros when it refers to this window

    QLabel* Panel1;
    TGrupoRadio* RadioGroup1;
    QPushButton* Button1;

    // "Sair": stores the selected basis and closes the window; a failed write is shown, with
    // word that the choice was not saved, and the window stays open.
    void Button1Click();

public slots:
    // There is no close box and no cancel button: "Sair" is the way out, and Escape (or the
    // window manager's close) only once a write has failed, leaving without saving.
    void reject() override;

protected:
    void showEvent(QShowEvent* evento) override;

private:
    void FormShow();

    bool gravacaoFalhou_ = false;
};

extern TfrmParamentros* frmParamentros;
