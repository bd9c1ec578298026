/*
 * Base dialog for the statement windows. The constructor builds the title panel, the period and
 * unit choices, the two date fields and the buttons, and wires each handler through Protegido.
 * Each program-initiated show reloads the client record and writes its fiscal year into both the
 * window's year and the generator's variables. Choosing a combo item fills the date fields from
 * that year. "&Imprimir" walks the member's OrdemPassos list one step at a time, keeping an
 * optional wait window alive between MostraAguarde and LiberaAguarde. LigaRelatorio must be called
 * once the member's report exists, or RelatorioBeforePrint never runs.
 */
#include "statements/TFrmQuadroBase.h"

#include "config/BaseDados.h"
#include "config/UImg.h"
#include "config/Utilitarios.h"
#include "dataset/ClientDataSet.h"
#include "platform/Erro.h"
#include "platform/Mensagens.h"
#include "report/preview/JanelaPrevia.h"
#include "statements/MolduraRelatorio.h"
#include "statements/UAguardeVista.h"
#include "statements/UParametros.h"
#include "platform/ErroPadrao.h"
#include "widgets/TEditDataNula.h"
#include "widgets/TGrupoRadio.h"
#include "widgets/TPainelGradiente.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>
#include <functional>
#include <optional>

namespace {

// Background of the strips made by Faixa; their text is always white.
const QColor kFaixa(0, 127, 127);
// Used both as the dialog layout's margins and in FonteTitulo's width, so the two stay in step
// only while both read this constant.
const int kMargemJanela = 6;
// The title label's place inside the panel's frame (the panel's own layout margins).
const int kMargemHorizontalTitulo = 4;
const int kMargemVerticalTitulo = 2;
// FonteTitulo never goes below this size; a title that still does not fit keeps 9 pixels.
const int kMenorPixelsTitulo = 9;

struct Periodo {
    int primeiroMes;
    int ultimoMes;
};

// The period of a list key ("1".."4" for quarters, "1".."3" for four-month periods).
std::optional<Periodo> PeriodoDaChave(int tipoPeriodo, QChar chave)
{
    // Index k holds period k+1, so these rows must follow the leading digits of kItensTrimestre
    // and kItensQuadrimestre.
    static const Periodo trimestres[] = {{1, 3}, {4, 6}, {7, 9}, {10, 12}};
    static const Periodo quadrimestres[] = {{1, 4}, {5, 8}, {9, 12}};
    // digitValue gives -1 for a non-digit, making the index -2, which both range checks reject.
    // For example, key '3' with tipoPeriodo 0 gives index 2, months 7 to 9.
    const int indice = chave.digitValue() - 1;
    if (tipoPeriodo == 0 && indice >= 0 && indice < 4)
        return trimestres[indice];
    if (tipoPeriodo == 1 && indice >= 0 && indice < 3)
        return quadrimestres[indice];
    return std::nullopt;
}

// An empty or non-numeric year throws, leaving cbMesRefChange before either date is set.
int AnoNumerico(const QString& ano)
{
    bool ok = false;
    const int valor = ano.toInt(&ok);
    if (!ok)
        throw ErroConversao("'" + ano + "' não é um valor inteiro válido");
    return valor;
}

// autoFillBackground is what makes the label paint its Window colour; without it the strip would
// show the dialog's background.
QLabel* Faixa(const QString& legenda, QWidget* parent)
{
    auto* faixa = new QLabel(legenda, parent);
    faixa->setAlignment(Qt::AlignCenter);
    faixa->setAutoFillBackground(true);
    faixa->setFixedHeight(18);
    QPalette paleta = faixa->palette();
    paleta.setColor(QPalette::Window, kFaixa);
    paleta.setColor(QPalette::WindowText, Qt::white);
    faixa->setPalette(paleta);
    QFont fonte = faixa->font();
    fonte.setBold(true);
    faixa->setFont(fonte);
    return faixa;
}

// The icon is 24 pixels inside a button at least 90 by 32, with the flat, hover and pressed
// colours set by the style sheet.
QPushButton* Botao(const QString& legenda, const QIcon& icone, QWidget* parent)
{
    auto* botao = new QPushButton(icone, legenda, parent);
    botao->setCursor(Qt::PointingHandCursor);
    botao->setIconSize(QSize(24, 24));
    botao->setMinimumSize(90, 32);
    botao->setStyleSheet(QStringLiteral(
        "QPushButton { background: rgb(244, 244, 240); border: 1px solid rgb(0, 60, 116);"
        " border-radius: 3px; padding: 2px 8px; }"
        "QPushButton:hover { background: rgb(255, 239, 187); }"
        "QPushButton:pressed { background: rgb(225, 225, 215); }"));
    return botao;
}

// cbMesRefChange reads only the first character of the chosen item, so each item must start with
// its period's digit.
const QStringList kItensTrimestre{
    QStringLiteral("1 - Janeiro - Fevereiro - Março"),
    QStringLiteral("2 - Abril - Maio - Junho"),
    QStringLiteral("3 - Julho -  Agosto - Setembro"),
    QStringLiteral("4 - Outubro - Novembro - Dezembro"),
};

const QStringList kItensQuadrimestre{
    QStringLiteral("1 - Janeiro - Fevereiro - Março - Abril"),
    QStringLiteral("2 - Maio - Junho - Julho -  Agosto"),
    QStringLiteral("3 - Setembro - Outubro - Novembro - Dezembro"),
};

const QString kMensagemGeracaoCancelada =
    QStringLiteral("A geração do quadro foi cancelada. Nenhum relatório foi emitido.");

const QString kMensagemIntervalo = QStringLiteral("É Necessário Informar um intervalo Válido!");
// %1 is filled with the end date and %2 with the start, in that order, by VerificaDatas.
const QString kMensagemPeriodoInvertido =
    QStringLiteral("A data final (%1) é anterior à data inicial (%2). Informe um período cuja data "
                   "final seja igual ou posterior à inicial.");

// Three lines joined by a bare carriage return; the first two end with a blank.
const QString kMensagemUltimoLancamento =
    QStringLiteral("A data final informada para calculo do relatório é maior que a ultima "
                   "data encontrada nos \r"
                   "lançamentos do Diário AUDESP, esse quadro só poderá ser gerado no "
                   "período informado após \r"
                   "efetuar os lançamentos de rotina para o mesmo período!");

// "'dd.mm.yyyy'": the quoted date literal the generators bound their queries with; the points
// are literal, whatever the locale.
QString LiteralData(const QDate& data)
{
    // For example, 5 March 2013 gives '05.03.2013', quotes included.
    return "'" + data.toString(QStringLiteral("dd.MM.yyyy")) + "'";
}

// Bold Tahoma at the title's size; where a wider face stands in for Tahoma, the size steps
// down until the title fits its panel instead of losing its ends.
QFont FonteTitulo(const AparenciaQuadro& aparencia, int bordaPainel)
{
    // Room left for the title on both sides. With a client width of 393 and a panel frame of 1,
    // this is 393 - 12 - 2 - 8 = 371 pixels; with a title height of 44 the room is 44 - 2 - 4 =
    // 38.
    const int largura = aparencia.areaCliente.width() - 2 * kMargemJanela - 2 * bordaPainel -
                        2 * kMargemHorizontalTitulo;
    const int altura = aparencia.alturaTitulo - 2 * bordaPainel - 2 * kMargemVerticalTitulo;
    QFont fonte(QStringLiteral("Tahoma"));
    fonte.setBold(true);
    // Starts at pixelsTitulo and moves down one pixel per try. If pixelsTitulo is already below 9,
    // the loop never runs and the font keeps no pixel size of its own.
    for (int pixels = aparencia.pixelsTitulo; pixels >= kMenorPixelsTitulo; --pixels) {
        fonte.setPixelSize(pixels);
        // With flags 0, the "\n" breaks in the title are measured as separate lines, so the height
        // grows with the line count.
        const QSize tamanho = QFontMetrics(fonte).size(0, aparencia.titulo);
        if (tamanho.width() <= largura && tamanho.height() <= altura)
            break;
    }
    return fonte;
}

} // namespace

