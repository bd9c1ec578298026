// Exports: each generates the report again for its device and writes what the pages hold.
#include "platform/Erro.h"
#include "report/DestinoImagens.h"
#include "report/DestinoXlsx.h"
#include "report/Exportacao.h"
#include "report/preview/Impressao.h"
#include "tests/report/DiscoPequeno.h"
#include "tests/report/ProgramaFalso.h"
#include "tests/report/RelatorioDeTeste.h"
#include "tests/support/PastaTemporaria.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QPrinter>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

// Runs a program, waits up to 60 s and returns its standard output as UTF-8, ignoring stderr and
// the exit code. A program that is missing or fails yields empty or partial text, so the caller's
// contains checks fail, not this helper.
QString Saida(const QString& programa, const QStringList& argumentos)
{
    QProcess processo;
    processo.start(programa, argumentos);
    processo.waitForFinished(60000);
    return QString::fromUtf8(processo.readAllStandardOutput());
}

// The open result is unchecked, so a missing file reads as an empty string, which the callers then
// compare against.
QString Le(const QString& arquivo)
{
    QFile f(arquivo);
    f.open(QIODevice::ReadOnly);
    return QString::fromUtf8(f.readAll());
}

// Every test gets a fresh temporary folder and the same data: 40 rows at 1.5 each. That gives the
// texts A001 to A040 and a sum of 40 × 1.5 = 60, the "60,00" the checks look for.
class Exportacao : public ::testing::Test {
protected:
    PastaTemporaria pasta;
    // Two pages: 40 rows of group A.
    RelatorioDeTeste r{LinhasDoGrupo("A", 40, 1.5)};
};

TEST_F(Exportacao, PdfHoldsEveryPageOnA4LandscapeUnderTheDocumentName)
{
    const QString arquivo = pasta.Caminho() + "Report.pdf";
    ExportaRelatorio(r.relatorio, FormatoExportacao::Pdf, arquivo);

    const QString texto = TextoDoPdf(arquivo);
    for (const char* esperado : {"Cabeçalho", "A001", "A040", "60,00", "Página 1 de 2", "Página 2 de 2", "TOTAL:"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado;
    // The extracted text must carry exactly two form feeds, matching the two pages.
    EXPECT_EQ(texto.count(u'\f'), 2);

    const QString info = Saida("pdfinfo", {arquivo});
    EXPECT_TRUE(info.contains(QRegularExpression("Title: +Report\n"))) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression("Pages: +2\n")));
    // A4 landscape is 297 × 210 mm. At 72 pt per inch that is 297 / 25.4 × 72 ≈ 841.9 by 595.3
    // points, so the pattern accepts 841 or 842 with any decimals.
    EXPECT_TRUE(info.contains(QRegularExpression("Page size: +84[12](\\.\\d+)? x 595(\\.\\d+)? pts \\(A4\\)"))) << info.toStdString();
}

// At 96 dpi a page is 297 / 25.4 × 96 ≈ 1122.5 → 1123 pixels wide and 210 / 25.4 × 96 ≈ 793.7 →
// 794 high. The second page's file takes "_2" before the extension.
TEST_F(Exportacao, ImagesOneFilePerPageAt96DotsPerInch)
{
    for (auto [formato, nome, segunda, tipo] :
         {std::tuple{FormatoExportacao::Png, "Report.png", "Report_2.png", "png"},
          std::tuple{FormatoExportacao::Jpeg, "Report.jpg", "Report_2.jpg", "jpeg"}}) {
        ExportaRelatorio(r.relatorio, formato, pasta.Caminho() + nome);
        for (const char* arquivo : {nome, segunda}) {
            QImageReader leitor(pasta.Caminho() + arquivo);
            EXPECT_EQ(leitor.format(), tipo) << arquivo;
            EXPECT_EQ(leitor.size(), QSize(1123, 794)) << arquivo;
        }
        // Turns "Report.png" into "Report_3.png". No third file may exist for a two-page report.
        EXPECT_FALSE(QFile::exists(pasta.Caminho() + QString(nome).replace(".", "_3.")));
    }
}

