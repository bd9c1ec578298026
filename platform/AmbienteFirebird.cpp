#include "platform/AmbienteFirebird.h"

#include "platform/Erro.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString raizDoSistema = QStringLiteral("/usr/lib/x86_64-linux-gnu/firebird/3.0");
// One fixed folder: every process that opens a file in the shared mode must meet the others'
// locks, whatever its user or its temporary folder.
const QString pastaBloqueios = QStringLiteral("/tmp/tavo-firebird-bloqueios");

// Chosen with bench_quadros on one-million-line years, both as fully indexed as the demo year
// and with RECTAB unkeyed and the journal indexed on DATAE and BALCO only. SuperClassic:
// several processes share a file and each attachment has a page cache of its own; in Super
// mode the side-by-side attachments queued on one cache (ratios 0.62-0.92 against 0.20-0.37,
// up to three times the CPU). Classic measured no better. A cache of 2048 pages (16 MB) per
// attachment kept Quadro 3, the nearest its floor, at 0.34-0.36 where the default 256 pages
// gave 0.51; a larger sort memory than the default changed nothing but the peak memory.
const char* const configuracao =
    "# The program's own Firebird configuration, written by the program at each start.\n"
    "ServerMode = SuperClassic\n"
    "# The embedded engine and the network client only: no silent detour through a local server.\n"
    "Providers = Remote, Engine12\n"
    "# Pages of 8 KB per attachment.\n"
    "DefaultDbCachePages = 2048\n";

QString textoErrno(int erro) { return QString::fromLocal8Bit(std::strerror(erro)); }

Erro erroPasta(const QString& pasta, const QString& motivo)
{
    return Erro(QStringLiteral("A pasta \"%1\", onde o sistema guarda a configuração e os bloqueios do "
                               "Firebird, não pode ser usada: %2")
                    .arg(pasta, motivo));
}

// A real folder (not a link) of this user, closed to the others.
void garantePastaPropria(const QString& pasta)
{
    const QByteArray nome = QFile::encodeName(pasta);
    if (mkdir(nome.constData(), 0700) != 0 && errno != EEXIST)
        throw erroPasta(pasta, textoErrno(errno));
    struct stat info{};
    if (lstat(nome.constData(), &info) != 0)
        throw erroPasta(pasta, textoErrno(errno));
    if (!S_ISDIR(info.st_mode) || info.st_uid != geteuid() || (info.st_mode & 022) != 0)
        throw erroPasta(pasta, QStringLiteral("ela pertence a outro usuário ou está aberta a outros; remova-a."));
}

// A real folder every user may write, where each may remove only its own files.
void garantePastaCompartilhada(const QString& pasta)
{
    const QByteArray nome = QFile::encodeName(pasta);
    if (mkdir(nome.constData(), 01777) != 0 && errno != EEXIST)
        throw erroPasta(pasta, textoErrno(errno));
    struct stat info{};
    if (lstat(nome.constData(), &info) != 0)
        throw erroPasta(pasta, textoErrno(errno));
    if (!S_ISDIR(info.st_mode))
        throw erroPasta(pasta, QStringLiteral("não é uma pasta."));
    // mkdir applies the umask; the folder's owner (or root) sets the mode it must have.
    if ((info.st_mode & 07777) != 01777 && (info.st_uid == geteuid() || geteuid() == 0))
        if (chmod(nome.constData(), 01777) == 0)
            info.st_mode = (info.st_mode & ~07777) | 01777;
    if ((info.st_mode & 07777) != 01777)
        throw erroPasta(pasta, QStringLiteral("ela deve ser gravável por todos os usuários, com o bit "
                                              "de permanência (modo 1777)."));
}