// The references in anoExercicio and gerador are kept, not copied, so the member's variables must
// outlive the window.
TFrmQuadroBase::TFrmQuadroBase(const AparenciaQuadro& aparencia, QString& anoExercicio,
                               const VariaveisGerador& gerador, QWidget* parent)
    : QDialog(parent, aparencia.bordaRedimensionavel
                          ? Qt::Window | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                                Qt::WindowCloseButtonHint
                          : Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                Qt::MSWindowsFixedSizeDialogHint),
      anoExercicio_(anoExercicio),
      gerador_(gerador)
{
    setWindowTitle(aparencia.legenda);
    // A resizable window only starts at areaCliente; a fixed one can never leave it.
    if (aparencia.bordaRedimensionavel)
        resize(aparencia.areaCliente);
    else
        setFixedSize(aparencia.areaCliente);
    // Children inherit this font; negrito below copies it and adds bold.
    QFont fonteJanela(QStringLiteral("Tahoma"));
    fonteJanela.setPointSize(8);
    setFont(fonteJanela);

    PnTitulo = new TPainelGradiente(QColor(64, 128, 128), QColor(83, 166, 167), this);
    PnTitulo->setFixedHeight(aparencia.alturaTitulo);
    // The panel is built first because FonteTitulo needs its frame width.
    PnTitulo->DefineLegenda(aparencia.titulo, FonteTitulo(aparencia, PnTitulo->frameWidth()),
                            QColor(192, 220, 192));

    RadioPeriodo = new TGrupoRadio(
        QString(), {QStringLiteral("Trimestre"), QStringLiteral("Quadrimestre")}, 2, this);
    QFont negrito = font();
    negrito.setBold(true);
    RadioPeriodo->setFont(negrito);
    // Set before Mudando is connected, so this first choice does not run RadioPeriodoChanging; it
    // matches the quarter items and strip set just below.
    RadioPeriodo->DefineItemIndex(0);

    PanelPeriodo = Faixa(QStringLiteral("Trimestre de Referência"), this);
    cbMesRef = new QComboBox(this);
    cbMesRef->addItems(kItensTrimestre);
    // No item is chosen at start, so the dates stay empty until the user picks a period or types
    // them.
    cbMesRef->setCurrentIndex(-1);

    Panel4 = Faixa(QStringLiteral("Por Período"), this);
    QFont fonteDatas(QStringLiteral("Arial"));
    fonteDatas.setPointSize(10);
    qzDataIni = new TEditDataNula(this);
    qzDataIni->setFont(fonteDatas);
    auto* ate = new QLabel(QStringLiteral("até"), this);
    qzDataFim = new TEditDataNula(this);
    qzDataFim->setFont(fonteDatas);

    // Index 0 means divisor 1 and label "R$ 1"; index 1 means 1000. GravaPeriodoUnidade and
    // RelatorioBeforePrint both rely on this order.
    grUnid = new TGrupoRadio(QString(), {QStringLiteral("R$1"), QStringLiteral("R$1000")}, 2, this);
    grUnid->setFont(negrito);
    grUnid->DefineItemIndex(0);

    spHelp = new QToolButton(this);
    spHelp->setAutoRaise(true);
    spHelp->setCursor(Qt::PointingHandCursor);
    spHelp->setIcon(QIcon(Figuras::GlifoAjuda()));
    spHelp->setVisible(false);

    // With no DMImg, the buttons get an empty icon.
    BtnImprimir = Botao(QStringLiteral("&Imprimir"), DMImg ? DMImg->ImgImpressao.Icone(0) : QIcon(),
                        this);
    BtnImprimir->setDefault(true);
    // A focused "Sair" takes Enter itself; elsewhere Enter presses "&Imprimir".
    btncancel = Botao(QStringLiteral("Sair"), DMImg ? DMImg->ImgGeral26x26.Icone(2) : QIcon(), this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(kMargemJanela, kMargemJanela, kMargemJanela, kMargemJanela);
    layout->setSpacing(6);
    layout->addWidget(PnTitulo);
    layout->addWidget(RadioPeriodo);
    auto* blocoPeriodo = new QVBoxLayout;
    blocoPeriodo->setSpacing(2);
    blocoPeriodo->addWidget(PanelPeriodo);
    blocoPeriodo->addWidget(cbMesRef);
    layout->addLayout(blocoPeriodo);
    auto* blocoDatas = new QVBoxLayout;
    blocoDatas->setSpacing(2);
    blocoDatas->addWidget(Panel4);
    auto* linhaDatas = new QHBoxLayout;
    linhaDatas->addWidget(qzDataIni, 1);
    linhaDatas->addWidget(ate);
    linhaDatas->addWidget(qzDataFim, 1);
    blocoDatas->addLayout(linhaDatas);
    layout->addLayout(blocoDatas);
    layout->addWidget(grUnid);
    layout->addStretch();
    auto* rodape = new QHBoxLayout;
    rodape->addWidget(spHelp);
    rodape->addStretch();
    rodape->addWidget(BtnImprimir);
    rodape->addWidget(btncancel);
    layout->addLayout(rodape);

    // The keyboard goes through the choices in reading order, then "Sair", then "&Imprimir".
    QWidget* ordem[] = {RadioPeriodo, cbMesRef, qzDataIni, qzDataFim, grUnid, btncancel, BtnImprimir};
    // Seven widgets give six pairs, each chaining one widget to the next.
    for (std::size_t i = 0; i + 1 < std::size(ordem); ++i)
        setTabOrder(ordem[i], ordem[i + 1]);

    connect(RadioPeriodo, &TGrupoRadio::Mudando, this, Protegido([this](int novoIndice, bool& permitido) {
                RadioPeriodoChanging(novoIndice, permitido);
            }));
    // activated fires only on a user choice, so the clear and reload in RadioPeriodoChanging do
    // not rerun cbMesRefChange.
    connect(cbMesRef, &QComboBox::activated, this, Protegido([this] { cbMesRefChange(); }));
    connect(BtnImprimir, &QPushButton::clicked, this, Protegido([this] { BtnImprimirClick(); }));
    connect(btncancel, &QPushButton::clicked, this, Protegido([this] { btncancelClick(); }));
    connect(spHelp, &QToolButton::clicked, this, Protegido([this] { spHelpClick(); }));
}

TFrmQuadroBase::~TFrmQuadroBase() = default;

void TFrmQuadroBase::LigaRelatorio()
{
    // A second call replaces the earlier handler rather than adding one.
    Moldura().relatorio.AntesImprimir = [this] { RelatorioBeforePrint(); };
}

void TFrmQuadroBase::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    // Spontaneous show events come from the window system, such as a restore after minimising.
    // Only the program's own show reloads the data.
    if (!evento->spontaneous())
        FormShow();
}

