/*
 * Turns numbers and field values into the text that report components print. FormataNumero splits
 * a display format into sections at semicolons outside quotes, reads each section into a Secao,
 * and Aplica renders the value's magnitude through the chosen section with the locale's
 * separators. Both the minus sign and the zero section depend on whether the value rounds to zero
 * at the positive section's decimals. TextoExibicao sends numbers down that path when a format is
 * given and prints other values directly.
 */
#include "report/FormatoExibicao.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace {

// One section of a format: the literal texts around the digit places and what the places ask.
struct Secao {
    QString prefixo;
    QString sufixo;
    // Counts the '0' places before the point: "00.#" asks for two.
    int digitosInteirosMinimos = 0;
    // Position of the last '0' after the point, so "0.0#0" gives 3 here and 3 maximum.
    int decimaisMinimos = 0;
    int decimaisMaximos = 0;
    // Set by a ',' before the point only; a ',' after it is ignored.
    bool agrupa = false;
};

bool EhLugarDigito(QChar c)
{
    return c == u'0' || c == u'#' || c == u'.' || c == u',';
}

// Semicolons inside quotes stay in the section, and the quote marks are kept so that Interpreta
// can strip them. An empty format yields one empty section.
QStringList SeparaSecoes(const QString& formato)
{
    QStringList secoes;
    QString atual;
    QChar aspa;
    for (const QChar c : formato) {
        if (!aspa.isNull()) {
            if (c == aspa)
                aspa = QChar();
            atual += c;
        } else if (c == u'"' || c == u'\'') {
            aspa = c;
            atual += c;
        } else if (c == u';') {
            secoes << atual;
            atual.clear();
        } else {
            atual += c;
        }
    }
    secoes << atual;
    return secoes;
}

// Digit places are read only until the first other character after them; any later '0' or '#' goes
// into the suffix. For example, "0.00 %" gives one integer digit, two decimals and the suffix "
// %".
Secao Interpreta(const QString& texto)
{
    Secao s;
    bool noNumero = false, depoisDoNumero = false, depoisDoPonto = false;
    QChar aspa;
    for (const QChar c : texto) {
        if (!aspa.isNull()) {
            if (c == aspa)
                aspa = QChar();
            else
                (noNumero || depoisDoNumero ? s.sufixo : s.prefixo) += c;
            continue;
        }
        if (c == u'"' || c == u'\'') {
            aspa = c;
            continue;
        }
        if (EhLugarDigito(c) && !depoisDoNumero) {
            noNumero = true;
            if (c == u'.')
                depoisDoPonto = true;
            else if (c == u',')
                s.agrupa = s.agrupa || !depoisDoPonto;
            else if (depoisDoPonto) {
                ++s.decimaisMaximos;
                if (c == u'0')
                    s.decimaisMinimos = s.decimaisMaximos;
            } else if (c == u'0') {
                ++s.digitosInteirosMinimos;
            }
            continue;
        }
        if (noNumero)
            depoisDoNumero = true;
        (depoisDoNumero ? s.sufixo : s.prefixo) += c;
    }
    return s;
}

// Inserts the separator before each digit whose remaining count is a multiple of three: "1234567"
// becomes "1.234.567".
QString Agrupa(const QString& digitos, const QString& separador)
{
    QString resultado;
    const int n = digitos.size();
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            resultado += separador;
        resultado += digitos[i];
    }
    return resultado;
}

QString Aplica(const Secao& s, double valorAbsoluto, const QLocale& local)
{
    // Uses 'f' notation, so the point is always '.' and there is no sign, since the value is
    // absolute.
    QString fixo = QString::number(valorAbsoluto, 'f', s.decimaisMaximos);
    QString inteiros = fixo.section(u'.', 0, 0);
    QString decimais = fixo.section(u'.', 1);
    // With "0.0#", 2.5 becomes "2.50", which trims to "2.5", but 2 stays "2.0".
    while (decimais.size() > s.decimaisMinimos && decimais.endsWith(u'0'))
        decimais.chop(1);
    // With "#.##", 0.5 prints as ".5", or ",5" in a comma locale.
    if (inteiros == QLatin1String("0") && s.digitosInteirosMinimos == 0)
        inteiros.clear();
    while (inteiros.size() < s.digitosInteirosMinimos)
        inteiros.prepend(u'0');
    if (s.agrupa)
        inteiros = Agrupa(inteiros, local.groupSeparator());
    QString numero = inteiros;
    if (!decimais.isEmpty())
        numero += local.decimalPoint() + decimais;
    return s.prefixo + numero + s.sufixo;
}

bool ArredondaParaZero(double valorAbsoluto, int decimais)
{
    const QString fixo = QString::number(valorAbsoluto, 'f', decimais);
    // 0.004 at two decimals gives "0.00", which has no nonzero digit, so it counts as zero.
    return std::none_of(fixo.cbegin(), fixo.cend(), [](QChar c) { return c >= u'1' && c <= u'9'; });
}

} // namespace

QString FormataNumero(double valor, const QString& formato, const QLocale& local)
{
    const QStringList textos = SeparaSecoes(formato);
    const Secao positiva = Interpreta(textos[0]);
    const double absoluto = std::fabs(valor);

    // The zero section is used only when it exists and is not empty.
    if (textos.size() >= 3 && !textos[2].isEmpty()) {
        const Secao zero = Interpreta(textos[2]);
        if (ArredondaParaZero(absoluto, positiva.decimaisMaximos))
            return Aplica(zero, 0, local);
    }
    // A value that rounds to zero prints without a sign.
    if (valor < 0 && !ArredondaParaZero(absoluto, positiva.decimaisMaximos)) {
        if (textos.size() >= 2 && !textos[1].isEmpty())
            return Aplica(Interpreta(textos[1]), absoluto, local);
        // Without a negative section, the locale's sign goes before the whole text, prefix
        // included.
        return local.negativeSign() + Aplica(positiva, absoluto, local);
    }
    return Aplica(positiva, absoluto, local);
}

bool EhNumero(const Value& valor)
{
    const auto& s = valor.storage();
    return std::holds_alternative<std::int32_t>(s) || std::holds_alternative<std::int64_t>(s)
        || std::holds_alternative<double>(s) || std::holds_alternative<Decimal>(s);
}

QString TextoExibicao(const Value& valor, const QString& formato, const QLocale& local)
{
    const auto& s = valor.storage();
    // Byte arrays print as nothing.
    if (valor.IsNull() || std::holds_alternative<QByteArray>(s))
        return {};
    if (EhNumero(valor)) {
        if (!formato.isEmpty())
            return FormataNumero(valor.AsFloat(), formato, local);
        if (std::holds_alternative<double>(s)) {
            QLocale semGrupos = local;
            semGrupos.setNumberOptions(QLocale::OmitGroupSeparator);
            // Up to 15 significant digits, with no group separators.
            return semGrupos.toString(std::get<double>(s), 'g', 15);
        }
        // Integers and exact decimals keep their own digits, and only the point is localised.
        return valor.AsString().replace(u'.', local.decimalPoint());
    }
    if (const auto* data = std::get_if<QDate>(&s))
        return local.toString(*data, QLocale::ShortFormat);
    if (const auto* momento = std::get_if<QDateTime>(&s))
        return local.toString(*momento, QLocale::ShortFormat);
    return valor.AsString();
}
