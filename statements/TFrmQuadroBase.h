#pragma once
// The statement window family. Every statement window lets the user choose a period of the
// fiscal year (a quarter, a four-month period, or two typed dates) and a unit (R$ 1 or
// R$ 1,000), and on "&Imprimir" checks the choice, runs its statement's generator into its own
// row table under the wait window and previews its report. The family holds all of it; a
// member states only where it differs, through the virtual points below (V1 to V8).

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

// The steps of a print, numbered as the family numbers them. The wait window exists from
// MostraAguarde to LiberaAguarde, and leaving the print in between, by a failed check or by
// an error, frees it first.
enum class PassoImpressao {
    VerificaDatas = 1,             // both dates given, else a message and the focus on the start
    MostraAguarde = 2,
    VerificaUltimoLancamento = 3,  // the journal reaches the end month, else a message
    PreparaGeracao = 4,            // [V4]
    GravaPeriodoUnidade = 5,       // period and divisor into the generator unit [V5]
    EsvaziaTabelas = 6,            // [V2]
    Gera = 7,                      // [V5]
    LiberaAguarde = 8,
    LegendaPeriodo = 9,            // "Período: " + start + "  até  " + end
    Imprime = 10,                  // the preview; returns when the user closes it
};

// [V1] The window's caption, client size and title panel.
struct AparenciaQuadro {
    QString legenda;          // "QUADRO 1"
    QSize areaCliente;        // 393 x 310
    int alturaTitulo = 44;
    QString titulo;           // lines separated by "\n"
    int pixelsTitulo = 15;    // bold Tahoma
    bool bordaRedimensionavel = false;   // with system menu, minimise and maximise buttons
};

// [V5] The generator unit's variables: the fiscal year, written when the window is shown, and
// the period and divisor, written at step 5.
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

    // [V3] The order in which the print runs its steps; a step left out does not run.
    virtual QList<PassoImpressao> OrdemPassos() const;
    // An order for [V3]: both checks and the generator's variables before the wait window.
    static QList<PassoImpressao> OrdemVerificaAntesDoAguarde();
    // [V4] What runs at step 4.
    virtual void PreparaGeracao() {}
    // [V5] The generator, run over the variables given to the constructor.
    virtual void Gera() = 0;
    // [V2] The row tables, emptied at step 6 when they are open.
    virtual QList<TClientDataSet*> TabelasLinhas() = 0;
    // [V6] The help topic.
    virtual QString TopicoAjuda() const = 0;
    // [V7] The report: its frame's labels, before-print event and preview.
    virtual MolduraRelatorio& Moldura() = 0;
    // [V8] Members wire their own report handlers in their constructors.

    // Call once the member's report exists: wires RelatorioBeforePrint to it.
    void LigaRelatorio();

    void showEvent(QShowEvent* evento) override;

private:
    bool VerificaDatas();
    bool VerificaUltimoLancamento();
    void GravaPeriodoUnidade();
    void EsvaziaTabelas();

    QString& anoExercicio_;
    VariaveisGerador gerador_;
};