void TFrmQuadroBase::FormShow()
{
    // An error here leaves for the default error display and the window opens all the same;
    // the steps after it do not run.
    dm->cdsCliente.Close();
    // Closing first makes Open read the client record afresh on every show.
    dm->cdsCliente.Open();
    // The year stays text here; cbMesRefChange converts it to a number when a period is chosen.
    anoExercicio_ = dm->cdsCliente.FieldByName(QStringLiteral("MEXER")).AsString();
    gerador_.Exercicio = anoExercicio_;
    OpcaoQuadro2 = OpcaoQuadro2Configurada();
    Moldura().ppLabelVersao.legenda += VersaoPlanilha;
}

void TFrmQuadroBase::RadioPeriodoChanging(int, bool&)
{
    // Raised before the change: the selection read here is the old one, and with two items
    // the old one names the new one. The dates stay as they are.
    const bool paraTrimestre = RadioPeriodo->ItemIndex() == 1;
    cbMesRef->clear();
    if (paraTrimestre) {
        cbMesRef->addItems(kItensTrimestre);
        PanelPeriodo->setText(QStringLiteral("Trimestre de Referência"));
    } else {
        cbMesRef->addItems(kItensQuadrimestre);
        PanelPeriodo->setText(QStringLiteral("Quadrimestre de Referência"));
    }
    cbMesRef->setCurrentIndex(-1);
}

