#include "report/FilaImpressao.h"

#include "platform/Encerramento.h"
#include "platform/Erro.h"

#include <QProcess>

void EnviaParaFilaImpressao(const QByteArray& bytes, const QString& nomeTrabalho)
{
    QProcess lp;
    DesbloqueiaSinaisNoFilho(lp);
    lp.start(QStringLiteral("lp"), {QStringLiteral("-s"), QStringLiteral("-o"), QStringLiteral("raw"),
                                    QStringLiteral("-t"), nomeTrabalho});
    if (!lp.waitForStarted())
        throw Erro(QStringLiteral("Não foi possível enviar o relatório à impressora matricial: o comando \"lp\" "
                                  "do sistema de impressão (CUPS) não está disponível."));
    lp.write(bytes);
    lp.closeWriteChannel();
    if (!lp.waitForFinished(120000) || lp.exitStatus() != QProcess::NormalExit || lp.exitCode() != 0) {
        const QString motivo = QString::fromLocal8Bit(lp.readAllStandardError()).trimmed();
        throw Erro(QStringLiteral("A fila de impressão recusou o relatório para a impressora matricial%1")
                       .arg(motivo.isEmpty() ? QStringLiteral(".") : QStringLiteral(": ") + motivo));
    }
}
