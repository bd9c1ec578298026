/*
 * Converts dataset values between their kinds in three ways: reading a Value as another type,
 * where an impossible reading raises ErroConversao; fitting a value into a field for writing,
 * which rounds numbers, truncates texts and turns blank text or invalid dates into null; and
 * finding the stored value exactly equal to a Locate key, which gives empty instead of rounding or
 * raising. Exact decimal parsing and formatting underlie all three, and doubles pass through their
 * shortest round-trip text. Compara and Hash give stored values an order and a hash, and Hash
 * mixes in the kind, which ParaCampoExato matches by giving a key the field's stored kind.
 */
#include "dataset/ValorCampo.h"

#include "platform/Erro.h"
#include "platform/Win1252.h"

#include <QHash>
#include <charconv>
#include <cmath>
#include <functional>
#include <limits>
#include <string>

namespace {

// These are the formats AsString writes. The text readers below try the matching format first, so
// a written date, time or timestamp reads back.
const QString FormatoData = QStringLiteral("dd/MM/yyyy");
const QString FormatoHora = QStringLiteral("hh:mm:ss");
const QString FormatoDataHora = QStringLiteral("dd/MM/yyyy hh:mm:ss");

// 10^0 .. 10^22 are exact doubles.
constexpr double PotenciasDezExatas[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                         1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                         1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
// This is the last index of PotenciasDezExatas.
constexpr int MaiorPotenciaExata = 22;
// Every integer of magnitude up to 2^53 converts to double exactly.
constexpr std::int64_t MaiorInteiroExato = std::int64_t{1} << 53;

// What a value holds, as the conversion messages name it.
QString Descricao(const Value::Storage& v)
{
    switch (v.index()) {
    case Indice<QString>: return QStringLiteral("o texto \"%1\"").arg(std::get<QString>(v));
    case Indice<QDate>: return QStringLiteral("uma data");
    case Indice<QTime>: return QStringLiteral("uma hora");
    case Indice<QDateTime>: return QStringLiteral("uma data e hora");
    case Indice<QByteArray>: return QStringLiteral("um blob");
    // Every kind not listed here, the integer, double and decimal ones among them, is reported as
    // a number.
    default: return QStringLiteral("um número");
    }
}

[[noreturn]] void FalhaLeitura(const Value::Storage& v, const char* destino)
{
    throw ErroConversao(QStringLiteral("Não é possível converter %1 em %2.")
                            .arg(Descricao(v), QString::fromUtf8(destino)));
}

[[noreturn]] void FalhaEscrita(const Value& valor, const FieldDef& campo, const char* tipo)
{
    throw ErroConversao(QStringLiteral("O valor \"%1\" não serve para o campo \"%2\" (%3).")
                            .arg(valor.AsString(), campo.name, QString::fromUtf8(tipo)));
}

}  // namespace

// ---- Numbers and their texts ---------------------------------------------------------------

std::optional<Decimal> DecimalDeTexto(std::string_view texto, int escala, Arredondamento modo)
{
    // Reads an optional sign, digits with an optional fraction and an optional exponent, with no
    // blanks or other characters anywhere, and gives the value at the requested scale. Empty,
    // sign-only or dot-only text gives empty. Example at scale 2: '12.345' has digitos 12345,
    // decimais 3 and exponent 0, so deslocamento is -1. One digit is cut, leaving 1234, and the
    // cut 5 rounds that to 1235, that is 12.35, while Exato mode gives empty.
    std::size_t i = 0;
    bool negativo = false;
    if (i < texto.size() && (texto[i] == '+' || texto[i] == '-')) {
        negativo = texto[i] == '-';
        ++i;
    }
    std::string digitos;
    std::size_t decimais = 0;
    bool viuDigito = false;
    while (i < texto.size() && texto[i] >= '0' && texto[i] <= '9') {
        digitos += texto[i++];
        viuDigito = true;
    }
    if (i < texto.size() && texto[i] == '.') {
        ++i;
        while (i < texto.size() && texto[i] >= '0' && texto[i] <= '9') {
            digitos += texto[i++];
            ++decimais;
            viuDigito = true;
        }
    }
    if (!viuDigito)
        return std::nullopt;
    long long expoente = 0;
    if (i < texto.size() && (texto[i] == 'e' || texto[i] == 'E')) {
        ++i;
        // A failed exponent read, as in '1e' or '1ex', makes the whole text invalid.
        const auto [fim, erro] = std::from_chars(texto.data() + i, texto.data() + texto.size(), expoente);
        // from_chars takes a minus sign but not a plus sign.
        if (erro != std::errc() && i < texto.size() && texto[i] == '+') {
            const auto [fim2, erro2] =
                std::from_chars(texto.data() + i + 1, texto.data() + texto.size(), expoente);
            if (erro2 != std::errc())
                return std::nullopt;
            i = static_cast<std::size_t>(fim2 - texto.data());
        } else {
            if (erro != std::errc())
                return std::nullopt;
            i = static_cast<std::size_t>(fim - texto.data());
        }
    }
    if (i != texto.size())
        return std::nullopt;

    // Leading zeros are dropped so the 19-digit limits count only significant digits. A text of
    // zeros only, such as '-0.00e99', is zero at any scale and loses its sign.
    const std::size_t primeiroSignificativo = digitos.find_first_not_of('0');
    if (primeiroSignificativo == std::string::npos)
        return Decimal{0, escala};
    digitos.erase(0, primeiroSignificativo);
    // Beyond these exponents a nonzero value overflows, or rounds to zero, at any scale.
    constexpr long long limiteExpoente = 1'000'000;
    if (expoente > limiteExpoente)
        return std::nullopt;
    if (expoente < -limiteExpoente)
        expoente = -limiteExpoente;

    // value = digitos × 10^deslocamento at the target scale
    const long long deslocamento = expoente - static_cast<long long>(decimais) + escala;
    // When scaling up, '1.5e2' at scale 0 gives deslocamento 1, so one zero is appended to 15,
    // giving 150.
    if (deslocamento >= 0) {
        // Nineteen digits stay below 10^19, which fits in uint64; twenty might not.
        if (static_cast<long long>(digitos.size()) + deslocamento > 19)
            return std::nullopt;
        digitos.append(static_cast<std::size_t>(deslocamento), '0');
        std::uint64_t magnitude = 0;
        for (char c : digitos)
            magnitude = magnitude * 10 + static_cast<unsigned>(c - '0');
        return DecimalComSinal(magnitude, negativo, escala);
    }

    // Scaling down cuts the last `cortados` digits. When there are fewer digits than that, all of
    // them are discarded and the magnitude is zero.
    const long long cortados = -deslocamento;
    const bool cabeInteiro = cortados < static_cast<long long>(digitos.size());
    const std::string mantidos = cabeInteiro ? digitos.substr(0, digitos.size() - cortados) : std::string();
    const std::string descartados = cabeInteiro ? digitos.substr(digitos.size() - cortados) : digitos;
    if (mantidos.size() > 19)
        return std::nullopt;
    std::uint64_t magnitude = 0;
    for (char c : mantidos)
        magnitude = magnitude * 10 + static_cast<unsigned>(c - '0');
    // A discarded part shorter than the cut means leading zeros were cut first.
    const bool descartadoComZerosAntes = !cabeInteiro && cortados > static_cast<long long>(digitos.size());
    if (modo == Arredondamento::Exato) {
        if (descartados.find_first_not_of('0') != std::string::npos)
            return std::nullopt;
        return DecimalComSinal(magnitude, negativo, escala);
    }
    // Rounding works on the magnitude before the sign is applied, so -12.345 at scale 2 gives
    // -12.35. Only the first discarded digit decides, since 5 or more there makes the cut part at
    // least half a unit. '0.0006' at scale 2 cuts two places from the single digit 6, so the first
    // discarded place is a zero and nothing rounds.
    if (!descartadoComZerosAntes && descartados.front() >= '5')
        magnitude += 1;
    return DecimalComSinal(magnitude, negativo, escala);
}

std::optional<Decimal> DecimalDeDouble(double valor, int escala)
{
    if (!std::isfinite(valor))
        return std::nullopt;
    char texto[64];
    const auto [fim, erro] = std::to_chars(texto, texto + sizeof texto, valor);
    if (erro != std::errc())
        return std::nullopt;
    return DecimalDeTexto(std::string_view(texto, static_cast<std::size_t>(fim - texto)), escala,
                          Arredondamento::MeioLongeDoZero);
}

// The scale places the decimal point. {5, 3} pads 5 to 0005 so that a digit stays before the
// point, giving '0.005'. A negative scale appends zeros, so {12, -2} gives '1200', but zero stays
// '0'.
QString TextoDecimal(const Decimal& valor)
{
    // The magnitude through unsigned arithmetic, so that the most negative value has one too.
    const std::uint64_t magnitude = valor.unscaled < 0 ? 0 - static_cast<std::uint64_t>(valor.unscaled)
                                                       : static_cast<std::uint64_t>(valor.unscaled);
    std::string digitos = std::to_string(magnitude);
    if (valor.scale < 0) {
        if (magnitude != 0)
            digitos.append(static_cast<std::size_t>(-valor.scale), '0');
    } else if (valor.scale > 0) {
        if (digitos.size() <= static_cast<std::size_t>(valor.scale))
            digitos.insert(0, static_cast<std::size_t>(valor.scale) + 1 - digitos.size(), '0');
        digitos.insert(digitos.size() - static_cast<std::size_t>(valor.scale), 1, '.');
    }
    if (valor.unscaled < 0)
        digitos.insert(0, 1, '-');
    return QString::fromLatin1(digitos.data(), static_cast<int>(digitos.size()));
}

double DoubleDeDecimal(const Decimal& valor)
{
    // On the fast path, {12345, 2} is 12345 / 100, giving the double nearest 123.45.
    const bool cabeExato = valor.unscaled >= -MaiorInteiroExato && valor.unscaled <= MaiorInteiroExato;
    // One operation on two exact operands is correctly rounded.
    if (cabeExato && valor.scale >= 0 && valor.scale <= MaiorPotenciaExata)
        return static_cast<double>(valor.unscaled) / PotenciasDezExatas[valor.scale];
    if (cabeExato && valor.scale < 0 && -valor.scale <= MaiorPotenciaExata)
        return static_cast<double>(valor.unscaled) * PotenciasDezExatas[-valor.scale];
    // from_chars reads decimal text correctly rounded, whatever the locale.
    const std::string texto = TextoDecimal(valor).toStdString();
    double lido = 0;
    std::from_chars(texto.data(), texto.data() + texto.size(), lido);
    return lido;
}

QString TextoDouble(double valor)
{
    // Both zeros print as '0'. Between 1e-5 and 1e15 the fixed format with no precision still
    // gives the shortest round-trip digits, so 0.0001 prints as '0.0001' and not '1e-04'. Outside
    // that range to_chars picks the shorter notation, as in '1e+20'.
    if (valor == 0)
        return QStringLiteral("0");
    char texto[64];
    const double magnitude = std::fabs(valor);
    const bool notacaoComum = std::isfinite(valor) && magnitude >= 1e-5 && magnitude < 1e15;
    const auto [fim, erro] = notacaoComum
        ? std::to_chars(texto, texto + sizeof texto, valor, std::chars_format::fixed)
        : std::to_chars(texto, texto + sizeof texto, valor);
    if (erro != std::errc())
        return QString();
    return QString::fromLatin1(texto, static_cast<int>(fim - texto));
}

std::optional<double> DoubleDeTexto(const QString& texto)
{
    // Trims blanks and accepts one leading '+', which from_chars rejects. The whole rest must be a
    // number, read without regard to the locale, so '1,5' or '1.5x' gives empty. from_chars also
    // reads 'inf' and 'nan'.
    const std::string s = texto.trimmed().toStdString();
    std::string_view numero(s);
    if (!numero.empty() && numero.front() == '+')
        numero.remove_prefix(1);
    double valor = 0;
    const auto [fim, erro] = std::from_chars(numero.data(), numero.data() + numero.size(), valor);
    if (numero.empty() || erro != std::errc() || fim != numero.data() + numero.size())
        return std::nullopt;
    return valor;
}

// ---- Reading a value as another type -------------------------------------------------------

namespace {

std::int64_t InteiroDeTexto(const QString& texto, const Value::Storage& origem)
{
    // Works like DoubleDeTexto but for a 64-bit integer. '12.0' stops at the dot and an
    // out-of-range value reports an error, and both raise the read failure.
    const std::string s = texto.trimmed().toStdString();
    std::string_view digitos(s);
    if (!digitos.empty() && digitos.front() == '+')
        digitos.remove_prefix(1);
    std::int64_t valor = 0;
    const auto [fim, erro] = std::from_chars(digitos.data(), digitos.data() + digitos.size(), valor);
    if (digitos.empty() || erro != std::errc() || fim != digitos.data() + digitos.size())
        FalhaLeitura(origem, "número inteiro");
    return valor;
}

// A text read as a number: blank reads as 0, anything else must be a number.
double NumeroDeTexto(const QString& texto, const Value::Storage& origem)
{
    if (texto.trimmed().isEmpty())
        return 0;
    if (const auto valor = DoubleDeTexto(texto))
        return *valor;
    FalhaLeitura(origem, "número");
}

std::int64_t InteiroDeDouble(double v, const Value::Storage& origem)
{
    // 2^63 is exact as a double; every double below it in magnitude rounds into range.
    constexpr double limite = 9223372036854775808.0;
    // std::round goes half away from zero, so 2.5 gives 3 and -2.5 gives -3. A NaN fails both
    // comparisons and so raises.
    const double arredondado = std::round(v);
    if (!(arredondado >= -limite && arredondado < limite))
        FalhaLeitura(origem, "número inteiro");
    return static_cast<std::int64_t>(arredondado);
}

QDate DataDeTexto(const QString& texto, const Value::Storage& origem)
{
    // A blank text gives the invalid QDate, which ValidoOuNulo stores as null. Otherwise the first
    // format yielding a valid date wins, and a text matching none raises.
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return QDate();
    for (const char* formato : {"dd/MM/yyyy", "dd.MM.yyyy", "yyyy-MM-dd"}) {
        const QDate data = QDate::fromString(t, QString::fromLatin1(formato));
        if (data.isValid())
            return data;
    }
    FalhaLeitura(origem, "data");
}

// Tries the explicit layouts, then ISO 8601 with milliseconds, and last a date alone, which gets
// midnight. A text that is none of these raises from DataDeTexto.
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
    return QDateTime(DataDeTexto(t, origem), QTime(0, 0));
}

}  // namespace

