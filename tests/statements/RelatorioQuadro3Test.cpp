// The printed Quadro 3: every line of the body against the lines computed here from the rows
// (the five nested group headers with the totals of the rows below them, the detail lines, the
// report's total), the shading of alternate detail lines, and golden texts of the PDF export
// (pdftotext -layout) for both sections, several pages, the widest amounts, a group header that
// would end a page and an empty table. PNG renderings of the golden cases are left in the build
// folder for a person to look at.
#include "report/Exportacao.h"
#include "statements/RelatorioQuadro3.h"
#include "tests/statements/ApoioRelatorioQuadro.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>

namespace {

struct LinhaQ3 {
    int quadro;
    QString funcao, subfuncao, funcaoNome;
    QString fonte, fonteDescricao;
    QString aplicacao, codigo, codigoNome;
    QString categoria, nome;
    std::array<double, 5> valores;   // INICIAL, ATUALIZADO, EMPENHADO, LIQUIDADO, PAGO
};

QString TituloSecao(int quadro)
{
    return quadro == 1 ? QStringLiteral("FUNÇÃO: 10 - SAÚDE / SUBFUNÇÕES TÍPICAS DA SAÚDE")
                       : QStringLiteral("FUNÇÃO: 10 - SAÚDE / SUBFUNÇÕES ATÍPICAS DA SAÚDE");
}

auto Chave(const LinhaQ3& l)
{
    return std::make_tuple(l.quadro, l.funcao, l.subfuncao, l.fonte, l.aplicacao, l.codigo, l.categoria);
}

// The rows in the table's index order.
std::vector<LinhaQ3> EmOrdem(std::vector<LinhaQ3> linhas)
{
    std::stable_sort(linhas.begin(), linhas.end(),
                     [](const LinhaQ3& a, const LinhaQ3& b) { return Chave(a) < Chave(b); });
    return linhas;
}

// The row table as the generator leaves it: its eighteen fields, in its index order.
std::unique_ptr<TClientDataSet> TabelaQuadro3(const std::vector<LinhaQ3>& linhas)
{
    std::vector<std::vector<Value>> valores;
    for (const LinhaQ3& l : linhas) {
        std::vector<Value> v{std::int32_t(l.quadro), std::int32_t(l.quadro == 1 ? 1 : 3),
                             l.funcao, l.subfuncao, l.funcaoNome, TituloSecao(l.quadro), l.fonte,
                             l.fonteDescricao, l.aplicacao, l.codigo, l.codigoNome, l.categoria, l.nome};
        for (double valor : l.valores)
            v.emplace_back(valor);
        valores.push_back(std::move(v));
    }
    auto tabela = CriaTabela(
        {{"QUADRO", FieldType::Integer}, {"SEQ", FieldType::Integer}, {"FUNCAO", FieldType::String, 3},
         {"SUBFUNCAO", FieldType::String, 3}, {"FUNCAONOME", FieldType::String, 70},
         {"TITULO", FieldType::String, 255}, {"FONGRUPO", FieldType::String, 3},
         {"FONGRUPODESC", FieldType::String, 70}, {"VINGRUPO", FieldType::String, 3},
         {"VINCODIGO", FieldType::String, 3}, {"VINCODIGONOME", FieldType::String, 70},
         {"CATEC", FieldType::String, 13}, {"NOME", FieldType::String, 60}, {"INICIAL", FieldType::Float},
         {"ATUALIZADO", FieldType::Float}, {"EMPENHADO", FieldType::Float}, {"LIQUIDADO", FieldType::Float},
         {"PAGO", FieldType::Float}},
        valores);
    tabela->SetIndexFieldNames("QUADRO;FUNCAO;SUBFUNCAO;FONGRUPO;VINGRUPO;VINCODIGO;CATEC");
    return tabela;
}

const QString kTesouro = QStringLiteral("Tesouro");
const QString kEstaduais = QStringLiteral("Transferências e Convênios Estaduais - Vinculados");
const QString kFederais = QStringLiteral("Transferências e Convênios Federais - Vinculados");
const QString kProprios = QStringLiteral("Saúde - Recursos Próprios");
const QString kServicosPJ = QStringLiteral("Outros Serviços de Terceiros - Pessoa Jurídica");

// A statement as the generator makes it: both sections; a source group and an application
// code without names, a row without a category; the application code 001 under two
// application groups in a row; a paid amount below zero.
std::vector<LinhaQ3> Demonstrativo()
{
    return EmOrdem({
        {1, "10", "301", "Atenção Básica", "01", kTesouro, "310", "000", kProprios, "3.1.90.11.00",
         "Vencimentos e Vantagens Fixas - Pessoal Civil", {4800000.00, 5050000.00, 1230000.00, 1193100.00, 1121514.00}},
        {1, "10", "301", "Atenção Básica", "01", kTesouro, "310", "000", kProprios, "3.3.90.30.00",
         "Material de Consumo", {600000.00, 600000.00, 145050.81, 140699.29, 132257.33}},
        {1, "10", "301", "Atenção Básica", "01", kTesouro, "300", "000", "Saúde - Geral", "3.1.90.03.00", "Pensões",
         {180000.00, 180000.00, 45000.00, 43650.00, 41031.00}},
        {1, "10", "301", "Atenção Básica", "05", kFederais, "312", "002", "", "", "",
         {500000.00, 500000.00, 120000.00, 116400.00, -1234.56}},
        {1, "10", "302", "Assistência Hospitalar e Ambulatorial", "02", kEstaduais, "300", "001",
         "Saúde - Convênios Estaduais", "3.3.90.39.00", kServicosPJ, {240000.00, 240000.00, 60000.00, 58200.00, 54708.00}},
        {1, "10", "302", "Assistência Hospitalar e Ambulatorial", "02", kEstaduais, "310", "001",
         "Saúde - Atenção Básica", "3.3.90.39.00", kServicosPJ, {100000.00, 100000.00, 24000.00, 23280.00, 21883.20}},
        {1, "10", "305", "", "03", "", "310", "000", kProprios, "3.1.90.11.00",
         "Vencimentos e Vantagens Fixas - Pessoal Civil", {0, 0, 250.00, 0, 0}},
        {2, "10", "122", "Administração Geral", "01", kTesouro, "310", "000", kProprios, "3.1.90.01.00",
         "Aposentadorias, Reserva Remunerada e Reformas", {360000.00, 360000.00, 90000.00, 87300.00, 82062.00}},
        {2, "10", "122", "Administração Geral", "01", kTesouro, "310", "000", kProprios, "3.3.90.39.00", kServicosPJ,
         {240000.00, 260000.00, 59970.00, 58170.90, 54680.65}},
        {2, "10", "244", "", "02", kEstaduais, "300", "001", "Saúde - Convênios Estaduais", "3.3.90.39.00",
         kServicosPJ, {40000.00, 40000.00, 9000.00, 8730.00, 8206.20}},
    });
}

// The statement with `n` more categories under one application code of section 1.
std::vector<LinhaQ3> DemonstrativoLongo(int n)
{
    std::vector<LinhaQ3> linhas = Demonstrativo();
    for (int i = 1; i <= n; ++i)
        linhas.push_back({1, "10", "303", "Suporte Profilático e Terapêutico", "01", kTesouro, "310", "000", kProprios,
                          QStringLiteral("3.3.90.%1.00").arg(40 + i), QStringLiteral("Despesa número %1").arg(i),
                          {1000.0 * i, 1100.0 * i, 950.55 * i, 900.45 * i, 850.05 * i}});
    return EmOrdem(linhas);
}

// The long statement in the amounts of a large municipality: a million times larger, and the
// widest values of NUMERIC(15,2) in every column, positive in the first row, negative in the
// last, so that the totals above them take 21 characters.
std::vector<LinhaQ3> DemonstrativoLargo()
{
    std::vector<LinhaQ3> linhas = DemonstrativoLongo(30);
    for (LinhaQ3& l : linhas)
        for (double& valor : l.valores)
            valor *= 1e6;
    linhas.front().valores.fill(kMaiorQuantia);
    linhas.back().valores.fill(-kMaiorQuantia);
    return linhas;
}

// ---- The body as it must print ----------------------------------------------------------

// The five totals of the rows from `inicio` on that share the first `campos` fields of its key.
QStringList Somas(const std::vector<LinhaQ3>& linhas, std::size_t inicio, int campos)
{
    const auto prefixo = [campos](const LinhaQ3& l) {
        const QString textos[] = {l.subfuncao, l.fonte, l.aplicacao, l.codigo};
        QStringList chave{QString::number(l.quadro)};
        for (int i = 0; i < campos; ++i)
            chave << textos[i];
        return chave;
    };
    std::array<double, 5> soma{};
    for (std::size_t j = inicio; j < linhas.size() && prefixo(linhas[j]) == prefixo(linhas[inicio]); ++j)
        for (int c = 0; c < 5; ++c)
            soma[c] += linhas[j].valores[c];
    QStringList textos;
    for (double valor : soma)
        textos << Quantia(valor);
    return textos;
}

// Every line of the body, in order, computed from the rows (in index order): the texts of a
// line from left to right, empty texts left out.
QStringList CorpoEsperado(const std::vector<LinhaQ3>& linhas)
{
    QStringList corpo;
    for (std::size_t i = 0; i < linhas.size(); ++i) {
        const LinhaQ3& l = linhas[i];
        const LinhaQ3* a = i > 0 ? &linhas[i - 1] : nullptr;
        const bool secao = !a || a->quadro != l.quadro;
        const bool subfuncao = secao || a->subfuncao != l.subfuncao;
        const bool fonte = subfuncao || a->fonte != l.fonte;
        const bool codigo = fonte || a->aplicacao != l.aplicacao || a->codigo != l.codigo;
        if (secao)
            corpo << Linha(QStringList{TituloSecao(l.quadro)} + Somas(linhas, i, 0));
        if (subfuncao)
            corpo << Linha(QStringList{l.subfuncao, l.funcaoNome} + Somas(linhas, i, 1));
        if (fonte)
            corpo << Linha(QStringList{l.fonte, l.fonteDescricao} + Somas(linhas, i, 2));
        if (codigo)
            corpo << Linha(QStringList{l.aplicacao, l.codigo, l.codigoNome} + Somas(linhas, i, 4));
        QStringList detalhe{l.funcao, l.subfuncao, l.fonte, l.aplicacao, l.codigo, l.categoria, "-", l.nome};
        for (double valor : l.valores)
            detalhe << Quantia(valor);
        corpo << Linha(detalhe);
    }
    std::array<double, 5> total{};
    for (const LinhaQ3& l : linhas)
        for (int c = 0; c < 5; ++c)
            total[c] += l.valores[c];
    QStringList linhaTotal{"TOTAL:"};
    for (double valor : total)
        linhaTotal << Quantia(valor);
    corpo << Linha(linhaTotal);
    return corpo;
}

constexpr double kInicioCorpo = 6.35 + 43.1;
constexpr double kFimCorpo = 210 - 6.35 - 17.7;

QStringList CorpoDaPagina(const PaginaRelatorio& pagina) { return CorpoDaPagina(pagina, kInicioCorpo, kFimCorpo); }

// The body's lines as printed, page after page.
QStringList CorpoImpresso(const std::vector<PaginaRelatorio>& paginas)
{
    return CorpoDasPaginas(paginas, kInicioCorpo, kFimCorpo);
}

// Whether each detail line is shaded, page after page: a detail line is a regular (not bold)
// text in the function column; its shading a light grey rectangle across its band.
std::vector<bool> Sombreamento(const std::vector<PaginaRelatorio>& paginas)
{
    std::vector<bool> sombreadas;
    for (const PaginaRelatorio& pagina : paginas) {
        std::vector<QRectF> retangulos;
        for (const ElementoPagina& e : pagina.elementos)
            if (const auto* r = std::get_if<RetanguloPagina>(&e); r && r->preenchimento == QColor(0xE9, 0xE9, 0xE9))
                retangulos.push_back(r->caixa);
        for (const TextoPagina* t : Textos(pagina)) {
            if (!qFuzzyCompare(t->caixa.left(), 6.35 + 5.3) || t->fonte.negrito || t->caixa.top() < kInicioCorpo
                || t->caixa.bottom() > kFimCorpo)
                continue;
            sombreadas.push_back(std::any_of(retangulos.begin(), retangulos.end(), [t](const QRectF& r) {
                return r.top() < t->caixa.top() && r.bottom() > t->caixa.bottom() && r.left() <= t->caixa.left();
            }));
        }
    }
    return sombreadas;
}

class RelatorioQuadro3Teste : public RelatorioQuadroTeste {
protected:
    RelatorioQuadro3Teste() : RelatorioQuadroTeste(QStringLiteral("RelatorioQuadro3"), QStringLiteral(PASTA_REFERENCIAS)) {}

