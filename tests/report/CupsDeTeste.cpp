/*
 * Starts a CUPS daemon private to a test and serves the test's requests to it. The constructor
 * checks for cupsd and root, then tries up to three free loopback ports through Inicia. Inicia
 * writes the configuration files and the capture backend into the temporary folder, launches cupsd
 * in the foreground and polls until it accepts a connection. CUPS_SERVER is set through the
 * servidor_ member and the library is told to read it again; the destructor stops the daemon and
 * has the library read the variable once more. CriaFila makes queues whose jobs land in
 * saida/<queue>.<job>, which Recebidos reads back in job order once the queue is idle.
 */
#include "tests/report/CupsDeTeste.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <cups/cups.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The backend of the queues: for each job, the bytes it got (from the file CUPS names, else its
// input) land in the file that its device address names, followed by the job's number. Without
// arguments CUPS asks which devices it finds: none.
const char* const kBackend = R"(#!/bin/sh
[ $# -eq 0 ] && exit 0
destino="${DEVICE_URI#captura:}.$1"
if [ $# -ge 6 ]; then cat "$6"; else cat; fi > "$destino.tmp" && mv "$destino.tmp" "$destino"
)";

// A port of 127.0.0.1 that nobody listens on now.
int PortaLivre()
{
    // Binding to port 0 (sin_port stays zero in the value-initialised struct) lets the kernel pick
    // an unused port, which getsockname reads back. If socket, bind or getsockname fails, the
    // result stays 0.
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in endereco{};
    endereco.sin_family = AF_INET;
    endereco.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t tamanho = sizeof endereco;
    int porta = 0;
    if (bind(s, reinterpret_cast<sockaddr*>(&endereco), sizeof endereco) == 0 &&
        getsockname(s, reinterpret_cast<sockaddr*>(&endereco), &tamanho) == 0)
        porta = ntohs(endereco.sin_port);
    // Closing releases the port, so another process may take it before cupsd binds it; this is why
    // the constructor tries up to three ports.
    close(s);
    return porta;
}

bool Grava(const QString& arquivo, const QByteArray& conteudo, QFile::Permissions permissoes)
{
    QFile f(arquivo);
    // False when the file cannot be opened, is written short, or cannot get its permissions; the
    // permissions are set only after the content is complete.
    return f.open(QIODevice::WriteOnly) && f.write(conteudo) == conteudo.size() && f.setPermissions(permissoes);
}

} // namespace

CupsDeTeste::CupsDeTeste()
{
    // A missing daemon or a non-root run only sets falha_ and adds no failure, so SetUp can skip
    // the test with this text.
    if (!QFile::exists(QStringLiteral("/usr/sbin/cupsd"))) {
        falha_ = QStringLiteral("cupsd is not installed (scripts/install-deps.sh installs cups-daemon)");
        return;
    }
    if (geteuid() != 0) {
        falha_ = QStringLiteral("a CUPS daemon of the test's own runs as root only");
        return;
    }
    // A port found free may be taken before the daemon binds it: another one then.
    for (int tentativa = 0; tentativa < 3; ++tentativa)
        if (Inicia(PortaLivre()))
            return;
    // All three ports failed: falha_ holds the last attempt's reason, and here it becomes a test
    // failure rather than a reason to skip.
    ADD_FAILURE() << falha_.toStdString();
}

