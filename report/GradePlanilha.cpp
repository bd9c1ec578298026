#include "report/GradePlanilha.h"

#include <QMap>
#include <algorithm>
#include <cmath>
#include <set>

namespace {
// Positions closer than this are one row or one column.
constexpr double kToleranciaMm = 0.5;
// Amounts whose right edges lie closer than this stand in one column.
constexpr double kToleranciaValoresMm = 1.5;
// No column is made narrower than this: a text whose anchor falls closer to a column edge
// goes to that edge's column.
constexpr double kColunaMinimaMm = 4;
// Spreadsheet programs measure columns in characters of about 1.9 mm.
constexpr double kMmPorCaractere = 1.9;

// The span on paper of the amounts of one column: from the left of their boxes to their right
// edges. Amounts of different bands may overlap on paper; `esquerda` is where the column
// starts in the sheet, at the earliest where the one before it ends.
struct ColunaValores {
    double inicio;
    double fim;
    double esquerda = 0;
};

double Arredonda(double mm) { return std::round(mm / kToleranciaMm) * kToleranciaMm; }

double Ancora(const TextoPagina& t)
{
    switch (t.alinhamento) {
    case Alinhamento::Direita: return Arredonda(t.caixa.right());
    case Alinhamento::Centro: return Arredonda(t.caixa.center().x());
    case Alinhamento::Esquerda: break;
    }
    return Arredonda(t.caixa.left());
}
} // namespace

int CasasDecimais(const QString& formatoExibicao)
{
    const QString positivo = formatoExibicao.section(u';', 0, 0);
    const qsizetype ponto = positivo.indexOf(u'.');
    int casas = 0;
    for (qsizetype i = ponto + 1; ponto >= 0 && i < positivo.size() && (positivo[i] == u'0' || positivo[i] == u'#'); ++i)
        ++casas;
    return casas;
}

double Armazenado(double numero, const QString& formatoExibicao)
{
    const double escala = std::pow(10.0, std::max(2, CasasDecimais(formatoExibicao)));
    return std::round(numero * escala) / escala;
}

void GradePlanilha::Acrescenta(const PaginaRelatorio& pagina)
{
    larguraPapel_ = std::max(larguraPapel_, pagina.tamanho.width());
    std::vector<const TextoPagina*> textos;
    for (const ElementoPagina& elemento : pagina.elementos)
        if (const auto* t = std::get_if<TextoPagina>(&elemento); t && !t->texto.isEmpty())
            textos.push_back(t);
    std::set<double> topos;
    for (const TextoPagina* t : textos)
        topos.insert(Arredonda(t->caixa.top()));
    QMap<double, int> linhas;
    for (double topo : topos)
        linhas.insert(topo, proximaLinha_++);
    for (const TextoPagina* t : textos) {
        Celula c{linhas.value(Arredonda(t->caixa.top())), 0, t->alinhamento, t->texto, t->numero, t->formato,
                 t->fonte.negrito};
        if (c.numero)
            c.numero = Armazenado(*c.numero, c.formato);
        textos_.push_back({std::move(c), Ancora(*t), t->caixa.left(), t->caixa.right()});
    }
    ++proximaLinha_;   // a blank row between pages
}

