#include "platform/Arquivos.h"

#include <QFile>
#include <QSaveFile>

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
        return false;
    if (destino.write(bytes) != bytes.size()) {
        destino.cancelWriting();
        return false;
    }
    return destino.commit();
}
