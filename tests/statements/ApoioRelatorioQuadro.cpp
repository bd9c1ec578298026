/*
 * Test helpers for the statement reports: they build the input tables a report reads, pull the
 * body's text lines out of generated pages, and compare exports with what the pages print. Page
 * texts flow from GeraPaginas or PaginaRelatorio through Textos into line strings or cent amounts.
 * Each RelatorioQuadroTeste check exports into the fixture's temporary folder, reads the file back
 * with a format reader and compares amounts, column widths, layout or golden text.
 * VerificaPlanilha switches the process C locale only while the workbook is written and restores
 * it before the file is read.
 */
#include "tests/statements/ApoioRelatorioQuadro.h"

#include "report/Exportacao.h"
#include "tests/report/LeitoresExportacao.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QSaveFile>

#include <QRegularExpression>

#include <clocale>
#include <cmath>
#include <map>
#include <set>
#include <string>

// An empty optional gives a default-constructed Value; otherwise the number is wrapped as is.
Value Opcional(const std::optional<double>& valor) { return valor ? Value(*valor) : Value(); }

// Formats with the current default QLocale, always with two decimals.
QString Quantia(double valor) { return QLocale().toString(valor, 'f', 2); }

QStringList Quantias(const QString& texto)
{
    // Only amounts with correct thousands dots and exactly two decimals match. "-1.234,56"
    // matches. "1234,56" does not, because after "123" a comma is required, and a match starting
    // at "234" is blocked by the lookbehind on the preceding digit. "12,500" is blocked by the
    // lookahead.
    static const QRegularExpression quantia(QStringLiteral("(?<![\\d.,])-?\\d{1,3}(\\.\\d{3})*,\\d{2}(?!\\d)"));
    QStringList quantias;
    for (const QRegularExpressionMatch& m : quantia.globalMatch(texto))
        quantias << m.captured();
    return quantias;
}

QString Linha(QStringList textos)
{
    // Dropping empty texts keeps separators from stacking up, as in "a |  | b".
    textos.removeAll(QString());
    return textos.join(" | ");
}

QStringList CorpoDaPagina(const PaginaRelatorio& pagina, double inicioCorpo, double fimCorpo)
{
    // Texts are grouped by their exact top coordinate, so two texts a fraction of a point apart
    // form separate lines. Within a line, the map keeps only the last text at a given left.
    std::map<double, std::map<double, QString>> linhas;   // top -> left -> text
    for (const TextoPagina* t : Textos(pagina))
        if (t->caixa.top() >= inicioCorpo && t->caixa.bottom() <= fimCorpo)
            linhas[t->caixa.top()][t->caixa.left()] = t->texto;
    QStringList corpo;
    for (const auto& [topo, textos] : linhas) {
        QStringList lista;
        for (const auto& [esquerda, texto] : textos)
            lista << texto;
        // A line made only of empty texts joins to an empty string and is left out of the body.
        if (!Linha(lista).isEmpty())
            corpo << Linha(lista);
    }
    return corpo;
}

QStringList CorpoDasPaginas(const std::vector<PaginaRelatorio>& paginas, double inicioCorpo, double fimCorpo)
{
    QStringList corpo;
    for (const PaginaRelatorio& pagina : paginas)
        corpo << CorpoDaPagina(pagina, inicioCorpo, fimCorpo);
    return corpo;
}

std::unique_ptr<TClientDataSet> TabelaCliente()
{
    // One client row of four string columns, with widths 80, 200, 18 and 4.
    return CriaTabela({{"CLNT1", FieldType::String, 80}, {"ENDERE", FieldType::String, 200},
                       {"CGC", FieldType::String, 18}, {"MEXER", FieldType::String, 4}},
                      {{"PREFEITURA MUNICIPAL DE SÃO JOÃO DO NORTE", "Praça da Matriz, 100 - Centro - CEP 13500-000",
                        "46.123.456/0001-78", "2013"}});
}