// Each page is its own file and the links use bare file names. The first page links only forward,
// with ">>", and the second links back, with "<<".
TEST_F(Exportacao, HtmlPagesLinkedBackAndForth)
{
    ExportaRelatorio(r.relatorio, FormatoExportacao::Html, pasta.Caminho() + "Report.html");
    const QString primeira = Le(pasta.Caminho() + "Report.html");
    const QString segunda = Le(pasta.Caminho() + "Report_2.html");

    EXPECT_TRUE(primeira.contains("<a href=\"Report_2.html\">&gt;&gt;</a>"));
    EXPECT_FALSE(primeira.contains("&lt;&lt;</a>"));
    EXPECT_TRUE(segunda.contains("<a href=\"Report.html\">&lt;&lt;</a>"));
    EXPECT_TRUE(primeira.contains(">A001</div>"));
    EXPECT_TRUE(primeira.contains(">Página 1 de 2</div>"));
    EXPECT_TRUE(segunda.contains(">60,00</div>"));
    // The page title comes from the document name, as the PDF's Title does.
    EXPECT_TRUE(primeira.contains("<title>Report</title>"));
}

TEST_F(Exportacao, WorkbookKeepsAmountsAsNumbersWithTheirFormat)
{
    const QString arquivo = pasta.Caminho() + "Report.xlsx";
    ExportaRelatorio(r.relatorio, FormatoExportacao::Xlsx, arquivo);

    // "unzip -p" prints one member of the workbook archive to standard output, so each XML part is
    // read as text.
    const QString planilha = Saida("unzip", {"-p", arquivo, "xl/worksheets/sheet1.xml"});
    const QString textos = Saida("unzip", {"-p", arquivo, "xl/sharedStrings.xml"});
    const QString estilos = Saida("unzip", {"-p", arquivo, "xl/styles.xml"});
    EXPECT_TRUE(planilha.contains("<v>60</v>"));      // the group's and the report's sum
    // Amounts are stored as numeric cells with a dot decimal, and never as the shared string
    // "1,50". Only labels such as row names and page descriptions go to shared strings.
    EXPECT_TRUE(planilha.contains("<v>1.5</v>"));
    EXPECT_FALSE(textos.contains("1,50"));
    EXPECT_TRUE(textos.contains("A040"));
    EXPECT_TRUE(textos.contains("Página 2 de 2"));
    // The display format "#,0.00;-#,0.00" reaches the styles translated, as the FormatoExcel test
    // below shows.
    EXPECT_TRUE(estilos.contains("formatCode=\"#,##0.00;\\-#,##0.00\"")) << estilos.toStdString();
    // The name "Report" may sit in either the sheet part or the workbook part, so either one
    // passes.
    EXPECT_TRUE(planilha.contains("name=\"Report\"") || Saida("unzip", {"-p", arquivo, "xl/workbook.xml"}).contains("name=\"Report\""));
}

// "#,0" becomes "#,##0", and literal characters such as '-', ' ' and '%' are escaped with a
// backslash. The escaped '%' stays a literal sign, so Excel does not multiply the value by 100.
// This matches the "15,50 %" shown for 15.5. A format already in Excel form passes through
// unchanged.
TEST(FormatoExcel, DisplayFormatsBecomeExcelNumberFormats)
{
    EXPECT_EQ(FormatoExcel("#,0.00;-#,0.00"), "#,##0.00;\\-#,##0.00");
    EXPECT_EQ(FormatoExcel("0.00 %"), "0.00\\ \\%");
    EXPECT_EQ(FormatoExcel("#,##0.00"), "#,##0.00");
}