QString Value::AsString() const
{
    // Null reads as an empty text. The blob, the only kind left for the default, is decoded as
    // Windows-1252.
    switch (v_.index()) {
    case Indice<std::monostate>: return QString();
    case Indice<std::int32_t>: return QString::number(std::get<std::int32_t>(v_));
    case Indice<std::int64_t>: return QString::number(std::get<std::int64_t>(v_));
    case Indice<double>: return TextoDouble(std::get<double>(v_));
    case Indice<QString>: return std::get<QString>(v_);
    case Indice<Decimal>: return TextoDecimal(std::get<Decimal>(v_));
    case Indice<QDate>: return std::get<QDate>(v_).toString(FormatoData);
    case Indice<QTime>: return std::get<QTime>(v_).toString(FormatoHora);
    case Indice<QDateTime>: return std::get<QDateTime>(v_).toString(FormatoDataHora);
    default: return DecodificaWin1252(std::get<QByteArray>(v_));
    }
}

double Value::AsFloat() const
{
    // Null and blank text read as 0, while dates, times and blobs raise.
    switch (v_.index()) {
    case Indice<std::monostate>: return 0;
    case Indice<std::int32_t>: return std::get<std::int32_t>(v_);
    case Indice<std::int64_t>: return static_cast<double>(std::get<std::int64_t>(v_));
    case Indice<double>: return std::get<double>(v_);
    case Indice<QString>: return NumeroDeTexto(std::get<QString>(v_), v_);
    case Indice<Decimal>: return DoubleDeDecimal(std::get<Decimal>(v_));
    default: FalhaLeitura(v_, "número");
    }
}