GradePlanilha::Grade GradePlanilha::Distribui() const
{
    const auto ehValor = [](const Texto& t) { return t.celula.numero.has_value(); };

    // The amount columns: the right edges of the amounts' boxes gathered left to right.
    std::vector<double> fins;
    for (const Texto& t : textos_)
        if (ehValor(t))
            fins.push_back(t.fim);
    std::sort(fins.begin(), fins.end());
    std::vector<ColunaValores> valores;
    for (double fim : fins)
        if (valores.empty() || fim - valores.back().fim > kToleranciaValoresMm)
            valores.push_back({fim, fim, fim});
        else
            valores.back().fim = fim;
    // The column of an amount: the first whose right edge is not left of the amount's.
    const auto colunaDoValor = [&](double fim) {
        return std::find_if(valores.begin(), valores.end(), [&](const ColunaValores& v) { return fim <= v.fim; });
    };
    for (const Texto& t : textos_)
        if (ehValor(t)) {
            auto v = colunaDoValor(t.fim);
            v->inicio = std::min(v->inicio, t.inicio);
        }
    for (std::size_t i = 0; i < valores.size(); ++i)
        valores[i].esquerda = i == 0 ? valores[i].inicio : std::max(valores[i].inicio, valores[i - 1].fim);

    // The amount column a text stands in: of those whose span holds its anchor (amounts of
    // different bands may overlap on paper), the one whose matching edge, or centre, lies nearest.
    const auto sobreValores = [&](const Texto& t) {
        auto escolhida = valores.cend();
        double distancia = 0;
        for (auto v = valores.cbegin(); v != valores.cend(); ++v) {
            double referencia = v->inicio;
            bool dentro = t.ancora >= v->inicio - kToleranciaMm && t.ancora < v->fim - kToleranciaMm;
            if (t.celula.alinhamento == Alinhamento::Direita) {
                referencia = v->fim;
                dentro = t.ancora > v->inicio + kToleranciaMm && t.ancora <= v->fim + kToleranciaValoresMm;
            } else if (t.celula.alinhamento == Alinhamento::Centro) {
                referencia = (v->inicio + v->fim) / 2;
                dentro = t.ancora > v->inicio && t.ancora < v->fim;
            }
            if (dentro && (escolhida == valores.cend() || std::abs(t.ancora - referencia) < distancia)) {
                escolhida = v;
                distancia = std::abs(t.ancora - referencia);
            }
        }
        return escolhida;
    };

    // Column edges: the amount columns' right edges, then, where they leave room, the amount
    // columns' left edges, the paper's edges and the anchors of the other texts.
    std::set<double> bordas;
    for (const ColunaValores& v : valores)
        bordas.insert(v.fim);
    const auto adiciona = [&](double x) {
        const bool dentroDeValores = std::any_of(valores.cbegin(), valores.cend(), [&](const ColunaValores& v) {
            return x > v.esquerda + kToleranciaMm && x < v.fim - kToleranciaMm;
        });
        const auto seguinte = bordas.lower_bound(x);
        if (dentroDeValores || (seguinte != bordas.end() && *seguinte - x < kColunaMinimaMm)
            || (seguinte != bordas.begin() && x - *std::prev(seguinte) < kColunaMinimaMm))
            return;
        bordas.insert(x);
    };
    for (const ColunaValores& v : valores)
        adiciona(v.esquerda);
    adiciona(0);
    adiciona(larguraPapel_);
    std::vector<double> ancoras;
    for (const Texto& t : textos_)
        if (!ehValor(t) && sobreValores(t) == valores.cend())
            ancoras.push_back(t.ancora);
    std::sort(ancoras.begin(), ancoras.end());
    for (double ancora : ancoras)
        adiciona(ancora);
    if (bordas.size() < 2)
        bordas.insert(*bordas.rbegin() + kColunaMinimaMm);
    const std::vector<double> limites(bordas.cbegin(), bordas.cend());

    // A text over amounts takes their column; another, the column that starts at the edge
    // nearest its anchor (ends there, if right-aligned).
    const auto indice = [&](double borda) {
        const auto depois = std::lower_bound(limites.cbegin(), limites.cend(), borda);
        if (depois == limites.cend() || (depois != limites.cbegin() && borda - *std::prev(depois) < *depois - borda))
            return int(std::prev(depois) - limites.cbegin());
        return int(depois - limites.cbegin());
    };
    const int ultima = int(limites.size()) - 2;
    Grade grade;
    for (std::size_t i = 0; i + 1 < limites.size(); ++i)
        grade.larguras.push_back((limites[i + 1] - limites[i]) / kMmPorCaractere);
    for (const Texto& t : textos_) {
        Celula c = t.celula;
        const auto v = ehValor(t) ? colunaDoValor(t.fim) : sobreValores(t);
        if (v != valores.cend())
            c.coluna = indice(v->fim) - 1;
        else if (c.alinhamento == Alinhamento::Direita)
            c.coluna = std::clamp(indice(t.ancora) - 1, 0, ultima);
        else
            c.coluna = std::clamp(indice(t.ancora), 0, ultima);
        // A figure shows whole: its characters, a tenth more in bold, and the cell's margins.
        if (c.numero)
            grade.larguras[std::size_t(c.coluna)] =
                std::max(grade.larguras[std::size_t(c.coluna)], std::ceil(c.texto.size() * (c.negrito ? 1.1 : 1.0)) + 2);
        grade.celulas.push_back(std::move(c));
    }
    std::stable_sort(grade.celulas.begin(), grade.celulas.end(), [](const Celula& a, const Celula& b) {
        return std::pair(a.linha, a.coluna) < std::pair(b.linha, b.coluna);
    });
    return grade;
}
