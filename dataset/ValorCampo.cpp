#include "dataset/ValorCampo.h"

#include "dataset/DecimalExato.h"
#include "platform/Erro.h"

#include <QHash>
#include <charconv>
#include <cmath>
#include <functional>
#include <limits>
#include <string>

namespace {

[[noreturn]] void FalhaConversao(const Value& valor, const FieldDef& campo, const char* tipo)
{
    throw ErroConversao(QStringLiteral("O valor \"%1\" não serve para o campo \"%2\" (%3).")
                            .arg(valor.asString(), campo.name, QString::fromUtf8(tipo)));
}

bool TextoVazio(const Value& valor)
{
    return valor.storage().index() == Indice<QString> && std::get<QString>(valor.storage()).trimmed().isEmpty();
}

std::string TextoAscii(const QString& texto)
{
    return texto.trimmed().toStdString();
}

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
std::optional<Decimal> DecimalExato(const Value& valor)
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
        if (const auto exato = DecimalExato(valor))
            resultado = ReescalaDecimal(*exato, escala, Arredondamento::MeioLongeDoZero);
    }
    if (!resultado)
        FalhaConversao(valor, campo, "número decimal");
    return *resultado;
}

Value TempoParaCampo(const Value& valor, const FieldDef& campo)
{
    switch (valor.storage().index()) {
    case Indice<QTime>: return valor;
    case Indice<QDateTime>: return std::get<QDateTime>(valor.storage()).time();
    case Indice<QString>:
        if (const auto hora = HoraDeTexto(std::get<QString>(valor.storage())))
            return *hora;
        [[fallthrough]];
    default: FalhaConversao(valor, campo, "hora");
    }
}

// Null for the invalid dates and times Qt uses as "no value".
template <typename T>
Value ValidoOuNulo(const T& valor)
{
    return valor.isValid() ? Value(valor) : Value();
}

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
        const auto d = DecimalExato(valor);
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
        if (resultado && resultado->toDouble() != v)
            resultado.reset();
        break;
    }
    default:
        if (const auto exato = DecimalExato(valor))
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
        const std::int64_t v = std::get<std::int64_t>(valor.storage());
        const double d = static_cast<double>(v);
        constexpr double limite = 9223372036854775808.0;
        if (d >= limite || static_cast<std::int64_t>(d) != v)
            return std::nullopt;
        return Value(d);
    }
    case Indice<QString>: {
        const std::string texto = TextoAscii(std::get<QString>(valor.storage()));
        std::string_view numero(texto);
        if (!numero.empty() && numero.front() == '+')
            numero.remove_prefix(1);
        double d = 0;
        const auto [fim, erro] = std::from_chars(numero.data(), numero.data() + numero.size(), d);
        if (numero.empty() || erro != std::errc() || fim != numero.data() + numero.size())
            return std::nullopt;
        return Value(d);
    }
    default:
        if (!Numerico(valor))
            return std::nullopt;
        return Value(valor.asFloat());
    }
}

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
    return semente ^ (valor + 0x9e3779b97f4a7c15ULL + (semente << 6) + (semente >> 2));
}

}  // namespace

QString CortaTexto(const QString& texto, int largura)
{
    if (largura <= 0 || texto.size() <= largura)
        return texto;
    // Never keep half of a surrogate pair.
    const int corte = texto.at(largura - 1).isHighSurrogate() ? largura - 1 : largura;
    return texto.left(corte);
}

Value ParaCampo(const Value& valor, const FieldDef& campo)
{
    if (valor.isNull())
        return valor;
    if (campo.type == FieldType::String) {
        if (valor.storage().index() == Indice<QString>)
            return CortaTexto(std::get<QString>(valor.storage()), campo.size);
        return CortaTexto(valor.asString(), campo.size);
    }
    if (campo.type == FieldType::Blob)
        return valor.asBytes();
    // An empty text clears a field that holds no text.
    if (TextoVazio(valor))
        return Value();
    switch (campo.type) {
    case FieldType::Integer: return valor.asInteger();
    case FieldType::LargeInt: return valor.asLargeInt();
    case FieldType::Float: return valor.asFloat();
    case FieldType::Decimal: return DecimalParaCampo(valor, campo);
    case FieldType::Date: return ValidoOuNulo(valor.asDate());
    case FieldType::Time: return TempoParaCampo(valor, campo);
    case FieldType::TimeStamp: return ValidoOuNulo(valor.asDateTime());
    default: return valor;
    }
}

std::optional<Value> ParaCampoExato(const Value& valor, const FieldDef& campo)
{
    if (valor.isNull())
        return valor;
    if (campo.type == FieldType::String) {
        const QString texto = valor.asString();
        if (campo.size > 0 && texto.size() > campo.size)
            return std::nullopt;
        return Value(texto);
    }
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
    default:
        try {
            return ParaCampo(valor, campo);
        } catch (const ErroConversao&) {
            return std::nullopt;
        }
    }
}

int Compara(const Value& a, const Value& b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull() ? 0 : (a.isNull() ? -1 : 1);
    const auto& va = a.storage();
    const auto& vb = b.storage();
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
    const auto da = DecimalExato(a);
    const auto db = DecimalExato(b);
    if (da && db)
        return ComparaDecimais(*da, *db);
    if (Numerico(a) && Numerico(b))
        return OrdemDoubles(a.asFloat(), b.asFloat());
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
        h = std::hash<double>{}(d == 0 ? 0.0 : d);
        break;
    }
    case Indice<QString>: h = qHash(std::get<QString>(v)); break;
    case Indice<Decimal>: {
        const Decimal& d = std::get<Decimal>(v);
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
    return Mistura(h, v.index());
}
