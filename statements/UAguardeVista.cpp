#include "statements/UAguardeVista.h"

#include "config/UImg.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <QWindow>

TfrmAguardeVista* frmAguardeVista = nullptr;

// A window the window manager leaves alone (no frame, above the others) and that never becomes
// the active one: the window the user works in keeps the focus while it is up.
TfrmAguardeVista::TfrmAguardeVista()
    : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                           Qt::WindowDoesNotAcceptFocus)
{
    setObjectName(QStringLiteral("frmAguardeVista"));
    setFixedSize(400, 100);
    setAutoFillBackground(true);
    QPalette paleta = palette();
    paleta.setColor(QPalette::Window, QColor(192, 220, 192));
    setPalette(paleta);
    QFont fonte(QStringLiteral("MS Sans Serif"));
    fonte.setPointSize(8);
    setFont(fonte);

    Img = new QLabel(this);
    Img->setGeometry(0, 0, 400, 100);
    Img->setPixmap(Figuras::FundoAguarde());
    Img->setAlignment(Qt::AlignCenter);

    Image1 = new QLabel(this);
    Image1->setGeometry(0, -1, 76, 77);
    Image1->setScaledContents(true);
    Image1->setPixmap(Figuras::RelogioAguarde());

    auto rotulo = [this](const QString& texto, const QRect& lugar, const QString& familia,
                         int pixels, bool negrito, Qt::Alignment alinhamento) {
        auto* label = new QLabel(texto, this);
        label->setGeometry(lugar);
        QFont f(familia);
        f.setPixelSize(pixels);
        f.setBold(negrito);
        label->setFont(f);
        label->setAlignment(alinhamento);
        label->setAttribute(Qt::WA_TranslucentBackground);
        QPalette p = label->palette();
        p.setColor(QPalette::WindowText, Qt::black);
        label->setPalette(p);
        return label;
    };
    lblCaption = rotulo(QStringLiteral("Aguarde..."), QRect(8, 35, 384, 19),
                        QStringLiteral("Tahoma"), 16, true, Qt::AlignCenter);
    Lmens1 = rotulo(QStringLiteral("..."), QRect(81, 56, 298, 17),
                    QStringLiteral("MS Sans Serif"), 11, false, Qt::AlignLeft | Qt::AlignVCenter);

    if (const QScreen* tela = QGuiApplication::primaryScreen())
        move(tela->geometry().center() - rect().center());
}

TfrmAguardeVista::~TfrmAguardeVista()
{
    // Freed while shown: the hide event no longer reaches this class.
    RestauraCursor();
    if (frmAguardeVista == this)
        frmAguardeVista = nullptr;
}

void TfrmAguardeVista::showEvent(QShowEvent* evento)
{
    QWidget::showEvent(evento);
    if (!cursorOcupado_) {
        QApplication::setOverrideCursor(Qt::BusyCursor);
        cursorOcupado_ = true;
    }
    QCoreApplication::processEvents();
}

void TfrmAguardeVista::hideEvent(QHideEvent* evento)
{
    RestauraCursor();
    QWidget::hideEvent(evento);
}

void TfrmAguardeVista::RestauraCursor()
{
    if (cursorOcupado_) {
        QApplication::restoreOverrideCursor();
        cursorOcupado_ = false;
    }
}

namespace {

// A window system maps a window after it is asked to, and only then can what is painted into
// it reach the screen: wait for that (a few seconds at most), handling only what the window
// system sends, not the user's input.
void esperaAparecer(QWidget* janela)
{
    constexpr int limiteMs = 3000;
    QTimer despertador;   // wakes the wait below when the window system sends nothing
    despertador.start(20);
    QElapsedTimer relogio;
    relogio.start();
    while (!(janela->windowHandle() && janela->windowHandle()->isExposed()) && relogio.elapsed() < limiteMs)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents);
}

} // namespace

AguardeVistaAberta::AguardeVistaAberta() : janela_(new TfrmAguardeVista)
{
    frmAguardeVista = janela_;
    janela_->show();
    // No message loop runs until the work ends: once the window is on the screen, paint the
    // whole of it now and wait until the window system has drawn it.
    esperaAparecer(janela_);
    janela_->repaint();
    QGuiApplication::sync();
}

AguardeVistaAberta::~AguardeVistaAberta() { delete janela_; }
