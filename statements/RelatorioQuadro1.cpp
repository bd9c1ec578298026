#include "statements/RelatorioQuadro1.h"

#include "statements/PecasRelatorio.h"

using namespace PecasRelatorio;

namespace {

// The column's alignment follows from its format: an empty format means a text column,
// left-aligned, and any format means an amount, right-aligned.
TextoDados& Coluna(Banda& banda, const char* nome, PipelineDados& dados, const char* campo, double esquerda,
                   double largura, const QString& formato)
{
    TextoDados& texto = banda.Adiciona<TextoDados>(nome, QRectF(esquerda, 0.265, largura, kLinha8), dados, campo, formato);
    texto.fonte = {kRoman, 8};
    texto.alinhamento = formato.isEmpty() ? Alinhamento::Esquerda : Alinhamento::Direita;
    return texto;
}

// The text without its blanks at either end, a blank being the space or any control character
// (QString::trimmed takes whitespace only).
QString SemBrancosNasPontas(const QString& texto)
{
    qsizetype inicio = 0, fim = texto.size();
    // Compares code units with the space, so the space and every character below it, such as tab,
    // carriage return and NUL, count as blanks. For example, "\t AB \r" gives "AB".
    while (inicio < fim && texto[inicio] <= u' ')
        ++inicio;
    while (fim > inicio && texto[fim - 1] <= u' ')
        --fim;
    return texto.mid(inicio, fim - inicio);
}

} // namespace

RelatorioQuadro1::RelatorioQuadro1(TClientDataSet& cdsQ1, TClientDataSet& cdsCliente, TClientDataSet& cdsLogo)
    : MolduraRelatorio(DiferencasMoldura::Quadro1(), cdsCliente, cdsLogo),
      ppDados(QStringLiteral("Dados"), cdsQ1),
      ppGroup1(relatorio.corpo.AdicionaGrupo(QStringLiteral("ppGroup1"), QStringLiteral("QUADRO"))),
      ppGroupHeaderBand1(ppGroup1.cabecalho),
      ppDetailBand1(relatorio.corpo.detalhe),
      ppGroupFooterBand1(ppGroup1.rodape),
      ppDBText1(Coluna(ppDetailBand1, "ppDBText1", ppDados, "TITULO", 19.050, 137.848, {})),
      ppDBText2(Coluna(ppDetailBand1, "ppDBText2", ppDados, "PREV_INICIAL", 164.836, 30.956, kFormatoValor)),
      ppDBText3(Coluna(ppDetailBand1, "ppDBText3", ppDados, "PREV_ATUAL", 197.115, 30.956, kFormatoValor)),
      ppDBText4(Coluna(ppDetailBand1, "ppDBText4", ppDados, "ACUMULADO", 230.188, 30.956, kFormatoValor))
{
    // The body walks the rows of `cdsQ1`, printing the detail band once for each.
    relatorio.corpo.pipeline = &ppDados;

    // One group per statement: it starts on the first page and its heads print atop every page.
    ppGroup1.novaPagina = true;
    ppGroup1.reimprimeCabecalho = true;
    ppGroupHeaderBand1.nome = QStringLiteral("ppGroupHeaderBand1");
    // Each head spans two rows, at 0.794 and 5.027 mm, and the underline at 7.673 mm falls between
    // them.
    ppGroupHeaderBand1.altura = 12.965;
    NovaCabeca(ppGroupHeaderBand1, "ppLabel1", "Discriminação", 19.050, 4.763, 24.342, Alinhamento::Esquerda);
    NovaCabeca(ppGroupHeaderBand1, "ppLabel5", "Previsão Inicial", 165.100, 0.794, 30.692, Alinhamento::Direita);
    NovaCabeca(ppGroupHeaderBand1, "ppLabel2", "do Exercício", 164.836, 5.027, 30.956, Alinhamento::Direita);
    NovaCabeca(ppGroupHeaderBand1, "ppLabel6", "Previsão Atualizada", 196.850, 0.794, 31.221, Alinhamento::Direita);
    NovaCabeca(ppGroupHeaderBand1, "ppLabel3", "do Exercício", 197.115, 5.027, 30.956, Alinhamento::Direita);
    NovaCabeca(ppGroupHeaderBand1, "ppLabel7", "Arrecadação", 230.188, 0.794, 30.956, Alinhamento::Direita);
    NovaCabeca(ppGroupHeaderBand1, "ppLabel4", "até o Período", 230.188, 5.027, 30.956, Alinhamento::Direita);
    ppGroupHeaderBand1.Adiciona<Linha>("ppLine5", QRectF(18.785, 7.673, 241.565, 1.588), Linha::Posicao::Base, 0.75);

    ppDetailBand1.nome = QStringLiteral("ppDetailBand1");
    ppDetailBand1.altura = 3.969;
    // The handler runs before each detail row prints, while the pipeline is on that row.
    ppDetailBand1.AntesImprimir = [this] { ppDetailBand1BeforePrint(); };

    ppGroupFooterBand1.nome = QStringLiteral("ppGroupFooterBand1");
    // A zero-height footer closes each group without printing anything.
    ppGroupFooterBand1.altura = 0;
}

void RelatorioQuadro1::ppDetailBand1BeforePrint()
{
    // A title indented by ten or more blanks prints regular, as a subitem; one with any other
    // character in its first ten positions prints bold.
    const bool negrito = !SemBrancosNasPontas(ppDBText1.Texto().left(10)).isEmpty();
    // All four columns are set on every row, both to bold and back to regular, because a font set
    // for one row would otherwise carry over to the rows after it.
    for (TextoDados* texto : {&ppDBText1, &ppDBText2, &ppDBText3, &ppDBText4})
        texto->fonte.negrito = negrito;
}
