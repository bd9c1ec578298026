// The wait window: shown and painted before the work, busy cursor during it, freed with the
// cursor restored and frmAguardeVista cleared, also when the work fails; the work on a thread of
// its own while the window keeps being painted and takes Escape and "Cancelar".
#include "platform/Erro.h"
#include "platform/Mensagens.h"
#include "statements/UAguardeVista.h"
#include "tests/support/PastaTemporaria.h"
#include "tests/support/ServidorX.h"
#include "tests/support/TeclaNaFila.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace {

struct Observado {
    bool existia = false;
    bool visivel = false;
    bool cursorOcupado = false;
};

Observado ObservaDuranteOTrabalho()
{
    Observado o;
    o.existia = frmAguardeVista != nullptr;
    o.visivel = o.existia && frmAguardeVista->isVisible();
    o.cursorOcupado = QApplication::overrideCursor() &&
                      QApplication::overrideCursor()->shape() == Qt::BusyCursor;
    return o;
}

TEST(AguardeVista, ExisteDuranteOTrabalhoESomeDepois)
{
    Observado durante;
    {
        AguardeVistaAberta aguarde;
        durante = ObservaDuranteOTrabalho();
        EXPECT_EQ(frmAguardeVista->lblCaption->text(), QStringLiteral("Aguarde..."));
        EXPECT_EQ(frmAguardeVista->Lmens1->text(), QStringLiteral("..."));
        EXPECT_EQ(frmAguardeVista->size(), QSize(400, 100));
    }
    EXPECT_TRUE(durante.existia);
    EXPECT_TRUE(durante.visivel);
    EXPECT_TRUE(durante.cursorOcupado);
    EXPECT_EQ(frmAguardeVista, nullptr);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(AguardeVista, TrabalhoQueFalhaTambemLiberaAJanela)
{
    bool erroChegou = false;
    try {
        AguardeVistaAberta aguarde;
        throw ErroBancoDados(QStringLiteral("Column unknown"));
    } catch (const ErroBancoDados&) {
        erroChegou = true;
        // The window is gone before the error is shown to the user.
        EXPECT_EQ(frmAguardeVista, nullptr);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
    EXPECT_TRUE(erroChegou);
}

// On a real X server, with no window manager: while the work runs on its thread, the screen
// shows the whole window as Qt draws it, not what was behind it, and what changes in it.
TEST(AguardeVista, NaTelaEstaInteiraEAtualizadaEnquantoOTrabalhoCorre)
{
    ServidorX servidor;
    ASSERT_TRUE(servidor.Ativo()) << "Xvfb não iniciou";
    PastaTemporaria pasta;
    const QString desenhos[] = {pasta.Caminho() + "janela.png", pasta.Caminho() + "mudou.png"};
    QProcess programa;
    programa.setProcessEnvironment(servidor.Ambiente());
    programa.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    programa.start(QCoreApplication::applicationDirPath() + "/mostra_aguarde", {desenhos[0], desenhos[1]});
    ASSERT_TRUE(programa.waitForReadyRead(60000));
    const QStringList lugar = QString::fromLatin1(programa.readLine()).split(' ');
    ASSERT_EQ(lugar.size(), 4);
    const QRect janela(lugar[0].toInt(), lugar[1].toInt(), lugar[2].toInt(), lugar[3].toInt());
    ASSERT_EQ(janela.size(), QSize(400, 100));
    for (const QString& desenho : desenhos) {
        SCOPED_TRACE(desenho.toStdString());
        if (desenho == desenhos[1]) {
            while (!programa.canReadLine() && programa.waitForReadyRead(60000)) {
            }
            ASSERT_EQ(programa.readLine().trimmed(), QByteArray("mudou"));
        }
        // The window system draws what the window painted when it next handles its events.
        const QImage esperado = QImage(desenho).convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(esperado.size(), janela.size());
        int iguais = 0;
        for (int tentativa = 0; tentativa < 600 && iguais != janela.width() * janela.height(); ++tentativa) {
            QThread::msleep(tentativa ? 100 : 0);
            const QImage tela = servidor.CapturaTela();
            ASSERT_FALSE(tela.isNull());
            ASSERT_TRUE(tela.rect().contains(janela));
            const QImage naTela = tela.copy(janela);
            iguais = 0;
            for (int y = 0; y < naTela.height(); ++y)
                for (int x = 0; x < naTela.width(); ++x)
                    iguais += naTela.pixel(x, y) == esperado.pixel(x, y);
        }
        EXPECT_EQ(iguais, janela.width() * janela.height());
        EXPECT_EQ(programa.state(), QProcess::Running);   // the "work" is still running
    }
    programa.kill();
    programa.waitForFinished(60000);
}

// The work runs on a thread of its own while the window's loop runs on this one; its result is
// back when Executa returns, its error raised there.
TEST(AguardeVista, TrabalhoNumaThreadEnquantoAJanelaAtende)
{
    AguardeVistaAberta aguarde;
    const std::thread::id interface = std::this_thread::get_id();
    std::atomic<bool> lacoAtendeu{false};
    QTimer::singleShot(0, [&] { lacoAtendeu = true; });
    std::thread::id trabalhou;
    EXPECT_TRUE(aguarde.Executa([&] {
        trabalhou = std::this_thread::get_id();
        QElapsedTimer relogio;
        relogio.start();
        while (!lacoAtendeu && relogio.elapsed() < 60000)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }));
    EXPECT_TRUE(lacoAtendeu);
    EXPECT_NE(trabalhou, interface);

    EXPECT_THROW(aguarde.Executa([] { throw ErroBancoDados(QStringLiteral("Column unknown")); }), ErroBancoDados);
    EXPECT_NE(frmAguardeVista, nullptr);   // the window goes with its opener's scope
}

// Escape, which reaches the modal window through the event queue, or a click on "Cancelar",
// while the work runs: the window says it is cancelling and Executa reports the cancel once the
// work has ended.
TEST(AguardeVista, EscapeOuCancelarCancelamOTrabalho)
{
    for (const bool porEscape : {true, false}) {
        SCOPED_TRACE(porEscape ? "Escape" : "Cancelar");
        AguardeVistaAberta aguarde;
        std::atomic<bool> liberado{false};
        QString mensagem;
        QTimer::singleShot(0, [&] {
            if (porEscape) {
                TeclaNaFila(frmAguardeVista->windowHandle(), Qt::Key_Escape);
            } else {
                QTest::mouseClick(frmAguardeVista->btnCancelar, Qt::LeftButton);
            }
            QTimer::singleShot(0, [&] {
                mensagem = frmAguardeVista->Lmens1->text();
                liberado = true;
            });
        });
        EXPECT_FALSE(aguarde.Executa([&] {
            QElapsedTimer relogio;
            relogio.start();
            while (!liberado && relogio.elapsed() < 60000)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }));
        EXPECT_EQ(mensagem, QStringLiteral("Cancelando..."));
        EXPECT_FALSE(frmAguardeVista->btnCancelar->isEnabled());
    }
}

// A cancel asked while the window is still being shown, before its work starts: a timer due
// before the window existed fires in the first events handled under it, and Escape or the
// click it sends reaches the window then. The cancel holds: the work does not run, Executa
// reports the cancel at once and the window says it is cancelling.
TEST(AguardeVista, CancelamentoAntesDoTrabalhoNaoSePerde)
{
    for (const bool porEscape : {true, false}) {
        SCOPED_TRACE(porEscape ? "Escape" : "Cancelar");
        bool pedido = false;
        QTimer::singleShot(0, [&] {
            if (porEscape)
                TeclaNaFila(frmAguardeVista->windowHandle(), Qt::Key_Escape);
            else
                QTest::mouseClick(frmAguardeVista->btnCancelar, Qt::LeftButton);
            pedido = true;
        });
        AguardeVistaAberta aguarde;
        QElapsedTimer relogio;
        relogio.start();
        while (!pedido && relogio.elapsed() < 60000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        ASSERT_TRUE(pedido);
        QCoreApplication::sendPostedEvents();

        bool rodou = false;
        relogio.restart();
        EXPECT_FALSE(aguarde.Executa([&] {
            rodou = true;
            std::this_thread::sleep_for(std::chrono::seconds(5));
        }));
        EXPECT_LT(relogio.elapsed(), 1000);
        EXPECT_FALSE(rodou);
        EXPECT_EQ(frmAguardeVista->Lmens1->text(), QStringLiteral("Cancelando..."));
        EXPECT_FALSE(frmAguardeVista->btnCancelar->isEnabled());
    }
}

// Records each message with the thread that showed it.
class GravadorDeThreads : public ExibidorMensagens {
public:
    GravadorDeThreads() : anterior_(ExibidorAtual()) { DefineExibidorMensagens(this); }
    ~GravadorDeThreads() override { DefineExibidorMensagens(anterior_); }
    void Mostra(const QString& texto, const QString&, IconeMensagem) override
    {
        mostradas.push_back({texto, std::this_thread::get_id()});
    }
    struct Mostrada {
        QString texto;
        std::thread::id thread;
    };
    std::vector<Mostrada> mostradas;

private:
    ExibidorMensagens* anterior_;
};

// A message the work shows (why the database it connects to cannot be reached) is shown by the
// window's thread, where windows can be made, and the work goes on once it has been closed.
TEST(AguardeVista, MensagemDoTrabalhoMostradaPelaThreadDaJanela)
{
    GravadorDeThreads gravador;
    AguardeVistaAberta aguarde;
    bool continuou = false;
    EXPECT_TRUE(aguarde.Executa([&] {
        MostraMensagem(QStringLiteral("Base de Dados do sistema não encontrada"), QStringLiteral("Erro"),
                       IconeMensagem::Nenhum);
        continuou = true;
    }));
    EXPECT_TRUE(continuou);
    ASSERT_EQ(gravador.mostradas.size(), 1u);
    EXPECT_EQ(gravador.mostradas[0].texto, QStringLiteral("Base de Dados do sistema não encontrada"));
    EXPECT_EQ(gravador.mostradas[0].thread, std::this_thread::get_id());
    EXPECT_EQ(ExibidorAtual(), &gravador);
}

} // namespace
