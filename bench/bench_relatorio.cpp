// The report engine on a 20,000-row grouped report: the two-pass generation to PDF, the time
// per page, and the memory held as pages go by. Prints its figures and the ratios to the
// requirements (at least 200 pages per second; memory flat in the number of pages printed).
#include "dataset/ClientDataSet.h"
#include "report/DestinoDispositivo.h"
#include "report/PipelineClientDataSet.h"
#include "report/Relatorio.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <cstdio>
#include <unistd.h>

namespace {

// Rows generated. QUADRO = 1 + i / 10000 gives the values 1 and 2. GRUPO = i / 37 gives 540 inner
// keys of 37 rows plus a last key, "G0540", of 20 rows (19980..19999).
constexpr int kLinhas = 20000;
// Numeric format given to every value text and every sum, with a positive section and a negative
// section separated by ';'.
const QString kFormato = QStringLiteral("#,0.00;-#,0.00");

// Takes the second field of /proc/self/statm, the resident size in pages, and scales it by the
// system page size. For example, 25600 pages of 4096 bytes gives 100 MB. It gives 0 when the file
// cannot be opened, and also when the field is missing, because value(1) is then empty.
double MemoriaResidenteMb()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> campos = statm.readAll().split(' ');
    return campos.value(1).toDouble() * double(sysconf(_SC_PAGESIZE)) / (1024 * 1024);
}

// Each row is appended, its six fields are set by index in the order the definitions were added,
// and it is posted. For example, row 12345 gives QUADRO 2, GRUPO "G0333" (12345 / 37 = 333) and
// PREV_ATUAL 12345 * 2.5 - 1000 = 29862.5.
std::unique_ptr<TClientDataSet> Tabela(int linhas)
{
    auto tabela = std::make_unique<TClientDataSet>();
    tabela->AddFieldDef("QUADRO", FieldType::Integer);
    tabela->AddFieldDef("GRUPO", FieldType::String, 10);
    tabela->AddFieldDef("TITULO", FieldType::String, 255);
    tabela->AddFieldDef("PREV_INICIAL", FieldType::Float);
    tabela->AddFieldDef("PREV_ATUAL", FieldType::Float);
    tabela->AddFieldDef("ACUMULADO", FieldType::Float);
    tabela->CreateDataSet();
    for (int i = 0; i < linhas; ++i) {
        tabela->Append();
        tabela->Fields(0).SetAsInteger(1 + i / 10000);
        // Index padded to four digits with '0': row 100 gives 100 / 37 = 2, so "G0002".
        tabela->Fields(1).SetAsString(QStringLiteral("G%1").arg(i / 37, 4, 10, QChar(u'0')));
        // Both %1 take the row index. The leading spaces mean the detail's before-print handler
        // below leaves every generated title in regular weight.
        tabela->Fields(2).SetAsString(QStringLiteral("           1112.%1 - Receita de impostos número %1").arg(i));
        tabela->Fields(3).SetAsFloat(i * 1.25);
        tabela->Fields(4).SetAsFloat(i * 2.5 - 1000);
        tabela->Fields(5).SetAsFloat(i * 0.75);
        tabela->Post();
    }
    return tabela;
}

