#pragma once
// The pieces the statement reports build their frames and bodies from: their type, their
// number format and line height, and the labels, rules, amounts and sums they place.

#include "report/Componentes.h"

#include <QRectF>
#include <QString>

namespace PecasRelatorio {

inline const QString kRoman = QStringLiteral("Roman 20cpi");
inline const QString kFormatoValor = QStringLiteral("#,0.00;-#,0.00");
inline constexpr double kLinha8 = 3.44;   // mm: a line of 8 pt text
inline constexpr double kRegua = 0.75;    // points: a thin rule

Rotulo& NovoRotulo(ConjuntoComponentes& onde, const QString& nome, QRectF caixa,
                   const QString& legenda, FonteRelatorio fonte,
                   Alinhamento alinhamento = Alinhamento::Esquerda);

// A column head: bold, on one line of 8 pt text, from `esquerda` (mm) at `topo`, `largura` wide.
Rotulo& NovaCabeca(ConjuntoComponentes& onde, const QString& nome, const QString& legenda,
                   double esquerda, double topo, double largura,
                   Alinhamento alinhamento = Alinhamento::Esquerda);

// A rule across `inicio` to `fim` (mm), at `topo`.
void NovaRegua(ConjuntoComponentes& onde, const QString& nome, double inicio, double fim,
               double topo, double peso = kRegua);

// A text of the current row on one line of 8 pt text, from `esquerda` (mm) at `topo`,
// `largura` wide.
TextoDados& NovoTexto(ConjuntoComponentes& onde, const QString& nome, PipelineDados& dados,
                      const QString& campo, double esquerda, double topo, double largura,
                      bool negrito);

// An amount of the current row: 8 pt, right-aligned, in the money format.
TextoDados& NovoValor(ConjuntoComponentes& onde, const QString& nome, QRectF caixa,
                      PipelineDados& dados, const QString& campo);

// The sum of an amount: 8 pt bold, right-aligned, in the money format, over `grupo` (the whole
// body when null), printed in its header (`antecipada`) or after its rows.
CampoSoma& NovaSoma(ConjuntoComponentes& onde, const QString& nome, QRectF caixa,
                    PipelineDados& dados, const QString& campo, const Grupo* grupo,
                    bool antecipada);

} // namespace PecasRelatorio
