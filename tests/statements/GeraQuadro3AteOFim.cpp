// The program's end as its main routine prepares it (the signals' thread, the display's watch,
// the exit's handlers), over a Quadro 3 window of the year its folder's TAVO.INI names, whose
// "Imprimir" is pressed at once: gera_quadro3 <ms>. Once the generation has run under the wait
// window for <ms> milliseconds it prints "gerando", so that a test can end the program from
// outside in the middle of it. Ends with the code its end gives it.
#include "config/BaseDados.h"
#include "config/UImg.h"
#include "platform/Encerramento.h"
#include "shell/TelaGrafica.h"
#include "statements/UAguardeVista.h"
#include "statements/UQuadro3.h"
#include "widgets/Aplicacao.h"
#include "widgets/ExibidorMensagensQt.h"
#include "widgets/TEditDataNula.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (argc != 2 || !TelaGraficaDisponivel(argc, argv))
        return 2;
    const int msAteAvisar = std::atoi(argv[1]);
    PreparaEncerramento({InterrompeOperacoesDoBanco, AbandonaOperacoesDoBanco, FechaConexoesDoBanco});
    VigiaTelaGrafica();
    Aplicacao aplicacao(argc, argv);
    LacoPrincipal laco;
    ExibidorMensagensQt exibidor;
    DefineExibidorMensagens(&exibidor);
    const std::unique_ptr<Tdm> modulo = Tdm::Cria();
    if (!modulo)
        return 3;
    TDMImg imagens;
    DMImg = &imagens;

    TFrmQuadro3 janela;
    janela.show();
    janela.qzDataIni->Edit()->setText(QStringLiteral("01/01/2013"));
    janela.qzDataFim->Edit()->setText(QStringLiteral("31/03/2013"));
    QElapsedTimer desdeOAguarde;
    QTimer sondagem;
    QObject::connect(&sondagem, &QTimer::timeout, [&] {
        if (!frmAguardeVista)
            return;
        if (!desdeOAguarde.isValid())
            desdeOAguarde.start();
        if (desdeOAguarde.elapsed() < msAteAvisar)
            return;
        sondagem.stop();
        std::printf("gerando\n");
        std::fflush(stdout);
    });
    sondagem.start(20);
    QTimer::singleShot(0, janela.BtnImprimir, &QPushButton::click);
    const int codigo = laco.Executa();
    DMImg = nullptr;
    const int pedido = EncerramentoPedido();
    return pedido ? pedido : codigo;
}
