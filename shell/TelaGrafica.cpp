#include "shell/TelaGrafica.h"

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <unistd.h>
#include <xcb/xcb.h>

const char* const kMensagemSemTelaGrafica =
    "O Módulo Saúde precisa de uma tela gráfica, e nenhuma está disponível "
    "(verifique a variável DISPLAY). O Sistema será finalizado.\n";

namespace {

// The value given to a command-line option of Qt's ("-platform xcb"), or null.
const char* valorDaOpcao(int argc, char** argv, const char* opcao)
{
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], opcao) == 0)
            return argv[i + 1];
    return nullptr;
}

const char* naoVazio(const char* texto) { return texto && *texto ? texto : nullptr; }

// The program's own connection to the X server, open from the check to the process's end: an X
// server whose only client leaves resets, and would refuse the toolkit's own connection for a
// moment. It is never closed, as the display's watch may be waiting on it until the end.
xcb_connection_t* conexaoTela = nullptr;

// Qt tries the names of a "a;b" list in order; only the X11 one needs a display here.
bool usaX11(const std::string& plataformas)
{
    const std::string primeira = plataformas.substr(0, plataformas.find(';'));
    return primeira.empty() || primeira.rfind("xcb", 0) == 0;
}

} // namespace

bool TelaGraficaDisponivel(int argc, char** argv)
{
    const char* plataforma = naoVazio(valorDaOpcao(argc, argv, "-platform"));
    if (!plataforma)
        plataforma = naoVazio(std::getenv("QT_QPA_PLATFORM"));
    if (!usaX11(plataforma ? plataforma : ""))
        return true;
    const char* tela = naoVazio(valorDaOpcao(argc, argv, "-display"));
    if (!tela)
        tela = naoVazio(std::getenv("DISPLAY"));
    if (!tela)
        return false;
    if (!conexaoTela)
        conexaoTela = xcb_connect(tela, nullptr);
    return xcb_connection_has_error(conexaoTela) == 0;
}

void VigiaTelaGrafica()
{
    if (!conexaoTela || xcb_connection_has_error(conexaoTela))
        return;
    std::thread([conexao = conexaoTela] {
        // Nothing is ever sent to this connection: the wait ends when the connection does.
        while (xcb_generic_event_t* evento = xcb_wait_for_event(conexao))
            std::free(evento);
        ::kill(::getpid(), SIGHUP);
    }).detach();
}