void TFrmQuadroBase::cbMesRefChange()
{
    // For example, "2 - Maio..." under Quadrimestre with year "2013" gives months 5 to 8, so the
    // dates run from 01/05/2013 to 31/08/2013. The last months used are only 3, 4, 6, 8, 9 or 12,
    // never February.
    const QString texto = cbMesRef->currentText();
    if (texto.isEmpty())
        return;
    const std::optional<Periodo> periodo = PeriodoDaChave(RadioPeriodo->ItemIndex(), texto.at(0));
    if (!periodo)
        return;
    const int ano = AnoNumerico(anoExercicio_);
    const int ultimoDia = UltimoDiaMes(static_cast<std::uint16_t>(periodo->ultimoMes),
                                       static_cast<std::uint16_t>(ano));
    qzDataIni->DefineData(QDate(ano, periodo->primeiroMes, 1));
    qzDataFim->DefineData(QDate(ano, periodo->ultimoMes, ultimoDia));
}

bool TFrmQuadroBase::VerificaDatas()
{
    // The || stops at the first unreadable field, so only one refusal is shown.
    if (RecusaTextoInvalido(*qzDataIni, QStringLiteral("Data inicial")) ||
        RecusaTextoInvalido(*qzDataFim, QStringLiteral("Data final")))
        return false;
    // Reached only when both texts are readable, so an empty field is the only thing left to
    // refuse here.
    if (qzDataIni->Vazia() || qzDataFim->Vazia()) {
        MostraMensagem(kMensagemIntervalo, QCoreApplication::applicationName(), IconeMensagem::Nenhum);
        qzDataIni->setFocus();
        return false;
    }
    // A reversed period would select no entry and print a statement of zeros.
    if (qzDataFim->Data() < qzDataIni->Data()) {
        MostraMensagem(kMensagemPeriodoInvertido.arg(qzDataFim->Texto(), qzDataIni->Texto()),
                       QCoreApplication::applicationName(), IconeMensagem::Aviso);
        qzDataIni->setFocus();
        return false;
    }
    return true;
}