namespace {

// Both logo tables share these columns, so a report sees the same layout with or without an image.
const std::vector<Coluna> kColunasLogotipo = {{"LOGO", FieldType::Blob}, {"MOSTRA", FieldType::String, 1}};

// A green disc on white, as PNG.
QByteArray Logotipo()
{
    QImage imagem(120, 100, QImage::Format_RGB32);
    imagem.fill(Qt::white);
    QPainter pintor(&imagem);
    pintor.setBrush(QColor(0, 110, 60));
    pintor.drawEllipse(QRect(20, 10, 80, 80));
    // The painter is ended before the image is encoded, which releases the image it was drawing
    // on.
    pintor.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Encodes the image as PNG into the in-memory byte array through the buffer.
    imagem.save(&buffer, "PNG");
    return bytes;
}

} // namespace

std::unique_ptr<TClientDataSet> TabelaLogotipo() { return CriaTabela(kColunasLogotipo, {{Logotipo(), "S"}}); }

// Same columns, no rows at all.
std::unique_ptr<TClientDataSet> TabelaSemLogotipo() { return CriaTabela(kColunasLogotipo, {}); }

RelatorioQuadroTeste::RelatorioQuadroTeste(QString nome, QString pastaReferencias)
    : nome_(std::move(nome)), pastaReferencias_(std::move(pastaReferencias))
{
}

QString RelatorioQuadroTeste::TextoExportado(Relatorio& relatorio, const QString& caso) const
{
    // The PDF is written first because its text is read back at the end. The PNG goes to the
    // shared renderings folder, named report_case.
    const QString pdf = pasta.Caminho() + caso + ".pdf";
    ExportaRelatorio(relatorio, FormatoExportacao::Pdf, pdf);
    ExportaRelatorio(relatorio, FormatoExportacao::Png, PastaRenderizacoes() + nome_ + "_" + caso + ".png");
    return TextoDoPdf(pdf);
}

namespace {
// An amount as printed ("-1.234,56", "12,50 %") in cents.
qint64 Centavos(QString impresso)
{
    // "-1.234,56" loses its thousands dot and becomes "-1234.56". "12,50 %" becomes "12.50" once
    // the last step strips everything but sign, digits and point. The result is 1250.
    impresso.remove(u'.').replace(u',', u'.');
    impresso.remove(QRegularExpression(QStringLiteral("[^-0-9.]")));
    // llround absorbs binary error, so 0.29 * 100 = 28.999… still gives 29 cents.
    return std::llround(impresso.toDouble() * 100);
}

// Sets the C library's locale (LC_NUMERIC included) for the life of the object.
class LocaleProcesso {
public:
    // The previous locale name is copied into a std::string before the second setlocale call,
    // which may overwrite the buffer the first call returned. anterior_ is declared before
    // definido_, so it is initialized first. A null return, meaning an unknown locale, makes
    // definido_ false.
    explicit LocaleProcesso(const char* nome) : anterior_(setlocale(LC_ALL, nullptr)), definido_(setlocale(LC_ALL, nome)) {}
    ~LocaleProcesso() { setlocale(LC_ALL, anterior_.c_str()); }
    bool Definido() const { return definido_; }

private:
    std::string anterior_;
    bool definido_;
};
} // namespace

