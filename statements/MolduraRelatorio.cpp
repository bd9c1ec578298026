/*
 * Builds the page frame of the four statement reports from a DiferencasMoldura. The four factory
 * functions fill in each statement's texts, rule span and band heights. The constructor places the
 * identification region, statement label, period, title, optional subtitle and unit in the page
 * header, and the layout caption and page description in the footer. The constructor sets the
 * caption of TITULO and ppLabelVersao from the differences, leaves ppPeriodo and ppUnidade empty,
 * and exposes all four as references for the statement window.
 */
#include "statements/MolduraRelatorio.h"

#include "statements/PecasRelatorio.h"

using namespace PecasRelatorio;

namespace {

// Rows of the identification region, from the header's top.
constexpr double kTopoNome = 1.0;
// The statement label is also placed on this row, at the right end of the rules.
constexpr double kTopoEndereco = 7.4;
// ppPeriodo sits 0.4 mm above this row, at 11.0, on the same line as the tax number and fiscal
// year.
constexpr double kTopoCgc = 11.4;
// The title block, under the identification region.
constexpr double kReguaTitulo = 19.0;
// The title box runs from 20.0 to 24.8 mm; that bottom is where the subtitle or the closing rule
// starts.
constexpr double kTopoTitulo = 20.0;
constexpr double kAlturaTitulo = 4.8;

// The body's identification: logo, name, address, tax number and fiscal year; the data texts
// take the width of their content.
void Identificacao(Banda& cabecalho, PipelineDados& cliente, PipelineDados& logo)
{
    cabecalho.Adiciona<ImagemDados>("ppDBImage1", QRectF(18.5, 0.5, 18.0, 17.5), logo, "LOGO");
    // Each data text reads its field from the client pipeline and grows to fit its content, so the
    // widths given below are only starting sizes.
    const auto dado = [&](const QString& nome, const QString& campo, QRectF caixa, FonteRelatorio fonte) {
        TextoDados& texto = cabecalho.Adiciona<TextoDados>(nome, caixa, cliente, campo);
        texto.fonte = fonte;
        texto.ajustaLargura = true;
    };
    dado("ppDBText5", "CLNT1", QRectF(42.1, kTopoNome, 200, 5.3), {QStringLiteral("Draft 10cpi"), 12, true});
    dado("ppDBText6", "ENDERE", QRectF(42.1, kTopoEndereco, 150, kLinha8), {kRoman, 8});
    dado("ppDBText7", "CGC", QRectF(42.1, kTopoCgc, 40, kLinha8), {kRoman, 8});
    NovoRotulo(cabecalho, "ppLabel8", QRectF(83.3, kTopoCgc, 23, kLinha8), QStringLiteral("Saúde Exercício:"), {kRoman, 8});
    dado("ppDBText8", "MEXER", QRectF(107.2, kTopoCgc, 10, kLinha8), {kRoman, 8});
}

// The rules of the widest statements, across the whole printable width.
constexpr double kReguaLargaInicio = 5.3;
constexpr double kReguaLargaFim = 278.6;

QString LegendaLayout(const char* assunto, int quadro)
{
    return QString::fromUtf8(assunto)
           + QStringLiteral("  -  (Layout de acordo com Quadro %1 - AUDESP)").arg(quadro);
}

} // namespace

DiferencasMoldura DiferencasMoldura::Quadro1()
{
    DiferencasMoldura d;
    d.rotuloAnexo = QStringLiteral("Anexo I");
    d.titulo = QStringLiteral("Receitas de Impostos");
    d.subtitulo = QStringLiteral("Base de Cálculo para Aplicação em Saúde");
    d.fonteSubtitulo = {kRoman, 10, true, true};
    d.reguaEntreTituloESubtitulo = true;
    // Quadro1 is the only one of the four with a rule between title and subtitle, and the only one
    // that overrides the footer's default height and rule position.
    d.reguaInicio = 18.8;
    d.reguaFim = 260.4;
    d.alturaCabecalho = 36.0;
    d.alturaRodape = 13.2;
    d.reguaRodape = 1.6;
    d.legendaLayout = QStringLiteral(
        "Receitas de Impostos - Base de Cálculo para Aplicação na Saúde -  (Layout de acordo com Quadro 1 - AUDESP)");
    return d;
}

DiferencasMoldura DiferencasMoldura::Quadro2()
{
    DiferencasMoldura d;
    d.rotuloAnexo = QStringLiteral("Anexo II");
    d.titulo = QStringLiteral("Relatório das Receitas Vinculadas da Saúde");
    d.reguaInicio = 18.8;
    d.reguaFim = 270.1;
    d.alturaCabecalho = 29.6;
    // Without a subtitle the closing rule falls just under the title, at 25.3 mm.
    d.legendaLayout = LegendaLayout("Receitas Vinculadas da Saúde", 2);
    return d;
}

DiferencasMoldura DiferencasMoldura::Quadro3()
{
    DiferencasMoldura d;
    d.rotuloAnexo = QStringLiteral("Anexo III");
    d.titulo = QStringLiteral("Despesas com Saúde");
    d.subtitulo = QStringLiteral(
        "Desepas Orçamentárias com Recursos Próprios e Vinculados, do Exercício e de Exercícios Anteriores");
    d.fonteSubtitulo = {kRoman, 9, false, true};
    d.reguaInicio = kReguaLargaInicio;
    d.reguaFim = kReguaLargaFim;
    d.alturaCabecalho = 43.1;
    d.legendaLayout = LegendaLayout("Despesas com Saúde", 3);
    return d;
}

