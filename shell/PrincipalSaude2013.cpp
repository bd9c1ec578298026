/*
 * Builds the main window: a teal banner strip with the exit button, a side group bar whose one
 * button opens the statement menu as a maximized child window, a menu with two modal dialogs, and
 * a five-panel status bar. The constructor only lays out widgets. FormCreate checks the launch
 * token, and FormShow, run once on the first show, fills the caption from the program file's time
 * and the status panels from the client table and the arguments. The global FrmPrincipalSaude2013
 * points to the window while it exists, and each click handler is connected through Protegido.
 */
#include "shell/PrincipalSaude2013.h"

#include "config/BaseDados.h"
#include "config/UImg.h"
#include "config/Utilitarios.h"
#include "platform/Caminhos.h"
#include "platform/Mensagens.h"
#include "shell/UConsultaContas.h"
#include "shell/UMenuAnexos.h"
#include "statements/UParametros.h"
#include "platform/ErroPadrao.h"
#include "widgets/TBarraGrupos.h"
#include "widgets/TCorFoco.h"
#include "widgets/TPainelStatus.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

// Set by the constructor; the destructor clears it only while it still points to that window.
TFrmPrincipalSaude2013* FrmPrincipalSaude2013 = nullptr;

namespace {

const QString kToken = QStringLiteral("xq");
const QColor kTeal(0, 123, 123);
const QColor kVerdeDinheiro(192, 220, 192);

QWidget* Painel(QWidget* parent, const QColor& cor)
{
    auto* painel = new QWidget(parent);
    // Without automatic filling the palette's Window colour would not be painted behind the panel.
    painel->setAutoFillBackground(true);
    QPalette paleta = painel->palette();
    paleta.setColor(QPalette::Window, cor);
    painel->setPalette(paleta);
    return painel;
}

// The long time format of the user, whose time zone ("t") the caption does without.
QString FormatoHoraSemFuso(const QLocale& local)
{
    QString formato = local.timeFormat(QLocale::LongFormat);
    QString resultado;
    bool entreAspas = false;
    // Text between single quotes is literal in a time format, so a "t" there is kept; the quotes
    // themselves are copied. For "HH:mm:ss t" the result is "HH:mm:ss " and, trimmed, "HH:mm:ss".
    for (const QChar c : formato) {
        if (c == '\'')
            entreAspas = !entreAspas;
        if (c == 't' && !entreAspas)
            continue;
        resultado += c;
    }
    return resultado.trimmed();
}

} // namespace

QString DataHoraUsuario(const QDateTime& momento)
{
    const QLocale local;
    const QString data = local.toString(momento.date(), QLocale::ShortFormat);
    // Exactly 00:00:00.000 gives the short date alone, so a date-only value such as a period end
    // shows no time.
    if (momento.time() == QTime(0, 0))
        return data;
    return data + ' ' + local.toString(momento.time(), FormatoHoraSemFuso(local));
}

const QString& TFrmPrincipalSaude2013::LegendaProjeto()
{
    static const QString legenda = QStringLiteral("Módulo de Saúde - {PCASP}");
    return legenda;
}

const QString& TFrmPrincipalSaude2013::MensagemToken()
{
    static const QString texto =
        QStringLiteral("Este programa só pode ser executado pelo Módulo Principal !");
    return texto;
}

TFrmPrincipalSaude2013::TFrmPrincipalSaude2013(QStringList parametros, QWidget* parent)
    : QMainWindow(parent), parametros_(std::move(parametros))
{
    FrmPrincipalSaude2013 = this;
    setObjectName(QStringLiteral("FrmPrincipalSaude2013"));
    setWindowTitle(LegendaProjeto());
    QFont fonte(QStringLiteral("MS Sans Serif"));
    fonte.setPointSize(8);
    setFont(fonte);

    auto* central = new QWidget(this);
    auto* coluna = new QVBoxLayout(central);
    coluna->setContentsMargins(0, 0, 0, 0);
    coluna->setSpacing(0);
    setCentralWidget(central);

    // CriaFaixaSuperior and CriaBarraLateral parent their panels on centralWidget(), so
    // setCentralWidget must come first. PBase and RzGroupBar1 exist only after those calls, so
    // they are added to the layouts afterwards.
    CriaFaixaSuperior();
    coluna->addWidget(PBase);
    auto* linha = new QHBoxLayout;
    linha->setContentsMargins(0, 0, 0, 0);
    linha->setSpacing(0);
    CriaBarraLateral();
    // The group bar's parent is the 127-pixel side column, and that whole column is what goes into
    // the row.
    linha->addWidget(RzGroupBar1->parentWidget());
    AreaFilhas = new QMdiArea(central);
    // Stretch 1: the child-window area takes all the width the side column leaves.
    linha->addWidget(AreaFilhas, 1);
    coluna->addLayout(linha, 1);
    CriaMenu();
    CriaBarraStatus();

    // The focused input control of any window of the program is painted money green.
    QzFocusColor1 = new TCorFoco(kVerdeDinheiro, this);
}

