#include "tests/statements/ApoioRelatorioQuadro.h"

#include "report/Exportacao.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>

#include <map>

Value Opcional(const std::optional<double>& valor) { return valor ? Value(*valor) : Value(); }

QString Quantia(double valor) { return QLocale().toString(valor, 'f', 2); }

QStringList Quantias(const QString& texto)
{
    static const QRegularExpression quantia(QStringLiteral("(?<![\\d.,])-?\\d{1,3}(\\.\\d{3})*,\\d{2}(?!\\d)"));
    QStringList quantias;
    for (const QRegularExpressionMatch& m : quantia.globalMatch(texto))
        quantias << m.captured();
    return quantias;
}

QString Linha(QStringList textos)
{
    textos.removeAll(QString());
    return textos.join(" | ");
}

QStringList CorpoDaPagina(const PaginaRelatorio& pagina, double inicioCorpo, double fimCorpo)
{
    std::map<double, std::map<double, QString>> linhas;   // top -> left -> text
    for (const TextoPagina* t : Textos(pagina))
        if (t->caixa.top() >= inicioCorpo && t->caixa.bottom() <= fimCorpo)
            linhas[t->caixa.top()][t->caixa.left()] = t->texto;
    QStringList corpo;
    for (const auto& [topo, textos] : linhas) {
        QStringList lista;
        for (const auto& [esquerda, texto] : textos)
            lista << texto;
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
    return CriaTabela({{"CLNT1", FieldType::String, 80}, {"ENDERE", FieldType::String, 200},
                       {"CGC", FieldType::String, 18}, {"MEXER", FieldType::String, 4}},
                      {{"PREFEITURA MUNICIPAL DE SÃO JOÃO DO NORTE", "Praça da Matriz, 100 - Centro - CEP 13500-000",
                        "46.123.456/0001-78", "2013"}});
}

namespace {

const std::vector<Coluna> kColunasLogotipo = {{"LOGO", FieldType::Blob}, {"MOSTRA", FieldType::String, 1}};

// A green disc on white, as PNG.
QByteArray Logotipo()
{
    QImage imagem(120, 100, QImage::Format_RGB32);
    imagem.fill(Qt::white);
    QPainter pintor(&imagem);
    pintor.setBrush(QColor(0, 110, 60));
    pintor.drawEllipse(QRect(20, 10, 80, 80));
    pintor.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    imagem.save(&buffer, "PNG");
    return bytes;
}

} // namespace

std::unique_ptr<TClientDataSet> TabelaLogotipo() { return CriaTabela(kColunasLogotipo, {{Logotipo(), "S"}}); }

std::unique_ptr<TClientDataSet> TabelaSemLogotipo() { return CriaTabela(kColunasLogotipo, {}); }

RelatorioQuadroTeste::RelatorioQuadroTeste(QString nome, QString pastaReferencias)
    : nome_(std::move(nome)), pastaReferencias_(std::move(pastaReferencias))
{
}

QString RelatorioQuadroTeste::TextoExportado(Relatorio& relatorio, const QString& caso) const
{
    const QString pdf = pasta.Caminho() + caso + ".pdf";
    ExportaRelatorio(relatorio, FormatoExportacao::Pdf, pdf);
    ExportaRelatorio(relatorio, FormatoExportacao::Png, PastaRenderizacoes() + nome_ + "_" + caso + ".png");
    return TextoDoPdf(pdf);
}

QString RelatorioQuadroTeste::Referencia(const QString& caso, const QString& atual) const
{
    const QString arquivo = pastaReferencias_ + "/" + caso + ".txt";
    QFile f(arquivo);
    if (qEnvironmentVariableIntValue("PEL_ATUALIZA_REFERENCIAS") == 1) {
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(atual.toUtf8());
        return atual;
    }
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("(missing reference %1)").arg(arquivo);
    return QString::fromUtf8(f.readAll());
}