// A statement-like layout: header with captions, two nested groups (the outer on a new page,
// its header reprinted; the inner with look-ahead sums), four columns of detail, footer sums
// and a summary.
void Monta(Relatorio& relatorio, PipelineDados& dados)
{
    const FonteRelatorio fonte{QStringLiteral("Roman 20cpi"), 8};
    // Returns the added element so callers can adjust it further: the group key is made bold, and
    // the title is kept for the handler. Value columns get kFormato and right alignment; other
    // texts get no format and left alignment.
    const auto texto = [&](Banda& banda, QString campo, double esquerda, double largura, bool valor) -> TextoDados& {
        auto& t = banda.Adiciona<TextoDados>(campo, QRectF(esquerda, 0.265, largura, 3.44), dados, campo,
                                             valor ? kFormato : QString());
        t.fonte = fonte;
        t.alinhamento = valor ? Alinhamento::Direita : Alinhamento::Esquerda;
        return t;
    };
    // grupoReinicio ties each sum to a group, with nullptr for the summary's report-wide totals.
    // Only the inner group header's sums pass antecipada as true.
    const auto soma = [&](Banda& banda, QString campo, double esquerda, const Grupo* grupo, bool antecipada) {
        auto& s = banda.Adiciona<CampoSoma>(campo, QRectF(esquerda, 0.265, 30.956, 3.44), dados, campo, kFormato);
        s.fonte = fonte;
        s.fonte.negrito = true;
        s.alinhamento = Alinhamento::Direita;
        s.grupoReinicio = grupo;
        s.antecipada = antecipada;
    };
    // Left edges of the value columns, paired by index with campos. Each column is 30.956 wide, so
    // they do not overlap: 164.836 + 30.956 = 195.792, which is less than 197.115.
    const double colunas[] = {164.836, 197.115, 230.188};
    const char* campos[] = {"PREV_INICIAL", "PREV_ATUAL", "ACUMULADO"};

    relatorio.cabecalhoPagina.altura = 36;
    relatorio.cabecalhoPagina.Adiciona<Rotulo>("TITULO", QRectF(18.8, 20, 241.6, 5), "Receitas de Impostos")
        .fonte = {QStringLiteral("Roman 20cpi"), 11, true};
    relatorio.cabecalhoPagina.Adiciona<Linha>("regua", QRectF(18.8, 19, 241.6, 1), Linha::Posicao::Topo, 0.75);
    relatorio.rodapePagina.altura = 13.2;
    relatorio.rodapePagina.Adiciona<Linha>("reguaRodape", QRectF(18.8, 1.6, 241.6, 1), Linha::Posicao::Topo, 0.75);
    auto& descricao = relatorio.rodapePagina.Adiciona<DescricaoPagina>("descricao", QRectF(200, 3, 60.4, 4));
    descricao.fonte = fonte;
    descricao.alinhamento = Alinhamento::Direita;

    relatorio.corpo.pipeline = &dados;
    Grupo& quadro = relatorio.corpo.AdicionaGrupo("quadro", "QUADRO");
    quadro.novaPagina = true;
    quadro.reimprimeCabecalho = true;
    quadro.cabecalho.altura = 12.965;
    quadro.cabecalho.Adiciona<Rotulo>("discriminacao", QRectF(19.05, 4.763, 24.342, 3.44), "Discriminação").fonte = fonte;
    quadro.rodape.altura = 4;
    Grupo& grupo = relatorio.corpo.AdicionaGrupo("grupo", "GRUPO");
    grupo.cabecalho.altura = 4.5;
    texto(grupo.cabecalho, "GRUPO", 19.05, 40, false).fonte.negrito = true;
    // Each value column gets a sum in three bands: the inner group header, the outer group footer
    // and the summary.
    for (int c = 0; c < 3; ++c) {
        soma(grupo.cabecalho, campos[c], colunas[c], &grupo, true);
        soma(quadro.rodape, campos[c], colunas[c], &quadro, false);
        soma(relatorio.corpo.sumario, campos[c], colunas[c], nullptr, false);
    }
    relatorio.corpo.detalhe.altura = 3.969;
    auto& titulo = texto(relatorio.corpo.detalhe, "TITULO", 19.05, 137.848, false);
    for (int c = 0; c < 3; ++c)
        texto(relatorio.corpo.detalhe, campos[c], colunas[c], 30.956, true);
    // Before each detail row prints, the title is made bold unless its text begins with a space.
    relatorio.corpo.detalhe.AntesImprimir = [&titulo] { titulo.fonte.negrito = !titulo.Texto().startsWith(u' '); };
    relatorio.corpo.sumario.altura = 13.2;
}

