#include "report/DestinoTexto.h"

#include <QIODevice>
#include <algorithm>
#include <cmath>

namespace {
constexpr double kMmPorCaractere = 25.4 / 20;
constexpr double kToleranciaLinhaMm = 1.5;

// Writes `texto` into `linha` from column `inicio`, after whatever already stands there.
void Escreve(QString& linha, int inicio, const QString& texto)
{
    int ocupado = int(linha.size());
    while (ocupado > 0 && linha[ocupado - 1] == u' ')
        --ocupado;
    if (ocupado > 0 && inicio <= ocupado)
        inicio = ocupado + 1;
    inicio = std::max(inicio, 0);
    if (linha.size() < inicio)
        linha += QString(inicio - linha.size(), u' ');
    linha.replace(inicio, texto.size(), texto);
}
} // namespace

DestinoTexto::DestinoTexto(QString arquivo) : arquivo_(std::move(arquivo)) {}

void DestinoTexto::Grava(const QByteArray& bytes)
{
    if (gravacao_->Dispositivo().write(bytes) != bytes.size())
        throw gravacao_->Falha();
}

void DestinoTexto::Inicia(const QString&, int) { gravacao_ = std::make_unique<GravacaoSegura>(arquivo_); }

QStringList DestinoTexto::Linhas(const PaginaRelatorio& pagina)
{
    std::vector<const TextoPagina*> textos;
    for (const ElementoPagina& elemento : pagina.elementos)
        if (const auto* t = std::get_if<TextoPagina>(&elemento); t && !t->texto.trimmed().isEmpty())
            textos.push_back(t);
    std::stable_sort(textos.begin(), textos.end(), [](const TextoPagina* a, const TextoPagina* b) {
        return a->caixa.top() < b->caixa.top();
    });

    QStringList linhas;
    std::size_t i = 0;
    while (i < textos.size()) {
        // Texts whose tops lie close to the first one's share its line, left to right.
        const double topo = textos[i]->caixa.top();
        std::vector<const TextoPagina*> daLinha;
        for (; i < textos.size() && textos[i]->caixa.top() < topo + kToleranciaLinhaMm; ++i)
            daLinha.push_back(textos[i]);
        std::stable_sort(daLinha.begin(), daLinha.end(), [](const TextoPagina* a, const TextoPagina* b) {
            return a->caixa.left() < b->caixa.left();
        });
        QString linha;
        for (const TextoPagina* t : daLinha) {
            const int tamanho = int(t->texto.size());
            int inicio = int(std::lround(t->caixa.left() / kMmPorCaractere));
            if (t->alinhamento == Alinhamento::Direita)
                inicio = int(std::lround(t->caixa.right() / kMmPorCaractere)) - tamanho;
            else if (t->alinhamento == Alinhamento::Centro)
                inicio = int(std::lround(t->caixa.center().x() / kMmPorCaractere - tamanho / 2.0));
            Escreve(linha, inicio, t->texto);
        }
        linhas << linha;
    }
    return linhas;
}

void DestinoTexto::RecebePagina(const PaginaRelatorio& pagina)
{
    if (pagina.numero > 1)
        Grava("\f");
    Grava((Linhas(pagina).join(u'\n') + u'\n').toUtf8());
}

void DestinoTexto::Termina() { gravacao_->Confirma(); }
