/*
 * Reads a Value as another type: text, double, 64- and 32-bit integer, date, date and time, or
 * Windows-1252 bytes. Small helpers parse trimmed texts into integers, doubles and dates and turn
 * every impossible conversion into an ErroConversao whose Portuguese message names the value that
 * was read. Null reads as an empty text, 0 or an invalid date. Decimal's own double and text forms
 * are defined here too, and asString and asBytes build on them.
 */
#include "dataset/Value.h"

#include "dataset/DecimalExato.h"
#include "dataset/ValorCampo.h"
#include "platform/Erro.h"
#include "platform/Win1252.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace {

// The shapes asString writes dates, times and timestamps in: two-digit day and month, four-digit
// year, 24-hour clock with seconds.
const QString FormatoData = QStringLiteral("dd/MM/yyyy");
const QString FormatoHora = QStringLiteral("hh:mm:ss");
const QString FormatoDataHora = QStringLiteral("dd/MM/yyyy hh:mm:ss");

// 10^0 .. 10^22 are exact doubles.
constexpr double PotenciasDezExatas[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                         1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                         1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr int MaiorPotenciaExata = 22;
constexpr std::int64_t MaiorInteiroExato = std::int64_t{1} << 53;

// What a value holds, as the conversion messages name it.
QString Descricao(const Value::Storage& v)
{
    // Integers, doubles, decimals and null all fall to the default, so messages describe each of
    // them as a number.
    switch (v.index()) {
    case Indice<QString>: return QStringLiteral("o texto \"%1\"").arg(std::get<QString>(v));
    case Indice<QDate>: return QStringLiteral("uma data");
    case Indice<QTime>: return QStringLiteral("uma hora");
    case Indice<QDateTime>: return QStringLiteral("uma data e hora");
    case Indice<QByteArray>: return QStringLiteral("um blob");
    default: return QStringLiteral("um número");
    }
}

// Marked noreturn so that a switch in a value-returning function can end with it and need no
// return after it.
[[noreturn]] void FalhaConversao(const Value::Storage& v, const char* destino)
{
    throw ErroConversao(QStringLiteral("Não é possível converter %1 em %2.")
                            .arg(Descricao(v), QString::fromUtf8(destino)));
}

// std::from_chars takes a leading '-' but not a '+', so one '+' is dropped by hand. The whole
// trimmed text must be consumed, so "12x" fails, and a number beyond int64 fails as out of range.
std::int64_t InteiroDeTexto(const QString& texto, const Value::Storage& origem)
{
    const std::string s = texto.trimmed().toStdString();
    std::string_view digitos(s);
    if (!digitos.empty() && digitos.front() == '+')
        digitos.remove_prefix(1);
    std::int64_t valor = 0;
    const auto [fim, erro] = std::from_chars(digitos.data(), digitos.data() + digitos.size(), valor);
    if (digitos.empty() || erro != std::errc() || fim != digitos.data() + digitos.size())
        FalhaConversao(origem, "número inteiro");
    return valor;
}

// A blank text reads as 0 here instead of failing. from_chars reads the same way in every locale;
// a text beyond the range of a double, or with trailing characters, fails.
double DoubleDeTexto(const QString& texto, const Value::Storage& origem)
{
    const std::string s = texto.trimmed().toStdString();
    if (s.empty())
        return 0;
    std::string_view numero(s);
    if (numero.front() == '+')
        numero.remove_prefix(1);
    double valor = 0;
    const auto [fim, erro] = std::from_chars(numero.data(), numero.data() + numero.size(), valor);
    if (erro != std::errc() || fim != numero.data() + numero.size())
        FalhaConversao(origem, "número");
    return valor;
}

std::int64_t InteiroDeDouble(double v, const Value::Storage& origem)
{
    // 2^63 is exact as a double; every double below it in magnitude rounds into range.
    constexpr double limite = 9223372036854775808.0;
    const double arredondado = std::round(v);
    // The test is written negated so that NaN, which compares false with everything, fails along
    // with the infinities; std::round takes halves away from zero, so 2.5 gives 3 and -2.5 gives
    // -3.
    if (!(arredondado >= -limite && arredondado < limite))
        FalhaConversao(origem, "número inteiro");
    return static_cast<std::int64_t>(arredondado);
}

// A blank text gives an invalid date. The formats are tried in order and the first one that yields
// a valid date wins; a day that does not exist in its month matches none of them and fails.
QDate DataDeTexto(const QString& texto, const Value::Storage& origem)
{
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return QDate();
    for (const char* formato : {"dd/MM/yyyy", "dd.MM.yyyy", "yyyy-MM-dd"}) {
        const QDate data = QDate::fromString(t, QString::fromLatin1(formato));
        if (data.isValid())
            return data;
    }
    FalhaConversao(origem, "data");
}

// Formats with seconds are tried before the same formats without them, then ISO 8601 with
// milliseconds.
QDateTime DataHoraDeTexto(const QString& texto, const Value::Storage& origem)
{
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return QDateTime();
    for (const char* formato : {"dd/MM/yyyy hh:mm:ss", "dd/MM/yyyy hh:mm", "dd.MM.yyyy hh:mm:ss",
                                "dd.MM.yyyy hh:mm", "yyyy-MM-dd hh:mm:ss", "yyyy-MM-ddThh:mm:ss"}) {
        const QDateTime dataHora = QDateTime::fromString(t, QString::fromLatin1(formato));
        if (dataHora.isValid())
            return dataHora;
    }
    const QDateTime iso = QDateTime::fromString(t, Qt::ISODateWithMs);
    if (iso.isValid())
        return iso;
    // A text holding only a date reads as that date at 00:00; a text that is not even a date
    // raises the date conversion error.
    return QDateTime(DataDeTexto(t, origem), QTime(0, 0));
}

}  // namespace

