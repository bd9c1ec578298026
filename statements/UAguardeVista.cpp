#include "statements/UAguardeVista.h"

#include "config/BaseDados.h"
#include "config/UImg.h"

#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <atomic>
#include <chrono>
#include <exception>
#include <thread>

TfrmAguardeVista* frmAguardeVista = nullptr;

// A window without a frame, above the others, modal to the whole program: it takes the keyboard
// (Escape) while every other window is blocked.
TfrmAguardeVista::TfrmAguardeVista()
    : QWidget(nullptr, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmAguardeVista"));
    setWindowModality(Qt::ApplicationModal);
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

    btnCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    btnCancelar->setGeometry(316, 75, 78, 22);
    // Only a click or Escape cancels: a key the user pressed for the window below (a second
    // Enter on "Imprimir") must not.
    btnCancelar->setFocusPolicy(Qt::NoFocus);
    connect(btnCancelar, &QPushButton::clicked, this, &TfrmAguardeVista::CancelamentoPedido);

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
}

void TfrmAguardeVista::hideEvent(QHideEvent* evento)
{
    RestauraCursor();
    QWidget::hideEvent(evento);
}

void TfrmAguardeVista::keyPressEvent(QKeyEvent* evento)
{
    if (evento->key() == Qt::Key_Escape && evento->modifiers() == Qt::NoModifier)
        emit CancelamentoPedido();
    else
        QWidget::keyPressEvent(evento);
}

void TfrmAguardeVista::closeEvent(QCloseEvent* evento) { evento->ignore(); }

void TfrmAguardeVista::RestauraCursor()
{
    if (cursorOcupado_) {
        QApplication::restoreOverrideCursor();
        cursorOcupado_ = false;
    }
}

namespace {

// A window system maps a window, or makes one active, some time after it is asked to: wait until
// `feito` holds (a few seconds at most), handling only what the window system sends, not the
// user's input.
void esperaSistemaJanelas(const std::function<bool()>& feito)
{
    constexpr int limiteMs = 3000;
    QTimer despertador;   // wakes the wait below when the window system sends nothing
    despertador.start(20);
    QElapsedTimer relogio;
    relogio.start();
    while (!feito() && relogio.elapsed() < limiteMs)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents);
}

// Only once a window is mapped can what is painted into it reach the screen.
void esperaAparecer(QWidget* janela)
{
    esperaSistemaJanelas([janela] { return janela->windowHandle() && janela->windowHandle()->isExposed(); });
}

// Time the statements are asked to end after a cancel before the attachments are dropped.
constexpr int prazoPedidoInterrupcaoMs = 250;
constexpr int intervaloInterrupcoesMs = 100;

} // namespace

AguardeVistaAberta::AguardeVistaAberta()
    : ativaAntes_(QApplication::activeWindow()), janela_(new TfrmAguardeVista)
{
    frmAguardeVista = janela_;
    janela_->show();
    janela_->activateWindow();
    // Steps of the opener's may run on this thread before the work: once the window is on the
    // screen, paint the whole of it now and wait until the window system has drawn it.
    esperaAparecer(janela_);
    janela_->repaint();
    QGuiApplication::sync();
}

AguardeVistaAberta::~AguardeVistaAberta()
{
    delete janela_;
    // Active again, for the window system and at once for the program, as the opener goes on in
    // it (a message, the focus on a field).
    if (ativaAntes_ && ativaAntes_->isVisible()) {
        ativaAntes_->activateWindow();
        esperaSistemaJanelas([this] { return !ativaAntes_ || QApplication::activeWindow() == ativaAntes_; });
    }
}

bool AguardeVistaAberta::Executa(const std::function<void()>& trabalho)
{
    if (dm)
        dm->Conexao.Open();

    QEventLoop laco;
    std::atomic<bool> terminou{false};
    std::exception_ptr erro;
    std::thread executor([&] {
        try {
            trabalho();
        } catch (...) {
            erro = std::current_exception();
        }
        terminou = true;
        QMetaObject::invokeMethod(&laco, &QEventLoop::quit, Qt::QueuedConnection);
    });

    // The user's cancel: the statements are asked to end, again and again since the work may be
    // between two of them, and dropped once asking has not been enough.
    bool cancelado = false;
    QElapsedTimer desdeCancelamento;
    QTimer insistencia;
    insistencia.setInterval(intervaloInterrupcoesMs);
    const auto interrompe = [&] {
        if (desdeCancelamento.elapsed() < prazoPedidoInterrupcaoMs)
            InterrompeOperacoesDoBanco();
        else
            AbandonaOperacoesDoBanco();
    };
    QObject::connect(&insistencia, &QTimer::timeout, &laco, interrompe);
    const QMetaObject::Connection aoCancelar =
        QObject::connect(janela_, &TfrmAguardeVista::CancelamentoPedido, &laco, [&] {
            if (cancelado)
                return;
            cancelado = true;
            janela_->Lmens1->setText(QStringLiteral("Cancelando..."));
            janela_->btnCancelar->setEnabled(false);
            desdeCancelamento.start();
            interrompe();
            insistencia.start();
        });

    if (!terminou)
        laco.exec(QEventLoop::DialogExec);
    QObject::disconnect(aoCancelar);
    insistencia.stop();
    // The loop also ends when the program is asked to end: the work is not waited for.
    if (!terminou) {
        cancelado = true;
        while (!terminou) {
            AbandonaOperacoesDoBanco();
            std::this_thread::sleep_for(std::chrono::milliseconds(intervaloInterrupcoesMs));
        }
    }
    executor.join();

    if (cancelado) {
        if (dm)
            dm->FechaConexoes();
        return false;
    }
    if (erro)
        std::rethrow_exception(erro);
    return true;
}
