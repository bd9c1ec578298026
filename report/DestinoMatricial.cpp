#include "report/DestinoMatricial.h"

#include "report/LinhasTexto.h"

#include <QRegularExpression>
#include <QStringEncoder>
#include <algorithm>
#include <cmath>

namespace {
constexpr char kEsc = '\x1b';
constexpr double kCaracteresPorPolegada = 10;
// ESC J feeds the paper in 180ths of an inch; a line feed at 6 lines per inch is 30 of them.
constexpr int kAvancoPorPolegada = 180;
constexpr int kAvancoPorLinha = kAvancoPorPolegada / 6;
// ESC $ places the head in 60ths of an inch from the left margin.
constexpr int kPosicoesPorPolegada = 60;

QByteArray Bytes(std::initializer_list<char> bytes) { return QByteArray(bytes.begin(), qsizetype(bytes.size())); }

int Polegadas(double mm, int unidades) { return int(std::lround(mm / 25.4 * unidades)); }

// The pitches the printer has, with the commands that select them: pica, elite, 15 cpi,
// condensed pica and condensed elite.
struct Passo {
    double caracteresPorPolegada;
    QByteArray comando;
};

const Passo& PassoDe(const FonteRelatorio& fonte)
{
    static const std::vector<Passo> passos = {
        {10, QByteArray("\x12\x1bP", 3)},  {12, QByteArray("\x12\x1bM", 3)},
        {15, QByteArray("\x12\x1bg", 3)},  {17.14, QByteArray("\x1bP\x0f", 3)},
        {20, QByteArray("\x1bM\x0f", 3)},
    };
    static const QRegularExpression cpi(QStringLiteral("(\\d+)\\s*cpi"), QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = cpi.match(fonte.nome);
    const double pedido = m.hasMatch() ? m.captured(1).toDouble() : kCaracteresPorPolegada;
    return *std::min_element(passos.cbegin(), passos.cend(), [&](const Passo& a, const Passo& b) {
        return std::abs(a.caracteresPorPolegada - pedido) < std::abs(b.caracteresPorPolegada - pedido);
    });
}

QByteArray Pc850(const QString& texto)
{
    QStringEncoder codificador("IBM850");
    QByteArray bytes = codificador.encode(texto);
    // Letters the table lacks would come out as control codes; they print as "?".
    for (char& c : bytes)
        if (static_cast<unsigned char>(c) < 0x20 || c == '\x7f')
            c = '?';
    return bytes;
}
} // namespace

DestinoMatricial::DestinoMatricial(Entrega entrega) : entrega_(std::move(entrega)) {}

void DestinoMatricial::Inicia(const QString&, int)
{
    // Reset; the PC850 table assigned to table 1 and selected; 10 cpi; 1/6-inch line spacing.
    bytes_ = QByteArray("\x1b@", 2) + QByteArray("\x1b(t\x03\x00\x01\x03\x00", 8) + QByteArray("\x1bt\x01", 3)
        + QByteArray("\x1bP", 2) + QByteArray("\x1b" "2", 2);
}

void DestinoMatricial::RecebePagina(const PaginaRelatorio& pagina)
{
    // The sheet is loaded with the head at its first line; the paper then moves forward only.
    int cabeca = -1;
    for (const LinhaTextos& linha : LinhasDaPagina(pagina)) {
        const int topo = Polegadas(TopoDaLinha(linha), kAvancoPorPolegada);
        if (cabeca >= 0 && topo > cabeca) {
            const int avanco = topo - cabeca;
            bytes_ += QByteArray(avanco / kAvancoPorLinha, '\n');
            if (avanco % kAvancoPorLinha)
                bytes_ += Bytes({kEsc, 'J', char(avanco % kAvancoPorLinha)});
        }
        cabeca = std::max(cabeca, topo);

        double livre = 0;   // where the last text of the line ended, in head positions
        for (const TextoPagina* t : linha) {
            const Passo& passo = PassoDe(t->fonte);
            // As on paper, a text is cut where its box ends (a right-aligned one keeps its end);
            // a figure never is.
            QString texto = t->texto;
            const auto cabem = qsizetype(t->caixa.width() / 25.4 * passo.caracteresPorPolegada + 1e-6);
            if (t->recorta && !t->numero && texto.size() > cabem)
                texto = t->alinhamento == Alinhamento::Direita ? texto.right(cabem) : texto.left(cabem);
            const double larguraMm = texto.size() * 25.4 / passo.caracteresPorPolegada;
            double inicioMm = t->caixa.left();
            if (t->alinhamento == Alinhamento::Direita)
                inicioMm = t->caixa.right() - larguraMm;
            else if (t->alinhamento == Alinhamento::Centro)
                inicioMm = t->caixa.center().x() - larguraMm / 2;
            // A text never prints over the one before it.
            int posicao = std::max(0, Polegadas(inicioMm, kPosicoesPorPolegada));
            if (posicao < livre)
                posicao = int(std::ceil(livre));
            livre = posicao + texto.size() * double(kPosicoesPorPolegada) / passo.caracteresPorPolegada;

            bytes_ += passo.comando;
            bytes_ += Bytes({kEsc, t->fonte.negrito ? 'E' : 'F'});
            bytes_ += Bytes({kEsc, '$', char(posicao % 256), char(posicao / 256)});
            bytes_ += Pc850(texto);
        }
        bytes_ += '\r';
    }
    bytes_ += '\f';
}

void DestinoMatricial::Termina() { entrega_(bytes_); }
