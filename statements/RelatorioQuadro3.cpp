/*
 * Builds the Quadro 3 layout on the statement frame from one pipeline over its row table. The
 * column heads go in the page header, so they repeat atop every page. The body nests five groups
 * whose headers carry bold captions and look-ahead sums of the five money columns. One column
 * table feeds the heads, the amounts and the sums, so all three share their boxes. The detail
 * band's before-print hook toggles a shading rectangle by the table's record number, and the
 * summary prints running totals over the whole body.
 */
#include "statements/RelatorioQuadro3.h"

#include "dataset/ClientDataSet.h"
#include "statements/PecasRelatorio.h"

using namespace PecasRelatorio;

namespace {
// The rules run from 5.3 to 278.6 mm, the same span as the detail's shading (5.3 + 273.3).
constexpr double kReguaInicio = 5.3;
constexpr double kReguaFim = 278.6;

// The five money columns: fields and left edges, all 20.3 mm wide and right-aligned.
constexpr double kLarguraValor = 20.3;
// Each entry drives a pair of heads, a detail value and five sums: four in the group headers and
// one in the summary.
struct ColunaValor {
    const char* campo;
    double esquerda;
    const char* cabeca1;
    const char* cabeca2;
    double fimCabeca;   // the heads' right end
};
// `esquerda` places the value boxes and `fimCabeca` places the heads, each on its own, so editing
// one does not move the other.
const ColunaValor kColunasValor[5] = {
    {"INICIAL", 170.4, "Dotação", "Inicial", 190.8},
    {"ATUALIZADO", 191.8, "Dotação", "Atualizada", 212.2},
    {"EMPENHADO", 213.3, "Despesa", "Empenhada", 233.6},
    {"LIQUIDADO", 235.5, "Despesa", "Liquidada", 255.9},
    {"PAGO", 257.2, "Despesa", "Paga", 277.5},
};

// The column heads, below the frame's closing rule.
constexpr double kTopoCabeca1 = 34.4;
// The middle line, for the classification head, lies between the two head lines at 34.4 and 38.6.
constexpr double kTopoCabecaMeio = 36.8;
constexpr double kTopoCabeca2 = 38.6;

void CabecasDeColuna(Banda& cabecalho)
{
    NovaCabeca(cabecalho, "ppLabelFuncao", "Função", 5.3, kTopoCabeca1, 10);
    NovaCabeca(cabecalho, "ppLabelSub", "Sub", 16.9, kTopoCabeca1, 10);
    NovaCabeca(cabecalho, "ppLabelSubFuncao", "Função", 16.9, kTopoCabeca2, 10);
    NovaCabeca(cabecalho, "ppLabelFonte", "Fonte", 28.3, kTopoCabeca1, 12);
    NovaCabeca(cabecalho, "ppLabelRecurso", "Recurso", 28.3, kTopoCabeca2, 12);
    NovaCabeca(cabecalho, "ppLabelAplic", "Aplic.", 42.1, kTopoCabeca1, 12);
    NovaCabeca(cabecalho, "ppLabelCod", "Cód.", 42.1, kTopoCabeca2, 12);
    NovaCabeca(cabecalho, "ppLabelClassificacao", "Classificação Econômica", 62.4, kTopoCabecaMeio, 60);
    for (const ColunaValor& coluna : kColunasValor) {
        const QString campo = QLatin1String(coluna.campo);
        // Right-aligned heads end at fimCabeca. For INICIAL the left edge is 190.8 − 20.3 = 170.5
        // mm.
        const double esquerda = coluna.fimCabeca - kLarguraValor;
        NovaCabeca(cabecalho, "ppLabel" + campo + "1", coluna.cabeca1, esquerda, kTopoCabeca1, kLarguraValor,
               Alinhamento::Direita);
        NovaCabeca(cabecalho, "ppLabel" + campo + "2", coluna.cabeca2, esquerda, kTopoCabeca2, kLarguraValor,
               Alinhamento::Direita);
    }
    // The rule sits 0.4 mm under the second head line and spans the full rule width.
    NovaRegua(cabecalho, "ppLineCabecas", kReguaInicio, kReguaFim, kTopoCabeca2 + kLinha8 + 0.4);
}

QRectF CaixaValor(const ColunaValor& coluna, double topo)
{
    // The same box serves a detail value and each of its sums, so totals align under their
    // amounts.
    return QRectF(coluna.esquerda, topo, kLarguraValor, kLinha8);
}

// The five sums in bold: the group's totals printed in its header (look-ahead), or, without a
// group, the running totals, which the summary prints once every row is in.
void Somas(Banda& banda, const QString& prefixo, PipelineDados& dados, const Grupo* grupo, double topo)
{
    // Passing grupo != nullptr as the look-ahead flag ties the two modes together: any group gets
    // totals in its header, and only a null group gets running totals.
    for (const ColunaValor& coluna : kColunasValor)
        NovaSoma(banda, prefixo + QLatin1String(coluna.campo), CaixaValor(coluna, topo), dados,
                 QLatin1String(coluna.campo), grupo, grupo != nullptr);
}

void CabecalhoGrupo(Grupo& grupo, const QString& nome, double altura)
{
    grupo.cabecalho.nome = nome;
    grupo.cabecalho.altura = altura;
    grupo.rodape.altura = 0;   // every footer is empty
}

} // namespace