QDateTime TFrmQuadroBase::UltimoLancamento()
{
    // Uses the shared dm->qrAtualiza query; closing it first lets SetSQL replace whatever query it
    // held before.
    TSQLQuery& consulta = dm->qrAtualiza;
    consulta.Close();
    consulta.SetSQL(QStringLiteral("SELECT MAX(DATAE) AS \"DATA\" FROM CONDIA_TCE"));
    consulta.Open();
    return consulta.FieldByName(QStringLiteral("DATA")).AsDateTime();
}

// For example, an end date of 30/06 with a last posting on 15/06 passes because 6 <= 6, while an
// end of 31/07 fails. An invalid ultimo, as from a read that found nothing, always fails.
bool TFrmQuadroBase::VerificaUltimoLancamento(const QDateTime& ultimo)
{
    // Only the month numbers are compared: the database holds one fiscal year.
    if (ultimo.isValid() && qzDataFim->Data().month() <= ultimo.date().month())
        return true;
    MostraMensagem(kMensagemUltimoLancamento, QCoreApplication::applicationName(),
                   IconeMensagem::Nenhum);
    qzDataFim->setFocus();
    return false;
}

void TFrmQuadroBase::GravaPeriodoUnidade()
{
    gerador_.DataIni = LiteralData(qzDataIni->Data());
    gerador_.DataFim = LiteralData(qzDataFim->Data());
    // Any index other than 0 counts as the thousands unit.
    gerador_.DivisorUnidade = grUnid->ItemIndex() == 0 ? 1 : 1000;
}

void TFrmQuadroBase::EsvaziaTabelas()
{
    // Tables that are not open are skipped, not opened.
    for (TClientDataSet* tabela : TabelasLinhas())
        if (tabela->Active())
            tabela->EmptyDataSet();
}

QList<PassoImpressao> TFrmQuadroBase::OrdemPassos() const
{
    using P = PassoImpressao;
    // The date check runs before the wait window. The unit and period are written and the tables
    // emptied only after the window is up and the journal check has passed.
    return {P::VerificaDatas,      P::MostraAguarde,  P::VerificaUltimoLancamento,
            P::PreparaGeracao,     P::GravaPeriodoUnidade, P::EsvaziaTabelas,
            P::Gera,               P::LiberaAguarde,  P::LegendaPeriodo,
            P::Imprime};
}

QList<PassoImpressao> TFrmQuadroBase::OrdemVerificaAntesDoAguarde()
{
    using P = PassoImpressao;
    // Both checks and the variables come before the wait window, so the journal read runs without
    // one, directly on this thread. PreparaGeracao is absent and so never runs.
    return {P::VerificaDatas,  P::VerificaUltimoLancamento, P::GravaPeriodoUnidade,
            P::MostraAguarde,  P::EsvaziaTabelas,           P::Gera,
            P::LiberaAguarde,  P::LegendaPeriodo,           P::Imprime};
}

