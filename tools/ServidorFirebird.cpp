#include "tools/ServidorFirebird.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <csignal>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The script that starts and stops the test run's own server; a test's server is one more of
// the same kind.
const QString kScript = QStringLiteral(PEL_RAIZ_FONTES "/scripts/firebird-test-server.sh");

QString LeDaPasta(const QString& pasta, const QString& nome)
{
    QFile arquivo(pasta + '/' + nome);
    return arquivo.open(QIODevice::ReadOnly) ? QString::fromUtf8(arquivo.readAll()).trimmed() : QString();
}

} // namespace

ServidorFirebird::ServidorFirebird(const QString& modo)
{
    if (geteuid() != 0) {
        motivo_ = QStringLiteral("the test is not run as root");
        return;
    }
    if (!QFileInfo::exists(QStringLiteral("/usr/sbin/firebird"))) {
        motivo_ = QStringLiteral("the Firebird 3 server is not installed");
        return;
    }
    QProcess script;
    QStringList argumentos = {kScript, QStringLiteral("start")};
    if (!modo.isEmpty())
        argumentos << modo;
    script.start(QStringLiteral("bash"), argumentos);
    if (!script.waitForFinished(120000) || script.exitStatus() != QProcess::NormalExit || script.exitCode() != 0) {
        motivo_ = QStringLiteral("the server did not start: ") + QString::fromLocal8Bit(script.readAllStandardError());
        return;
    }
    pasta_ = QString::fromLocal8Bit(script.readAllStandardOutput()).trimmed();
    host_ = LeDaPasta(pasta_, QStringLiteral("servidor"));
    pid_ = LeDaPasta(pasta_, QStringLiteral("pid")).toInt();
    if (host_.isEmpty() || pid_ <= 0)
        motivo_ = QStringLiteral("the server's folder does not say where it listens: ") + pasta_;
}

ServidorFirebird::~ServidorFirebird()
{
    if (pasta_.isEmpty())
        return;
    // The script resumes a stopped server before it ends it.
    QProcess script;
    script.start(QStringLiteral("bash"), {kScript, QStringLiteral("stop"), pasta_});
    script.waitForFinished(120000);
}

void ServidorFirebird::Para() { ::kill(pid_, SIGSTOP); }

void ServidorFirebird::Continua() { ::kill(pid_, SIGCONT); }

void ServidorFirebird::AbreParaOServidor(const QString& pastaDoTeste, const QString& arquivo)
{
    // The folders from the test's own down to the file; nothing above it is ever touched.
    const QString limite = QDir(pastaDoTeste).absolutePath();
    QStringList pastas;
    for (QDir pasta = QFileInfo(arquivo).absoluteDir(); pasta.absolutePath() != limite; pasta.cdUp()) {
        if (pasta.isRoot())
            throw std::runtime_error("the database is not inside the test's folder");
        pastas << pasta.absolutePath();
    }
    pastas << limite;
    // Bits added to the mode as it is (chmod, not QFile::setPermissions, which would drop the
    // sticky and set-group bits).
    const auto acrescenta = [](const QString& caminho, mode_t bits) {
        struct stat info{};
        const QByteArray nome = QFile::encodeName(caminho);
        if (::stat(nome.constData(), &info) != 0 || ::chmod(nome.constData(), (info.st_mode & 07777) | bits) != 0)
            throw std::runtime_error("cannot open to the server: " + caminho.toStdString());
    };
    acrescenta(arquivo, S_IRGRP | S_IWGRP | S_IROTH | S_IWOTH);
    for (const QString& pasta : pastas)
        acrescenta(pasta, S_IXGRP | S_IXOTH);
}
