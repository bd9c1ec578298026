#pragma once
// Exact arithmetic on scaled decimals in 64-bit integers: changing scale, comparing values of
// different scales, summing. Overflow of the 64-bit unscaled value is reported as an empty
// result, never wrapped. Decimals from and to text or double are in ValorCampo.h.

#include "dataset/Value.h"

#include <cstdint>
#include <optional>

enum class Arredondamento {
    Exato,               // digits that do not fit the scale must be zeros, or there is no result
    MeioLongeDoZero,     // halves go away from zero
};

// The decimal of the given magnitude and sign; empty beyond the int64 range (2^63 fits only
// when negative).
std::optional<Decimal> DecimalComSinal(std::uint64_t magnitude, bool negativo, int escala);

// The same value at another scale.
std::optional<Decimal> ReescalaDecimal(const Decimal& valor, int escala, Arredondamento modo);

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
