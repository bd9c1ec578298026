/*
 * Mounts a tmpfs of the given size in kilobytes on a fresh temporary folder, and detaches it again
 * on destruction. A refused mount only leaves montado_ false. Enche and SomenteLeitura change that
 * mount for a test, and Arquivos lists what the code under test left there.
 */
#include "tests/report/DiscoPequeno.h"

#include <QDir>
#include <QFile>
#include <stdexcept>
#include <sys/mount.h>
#include <sys/statvfs.h>

namespace {
const QString kEnchimento = QStringLiteral(".enchimento");
}

DiscoPequeno::DiscoPequeno(int kilobytes)
{
    if (!pasta_.isValid())
        throw std::runtime_error("cannot create a temporary folder");
    const QByteArray opcoes = "size=" + QByteArray::number(kilobytes) + "k";
    montado_ = ::mount("tmpfs", QFile::encodeName(pasta_.path()).constData(), "tmpfs", 0, opcoes.constData()) == 0;
}

DiscoPequeno::~DiscoPequeno()
{
    if (montado_)
        ::umount2(QFile::encodeName(pasta_.path()).constData(), MNT_DETACH);
}

QString DiscoPequeno::Caminho() const { return pasta_.path() + "/"; }

void DiscoPequeno::Enche(qint64 livres)
{
    QFile enchimento(Caminho() + kEnchimento);
    if (!enchimento.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        throw std::runtime_error("cannot create the filler file");
    const QByteArray bloco(4096, '\0');
    // Writes 4096-byte blocks until one is written short, that is, until the disk is full. Then it
    // shrinks the filler by `livres` bytes to give that space back.
    while (enchimento.write(bloco) == bloco.size()) {
    }
    enchimento.resize(std::max<qint64>(0, enchimento.size() - livres));
    struct statvfs estado;
    if (::statvfs(QFile::encodeName(pasta_.path()).constData(), &estado) != 0
        || qint64(estado.f_bavail * estado.f_frsize) > livres + 8192)
        throw std::runtime_error("the disk did not fill up");
}

void DiscoPequeno::SomenteLeitura()
{
    if (::mount("tmpfs", QFile::encodeName(pasta_.path()).constData(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) != 0)
        throw std::runtime_error("cannot remount read-only");
}

QStringList DiscoPequeno::Arquivos() const
{
    QStringList arquivos = QDir(pasta_.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    arquivos.removeAll(kEnchimento);
    return arquivos;
}
