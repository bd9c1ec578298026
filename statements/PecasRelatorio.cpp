/*
 * Helpers that create a report component inside a band or other component set, give it the
 * statements' font, alignment and number format, and return it so callers can set more, such as
 * width fitting or bold. Heads, texts and amounts all take the height of one line of 8 pt text.
 */
#include "statements/PecasRelatorio.h"

namespace PecasRelatorio {

Rotulo& NovoRotulo(ConjuntoComponentes& onde, const QString& nome, QRectF caixa,
                   const QString& legenda, FonteRelatorio fonte, Alinhamento alinhamento)
{
    Rotulo& rotulo = onde.Adiciona<Rotulo>(nome, caixa, legenda);
    rotulo.fonte = fonte;
    rotulo.alinhamento = alinhamento;
    return rotulo;
}

Rotulo& NovaCabeca(ConjuntoComponentes& onde, const QString& nome, const QString& legenda,
                   double esquerda, double topo, double largura, Alinhamento alinhamento)
{
    return NovoRotulo(onde, nome, QRectF(esquerda, topo, largura, kLinha8), legenda,
                      {kRoman, 8, true}, alinhamento);
}

void NovaRegua(ConjuntoComponentes& onde, const QString& nome, double inicio, double fim,
               double topo, double peso)
{
    // The box is 1 mm tall and the rule is drawn on its top edge, so the rule prints exactly at
    // `topo`. Its width is `fim` minus `inicio`, for example 273.3 mm for 5.3 to 278.6.
    onde.Adiciona<Linha>(nome, QRectF(inicio, topo, fim - inicio, 1), Linha::Posicao::Topo, peso);
}

TextoDados& NovoTexto(ConjuntoComponentes& onde, const QString& nome, PipelineDados& dados,
                      const QString& campo, double esquerda, double topo, double largura,
                      bool negrito)
{
    TextoDados& texto = onde.Adiciona<TextoDados>(nome, QRectF(esquerda, topo, largura, kLinha8),
                                                  dados, campo);
    // Only texts take the bold flag from the caller; amounts are always regular and sums always
    // bold.
    texto.fonte = {kRoman, 8, negrito};
    return texto;
}

TextoDados& NovoValor(ConjuntoComponentes& onde, const QString& nome, QRectF caixa,
                      PipelineDados& dados, const QString& campo)
{
    // Amounts and sums share the money format, whose section after ";" is the one used for
    // negative values.
    TextoDados& texto = onde.Adiciona<TextoDados>(nome, caixa, dados, campo, kFormatoValor);
    texto.fonte = {kRoman, 8};
    texto.alinhamento = Alinhamento::Direita;
    return texto;
}

CampoSoma& NovaSoma(ConjuntoComponentes& onde, const QString& nome, QRectF caixa,
                    PipelineDados& dados, const QString& campo, const Grupo* grupo,
                    bool antecipada)
{
    CampoSoma& soma = onde.Adiciona<CampoSoma>(nome, caixa, dados, campo, kFormatoValor);
    soma.fonte = {kRoman, 8, true};
    soma.alinhamento = Alinhamento::Direita;
    // The sum restarts at each break of this group; with null it runs over the whole body.
    soma.grupoReinicio = grupo;
    soma.antecipada = antecipada;
    return soma;
}

} // namespace PecasRelatorio
