/*
 * Builds the Quadro 5 layout from three pipelines. The main body walks part C's rows, while two
 * sub-reports in the statement group's header each walk their own table: part A's revenue block
 * and part B's minimum. Small helpers place captions and fields between a start and an end edge,
 * choosing a 9-pt line height for larger fonts. A table of four spending columns drives both part
 * C's heading and its detail line. Each body gets its own pipeline, and the spending heading
 * region is tied to sub-report A so that it moves down as A grows.
 */
#include "statements/RelatorioQuadro5.h"

#include "statements/PecasRelatorio.h"

using namespace PecasRelatorio;

namespace {

const QString kFormatoPercentual = QStringLiteral("0.00 %");
// Thin rules use the library's standard weight; thick ones underline the titles.
constexpr double kReguaFina = kRegua;
constexpr double kReguaGrossa = 1.5;    // points
constexpr double kLinha9 = 3.9;         // mm: a line of 9 pt text

const FonteRelatorio kTexto{kRoman, 8};
const FonteRelatorio kNegrito{kRoman, 8, true};
const FonteRelatorio kTitulo{kRoman, 9, true};

// A caption printed between `inicio` and `fim` (mm from the left of its band or region).
Rotulo& Legenda(ConjuntoComponentes& onde, const char* nome, const char* legenda, double inicio, double fim,
                double topo, FonteRelatorio fonte, Alinhamento alinhamento)
{
    // The height follows the font: a 9-pt title gets kLinha9 (3.9 mm) and 8-pt text gets kLinha8.
    // The width is fim − inicio, so callers give edges, not widths.
    return NovoRotulo(onde, nome, QRectF(inicio, topo, fim - inicio, fonte.tamanho > 8 ? kLinha9 : kLinha8),
                      QString::fromUtf8(legenda), fonte, alinhamento);
}

// A field printed between `inicio` and `fim`.
TextoDados& Campo(ConjuntoComponentes& onde, const char* nome, PipelineDados& dados, const char* campo,
                  double inicio, double fim, double topo, FonteRelatorio fonte, Alinhamento alinhamento,
                  const QString& formato = {})
{
    // Uses the same height rule as Legenda. `formato` is passed through to the text: kFormatoValor
    // for amounts, kFormatoPercentual for percentages.
    TextoDados& texto = onde.Adiciona<TextoDados>(
        nome, QRectF(inicio, topo, fim - inicio, fonte.tamanho > 8 ? kLinha9 : kLinha8), dados, campo, formato);
    texto.fonte = fonte;
    texto.alinhamento = alinhamento;
    return texto;
}

// Sub-report A, "RECEITAS DE IMPOSTOS": the captions, one line per revenue row and the totals of
// the group's two columns.
void MontaReceitas(CorpoRelatorio& corpo, PipelineDados& q5a)
{
    // The sub-report body reads q5a, not the main pipeline, so its group and sums run over part
    // A's rows.
    corpo.pipeline = &q5a;
    Grupo& grupo = corpo.AdicionaGrupo(QStringLiteral("ppGroupQ5A"), QStringLiteral("GRUPO"));

    Banda& cabecalho = grupo.cabecalho;
    cabecalho.altura = 12.435;
    cabecalho.dinamica = true;
    // The group's caption comes from GRUPO, centred over the block, with a thick rule below it at
    // 4.4 mm.
    Campo(cabecalho, "ppDBTextGrupoA", q5a, "GRUPO", 8.731, 125.412, 0.265, kTitulo, Alinhamento::Centro);
    NovaRegua(cabecalho, "ppLineGrupoA", 7.938, 125.942, 4.4, kReguaGrossa);
    Legenda(cabecalho, "ppLabelPrevisao", "Previsão Atualizada", 66.0, 97.102, 5.3, kNegrito, Alinhamento::Direita);
    Legenda(cabecalho, "ppLabelArrecadacao", "Arrecadação", 98.954, 124.619, 5.3, kNegrito, Alinhamento::Direita);
    // "Arrecadação" and "até o Período" share one box edge, on two lines at 5.3 and 8.7 mm.
    Legenda(cabecalho, "ppLabelAtePeriodo", "até o Período", 98.954, 124.619, 8.7, kNegrito, Alinhamento::Direita);
    NovaRegua(cabecalho, "ppLineLegendasA", 69.056, 125.677, 12.2, kReguaFina);

    Banda& detalhe = corpo.detalhe;
    detalhe.altura = kLinha8;
    // TITULO's box ends at 8.467 + 61.119 = 69.586 mm, before the amounts start at 70.379.
    Campo(detalhe, "ppDBTextTituloA", q5a, "TITULO", 8.467, 8.467 + 61.119, 0, kTexto, Alinhamento::Esquerda);
    Campo(detalhe, "ppDBTextValor1A", q5a, "VALOR1", 70.379, 97.102, 0, kTexto, Alinhamento::Direita, kFormatoValor);
    Campo(detalhe, "ppDBTextValor2A", q5a, "VALOR2", 97.896, 124.619, 0, kTexto, Alinhamento::Direita, kFormatoValor);

    Banda& rodape = grupo.rodape;
    rodape.altura = 7.938;
    NovaRegua(rodape, "ppLineTotalA", 69.056, 125.677, 0.5, kReguaFina);
    Legenda(rodape, "ppLabelTotalA", "Total", 8.467, 30.0, 1.3, kNegrito, Alinhamento::Esquerda);
    // These totals are not look-ahead: they print in the footer after the group's last row, under
    // a rule spanning the amount columns. The box is 97.102 − 70.908 = 26.194 mm wide, and its
    // right edge matches the VALOR1 detail box.
    NovaSoma(rodape, "ppDBCalcValor1A", QRectF(70.908, 1.3, 97.102 - 70.908, kLinha8), q5a, "VALOR1", &grupo, false);
    NovaSoma(rodape, "ppDBCalcValor2A", QRectF(98.425, 1.3, 124.619 - 98.425, kLinha8), q5a, "VALOR2", &grupo, false);
}

// Sub-report B, "APLICAÇÃO MÍNIMA CONSTITUCIONAL": the captions of the two columns and the two
// 15 % figures under them, then "TOTAL (15%)" alone.
void MontaMinimo(CorpoRelatorio& corpo, PipelineDados& q5b)
{
    corpo.pipeline = &q5b;
    // Grouped by GRUPO like part A, but with no sums.
    Grupo& grupo = corpo.AdicionaGrupo(QStringLiteral("ppGroupQ5B"), QStringLiteral("GRUPO"));

    Banda& cabecalho = grupo.cabecalho;
    cabecalho.altura = 5.556;
    Campo(cabecalho, "ppDBTextGrupoB", q5b, "GRUPO", 8.731, 109.273, 0.265, kTitulo, Alinhamento::Centro);
    NovaRegua(cabecalho, "ppLineGrupoB", 7.938, 109.274, 4.4, kReguaGrossa);

    Banda& detalhe = corpo.detalhe;
    // Two lines of 4.233 mm: the column captions at 0.265 mm and the values one line lower, at
    // 0.265 + 4.233 = 4.498.
    detalhe.altura = 8.467;
    // The column captions come from the row (COLUNA1, COLUNA2), not from fixed text.
    Campo(detalhe, "ppDBTextColuna1", q5b, "COLUNA1", 7.938, 65.088, 0.265, kNegrito, Alinhamento::Direita);
    Campo(detalhe, "ppDBTextColuna2", q5b, "COLUNA2", 66.940, 108.480, 0.265, kNegrito, Alinhamento::Direita);
    Campo(detalhe, "ppDBTextValor1B", q5b, "VALOR1", 8.202, 65.088, 0.265 + 4.233, kTexto, Alinhamento::Direita,
          kFormatoValor);
    Campo(detalhe, "ppDBTextValor2B", q5b, "VALOR2", 66.940, 108.480, 0.265 + 4.233, kTexto, Alinhamento::Direita,
          kFormatoValor);

    Banda& rodape = grupo.rodape;
    rodape.altura = 4.233;
    // This footer holds only the caption; no sum is added to it.
    Legenda(rodape, "ppLabelTotalB", "TOTAL (15%)", 7.938, 40.0, 0.4, kNegrito, Alinhamento::Esquerda);
}

// A money column of part C: its head on two lines, its amount and its percentage.
struct ColunaDespesa {
    // The head is placed by its start and width; the amount and the percentage each have their own
    // left edge and a fixed width.
    double inicioCabeca, larguraCabeca;
    const char* linha1;
    const char* linha2;
    const char* campoValor;
    double inicioValor;
    const char* campoPercentual;
    double inicioPercentual;
};

// In every column the amount box is 30.427 mm wide and the percentage box 14.288 mm.
constexpr double kLarguraValor = 30.427;
constexpr double kLarguraPercentual = 14.288;

// For DOTACAO the amount spans 93.398 to 123.825 mm and the percentage 124.619 to 138.907, under a
// head spanning 93.398 to 138.905. PAGO's amount starts at 232.040 rather than at its head's
// 231.775.
const ColunaDespesa kColunasDespesa[] = {
    {93.398, 45.507, "Dotação Atualizada", "(para o Exercício)", "DOTACAO", 93.398, "DOTACAO_PER", 124.619},
    {139.436, 45.508, "Despesa Empenhada", "(até o Período)", "EMPENHADO", 139.436, "EMPENHADO_PER", 170.657},
    {185.473, 45.508, "Despesa Liquidada", "(até o Período)", "LIQUIDADO", 185.473, "LIQUIDADO_PER", 216.694},
    {231.775, 45.507, "Despesa Paga", "(até o Período)", "PAGO", 232.040, "PAGO_PER", 262.996},
};

// The heading of part C's columns: its title, the four column heads on two lines, and "Valor"
// and "%" over each amount and percentage.
void MontaCabecalhoDespesas(ConjuntoComponentes& regiao)
{
    NovaRegua(regiao, "ppLineDespesas1", 5.556, 278.871, 0.3, kReguaFina);
    Legenda(regiao, "ppLabelDespesas", "DESPESAS COM RECURSOS DA SAÚDE", 5.556, 278.871, 1.0, kTitulo,
            Alinhamento::Centro);
    NovaRegua(regiao, "ppLineDespesas2", 5.556, 278.871, 5.2, kReguaGrossa);
    for (const ColunaDespesa& c : kColunasDespesa) {
        const double fim = c.inicioCabeca + c.larguraCabeca;
        Legenda(regiao, "ppLabelColuna1", c.linha1, c.inicioCabeca, fim, 6.0, kNegrito, Alinhamento::Centro);
        Legenda(regiao, "ppLabelColuna2", c.linha2, c.inicioCabeca, fim, 9.5, kNegrito, Alinhamento::Centro);
        // A thin rule under each pair of head lines separates it from "Valor" and "%".
        NovaRegua(regiao, "ppLineColuna", c.inicioCabeca, fim, 13.2, kReguaFina);
        Legenda(regiao, "ppLabelValor", "Valor", c.inicioValor, c.inicioValor + kLarguraValor, 13.8, kNegrito,
                Alinhamento::Direita);
        Legenda(regiao, "ppLabelPercentual", "%", c.inicioPercentual, c.inicioPercentual + kLarguraPercentual, 13.8,
                kNegrito, Alinhamento::Direita);
    }
    // The closing rule starts at 93.398, the first money column, so it spans only the amounts, not
    // the caption column.
    NovaRegua(regiao, "ppLineDespesas3", 93.398, 277.284, 17.4, kReguaFina);
}

// One line per part C row: the caption, then each amount centred and its percentage.
void MontaDetalheDespesas(Banda& detalhe, PipelineDados& q5c)
{
    detalhe.altura = 4.233;
    // The caption box runs from 5.556 to 92.604 mm, ending before the first amount column at
    // 93.398.
    Campo(detalhe, "ppDBTextTitulo", q5c, "TITULO", 5.556, 5.556 + 87.048, 0.4, kTexto, Alinhamento::Esquerda);
    for (const ColunaDespesa& c : kColunasDespesa) {
        Campo(detalhe, "ppDBTextValor", q5c, c.campoValor, c.inicioValor, c.inicioValor + kLarguraValor, 0.4, kTexto,
              Alinhamento::Centro, kFormatoValor);
        Campo(detalhe, "ppDBTextPercentual", q5c, c.campoPercentual, c.inicioPercentual,
              c.inicioPercentual + kLarguraPercentual, 0.4, kTexto, Alinhamento::Direita, kFormatoPercentual);
    }
}

} // namespace

