#pragma once
// How a field of each type holds its value: the conversion of what code writes into it, the
// exact conversion used by lookups, and the order and hash of stored values.
//
// A field always stores one representation: Integer an int32, LargeInt an int64, Float a
// double, String a QString, Decimal a Decimal of the field's scale, Date a QDate, Time a
// QTime, TimeStamp a QDateTime, Blob a QByteArray, or null. Comparing and hashing stored
// values of one field therefore never mixes representations.

#include "dataset/ClientDataSet.h"
#include "dataset/Value.h"

#include <cstddef>
#include <optional>
#include <type_traits>
#include <variant>

template <typename T, typename Variante>
struct IndiceNaVariante;

template <typename T, typename... Tipos>
struct IndiceNaVariante<T, std::variant<Tipos...>> {
    static constexpr std::size_t valor = [] {
        std::size_t indice = 0;
        ((std::is_same_v<T, Tipos> ? false : (++indice, true)) && ...);
        return indice;
    }();
};

// Position of T among the alternatives of Value::Storage, for switches over a value's kind.
template <typename T>
constexpr std::size_t Indice = IndiceNaVariante<T, Value::Storage>::valor;

// The value as the field stores it: converted to the field's type (numbers rounded where the
// type asks: half away from zero), a text cut to the field's width in characters, an empty
// text written to a field that is not textual giving null. Raises ErroConversao when the
// value has no such form.
Value ParaCampo(const Value& valor, const FieldDef& campo);

// The stored value equal to `valor`, if the field's type can hold it exactly; empty when no
// stored value can equal it (a fraction for an integer field, a text longer than the field,
// a text that is no number for a numeric field).
std::optional<Value> ParaCampoExato(const Value& valor, const FieldDef& campo);

// Order of two values: null first; integers and decimals exactly by value, doubles by value,
// texts by UTF-16 code units (case counts), dates and times chronologically. -1, 0 or 1.
int Compara(const Value& a, const Value& b);

// Hash consistent with equality of stored values (0.0 and -0.0 hash alike).
std::size_t Hash(const Value& valor);

// A text cut to `largura` characters (no cut when `largura` is not positive).
QString CortaTexto(const QString& texto, int largura);