TEST_F(Exportacao, TextPlacesColumnsOnACharacterGridPagesSplitByFormFeed)
{
    const QString arquivo = pasta.Caminho() + "Report.txt";
    ExportaRelatorio(r.relatorio, FormatoExportacao::Texto, arquivo);
    // Exactly two parts means the form feed stands between pages. A feed after the last page would
    // leave a third part.
    const QStringList paginas = Le(arquivo).split(u'\f');
    ASSERT_EQ(paginas.size(), 2);

    const QStringList linhas = paginas[0].split(u'\n');
    EXPECT_EQ(linhas[0].trimmed(), "Cabeçalho");
    const QString a001 = linhas.filter("A001").value(0);
    const QString a002 = linhas.filter("A002").value(0);
    ASSERT_FALSE(a001.isEmpty());
    // Amounts right-aligned at the end of their column (106 mm + 30 mm from the paper's edge).
    EXPECT_TRUE(a001.endsWith("1,50"));
    // At 20 characters per inch a character is 25.4 / 20 = 1.27 mm wide. So (6.35 + 130) / 1.27 ≈
    // 107.4 rounds to 107, and the amount's last character falls in column 107.
    EXPECT_EQ(a001.size(), qRound((6.35 + 130) / (25.4 / 20)));
    // Rows share the grid, so the name starts in the same column on every detail line.
    EXPECT_EQ(a002.indexOf("A002"), a001.indexOf("A001"));
    EXPECT_TRUE(paginas[1].contains("Página 2 de 2"));
}

// The folder "nao-existe" is never created. So every listed format must throw Erro with the full
// target path in its message, and a silent return is reported by ADD_FAILURE.
TEST_F(Exportacao, TargetThatCannotBeWrittenRaisesAnErrorNamingIt)
{
    for (const DescricaoFormato& formato : FormatosExportacao()) {
        const QString arquivo = pasta.Caminho() + "nao-existe/Report." + formato.extensao;
        try {
            ExportaRelatorio(r.relatorio, formato.formato, arquivo);
            ADD_FAILURE() << "no error for " << formato.extensao.toStdString();
        } catch (const Erro& erro) {
            EXPECT_TRUE(erro.Mensagem().contains(arquivo)) << erro.Mensagem().toStdString();
        }
    }
}

TEST_F(Exportacao, FullDiskKeepsTheEarlierFileLeavesNoOtherAndSaysWhy)
{
    // Twenty pages: every format writes more than the disk has left.
    RelatorioDeTeste grande{LinhasDoGrupo("A", 400, 1234567.89)};
    // Each entry pairs an extension with a writer. The last one prints to PDF through QPrinter and
    // ImprimeRelatorio, so the print path is held to the same rules as the exports.
    std::vector<std::pair<QString, std::function<void(const QString&)>>> gravacoes;
    for (const DescricaoFormato& formato : FormatosExportacao())
        gravacoes.emplace_back(formato.extensao, [&, formato = formato.formato](const QString& arquivo) {
            ExportaRelatorio(grande.relatorio, formato, arquivo);
        });
    gravacoes.emplace_back("pdf", [&](const QString& arquivo) {
        QPrinter impressora(QPrinter::HighResolution);
        impressora.setOutputFormat(QPrinter::PdfFormat);
        impressora.setOutputFileName(arquivo);
        ImprimeRelatorio(grande.relatorio, impressora);
    });
    for (const auto& [extensao, grava] : gravacoes) {
        SCOPED_TRACE(extensao.toStdString());
        DiscoPequeno disco;
        EXIGE_DISCO_PEQUENO(disco);
        const QString arquivo = disco.Caminho() + "Report." + extensao;
        {
            QFile anterior(arquivo);
            ASSERT_TRUE(anterior.open(QIODevice::WriteOnly));
            anterior.write("anterior");
        }
        disco.Enche(4 * 1024);
        QString mensagem;
        try {
            // If no Erro is thrown, the message stays empty and the startsWith check below fails.
            grava(arquivo);
        } catch (const Erro& erro) {
            mensagem = erro.Mensagem();
        }
        // Multi-file formats name the file of the page that did not fit.
        EXPECT_TRUE(mensagem.startsWith("Não foi possível gravar o arquivo \"" + disco.Caminho() + "Report"))
            << mensagem.toStdString();
        EXPECT_TRUE(mensagem.endsWith("\": o disco está cheio.")) << mensagem.toStdString();
        // A failed write must leave the earlier target untouched, not truncated or half
        // overwritten.
        EXPECT_EQ(Le(arquivo), "anterior");
        // Only the earlier file may remain: no partial later page and no leftover temporary file.
        EXPECT_EQ(disco.Arquivos(), QStringList{"Report." + extensao});
    }
}

