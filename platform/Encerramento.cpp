#include "platform/Encerramento.h"

#include "platform/Cancelamento.h"

#include <QCoreApplication>
#include <QProcess>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <pthread.h>
#include <thread>
#include <unistd.h>

namespace {

// Time left to the program after a signal before the process ends at once: the promise is an
// end within three seconds.
constexpr auto prazoEncerramento = std::chrono::milliseconds(2500);
// Time an exit waits for the threads that use the database to end theirs.
constexpr auto prazoTrabalhosNaSaida = std::chrono::milliseconds(2000);

// Trivially destructible, so that the module's thread may use them during the process's exit.
AcoesEncerramento acoes;
std::atomic<bool> preparado{false};
std::atomic<bool> fechamentoNaSaidaRegistrado{false};
std::atomic<bool> saidaTratada{false};
std::atomic<int> trabalhosEmCurso{0};
std::atomic<int> codigoPedido{0};
// Held while the application object is made known to the module's thread or forgotten, and
// while that thread posts to it.
std::mutex travaAplicacao;
bool aplicacaoViva = false;

sigset_t sinaisDeEncerramento()
{
    sigset_t sinais;
    sigemptyset(&sinais);
    for (const int sinal : {SIGTERM, SIGINT, SIGHUP})
        sigaddset(&sinais, sinal);
    return sinais;
}

// A program started from this one gets the signals as any program does. Async-signal-safe: it
// runs in a child between its creation and the program's start.
void desbloqueiaNoFilho()
{
    const sigset_t sinais = sinaisDeEncerramento();
    pthread_sigmask(SIG_UNBLOCK, &sinais, nullptr);
}

void fechaConexoes()
{
    if (acoes.fechaConexoes)
        acoes.fechaConexoes();
}

// The process's exit, with its code: nothing is closed or freed under a thread that still
// works on it.
void aoSair(int codigo, void*)
{
    if (saidaTratada.exchange(true))
        return;
    if (trabalhosEmCurso.load() == 0) {
        fechaConexoes();
        return;
    }
    InsistenciaCancelamento insistencia(acoes.interrompeOperacoes, acoes.abandonaOperacoes);
    const auto inicio = std::chrono::steady_clock::now();
    auto proximoPasso = inicio;
    for (auto agora = inicio; trabalhosEmCurso.load() > 0 && agora - inicio < prazoTrabalhosNaSaida;
         agora = std::chrono::steady_clock::now()) {
        if (agora >= proximoPasso) {
            insistencia.Insiste();
            proximoPasso += InsistenciaCancelamento::Intervalo;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (trabalhosEmCurso.load() == 0)
        fechaConexoes();
    std::fflush(nullptr);
    _exit(codigo);
}

// Destroyed first of all when the thread that made it calls exit (thread-local objects are,
// before any exit handler runs): the exit handler registered then runs before every other one
// and before the destructors of static objects, which may be in use by another thread.
struct SentinelaSaida {
    ~SentinelaSaida() { on_exit(aoSair, nullptr); }
};

// Ends every loop running on the application's thread with the request's code. Run there.
void encerraLacos()
{
    if (const int codigo = codigoPedido.load())
        QCoreApplication::exit(codigo);
}

void pedeFimDosLacos()
{
    const std::lock_guard trava(travaAplicacao);
    if (aplicacaoViva)
        QMetaObject::invokeMethod(QCoreApplication::instance(), encerraLacos, Qt::QueuedConnection);
}

void vigia()
{
    const sigset_t sinais = sinaisDeEncerramento();
    int sinal = 0;
    while (sigwait(&sinais, &sinal) != 0) {
    }
    const int codigo = 128 + sinal;
    codigoPedido = codigo;
    pedeFimDosLacos();
    InsistenciaCancelamento insistencia(acoes.interrompeOperacoes, acoes.abandonaOperacoes);
    const auto inicio = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - inicio < prazoEncerramento) {
        insistencia.Insiste();
        std::this_thread::sleep_for(InsistenciaCancelamento::Intervalo);
    }
    _exit(codigo);
}

} // namespace

void PreparaEncerramento(AcoesEncerramento novasAcoes)
{
    if (preparado)
        return;
    const sigset_t sinais = sinaisDeEncerramento();
    if (pthread_sigmask(SIG_BLOCK, &sinais, nullptr) != 0)
        return;
    pthread_atfork(nullptr, nullptr, desbloqueiaNoFilho);
    acoes = novasAcoes;
    std::thread(vigia).detach();
    static thread_local SentinelaSaida sentinela;
    preparado = true;
}

void FechaConexoesAoSair()
{
    if (preparado && !fechamentoNaSaidaRegistrado.exchange(true))
        on_exit(aoSair, nullptr);
}

TrabalhoEmCurso::TrabalhoEmCurso() { ++trabalhosEmCurso; }

TrabalhoEmCurso::~TrabalhoEmCurso() { --trabalhosEmCurso; }

int TrabalhoEmCurso::Ativos() { return trabalhosEmCurso.load(); }

void DesbloqueiaSinaisNoFilho(QProcess& processo)
{
    // Runs in the child before the program is started: only calls safe there.
    processo.setChildProcessModifier(desbloqueiaNoFilho);
}

int EncerramentoPedido() { return codigoPedido.load(); }

LacoPrincipal::LacoPrincipal()
{
    const std::lock_guard trava(travaAplicacao);
    aplicacaoViva = QCoreApplication::instance() != nullptr;
    // A request that came before: the loops running from now on end too.
    if (aplicacaoViva && codigoPedido.load())
        QMetaObject::invokeMethod(QCoreApplication::instance(), encerraLacos, Qt::QueuedConnection);
}

LacoPrincipal::~LacoPrincipal()
{
    const std::lock_guard trava(travaAplicacao);
    aplicacaoViva = false;
}

int LacoPrincipal::Executa()
{
    // The main loop forgets an end asked for before it starts; this call, delivered once it
    // runs, asks again for a request made up to then, and the module's thread posts those made
    // after.
    QMetaObject::invokeMethod(QCoreApplication::instance(), encerraLacos, Qt::QueuedConnection);
    return QCoreApplication::exec();
}
