/*
 * Builds the Quadro 2 layout on the statement frame. One pipeline over the row table drives a body
 * of five nested groups, and small helpers fill their header, footer and detail bands with texts,
 * labels, rules and sums from a shared column table. The constructor binds the pipeline, sets
 * every group's band heights, and hooks the QUADRO header so its caption is set from the current
 * row just before it prints. Sums come in two kinds: look-ahead ones in the source-group and
 * application-code headers, and closing ones in the statement footer and the summary.
 */
#include "statements/RelatorioQuadro2.h"

#include "dataset/ClientDataSet.h"
#include "statements/PecasRelatorio.h"

using namespace PecasRelatorio;

namespace {

// The body's width: the caption band and the rules of the body.
constexpr double kCorpoInicio = 19.6;
// The body ends at 270.9 mm, so the caption band and every rule are 270.9 − 19.6 = 251.3 mm wide.
constexpr double kCorpoFim = 270.9;

// The three amount columns: the detail's field and where it and its sums stand.
struct ColunaValor {
    const char* campo;
    double esquerda;
    double largura;
};
// Detail amounts and every sum share these boxes, so totals line up under their rows. For example,
// PREV_INICIAL spans 182.0 to 210.8 mm, and ACUMULADO ends at 242.4 + 26.7 = 269.1, inside the
// body's right end.
const ColunaValor ColunasValor[3] = {
    {"PREV_INICIAL", 182.0, 28.8},
    {"PREV_ATUAL", 212.5, 28.8},
    {"ACUMULADO", 242.4, 26.7},
};

// A rule across the body.
void NovaRegua(Banda& banda, const QString& nome, double topo)
{
    // The call is qualified because this three-argument overload hides the library's NovaRegua
    // inside the anonymous namespace; unqualified, the five-argument form would not be found.
    PecasRelatorio::NovaRegua(banda, nome, kCorpoInicio, kCorpoFim, topo);
}

QRectF CaixaColuna(const ColunaValor& coluna, double topo)
{
    // Every box is one 8-pt line high, whichever band it sits in.
    return QRectF(coluna.esquerda, topo, coluna.largura, kLinha8);
}

// The three amounts of a row in the detail band.
void NovosValores(Banda& banda, PipelineDados& dados, double topo)
{
    // The field names double as component suffixes, giving "ppDBPREV_INICIAL" and so on.
    for (const ColunaValor& coluna : ColunasValor)
        NovoValor(banda, QStringLiteral("ppDB") + coluna.campo, CaixaColuna(coluna, topo), dados, coluna.campo);
}

// The sums of the three amounts under their columns: over the group `grupo` (the whole body
// when null), printed in its header (`antecipada`) or after its rows.
void NovasSomas(Banda& banda, const QString& prefixo, PipelineDados& dados, const Grupo* grupo, bool antecipada,
                double topo)
{
    // With `antecipada` true the report must read ahead to the group's last row before printing
    // its header, so the same three boxes can show totals above the rows.
    for (const ColunaValor& coluna : ColunasValor)
        NovaSoma(banda, prefixo + coluna.campo, CaixaColuna(coluna, topo), dados, coluna.campo, grupo, antecipada);
}

// Two lines of bold column heads, the caption band between two rules.
void CabecasColunas(Banda& banda)
{
    // The classification head sits at 2.45 mm, midway between the two head lines ((0.6 + 4.3) /
    // 2), so it reads as one caption spanning both. The amount heads are right-aligned like the
    // amounts below them.
    constexpr double linha1 = 0.6, linha2 = 4.3, entreLinhas = 2.45;
    const Alinhamento esquerda = Alinhamento::Esquerda, direita = Alinhamento::Direita;
    NovaCabeca(banda, "ppLabelFonte", "Fonte", 19.8, linha1, 12.0, esquerda);
    NovaCabeca(banda, "ppLabelRecurso", "Recurso", 19.6, linha2, 12.0, esquerda);
    NovaCabeca(banda, "ppLabelCod", "Cód.", 33.3, linha1, 10.0, esquerda);
    NovaCabeca(banda, "ppLabelAplic", "Aplic.", 33.1, linha2, 10.0, esquerda);
    NovaCabeca(banda, "ppLabelClassificacao", "Classificação Econômica da Receita", 44.45, entreLinhas, 80.0, esquerda);
    NovaCabeca(banda, "ppLabelPrevInicial", "Previsão Inicial", 180.2, linha1, 28.7, direita);
    NovaCabeca(banda, "ppLabelExercicio1", "do Exercício", 179.9, linha2, 29.0, direita);
    NovaCabeca(banda, "ppLabelPrevAtualizada", "Previsão Atualizada", 210.1, linha1, 29.0, direita);
    NovaCabeca(banda, "ppLabelExercicio2", "do Exercício", 210.3, linha2, 29.0, direita);
    NovaCabeca(banda, "ppLabelArrecadacao", "Arrecadação", 240.2, linha1, 28.8, direita);
    NovaCabeca(banda, "ppLabelPeriodo", "até o Período", 240.2, linha2, 28.8, direita);
    // The rules at 8.2 and 13.2 mm frame the caption band, whose 3.9 mm box runs from 8.7 to 12.6.
    // The band's 14.6 mm height leaves room under the lower rule.
    NovaRegua(banda, "ppLine5", 8.2);
    NovaRegua(banda, "ppLine6", 13.2);
}

Rotulo& LegendaFaixa(Banda& banda)
{
    // The caption is created with no text; only ppGroupHeaderBand1BeforePrint sets it.
    Rotulo& legenda = banda.Adiciona<Rotulo>(QStringLiteral("ppLblTitulo"),
                                             QRectF(kCorpoInicio, 8.7, kCorpoFim - kCorpoInicio, 3.9), QString());
    legenda.fonte = {kRoman, 9, true};
    legenda.alinhamento = Alinhamento::Centro;
    return legenda;
}

} // namespace