void RelatorioQuadroTeste::VerificaPlanilha(Relatorio& relatorio, const QStringList& cabecalhos) const
{
    // Duplicates are kept, so an amount printed three times must appear in three number cells.
    std::multiset<qint64> impressos;
    std::map<qint64, qsizetype> largurasImpressas;   // cents -> the widest printed text of that amount
    for (const PaginaRelatorio& pagina : GeraPaginas(relatorio))
        for (const TextoPagina* t : Textos(pagina))
            if (t->numero && !t->texto.isEmpty()) {
                const qint64 centavos = Centavos(t->texto);
                impressos.insert(centavos);
                // For each amount, keep the longest printed form, which sets the column width it
                // needs.
                largurasImpressas[centavos] = std::max(largurasImpressas[centavos], t->texto.size());
            }
    // Guards against an empty report passing all the comparisons below trivially.
    ASSERT_FALSE(impressos.empty());

    for (const char* local : {"C.UTF-8", "pt_BR.UTF-8"}) {
        SCOPED_TRACE(local);
        const QString arquivo = pasta.Caminho() + "planilha.xlsx";
        {
            // The locale is set only while the workbook is written. It is restored at the end of
            // this block, before the file is read.
            const LocaleProcesso processo(local);
            ASSERT_TRUE(processo.Definido()) << "locale missing: run scripts/install-deps.sh";
            ExportaRelatorio(relatorio, FormatoExportacao::Xlsx, arquivo);
        }
        const PlanilhaLida planilha = LePlanilha(arquivo);

        std::multiset<qint64> lidos;
        for (const CelulaPlanilha& c : planilha.celulas) {
            if (!c.numero)
                continue;
            const QString decimais = c.valor.section(u'.', 1);
            // The stored text must have at most two digits after its point and no exponent. Values
            // like "1234.5600001" or "1e+13" fail.
            EXPECT_TRUE(decimais.size() <= 2 && !c.valor.contains(u'e')) << "stored as " << c.valor.toStdString();
            const qint64 centavos = std::llround(c.valor.toDouble() * 100);
            lidos.insert(centavos);
            // Excel measures widths in digits; a figure needs one more for the cell's margins.
            const double largura = planilha.larguras.count(c.coluna) ? planilha.larguras.at(c.coluna) : 8.43;
            // A figure printed as "-1.234,56" has 9 characters and needs a column at least 10
            // wide.
            EXPECT_GE(largura, double(largurasImpressas[centavos] + 1))
                << c.valor.toStdString() << " in column " << c.coluna << " row " << c.linha;
        }
        // Multiset equality: each printed amount is stored exactly as often as it is printed, and
        // nothing else is stored.
        EXPECT_TRUE(lidos == impressos) << lidos.size() << " number cells for " << impressos.size() << " amounts printed";

        for (const QString& cabecalho : cabecalhos) {
            int achados = 0;
            for (const CelulaPlanilha& c : planilha.celulas)
                if (!c.numero && c.valor.trimmed() == cabecalho) {
                    ++achados;
                    EXPECT_TRUE(std::any_of(planilha.celulas.cbegin(), planilha.celulas.cend(), [&](const CelulaPlanilha& n) {
                        return n.numero && n.coluna == c.coluna && n.linha > c.linha;
                    })) << "no amount under " << cabecalho.toStdString() << " in column " << c.coluna << " row " << c.linha;
                }
            EXPECT_GT(achados, 0) << cabecalho.toStdString();
        }
    }
}

void RelatorioQuadroTeste::VerificaNoProcessadorDeTexto(Relatorio& relatorio, const QString& caso) const
{
    // A word a reader lays out with the same font at the same size lands within a fraction of a
    // point of where the program drew it; a wrapped or misplaced text lands lines or columns away.
    constexpr double kToleranciaPontos = 2;
    const QString pdf = pasta.Caminho() + caso + ".pdf";
    const QString rtf = pasta.Caminho() + caso + ".rtf";
    ExportaRelatorio(relatorio, FormatoExportacao::Pdf, pdf);
    ExportaRelatorio(relatorio, FormatoExportacao::Rtf, rtf);
    const QString pastaConvertidos = pasta.Caminho() + "libreoffice";
    const ComparacaoLeiaute comparacao = ComparaRtfNoLibreOffice(pdf, rtf, pastaConvertidos, kToleranciaPontos);
    // At most the first 40 differences are printed, to keep the failure message readable.
    EXPECT_TRUE(comparacao.diferencas.isEmpty()) << comparacao.diferencas.mid(0, 40).join('\n').toStdString();
    RecordProperty(("maior_desvio_pontos_" + caso).toStdString(),
                   QString::number(comparacao.maiorDesvio, 'f', 2).toStdString());

    const QString convertido = pastaConvertidos + "/" + caso + ".pdf";
    const QString prefixo = nome_ + "_" + caso + "_";
    QDir renderizacoes(PastaRenderizacoes());
    // Renderings from earlier runs are removed first, so a run with fewer pages leaves no stale
    // page images behind.
    for (const QString& antiga : renderizacoes.entryList({prefixo + "pdf-*.png", prefixo + "libreoffice-*.png"}))
        renderizacoes.remove(antiga);
    for (const auto& [arquivo, sufixo] : {std::pair{pdf, "pdf"}, {convertido, "libreoffice"}})
        QProcess::execute(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("60"),
                                                       arquivo, PastaRenderizacoes() + prefixo + sufixo});
}

