#include "platform/AmbienteFirebird.h"

#include "platform/Erro.h"
#include "platform/Mensagens.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <mutex>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// The system's Firebird files, beside the client library of the architecture the program was
// built for.
const QString raizDoSistema = QStringLiteral(PEL_RAIZ_FIREBIRD_SISTEMA);
// Where the Firebird package keeps its engine's locks (its tmpfiles rule makes it at boot).
const QString pastaBloqueiosDoSistema = QStringLiteral("/tmp/firebird");
// The Firebird package's user and group, which own that folder.
const char* const contaFirebird = "firebird";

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
    return Erro(QStringLiteral("A pasta \"%1\", onde o sistema guarda a configuração do Firebird, não pode ser "
                               "usada: %2")
                    .arg(pasta, motivo));
}

// Whether `pasta` is a real folder (not a link) of this user that no other user may write.
bool ehPastaPropria(const QString& pasta, mode_t bitsProibidos)
{
    struct stat info{};
    return lstat(QFile::encodeName(pasta).constData(), &info) == 0 && S_ISDIR(info.st_mode) &&
           info.st_uid == geteuid() && (info.st_mode & bitsProibidos) == 0;
}

// Makes `pasta` (and the folders above it, closed to the others) unless it exists; true when
// it then is a folder of this user's own.
bool garantePastaPropria(const QString& pasta)
{
    const QFileInfo info(pasta);
    if (!info.exists() && !info.isSymLink()) {
        QDir().mkpath(info.path());
        mkdir(QFile::encodeName(pasta).constData(), 0700);
    }
    return ehPastaPropria(pasta, 022);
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

QByteArray conteudo(const QString& arquivo)
{
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// `destino` becomes a copy of `origem` when its bytes differ (a package update may keep the
// size); another process starting at the same moment sees the old file or the whole new one.
void garanteCopia(const QString& origem, const QString& destino)
{
    if (!QFileInfo(destino).isSymLink() && conteudo(destino) == conteudo(origem))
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
    if (conteudo(arquivo) == texto)
        return;
    QSaveFile novo(arquivo);
    if (!novo.open(QIODevice::WriteOnly) || novo.write(texto) != texto.size() || !novo.commit())
        throw erroPasta(QFileInfo(arquivo).path(), novo.errorString());
}

// Links to the system's files, the copy of the character sets' module and our firebird.conf.
void preencheRaiz(const QString& raiz)
{
    const QDir sistema(raizDoSistema);
    for (const QFileInfo& item : sistema.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System))
        if (item.fileName() != "firebird.conf" && item.fileName() != "intl")
            garanteLink(item.absoluteFilePath(), raiz + '/' + item.fileName());
    const QString intl = raiz + "/intl";
    if (!garantePastaPropria(intl))
        throw erroPasta(intl, QStringLiteral("ela pertence a outro usuário ou está aberta a outros."));
    garanteCopia(raizDoSistema + "/intl/libfbintl.so", intl + "/libfbintl.so");
    garanteLink(raizDoSistema + "/intl/fbintl.conf", intl + "/fbintl.conf");
    garanteTexto(raiz + "/firebird.conf", configuracao);
}

// A root of this process's own, removed when the process ends, for when the usual place is
// taken: a fresh name no other user could have made first.
QString raizTemporaria()
{
    static const QTemporaryDir pasta(QDir::tempPath() + "/tavo-firebird-XXXXXX");
    if (!pasta.isValid())
        throw erroPasta(pasta.path(), pasta.errorString());
    return pasta.path();
}

// The lock folder's problem, with what to do about it.
Erro erroBloqueios(const QString& pasta, const QString& problema)
{
    return Erro(QStringLiteral("A pasta de bloqueios do Firebird, \"%1\", %2").arg(pasta, problema));
}

QString comandoQueCria(const QString& pasta)
{
    return QStringLiteral("install -d -m 0770 -o firebird -g firebird ") + pasta;
}

QString refeitaPeloRoot(const QString& pasta)
{
    return QStringLiteral(" Peça ao administrador que a apague e a crie de novo, como root: rm -r %1 && %2")
        .arg(pasta, comandoQueCria(pasta));
}

QString nomeUsuario(uid_t usuario)
{
    const passwd* conta = getpwuid(usuario);
    return conta ? QString::fromLocal8Bit(conta->pw_name) : QString::number(usuario);
}

QString nomeGrupo(gid_t grupo)
{
    const group* conta = getgrgid(grupo);
    return conta ? QString::fromLocal8Bit(conta->gr_name) : QString::number(grupo);
}

bool estaNoGrupo(gid_t grupo)
{
    if (getegid() == grupo)
        return true;
    std::vector<gid_t> grupos(static_cast<size_t>(std::max(getgroups(0, nullptr), 0)));
    const int quantos = getgroups(static_cast<int>(grupos.size()), grupos.data());
    return std::find(grupos.begin(), grupos.begin() + std::max(quantos, 0), grupo) != grupos.end();
}

// Makes the lock folder as the Firebird package does. Run by root only.
void criaPastaBloqueios(const QString& pasta)
{
    const passwd* usuario = getpwnam(contaFirebird);
    const group* grupo = getgrnam(contaFirebird);
    if (!usuario || !grupo)
        throw erroBloqueios(pasta, QStringLiteral("não existe, e não há o usuário firebird para criá-la. "
                                                  "Reinstale o pacote firebird3.0-server."));
    const QByteArray nome = QFile::encodeName(pasta);
    if (mkdir(nome.constData(), 0700) != 0) {
        if (errno == EEXIST)
            return;   // made meanwhile by someone else: checked as any other
        throw erroBloqueios(pasta, QStringLiteral("não pôde ser criada: ") + textoErrno(errno));
    }
    const int descritor = open(nome.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    struct stat info{};
    const bool feita = descritor >= 0 && fstat(descritor, &info) == 0 && info.st_uid == 0 &&
                       fchown(descritor, usuario->pw_uid, grupo->gr_gid) == 0 && fchmod(descritor, 0770) == 0;
    const int erro = errno;
    if (descritor >= 0)
        close(descritor);
    if (!feita)
        throw erroBloqueios(pasta, QStringLiteral("não pôde ser preparada: ") + textoErrno(erro));
}

// What is wrong with the lock folder opened as `descritor` for this user, or "".
QString problemaDaPasta(const QString& pasta, int descritor)
{
    struct stat info{};
    if (fstat(descritor, &info) != 0)
        return QStringLiteral("não pôde ser lida: ") + textoErrno(errno);
    const passwd* firebird = getpwnam(contaFirebird);
    if (info.st_uid != 0 && !(firebird && info.st_uid == firebird->pw_uid))
        return QStringLiteral("pertence ao usuário %1, não ao root nem ao firebird, e não foi usada.")
                   .arg(nomeUsuario(info.st_uid)) +
               refeitaPeloRoot(pasta);
    if (info.st_mode & S_IWOTH)
        return QStringLiteral("pode ser alterada por qualquer usuário e não foi usada. Peça ao administrador "
                              "que a feche, como root: chmod 0770 %1")
            .arg(pasta);
    const uid_t usuario = geteuid();
    if (usuario == 0)
        return QString();
    const mode_t precisa = info.st_uid == usuario        ? S_IRWXU
                           : estaNoGrupo(info.st_gid) ? S_IRWXG
                                                      : S_IRWXO;
    if ((info.st_mode & precisa) == precisa)
        return QString();
    if (precisa == S_IRWXO)
        return QStringLiteral("é só do grupo %1, e o usuário %2 não está nele. Para incluí-lo, execute como "
                              "root: adduser %2 %1 (e entre de novo no sistema).")
            .arg(nomeGrupo(info.st_gid), nomeUsuario(usuario));
    return QStringLiteral("não permite que o usuário %1 crie arquivos nela. Peça ao administrador que a "
                          "corrija, como root: chmod 0770 %2")
        .arg(nomeUsuario(usuario), pasta);
}

} // namespace

QString RaizFirebird()
{
    const QString execucao = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!execucao.isEmpty() && ehPastaPropria(execucao, 077))
        return execucao + "/tavo-firebird";
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + "/tavo-firebird";
}