// Members are initialised in their declaration order, so the five AdicionaGrupo calls run from
// QUADRO to VINCODIGO, outermost first. ppGroupHeaderBand1 and ppLblTitulo are bound only after
// ppGroup1 exists.
RelatorioQuadro2::RelatorioQuadro2(TClientDataSet& cdsQ2, TClientDataSet& cdsCliente, TClientDataSet& cdsLogo)
    : MolduraRelatorio(DiferencasMoldura::Quadro2(), cdsCliente, cdsLogo),
      ppDados(QStringLiteral("Dados"), cdsQ2),
      ppGroup1(relatorio.corpo.AdicionaGrupo(QStringLiteral("ppGroup1"), QStringLiteral("QUADRO"))),
      ppGroup5(relatorio.corpo.AdicionaGrupo(QStringLiteral("ppGroup5"), QStringLiteral("TITULO"))),
      ppGroup2(relatorio.corpo.AdicionaGrupo(QStringLiteral("ppGroup2"), QStringLiteral("FONGRUPO"))),
      ppGroup3(relatorio.corpo.AdicionaGrupo(QStringLiteral("ppGroup3"), QStringLiteral("VINGRUPO"))),
      ppGroup4(relatorio.corpo.AdicionaGrupo(QStringLiteral("ppGroup4"), QStringLiteral("VINCODIGO"))),
      ppGroupHeaderBand1(ppGroup1.cabecalho),
      ppLblTitulo(LegendaFaixa(ppGroupHeaderBand1))
{
    // Every group break and every field text reads this pipeline.
    relatorio.corpo.pipeline = &ppDados;

    // Each statement starts on its own page.
    ppGroup1.novaPagina = true;
    // A statement longer than a page keeps its column heads atop every page, as Quadro 1 does.
    ppGroup1.reimprimeCabecalho = true;
    ppGroupHeaderBand1.nome = QStringLiteral("ppGroupHeaderBand1");
    ppGroupHeaderBand1.altura = 14.6;
    CabecasColunas(ppGroupHeaderBand1);
    // Sets the caption from the row current when the header prints, which is the statement's first
    // row.
    ppGroupHeaderBand1.AntesImprimir = [this] { ppGroupHeaderBand1BeforePrint(); };
    Banda& rodapeQuadro = ppGroup1.rodape;
    rodapeQuadro.nome = QStringLiteral("ppGroupFooterBand1");
    rodapeQuadro.altura = 4.0;
    NovoRotulo(rodapeQuadro, "ppLabelSubtotal", QRectF(kCorpoInicio, 0.28, 60, kLinha8),
               QStringLiteral("SUBTOTAL DAS RECEITAS"), {kRoman, 8, true});
    // These sums are not look-ahead: the subtotal is taken over the statement's rows and printed
    // in its footer after the last of them.
    NovasSomas(rodapeQuadro, "ppSubtotal", ppDados, &ppGroup1, false, 0.28);

    // Keeps the section's title with its rows on a page.
    ppGroup5.manterJunto = true;
    Banda& secao = ppGroup5.cabecalho;
    secao.nome = QStringLiteral("ppGroupHeaderBand5");
    secao.altura = 4.2;
    NovoTexto(secao, "ppDBTitulo", ppDados, "TITULO", kCorpoInicio, 0.38, 160.0, true);
    // Height 0, so a section closes with no footer line.
    ppGroup5.rodape.altura = 0;

    Banda& fonte = ppGroup2.cabecalho;
    fonte.nome = QStringLiteral("ppGroupHeaderBand2");
    fonte.altura = 4.5;
    NovoTexto(fonte, "ppDBFonGrupo", ppDados, "FONGRUPO", kCorpoInicio, 0.53, 8.5, true);
    NovoTexto(fonte, "ppDBFonGrupoDesc", ppDados, "FONGRUPODESC", 28.3, 0.53, 151.9, true);
    // The source-group totals print in bold beside its caption, above the group's rows.
    NovasSomas(fonte, "ppSomaFonte", ppDados, &ppGroup2, true, 0.53);
    ppGroup2.rodape.altura = 0;

    // Both bands are zero high, yet the group still breaks on VINGRUPO. A new application group
    // therefore restarts the application-code group nested inside it.
    ppGroup3.cabecalho.altura = 0;
    ppGroup3.rodape.altura = 0;

    Banda& aplicacao = ppGroup4.cabecalho;
    aplicacao.nome = QStringLiteral("ppGroupHeaderBand4");
    aplicacao.altura = 4.0;
    NovoTexto(aplicacao, "ppDBVinGrupo", ppDados, "VINGRUPO", 28.3, 0.28, 7.7, true);
    NovoTexto(aplicacao, "ppDBVinCodigo", ppDados, "VINCODIGO", 36.8, 0.28, 7.7, true);
    NovoTexto(aplicacao, "ppDBVinCodigoNome", ppDados, "VINCODIGONOME", 46.0, 0.28, 134.1, true);
    // Look-ahead totals for the application code, over its own rows only.
    NovasSomas(aplicacao, "ppSomaAplicacao", ppDados, &ppGroup4, true, 0.28);
    ppGroup4.rodape.altura = 0;

    Banda& detalhe = relatorio.corpo.detalhe;
    detalhe.nome = QStringLiteral("ppDetailBand1");
    detalhe.altura = 4.2;
    constexpr double topo = 0.38;
    // The detail repeats the group codes in regular type, so every line shows its full
    // classification.
    NovoTexto(detalhe, "ppDBFonte", ppDados, "FONGRUPO", 21.2, topo, 5.8, false);
    NovoTexto(detalhe, "ppDBAplicacao", ppDados, "VINGRUPO", 28.3, topo, 7.7, false);
    NovoTexto(detalhe, "ppDBCodigoAplicacao", ppDados, "VINCODIGO", 36.8, topo, 7.7, false);
    NovoTexto(detalhe, "ppDBCodRe", ppDados, "CODRE", 46.0, topo, 16.1, false);
    // Its box is narrower than the hyphen itself.
    NovoRotulo(detalhe, "ppLabelHifen", QRectF(61.9, topo, 0.9, kLinha8), QStringLiteral("-"), {kRoman, 8})
        .ajustaLargura = true;
    NovoTexto(detalhe, "ppDBNomRe", ppDados, "NOMRE", 63.5, topo, 116.7, false);
    NovosValores(detalhe, ppDados, topo);

    Banda& sumario = relatorio.corpo.sumario;
    sumario.nome = QStringLiteral("ppSummaryBand1");
    sumario.altura = 13.2;
    // The summary closes the body with a rule at 1.0 mm, then "TOTAL:" and the sums with no group,
    // which run over every row of the table.
    NovaRegua(sumario, "ppLine7", 1.0);
    NovoRotulo(sumario, "ppLabelTotal", QRectF(kCorpoInicio, 2.0, 30, kLinha8), QStringLiteral("TOTAL:"), {kRoman, 8, true});
    NovasSomas(sumario, "ppTotal", ppDados, nullptr, false, 2.0);
}

void RelatorioQuadro2::ppGroupHeaderBand1BeforePrint()
{
    // Reads QUADRO as text from the row the pipeline stands on and compares it with "1".
    if (ppDados.Tabela().FieldByName(QStringLiteral("QUADRO")).AsString() == QLatin1String("1"))
        ppLblTitulo.legenda = QStringLiteral("RECEITAS VINCULADAS");
}