void TFrmQuadroBase::BtnImprimirClick()
{
    // The wait window lives exactly as long as this optional holds a value; reset or leaving the
    // function destroys it.
    std::optional<AguardeVistaAberta> aguarde;
    const auto avisaCancelamento = [] {
        MostraMensagem(kMensagemGeracaoCancelada, QCoreApplication::applicationName(),
                       IconeMensagem::Informacao);
    };
    // Under the wait window, the database's work runs on a thread of its own and can be
    // cancelled: false then, once the user has been told; the preview does not open.
    const auto trabalha = [&](const std::function<void()>& trabalho) {
        // With no wait window, the work runs inline on this thread and cannot be cancelled.
        if (!aguarde) {
            // Before the wait window: a connection that a cancel closed is made anew first under
            // a wait window of its own, whose "Cancelar" reaches the making.
            if (dm && !dm->Conexao.Connected()) {
                bool conectou = false;
                {
                    AguardeVistaAberta conectando;
                    // The empty work is enough, because Executa opens dm->Conexao on its own
                    // thread before any work.
                    conectou = conectando.Executa([] {});
                }
                if (!conectou) {
                    avisaCancelamento();
                    return false;
                }
            }
            trabalho();
            return true;
        }
        // An error thrown by the work is rethrown by Executa and reaches the catch below; only a
        // cancel returns false.
        if (aguarde->Executa(trabalho))
            return true;
        // Reset before the message, so the notice is never hidden behind the wait window.
        aguarde.reset();
        avisaCancelamento();
        return false;
    };
    try {
        // Only the steps the member lists run, in its order; a step listed twice runs twice.
        for (const PassoImpressao passo : OrdemPassos()) {
            switch (passo) {
            case PassoImpressao::VerificaDatas:
                if (!VerificaDatas())
                    return;
                break;
            case PassoImpressao::MostraAguarde:
                // If a window already exists, emplace destroys it before building the new one.
                aguarde.emplace();
                break;
            case PassoImpressao::VerificaUltimoLancamento: {
                QDateTime ultimo;
                if (!trabalha([&] { ultimo = UltimoLancamento(); }))
                    return;
                if (!VerificaUltimoLancamento(ultimo))
                    return;   // the wait window, when there is one, goes with `aguarde`
                break;
            }
            case PassoImpressao::PreparaGeracao:
                if (!trabalha([this] { PreparaGeracao(); }))
                    return;
                break;
            case PassoImpressao::GravaPeriodoUnidade:
                // Runs on this thread because it reads the date fields and the unit choice.
                GravaPeriodoUnidade();
                break;
            case PassoImpressao::EsvaziaTabelas:
                EsvaziaTabelas();
                break;
            case PassoImpressao::Gera:
                if (!trabalha([this] { Gera(); }))
                    return;
                break;
            case PassoImpressao::LiberaAguarde:
                aguarde.reset();
                break;
            case PassoImpressao::LegendaPeriodo:
                // Uses the fields' text as shown, not the quoted literals given to the generator.
                Moldura().ppPeriodo.legenda = QStringLiteral("Período: ") + qzDataIni->Texto() +
                                              QStringLiteral("  até  ") + qzDataFim->Texto();
                break;
            case PassoImpressao::Imprime:
                // Printing triggers RelatorioBeforePrint only if LigaRelatorio has wired it.
                MostraPrevia(Moldura().relatorio, this);
                break;
            }
        }
    } catch (const std::exception& erro) {
        // The wait window goes before the error is shown; the preview does not open.
        aguarde.reset();
        // Only std::exception is caught here; an exception of any other type leaves
        // BtnImprimirClick.
        MostraErroPadrao(erro);
    }
}

void TFrmQuadroBase::RelatorioBeforePrint()
{
    // Read at print time, so the label follows the unit selected when the report prints.
    Moldura().ppUnidade.legenda =
        grUnid->ItemIndex() == 0 ? QStringLiteral("R$ 1") : QStringLiteral("R$ 1000");
}

void TFrmQuadroBase::spHelpClick() { AbreAjuda(TopicoAjuda()); }

// Closes the dialog with the Rejected result.
void TFrmQuadroBase::btncancelClick() { reject(); }