    void Monta(const std::vector<LinhaQ3>& linhas)
    {
        cdsQ3 = TabelaQuadro3(linhas);
        relatorio = std::make_unique<RelatorioQuadro3>(*cdsQ3, *cdsCliente, *cdsLogo);
        ComoAJanela(*relatorio, QStringLiteral("Período: 01/01/2013  até  31/12/2013"));
    }

    std::unique_ptr<TClientDataSet> cdsQ3;
    std::unique_ptr<RelatorioQuadro3> relatorio;
};

TEST_F(RelatorioQuadro3Teste, EachSectionStartsAPageAndEachGroupPrintsTheTotalsOfItsRowsAboveThem)
{
    const std::vector<LinhaQ3> linhas = Demonstrativo();
    Monta(linhas);
    const std::vector<PaginaRelatorio> paginas = GeraPaginas(relatorio->relatorio);

    ASSERT_EQ(paginas.size(), 2u);
    EXPECT_EQ(CorpoImpresso(paginas), CorpoEsperado(linhas));
    EXPECT_TRUE(CorpoDaPagina(paginas[1]).first().startsWith(TituloSecao(2)));
    // The application code 001 under groups 300 and 310: a header for each.
    EXPECT_EQ(CorpoImpresso(paginas).filter(QRegularExpression("^3[01]0 \\| 001 \\|")).size(), 3);
}

TEST_F(RelatorioQuadro3Teste, BothSectionsMatchTheirReferenceText)
{
    Monta(Demonstrativo());
    const QString texto = TextoExportado(relatorio->relatorio, "duas_secoes");
    EXPECT_EQ(texto, Referencia("duas_secoes", texto));
    EXPECT_TRUE(texto.contains("Página 2 de 2"));
}

// The group headers open on the page where their group starts and are not printed again atop
// a continuation page; the column heads are.
TEST_F(RelatorioQuadro3Teste, SeveralPagesRepeatOnlyTheColumnHeadsAndMatchTheirReferenceText)
{
    const std::vector<LinhaQ3> linhas = DemonstrativoLongo(30);
    Monta(linhas);
    const std::vector<PaginaRelatorio> paginas = GeraPaginas(relatorio->relatorio);
    ASSERT_EQ(paginas.size(), 3u);
    EXPECT_EQ(CorpoImpresso(paginas), CorpoEsperado(linhas));
    EXPECT_TRUE(CorpoDaPagina(paginas[1]).first().startsWith("10 | 303 | 01 | 310 | 000 | 3.3.90."));

    const QString texto = TextoExportado(relatorio->relatorio, "varias_paginas");
    EXPECT_EQ(texto, Referencia("varias_paginas", texto));
    EXPECT_EQ(texto.count("Classificação Econômica"), 3);
    EXPECT_TRUE(texto.contains("Página 3 de 3"));
}

TEST_F(RelatorioQuadro3Teste, WorkbookHoldsEveryAmountToTheCentWholeUnderItsHead)
{
    Monta(DemonstrativoLongo(30));
    VerificaPlanilha(relatorio->relatorio, {"Inicial", "Atualizada", "Empenhada", "Liquidada", "Paga"});
}

// Amounts as wide as NUMERIC(15,2) holds, and totals wider still, print whole in their 20 mm
// columns, on every page of the printout, its PDF and its renderings.
TEST_F(RelatorioQuadro3Teste, WidestAmountsAndTheirTotalsPrintWholeAndMatchTheirReferenceText)
{
    const std::vector<LinhaQ3> linhas = DemonstrativoLargo();
    Monta(linhas);
    const std::vector<PaginaRelatorio> paginas = GeraPaginas(relatorio->relatorio);
    ASSERT_EQ(paginas.size(), 3u);
    const QStringList esperado = CorpoEsperado(linhas);
    EXPECT_EQ(CorpoImpresso(paginas), esperado);
    EXPECT_TRUE(esperado.join(u'\n').contains("-9.999.999.999.999,99"));
    EXPECT_TRUE(esperado.join(u'\n').contains(QRegularExpression("\\b\\d{2}\\.\\d{3}\\.\\d{3}\\.\\d{3}\\.\\d{3},\\d{2}")));

    const QString texto = TextoExportado(relatorio->relatorio, "valores_largos");
    EXPECT_EQ(Quantias(texto), Quantias(esperado.join(u'\n')));
    EXPECT_EQ(texto, Referencia("valores_largos", texto));
}

// A detail line holds the hyphen between the category and its name.
bool EhDetalhe(const QString& linha) { return linha.contains(" | - | ") || linha.endsWith(" | -"); }

// The count of added rows that would leave the header of the application code 310 000 under
// subfunction 305 at the foot of the first page and its row on the next.
constexpr int kCabecalhoNoPe = 9;

// Whatever the length of a group, no page ends with a group header: the header goes to the
// next page with its first row.
TEST_F(RelatorioQuadro3Teste, NoPageEndsWithAGroupHeader)
{
    for (int n = 1; n <= 70; ++n) {
        const std::vector<LinhaQ3> linhas = DemonstrativoLongo(n);
        Monta(linhas);
        const std::vector<PaginaRelatorio> paginas = GeraPaginas(relatorio->relatorio);
        for (const PaginaRelatorio& pagina : paginas) {
            const QStringList corpo = CorpoDaPagina(pagina);
            const QString ultima = corpo.isEmpty() ? QString() : corpo.last();
            EXPECT_TRUE(EhDetalhe(ultima) || ultima.startsWith("TOTAL:"))
                << n << " rows more, page " << pagina.numero << ": " << ultima.toStdString();
        }
        EXPECT_TRUE(CorpoImpresso(paginas) == CorpoEsperado(linhas)) << n << " rows more";
    }
    Monta(DemonstrativoLongo(kCabecalhoNoPe));
    const QString texto = TextoExportado(relatorio->relatorio, "cabecalho_no_pe");
    EXPECT_EQ(texto, Referencia("cabecalho_no_pe", texto));
}

// Every amount of the body, in reading order, as each document device's reader finds them.
TEST_F(RelatorioQuadro3Teste, EveryDocumentDeviceCarriesEveryAmountOfTheBodyInOrder)
{
    const std::vector<LinhaQ3> linhas = DemonstrativoLongo(30);
    Monta(linhas);
    VerificaDispositivos(relatorio->relatorio, CorpoEsperado(linhas), 3);
}

// Three pages of the statement, in ordinary amounts and in the widest ones.
TEST_F(RelatorioQuadro3Teste, WordProcessorLaysTheRtfOutAsThePdf)
{
    Monta(DemonstrativoLongo(30));
    VerificaNoProcessadorDeTexto(relatorio->relatorio, "processador_texto");
    Monta(DemonstrativoLargo());
    VerificaNoProcessadorDeTexto(relatorio->relatorio, "processador_texto_largos");
}

TEST_F(RelatorioQuadro3Teste, EmptyTableMatchesItsReferenceText)
{
    Monta({});
    const QString texto = TextoExportado(relatorio->relatorio, "sem_dados");
    EXPECT_EQ(texto, Referencia("sem_dados", texto));
    EXPECT_TRUE(texto.contains("Nenhum Dado Encontrado"));
    EXPECT_TRUE(texto.contains("Página 1 de 1"));
}

TEST_F(RelatorioQuadro3Teste, ConsecutiveDetailLinesAlternateInEveryGeneration)
{
    const std::vector<LinhaQ3> linhas = DemonstrativoLongo(30);
    Monta(linhas);
    const std::vector<bool> primeira = Sombreamento(GeraPaginas(relatorio->relatorio));

    ASSERT_EQ(primeira.size(), linhas.size());
    for (std::size_t i = 1; i < primeira.size(); ++i)
        EXPECT_NE(primeira[i], primeira[i - 1]) << "line " << i;

    ExportaRelatorio(relatorio->relatorio, FormatoExportacao::Pdf, pasta.Caminho() + "Report.pdf");
    EXPECT_EQ(Sombreamento(GeraPaginas(relatorio->relatorio)), primeira);
}

TEST_F(RelatorioQuadro3Teste, AGenerationFromThePreviewPrintsTheSameBody)
{
    Monta(Demonstrativo());
    const QStringList primeira = CorpoImpresso(GeraPaginas(relatorio->relatorio));
    ExportaRelatorio(relatorio->relatorio, FormatoExportacao::Pdf, pasta.Caminho() + "Report.pdf");
    EXPECT_EQ(CorpoImpresso(GeraPaginas(relatorio->relatorio)), primeira);
}

} // namespace