TEST_F(Exportacao, LongestNameTheFolderTakesIsWrittenAndLaterPagesFitBesideIt)
{
    // 255 bytes in UTF-8, the longest file name the file system takes, most of them accented.
    const auto nomeDe255Bytes = [](const QString& extensao) {
        QString base = QStringLiteral("Demonstração ");
        while (QFile::encodeName(base + QStringLiteral("ã.") + extensao).size() <= 255)
            base += QStringLiteral("ã");
        if (QFile::encodeName(base + u'.' + extensao).size() < 255)
            base += u'a';
        return base + u'.' + extensao;
    };
    // What a reader finds in the file of page `pagina`: the last row is on page 2.
    using Leitor = std::function<bool(const QString& arquivo)>;
    const Leitor ultimaLinhaNoPdf = [](const QString& a) { return TextoDoPdf(a).contains("A040"); };
    const Leitor ultimaLinhaNaPlanilha = [](const QString& a) {
        return Saida("unzip", {"-p", a, "xl/sharedStrings.xml"}).contains("A040");
    };
    const Leitor ultimaLinhaNoTexto = [](const QString& a) { return Le(a).contains("A040"); };
    const Leitor imagemDaPagina = [](const QString& a) { return QImageReader(a).size() == QSize(1123, 794); };
    const Leitor ultimaLinhaNoHtml = [](const QString& a) { return Le(a).contains(">A040</div>"); };
    // PDF, workbook and text write a single file, so the last row is found in page 1's file. PNG
    // and HTML write one file per page, so page 2's file is checked.
    for (const auto& [formato, paginas, leitor] :
         {std::tuple{FormatoExportacao::Pdf, 1, ultimaLinhaNoPdf}, std::tuple{FormatoExportacao::Xlsx, 1, ultimaLinhaNaPlanilha},
          std::tuple{FormatoExportacao::Texto, 1, ultimaLinhaNoTexto}, std::tuple{FormatoExportacao::Png, 2, imagemDaPagina},
          std::tuple{FormatoExportacao::Html, 2, ultimaLinhaNoHtml}}) {
        const QString extensao = DescricaoDe(formato).extensao;
        SCOPED_TRACE(extensao.toStdString());
        const QString nome = nomeDe255Bytes(extensao);
        ASSERT_EQ(QFile::encodeName(nome).size(), 255);
        PastaTemporaria destino;
        // The target already exists with other content, and the export must replace it under the
        // same long name.
        const QString arquivo = destino.Escreve(nome, "anterior");

        ExportaRelatorio(r.relatorio, formato, arquivo);

        const QString ultima = ArquivoDaPagina(arquivo, paginas);
        const QString nomeUltima = QFileInfo(ultima).fileName();
        EXPECT_TRUE(leitor(ultima));
        // For single-file formats both names are the same, so removeDuplicates leaves one. The
        // listing includes hidden files, so a stray temporary file fails the comparison.
        QStringList esperados{nome, nomeUltima};
        esperados.removeDuplicates();
        esperados.sort();
        EXPECT_EQ(QDir(destino.Caminho()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name), esperados);
        if (paginas == 1)
            continue;
        // The later page keeps the first one's name as far as it fits, then its number.
        EXPECT_LE(QFile::encodeName(nomeUltima).size(), 255);
        EXPECT_TRUE(nomeUltima.startsWith("Demonstração ãã"));
        // Ending in "ã_2." shows the name was shortened between whole characters, not inside a
        // two-byte 'ã'.
        EXPECT_TRUE(nomeUltima.endsWith("ã_2." + extensao)) << nomeUltima.toStdString();
        if (formato == FormatoExportacao::Html) {
            // The forward link must use the shortened name the second page actually got.
            EXPECT_TRUE(Le(arquivo).contains("<a href=\"" + nomeUltima + "\">&gt;&gt;</a>"));
        }
    }
}