std::int64_t Value::AsLargeInt() const
{
    // Never truncates: a double or decimal is rounded half away from zero, so 2.5 reads as 3. A
    // text must hold an integer exactly, so '2.5' raises, and a blank text reads as 0.
    switch (v_.index()) {
    case Indice<std::monostate>: return 0;
    case Indice<std::int32_t>: return std::get<std::int32_t>(v_);
    case Indice<std::int64_t>: return std::get<std::int64_t>(v_);
    case Indice<double>: return InteiroDeDouble(std::get<double>(v_), v_);
    case Indice<QString>:
        if (std::get<QString>(v_).trimmed().isEmpty())
            return 0;
        return InteiroDeTexto(std::get<QString>(v_), v_);
    case Indice<Decimal>: {
        const auto inteiro = ReescalaDecimal(std::get<Decimal>(v_), 0, Arredondamento::MeioLongeDoZero);
        if (!inteiro)
            FalhaLeitura(v_, "número inteiro");
        return inteiro->unscaled;
    }
    default: FalhaLeitura(v_, "número inteiro");
    }
}

std::int32_t Value::AsInteger() const
{
    // Reading 64 bits first lets the range check name the value, as with '3000000000', instead of
    // failing inside the text parse.
    const std::int64_t valor = AsLargeInt();
    if (valor < std::numeric_limits<std::int32_t>::min() || valor > std::numeric_limits<std::int32_t>::max())
        throw ErroConversao(QStringLiteral("O valor %1 não cabe num número inteiro de 32 bits.").arg(valor));
    return static_cast<std::int32_t>(valor);
}

