#pragma once
// The main window: a maximized multi-document window with the banner and its exit button, the
// group bar with "&Demonstrativos", the main menu and the status bar with the body's name, the
// user and the version. It runs only when started with the launch token.

#include <QMainWindow>
#include <QStringList>

class QLabel;
class QMdiArea;
class QMenu;
class QToolButton;
class TBarraGrupos;
class TCorFoco;
class TGrupoBarra;

class TFrmPrincipalSaude2013 : public QMainWindow {
    Q_OBJECT
public:
    // `parametros`: the command-line arguments after the program's name.
    explicit TFrmPrincipalSaude2013(QStringList parametros, QWidget* parent = nullptr);
    ~TFrmPrincipalSaude2013() override;   // clears FrmPrincipalSaude2013 when it refers to this

    static const QString& LegendaProjeto();
    static const QString& MensagemToken();

    // The creation handler: false, after telling the user, when the first argument is not the
    // launch token; the program must then end.
    bool FormCreate();
    // The show handler: caption, status bar and VersaoPlanilha.
    void FormShow();
    // Exit button: closes the active child window, or the program when there is none.
    void SpeedButton1Click();
    // "&Demonstrativos": a new statement menu as a maximized child, replacing an open one.
    void SpeedButton9Click();
    // "Configuração para o Quadro 2": the parameter window, modally.
    void ConfiguraoparaoQuadro21Click();
    // "  Consulta   ": the account inquiry, modally; each opening starts empty.
    void ConsultaparaConferencia1Click();

    QWidget* PBase;
    QLabel* Image1;
    QLabel* Image2;
    QToolButton* SpeedButton1;
    TBarraGrupos* RzGroupBar1;
    TGrupoBarra* Rz1;
    QToolButton* SpeedButton9;
    QMdiArea* AreaFilhas;
    QLabel* PaineisStatus[5];
    QMenu* ConfiguraeseParmetros1;
    QAction* ConfiguraoparaoQuadro21;
    QAction* ConsultaparaConferencia1;
    TCorFoco* QzFocusColor1;

protected:
    void showEvent(QShowEvent* evento) override;

private:
    void CriaFaixaSuperior();
    void CriaBarraLateral();
    void CriaMenu();
    void CriaBarraStatus();
    QString LegendaAtualizada() const;

    QStringList parametros_;
    bool mostrada_ = false;
};

extern TFrmPrincipalSaude2013* FrmPrincipalSaude2013;

// A date and time as the user's formats write them: the short date, a blank and the long time
// (without a time zone); the time is left out at exactly midnight.
QString DataHoraUsuario(const QDateTime& momento);