TFrmPrincipalSaude2013::~TFrmPrincipalSaude2013()
{
    if (FrmPrincipalSaude2013 == this)
        FrmPrincipalSaude2013 = nullptr;
}

void TFrmPrincipalSaude2013::CriaFaixaSuperior()
{
    PBase = Painel(centralWidget(), kTeal);
    PBase->setFixedHeight(70);
    auto* faixa = new QHBoxLayout(PBase);
    faixa->setContentsMargins(0, 0, 0, 0);
    faixa->setSpacing(0);

    Image1 = new QLabel(PBase);
    Image1->setPixmap(Figuras::Banner());
    Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // A minimum width of 1 lets the banner shrink below its picture's width; with stretch 1 it
    // takes the strip's spare width, keeping the exit button at the right.
    Image1->setMinimumWidth(1);
    faixa->addWidget(Image1, 1);

    Image2 = new QLabel(PBase);
    Image2->setFixedWidth(74);
    faixa->addWidget(Image2);

    SpeedButton1 = new QToolButton(PBase);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setAutoRaise(true);
    SpeedButton1->setFixedSize(43, 60);
    SpeedButton1->setCursor(Qt::PointingHandCursor);
    QIcon glifo(Figuras::GlifoSaida(true));
    // A separate picture for the disabled state, so that state has its own look rather than the
    // style's default greying.
    glifo.addPixmap(Figuras::GlifoSaida(false), QIcon::Disabled);
    SpeedButton1->setIcon(glifo);
    SpeedButton1->setIconSize(QSize(34, 34));
    auto* Panel3 = new QWidget(PBase);
    Panel3->setFixedWidth(46);
    auto* lugarSaida = new QVBoxLayout(Panel3);
    lugarSaida->setContentsMargins(0, 0, 3, 0);
    lugarSaida->addWidget(SpeedButton1, 0, Qt::AlignTop | Qt::AlignRight);
    faixa->addWidget(Panel3);

    connect(SpeedButton1, &QToolButton::clicked, this, Protegido([this] { SpeedButton1Click(); }));
}

void TFrmPrincipalSaude2013::CriaBarraLateral()
{
    QWidget* PMenu = new QWidget(centralWidget());
    PMenu->setFixedWidth(127);
    auto* coluna = new QVBoxLayout(PMenu);
    coluna->setContentsMargins(0, 0, 0, 0);
    coluna->setSpacing(0);

    RzGroupBar1 = new TBarraGrupos(QColor(0, 127, 127), PMenu);
    Rz1 = RzGroupBar1->AdicionaGrupo(QStringLiteral("Saúde"), 113, QColor(0, 128, 128));
    Rz1->PodeFechar = false;
    QFont fonteGrupo(QStringLiteral("Tahoma"));
    fonteGrupo.setPointSize(8);
    fonteGrupo.setBold(true);
    Rz1->Cabecalho()->setFont(fonteGrupo);
    Rz1->Cabecalho()->setStyleSheet(QStringLiteral(
        "QPushButton { background: white; color: black; border: none; padding: 3px; }"
        "QPushButton:hover { color: rgb(0, 0, 140); }"));

    SpeedButton9 = new QToolButton(Rz1->Corpo());
    SpeedButton9->setObjectName(QStringLiteral("SpeedButton9"));
    SpeedButton9->setText(QStringLiteral("&Demonstrativos"));
    SpeedButton9->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    SpeedButton9->setIcon(QIcon(Figuras::GlifoDemonstrativos()));
    SpeedButton9->setIconSize(QSize(48, 48));
    SpeedButton9->setAutoRaise(true);
    SpeedButton9->setCursor(Qt::PointingHandCursor);
    // Placed by absolute geometry inside the group's body, not by a layout.
    SpeedButton9->setGeometry(3, 22, 113, 88);
    SpeedButton9->setFont(fonteGrupo);
    SpeedButton9->setStyleSheet(QStringLiteral("QToolButton { color: white; }"));
    connect(SpeedButton9, &QToolButton::clicked, this, Protegido([this] { SpeedButton9Click(); }));

    coluna->addWidget(RzGroupBar1, 1);
    auto* Panel5 = new QWidget(PMenu);
    Panel5->setFixedHeight(37);
    coluna->addWidget(Panel5);
}

void TFrmPrincipalSaude2013::CriaMenu()
{
    ConfiguraeseParmetros1 = menuBar()->addMenu(QStringLiteral("     Configurações e Parâmetros    "));
    ConfiguraoparaoQuadro21 =
        ConfiguraeseParmetros1->addAction(QStringLiteral("     Configuração para o Quadro 2    "));
    connect(ConfiguraoparaoQuadro21, &QAction::triggered, this,
            Protegido([this] { ConfiguraoparaoQuadro21Click(); }));
    ConsultaparaConferencia1 = menuBar()->addAction(QStringLiteral("  Consulta   "));
    connect(ConsultaparaConferencia1, &QAction::triggered, this,
            Protegido([this] { ConsultaparaConferencia1Click(); }));
}

