// The printed Quadro 1: golden texts of the PDF export (pdftotext -layout) for one page,
// several pages and an empty table; the widest amounts read back whole from the PDF; the bold
// rule; the events of every generation. PNG
// renderings of the golden cases are left in the build folder for a person to look at.
#include "report/Exportacao.h"
#include "statements/RelatorioQuadro1.h"
#include "tests/report/LeitoresExportacao.h"
#include "tests/statements/ApoioRelatorioQuadro.h"

#include <gtest/gtest.h>

namespace {

struct LinhaQ1 {
    int seq;
    QString receita;   // empty: null (section rows)
    QString titulo;
    std::optional<double> prevInicial;
    std::optional<double> prevAtual;
    std::optional<double> acumulado;
};

// Eleven blanks come before the code, so a caption such as Detalhe("11120200", "IPTU") has no text
// in its first ten characters and, by the bold rule tested below, prints plain.
QString Detalhe(const QString& codigo, const QString& nome) { return QString(11, u' ') + codigo + " - " + nome; }

// The row table as the generator leaves it: its seven fields, indexed on QUADRO;SEQ;RECEITA.
std::unique_ptr<TClientDataSet> TabelaQuadro1(const std::vector<LinhaQ1>& linhas)
{
    // Each row becomes the seven field values in table order; QUADRO is always 1, and an empty
    // receita is passed as an empty Value instead of the string.
    std::vector<std::vector<Value>> valores;
    for (const LinhaQ1& l : linhas)
        valores.push_back({std::int32_t(1), std::int32_t(l.seq), l.receita.isEmpty() ? Value() : Value(l.receita),
                           l.titulo, Opcional(l.prevInicial), Opcional(l.prevAtual), Opcional(l.acumulado)});
    auto tabela = CriaTabela({{"QUADRO", FieldType::Integer}, {"SEQ", FieldType::Integer},
                              {"RECEITA", FieldType::String, 13}, {"TITULO", FieldType::String, 255},
                              {"PREV_INICIAL", FieldType::Float}, {"PREV_ATUAL", FieldType::Float},
                              {"ACUMULADO", FieldType::Float}},
                             valores);
    // Several rows share SEQ 4 or 11, so RECEITA orders them within their block.
    tabela->SetIndexFieldNames("QUADRO;SEQ;RECEITA");
    return tabela;
}

// A statement as the generator makes it, with a negative amount (a deduction) and a detail row
// whose amounts are null. `detalhesExtras` more revenue codes in block 4 make it longer.
std::vector<LinhaQ1> Demonstrativo(int detalhesExtras = 0)
{
    // The rows are already in index order. Row 1 has no amounts, the ISSQN row has zero forecasts
    // and a negative collection, and the 19311300 row has an empty name and no amounts.
    std::vector<LinhaQ1> linhas = {
        {1, {}, "A) RECEITAS TOTAIS DE IMPOSTOS E TRANSFERÊNCIAS", {}, {}, {}},
        {2, {}, "    PROPRIOS", 3451000.00, 3520400.00, 901234.57},
        {3, {}, "       IMPOSTOS", 2950000.00, 3010000.00, 812345.67},
        {4, "11120200", Detalhe("11120200", "Imposto sobre a Propriedade Predial e Territorial Urbana - IPTU"),
         1800000.00, 1850000.00, 612345.67},
        {4, "11120431", Detalhe("11120431", "Imposto de Renda Retido nas Fontes sobre os Rendimentos do Trabalho"),
         150000.00, 160000.00, 45000.00},
        {4, "11120800", Detalhe("11120800", "Imposto sobre Transmissão Inter Vivos de Bens Imóveis - ITBI"),
         1000000.00, 1000000.00, 156234.56},
        {4, "11130500", Detalhe("11130500", "Imposto sobre Serviços de Qualquer Natureza - ISSQN"), 0, 0, -1234.56},
        {10, {}, "       DÍVIDA ATIVA DE IMPOSTOS", 350000.00, 360000.00, 60000.00},
        {11, "19311100", Detalhe("19311100", "Receita da Dívida Ativa do IPTU"), 350000.00, 360000.00, 60000.00},
        {11, "19311300", Detalhe("19311300", ""), {}, {}, {}},
        {20, {}, "       JUROS E MULTAS DE IMPOSTOS E DE DÍVIDA ATIVA DE IMPOSTOS", 151000.00, 150400.00, 28888.90},
        {21, "19110800", Detalhe("19110800", "Multas e Juros de Mora do ITBI"), 151000.00, 150400.00, 28888.90},
        {30, {}, "    TRANSFERÊNCIAS", 12500000.00, 12800000.00, 3456789.01},
        {31, {}, "       FEDERAIS", 5500000.00, 5600000.00, 1500000.00},
        {32, "17210102", Detalhe("17210102", "Cota-Parte do Fundo de Participação dos Municípios - FPM"), 5500000.00,
         5600000.00, 1500000.00},
        {40, {}, "       ESTADUAIS", 7000000.00, 7200000.00, 1956789.01},
        {41, "17220101", Detalhe("17220101", "Cota-Parte do ICMS"), 7000000.00, 7200000.00, 1956789.01},
        {50, {}, "TOTAL DE RECEITAS", 15951000.00, 16320400.00, 4358023.58},
    };
    // The extra codes are pushed after the total row, but the index on QUADRO;SEQ;RECEITA sorts
    // them back into block 4. For example "11130007" sorts before "11130500", so the extras print
    // ahead of the ISSQN row.
    for (int i = 1; i <= detalhesExtras; ++i) {
        // i = 7 gives "1113" + "0007" = "11130007", and its amounts are 7000, 7700 and 6653.5.
        const QString codigo = QStringLiteral("1113%1").arg(i, 4, 10, QChar(u'0'));
        linhas.push_back({4, codigo, Detalhe(codigo, QStringLiteral("Outra receita de impostos número %1").arg(i)),
                          1000.0 * i, 1100.0 * i, 950.5 * i});
    }
    return linhas;
}

// Each test calls Monta with its rows, then generates or exports relatorio->relatorio through the
// base fixture's helpers.
class RelatorioQuadro1Teste : public RelatorioQuadroTeste {
protected:
    RelatorioQuadro1Teste() : RelatorioQuadroTeste(QStringLiteral("RelatorioQuadro1"), QStringLiteral(PASTA_REFERENCIAS)) {}