// For example unscaled 12345 and scale 2 give 12345 / 100 = 123.45 in one correctly rounded
// division. Larger magnitudes or scales go through the decimal text instead.
double Decimal::toDouble() const
{
    const bool cabeExato = unscaled >= -MaiorInteiroExato && unscaled <= MaiorInteiroExato;
    // One operation on two exact operands is correctly rounded.
    if (cabeExato && scale >= 0 && scale <= MaiorPotenciaExata)
        return static_cast<double>(unscaled) / PotenciasDezExatas[scale];
    if (cabeExato && scale < 0 && -scale <= MaiorPotenciaExata)
        return static_cast<double>(unscaled) * PotenciasDezExatas[-scale];
    // from_chars reads decimal text correctly rounded, whatever the locale.
    const std::string texto = toString().toStdString();
    double valor = 0;
    std::from_chars(texto.data(), texto.data() + texto.size(), valor);
    return valor;
}

QString Decimal::toString() const
{
    // The magnitude through unsigned arithmetic, so that the most negative value has one too.
    const std::uint64_t magnitude = unscaled < 0 ? 0 - static_cast<std::uint64_t>(unscaled)
                                                 : static_cast<std::uint64_t>(unscaled);
    // For example unscaled -5 and scale 3: the digits "5" are padded to "0005", the point goes in
    // at 4 - 3 = 1, giving "0.005", then "-0.005". Unscaled 12 with scale -2 gives "1200"; a zero
    // stays "0".
    std::string digitos = std::to_string(magnitude);
    if (scale < 0) {
        if (magnitude != 0)
            digitos.append(static_cast<std::size_t>(-scale), '0');
    } else if (scale > 0) {
        if (digitos.size() <= static_cast<std::size_t>(scale))
            digitos.insert(0, static_cast<std::size_t>(scale) + 1 - digitos.size(), '0');
        digitos.insert(digitos.size() - static_cast<std::size_t>(scale), 1, '.');
    }
    if (unscaled < 0)
        digitos.insert(0, 1, '-');
    return QString::fromLatin1(digitos.data(), static_cast<int>(digitos.size()));
}

QString Value::asString() const
{
    switch (v_.index()) {
    case Indice<std::monostate>: return QString();
    case Indice<std::int32_t>: return QString::number(std::get<std::int32_t>(v_));
    case Indice<std::int64_t>: return QString::number(std::get<std::int64_t>(v_));
    case Indice<double>: return TextoDouble(std::get<double>(v_));
    case Indice<QString>: return std::get<QString>(v_);
    case Indice<Decimal>: return std::get<Decimal>(v_).toString();
    case Indice<QDate>: return std::get<QDate>(v_).toString(FormatoData);
    case Indice<QTime>: return std::get<QTime>(v_).toString(FormatoHora);
    case Indice<QDateTime>: return std::get<QDateTime>(v_).toString(FormatoDataHora);
    // The only alternative left is the blob, whose bytes are read as Windows-1252 text.
    default: return DecodificaWin1252(std::get<QByteArray>(v_));
    }
}

