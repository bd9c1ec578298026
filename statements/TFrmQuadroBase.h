#pragma once
// The statement window family. Every statement window lets the user choose a period of the
// fiscal year (a quarter, a four-month period, or two typed dates) and a unit (R$ 1 or
// R$ 1,000), and on "&Imprimir" checks the choice, runs its statement's generator into its own
// row table under the wait window and previews its report. The family holds all of it; a
// member states only where it differs: its appearance and generator variables (given to the
// constructor), the order of the print's steps, what runs before the generator, the generator,
// its row tables, its help topic and its report.

#include <QDateTime>
#include <QDialog>
#include <QList>
#include <QSize>
#include <cstdint>

class QComboBox;
class QLabel;
class QPushButton;
class QToolButton;
class MolduraRelatorio;
class TClientDataSet;
class TEditDataNula;
class TGrupoRadio;
class TPainelGradiente;

// The steps of a print, in the order the family runs them unless a member reorders them. The
// wait window exists from MostraAguarde to LiberaAguarde, and leaving the print in between, by
// a failed check, by an error or by the user's cancel, frees it first. While it is up, the
// steps that work on the database (the last posting's read, PreparaGeracao, Gera) run on a
// thread of their own under the window's loop, and the user can cancel them; a cancelled
// print says so and previews nothing.
enum class PassoImpressao {
    VerificaDatas,             // both dates given, real dates, the end not before the start;
                               // else a message and the focus on the field (the start for a
                               // missing date or a reversed period)
    MostraAguarde,
    VerificaUltimoLancamento,  // the journal reaches the end month, else a message
    PreparaGeracao,            // the member's own preparation: PreparaGeracao()
    GravaPeriodoUnidade,       // period and divisor into the generator unit's variables
    EsvaziaTabelas,            // the member's row tables emptied: TabelasLinhas()
    Gera,                      // the member's generator: Gera()
    LiberaAguarde,
    LegendaPeriodo,            // "Período: " + start + "  até  " + end
    Imprime,                   // the preview; returns when the user closes it
};

// How a member's window looks: its caption, client size and title panel.
struct AparenciaQuadro {
    QString legenda;          // "QUADRO 1"
    QSize areaCliente;        // 393 x 310
    int alturaTitulo = 44;
    QString titulo;           // lines separated by "\n"
    int pixelsTitulo = 15;    // bold Tahoma
    bool bordaRedimensionavel = false;   // with system menu, minimise and maximise buttons
};

// The member's generator unit's variables, which the family fills for the generator: the
// fiscal year, written when the window is shown, and the period and divisor, written by the
// GravaPeriodoUnidade step.
struct VariaveisGerador {
    QString& Exercicio;
    QString& DataIni;                 // quoted SQL date literal: '01.01.2013'
    QString& DataFim;
    std::int32_t& DivisorUnidade;     // 1 or 1000
};

class TFrmQuadroBase : public QDialog {
    Q_OBJECT
public:
    ~TFrmQuadroBase() override;

    TPainelGradiente* PnTitulo;
    TGrupoRadio* RadioPeriodo;
    QLabel* PanelPeriodo;
    QComboBox* cbMesRef;
    QLabel* Panel4;
    TEditDataNula* qzDataIni;
    TEditDataNula* qzDataFim;
    TGrupoRadio* grUnid;
    QToolButton* spHelp;
    QPushButton* BtnImprimir;
    QPushButton* btncancel;

    // The handlers, as the window's events call them.
    void FormShow();
    void RadioPeriodoChanging(int novoIndice, bool& permitido);
    void cbMesRefChange();
    void BtnImprimirClick();
    void RelatorioBeforePrint();
    void spHelpClick();
    void btncancelClick();

protected:
    // `anoExercicio` is the member unit's AnoExercicio and `gerador` its generator unit's
    // variables; both outlive the window.
    TFrmQuadroBase(const AparenciaQuadro& aparencia, QString& anoExercicio,
                   const VariaveisGerador& gerador, QWidget* parent = nullptr);

    // The order in which the print runs its steps; a step left out does not run. The family's
    // own order or OrdemVerificaAntesDoAguarde() is what the members return.
    virtual QList<PassoImpressao> OrdemPassos() const;
    // Both checks and the generator's variables before the wait window shows.
    static QList<PassoImpressao> OrdemVerificaAntesDoAguarde();
    // What the member needs done before its generator runs (by default nothing).
    virtual void PreparaGeracao() {}
    // The member's generator, run over the variables given to the constructor.
    virtual void Gera() = 0;
    // The member's row tables, emptied before the generator fills them (those open).
    virtual QList<TClientDataSet*> TabelasLinhas() = 0;
    // The help topic the help button opens.
    virtual QString TopicoAjuda() const = 0;
    // The member's report: the family writes its period and unit labels, hands it its
    // before-print handler and previews it. Handlers of the report's own bands are wired by
    // the member in its constructor.
    virtual MolduraRelatorio& Moldura() = 0;

    // Call once the member's report exists: wires RelatorioBeforePrint to it.
    void LigaRelatorio();

    void showEvent(QShowEvent* evento) override;

private:
    bool VerificaDatas();
    // The journal's last posting, read from the database.
    static QDateTime UltimoLancamento();
    // The end date within the month of `ultimo`, else a message and the focus on the end.
    bool VerificaUltimoLancamento(const QDateTime& ultimo);
    void GravaPeriodoUnidade();
    void EsvaziaTabelas();

    QString& anoExercicio_;
    VariaveisGerador gerador_;
};
