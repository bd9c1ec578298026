/*
 * Builds the SQL literal of each Quantia. The int and double constructors go through Centavos,
 * which writes a sign, the units, a dot and two digits; the text constructor only checks its
 * pattern.
 */
#include "tools/Registros.h"

#include "platform/Erro.h"

#include <QRegularExpression>

#include <cmath>

Quantia::Quantia(int reais) : Quantia(Centavos(std::int64_t{reais} * 100)) {}

// 1500.25 × 100 rounds to 150025 and gives "1500.25".
Quantia::Quantia(double valor) : Quantia(Centavos(std::llround(valor * 100))) {}

Quantia::Quantia(const char* decimal) : sql_(QString::fromLatin1(decimal))
{
    static const QRegularExpression forma(QStringLiteral("^-?[0-9]+(\\.[0-9]{1,2})?$"));
    if (!forma.match(sql_).hasMatch())
        throw Erro(QStringLiteral("Quantia inválida: \"%1\".").arg(sql_));
}

Quantia Quantia::Centavos(std::int64_t centavos)
{
    const QString sinal = centavos < 0 ? QStringLiteral("-") : QString();
    // The negation is done in unsigned arithmetic so that even the most negative int64 has a
    // magnitude; -1 gives "-0.01".
    const std::uint64_t absoluto = centavos < 0 ? 0 - static_cast<std::uint64_t>(centavos)
                                                : static_cast<std::uint64_t>(centavos);
    return Quantia(sinal + QString::number(absoluto / 100) + '.' +
                   QStringLiteral("%1").arg(absoluto % 100, 2, 10, QChar('0')));
}

Quantia Quantia::Nula()
{
    return Quantia(QStringLiteral("NULL"));
}

bool Quantia::TemValor() const
{
    // "NULL" holds no digits, and "-0.00" holds only zeros, so both give false.
    for (QChar c : sql_)
        if (c.isDigit() && c != '0')
            return true;
    return false;
}
