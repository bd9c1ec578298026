/*
 * Runs a Firebird server in a temporary root of its own. The constructor checks for root and the
 * installed files, picks a free loopback port, builds the root (PreparaRaiz), adds the user to the
 * root's copy of the security database (CriaUsuario), starts the server as user firebird through
 * setpriv and polls until the port takes connections. A failing step sets motivo_ and returns,
 * which skips the later steps and makes Ativo() false. Para and Continua send SIGSTOP and SIGCONT
 * to the process, and the destructor resumes it before ending it.
 */
#include "tests/support/ServidorFirebird.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <arpa/inet.h>
#include <csignal>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Fixed system locations: the root whose files are linked into the private root, the security
// database that is copied, and the server binary.
const QString kRaizSistema = QStringLiteral("/usr/lib/x86_64-linux-gnu/firebird/3.0");
const QString kSegurancaSistema = QStringLiteral("/var/lib/firebird/3.0/system/security3.fdb");
const QString kServidor = QStringLiteral("/usr/sbin/firebird");

// IPv4 loopback with the port in network byte order; port 0 lets bind choose any free port.
sockaddr_in EnderecoLocal(quint16 porta)
{
    sockaddr_in endereco{};
    endereco.sin_family = AF_INET;
    endereco.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    endereco.sin_port = htons(porta);
    return endereco;
}

// A loopback port that no one listens on now.
quint16 PortaLivre()
{
    // Binding to port 0 makes the kernel pick a port, which getsockname reads back; the socket is
    // closed at once, so the port is only known to be free at this moment. Stays 0 when bind or
    // getsockname fails.
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in endereco = EnderecoLocal(0);
    socklen_t tamanho = sizeof endereco;
    quint16 porta = 0;
    if (bind(s, reinterpret_cast<sockaddr*>(&endereco), tamanho) == 0 &&
        getsockname(s, reinterpret_cast<sockaddr*>(&endereco), &tamanho) == 0)
        porta = ntohs(endereco.sin_port);
    close(s);
    return porta;
}

// True only when a TCP connect to the loopback port succeeds, that is, something listens there.
bool Escuta(quint16 porta)
{
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    const sockaddr_in endereco = EnderecoLocal(porta);
    const bool conectou = ::connect(s, reinterpret_cast<const sockaddr*>(&endereco), sizeof endereco) == 0;
    close(s);
    return conectou;
}

// The system's configuration without the keys this server sets itself.
QByteArray ConfiguracaoSemChavesProprias()
{
    // A missing system configuration gives an empty text; the caller appends its own keys either
    // way.
    QFile arquivo(kRaizSistema + "/firebird.conf");
    if (!arquivo.open(QIODevice::ReadOnly))
        return {};
    QByteArray saida;
    for (const QByteArray& linha : arquivo.readAll().split('\n')) {
        // The key is the text before the first '=', trimmed and lower-cased: "RemoteServicePort =
        // 3050" gives "remoteserviceport" and is dropped, while "#RemoteServicePort = 3050" gives
        // "#remoteserviceport" and is kept.
        const QByteArray chave = linha.trimmed().split('=').front().trimmed().toLower();
        if (chave != "remotebindaddress" && chave != "remoteserviceport" && chave != "securitydatabase")
            saida += linha + '\n';
    }
    return saida;
}

// Success only when chown ends normally with exit code 0 within ten seconds.
bool DonoFirebird(const QString& caminho)
{
    QProcess chown;
    chown.start(QStringLiteral("chown"), {QStringLiteral("firebird:firebird"), caminho});
    return chown.waitForFinished(10000) && chown.exitStatus() == QProcess::NormalExit && chown.exitCode() == 0;
}

} // namespace

ServidorFirebird::ServidorFirebird()
{
    if (geteuid() != 0) {
        motivo_ = QStringLiteral("the test is not run as root");
        return;
    }
    if (!QFileInfo::exists(kServidor) || !QFileInfo::exists(kRaizSistema + "/firebird.conf") ||
        !QFileInfo::exists(kSegurancaSistema)) {
        motivo_ = QStringLiteral("the Firebird 3 server is not installed");
        return;
    }
    // The port is chosen before PreparaRaiz because it is written into the root's firebird.conf.
    porta_ = PortaLivre();
    if (!PreparaRaiz() || !CriaUsuario())
        return;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    // FIREBIRD points the server at the private root, so it reads that firebird.conf and the
    // security copy named there.
    ambiente.insert(QStringLiteral("FIREBIRD"), raiz_.path());
    processo_.setProcessEnvironment(ambiente);
    processo_.setStandardOutputFile(raiz_.filePath(QStringLiteral("servidor.log")));
    // Both output channels go to one log in the root, standard error appended after standard
    // output.
    processo_.setStandardErrorFile(raiz_.filePath(QStringLiteral("servidor.log")), QIODevice::Append);
    // setpriv sets the real and effective user and group to firebird, with its supplementary
    // groups, before running the server.
    processo_.start(QStringLiteral("setpriv"), {QStringLiteral("--reuid=firebird"), QStringLiteral("--regid=firebird"),
                                                QStringLiteral("--init-groups"), kServidor});
    if (!processo_.waitForStarted(10000)) {
        motivo_ = QStringLiteral("the server did not start: ") + processo_.errorString();
        return;
    }
    // A started process is not yet listening, so the port is polled before the server counts as
    // active.
    if (!EsperaEscutar())
        motivo_ = QStringLiteral("the server took no connection on port %1").arg(porta_);
}