// A known extension, in any case and including ".htm" and ".jpeg", picks the format whatever the
// filter says. An Email filter keeps ".pdf" as Email but yields to ".rtf". With no extension, a
// bare trailing dot, or an unknown extension such as ".2024", the filter's format applies and its
// extension is appended. A dot in a folder name is ignored.
TEST(EscolhaDoDialogo, TypedExtensionNamesTheFormatElseTheFilterDoesAndLendsItsExtension)
{
    const struct {
        const char* digitado;
        FormatoExportacao filtro;
        FormatoExportacao formato;
        const char* arquivo;
    } casos[] = {
        {"/p/q1.xlsx", FormatoExportacao::Pdf, FormatoExportacao::Xlsx, "/p/q1.xlsx"},
        {"/p/q1.XLSX", FormatoExportacao::Pdf, FormatoExportacao::Xlsx, "/p/q1.XLSX"},
        {"/p/q1.txt", FormatoExportacao::Png, FormatoExportacao::Texto, "/p/q1.txt"},
        {"/p/q1.jpeg", FormatoExportacao::Pdf, FormatoExportacao::Jpeg, "/p/q1.jpeg"},
        {"/p/q1.htm", FormatoExportacao::Xlsx, FormatoExportacao::Html, "/p/q1.htm"},
        {"/p/q1.pdf", FormatoExportacao::Texto, FormatoExportacao::Pdf, "/p/q1.pdf"},
        {"/p/q1.pdf", FormatoExportacao::Email, FormatoExportacao::Email, "/p/q1.pdf"},
        {"/p/q1.rtf", FormatoExportacao::Email, FormatoExportacao::Rtf, "/p/q1.rtf"},
        {"/p/q1", FormatoExportacao::Matricial, FormatoExportacao::Matricial, "/p/q1.prn"},
        {"/p/q1", FormatoExportacao::Xlsx, FormatoExportacao::Xlsx, "/p/q1.xlsx"},
        {"/p/q1.", FormatoExportacao::Texto, FormatoExportacao::Texto, "/p/q1.txt"},
        {"/p/quadro.2024", FormatoExportacao::Pdf, FormatoExportacao::Pdf, "/p/quadro.2024.pdf"},
        {"/p.png/q1", FormatoExportacao::Html, FormatoExportacao::Html, "/p.png/q1.html"},
    };
    for (const auto& caso : casos) {
        const EscolhaExportacao escolha = EscolhaDoDialogo(caso.digitado, caso.filtro);
        EXPECT_EQ(escolha.formato, caso.formato) << caso.digitado;
        EXPECT_EQ(escolha.arquivo, caso.arquivo);
    }
}

TEST(ArquivoExportacaoPadrao, DocumentsFolderOrHomeThenTheFolderUsedLast)
{
    PastaTemporaria casa;
    const QByteArray casaAntes = qgetenv("HOME"), configAntes = qgetenv("XDG_CONFIG_HOME");
    // chopped(1) drops the trailing slash of Caminho. Both HOME and the config folder point into
    // the temporary folder, so the remembered folder and the Documents lookup see only this test's
    // state.
    qputenv("HOME", QFile::encodeName(casa.Caminho().chopped(1)));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(casa.Caminho() + ".config"));
    const QString documentos = casa.Caminho() + "Documents";
    const QString outra = casa.Caminho() + "outra";

    EXPECT_EQ(ArquivoExportacaoPadrao(), casa.Caminho() + "Report.pdf");
    ASSERT_TRUE(QDir().mkpath(documentos));
    EXPECT_EQ(ArquivoExportacaoPadrao(), documentos + "/Report.pdf");
    ASSERT_TRUE(QDir().mkpath(outra));
    // Only the folder of the remembered file counts. The offered name stays "Report.pdf", not
    // "q1.xlsx".
    LembraPastaExportacao(outra + "/q1.xlsx");
    EXPECT_EQ(ArquivoExportacaoPadrao(), outra + "/Report.pdf");
    // A folder removed since is not offered.
    ASSERT_TRUE(QDir(outra).removeRecursively());
    EXPECT_EQ(ArquivoExportacaoPadrao(), documentos + "/Report.pdf");

    // Restores both variables for later tests. An XDG_CONFIG_HOME that was unset before is unset
    // again rather than set empty.
    qputenv("HOME", casaAntes);
    if (configAntes.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", configAntes);
}