// Member declaration order sets the order of the calls: the groups are added from QUADRO inward to
// VINCODIGO. cdsQ3_ is kept so the detail hook can read RecNo.
RelatorioQuadro3::RelatorioQuadro3(TClientDataSet& cdsQ3, TClientDataSet& cdsCliente, TClientDataSet& cdsLogo)
    : MolduraRelatorio(DiferencasMoldura::Quadro3(), cdsCliente, cdsLogo),
      ppDados(QStringLiteral("Dados"), cdsQ3),
      ppGroup1(relatorio.corpo.AdicionaGrupo(QStringLiteral("ppGroup1"), QStringLiteral("QUADRO"))),
      ppGroup2(relatorio.corpo.AdicionaGrupo(QStringLiteral("ppGroup2"), QStringLiteral("SUBFUNCAO"))),
      ppGroup3(relatorio.corpo.AdicionaGrupo(QStringLiteral("ppGroup3"), QStringLiteral("FONGRUPO"))),
      ppGroup4(relatorio.corpo.AdicionaGrupo(QStringLiteral("ppGroup4"), QStringLiteral("VINGRUPO"))),
      ppGroup5(relatorio.corpo.AdicionaGrupo(QStringLiteral("ppGroup5"), QStringLiteral("VINCODIGO"))),
      ppDetailBand1(relatorio.corpo.detalhe),
      ppSummaryBand1(relatorio.corpo.sumario),
      // Added first, so that the texts of the line are drawn over it.
      ppShape2(ppDetailBand1.Adiciona<Retangulo>("ppShape2", QRectF(5.3, 0.25, 273.3, 4.0),
                                                 QColor(0xE9, 0xE9, 0xE9))),
      cdsQ3_(cdsQ3)
{
    relatorio.corpo.pipeline = &ppDados;
    // The heads are placed in the page header, so they print on each page, including pages a long
    // section spills onto.
    CabecasDeColuna(relatorio.cabecalhoPagina);

    // Section: its title and totals; each section on a page of its own.
    ppGroup1.novaPagina = true;
    CabecalhoGrupo(ppGroup1, "ppGroupHeaderBand1", 4.8);
    NovoTexto(ppGroup1.cabecalho, "ppDBTextTitulo", ppDados, "TITULO", 5.3, 0.8, 163.2, true);
    // The look-ahead section totals sit on the title's line, beside it.
    Somas(ppGroup1.cabecalho, "ppSomaSecao", ppDados, &ppGroup1, 0.8);

    CabecalhoGrupo(ppGroup2, "ppGroupHeaderBand2", 3.7);
    NovoTexto(ppGroup2.cabecalho, "ppDBTextSubfuncao", ppDados, "SUBFUNCAO", 12.4, 0.2, 7.7, true);
    NovoTexto(ppGroup2.cabecalho, "ppDBTextFuncaoNome", ppDados, "FUNCAONOME", 21.2, 0.2, 147.4, true);
    Somas(ppGroup2.cabecalho, "ppSomaSubfuncao", ppDados, &ppGroup2, 0.2);

    CabecalhoGrupo(ppGroup3, "ppGroupHeaderBand3", 4.5);
    NovoTexto(ppGroup3.cabecalho, "ppDBTextFonte", ppDados, "FONGRUPO", 20.6, 0.6, 5.8, true);
    NovoTexto(ppGroup3.cabecalho, "ppDBTextFonteDesc", ppDados, "FONGRUPODESC", 28.3, 0.6, 140.2, true);
    Somas(ppGroup3.cabecalho, "ppSomaFonte", ppDados, &ppGroup3, 0.6);

    // A change of application group alone starts a new application-code group.
    CabecalhoGrupo(ppGroup4, "ppGroupHeaderBand4", 0);

    // Nested inside ppGroup4, so its look-ahead sums cover a run of rows sharing VINCODIGO within
    // one VINGRUPO and within one value of every outer group.
    CabecalhoGrupo(ppGroup5, "ppGroupHeaderBand5", 3.7);
    NovoTexto(ppGroup5.cabecalho, "ppDBTextAplicacao", ppDados, "VINGRUPO", 28.3, 0.2, 7.7, true);
    NovoTexto(ppGroup5.cabecalho, "ppDBTextCodigo", ppDados, "VINCODIGO", 36.8, 0.2, 7.7, true);
    NovoTexto(ppGroup5.cabecalho, "ppDBTextCodigoNome", ppDados, "VINCODIGONOME", 45.5, 0.2, 139.4, true);
    Somas(ppGroup5.cabecalho, "ppSomaCodigo", ppDados, &ppGroup5, 0.2);

    ppDetailBand1.nome = QStringLiteral("ppDetailBand1");
    ppDetailBand1.altura = 4.5;
    constexpr double topo = 0.5;
    // The detail repeats every code column in regular type; the bold group captions above carry
    // the names.
    NovoTexto(ppDetailBand1, "ppDBTextFuncao", ppDados, "FUNCAO", 5.3, topo, 5.8, false);
    NovoTexto(ppDetailBand1, "ppDBTextSub", ppDados, "SUBFUNCAO", 12.4, topo, 7.7, false);
    NovoTexto(ppDetailBand1, "ppDBTextFon", ppDados, "FONGRUPO", 20.6, topo, 5.8, false);
    NovoTexto(ppDetailBand1, "ppDBTextVin", ppDados, "VINGRUPO", 28.3, topo, 7.7, false);
    NovoTexto(ppDetailBand1, "ppDBTextCod", ppDados, "VINCODIGO", 36.8, topo, 7.7, false);
    NovoTexto(ppDetailBand1, "ppDBTextCatec", ppDados, "CATEC", 46.0, topo, 18.3, false);
    // Its box is narrower than the hyphen itself.
    NovoRotulo(ppDetailBand1, "ppLabelHifen", QRectF(64.3, topo, 1.1, kLinha8), QStringLiteral("-"), {kRoman, 8})
        .ajustaLargura = true;
    NovoTexto(ppDetailBand1, "ppDBTextNome", ppDados, "NOME", 65.9, topo, 103.5, false);
    // Component names follow the fields, e.g. "ppDBTextINICIAL".
    for (const ColunaValor& coluna : kColunasValor)
        NovoValor(ppDetailBand1, "ppDBText" + QLatin1String(coluna.campo), CaixaValor(coluna, topo), ppDados,
                  QLatin1String(coluna.campo));
    // The hook runs before each detail line and calls through `this`.
    ppDetailBand1.AntesImprimir = [this] { ppDetailBand1BeforePrint(); };

    ppSummaryBand1.nome = QStringLiteral("ppSummaryBand1");
    ppSummaryBand1.altura = 13.2;
    NovaRegua(ppSummaryBand1, "ppLineTotal", kReguaInicio, kReguaFim, 1.0);
    NovaCabeca(ppSummaryBand1, "ppLabelTotal", "TOTAL:", 5.3, 2.0, 20);
    // With no group, these are running totals over every row.
    Somas(ppSummaryBand1, "ppSomaTotal", ppDados, nullptr, 2.0);
}

// RecNo is the table's position, not a count of printed lines, so group headers between rows do
// not change which lines are shaded. Records 1, 3 and 5 are shaded; 2 and 4 are not.
void RelatorioQuadro3::ppDetailBand1BeforePrint() { ppShape2.visivel = cdsQ3_.RecNo() % 2 == 1; }