QDate Value::AsDate() const
{
    // A timestamp gives its date and drops its time; numbers, times and blobs raise.
    switch (v_.index()) {
    case Indice<std::monostate>: return QDate();
    case Indice<QString>: return DataDeTexto(std::get<QString>(v_), v_);
    case Indice<QDate>: return std::get<QDate>(v_);
    case Indice<QDateTime>: return std::get<QDateTime>(v_).date();
    default: FalhaLeitura(v_, "data");
    }
}

QDateTime Value::AsDateTime() const
{
    // A date becomes that day at midnight.
    switch (v_.index()) {
    case Indice<std::monostate>: return QDateTime();
    case Indice<QString>: return DataHoraDeTexto(std::get<QString>(v_), v_);
    case Indice<QDate>: return QDateTime(std::get<QDate>(v_), QTime(0, 0));
    case Indice<QDateTime>: return std::get<QDateTime>(v_);
    default: FalhaLeitura(v_, "data e hora");
    }
}

QByteArray Value::AsBytes() const
{
    // Kinds other than null and blob go through their text, so 42 becomes the two bytes of '42'. A
    // character that Windows-1252 lacks raises.
    switch (v_.index()) {
    case Indice<std::monostate>: return QByteArray();
    case Indice<QByteArray>: return std::get<QByteArray>(v_);
    default: {
        const auto bytes = CodificaWin1252(AsString());
        if (!bytes)
            throw ErroConversao(QStringLiteral("O texto \"%1\" tem caracteres que o Windows-1252 não representa.")
                                    .arg(AsString()));
        return *bytes;
    }
    }
}

