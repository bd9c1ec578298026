#include "dataset/DecimalExato.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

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

// The magnitude of an int64 with its sign, as a decimal can carry it: up to 2^63 when negative.
std::optional<Decimal> ComSinal(std::uint64_t magnitude, bool negativo, int escala)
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

std::uint64_t Magnitude(std::int64_t v)
{
    return v < 0 ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
}

}  // namespace

std::optional<Decimal> DecimalDeTexto(std::string_view texto, int escala, Arredondamento modo)
{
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
    if (deslocamento >= 0) {
        if (static_cast<long long>(digitos.size()) + deslocamento > 19)
            return std::nullopt;
        digitos.append(static_cast<std::size_t>(deslocamento), '0');
        std::uint64_t magnitude = 0;
        for (char c : digitos)
            magnitude = magnitude * 10 + static_cast<unsigned>(c - '0');
        return ComSinal(magnitude, negativo, escala);
    }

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
        return ComSinal(magnitude, negativo, escala);
    }
    if (!descartadoComZerosAntes && descartados.front() >= '5')
        magnitude += 1;
    return ComSinal(magnitude, negativo, escala);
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
        return ComSinal(magnitude * fator, negativo, escala);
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
    return ComSinal(quociente, negativo, escala);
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

QString TextoDouble(double valor)
{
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
