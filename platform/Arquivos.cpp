#include "platform/Arquivos.h"

#include <QFile>
#include <QSaveFile>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Writes `bytes` from the file's start and leaves the file exactly that long, on disk.
bool sobrescreve(QFile& arquivo, const QByteArray& bytes)
{
    return arquivo.seek(0) && arquivo.write(bytes) == bytes.size() && arquivo.resize(bytes.size()) &&
           fdatasync(arquivo.handle()) == 0;
}

bool contem(QFile& arquivo, const QByteArray& bytes)
{
    return arquivo.seek(0) && arquivo.size() == bytes.size() && arquivo.readAll() == bytes;
}

// For a folder that refuses a temporary file beside the file, the file is rewritten where it
// is, as the Windows profile writer does. The room for a longer text is taken first, so that a
// full disk or a size limit fails before any byte changes; the result is read back, and on any
// failure after the first byte changed the old bytes are written back.
bool gravaNoLugar(const QString& caminho, const QByteArray& bytes)
{
    const std::optional<QByteArray> antigos = LeArquivoInteiro(caminho);
    if (!antigos)
        return false;
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadWrite | QIODevice::Unbuffered))
        return false;
    if (bytes.size() > antigos->size() && posix_fallocate(arquivo.handle(), 0, bytes.size()) != 0) {
        arquivo.resize(antigos->size());
        return false;
    }
    if (sobrescreve(arquivo, bytes) && contem(arquivo, bytes))
        return true;
    sobrescreve(arquivo, *antigos);
    return false;
}

} // namespace

std::optional<QByteArray> LeArquivoInteiro(const QString& caminho)
{
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray bytes = arquivo.readAll();
    if (arquivo.error() != QFileDevice::NoError)
        return std::nullopt;
    return bytes;
}

bool GravaArquivoInteiro(const QString& caminho, const QByteArray& bytes)
{
    // Unbuffered, so that a short write shows in write()'s count: through Qt's buffer a write
    // cut short by the file-size limit still let commit() rename a truncated file into place.
    QSaveFile destino(caminho);
    if (!destino.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return QFile::exists(caminho) && gravaNoLugar(caminho, bytes);
    if (destino.write(bytes) != bytes.size()) {
        destino.cancelWriting();
        return false;
    }
    return destino.commit();
}