ServidorFirebird::~ServidorFirebird()
{
    // Nothing to end when the server never started or has already exited.
    if (processo_.state() == QProcess::NotRunning)
        return;
    // A stopped process does not act on SIGTERM until resumed, so SIGCONT goes first; then 15
    // seconds for a clean exit before SIGKILL.
    Continua();
    ::kill(Pid(), SIGTERM);
    if (!processo_.waitForFinished(15000)) {
        processo_.kill();
        processo_.waitForFinished(5000);
    }
}

QString ServidorFirebird::Host() const { return QStringLiteral("127.0.0.1/%1").arg(porta_); }

pid_t ServidorFirebird::Pid() const { return static_cast<pid_t>(processo_.processId()); }

void ServidorFirebird::Para() { ::kill(Pid(), SIGSTOP); }

void ServidorFirebird::Continua() { ::kill(Pid(), SIGCONT); }

// The server runs as firebird, not as the file's owner: the file becomes readable and writable by
// everyone, and each folder up to but not including / gets execute for group and others so the
// path can be passed through.
void ServidorFirebird::AbreParaOServidor(const QString& arquivo)
{
    QFile::setPermissions(arquivo, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup |
                                       QFile::ReadOther | QFile::WriteOther);
    for (QDir pasta = QFileInfo(arquivo).absoluteDir(); !pasta.isRoot(); pasta.cdUp()) {
        const QFileInfo info(pasta.path());
        QFile::setPermissions(pasta.path(), info.permissions() | QFile::ExeOther | QFile::ExeGroup);
    }
}

bool ServidorFirebird::PreparaRaiz()
{
    if (!raiz_.isValid()) {
        motivo_ = QStringLiteral("no temporary folder for the server's root");
        return false;
    }
    const QString raiz = raiz_.path() + "/";
    // The root folder becomes mode 755 so the firebird user can read and enter it.
    QFile::setPermissions(raiz_.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                            QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
    bool ok = true;
    // Every system entry except firebird.conf and intl becomes a link in the root; once `ok` is
    // false the && stops any further links.
    for (const QFileInfo& item : QDir(kRaizSistema).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot))
        if (item.fileName() != "firebird.conf" && item.fileName() != "intl")
            ok = ok && QFile::link(item.absoluteFilePath(), raiz + item.fileName());
    // The character sets' module is named from the root and compared by its real path: a link
    // to the system's folder is loaded once and then not found again, so it is copied.
    ok = ok && QDir().mkdir(raiz + "intl") &&
         QFile::copy(kRaizSistema + "/intl/libfbintl.so", raiz + "intl/libfbintl.so") &&
         QFile::link(kRaizSistema + "/intl/fbintl.conf", raiz + "intl/fbintl.conf");
    const QString seguranca = raiz + "security3.fdb";
    // The server writes to this copy, owned by firebird, and never to the system's file.
    ok = ok && QFile::copy(kSegurancaSistema, seguranca) && DonoFirebird(seguranca);
    QFile configuracao(raiz + "firebird.conf");
    // The three keys dropped from the system text are appended once, with this port and this
    // security copy; a write of more than zero bytes counts as success.
    ok = ok && configuracao.open(QIODevice::WriteOnly) &&
         configuracao.write(ConfiguracaoSemChavesProprias() +
                            QStringLiteral("\nRemoteBindAddress = 127.0.0.1\nRemoteServicePort = %1\n"
                                           "SecurityDatabase = %2\n")
                                .arg(porta_)
                                .arg(seguranca)
                                .toUtf8()) > 0;
    configuracao.close();
    if (!ok)
        motivo_ = QStringLiteral("the server's root could not be prepared in ") + raiz;
    return ok;
}

bool ServidorFirebird::CriaUsuario()
{
    // Embedded access to this root's copy of the security database, named as its own.
    QProcess isql;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("FIREBIRD"), raiz_.path());
    isql.setProcessEnvironment(ambiente);
    isql.setProcessChannelMode(QProcess::MergedChannels);
    // -b makes isql stop at the first error with a nonzero exit code, which the check below relies
    // on.
    isql.start(QStringLiteral("isql-fb"), {QStringLiteral("-q"), QStringLiteral("-b"), QStringLiteral("-user"),
                                           QStringLiteral("SYSDBA"), raiz_.filePath(QStringLiteral("security3.fdb"))});
    isql.write("CREATE OR ALTER USER KWDTAVO8 PASSWORD 'mulv' USING PLUGIN Srp;\nCOMMIT;\n");
    // Closing standard input ends the script, so isql exits after COMMIT.
    isql.closeWriteChannel();
    if (isql.waitForFinished(60000) && isql.exitStatus() == QProcess::NormalExit && isql.exitCode() == 0)
        return true;
    // The channels are merged, so readAll holds isql's error text.
    motivo_ = QStringLiteral("the user KWDTAVO8 could not be created: ") + QString::fromLocal8Bit(isql.readAll());
    return false;
}

bool ServidorFirebird::EsperaEscutar()
{
    // Polls every 100 ms for at most 20 seconds; waitForFinished(100) serves as the pause and also
    // ends the loop early when the server exits.
    QElapsedTimer relogio;
    relogio.start();
    while (relogio.elapsed() < 20000 && processo_.state() == QProcess::Running) {
        if (Escuta(porta_))
            return true;
        processo_.waitForFinished(100);
    }
    return false;
}