    // Calling it again replaces the table and the report, so one test can rebuild the report over
    // new rows.
    void Monta(const std::vector<LinhaQ1>& linhas)
    {
        cdsQ1 = TabelaQuadro1(linhas);
        relatorio = std::make_unique<RelatorioQuadro1>(*cdsQ1, *cdsCliente, *cdsLogo);
        ComoAJanela(*relatorio, QStringLiteral("Período: 01/01/2013  até  31/03/2013"));
    }

    std::unique_ptr<TClientDataSet> cdsQ1;
    std::unique_ptr<RelatorioQuadro1> relatorio;
};

TEST_F(RelatorioQuadro1Teste, OnePageMatchesItsReferenceText)
{
    Monta(Demonstrativo());
    const QString texto = TextoExportado(relatorio->relatorio, "uma_pagina");
    EXPECT_EQ(texto, Referencia("uma_pagina", texto));
}

TEST_F(RelatorioQuadro1Teste, SeveralPagesRepeatTheColumnHeadsAndMatchTheirReferenceText)
{
    // Seventy extra detail rows make three pages. The column heads repeat on each page, so
    // "Previsão Atualizada" is found once per page.
    Monta(Demonstrativo(70));
    const QString texto = TextoExportado(relatorio->relatorio, "varias_paginas");
    EXPECT_EQ(texto, Referencia("varias_paginas", texto));
    EXPECT_EQ(texto.count("Previsão Atualizada"), 3);
    EXPECT_TRUE(texto.contains("Página 3 de 3"));
}

TEST_F(RelatorioQuadro1Teste, WorkbookHoldsEveryAmountToTheCentWholeUnderItsHead)
{
    Monta(Demonstrativo(70));
    VerificaPlanilha(relatorio->relatorio, {"Previsão Inicial", "Previsão Atualizada", "Arrecadação"});
}

// The widest values of NUMERIC(15,2), positive and negative, in each amount column, read back
// whole from the PDF, row after row.
TEST_F(RelatorioQuadro1Teste, WidestAmountsPrintWhole)
{
    std::vector<LinhaQ1> linhas = Demonstrativo();
    // Rows 1 to 3 are PROPRIOS, IMPOSTOS and the IPTU detail. Across these two lines, each amount
    // column gets the widest positive value in one row and the widest negative value in another.
    linhas[1].prevInicial = linhas[2].prevAtual = linhas[3].acumulado = kMaiorQuantia;
    linhas[1].acumulado = linhas[2].prevInicial = linhas[3].prevAtual = -kMaiorQuantia;
    Monta(linhas);
    QStringList esperado;
    // The expected amounts follow row order and skip null amounts, so row 1 and the 19311300
    // detail add nothing.
    for (const LinhaQ1& l : linhas)
        for (const std::optional<double>& valor : {l.prevInicial, l.prevAtual, l.acumulado})
            if (valor)
                esperado << Quantia(*valor);

    const QString texto = TextoExportado(relatorio->relatorio, "valores_largos");
    EXPECT_EQ(Quantias(texto), esperado);
}

TEST_F(RelatorioQuadro1Teste, EmptyTableMatchesItsReferenceText)
{
    // With no rows, the report still makes one page carrying the no-data message.
    Monta({});
    const QString texto = TextoExportado(relatorio->relatorio, "sem_dados");
    EXPECT_EQ(texto, Referencia("sem_dados", texto));
    EXPECT_TRUE(texto.contains("Nenhum Dado Encontrado"));
    EXPECT_TRUE(texto.contains("Página 1 de 1"));
}

TEST_F(RelatorioQuadro1Teste, EveryDocumentDeviceCarriesEachRowsAmountsOnTheRowsLine)
{
    const std::vector<LinhaQ1> linhas = Demonstrativo(70);
    Monta(linhas);
    // Each format is paired with the extension its file is written under.
    const struct {
        FormatoExportacao formato;
        const char* extensao;
    } dispositivos[] = {{FormatoExportacao::Xhtml, "xhtml"}, {FormatoExportacao::Rtf, "rtf"},
                        {FormatoExportacao::Lotus, "wk1"},   {FormatoExportacao::Quattro, "wq1"},
                        {FormatoExportacao::Matricial, "prn"}};
    for (const auto& dispositivo : dispositivos) {
        SCOPED_TRACE(dispositivo.extensao);
        const QString arquivo = pasta.Caminho() + "Report." + dispositivo.extensao;
        ExportaRelatorio(relatorio->relatorio, dispositivo.formato, arquivo);
        const DocumentoLido lido = LeExportacao(dispositivo.formato, arquivo);
        EXPECT_TRUE(lido.falhas.isEmpty()) << lido.falhas.join('\n').toStdString();
        // Each format must keep the three-page count of the long statement.
        EXPECT_TRUE(LinhaCom(lido, "Página 3 de 3"));
        // In a worksheet each amount stands in the column of its head.
        std::vector<int> colunasDasCabecas;
        // The column index of each head is collected in head order, for the formats whose reader
        // finds the heads on a line.
        for (const char* cabeca : {"Previsão Inicial", "Previsão Atualizada", "Arrecadação"})
            if (const LinhaLida* linha = LinhaCom(lido, cabeca))
                for (const CelulaLida& c : *linha)
                    if (c.texto == cabeca)
                        colunasDasCabecas.push_back(c.coluna);
        // Each row is found by its full caption, which is unique in this data.
        for (const LinhaQ1& l : linhas) {
            const LinhaLida* linha = LinhaCom(lido, l.titulo);
            ASSERT_TRUE(linha) << l.titulo.toStdString();
            std::vector<double> esperadas;
            for (const auto& quantia : {l.prevInicial, l.prevAtual, l.acumulado})
                if (quantia)
                    esperadas.push_back(*quantia);
            std::vector<double> lidas = QuantiasDaLinha(*linha);
            // Amounts are rounded to the cent before comparing, so a value read back as a float
            // still matches, for example 950.5 × 7 = 6653.5.
            for (double& quantia : lidas)
                quantia = std::round(quantia * 100) / 100;
            EXPECT_EQ(lidas, esperadas) << l.titulo.toStdString();
            std::vector<int> colunas;
            for (const CelulaLida& c : *linha)
                if (c.numero)
                    colunas.push_back(c.coluna);
            // Rows without amounts are skipped. Otherwise the numeric cells must stand, in order,
            // in the first columns of the heads, one per amount.
            if (!colunas.empty()) {
                EXPECT_EQ(colunas, std::vector<int>(colunasDasCabecas.begin(), colunasDasCabecas.begin() + colunas.size()))
                    << l.titulo.toStdString();
            }
        }
    }
}

// Three pages, the widest amounts among them drawn smaller to fit their boxes.
TEST_F(RelatorioQuadro1Teste, WordProcessorLaysTheRtfOutAsThePdf)
{
    std::vector<LinhaQ1> linhas = Demonstrativo(70);
    linhas[1].prevInicial = linhas[2].prevAtual = linhas[3].acumulado = kMaiorQuantia;
    linhas[1].acumulado = linhas[2].prevInicial = linhas[3].prevAtual = -kMaiorQuantia;
    Monta(linhas);
    VerificaNoProcessadorDeTexto(relatorio->relatorio, "processador_texto");
}

// Whether the four texts of each detail line printed bold, in the order of the lines.
std::vector<bool> NegritoPorLinha(const PaginaRelatorio& pagina)
{
    // Only texts at this left edge in 8-point type are taken, and the "Discriminação" head is left
    // out. Every other text on the same top beyond x = 160 must share that text's boldness.
    std::vector<bool> negritos;
    for (const TextoPagina* t : Textos(pagina)) {
        if (!qFuzzyCompare(t->caixa.left(), 6.35 + 19.05) || t->fonte.tamanho != 8 || t->texto == "Discriminação")
            continue;
        negritos.push_back(t->fonte.negrito);
        for (const TextoPagina* outro : Textos(pagina)) {
            if (outro->caixa.top() == t->caixa.top() && outro->caixa.left() > 160) {
                EXPECT_EQ(outro->fonte.negrito, t->fonte.negrito) << t->texto.toStdString();
            }
        }
    }
    return negritos;
}

TEST_F(RelatorioQuadro1Teste, LineIsBoldWhenItsCaptionHasTextWithinItsFirstTenCharacters)
{
    // The rule counts leading blanks: nine blanks then text is bold, ten blanks is not, and a
    // Detalhe caption with eleven blanks is not.
    const std::vector<std::pair<QString, bool>> casos = {
        {"A) RECEITAS TOTAIS DE IMPOSTOS E TRANSFERÊNCIAS", true},
        {"    PROPRIOS", true},
        {"       IMPOSTOS", true},
        {"         X", true},                      // nine blanks, then text
        {"          X depois de dez brancos", false},
        {Detalhe("11120200", "IPTU"), false},
        {"", false},
        {"\t\t   \r\n", false},                      // control characters are trimmed too
        {"TOTAL DE RECEITAS", true},
    };
    std::vector<LinhaQ1> linhas;
    for (const auto& [titulo, negrito] : casos)
        linhas.push_back({int(linhas.size()) + 1, {}, titulo, 1, 2, 3});
    Monta(linhas);

    std::vector<bool> esperado;
    for (const auto& caso : casos)
        esperado.push_back(caso.second);
    // All nine lines fit on the first page, which is the only one checked.
    ColecaoPaginas paginas;
    relatorio->relatorio.Gera(paginas);
    EXPECT_EQ(NegritoPorLinha(paginas.paginas[0]), esperado);
}

TEST_F(RelatorioQuadro1Teste, OnlySectionRowsPrintBoldWithZeroAmountsAndRowOneWithout)
{
    // Row 1 has null amounts, and the other two section rows have zeros.
    Monta({{1, {}, "A) RECEITAS TOTAIS DE IMPOSTOS E TRANSFERÊNCIAS", {}, {}, {}},
           {2, {}, "    PROPRIOS", 0, 0, 0},
           {50, {}, "TOTAL DE RECEITAS", 0, 0, 0}});
    ColecaoPaginas paginas;
    relatorio->relatorio.Gera(paginas);
    const auto& pagina = paginas.paginas[0];

    EXPECT_EQ(NegritoPorLinha(pagina), std::vector<bool>({true, true, true}));
    // Two rows × three zero amounts give six "0,00". Row 1's amount texts must be empty, not zero.
    EXPECT_EQ(TextosDe(pagina).count("0,00"), 6);
    const TextoPagina* linha1 = Procura(pagina, "A) RECEITAS TOTAIS DE IMPOSTOS E TRANSFERÊNCIAS");
    ASSERT_TRUE(linha1);
    for (const TextoPagina* t : Textos(pagina)) {
        if (t->caixa.top() == linha1->caixa.top() && t != linha1) {
            EXPECT_TRUE(t->texto.isEmpty());
        }
    }
}

TEST_F(RelatorioQuadro1Teste, BoldRuleRunsInBothPassesAndAgainOnExportWithTheSameResult)
{
    Monta(Demonstrativo());
    int eventosDetalhe = 0, eventosRelatorio = 0;
    // The original detail event is wrapped so it is counted and still runs, leaving the bold rule
    // in force.
    const auto regra = relatorio->ppDetailBand1.AntesImprimir;
    relatorio->ppDetailBand1.AntesImprimir = [&] {
        ++eventosDetalhe;
        regra();
    };
    const auto unidade = relatorio->relatorio.AntesImprimir;
    relatorio->relatorio.AntesImprimir = [&] {
        ++eventosRelatorio;
        unidade();
    };
    // Every row fires the detail event once per pass.
    const int linhas = cdsQ1->RecordCount();

    ColecaoPaginas previa;
    relatorio->relatorio.Gera(previa);
    // One Gera runs two passes: the detail event fires twice per row and the report event twice.
    EXPECT_EQ(eventosDetalhe, 2 * linhas);
    EXPECT_EQ(eventosRelatorio, 2);

    ExportaRelatorio(relatorio->relatorio, FormatoExportacao::Pdf, pasta.Caminho() + "Report.pdf");
    // The PDF export generates again with two more passes, so the counts double.
    EXPECT_EQ(eventosDetalhe, 4 * linhas);
    EXPECT_EQ(eventosRelatorio, 4);

    ColecaoPaginas denovo;
    relatorio->relatorio.Gera(denovo);
    // A third run after the export must give the same bold flags as the first, so the rule leaves
    // no state behind between runs.
    EXPECT_EQ(NegritoPorLinha(denovo.paginas[0]), NegritoPorLinha(previa.paginas[0]));
}

TEST_F(RelatorioQuadro1Teste, BodyRecordIsClosedAfterARunAndLogoLeftOpen)
{
    Monta(Demonstrativo());
    ColecaoPaginas paginas;
    relatorio->relatorio.Gera(paginas);
    // After a run the client record is closed and the logo stays open. A second Gera on the same
    // collection must still find the client name on page one.
    EXPECT_FALSE(cdsCliente->Active());
    EXPECT_TRUE(cdsLogo->Active());
    // The next run opens the body's record again.
    relatorio->relatorio.Gera(paginas);
    EXPECT_TRUE(Procura(paginas.paginas[0], "PREFEITURA MUNICIPAL DE SÃO JOÃO DO NORTE"));
}

} // namespace
