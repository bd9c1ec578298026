// The printed Quadro 2: every line of the body against the lines computed here from the rows
// (group headers with the totals of the rows below them, the subtotal and the total); golden
// texts of the PDF export (pdftotext -layout) for one page, several pages, a first section
// longer than a page, a group header that would end a page, and an empty table; the widest
// amounts read back whole from the PDF.
// PNG renderings of the golden cases are left in the build folder for a person to look at.
#include "report/Exportacao.h"
#include "statements/RelatorioQuadro2.h"
#include "tests/statements/ApoioRelatorioQuadro.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

#include <map>

namespace {

struct LinhaQ2 {
    int quadro;
    int seq;
    QString fonte;
    QString fonteDescricao;
    QString aplicacao;
    QString codigoAplicacao;
    QString nomeAplicacao;
    QString codigo;
    QString nome;
    double prevInicial;
    double prevAtual;
    double acumulado;
};

QString TituloSecao(int seq)
{
    return seq == 1 ? QStringLiteral("TRANSFERÊNCIAS") : QStringLiteral("APLICAÇÕES FINANCEIRAS");
}

// The row table as the generator leaves it: its thirteen fields, in its index order.
std::unique_ptr<TClientDataSet> TabelaQuadro2(const std::vector<LinhaQ2>& linhas)
{
    std::vector<std::vector<Value>> valores;
    for (const LinhaQ2& l : linhas)
        valores.push_back({std::int32_t(l.quadro), std::int32_t(l.seq), TituloSecao(l.seq), l.fonte,
                           l.fonteDescricao, l.aplicacao, l.codigoAplicacao, l.nomeAplicacao, l.codigo, l.nome,
                           l.prevInicial, l.prevAtual, l.acumulado});
    auto tabela = CriaTabela(
        {{"QUADRO", FieldType::Integer}, {"SEQ", FieldType::Integer}, {"TITULO", FieldType::String, 255},
         {"FONGRUPO", FieldType::String, 3}, {"FONGRUPODESC", FieldType::String, 70},
         {"VINGRUPO", FieldType::String, 3}, {"VINCODIGO", FieldType::String, 3},
         {"VINCODIGONOME", FieldType::String, 70}, {"CODRE", FieldType::String, 13},
         {"NOMRE", FieldType::String, 60}, {"PREV_INICIAL", FieldType::Float}, {"PREV_ATUAL", FieldType::Float},
         {"ACUMULADO", FieldType::Float}},
        valores);
    tabela->SetIndexFieldNames("QUADRO;SEQ;FONGRUPO;VINGRUPO;VINCODIGO;CODRE");
    return tabela;
}

const QString kEstaduais = QStringLiteral("Transferências e Convênios Estaduais - Vinculados");
const QString kFederais = QStringLiteral("Transferências e Convênios Federais - Vinculados");

// A statement as the generator makes it: the federal source group in both sections, an
// application code repeated under two application groups, a refund that leaves a collection
// negative, a revenue without a name, a row without forecasts.
std::vector<LinhaQ2> Demonstrativo()
{
    return {
        {1, 1, "02", kEstaduais, "300", "000", "Saúde - Geral", "17223300",
         "Transferências de Recursos do Estado para Programas de Saúde", 240000.00, 240000.00, 61234.57},
        {1, 1, "02", kEstaduais, "300", "001", "Saúde - Convênios Estaduais", "24210100",
         "Transferências de Convênios dos Estados para o SUS - Capital", 500000.00, 500000.00, 0},
        {1, 1, "05", kFederais, "311", "001", "Saúde - Rendimentos de Convênios", "17213300",
         "Transferências de Recursos do Sistema Único de Saúde - SUS", 40000.00, 40000.00, 0},
        {1, 1, "05", kFederais, "312", "001", "Saúde - Piso de Atenção Básica", "17213300",
         "Transferências de Recursos do Sistema Único de Saúde - SUS", 1200000.00, 1350000.00, 312641.98},
        {1, 1, "05", kFederais, "312", "001", "Saúde - Piso de Atenção Básica", "17213400", "", 0, 0, 5555.55},
        {1, 1, "05", kFederais, "312", "001", "Saúde - Piso de Atenção Básica", "19113500",
         "Multas e Juros de Mora sobre Recursos do SUS", 12000.00, 12000.00, -234.56},
        {1, 1, "05", kFederais, "312", "002", "Saúde - Média e Alta Complexidade", "17610100",
         "Transferências de Convênios da União para o SUS", 0, 300000.00, 25000.00},
        {1, 2, "02", kEstaduais, "311", "001", "Saúde - Rendimentos de Convênios", "13250106",
         "Remuneração de Depósitos Bancários - Convênios de Saúde", 6000.00, 6000.00, 480.12},
        {1, 2, "05", kFederais, "311", "000", "Saúde - Rendimentos de Aplicações Financeiras", "13250103",
         "Remuneração de Depósitos Bancários - SUS", 12000.00, 13000.00, 1950.38},
        {1, 2, "05", kFederais, "311", "000", "Saúde - Rendimentos de Aplicações Financeiras", "132501031", "", 0,
         0, 80.00},
    };
}

// `n` more revenue codes under one application code of the federal source group.
std::vector<LinhaQ2> MaisReceitas(int seq, int n)
{
    std::vector<LinhaQ2> linhas;
    for (int i = 1; i <= n; ++i)
        linhas.push_back({1, seq, "05", kFederais, "312", "003", "Saúde - Vigilância em Saúde",
                          QStringLiteral("1763%1").arg(i, 4, 10, QChar(u'0')),
                          QStringLiteral("Convênio da União número %1").arg(i), 1000.0 * i, 1100.0 * i, 95.05 * i});
    return linhas;
}

// ---- The body as it must print ----------------------------------------------------------

struct Somas {
    double valor[3] = {0, 0, 0};
    void Soma(const LinhaQ2& l)
    {
        valor[0] += l.prevInicial;
        valor[1] += l.prevAtual;
        valor[2] += l.acumulado;
    }
    QStringList Textos() const { return {Quantia(valor[0]), Quantia(valor[1]), Quantia(valor[2])}; }
};

// The column heads and the caption band, atop each statement number and each further page.
QStringList CabecasColunas()
{
    return {"Fonte | Cód. | Previsão Inicial | Previsão Atualizada | Arrecadação",
            "Classificação Econômica da Receita",
            "Recurso | Aplic. | do Exercício | do Exercício | até o Período", "RECEITAS VINCULADAS"};
}

// Every line of the body, in order, computed from the rows: the texts of a line from left to
// right, empty texts left out.
QStringList CorpoEsperado(const std::vector<LinhaQ2>& linhas)
{
    const auto secao = [](const LinhaQ2& l) { return std::make_tuple(l.quadro, l.seq); };
    const auto fonte = [](const LinhaQ2& l) { return std::make_tuple(l.quadro, l.seq, l.fonte); };
    const auto aplicacao = [](const LinhaQ2& l) {
        return std::make_tuple(l.quadro, l.seq, l.fonte, l.aplicacao, l.codigoAplicacao);
    };
    std::map<std::tuple<int, int, QString>, Somas> somasFonte;
    std::map<std::tuple<int, int, QString, QString, QString>, Somas> somasAplicacao;
    std::map<int, Somas> somasQuadro;
    Somas total;
    for (const LinhaQ2& l : linhas) {
        somasFonte[fonte(l)].Soma(l);
        somasAplicacao[aplicacao(l)].Soma(l);
        somasQuadro[l.quadro].Soma(l);
        total.Soma(l);
    }

    QStringList corpo;
    for (std::size_t i = 0; i < linhas.size(); ++i) {
        const LinhaQ2& l = linhas[i];
        const LinhaQ2* anterior = i > 0 ? &linhas[i - 1] : nullptr;
        if (!anterior || anterior->quadro != l.quadro)
            corpo << CabecasColunas();
        if (!anterior || secao(*anterior) != secao(l))
            corpo << TituloSecao(l.seq);
        if (!anterior || fonte(*anterior) != fonte(l))
            corpo << Linha(QStringList{l.fonte, l.fonteDescricao} + somasFonte[fonte(l)].Textos());
        if (!anterior || aplicacao(*anterior) != aplicacao(l))
            corpo << Linha(QStringList{l.aplicacao, l.codigoAplicacao, l.nomeAplicacao}
                           + somasAplicacao[aplicacao(l)].Textos());
        corpo << Linha({l.fonte, l.aplicacao, l.codigoAplicacao, l.codigo, "-", l.nome, Quantia(l.prevInicial),
                        Quantia(l.prevAtual), Quantia(l.acumulado)});
        if (i + 1 == linhas.size() || linhas[i + 1].quadro != l.quadro)
            corpo << Linha(QStringList{"SUBTOTAL DAS RECEITAS"} + somasQuadro[l.quadro].Textos());
    }
    corpo << Linha(QStringList{"TOTAL:"} + total.Textos());
    return corpo;
}

constexpr double kInicioCorpo = 6.35 + 29.6;
constexpr double kFimCorpo = 210 - 6.35 - 17.7;

// The body's lines as printed, page after page.
QStringList CorpoImpresso(const std::vector<PaginaRelatorio>& paginas)
{
    return CorpoDasPaginas(paginas, kInicioCorpo, kFimCorpo);
}

class RelatorioQuadro2Teste : public RelatorioQuadroTeste {
protected:
    RelatorioQuadro2Teste() : RelatorioQuadroTeste(QStringLiteral("RelatorioQuadro2"), QStringLiteral(PASTA_REFERENCIAS)) {}