// ---- Writing a value into a field ----------------------------------------------------------

namespace {

bool TextoVazio(const Value& valor)
{
    return valor.storage().index() == Indice<QString> && std::get<QString>(valor.storage()).trimmed().isEmpty();
}

std::string TextoAscii(const QString& texto)
{
    return texto.trimmed().toStdString();
}

// The text is trimmed, then the formats are tried in order, the last one for texts with
// milliseconds.
std::optional<QTime> HoraDeTexto(const QString& texto)
{
    for (const char* formato : {"hh:mm:ss", "hh:mm", "hh:mm:ss.zzz"}) {
        const QTime hora = QTime::fromString(texto.trimmed(), QString::fromLatin1(formato));
        if (hora.isValid())
            return hora;
    }
    return std::nullopt;
}

// The exact decimal an integer or decimal value holds; empty for any other kind.
std::optional<Decimal> DecimalDoValor(const Value& valor)
{
    switch (valor.storage().index()) {
    case Indice<std::int32_t>: return Decimal{std::get<std::int32_t>(valor.storage()), 0};
    case Indice<std::int64_t>: return Decimal{std::get<std::int64_t>(valor.storage()), 0};
    case Indice<Decimal>: return std::get<Decimal>(valor.storage());
    default: return std::nullopt;
    }
}

bool Numerico(const Value& valor)
{
    const std::size_t i = valor.storage().index();
    return i == Indice<std::int32_t> || i == Indice<std::int64_t> || i == Indice<double> || i == Indice<Decimal>;
}

// The field's size is its scale. A text is rounded from its exact digits, so '1.005' at scale 2
// becomes 1.01, and a double is rounded from its shortest text. Integers and decimals are
// rescaled, and any other kind, such as a date, raises.
Value DecimalParaCampo(const Value& valor, const FieldDef& campo)
{
    const int escala = campo.size;
    std::optional<Decimal> resultado;
    switch (valor.storage().index()) {
    case Indice<QString>:
        resultado = DecimalDeTexto(TextoAscii(std::get<QString>(valor.storage())), escala,
                                   Arredondamento::MeioLongeDoZero);
        break;
    case Indice<double>:
        resultado = DecimalDeDouble(std::get<double>(valor.storage()), escala);
        break;
    default:
        if (const auto exato = DecimalDoValor(valor))
            resultado = ReescalaDecimal(*exato, escala, Arredondamento::MeioLongeDoZero);
    }
    if (!resultado)
        FalhaEscrita(valor, campo, "número decimal");
    return *resultado;
}

Value TempoParaCampo(const Value& valor, const FieldDef& campo)
{
    // A timestamp gives its time and drops its date. A text in none of HoraDeTexto's formats falls
    // through to the failure.
    switch (valor.storage().index()) {
    case Indice<QTime>: return valor;
    case Indice<QDateTime>: return std::get<QDateTime>(valor.storage()).time();
    case Indice<QString>:
        if (const auto hora = HoraDeTexto(std::get<QString>(valor.storage())))
            return *hora;
        [[fallthrough]];
    default: FalhaEscrita(valor, campo, "hora");
    }
}

// Null for the invalid dates and times Qt uses as "no value".
template <typename T>
Value ValidoOuNulo(const T& valor)
{
    return valor.isValid() ? Value(valor) : Value();
}

}  // namespace