#ifdef PEL_GRAVA_REFERENCIAS

// The references' writer: the case's text becomes its reference, whole or not at all.
QString RelatorioQuadroTeste::Referencia(const QString& caso, const QString& atual) const
{
    const QString arquivo = pastaReferencias_ + "/" + caso + ".txt";
    // QSaveFile writes to a temporary file and replaces the reference only on commit, so a failed
    // write keeps the old reference whole.
    QSaveFile f(arquivo);
    const QByteArray bytes = atual.toUtf8();
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
        ADD_FAILURE() << "could not write the reference " << arquivo.toStdString() << ": "
                      << f.errorString().toStdString();
    // Returning atual makes the caller's comparison pass while the reference is recorded.
    return atual;
}

#else

QString RelatorioQuadroTeste::Referencia(const QString& caso, const QString&) const
{
    const QString arquivo = pastaReferencias_ + "/" + caso + ".txt";
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "no readable reference " << arquivo.toStdString() << ": " << f.errorString().toStdString()
                      << " (scripts/atualiza-referencias.sh writes it)";
        // An empty text is returned, so the caller's comparison also fails, next to this message.
        return {};
    }
    return QString::fromUtf8(f.readAll());
}

#endif

void RelatorioQuadroTeste::VerificaDispositivos(Relatorio& relatorio, const QStringList& corpoEsperado, int paginas) const
{
    std::vector<double> esperadas;
    for (const QString& linha : corpoEsperado)
        for (const QString& texto : linha.split(QStringLiteral(" | ")))
            if (EhQuantiaImpressa(texto))
                esperadas.push_back(texto.trimmed().remove(u'.').replace(u',', u'.').toDouble());

    for (const auto& [formato, extensao] : {std::pair{FormatoExportacao::Xhtml, "xhtml"}, {FormatoExportacao::Rtf, "rtf"},
                                            {FormatoExportacao::Lotus, "wk1"}, {FormatoExportacao::Quattro, "wq1"},
                                            {FormatoExportacao::Matricial, "prn"}}) {
        SCOPED_TRACE(extensao);
        // Every format writes a file named "Report" in the same folder, each with its own
        // extension.
        const QString arquivo = pasta.Caminho() + "Report." + extensao;
        ExportaRelatorio(relatorio, formato, arquivo);
        const DocumentoLido lido = LeExportacao(formato, arquivo);
        EXPECT_TRUE(lido.falhas.isEmpty()) << lido.falhas.join('\n').toStdString();
        std::vector<double> lidas;
        for (const LinhaLida& linha : lido.linhas)
            for (double quantia : QuantiasDaLinha(linha))
                lidas.push_back(std::round(quantia * 100) / 100);
        EXPECT_EQ(lidas, esperadas);
        // The same number fills both placeholders, for example "Página 3 de 3".
        EXPECT_TRUE(LinhaCom(lido, QStringLiteral("Página %1 de %1").arg(paginas)));
    }
}
