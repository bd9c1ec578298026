#include "statements/UAguardeVista.h"

#include "config/BaseDados.h"
#include "config/UImg.h"
#include "platform/Cancelamento.h"
#include "platform/Encerramento.h"
#include "platform/Mensagens.h"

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
#include <condition_variable>
#include <exception>
#include <mutex>
#include <optional>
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
    connect(btnCancelar, &QPushButton::clicked, this, &TfrmAguardeVista::PedeCancelamento);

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
        PedeCancelamento();
    else
        QWidget::keyPressEvent(evento);
}

void TfrmAguardeVista::closeEvent(QCloseEvent* evento) { evento->ignore(); }

void TfrmAguardeVista::PedeCancelamento()
{
    if (cancelamentoPedido_)
        return;
    cancelamentoPedido_ = true;
    Lmens1->setText(QStringLiteral("Cancelando..."));
    btnCancelar->setEnabled(false);
    emit CancelamentoPedido();
}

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

// While the work runs, the messages it shows are shown by `exibidor` on the window's thread, in
// the window's loop, the work waiting until the user has closed them. Once the loop has ended
// for the program's end, they are no longer shown: the work goes on at once.
class MensagensDoTrabalho : public ExibidorMensagens {
public:
    MensagensDoTrabalho(QEventLoop& laco, ExibidorMensagens& exibidor)
        : laco_(laco), exibidor_(exibidor), interface_(std::this_thread::get_id())
    {
        DefineExibidorMensagens(this);
    }
    ~MensagensDoTrabalho() override { DefineExibidorMensagens(&exibidor_); }
    MensagensDoTrabalho(const MensagensDoTrabalho&) = delete;
    MensagensDoTrabalho& operator=(const MensagensDoTrabalho&) = delete;

    void Mostra(const QString& texto, const QString& titulo, IconeMensagem icone) override
    {
        if (std::this_thread::get_id() == interface_) {
            exibidor_.Mostra(texto, titulo, icone);
            return;
        }
        std::unique_lock trava(trava_);
        if (encerrado_)
            return;
        const unsigned pedido = ++pedidos_;
        QMetaObject::invokeMethod(
            &laco_,
            [this, pedido, texto, titulo, icone] {
                exibidor_.Mostra(texto, titulo, icone);
                const std::lock_guard guarda(trava_);
                atendidos_ = pedido;
                mudou_.notify_all();
            },
            Qt::QueuedConnection);
        mudou_.wait(trava, [&] { return encerrado_ || atendidos_ >= pedido; });
    }

    // The loop no longer runs: a message the work waits to show is given up.
    void Encerra()
    {
        const std::lock_guard trava(trava_);
        encerrado_ = true;
        mudou_.notify_all();
    }

private:
    QEventLoop& laco_;
    ExibidorMensagens& exibidor_;
    const std::thread::id interface_;
    std::mutex trava_;
    std::condition_variable mudou_;
    unsigned pedidos_ = 0;
    unsigned atendidos_ = 0;
    bool encerrado_ = false;
};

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
    if (janela_->CancelamentoFoiPedido())
        return false;

    QEventLoop laco;
    // Without a presenter, messages go to standard error from any thread.
    std::optional<MensagensDoTrabalho> mensagens;
    if (ExibidorMensagens* exibidor = ExibidorAtual())
        mensagens.emplace(laco, *exibidor);
    std::atomic<bool> terminou{false};
    std::exception_ptr erro;
    std::thread executor([&] {
        const TrabalhoEmCurso emCurso;
        try {
            if (dm)
                dm->Conexao.Open();
            trabalho();
        } catch (...) {
            erro = std::current_exception();
        }
        terminou = true;
        QMetaObject::invokeMethod(&laco, &QEventLoop::quit, Qt::QueuedConnection);
    });

    bool cancelado = false;
    InsistenciaCancelamento insistencia(InterrompeOperacoesDoBanco, AbandonaOperacoesDoBanco);
    QTimer repeticao;
    repeticao.setInterval(InsistenciaCancelamento::Intervalo);
    QObject::connect(&repeticao, &QTimer::timeout, &laco, [&] { insistencia.Insiste(); });
    const QMetaObject::Connection aoCancelar =
        QObject::connect(janela_, &TfrmAguardeVista::CancelamentoPedido, &laco, [&] {
            cancelado = true;
            insistencia.Insiste();
            repeticao.start();
        });

    if (!terminou)
        laco.exec(QEventLoop::DialogExec);
    QObject::disconnect(aoCancelar);
    repeticao.stop();
    // The loop also ends when the program is asked to end: the work is not waited for.
    if (!terminou) {
        cancelado = true;
        if (mensagens)
            mensagens->Encerra();
        while (!terminou) {
            insistencia.Insiste();
            std::this_thread::sleep_for(InsistenciaCancelamento::Intervalo);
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