QString CortaTexto(const QString& texto, int largura)
{
    // A width of zero or less sets no limit. Widths count UTF-16 units, so a character outside the
    // basic plane takes two: with width 3 and 'ab' followed by such a character, unit 2 is a high
    // surrogate and only 'ab' is kept.
    if (largura <= 0 || texto.size() <= largura)
        return texto;
    // Never keep half of a surrogate pair.
    const int corte = texto.at(largura - 1).isHighSurrogate() ? largura - 1 : largura;
    return texto.left(corte);
}

Value ParaCampo(const Value& valor, const FieldDef& campo)
{
    if (valor.IsNull())
        return valor;
    // A text field takes any value as text, cut to the field size rather than refused.
    if (campo.type == FieldType::String) {
        if (valor.storage().index() == Indice<QString>)
            return CortaTexto(std::get<QString>(valor.storage()), campo.size);
        return CortaTexto(valor.AsString(), campo.size);
    }
    // Blobs are handled before the blank-text check, so a blank text is encoded as bytes instead
    // of clearing the field.
    if (campo.type == FieldType::Blob)
        return valor.AsBytes();
    // An empty text clears a field that holds no text.
    if (TextoVazio(valor))
        return Value();
    switch (campo.type) {
    // The readers round, so 2.5 becomes 3 in an integer field, and an out-of-range value raises.
    case FieldType::Integer: return valor.AsInteger();
    case FieldType::LargeInt: return valor.AsLargeInt();
    case FieldType::Float: return valor.AsFloat();
    case FieldType::Decimal: return DecimalParaCampo(valor, campo);
    // An invalid date or timestamp is stored as null rather than as an invalid value.
    case FieldType::Date: return ValidoOuNulo(valor.AsDate());
    case FieldType::Time: return TempoParaCampo(valor, campo);
    case FieldType::TimeStamp: return ValidoOuNulo(valor.AsDateTime());
    default: return valor;
    }
}

// ---- The stored value equal to a value, for Locate -----------------------------------------

