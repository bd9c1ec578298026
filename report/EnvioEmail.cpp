#include "report/EnvioEmail.h"

#include "platform/Encerramento.h"
#include "platform/Erro.h"

#include <QFileInfo>
#include <QProcess>

namespace {
// xdg-email returns once the mail program has the message, except where it runs the program
// itself until the user closes it (Thunderbird not yet open, for one). The shell waits for it
// up to ten seconds and hands back its exit status; one still running by then has opened the
// message and goes on without us.
const char* const kEsperaXdgEmail = R"(command -v xdg-email >/dev/null 2>&1 || exit 127
xdg-email "$@" </dev/null &
p=$!
i=0
while [ $i -lt 100 ]; do
  kill -0 $p 2>/dev/null || { wait $p; exit $?; }
  sleep 0.1
  i=$((i+1))
done
exit 0
)";

// xdg-email's exit status 3: no program found to open the message.
constexpr int kSemFerramenta = 3;
constexpr int kComandoAusente = 127;
} // namespace

void AnexaAoEmail(const QString& arquivo)
{
    const QString caminho = QFileInfo(arquivo).absoluteFilePath();
    QProcess processo;
    DesbloqueiaSinaisNoFilho(processo);
    processo.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QString::fromLatin1(kEsperaXdgEmail),
                                          QStringLiteral("sh"), QStringLiteral("--attach"), caminho});
    const bool terminou = processo.waitForFinished(30000);
    if (terminou && processo.exitStatus() == QProcess::NormalExit && processo.exitCode() == 0)
        return;

    const QString inicio = QStringLiteral("O relatório foi gravado em \"%1\", mas não pôde ser anexado a um e-mail: ").arg(arquivo);
    const int codigo = terminou && processo.exitStatus() == QProcess::NormalExit ? processo.exitCode() : -1;
    if (codigo == kSemFerramenta || codigo == kComandoAusente)
        throw Erro(inicio + QStringLiteral("nenhum programa de e-mail está configurado neste computador."));
    const QString motivo = QString::fromLocal8Bit(processo.readAllStandardError()).trimmed().section(u'\n', -1);
    throw Erro(inicio + QStringLiteral("o programa de e-mail recusou a mensagem")
               + (motivo.isEmpty() ? QStringLiteral(".") : QStringLiteral(" (%1).").arg(motivo)));
}
