/*
 * Helpers for report tests. They fill an in-memory TClientDataSet, run a Relatorio into a page
 * collection and pick the text elements off a page. They also get text or cells back from
 * generated files through outside tools: pdftotext and a Python openpyxl script. LocalBrasileiro
 * sets pt_BR as Qt's default locale for its own lifetime.
 */
#include "tests/report/ApoioRelatorio.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <stdexcept>

// Field definitions must come before CreateDataSet, and each row goes through Append and Post.
// Values are set by position, so a short row leaves its last fields unset.
std::unique_ptr<TClientDataSet> CriaTabela(const std::vector<Coluna>& colunas,
                                           const std::vector<std::vector<Value>>& linhas)
{
    auto tabela = std::make_unique<TClientDataSet>();
    for (const Coluna& c : colunas)
        tabela->AddFieldDef(c.nome, c.tipo, c.tamanho);
    tabela->CreateDataSet();
    for (const auto& linha : linhas) {
        tabela->Append();
        for (std::size_t i = 0; i < linha.size(); ++i)
            tabela->Fields(int(i)).SetValue(linha[i]);
        tabela->Post();
    }
    // The cursor goes back to the first row, so a report reading the table starts at its
    // beginning.
    tabela->First();
    return tabela;
}

std::vector<PaginaRelatorio> GeraPaginas(Relatorio& relatorio)
{
    ColecaoPaginas colecao;
    relatorio.Gera(colecao);
    return std::move(colecao.paginas);
}

// Only text elements are kept; the pointers point into pagina and are valid only while it lives.
std::vector<const TextoPagina*> Textos(const PaginaRelatorio& pagina)
{
    std::vector<const TextoPagina*> textos;
    for (const ElementoPagina& e : pagina.elementos)
        if (const auto* t = std::get_if<TextoPagina>(&e))
            textos.push_back(t);
    return textos;
}

QStringList TextosDe(const PaginaRelatorio& pagina)
{
    QStringList lista;
    for (const TextoPagina* t : Textos(pagina))
        lista << t->texto;
    return lista;
}

// The first text exactly equal to texto, or nullptr when none is.
const TextoPagina* Procura(const PaginaRelatorio& pagina, const QString& texto)
{
    for (const TextoPagina* t : Textos(pagina))
        if (t->texto == texto)
            return t;
    return nullptr;
}

QString TextoDoPdf(const QString& arquivoPdf)
{
    QProcess pdftotext;
    // -layout keeps the page's columns in place, and "-" sends the text to standard output.
    pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), arquivoPdf, QStringLiteral("-")});
    // A run over 60 s or a nonzero exit throws std::runtime_error naming the file.
    if (!pdftotext.waitForFinished(60000) || pdftotext.exitCode() != 0)
        throw std::runtime_error("pdftotext failed on " + arquivoPdf.toStdString());
    return QString::fromUtf8(pdftotext.readAllStandardOutput());
}

PlanilhaLida LePlanilha(const QString& arquivo)
{
    QProcess leitor;
    // Debian's interpreter, the one python3-openpyxl installs for (another python3 may come first
    // on the PATH).
    leitor.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(LEITOR_PLANILHA), arquivo});
    if (!leitor.waitForFinished(60000) || leitor.exitCode() != 0)
        throw std::runtime_error("openpyxl cannot read " + arquivo.toStdString() + ": "
                                 + leitor.readAllStandardError().toStdString());
    // The script's JSON has a "celulas" array, where tipo "n" marks a numeric cell, and
    // "larguras", keyed by column number as text; a missing field reads as 0 or as an empty
    // string.
    const QJsonObject lido = QJsonDocument::fromJson(leitor.readAllStandardOutput()).object();
    PlanilhaLida planilha;
    for (const QJsonValue& v : lido["celulas"].toArray()) {
        const QJsonObject c = v.toObject();
        planilha.celulas.push_back({c["linha"].toInt(), c["coluna"].toInt(), c["tipo"].toString() == u"n",
                                    c["valor"].toString(), c["formato"].toString()});
    }
    const QJsonObject larguras = lido["larguras"].toObject();
    for (auto it = larguras.begin(); it != larguras.end(); ++it)
        planilha.larguras[it.key().toInt()] = it.value().toDouble();
    return planilha;
}

QString PastaRenderizacoes()
{
    const QString pasta = QStringLiteral(PASTA_RENDERIZACOES);
    // The folder is created if needed; the trailing '/' lets callers append a file name.
    QDir().mkpath(pasta);
    return pasta + u'/';
}

// pt_BR stays the default until the destructor puts back the locale held in anterior_.
LocalBrasileiro::LocalBrasileiro()
{
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
}

LocalBrasileiro::~LocalBrasileiro() { QLocale::setDefault(anterior_); }
