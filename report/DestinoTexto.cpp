/*
 * Lays each page's texts out on a grid of character columns and writes the lines as UTF-8 through
 * a GravacaoSegura. Inicia opens the safe write and Termina confirms it, so RecebePagina and
 * Termina need Inicia to have run first. Linhas takes each line of texts from LinhasDaPagina and
 * turns it into one string, placing each text at the column its box's left edge, right edge or
 * centre gives. Escreve keeps texts on one line from overwriting one another.
 */
#include "report/DestinoTexto.h"

#include "report/LinhasTexto.h"

#include <QIODevice>
#include <algorithm>
#include <cmath>

namespace {
// 1.27 mm per column gives 20 columns to the inch; a box left at 25.4 mm starts at column 20.
constexpr double kMmPorCaractere = 25.4 / 20;

// Writes `texto` into `linha` from column `inicio`, after whatever already stands there.
void Escreve(QString& linha, int inicio, const QString& texto)
{
    // Trailing blanks count as free. A text that would start at or before the last non-blank is
    // pushed one blank past it: "ABC" with inicio 2 gives ocupado 3, inicio 4, then "ABC X".
    int ocupado = int(linha.size());
    while (ocupado > 0 && linha[ocupado - 1] == u' ')
        --ocupado;
    if (ocupado > 0 && inicio <= ocupado)
        inicio = ocupado + 1;
    // A right-aligned or centred text wider than the room to its left would get a negative column;
    // it starts at column 0 instead.
    inicio = std::max(inicio, 0);
    if (linha.size() < inicio)
        linha += QString(inicio - linha.size(), u' ');
    // The line is padded to inicio first, so at its end this appends the text.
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
    QStringList linhas;
    for (const LinhaTextos& daLinha : LinhasDaPagina(pagina)) {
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
    // A form feed goes before each page numbered above 1, so it separates pages and never ends the
    // file.
    if (pagina.numero > 1)
        Grava("\f");
    Grava((Linhas(pagina).join(u'\n') + u'\n').toUtf8());
}

void DestinoTexto::Termina() { gravacao_->Confirma(); }
