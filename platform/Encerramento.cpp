#include "platform/Encerramento.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <pthread.h>
#include <thread>
#include <unistd.h>

namespace {

// Time left to the main loop after a signal before the process ends at once.
constexpr auto prazoEncerramento = std::chrono::seconds(5);
constexpr auto intervaloInterrupcoes = std::chrono::milliseconds(100);

AcoesEncerramento acoes;
std::atomic<bool> preparado{false};
std::atomic<bool> fechamentoNaSaidaRegistrado{false};

sigset_t sinaisDeEncerramento()
{
    sigset_t sinais;
    sigemptyset(&sinais);
    for (const int sinal : {SIGTERM, SIGINT, SIGHUP})
        sigaddset(&sinais, sinal);
    return sinais;
}

// A program started from this one gets the signals as any program does.
void desbloqueiaNoFilho()
{
    const sigset_t sinais = sinaisDeEncerramento();
    pthread_sigmask(SIG_UNBLOCK, &sinais, nullptr);
}

void fechaConexoesNaSaida()
{
    if (acoes.fechaConexoes)
        acoes.fechaConexoes();
}

void vigia()
{
    const sigset_t sinais = sinaisDeEncerramento();
    int sinal = 0;
    while (sigwait(&sinais, &sinal) != 0) {
    }
    const int codigo = 128 + sinal;
    acoes.encerraLaco(codigo);
    const auto prazo = std::chrono::steady_clock::now() + prazoEncerramento;
    while (std::chrono::steady_clock::now() < prazo) {
        acoes.interrompeOperacoes();
        std::this_thread::sleep_for(intervaloInterrupcoes);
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
    acoes = std::move(novasAcoes);
    std::thread(vigia).detach();
    preparado = true;
}

void FechaConexoesAoSair()
{
    if (preparado && !fechamentoNaSaidaRegistrado.exchange(true))
        std::atexit(fechaConexoesNaSaida);
}
