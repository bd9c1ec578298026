#include "platform/ProgramaExterno.h"

#include "platform/Encerramento.h"
#include "platform/Erro.h"
#include "platform/Mensagens.h"

#include <QCoreApplication>
#include <QProcess>
#include <QStandardPaths>

namespace {
// The program by its bare name; the shell finds it on PATH.
const char* const kExecuta = R"(exec "$0" "$@")";

// A program that hands the work on returns once it has; one that keeps the work (a viewer, a
// mail program it had to start) runs until the user closes it. The shell waits for it up to
// $1 tenths of a second and hands back its exit status and its error output; one still
// running by then has taken the work and goes on without us. Its error output goes to a file
// of its own, so that nothing it writes later meets a closed pipe. The shell's own tools come
// from the system's standard places whatever PATH holds.
const char* const kEntrega = R"(limite=$1
shift
erros=$(command -p mktemp) || exit 125
"$0" "$@" </dev/null >/dev/null 2>"$erros" &
p=$!
i=0
while [ $i -lt "$limite" ]; do
  if ! kill -0 $p 2>/dev/null; then
    wait $p
    s=$?
    command -p cat "$erros" >&2
    command -p rm -f "$erros"
    exit $s
  fi
  command -p sleep 0.1
  i=$((i+1))
done
command -p rm -f "$erros"
exit 0
)";

// The shell's exit status for a command it cannot find, and above which a status is that of a
// program ended by a signal (128 + the signal).
constexpr int kNaoEncontrado = 127;
constexpr int kPorSinal = 128;
// Error output is detail: its last lines say what went wrong.
constexpr int kLinhasDetalhe = 5;

QString DetalheDe(const QByteArray& erros)
{
    QStringList linhas = QString::fromLocal8Bit(erros).trimmed().split(u'\n', Qt::SkipEmptyParts);
    if (linhas.size() > kLinhasDetalhe)
        linhas = linhas.mid(linhas.size() - kLinhasDetalhe);
    for (QString& linha : linhas)
        linha = linha.trimmed();
    return linhas.join(u'\n');
}

// The exit status of a finished run, -1 when it did not end normally (the program itself, or,
// run in the background of the shell, as the shell saw it).
int CodigoDe(const QProcess& processo)
{
    const bool normal = processo.exitStatus() == QProcess::NormalExit && processo.exitCode() <= kPorSinal;
    return normal ? processo.exitCode() : -1;
}

// The shell that runs `script` over `programa` and its arguments, started with no signal
// blocked whatever the starting thread blocks.
void IniciaShell(QProcess& processo, const char* script, const QString& programa, const QStringList& argumentos)
{
    DesbloqueiaSinaisNoFilho(processo);
    processo.start(QStringLiteral("/bin/sh"), QStringList{QStringLiteral("-c"), QString::fromLatin1(script), programa} + argumentos);
}
} // namespace

ProgramaExterno::ProgramaExterno(QStringList alternativas, QStringList argumentos, TextosFalhaPrograma textos)
    : alternativas_(std::move(alternativas)), argumentos_(std::move(argumentos)), textos_(std::move(textos))
{
}

QString ProgramaExterno::Instalado() const
{
    for (const QString& programa : alternativas_)
        if (!QStandardPaths::findExecutable(programa).isEmpty())
            return programa;
    return {};
}

QString ProgramaExterno::Mensagem(const QString& motivo, const QString& detalhe) const
{
    return TextoComDetalhe(textos_.acao + QStringLiteral(": ") + motivo, detalhe);
}

