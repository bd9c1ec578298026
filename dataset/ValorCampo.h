#pragma once
// Every conversion of a value, in one place: the exact forms of numbers as text and as
// decimals, what a value reads as in another type (Value::AsString and the like, defined with
// these), what it becomes when written into a field, the exact form Locate looks it up in, and
// the order and hash of stored values.
//
// A field always stores one representation: Integer an int32, LargeInt an int64, Float a
// double, String a QString, Decimal a Decimal of the field's scale, Date a QDate, Time a
// QTime, TimeStamp a QDateTime, Blob a QByteArray, or null. Comparing and hashing stored
// values of one field therefore never mixes representations.

#include "dataset/ClientDataSet.h"
#include "dataset/DecimalExato.h"
#include "dataset/Value.h"

#include <cstddef>
#include <optional>
#include <string_view>

// ---- Numbers and their texts --------------------------------------------------------------

// Reads "[+-]digits[.digits][e[+-]digits]" (no blanks) as a decimal of the given scale.
std::optional<Decimal> DecimalDeTexto(std::string_view texto, int escala, Arredondamento modo);

// The decimal of the given scale nearest the double (halves away from zero, taking the double
// as the shortest decimal text that reads back as it); empty when the double is not finite or
// does not fit.
std::optional<Decimal> DecimalDeDouble(double valor, int escala);

// Plain text with `scale` decimals and a point: "-0.01", "999999999999.99".
QString TextoDecimal(const Decimal& valor);

// The double nearest to the exact value.
double DoubleDeDecimal(const Decimal& valor);

// The shortest decimal text that reads back as the same double: plain notation for ordinary
// magnitudes, exponent notation only for very large or very small ones; -0 gives "0".
QString TextoDouble(double valor);

// The double a whole text reads as, blanks around it and a leading "+" allowed, correctly
// rounded whatever the locale; empty when it is no number (an empty text is none).
std::optional<double> DoubleDeTexto(const QString& texto);

// ---- Writing into a field -----------------------------------------------------------------

// The value as the field stores it: converted to the field's type (numbers rounded where the
// type asks: half away from zero), a text cut to the field's width in characters, an empty
// text written to a field that is not textual giving null. Raises ErroConversao when the
// value has no such form.
Value ParaCampo(const Value& valor, const FieldDef& campo);

// The stored value equal to `valor`, if the field's type can hold it exactly; empty when no
// stored value can equal it (a fraction for an integer field, a text longer than the field,
// a text that is no number for a numeric field).
std::optional<Value> ParaCampoExato(const Value& valor, const FieldDef& campo);

// A text cut to `largura` characters (no cut when `largura` is not positive).
QString CortaTexto(const QString& texto, int largura);

// ---- Order and hash of stored values ------------------------------------------------------

// Order of two values: null first; integers and decimals exactly by value, doubles by value,
// texts by UTF-16 code units (case counts), dates and times chronologically. -1, 0 or 1.
int Compara(const Value& a, const Value& b);

// Hash consistent with equality of stored values (0.0 and -0.0 hash alike).
std::size_t Hash(const Value& valor);
