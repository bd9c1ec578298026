#pragma once
// Exact arithmetic on scaled decimals: reading decimal text, changing scale, comparing values
// of different scales. Overflow of the 64-bit unscaled value is reported as an empty result,
// never wrapped.

#include "dataset/Value.h"

#include <cstdint>
#include <optional>
#include <string_view>

enum class Arredondamento {
    Exato,               // digits that do not fit the scale must be zeros, or there is no result
    MeioLongeDoZero,     // halves go away from zero
};

// Reads "[+-]digits[.digits][e[+-]digits]" (no blanks) as a decimal of the given scale.
std::optional<Decimal> DecimalDeTexto(std::string_view texto, int escala, Arredondamento modo);

// The same value at another scale.
std::optional<Decimal> ReescalaDecimal(const Decimal& valor, int escala, Arredondamento modo);

// The decimal of the given scale nearest the double (halves away from zero, taking the double
// as the shortest decimal text that reads back as it); empty when the double is not finite or
// does not fit.
std::optional<Decimal> DecimalDeDouble(double valor, int escala);

// A sum of 64-bit integers kept exactly even where a partial sum leaves the 64-bit range: only
// the total has to fit.
class SomaInteira {
public:
    void Soma(std::int64_t parcela);
    // Empty when the total does not fit in 64 bits.
    std::optional<std::int64_t> Total() const;

private:
    std::uint64_t resto_ = 0;   // the sum modulo 2^64
    std::int64_t voltas_ = 0;   // whole turns of 2^64: sum = voltas_ × 2^64 + resto_
};

// -1, 0 or 1, exactly, whatever the two scales.
int ComparaDecimais(const Decimal& a, const Decimal& b);

// The shortest decimal text that reads back as the same double: plain notation for ordinary
// magnitudes, exponent notation only for very large or very small ones; -0 gives "0".
QString TextoDouble(double valor);
