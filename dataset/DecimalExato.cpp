#include "dataset/DecimalExato.h"

#include <cstdint>

namespace {

// 10^0 .. 10^19: every power of ten an unsigned 64-bit integer holds. A decimal's magnitude is
// at most 2^63, below 10^19, so nineteen digits always suffice.
constexpr int MaiorExpoente64 = 19;
constexpr std::uint64_t MaiorMagnitude = std::uint64_t{1} << 63;   // of the most negative int64

std::uint64_t PotenciaDez(int expoente)
{
    std::uint64_t p = 1;
    for (int i = 0; i < expoente; ++i)
        p *= 10;
    return p;
}

std::uint64_t Magnitude(std::int64_t v)
{
    return v < 0 ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
}

}  // namespace

std::optional<Decimal> DecimalComSinal(std::uint64_t magnitude, bool negativo, int escala)
{
    if (negativo) {
        if (magnitude > MaiorMagnitude)
            return std::nullopt;
        // Unsigned negation wraps into the two's complement the conversion takes back exactly.
        return Decimal{static_cast<std::int64_t>(0 - magnitude), escala};
    }
    if (magnitude > MaiorMagnitude - 1)
        return std::nullopt;
    return Decimal{static_cast<std::int64_t>(magnitude), escala};
}

std::optional<Decimal> ReescalaDecimal(const Decimal& valor, int escala, Arredondamento modo)
{
    const bool negativo = valor.unscaled < 0;
    const std::uint64_t magnitude = Magnitude(valor.unscaled);
    const int diferenca = escala - valor.scale;
    if (diferenca >= 0) {
        if (magnitude == 0)
            return Decimal{0, escala};
        if (diferenca > MaiorExpoente64)
            return std::nullopt;
        const std::uint64_t fator = PotenciaDez(diferenca);
        if (magnitude > MaiorMagnitude / fator)
            return std::nullopt;
        return DecimalComSinal(magnitude * fator, negativo, escala);
    }
    const int cortados = -diferenca;
    if (cortados > MaiorExpoente64) {
        if (magnitude != 0 && modo == Arredondamento::Exato)
            return std::nullopt;
        return Decimal{0, escala};   // far below half of the last place kept
    }
    const std::uint64_t divisor = PotenciaDez(cortados);
    std::uint64_t quociente = magnitude / divisor;
    const std::uint64_t resto = magnitude % divisor;
    if (resto != 0) {
        if (modo == Arredondamento::Exato)
            return std::nullopt;
        if (resto >= divisor - resto)   // twice the remainder reaches the divisor: half or more
            quociente += 1;
    }
    return DecimalComSinal(quociente, negativo, escala);
}

void SomaInteira::Soma(std::int64_t parcela)
{
    const std::uint64_t anterior = resto_;
    resto_ += static_cast<std::uint64_t>(parcela);   // unsigned: wraps modulo 2^64
    if (parcela >= 0 && resto_ < anterior)
        ++voltas_;
    else if (parcela < 0 && resto_ > anterior)
        --voltas_;
}

std::optional<std::int64_t> SomaInteira::Total() const
{
    const bool metadeDeCima = resto_ >= MaiorMagnitude;
    if ((voltas_ == 0 && !metadeDeCima) || (voltas_ == -1 && metadeDeCima))
        return static_cast<std::int64_t>(resto_);
    return std::nullopt;
}

int ComparaDecimais(const Decimal& a, const Decimal& b)
{
    if (a.scale == b.scale)
        return a.unscaled < b.unscaled ? -1 : (a.unscaled > b.unscaled ? 1 : 0);
    // Bring the finer one to the coarser scale: integer quotient first, the remainder decides ties.
    const bool aMaisFino = a.scale > b.scale;
    const Decimal& fino = aMaisFino ? a : b;
    const Decimal& grosso = aMaisFino ? b : a;
    const int diferenca = fino.scale - grosso.scale;
    // A quotient by 10^19 or more is 0: |fino| is at most 2^63.
    std::int64_t quociente = 0;
    std::int64_t resto = fino.unscaled;
    if (diferenca < MaiorExpoente64) {
        const auto divisor = static_cast<std::int64_t>(PotenciaDez(diferenca));
        quociente = fino.unscaled / divisor;
        resto = fino.unscaled % divisor;
    }
    int resultado;   // fino compared with grosso
    if (quociente != grosso.unscaled)
        resultado = quociente < grosso.unscaled ? -1 : 1;
    else
        resultado = resto < 0 ? -1 : (resto > 0 ? 1 : 0);
    return aMaisFino ? resultado : -resultado;
}