double Value::asFloat() const
{
    switch (v_.index()) {
    case Indice<std::monostate>: return 0;
    case Indice<std::int32_t>: return std::get<std::int32_t>(v_);
    // An int64 beyond 2^53 in magnitude rounds to the nearest double.
    case Indice<std::int64_t>: return static_cast<double>(std::get<std::int64_t>(v_));
    case Indice<double>: return std::get<double>(v_);
    case Indice<QString>: return DoubleDeTexto(std::get<QString>(v_), v_);
    case Indice<Decimal>: return std::get<Decimal>(v_).toDouble();
    default: FalhaConversao(v_, "número");
    }
}

std::int64_t Value::asLargeInt() const
{
    switch (v_.index()) {
    case Indice<std::monostate>: return 0;
    case Indice<std::int32_t>: return std::get<std::int32_t>(v_);
    case Indice<std::int64_t>: return std::get<std::int64_t>(v_);
    case Indice<double>: return InteiroDeDouble(std::get<double>(v_), v_);
    case Indice<QString>:
        // A blank text is caught here because InteiroDeTexto fails on an empty text.
        if (std::get<QString>(v_).trimmed().isEmpty())
            return 0;
        return InteiroDeTexto(std::get<QString>(v_), v_);
    case Indice<Decimal>: {
        // Half away from zero: unscaled 250 at scale 2 (2.50) becomes 3. An empty result from
        // ReescalaDecimal means no integer form, and the conversion fails.
        const auto inteiro = ReescalaDecimal(std::get<Decimal>(v_), 0, Arredondamento::MeioLongeDoZero);
        if (!inteiro)
            FalhaConversao(v_, "número inteiro");
        return inteiro->unscaled;
    }
    default: FalhaConversao(v_, "número inteiro");
    }
}

std::int32_t Value::asInteger() const
{
    // The value is read as int64 first and then range-checked, so 3000000000 fails with a message
    // that names it.
    const std::int64_t valor = asLargeInt();
    if (valor < std::numeric_limits<std::int32_t>::min() || valor > std::numeric_limits<std::int32_t>::max())
        throw ErroConversao(QStringLiteral("O valor %1 não cabe num número inteiro de 32 bits.").arg(valor));
    return static_cast<std::int32_t>(valor);
}

QDate Value::asDate() const
{
    switch (v_.index()) {
    case Indice<std::monostate>: return QDate();
    case Indice<QString>: return DataDeTexto(std::get<QString>(v_), v_);
    case Indice<QDate>: return std::get<QDate>(v_);
    // A timestamp gives its date and drops the time; times and numbers have no date form.
    case Indice<QDateTime>: return std::get<QDateTime>(v_).date();
    default: FalhaConversao(v_, "data");
    }
}

QDateTime Value::asDateTime() const
{
    switch (v_.index()) {
    case Indice<std::monostate>: return QDateTime();
    case Indice<QString>: return DataHoraDeTexto(std::get<QString>(v_), v_);
    // A date alone becomes that date at midnight.
    case Indice<QDate>: return QDateTime(std::get<QDate>(v_), QTime(0, 0));
    case Indice<QDateTime>: return std::get<QDateTime>(v_);
    default: FalhaConversao(v_, "data e hora");
    }
}

QByteArray Value::asBytes() const
{
    switch (v_.index()) {
    case Indice<std::monostate>: return QByteArray();
    case Indice<QByteArray>: return std::get<QByteArray>(v_);
    default: {
        // Anything but a blob goes through asString and is then encoded; encoding fails when a
        // character has no Windows-1252 form.
        const auto bytes = CodificaWin1252(asString());
        if (!bytes)
            throw ErroConversao(QStringLiteral("O texto \"%1\" tem caracteres que o Windows-1252 não representa.")
                                    .arg(asString()));
        return *bytes;
    }
    }
}