namespace {

// Unlike AsLargeInt, this never rounds. 2.0 and '2.0' give 2 and '1e3' gives 1000, but 2.5, '2.5',
// dates and other non-numeric kinds give empty.
std::optional<std::int64_t> InteiroExato(const Value& valor)
{
    switch (valor.storage().index()) {
    case Indice<double>: {
        const double v = std::get<double>(valor.storage());
        constexpr double limite = 9223372036854775808.0;   // 2^63
        if (!(v >= -limite && v < limite) || std::trunc(v) != v)
            return std::nullopt;
        return static_cast<std::int64_t>(v);
    }
    case Indice<QString>: {
        const auto d = DecimalDeTexto(TextoAscii(std::get<QString>(valor.storage())), 0, Arredondamento::Exato);
        if (!d)
            return std::nullopt;
        return d->unscaled;
    }
    default: {
        const auto d = DecimalDoValor(valor);
        if (!d)
            return std::nullopt;
        const auto inteiro = ReescalaDecimal(*d, 0, Arredondamento::Exato);
        if (!inteiro)
            return std::nullopt;
        return inteiro->unscaled;
    }
    }
}

std::optional<Value> DecimalExatoParaCampo(const Value& valor, const FieldDef& campo)
{
    // The conversion is exact at the field's scale, so a text must carry no nonzero digit past it.
    // A double counts only when its decimal at that scale converts back to the same double: 0.1 at
    // scale 2 gives 10, which reads back as 0.1, but 0.125 rounds to 0.13, which does not, so it
    // gives empty.
    const int escala = campo.size;
    std::optional<Decimal> resultado;
    switch (valor.storage().index()) {
    case Indice<QString>:
        resultado = DecimalDeTexto(TextoAscii(std::get<QString>(valor.storage())), escala, Arredondamento::Exato);
        break;
    case Indice<double>: {
        // The decimal whose nearest double this is.
        const double v = std::get<double>(valor.storage());
        resultado = DecimalDeDouble(v, escala);
        if (resultado && DoubleDeDecimal(*resultado) != v)
            resultado.reset();
        break;
    }
    default:
        if (const auto exato = DecimalDoValor(valor))
            resultado = ReescalaDecimal(*exato, escala, Arredondamento::Exato);
    }
    if (!resultado)
        return std::nullopt;
    return Value(*resultado);
}

std::optional<Value> DoubleExatoParaCampo(const Value& valor)
{
    switch (valor.storage().index()) {
    case Indice<std::int64_t>: {
        // An int64 counts only when the double holds it exactly, so 2^53 + 1 converts to 2^53 and
        // is refused. The limit check comes first because the largest int64 rounds up to 2^63,
        // which the cast back cannot hold.
        const std::int64_t v = std::get<std::int64_t>(valor.storage());
        const double d = static_cast<double>(v);
        constexpr double limite = 9223372036854775808.0;
        if (d >= limite || static_cast<std::int64_t>(d) != v)
            return std::nullopt;
        return Value(d);
    }
    case Indice<QString>:
        // A text gives its nearest double, the same value a Float field would store when written
        // with it.
        if (const auto d = DoubleDeTexto(std::get<QString>(valor.storage())))
            return Value(*d);
        return std::nullopt;
    default:
        // Other numeric kinds go through AsFloat; no other kind can equal a stored double.
        if (!Numerico(valor))
            return std::nullopt;
        return Value(valor.AsFloat());
    }
}

}  // namespace

// Brings a Locate key to the value a field would store, or gives empty when no stored value can
// equal it. Unlike ParaCampo it neither rounds nor truncates, so a text longer than a sized text
// field, or a number with digits the field cannot hold, gives empty.
std::optional<Value> ParaCampoExato(const Value& valor, const FieldDef& campo)
{
    if (valor.IsNull())
        return valor;
    if (campo.type == FieldType::String) {
        const QString texto = valor.AsString();
        if (campo.size > 0 && texto.size() > campo.size)
            return std::nullopt;
        return Value(texto);
    }
    // A blank text on a field other than text or blob stands for the null a write would have
    // stored. A text field has already kept it as text above.
    if (TextoVazio(valor) && campo.type != FieldType::Blob)
        return Value();
    switch (campo.type) {
    case FieldType::Integer: {
        const auto inteiro = InteiroExato(valor);
        if (!inteiro || *inteiro < std::numeric_limits<std::int32_t>::min()
            || *inteiro > std::numeric_limits<std::int32_t>::max())
            return std::nullopt;
        return Value(static_cast<std::int32_t>(*inteiro));
    }
    case FieldType::LargeInt: {
        const auto inteiro = InteiroExato(valor);
        if (!inteiro)
            return std::nullopt;
        return Value(*inteiro);
    }
    case FieldType::Float: return DoubleExatoParaCampo(valor);
    case FieldType::Decimal: return DecimalExatoParaCampo(valor, campo);
    case FieldType::Date:
        // A timestamp equals a date only at midnight.
        if (valor.storage().index() == Indice<QDateTime>
            && std::get<QDateTime>(valor.storage()).time() != QTime(0, 0))
            return std::nullopt;
        [[fallthrough]];
    // The remaining types reuse the write conversion, and any conversion failure means no stored
    // value can match.
    default:
        try {
            return ParaCampo(valor, campo);
        } catch (const ErroConversao&) {
            return std::nullopt;
        }
    }
}

// ---- Order and hash of stored values -------------------------------------------------------