bool CupsDeTeste::Inicia(int porta)
{
    const QString raiz = pasta_.path();
    // These folders match the paths named in cups-files.conf below; "saida" receives the files
    // that the capture backend writes.
    for (const char* sub : {"conf", "spool", "cache", "state", "tmp", "log", "bin/backend", "saida"})
        QDir(raiz).mkpath(QString::fromLatin1(sub));
    // The daemon runs its helpers from the system's programs; the backend is ours.
    QFile::link(QStringLiteral("/usr/lib/cups/daemon"), raiz + "/bin/daemon");
    const QFile::Permissions soDono = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    const QString conf = raiz + "/conf/cupsd.conf";
    const QString arquivos = raiz + "/conf/cups-files.conf";
    // Listens only on the chosen loopback port, with browsing and the web interface off. The
    // Location and Policy blocks name no Deny rule, so lpadmin and the other commands are not
    // refused. Stops at the first file that cannot be written.
    const bool gravou =
        Grava(raiz + "/bin/backend/captura", kBackend, soDono) &&
        Grava(conf,
              QStringLiteral("LogLevel info\nListen 127.0.0.1:%1\nBrowsing No\nBrowseLocalProtocols none\n"
                             "DefaultAuthType None\nWebInterface No\n"
                             "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                             "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n")
                  .arg(porta)
                  .toUtf8(),
              QFile::ReadOwner | QFile::WriteOwner) &&
        Grava(arquivos,
              QStringLiteral("ServerRoot %1/conf\nServerBin %1/bin\nRequestRoot %1/spool\nCacheDir %1/cache\n"
                             "StateDir %1/state\nTempDir %1/tmp\nAccessLog %1/log/access_log\n"
                             "ErrorLog %1/log/error_log\nPageLog %1/log/page_log\nPrintcap %1/state/printcap\n"
                             "SystemGroup root\n")
                  .arg(raiz)
                  .toUtf8(),
              QFile::ReadOwner | QFile::WriteOwner);
    if (!gravou) {
        falha_ = QStringLiteral("cannot write the daemon's configuration in ") + raiz;
        return false;
    }

    cupsd_.setProcessChannelMode(QProcess::ForwardedChannels);
    // -f keeps cupsd in the foreground as a child of this QProcess, so the destructor can
    // terminate it; -c and -s name the two files written above.
    cupsd_.start(QStringLiteral("/usr/sbin/cupsd"), {"-f", "-c", conf, "-s", arquivos});
    cupsd_.waitForStarted();
    endereco_ = QStringLiteral("127.0.0.1:%1").arg(porta);
    // Setting CUPS_SERVER reaches both this process's library, after the cupsSetServer(nullptr)
    // below, and the lp and lpadmin programs started later.
    servidor_.Define(endereco_);
    cupsSetServer(nullptr);   // read CUPS_SERVER again, dropping the connection made before
    QElapsedTimer relogio;
    relogio.start();
    // Polls every 50 ms for up to 30 s and counts a successful TCP connection as ready. The loop
    // also ends early if the daemon exits.
    while (cupsd_.state() == QProcess::Running && relogio.elapsed() < 30000) {
        if (http_t* http = httpConnect2("127.0.0.1", porta, nullptr, AF_INET, HTTP_ENCRYPTION_IF_REQUESTED, 1, 1000, nullptr)) {
            httpClose(http);
            falha_.clear();
            return true;
        }
        QThread::msleep(50);
    }
    falha_ = QStringLiteral("cupsd did not answer on port %1 (log: %2/log/error_log)").arg(porta).arg(raiz);
    // Stops a daemon that never answered, so that the next attempt begins with no process running.
    cupsd_.kill();
    cupsd_.waitForFinished();
    return false;
}

CupsDeTeste::~CupsDeTeste()
{
    if (cupsd_.state() != QProcess::NotRunning) {
        cupsd_.terminate();
        // terminate lets cupsd shut down cleanly; if it has not finished after 10 s, it is killed.
        if (!cupsd_.waitForFinished(10000)) {
            cupsd_.kill();
            cupsd_.waitForFinished();
        }
    }
    // The library reads CUPS_SERVER again, as the member puts it back, at its next request.
    cupsSetServer(nullptr);
}

bool CupsDeTeste::Administra(const QString& comando, const QStringList& argumentos) const
{
    QProcess programa;
    // Merged channels put both the command's output and its error text into the failure message.
    programa.setProcessChannelMode(QProcess::MergedChannels);
    programa.start(comando, argumentos);
    const bool terminou = programa.waitForFinished(30000);
    const QByteArray saida = programa.readAll();
    // Success needs all three: finishing within 30 s, a normal exit and exit code 0; a timeout
    // counts as a failure.
    if (terminou && programa.exitStatus() == QProcess::NormalExit && programa.exitCode() == 0)
        return true;
    ADD_FAILURE() << comando.toStdString() << ' ' << argumentos.join(' ').toStdString() << ": " << saida.toStdString();
    return false;
}

void CupsDeTeste::CriaFila(const QString& nome) const
{
    // -E enables the queue and makes it accept jobs. The device captura:<folder>/saida/<name> is
    // read by the backend, which strips the scheme and appends the job number. -m raw passes the
    // bytes through unchanged.
    Administra(QStringLiteral("lpadmin"),
               {"-p", nome, "-E", "-v", "captura:" + pasta_.filePath("saida/" + nome), "-m", "raw"});
}

int CupsDeTeste::Trabalhos(const QString& fila) const
{
    cups_job_t* trabalhos = nullptr;
    const int quantos = cupsGetJobs2(CUPS_HTTP_DEFAULT, &trabalhos, fila.toUtf8().constData(), 0, CUPS_WHICHJOBS_ALL);
    // A negative count from cupsGetJobs2 is not passed to cupsFreeJobs, but it is returned to the
    // caller as it is.
    cupsFreeJobs(std::max(quantos, 0), trabalhos);
    return quantos;
}

QList<QByteArray> CupsDeTeste::Recebidos(const QString& fila) const
{
    QElapsedTimer relogio;
    relogio.start();
    // Waits until the queue has no pending or printing job; an error count (negative) also ends
    // the wait, and so does a 30 s timeout, which is reported as a failure.
    for (;;) {
        cups_job_t* ativos = nullptr;
        const int quantos = cupsGetJobs2(CUPS_HTTP_DEFAULT, &ativos, fila.toUtf8().constData(), 0, CUPS_WHICHJOBS_ACTIVE);
        cupsFreeJobs(std::max(quantos, 0), ativos);
        if (quantos <= 0)
            break;
        if (relogio.elapsed() > 30000) {
            ADD_FAILURE() << "jobs still waiting in " << fila.toStdString();
            break;
        }
        QThread::msleep(50);
    }
    QDir saida(pasta_.filePath(QStringLiteral("saida")));
    QStringList arquivos = saida.entryList({fila + ".*"}, QDir::Files);
    // A ".tmp" file is the backend's copy still in progress, before the mv renames it.
    arquivos.removeIf([](const QString& a) { return a.endsWith(QStringLiteral(".tmp")); });
    // Sorts on the job number after the last dot, numerically: "LPT1.10" comes after "LPT1.9",
    // which a plain string sort would reverse.
    std::sort(arquivos.begin(), arquivos.end(), [](const QString& a, const QString& b) {
        return a.section(u'.', -1).toInt() < b.section(u'.', -1).toInt();
    });
    QList<QByteArray> recebidos;
    for (const QString& arquivo : arquivos) {
        QFile f(saida.filePath(arquivo));
        // A file that cannot be opened still takes its place, as empty bytes, so the count of jobs
        // stays right.
        recebidos << (f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray());
    }
    return recebidos;
}
