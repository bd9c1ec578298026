#include "tests/statements/ApoioRelatorioQuadro.h"

#include "report/Exportacao.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSaveFile>

#include <map>

Value Opcional(const std::optional<double>& valor) { return valor ? Value(*valor) : Value(); }

QString Quantia(double valor) { return QLocale().toString(valor, 'f', 2); }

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

#ifdef PEL_GRAVA_REFERENCIAS

// The references' writer: the case's text becomes its reference, whole or not at all.
QString RelatorioQuadroTeste::Referencia(const QString& caso, const QString& atual) const
{
    const QString arquivo = pastaReferencias_ + "/" + caso + ".txt";
    QSaveFile f(arquivo);
    const QByteArray bytes = atual.toUtf8();
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
        ADD_FAILURE() << "could not write the reference " << arquivo.toStdString() << ": "
                      << f.errorString().toStdString();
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
        return {};
    }
    return QString::fromUtf8(f.readAll());
}

#endif