    void Monta(const std::vector<LinhaQ2>& linhas)
    {
        cdsQ2 = TabelaQuadro2(linhas);
        relatorio = std::make_unique<RelatorioQuadro2>(*cdsQ2, *cdsCliente, *cdsLogo);
        ComoAJanela(*relatorio, QStringLiteral("Período: 01/01/2013  até  31/12/2013"));
    }

    std::unique_ptr<TClientDataSet> cdsQ2;
    std::unique_ptr<RelatorioQuadro2> relatorio;
};

TEST_F(RelatorioQuadro2Teste, BodyPrintsEachGroupWithTheTotalsOfItsRowsAboveThem)
{
    const std::vector<LinhaQ2> linhas = Demonstrativo();
    Monta(linhas);
    EXPECT_EQ(CorpoImpresso(GeraPaginas(relatorio->relatorio)), CorpoEsperado(linhas));
}

// The generator writes statement 1 into every row; another number starts a page of its own
// with its own subtotal, under the caption the band last set.
TEST_F(RelatorioQuadro2Teste, EachStatementNumberStartsAPageWithItsOwnSubtotal)
{
    std::vector<LinhaQ2> linhas = Demonstrativo();
    for (LinhaQ2 linha : Demonstrativo()) {
        linha.quadro = 2;
        linha.acumulado += 1;
        linhas.push_back(linha);
    }
    Monta(linhas);
    const std::vector<PaginaRelatorio> paginas = GeraPaginas(relatorio->relatorio);
    ASSERT_EQ(paginas.size(), 2u);
    EXPECT_EQ(CorpoImpresso(paginas), CorpoEsperado(linhas));
}

TEST_F(RelatorioQuadro2Teste, CaptionBandStaysEmptyWithoutAStatementOneRow)
{
    std::vector<LinhaQ2> linhas = Demonstrativo();
    for (LinhaQ2& linha : linhas)
        linha.quadro = 2;
    Monta(linhas);
    const std::vector<PaginaRelatorio> paginas = GeraPaginas(relatorio->relatorio);
    ASSERT_EQ(paginas.size(), 1u);
    EXPECT_FALSE(TextosDe(paginas[0]).contains("RECEITAS VINCULADAS"));
    EXPECT_TRUE(TextosDe(paginas[0]).contains("SUBTOTAL DAS RECEITAS"));
}

TEST_F(RelatorioQuadro2Teste, OnePageMatchesItsReferenceText)
{
    Monta(Demonstrativo());
    const QString texto = TextoExportado(relatorio->relatorio, "uma_pagina");
    EXPECT_EQ(texto, Referencia("uma_pagina", texto));
}

// The first section fills most of the first page: the second, kept together, starts the next.
TEST_F(RelatorioQuadro2Teste, SeveralPagesKeepASectionTogetherAndMatchTheirReferenceText)
{
    std::vector<LinhaQ2> linhas = Demonstrativo();
    const std::vector<LinhaQ2> mais = MaisReceitas(1, 12);
    linhas.insert(linhas.begin() + 7, mais.begin(), mais.end());
    Monta(linhas);
    const std::vector<PaginaRelatorio> paginas = GeraPaginas(relatorio->relatorio);
    ASSERT_EQ(paginas.size(), 2u);
    EXPECT_FALSE(TextosDe(paginas[0]).contains(TituloSecao(2)));
    EXPECT_TRUE(TextosDe(paginas[1]).contains(TituloSecao(2)));
    // The second page opens with the column heads again, then the second section.
    const QStringList esperado = CorpoEsperado(linhas);
    const qsizetype segunda = esperado.indexOf(TituloSecao(2));
    EXPECT_EQ(CorpoImpresso(paginas), esperado.mid(0, segunda) + CabecasColunas() + esperado.mid(segunda));

    const QString texto = TextoExportado(relatorio->relatorio, "varias_paginas");
    EXPECT_EQ(texto, Referencia("varias_paginas", texto));
    EXPECT_TRUE(texto.contains("Página 2 de 2"));
}

TEST_F(RelatorioQuadro2Teste, WorkbookHoldsEveryAmountToTheCentWholeUnderItsHead)
{
    std::vector<LinhaQ2> linhas = Demonstrativo();
    const std::vector<LinhaQ2> mais = MaisReceitas(1, 12);
    linhas.insert(linhas.begin() + 7, mais.begin(), mais.end());
    Monta(linhas);
    VerificaPlanilha(relatorio->relatorio, {"Previsão Inicial", "Previsão Atualizada", "Arrecadação"});
}

// The demonstration with `n` more revenue codes under its first application code, 300 000:
// every group header after them moves down a line with each.
std::vector<LinhaQ2> PrimeiraSecaoCom(int n)
{
    std::vector<LinhaQ2> linhas = Demonstrativo();
    std::vector<LinhaQ2> mais = MaisReceitas(1, n);
    for (LinhaQ2& l : mais) {
        l.fonte = linhas[0].fonte;
        l.fonteDescricao = linhas[0].fonteDescricao;
        l.aplicacao = linhas[0].aplicacao;
        l.codigoAplicacao = linhas[0].codigoAplicacao;
        l.nomeAplicacao = linhas[0].nomeAplicacao;
    }
    linhas.insert(linhas.begin() + 1, mais.begin(), mais.end());
    return linhas;
}

// The body's lines, page after page, without the column heads that open a further page while
// a statement number goes on.
QStringList CorpoSemCabecasRepetidas(const std::vector<PaginaRelatorio>& paginas)
{
    QStringList corpo;
    for (const PaginaRelatorio& pagina : paginas) {
        QStringList linhas = CorpoDaPagina(pagina, kInicioCorpo, kFimCorpo);
        if (pagina.numero > 1 && linhas.mid(0, 4) == CabecasColunas())
            linhas = linhas.mid(4);
        corpo << linhas;
    }
    return corpo;
}

// The length of the first application code that would leave the header of the next one,
// 300 001, at the foot of the first page and its row on the next.
constexpr int kCabecalhoNoPe = 27;

// A detail line holds the hyphen between the revenue's code and name.
bool EhDetalhe(const QString& linha) { return linha.contains(" | - | ") || linha.endsWith(" | -"); }

// The first section is longer than a page: kept together, it has nowhere better to start than
// the first page, under the column heads.
TEST_F(RelatorioQuadro2Teste, FirstSectionLongerThanAPageStartsOnTheFirstPageAndMatchesItsReferenceText)
{
    const std::vector<LinhaQ2> linhas = PrimeiraSecaoCom(45);
    Monta(linhas);
    const std::vector<PaginaRelatorio> paginas = GeraPaginas(relatorio->relatorio);
    ASSERT_EQ(paginas.size(), 3u);
    const QStringList primeira = CorpoDaPagina(paginas[0], kInicioCorpo, kFimCorpo);
    ASSERT_GT(primeira.size(), 5);
    EXPECT_EQ(primeira.mid(0, 5), CabecasColunas() + QStringList{TituloSecao(1)});
    EXPECT_GT(primeira.filter(QRegularExpression(" \\| - \\| ")).size(), 20);
    EXPECT_EQ(CorpoDaPagina(paginas[1], kInicioCorpo, kFimCorpo).mid(0, 4), CabecasColunas());
    EXPECT_EQ(CorpoSemCabecasRepetidas(paginas), CorpoEsperado(linhas));

    const QString texto = TextoExportado(relatorio->relatorio, "primeira_secao_longa");
    EXPECT_EQ(texto, Referencia("primeira_secao_longa", texto));
}

// Whatever the length of the first section, no page ends with a group header: the header goes
// to the next page with its first row.
TEST_F(RelatorioQuadro2Teste, NoPageEndsWithAGroupHeader)
{
    for (int n = 1; n <= 70; ++n) {
        const std::vector<LinhaQ2> linhas = PrimeiraSecaoCom(n);
        Monta(linhas);
        const std::vector<PaginaRelatorio> paginas = GeraPaginas(relatorio->relatorio);
        for (std::size_t p = 0; p + 1 < paginas.size(); ++p) {
            const QStringList corpo = CorpoDaPagina(paginas[p], kInicioCorpo, kFimCorpo);
            const QString ultima = corpo.isEmpty() ? QString() : corpo.last();
            EXPECT_TRUE(EhDetalhe(ultima) || ultima.startsWith("SUBTOTAL")) << n << " rows more, page " << p + 1
                                                                           << ": " << ultima.toStdString();
        }
        EXPECT_TRUE(CorpoSemCabecasRepetidas(paginas) == CorpoEsperado(linhas)) << n << " rows more";
    }
    Monta(PrimeiraSecaoCom(kCabecalhoNoPe));
    const QString texto = TextoExportado(relatorio->relatorio, "cabecalho_no_pe");
    EXPECT_EQ(texto, Referencia("cabecalho_no_pe", texto));
}

// The widest values of NUMERIC(15,2) in every amount column, positive in the first row and
// negative in the last, and the 21-character totals above them, read back whole from the PDF.
TEST_F(RelatorioQuadro2Teste, WidestAmountsAndTheirTotalsPrintWhole)
{
    std::vector<LinhaQ2> linhas = Demonstrativo();
    linhas.front().prevInicial = linhas.front().prevAtual = linhas.front().acumulado = kMaiorQuantia;
    linhas.back().prevInicial = linhas.back().prevAtual = linhas.back().acumulado = -kMaiorQuantia;
    Monta(linhas);
    const QStringList esperado = CorpoEsperado(linhas);
    EXPECT_EQ(CorpoImpresso(GeraPaginas(relatorio->relatorio)), esperado);
    ASSERT_TRUE(esperado.join(u'\n').contains(QRegularExpression("\\d{2}(\\.\\d{3}){4},\\d{2}")));

    const QString texto = TextoExportado(relatorio->relatorio, "valores_largos");
    EXPECT_EQ(Quantias(texto), Quantias(esperado.join(u'\n')));
}

// Every amount of the body, in reading order, as each document device's reader finds them.
TEST_F(RelatorioQuadro2Teste, EveryDocumentDeviceCarriesEveryAmountOfTheBodyInOrder)
{
    std::vector<LinhaQ2> linhas = Demonstrativo();
    const std::vector<LinhaQ2> mais = MaisReceitas(1, 12);
    linhas.insert(linhas.begin() + 7, mais.begin(), mais.end());
    Monta(linhas);
    VerificaDispositivos(relatorio->relatorio, CorpoEsperado(linhas), 2);
}

// Two pages of the statement, and the widest amounts drawn smaller to fit their boxes.
TEST_F(RelatorioQuadro2Teste, WordProcessorLaysTheRtfOutAsThePdf)
{
    std::vector<LinhaQ2> linhas = Demonstrativo();
    const std::vector<LinhaQ2> mais = MaisReceitas(1, 12);
    linhas.insert(linhas.begin() + 7, mais.begin(), mais.end());
    Monta(linhas);
    VerificaNoProcessadorDeTexto(relatorio->relatorio, "processador_texto");

    linhas = Demonstrativo();
    linhas.front().prevInicial = linhas.front().prevAtual = linhas.front().acumulado = kMaiorQuantia;
    linhas.back().prevInicial = linhas.back().prevAtual = linhas.back().acumulado = -kMaiorQuantia;
    Monta(linhas);
    VerificaNoProcessadorDeTexto(relatorio->relatorio, "processador_texto_largos");
}

TEST_F(RelatorioQuadro2Teste, EmptyTableMatchesItsReferenceText)
{
    Monta({});
    const QString texto = TextoExportado(relatorio->relatorio, "sem_dados");
    EXPECT_EQ(texto, Referencia("sem_dados", texto));
    EXPECT_TRUE(texto.contains("Nenhum Dado Encontrado"));
    EXPECT_TRUE(texto.contains("Página 1 de 1"));
}

TEST_F(RelatorioQuadro2Teste, AGenerationFromThePreviewPrintsTheSameBody)
{
    Monta(Demonstrativo());
    const QStringList primeira = CorpoImpresso(GeraPaginas(relatorio->relatorio));
    ExportaRelatorio(relatorio->relatorio, FormatoExportacao::Pdf, pasta.Caminho() + "Report.pdf");
    EXPECT_EQ(CorpoImpresso(GeraPaginas(relatorio->relatorio)), primeira);
}

} // namespace