QString PastaBloqueiosFirebird()
{
    const QString escolhida = qEnvironmentVariable("FIREBIRD_LOCK");
    return escolhida.isEmpty() ? pastaBloqueiosDoSistema : escolhida;
}

QString PreparaRaizFirebird()
{
    if (!QFileInfo(raizDoSistema + "/plugins").isDir())
        throw Erro(QStringLiteral("O Firebird 3 não está instalado nesta máquina (falta a pasta \"%1\").")
                       .arg(raizDoSistema));
    QString raiz = RaizFirebird();
    if (!garantePastaPropria(raiz)) {
        const QString lugar = raiz;
        const bool tomado = QFileInfo(lugar).exists() || QFileInfo(lugar).isSymLink();
        raiz = raizTemporaria();
        const QString aviso =
            tomado ? QStringLiteral("A pasta \"%1\" é um link, é de outro usuário ou está aberta a outros; a "
                                    "configuração do Firebird desta execução fica em \"%2\". Para voltar a usá-la, "
                                    "renomeie-a: mv \"%1\" \"%1.antiga\"")
                   : QStringLiteral("A pasta \"%1\" não pôde ser criada; a configuração do Firebird desta "
                                    "execução fica em \"%2\".");
        MostraMensagem(aviso.arg(lugar, raiz), QStringLiteral("Atenção"), IconeMensagem::Aviso);
    }
    preencheRaiz(raiz);
    return raiz;
}

void PreparaPastaBloqueios()
{
    // The attachments of a batch open in threads of their own; the user database's calls are
    // not made for that.
    static std::mutex guarda;
    const std::lock_guard<std::mutex> trava(guarda);
    const QString pasta = PastaBloqueiosFirebird();
    const QByteArray nome = QFile::encodeName(pasta);
    // A descriptor of the folder itself, never of what a link points to; O_PATH needs no right
    // to read the folder, so a user outside its group is told why.
    const auto abre = [&] { return open(nome.constData(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC); };
    int descritor = abre();
    if (descritor < 0 && errno == ENOENT) {
        if (geteuid() != 0)
            throw erroBloqueios(pasta, QStringLiteral("não existe. Peça ao administrador que a crie, como root: ") +
                                           comandoQueCria(pasta));
        criaPastaBloqueios(pasta);
        descritor = abre();
    }
    if (descritor < 0) {
        if (errno == ELOOP || errno == ENOTDIR)
            throw erroBloqueios(pasta, QStringLiteral("não é uma pasta (é um link ou um arquivo) e não foi usada.") +
                                           refeitaPeloRoot(pasta));
        throw erroBloqueios(pasta, QStringLiteral("não pôde ser aberta: ") + textoErrno(errno));
    }
    const QString problema = problemaDaPasta(pasta, descritor);
    close(descritor);
    if (!problema.isEmpty())
        throw erroBloqueios(pasta, problema);
}

void AdotaAmbienteFirebird()
{
    const QString raiz = PreparaRaizFirebird();
    setenv("FIREBIRD", QFile::encodeName(raiz).constData(), 1);
    setenv("FIREBIRD_LOCK", QFile::encodeName(PastaBloqueiosFirebird()).constData(), 1);
}