// `destino` becomes a link to `alvo`, replaced in one step when it pointed elsewhere.
void garanteLink(const QString& alvo, const QString& destino)
{
    if (QFileInfo(destino).symLinkTarget() == alvo)
        return;
    const QString temporario = destino + ".novo." + QString::number(getpid());
    QFile::remove(temporario);
    if (symlink(QFile::encodeName(alvo).constData(), QFile::encodeName(temporario).constData()) != 0 ||
        rename(QFile::encodeName(temporario).constData(), QFile::encodeName(destino).constData()) != 0)
        throw erroPasta(QFileInfo(destino).path(), textoErrno(errno));
}

// `destino` becomes a copy of `origem` when it is not one already; another process starting
// at the same moment sees the old file or the whole new one.
void garanteCopia(const QString& origem, const QString& destino)
{
    const QFileInfo atual(destino);
    if (atual.isFile() && !atual.isSymLink() && atual.size() == QFileInfo(origem).size())
        return;
    const QString temporario = destino + ".novo." + QString::number(getpid());
    QFile::remove(temporario);
    if (!QFile::copy(origem, temporario) ||
        rename(QFile::encodeName(temporario).constData(), QFile::encodeName(destino).constData()) != 0) {
        QFile::remove(temporario);
        throw erroPasta(QFileInfo(destino).path(), QStringLiteral("não foi possível copiar ") + origem + '.');
    }
}

void garanteTexto(const QString& arquivo, const QByteArray& texto)
{
    QFile atual(arquivo);
    if (atual.open(QIODevice::ReadOnly) && atual.readAll() == texto)
        return;
    QSaveFile novo(arquivo);
    if (!novo.open(QIODevice::WriteOnly) || novo.write(texto) != texto.size() || !novo.commit())
        throw erroPasta(QFileInfo(arquivo).path(), novo.errorString());
}

} // namespace

QString RaizFirebird() { return QDir::tempPath() + "/tavo-firebird-" + QString::number(geteuid()); }

QString PastaBloqueiosFirebird() { return pastaBloqueios; }

void PreparaRaizFirebird()
{
    if (!QFileInfo(raizDoSistema + "/plugins").isDir())
        throw Erro(QStringLiteral("O Firebird 3 não está instalado nesta máquina (falta a pasta \"%1\").")
                       .arg(raizDoSistema));
    const QString raiz = RaizFirebird();
    garantePastaPropria(raiz);
    const QDir sistema(raizDoSistema);
    for (const QFileInfo& item : sistema.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System))
        if (item.fileName() != "firebird.conf" && item.fileName() != "intl")
            garanteLink(item.absoluteFilePath(), raiz + '/' + item.fileName());
    const QString intl = raiz + "/intl";
    garantePastaPropria(intl);
    garanteCopia(raizDoSistema + "/intl/libfbintl.so", intl + "/libfbintl.so");
    garanteLink(raizDoSistema + "/intl/fbintl.conf", intl + "/fbintl.conf");
    garanteTexto(raiz + "/firebird.conf", configuracao);
    garantePastaCompartilhada(pastaBloqueios);
}

void AdotaAmbienteFirebird()
{
    PreparaRaizFirebird();
    setenv("FIREBIRD", QFile::encodeName(RaizFirebird()).constData(), 1);
    setenv("FIREBIRD_LOCK", QFile::encodeName(pastaBloqueios).constData(), 1);
}

void AbreBloqueiosATodos()
{
    DIR* pasta = opendir(QFile::encodeName(pastaBloqueios).constData());
    if (!pasta)
        return;
    const int descritorPasta = dirfd(pasta);
    const uid_t usuario = geteuid();
    while (const dirent* item = readdir(pasta)) {
        // Opened without following links: a link planted in the folder changes nothing. The
        // engine locks these files with flock, which another descriptor leaves alone.
        const int arquivo = openat(descritorPasta, item->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (arquivo < 0)
            continue;
        struct stat info{};
        if (fstat(arquivo, &info) == 0 && S_ISREG(info.st_mode) && (usuario == 0 || info.st_uid == usuario) &&
            (info.st_mode & 0666) != 0666)
            fchmod(arquivo, 0666);
        close(arquivo);
    }
    closedir(pasta);
}
