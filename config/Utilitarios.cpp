#include "config/Utilitarios.h"

#include "platform/Ajuda.h"
#include "platform/Caminhos.h"
#include "platform/Erro.h"
#include "platform/Mensagens.h"
#include "platform/Versao.h"

#include <QDate>
#include <QFileInfo>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace {

constexpr int digitosSignificativos = 18;

// The exact value of `valor` rounded to 18 significant digits, as the digits and the decimal
// exponent of the first one. std::to_chars is exact and ignores the process locale.
struct Decimal18 {
    std::string digitos;  // 18 digits, the first non-zero
    int expoente;         // value = 0.d1d2...d18 * 10^(expoente + 1)
};

Decimal18 decimal18(double magnitude)
{
    char texto[64];
    const auto fim = std::to_chars(texto, texto + sizeof texto, magnitude, std::chars_format::scientific,
                                   digitosSignificativos - 1).ptr;
    // "d.ddddddddddddddddde±xx"
    const std::string s(texto, fim);
    const auto e = s.find('e');
    Decimal18 d;
    d.digitos = s.substr(0, 1) + s.substr(2, e - 2);
    d.expoente = std::atoi(s.c_str() + e + 1);
    return d;
}

// The double nearest to the decimal `digitos` times 10 to the `expoente`, negative when asked.
// The text is built by appending only: GCC 12 takes a prefix inserted before a temporary string
// for an overlapping copy (-Wrestrict) in optimised builds.
double leDecimal(bool negativo, const std::string& digitos, int expoente)
{
    std::string texto = negativo ? "-" : "";
    texto += digitos;
    texto += 'e';
    texto += std::to_string(expoente);
    double valor = 0;
    std::from_chars(texto.data(), texto.data() + texto.size(), valor, std::chars_format::scientific);
    return valor;
}

} // namespace

double Arredonda(double Valor, std::int32_t Casas)
{
    if (!std::isfinite(Valor) || Valor == 0)
        return Valor == 0 ? 0.0 : Valor;
    const int casas = std::clamp<std::int32_t>(Casas, 0, digitosSignificativos);
    const Decimal18 d = decimal18(std::fabs(Valor));

    // How many of the 18 digits lie before the cut after the `casas`-th decimal.
    const int mantidos = d.expoente + 1 + casas;
    if (mantidos >= digitosSignificativos)
        return leDecimal(Valor < 0, d.digitos, d.expoente - 17);
    if (mantidos < 0)
        return 0.0;

    // Halves and above go away from zero: one unit more in the last kept decimal.
    unsigned long long inteiro = 0;
    for (int i = 0; i < mantidos; ++i)
        inteiro = inteiro * 10 + (d.digitos[i] - '0');
    if (d.digitos[mantidos] >= '5')
        ++inteiro;
    if (inteiro == 0)
        return 0.0;
    return leDecimal(Valor < 0, std::to_string(inteiro), -casas);
}

std::uint16_t UltimoDiaMes(std::uint16_t Mes, std::uint16_t AnoRef)
{
    // Day 1 of the next month, one day back: December, month 0 and months above 12 all land
    // on a 31 December.
    const int proximoMes = Mes + 1;
    const int ano = proximoMes > 12 ? AnoRef + 1 : AnoRef;
    if (ano < 1 || ano > 9999)
        throw ErroConversao(QString::fromUtf8("Data inválida: o ano %1 está fora do intervalo de 1 a 9999.").arg(ano));
    if (Mes >= 1 && Mes <= 11)
        return static_cast<std::uint16_t>(QDate(ano, Mes, 1).daysInMonth());
    return 31;
}

QString VersaoExe() { return VersaoPrograma(); }

void AbreAjuda(const QString& Topico)
{
    const QString arquivo = LocalizaArquivoSemCaixa(PastaPrograma(), "TAVO_HELP_ENSINO.chm");
    if (QFileInfo::exists(arquivo)) {
        ExibeTopicoAjuda(arquivo + Topico);
        return;
    }
    MostraMensagem(QString::fromUtf8("O Arquivo de Ajuda do Módulo Ensino (TAVO_HELP_ENSINO.chm), \r\n"
                                     "Não foi Encontrado, uma Atualização do Item \"Arquivo de Ajuda do "
                                     "Módulo Ensino\"."),
                   "Arquivo de Ajuda", IconeMensagem::Aviso);
}