DiferencasMoldura DiferencasMoldura::Quadro5()
{
    DiferencasMoldura d;
    d.rotuloAnexo = QStringLiteral("Anexo V");
    d.titulo = QStringLiteral("Aplicações dos Recursos Próprios em Saúde");
    d.reguaInicio = kReguaLargaInicio;
    d.reguaFim = kReguaLargaFim;
    d.alturaCabecalho = 29.1;
    // Only Quadro5 lets its header grow with its contents.
    d.cabecalhoCresce = true;
    d.legendaLayout = LegendaLayout("Aplicação dos Recursos Próprios em Saúde", 5);
    return d;
}

// Members are built in declaration order, and relatorio is declared first, so its page header and
// footer exist when the initializers below add the four labels to them.
MolduraRelatorio::MolduraRelatorio(const DiferencasMoldura& d, TClientDataSet& cdsCliente, TClientDataSet& cdsLogo)
    : ppCliente(QStringLiteral("Cliente"), cdsCliente, PipelineClientDataSet::AoTerminar::Fecha),
      ppLogo(QStringLiteral("Logotipo"), cdsLogo),
      TITULO(NovoRotulo(relatorio.cabecalhoPagina, "TITULO",
                        QRectF(d.reguaInicio, kTopoTitulo, d.reguaFim - d.reguaInicio, kAlturaTitulo), d.titulo,
                        {kRoman, 11, true}, Alinhamento::Centro)),
      ppPeriodo(NovoRotulo(relatorio.cabecalhoPagina, "ppPeriodo", QRectF(d.reguaFim - 120, kTopoCgc - 0.4, 120, 3.9),
                           QString(), {kRoman, 9}, Alinhamento::Direita)),
      ppUnidade(NovoRotulo(relatorio.cabecalhoPagina, "ppUnidade", QRectF(d.reguaFim - 30, kTopoTitulo + 1, 30, kLinha8),
                           QString(), {kRoman, 8}, Alinhamento::Direita)),
      ppLabelVersao(NovoRotulo(relatorio.rodapePagina, "ppLabelVersao",
                               QRectF(d.reguaInicio, d.reguaRodape + 1, 150, kLinha8), d.legendaLayout, {kRoman, 8}))
{
    Banda& cabecalho = relatorio.cabecalhoPagina;
    cabecalho.nome = QStringLiteral("ppHeaderBand1");
    cabecalho.altura = d.alturaCabecalho;
    cabecalho.dinamica = d.cabecalhoCresce;
    Identificacao(cabecalho, ppCliente, ppLogo);
    NovoRotulo(cabecalho, "ppAnexo", QRectF(d.reguaFim - 40, kTopoEndereco, 40, kLinha8), d.rotuloAnexo,
               {QStringLiteral("Courier New"), 8}, Alinhamento::Direita);

    NovaRegua(cabecalho, "ppLine1", d.reguaInicio, d.reguaFim, kReguaTitulo);
    // `base` follows the bottom of what the header holds so far, starting at the title's bottom,
    // 24.8 mm.
    double base = kTopoTitulo + kAlturaTitulo;
    if (!d.subtitulo.isEmpty()) {
        if (d.reguaEntreTituloESubtitulo) {
            // For Quadro1 this rule prints at 25.3 mm and the subtitle starts at 25.8 mm.
            NovaRegua(cabecalho, "ppLine2", d.reguaInicio, d.reguaFim, base + 0.5);
            base += 1.0;
        }
        // The font size in points converted to millimetres (25.4 / 72) with a quarter added for
        // line spacing. For Quadro1's 10 pt, 3.528 × 1.25 gives about 4.41 mm, and for Quadro3's 9
        // pt about 3.97 mm.
        const double altura = d.fonteSubtitulo.tamanho * 25.4 / 72 * 1.25;
        NovoRotulo(cabecalho, "ppSubtitulo", QRectF(d.reguaInicio, base, d.reguaFim - d.reguaInicio, altura),
                   d.subtitulo, d.fonteSubtitulo, Alinhamento::Centro);
        base += altura;
    }
    // Traced: Quadro1 puts the closing rule at about 30.7 mm in its 36 mm header, Quadro3 at about
    // 29.3 mm in 43.1 mm, Quadro2 and Quadro5 at 25.3 mm.
    NovaRegua(cabecalho, "ppLine3", d.reguaInicio, d.reguaFim, base + 0.5);

    Banda& rodape = relatorio.rodapePagina;
    rodape.nome = QStringLiteral("ppFooterBand1");
    rodape.altura = d.alturaRodape;
    NovaRegua(rodape, "ppLine4", d.reguaInicio, d.reguaFim, d.reguaRodape);
    ppLabelVersao.ajustaLargura = true;
    // Shares the caption's row and ends at the rule's end, so the caption, growing to its content,
    // grows from the left toward it.
    DescricaoPagina& pagina = rodape.Adiciona<DescricaoPagina>(
        "ppSystemVariable1", QRectF(d.reguaFim - 40, d.reguaRodape + 1, 40, kLinha8));
    pagina.fonte = {kRoman, 8};
    pagina.alinhamento = Alinhamento::Direita;
}

MolduraRelatorio::~MolduraRelatorio() = default;
