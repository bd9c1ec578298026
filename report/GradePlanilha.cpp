#include "report/GradePlanilha.h"

#include <QMap>
#include <algorithm>
#include <cmath>
#include <set>

namespace {
// Positions closer than this are one row or one column.
constexpr double kToleranciaMm = 0.5;
// Spreadsheet programs measure columns in characters of about 1.9 mm.
constexpr double kMmPorCaractere = 1.9;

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
        celulas_.emplace_back(std::move(c), Ancora(*t));
    }
    ++proximaLinha_;   // a blank row between pages
}

std::vector<double> GradePlanilha::Bordas() const
{
    // Column boundaries: every anchor, and the paper's edges. A left-aligned text fills the
    // column that starts at its anchor, a right-aligned one the column that ends there.
    std::set<double> limites{0, larguraPapel_};
    for (const auto& [celula, ancora] : celulas_)
        limites.insert(ancora);
    return {limites.cbegin(), limites.cend()};
}

std::vector<GradePlanilha::Celula> GradePlanilha::Celulas() const
{
    const std::vector<double> bordas = Bordas();
    std::vector<Celula> celulas;
    for (const auto& [celula, ancora] : celulas_) {
        Celula c = celula;
        const int i = int(std::lower_bound(bordas.cbegin(), bordas.cend(), ancora) - bordas.cbegin());
        c.coluna = c.alinhamento == Alinhamento::Direita ? std::max(0, i - 1) : std::min(i, int(bordas.size()) - 2);
        celulas.push_back(std::move(c));
    }
    std::stable_sort(celulas.begin(), celulas.end(), [](const Celula& a, const Celula& b) {
        return std::pair(a.linha, a.coluna) < std::pair(b.linha, b.coluna);
    });
    return celulas;
}

std::vector<double> GradePlanilha::LargurasColunas() const
{
    const std::vector<double> bordas = Bordas();
    std::vector<double> larguras;
    for (std::size_t i = 0; i + 1 < bordas.size(); ++i)
        larguras.push_back((bordas[i + 1] - bordas[i]) / kMmPorCaractere);
    return larguras;
}
