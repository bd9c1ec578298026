/*
 * Keeps the non-blank texts, sorts them by top, then sweeps down the page: each line starts at the
 * first text not yet placed, takes the following ones whose tops stay within 1.5 mm of it, and is
 * then sorted by left edge.
 */
#include "report/LinhasTexto.h"

#include <algorithm>

namespace {
// Texts whose tops lie closer than this to a line's first text belong to that line.
constexpr double kToleranciaLinhaMm = 1.5;
} // namespace

std::vector<LinhaTextos> LinhasDaPagina(const PaginaRelatorio& pagina)
{
    LinhaTextos textos;
    for (const ElementoPagina& elemento : pagina.elementos)
        if (const auto* t = std::get_if<TextoPagina>(&elemento); t && !t->texto.trimmed().isEmpty())
            textos.push_back(t);
    // Stable, so texts with equal tops keep the page's drawing order, and the left-to-right sort
    // below keeps it for equal left edges.
    std::stable_sort(textos.begin(), textos.end(), [](const TextoPagina* a, const TextoPagina* b) {
        return a->caixa.top() < b->caixa.top();
    });

    std::vector<LinhaTextos> linhas;
    std::size_t i = 0;
    while (i < textos.size()) {
        const double topo = textos[i]->caixa.top();
        LinhaTextos linha;
        // The tolerance is measured from the line's first top, not from text to text: tops 10, 11
        // and 12 mm give a line of 10 and 11, and 12 starts the next.
        for (; i < textos.size() && textos[i]->caixa.top() < topo + kToleranciaLinhaMm; ++i)
            linha.push_back(textos[i]);
        std::stable_sort(linha.begin(), linha.end(), [](const TextoPagina* a, const TextoPagina* b) {
            return a->caixa.left() < b->caixa.left();
        });
        linhas.push_back(std::move(linha));
    }
    return linhas;
}

double TopoDaLinha(const LinhaTextos& linha)
{
    // Needs a non-empty line; LinhasDaPagina never makes an empty one. After the left-to-right
    // sort the front is not always the highest text, hence the scan.
    double topo = linha.front()->caixa.top();
    for (const TextoPagina* t : linha)
        topo = std::min(topo, t->caixa.top());
    return topo;
}
