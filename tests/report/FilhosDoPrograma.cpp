// Prepares the program's end as the program does (the signals blocked in its threads), then
// starts the programs the program starts by their names: the print queue ("lp") and the help
// viewer ("xchm", handed the file without waiting for it). Prints its own thread's blocked
// signals as /proc/self/status shows them ("SigBlk:\t<hex>"); the stand-ins a test puts first
// in PATH record theirs.
#include "platform/Ajuda.h"
#include "platform/Encerramento.h"
#include "platform/Erro.h"
#include "report/FilaImpressao.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <cstdio>

int main(int argc, char** argv)
{
    PreparaEncerramento({});
    QCoreApplication aplicacao(argc, argv);
    QFile estado(QStringLiteral("/proc/self/status"));
    if (!estado.open(QIODevice::ReadOnly))
        return 1;
    for (const QByteArray& linha : estado.readAll().split('\n'))
        if (linha.startsWith("SigBlk:"))
            std::printf("%s\n", linha.constData());
    try {
        EnviaParaFilaImpressao("bytes", QStringLiteral("teste"), QStringLiteral("matricial"));
    } catch (const Erro& erro) {
        std::fprintf(stderr, "%s\n", erro.what());
        return 1;
    }
    ExibeTopicoAjuda(QStringLiteral("ajuda.chm::/topico.htm"));
    // The viewer is handed its file in the background; it has started once its run is over.
    for (QProcess* visualizador : aplicacao.findChildren<QProcess*>())
        visualizador->waitForFinished(15000);
    return 0;
}
