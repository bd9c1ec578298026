/*
 * Reads and writes the Quadro 2 forecast basis in the configuration file, and provides a small
 * modal window for choosing it. The free functions open the configuration file again on each call.
 * The window loads the stored key into its two-option radio group whenever the program shows it.
 * The Sair button writes the chosen option back and then closes the window. Escape and close
 * requests are ignored until a write has failed, so the normal way out passes through a save
 * attempt.
 */
#include "statements/UParametros.h"

#include "config/Configuracao.h"
#include "platform/Erro.h"
#include "platform/IniFile.h"
#include "platform/ErroPadrao.h"
#include "widgets/TGrupoRadio.h"

#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

// The registered instance. The destructor clears it only while it still points at the window being
// destroyed.
TfrmParamentros* frmParamentros = nullptr;

namespace {
// The section and key of the stored option. "O" and "C" are the only values this window writes.
const QString kSecao = QStringLiteral("VAREMO");
const QString kChave = QStringLiteral("QUADRO2");
const QString kPorOrcamento = QStringLiteral("O");
const QString kPorCronograma = QStringLiteral("C");
} // namespace

QString LeChaveQuadro2()
{
    return TIniFile(ArquivoConfiguracao()).ReadString(kSecao, kChave, QString());
}

void GravaChaveQuadro2(const QString& valor)
{
    TIniFile(ArquivoConfiguracao()).WriteString(kSecao, kChave, valor);
}

QString OpcaoQuadro2Configurada()
{
    const QString valor = LeChaveQuadro2();
    // An absent or empty key means the budget basis: "" gives "O". "C", or any other stored text,
    // is passed on unchanged.
    return valor.isEmpty() ? kPorOrcamento : valor;
}

// With CustomizeWindowHint and only WindowTitleHint, the title bar has no close or system buttons.
TfrmParamentros::TfrmParamentros(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmParamentros"));
    setWindowTitle(QStringLiteral("Parâmetros"));
    setFixedSize(365, 185);
    QFont fonte(QStringLiteral("Tahoma"));
    fonte.setPixelSize(11);
    setFont(fonte);

    Panel1 = new QLabel(QStringLiteral("Parâmetro para o Quadro 2"), this);
    Panel1->setFixedHeight(37);
    Panel1->setAlignment(Qt::AlignCenter);
    Panel1->setAutoFillBackground(true);
    QFont fontePainel(QStringLiteral("Tahoma"));
    fontePainel.setPixelSize(13);
    fontePainel.setBold(true);
    Panel1->setFont(fontePainel);
    QPalette paleta = Panel1->palette();
    paleta.setColor(QPalette::Window, QColor(0, 128, 127));
    paleta.setColor(QPalette::WindowText, Qt::white);
    Panel1->setPalette(paleta);

    // Position matters here: index 0 must stay the budget option and index 1 the schedule, because
    // FormShow and Button1Click map indexes to "O" and "C" by position.
    RadioGroup1 = new TGrupoRadio(
        QStringLiteral(" Valores da Previsão "),
        {QStringLiteral("por Orçamento"), QStringLiteral("por Cronograma de Arrecadação")}, 1,
        this);

    Button1 = new QPushButton(QStringLiteral("Sair"), this);
    // Not a default button, so pressing Enter inside the dialog does not trigger Sair and save.
    Button1->setAutoDefault(false);
    Button1->setDefault(false);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 8, 8);
    layout->addWidget(Panel1);
    auto* corpo = new QVBoxLayout;
    corpo->setContentsMargins(8, 4, 0, 0);
    corpo->addWidget(RadioGroup1);
    layout->addLayout(corpo);
    layout->addWidget(Button1, 0, Qt::AlignRight);

    // The handler runs through Protegido. That is the route by which the Erro rethrown on a failed
    // write reaches the error display.
    connect(Button1, &QPushButton::clicked, this, Protegido([this] { Button1Click(); }));
}

TfrmParamentros::~TfrmParamentros()
{
    if (frmParamentros == this)
        frmParamentros = nullptr;
}

void TfrmParamentros::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    // Only program-initiated shows reload the key. A spontaneous show from the window system, such
    // as un-minimising, keeps the user's unsaved selection.
    if (!evento->spontaneous())
        FormShow();
}

void TfrmParamentros::FormShow()
{
    // Exactly "O" is the budget; any other stored text, "o" included, is the schedule.
    const QString valor = LeChaveQuadro2();
    RadioGroup1->DefineItemIndex(valor == kPorOrcamento || valor.isEmpty() ? 0 : 1);
}

void TfrmParamentros::Button1Click()
{
    const QString valor = RadioGroup1->ItemIndex() == 0 ? kPorOrcamento : kPorCronograma;
    try {
        GravaChaveQuadro2(valor);
    } catch (const Erro& erro) {
        // The default error display shows why; from then on the user may leave without saving.
        gravacaoFalhou_ = true;
        // The original message comes first, with advice appended. The throw skips accept() below,
        // so the window stays open.
        throw Erro(erro.Mensagem() +
                   QStringLiteral("\n\nA opção escolhida não foi gravada. Clique em \"Sair\" para "
                                  "tentar de novo ou tecle Esc para sair sem gravá-la."));
    }
    accept();
}

void TfrmParamentros::reject()
{
    // Until a write fails, Escape and close requests do nothing.
    if (gravacaoFalhou_)
        QDialog::reject();
}