QString ProgramaExterno::MensagemDoFim(const QString& programa, int codigo, const QByteArray& erros) const
{
    if (codigo == kNaoEncontrado)
        return Mensagem(textos_.ausente);
    const QString detalhe = DetalheDe(erros);
    if (textos_.porCodigo.contains(codigo))
        return Mensagem(textos_.porCodigo.value(codigo), detalhe);
    // Without a word of the program's, how it ended is the detail.
    if (detalhe.isEmpty())
        return Mensagem(textos_.recusou, codigo < 0 ? QStringLiteral("\"%1\" terminou de forma anormal.").arg(programa)
                                                    : QStringLiteral("\"%1\" terminou com o código %2.").arg(programa).arg(codigo));
    return Mensagem(textos_.recusou, detalhe);
}

void ProgramaExterno::Executa(const QByteArray& entrada, int limiteMs, EsperaPrograma* espera) const
{
    const QString programa = Instalado();
    if (programa.isEmpty())
        throw Erro(Mensagem(textos_.ausente));
    QProcess processo;
    IniciaShell(processo, kExecuta, programa, argumentos_);
    if (!processo.waitForStarted())
        throw Erro(Mensagem(textos_.recusou, processo.errorString()));
    processo.write(entrada);
    processo.closeWriteChannel();
    using Fim = EsperaPrograma::Fim;
    const Fim fim = espera ? espera->Aguarda(processo, limiteMs)
                           : (processo.waitForFinished(limiteMs) ? Fim::Terminou : Fim::PassouDoLimite);
    if (fim != Fim::Terminou) {
        processo.kill();
        processo.waitForFinished();
    }
    if (fim == Fim::Desistiu)
        throw ProgramaInterrompido(QStringLiteral("\"%1\" foi interrompido a pedido do usuário.").arg(programa));
    if (fim == Fim::PassouDoLimite)
        throw Erro(Mensagem(textos_.recusou, QStringLiteral("\"%1\" não terminou em %2 segundos e foi interrompido.")
                                                 .arg(programa)
                                                 .arg(limiteMs / 1000)));
    if (const int codigo = CodigoDe(processo); codigo != 0)
        throw Erro(MensagemDoFim(programa, codigo, processo.readAllStandardError()));
}

void ProgramaExterno::Entrega(int esperaMs) const
{
    const QString programa = Instalado();
    if (programa.isEmpty())
        throw Erro(Mensagem(textos_.ausente));
    QProcess processo;
    IniciaShell(processo, kEntrega, programa, QStringList{QString::number(esperaMs / 100)} + argumentos_);
    // The shell ends by itself once the wait is over; the margin covers a busy machine.
    if (!processo.waitForFinished(esperaMs + 30000)) {
        processo.kill();
        processo.waitForFinished();
        throw Erro(Mensagem(textos_.recusou, processo.errorString()));
    }
    if (const int codigo = CodigoDe(processo); codigo != 0)
        throw Erro(MensagemDoFim(programa, codigo, processo.readAllStandardError()));
}

void ProgramaExterno::EntregaSemEsperar(int esperaMs) const
{
    const QString programa = Instalado();
    const auto mostra = [](const QString& texto) {
        MostraMensagem(texto, QCoreApplication::applicationName(), IconeMensagem::Erro);
    };
    if (programa.isEmpty()) {
        mostra(Mensagem(textos_.ausente));
        return;
    }
    // The run belongs to the application until it ends; the shell ends by itself.
    auto* processo = new QProcess(QCoreApplication::instance());
    QObject::connect(processo, &QProcess::finished, processo, [this_ = *this, programa, processo, mostra] {
        if (const int codigo = CodigoDe(*processo); codigo != 0)
            mostra(this_.MensagemDoFim(programa, codigo, processo->readAllStandardError()));
        processo->deleteLater();
    });
    QObject::connect(processo, &QProcess::errorOccurred, processo, [this_ = *this, processo, mostra](QProcess::ProcessError erro) {
        if (erro != QProcess::FailedToStart)
            return;
        mostra(this_.Mensagem(this_.textos_.recusou, processo->errorString()));
        processo->deleteLater();
    });
    IniciaShell(*processo, kEntrega, programa, QStringList{QString::number(esperaMs / 100)} + argumentos_);
}