namespace {

template <typename T>
int Ordem(const T& a, const T& b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

int OrdemDoubles(double a, double b)
{
    // NaN after every number, equal to itself: a strict weak order for sorting.
    if (std::isnan(a) || std::isnan(b))
        return std::isnan(a) == std::isnan(b) ? 0 : (std::isnan(a) ? 1 : -1);
    return Ordem(a, b);
}

std::size_t Mistura(std::size_t semente, std::size_t valor)
{
    // Folds valor into semente with shifts of semente, so the result depends on the order in which
    // values are mixed.
    return semente ^ (valor + 0x9e3779b97f4a7c15ULL + (semente << 6) + (semente >> 2));
}

}  // namespace

int Compara(const Value& a, const Value& b)
{
    if (a.IsNull() || b.IsNull())
        return a.IsNull() == b.IsNull() ? 0 : (a.IsNull() ? -1 : 1);
    const auto& va = a.storage();
    const auto& vb = b.storage();
    // Values of the same kind compare natively, and texts compare by UTF-16 code units, with case
    // counting.
    if (va.index() == vb.index()) {
        switch (va.index()) {
        case Indice<std::int32_t>: return Ordem(std::get<std::int32_t>(va), std::get<std::int32_t>(vb));
        case Indice<std::int64_t>: return Ordem(std::get<std::int64_t>(va), std::get<std::int64_t>(vb));
        case Indice<double>: return OrdemDoubles(std::get<double>(va), std::get<double>(vb));
        case Indice<QString>: {
            const int c = QString::compare(std::get<QString>(va), std::get<QString>(vb), Qt::CaseSensitive);
            return c < 0 ? -1 : (c > 0 ? 1 : 0);
        }
        case Indice<Decimal>: return ComparaDecimais(std::get<Decimal>(va), std::get<Decimal>(vb));
        case Indice<QDate>: return Ordem(std::get<QDate>(va), std::get<QDate>(vb));
        case Indice<QTime>: return Ordem(std::get<QTime>(va), std::get<QTime>(vb));
        case Indice<QDateTime>: return Ordem(std::get<QDateTime>(va), std::get<QDateTime>(vb));
        case Indice<QByteArray>: return Ordem(std::get<QByteArray>(va), std::get<QByteArray>(vb));
        default: return 0;
        }
    }
    // Values of different kinds: integers and decimals compare exactly as decimals, so a large
    // int64 is not rounded through a double. A double against another number compares as doubles,
    // and any other pair orders by kind, never by contents.
    const auto da = DecimalDoValor(a);
    const auto db = DecimalDoValor(b);
    if (da && db)
        return ComparaDecimais(*da, *db);
    if (Numerico(a) && Numerico(b))
        return OrdemDoubles(a.AsFloat(), b.AsFloat());
    return Ordem(va.index(), vb.index());
}

std::size_t Hash(const Value& valor)
{
    const auto& v = valor.storage();
    std::size_t h = 0;
    switch (v.index()) {
    case Indice<std::int32_t>: h = std::hash<std::int64_t>{}(std::get<std::int32_t>(v)); break;
    case Indice<std::int64_t>: h = std::hash<std::int64_t>{}(std::get<std::int64_t>(v)); break;
    case Indice<double>: {
        const double d = std::get<double>(v);
        // 0.0 and -0.0 compare equal, so -0.0 is hashed as 0.0.
        h = std::hash<double>{}(d == 0 ? 0.0 : d);
        break;
    }
    case Indice<QString>: h = qHash(std::get<QString>(v)); break;
    case Indice<Decimal>: {
        const Decimal& d = std::get<Decimal>(v);
        // A decimal hashes by unscaled value and scale, so equal amounts at different scales hash
        // apart. Values written to one decimal field share its scale, since DecimalParaCampo
        // rescales to the field size.
        h = Mistura(std::hash<std::int64_t>{}(d.unscaled), static_cast<std::size_t>(d.scale));
        break;
    }
    case Indice<QDate>: h = std::hash<qint64>{}(std::get<QDate>(v).toJulianDay()); break;
    case Indice<QTime>: h = std::hash<int>{}(std::get<QTime>(v).msecsSinceStartOfDay()); break;
    case Indice<QDateTime>: {
        const QDateTime& dt = std::get<QDateTime>(v);
        h = dt.isValid() ? std::hash<qint64>{}(dt.toMSecsSinceEpoch()) : 0;
        break;
    }
    case Indice<QByteArray>: h = qHash(std::get<QByteArray>(v)); break;
    default: break;
    }
    // Mixing in the kind index makes the same number hash differently as int32 and as int64.
    return Mistura(h, v.index());
}