// Pages go to the PDF writer while the resident memory is sampled along the way.
class DestinoMedido : public DestinoDispositivo {
public:
    using DestinoDispositivo::DestinoDispositivo;
    // The page is drawn before sampling, so each sample includes it. Page 50 is the baseline, and
    // memoriaFinal is overwritten on every page, so it ends as the last page's value.
    void RecebePagina(const PaginaRelatorio& pagina) override
    {
        DestinoDispositivo::RecebePagina(pagina);
        ++paginas;
        if (pagina.numero == 50)
            memoriaPagina50 = MemoriaResidenteMb();
        memoriaFinal = MemoriaResidenteMb();
    }
    int paginas = 0;
    double memoriaPagina50 = 0;
    double memoriaFinal = 0;
};

// Counts pages without drawing them, so the first run times the two passes alone.
class DestinoNulo : public DestinoPaginas {
public:
    void RecebePagina(const PaginaRelatorio&) override { ++paginas; }
    int paginas = 0;
};

} // namespace

int main(int argc, char** argv)
{
    // The last argument 0 keeps any QT_QPA_PLATFORM already set; otherwise offscreen lets the
    // benchmark run without a display.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication app(argc, argv);
    QTemporaryDir pasta;

    auto tabela = Tabela(kLinhas);
    PipelineClientDataSet dados(QStringLiteral("Dados"), *tabela);
    Relatorio relatorio;
    Monta(relatorio, dados);

    QElapsedTimer relogio;
    relogio.start();
    DestinoNulo nulo;
    relatorio.Gera(nulo);
    const double msLayout = relogio.nsecsElapsed() / 1e6;

    const QString arquivo = pasta.filePath(QStringLiteral("Report.pdf"));
    QPdfWriter pdf(arquivo);
    // The PDF page layout is taken from the report, so each PDF page matches the report's paper.
    pdf.setResolution(1200);
    pdf.setPageLayout(relatorio.LayoutPapel());
    DestinoMedido destino(pdf, QStringLiteral("Não foi possível gravar o arquivo."));
    relogio.restart();
    relatorio.Gera(destino);
    const double msPdf = relogio.nsecsElapsed() / 1e6;

    // For example, 1000 pages in 2500 ms gives 400 pages/s, and the line below then prints a ratio
    // of 2.00.
    const double paginasPorSegundo = destino.paginas / (msPdf / 1000);
    const double crescimentoMb = destino.memoriaFinal - destino.memoriaPagina50;
    std::printf("linhas: %d, páginas: %d, PDF de %.1f MB\n", kLinhas, destino.paginas,
                QFile(arquivo).size() / (1024.0 * 1024.0));
    std::printf("duas passagens sem desenho: %.0f ms (%.3f ms por página)\n", msLayout, msLayout / nulo.paginas);
    std::printf("duas passagens para PDF:    %.0f ms (%.3f ms por página, %.0f páginas/s)\n", msPdf,
                msPdf / destino.paginas, paginasPorSegundo);
    std::printf("razão páginas/s sobre o mínimo de 200: %.2f %s\n", paginasPorSegundo / 200,
                paginasPorSegundo >= 200 ? "(atende)" : "(NÃO atende)");
    // Growth per page counts only the pages after 50. For example, +2 MB over 1050 pages gives
    // 2048 / 1000 = 2.0 KB. std::max keeps the divisor at least 1 when there are 50 pages or
    // fewer.
    std::printf("memória residente: %.1f MB na página 50, %.1f MB na página %d (+%.1f MB, %.1f KB por página seguinte)\n",
                destino.memoriaPagina50, destino.memoriaFinal, destino.paginas, crescimentoMb,
                crescimentoMb * 1024 / std::max(1, destino.paginas - 50));
    // The exit status is 1 below 200 pages per second, so a script running the benchmark can fail
    // on it.
    return paginasPorSegundo >= 200 ? 0 : 1;
}
