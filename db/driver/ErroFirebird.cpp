#include "db/driver/ErroFirebird.h"

#include "platform/Win1252.h"

#include <QStringDecoder>
#include <cstring>

namespace {
// Messages about the attachment name carry the file name as the system spells it (UTF-8);
// messages about the data carry texts of the connection's character set, WIN1252.
QString decodificaMensagem(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString texto = utf8.decode(bytes);
    return utf8.hasError() ? DecodificaWin1252(bytes) : texto;
}
} // namespace

QString TextoErroFirebird(Firebird::IUtil* util, Firebird::IStatus* status)
{
    char texto[4096] = {};
    util->formatStatus(texto, sizeof texto, status);
    return decodificaMensagem(QByteArray(texto, static_cast<int>(strnlen(texto, sizeof texto))))
        .trimmed();
}
