// The program's entry point: checks the driver module beside the program, creates the data
// modules and the main window, and runs the message loop.
#include "config/BaseDados.h"
#include "config/UImg.h"
#include "platform/Caminhos.h"
#include "platform/Encerramento.h"
#include "platform/IdiomaBrasileiro.h"
#include "platform/Mensagens.h"
#include "shell/PrincipalSaude2013.h"
#include "shell/TelaGrafica.h"
#include "widgets/Aplicacao.h"
#include "widgets/ExibidorMensagensQt.h"

#include <QFileInfo>
#include <cstdio>
#include <cstdlib>

namespace {

const char* const kMensagemDriver =
    "Um arquivo DLL necessário para o correto funcionamento do sistema não foi encontrado "
    "(dbxfb.dll) !!! \r"
    "\r"
    "SOLUÇÃO:\r"
    "Faça atualização do sistema utilizando o atualizador automático e marque a opção "
    "\"Biblioteca para Conexão Nova\" .\r"
    "\r"
    "O Sistema será finalizado.";

// The program from the display's check to the main loop's end.
int Executa(int argc, char** argv)
{
    if (!TelaGraficaDisponivel(argc, argv)) {
        std::fputs(kMensagemSemTelaGrafica, stderr);
        return EXIT_FAILURE;
    }
    // A signal ends the main loop (and any loop of a modal window) through the loop itself.
    PreparaEncerramento({InterrompeOperacoesDoBanco, AbandonaOperacoesDoBanco, FechaConexoesDoBanco});
    VigiaTelaGrafica();
    Aplicacao app(argc, argv);
    LacoPrincipal laco;
    AdotaIdiomaBrasileiro();
    ExibidorMensagensQt exibidor;
    DefineExibidorMensagens(&exibidor);

    if (!QFileInfo::exists(PastaPrograma() + QStringLiteral("dbxfb.dll"))) {
        MostraMensagem(QString::fromUtf8(kMensagemDriver), QStringLiteral("Erro na Base de Dados"),
                       IconeMensagem::Nenhum);
        return EXIT_FAILURE;
    }

    // The application's title; the default error display captions its boxes with it.
    QApplication::setApplicationName(QStringLiteral("Módulo Saúde (Plano de Contas Audesp)"));

    const std::unique_ptr<Tdm> modulo = Tdm::Cria();
    if (!modulo)
        return EXIT_FAILURE;
    TDMImg imagens;
    DMImg = &imagens;

    QStringList parametros = QApplication::arguments();
    parametros.removeFirst();
    TFrmPrincipalSaude2013 janela(parametros);
    if (!janela.FormCreate())
        return EXIT_FAILURE;
    janela.showMaximized();
    const int resultado = laco.Executa();
    DMImg = nullptr;
    return resultado;
}

} // namespace

int main(int argc, char** argv)
{
    const int codigo = Executa(argc, argv);
    // A stop request ends the program with its own code, whichever way start-up or the main
    // loop ended under it (a statement it interrupted, a message box it closed).
    const int pedido = EncerramentoPedido();
    return pedido ? pedido : codigo;
}