void TFrmPrincipalSaude2013::CriaBarraStatus()
{
    // Panel 0 is as wide as the side column above it; panels 0 and 3 are centred. Panel 1 gets the
    // client's name, 2 the user, 3 the version and 4 a fixed text.
    const int larguras[] = {127, 300, 150, 120, 50};
    for (int i = 0; i < 5; ++i) {
        auto* painel = new TPainelStatus(larguras[i], i == 0 || i == 3 ? Qt::AlignCenter
                                                                       : Qt::AlignLeft | Qt::AlignVCenter,
                                         statusBar());
        statusBar()->addWidget(painel);
        PaineisStatus[i] = painel;
    }
    PaineisStatus[4]->setText(QStringLiteral("Tellurim"));
    statusBar()->setFixedHeight(23);
    statusBar()->setSizeGripEnabled(false);
}

bool TFrmPrincipalSaude2013::FormCreate()
{
    // Only the product's main module starts this program, and it passes the token first.
    if (parametros_.value(0) == kToken)
        return true;
    MostraMensagem(MensagemToken(), QStringLiteral("Atenção"), IconeMensagem::Aviso);
    return false;
}

void TFrmPrincipalSaude2013::showEvent(QShowEvent* evento)
{
    QMainWindow::showEvent(evento);
    // mostrada_ makes FormShow run at the first show only; later shows, such as a restore from
    // minimized, do not open the table or reset the panels again.
    if (!mostrada_) {
        mostrada_ = true;
        FormShow();
    }
}

QString TFrmPrincipalSaude2013::LegendaAtualizada() const
{
    const QFileInfo programa(PastaPrograma() + QStringLiteral("Pelorin2013.exe"));
    // Without the program file the caption stays the plain project caption.
    if (!programa.exists())
        return LegendaProjeto();
    // The file's time as the file system of the users' machines keeps it: to two seconds.
    QDateTime momento = programa.lastModified().toLocalTime();
    const QTime hora = momento.time();
    // The seconds are rounded down to even and the milliseconds dropped: 10:15:37.400 becomes
    // 10:15:36.
    momento.setTime(QTime(hora.hour(), hora.minute(), hora.second() - hora.second() % 2));
    return QStringLiteral("Módulo Saúde - {PCASP} - Atualizado dia ") + DataHoraUsuario(momento) +
           QStringLiteral(" - Versão : ") + VersaoExe();
}

void TFrmPrincipalSaude2013::FormShow()
{
    setWindowTitle(LegendaAtualizada());
    // The client table is opened here, before its field is read for panel 1.
    dm->cdsCliente.Open();
    // A table without a row reads as an empty name.
    PaineisStatus[1]->setText(dm->cdsCliente.FieldByName(QStringLiteral("clnt1")).AsString());
    // The third argument is the user's name; a missing argument leaves just "Usuário: ".
    PaineisStatus[2]->setText(QStringLiteral("Usuário: ") + parametros_.value(2));
    PaineisStatus[3]->setText(QStringLiteral("Versão: ") + VersaoExe());
    VersaoPlanilha = QStringLiteral(" - Planilha Saúde Versão 07.03.2013");
}

void TFrmPrincipalSaude2013::SpeedButton1Click()
{
    // Only a visible active child is closed, and the program stays open; the program closes only
    // when there is no such child.
    if (QMdiSubWindow* filha = AreaFilhas->currentSubWindow(); filha && filha->isVisible()) {
        filha->close();
        return;
    }
    close();
}

void TFrmPrincipalSaude2013::SpeedButton9Click()
{
    // Closing the current child first leaves one statement menu at a time; children created here
    // are deleted on close.
    if (QMdiSubWindow* filha = AreaFilhas->currentSubWindow(); filha && filha->isVisible())
        filha->close();
    FrmMenuAnexos = new TFrmMenuAnexos;
    // Updates are held while the child is added and maximized, so it is not painted at its normal
    // size first.
    setUpdatesEnabled(false);
    QMdiSubWindow* moldura = AreaFilhas->addSubWindow(FrmMenuAnexos, Qt::FramelessWindowHint);
    moldura->setAttribute(Qt::WA_DeleteOnClose);
    moldura->showMaximized();
    AreaFilhas->setActiveSubWindow(moldura);
    setUpdatesEnabled(true);
}

void TFrmPrincipalSaude2013::ConfiguraoparaoQuadro21Click()
{
    // A new dialog for each opening, run modally and deleted once it closes.
    frmParamentros = new TfrmParamentros;
    frmParamentros->exec();
    delete frmParamentros;
}

void TFrmPrincipalSaude2013::ConsultaparaConferencia1Click()
{
    // Each opening builds a new inquiry, so its filters and grid start empty; its destructor sets
    // FrmConsultaContas back to null.
    FrmConsultaContas = new TFrmConsultaContas;
    FrmConsultaContas->exec();
    delete FrmConsultaContas;
}