RelatorioQuadro5::RelatorioQuadro5(TClientDataSet& cdsQ5A, TClientDataSet& cdsQ5B, TClientDataSet& cdsQ5C,
                                   TClientDataSet& cdsCliente, TClientDataSet& cdsLogo)
    : MolduraRelatorio(DiferencasMoldura::Quadro5(), cdsCliente, cdsLogo),
      ppQ5A(QStringLiteral("Q5A"), cdsQ5A),
      ppQ5B(QStringLiteral("Q5B"), cdsQ5B),
      ppQ5C(QStringLiteral("Q5C"), cdsQ5C),
      GrupoQuadro(relatorio.corpo.AdicionaGrupo(QStringLiteral("ppGroupQuadro"), QStringLiteral("QUADRO"))),
      GrupoGrupo(relatorio.corpo.AdicionaGrupo(QStringLiteral("ppGroupGrupo"), QStringLiteral("GRUPO"))),
      GrupoSubgrupo(relatorio.corpo.AdicionaGrupo(QStringLiteral("ppGroupSubgrupo"), QStringLiteral("SUBGRUPO"))),
      SubRelatorioA(GrupoQuadro.cabecalho.Adiciona<SubRelatorio>(QStringLiteral("ppSubReportA"),
                                                                 QRectF(0, 1.588, 139.700, 7.0))),
      SubRelatorioB(GrupoQuadro.cabecalho.Adiciona<SubRelatorio>(QStringLiteral("ppSubReportB"),
                                                                 QRectF(144.727, 1.588, 133.879, 7.0))),
      CabecalhoDespesas(GrupoQuadro.cabecalho.Adiciona<Regiao>(
          QStringLiteral("ppRegionDespesas"), QRectF(0, 8.731, relatorio.LarguraUtil(), 18.0)))
{
    // The main body reads part C; the sub-reports bind their own pipelines in MontaReceitas and
    // MontaMinimo.
    relatorio.corpo.pipeline = &ppQ5C;

    // Parts A and B, then the spending heading; the statement continues on the same page.
    Banda& cabecalhoQuadro = GrupoQuadro.cabecalho;
    // The 33.867 mm height leaves room below the region, which ends at 8.731 + 18.0 = 26.731 mm.
    cabecalhoQuadro.altura = 33.867;
    cabecalhoQuadro.dinamica = true;
    MontaReceitas(SubRelatorioA.corpo, ppQ5A);
    MontaMinimo(SubRelatorioB.corpo, ppQ5B);
    CabecalhoDespesas.estica = true;
    CabecalhoDespesas.deslocaAbaixoDe = &SubRelatorioA;
    MontaCabecalhoDespesas(CabecalhoDespesas.componentes);
    // There is no footer, so the statement ends with its last part C row.
    GrupoQuadro.rodape.altura = 0;

    // Keeps a group's caption with its rows.
    GrupoGrupo.manterJunto = true;
    GrupoGrupo.cabecalho.altura = 5.556;
    Campo(GrupoGrupo.cabecalho, "ppDBTextGrupo", ppQ5C, "GRUPO", 5.556, 278.607, 0.4, kTitulo, Alinhamento::Centro);
    NovaRegua(GrupoGrupo.cabecalho, "ppLineGrupo", 5.292, 278.607, 4.6, kReguaGrossa);

    GrupoSubgrupo.cabecalho.altura = 5.027;
    Campo(GrupoSubgrupo.cabecalho, "ppDBTextSubgrupo", ppQ5C, "SUBGRUPO", 5.556, 92.869, 0.4, kTitulo,
          Alinhamento::Centro);
    // The thin rule spans the full width, while the subgroup caption covers only the caption
    // column, 5.556 to 92.869 mm.
    NovaRegua(GrupoSubgrupo.cabecalho, "ppLineSubgrupo", 5.291, 278.606, 4.5, kReguaFina);

    // The detail is built from the same column table as the heading, so amounts and percentages
    // fall under "Valor" and "%".
    MontaDetalheDespesas(relatorio.corpo.detalhe, ppQ5C);
}
