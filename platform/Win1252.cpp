/*
 * Converts between Windows-1252 bytes and Qt strings, one byte per UTF-16 unit. Only bytes
 * 0x80..0x9F go through the table, both ways, and every other byte maps to the code point of the
 * same value. PrimeiroForaWin1252 runs the encoder on one character at a time.
 */
#include "platform/Win1252.h"

#include <array>

namespace {
// 0x80..0x9F, the only range where Windows-1252 departs from Latin-1. Zero marks the five
// bytes it leaves undefined; they decode to the C1 control of the same value, as Windows does.
constexpr std::array<char16_t, 32> faixa80{
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// A zero entry fails the != 0 test, so an undefined byte, like any byte outside 0x80..0x9F,
// returns its own value.
char16_t decodifica(unsigned char byte)
{
    if (byte >= 0x80 && byte <= 0x9F && faixa80[byte - 0x80] != 0)
        return faixa80[byte - 0x80];
    return byte;
}
} // namespace

QString DecodificaWin1252(const QByteArray& bytes)
{
    // Each byte yields exactly one unit, so sizing the string to the byte count lets the loop
    // overwrite every uninitialized unit.
    QString texto(bytes.size(), Qt::Uninitialized);
    QChar* destino = texto.data();
    for (qsizetype i = 0; i < bytes.size(); ++i)
        destino[i] = QChar(decodifica(static_cast<unsigned char>(bytes[i])));
    return texto;
}

std::optional<QByteArray> CodificaWin1252(const QString& texto)
{
    QByteArray bytes;
    bytes.reserve(texto.size());
    for (QChar c : texto) {
        const char16_t u = c.unicode();
        // Characters that decode from the byte of their own value pass unchanged. For example,
        // U+00E9 becomes byte 0xE9.
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF) || (u >= 0x80 && u <= 0x9F && decodifica(u) == u)) {
            bytes.append(static_cast<char>(u));
            continue;
        }
        // Anything else must appear in the table, and its index plus 0x80 is the byte. Zero
        // entries never match, since u is at least 0x80 here, and one unmatched character empties
        // the whole result.
        int achado = -1;
        for (int i = 0; i < 32; ++i)
            if (faixa80[i] == u) achado = i;
        if (achado < 0)
            return std::nullopt;
        bytes.append(static_cast<char>(0x80 + achado));
    }
    return bytes;
}

QString PrimeiroForaWin1252(const QString& texto)
{
    for (qsizetype i = 0; i < texto.size(); ++i) {
        // A high surrogate is tested with the unit after it, so a character outside the BMP is
        // returned whole, and the loop then skips that second unit.
        const qsizetype tamanho = texto.at(i).isHighSurrogate() && i + 1 < texto.size() ? 2 : 1;
        const QString caractere = texto.mid(i, tamanho);
        if (!CodificaWin1252(caractere))
            return caractere;
        i += tamanho - 1;
    }
    return {};
}