TEST_F(Exportacao, EveryExportRaisesTheEventsAgain)
{
    ProgramaFalso email("xdg-email", "exit 0");   // the e-mail export's mail program
    int relatorioAntes = 0, detalhes = 0;
    r.relatorio.AntesImprimir = [&] { ++relatorioAntes; };
    r.relatorio.corpo.detalhe.AntesImprimir = [&] { ++detalhes; };
    int geracoes = 0;
    for (const DescricaoFormato& formato : FormatosExportacao()) {
        ExportaRelatorio(r.relatorio, formato.formato, pasta.Caminho() + "Report." + formato.extensao);
        ++geracoes;
        // Each export generates the report again in two passes. The report event runs twice and
        // the detail event 2 × 40 = 80 times per format.
        EXPECT_EQ(relatorioAntes, 2 * geracoes) << formato.extensao.toStdString();
        EXPECT_EQ(detalhes, 2 * 40 * geracoes) << formato.extensao.toStdString();
    }
}

TEST_F(Exportacao, TextLongerThanItsBoxIsCutAtTheBoxOnPaper)
{
    Relatorio relatorio;
    relatorio.cabecalhoPagina.altura = 20;
    // 30 mm of 20 characters per inch: 23 characters.
    relatorio.cabecalhoPagina.Adiciona<Rotulo>("curto", QRectF(0, 0, 30, 4), "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789")
        .fonte = {"Roman 20cpi", 8};
    auto& direita = relatorio.cabecalhoPagina.Adiciona<Rotulo>("direita", QRectF(100, 0, 30, 4),
                                                               "abcdefghijklmnopqrstuvwxyz9876543210");
    direita.fonte = {"Roman 20cpi", 8};
    direita.alinhamento = Alinhamento::Direita;
    auto& livre = relatorio.cabecalhoPagina.Adiciona<Rotulo>("livre", QRectF(0, 10, 30, 4), "LIVRE-DO-TAMANHO-DA-CAIXA-ATE-O-FIM");
    livre.fonte = {"Roman 20cpi", 8};
    livre.ajustaLargura = true;

    const QString arquivo = pasta.Caminho() + "Recorte.pdf";
    ExportaRelatorio(relatorio, FormatoExportacao::Pdf, arquivo);
    const QString texto = TextoDoPdf(arquivo);
    // 30 mm / 1.27 mm ≈ 23.6, so 23 characters fit. The left-aligned label keeps "A" through "W"
    // and must end there, followed by a space or a line end.
    EXPECT_TRUE(texto.contains("ABCDEFGHIJKLMNOPQRSTUVW ") || texto.contains("ABCDEFGHIJKLMNOPQRSTUVW\n")) << texto.toStdString();
    EXPECT_FALSE(texto.contains("ABCDEFGHIJKLMNOPQRSTUVWX"));
    // The 36-character right-aligned text keeps its last 23 characters, starting at index 36 − 23
    // = 13, the 'n'.
    EXPECT_TRUE(texto.contains(" nopqrstuvwxyz9876543210")) << texto.toStdString();   // the end kept
    EXPECT_FALSE(texto.contains("mnopqrstuvwxyz9876543210"));
    // With ajustaLargura set, the label is printed whole even though it is longer than its 30 mm
    // box.
    EXPECT_TRUE(texto.contains("LIVRE-DO-TAMANHO-DA-CAIXA-ATE-O-FIM"));
}

} // namespace
