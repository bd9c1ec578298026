#include "report/DestinoXlsx.h"

#include "platform/Erro.h"

#include <QMap>
#include <algorithm>
#include <cmath>
#include <set>
#include <xlsxwriter.h>

namespace {
// Positions closer than this are one row or one column.
constexpr double kToleranciaMm = 0.5;

double Arredonda(double mm) { return std::round(mm / kToleranciaMm) * kToleranciaMm; }

double Ancora(const TextoPagina& t)
{
    switch (t.alinhamento) {
    case Alinhamento::Direita: return Arredonda(t.caixa.right());
    case Alinhamento::Centro: return Arredonda(t.caixa.center().x());
    case Alinhamento::Esquerda: break;
    }
    return Arredonda(t.caixa.left());
}
} // namespace

QString FormatoExcel(const QString& formatoExibicao)
{
    QString resultado;
    bool entreAspas = false;
    for (int i = 0; i < formatoExibicao.size(); ++i) {
        const QChar c = formatoExibicao[i];
        if (c == u'"' || c == u'\'') {
            entreAspas = !entreAspas;
            continue;
        }
        if (entreAspas || !QStringLiteral("0#.,;").contains(c))
            resultado += QStringLiteral("\\") + c;
        else if (c == u',' && i + 1 < formatoExibicao.size() && formatoExibicao[i + 1] == u'0'
                 && (i == 0 || formatoExibicao[i - 1] == u'#'))
            resultado += QStringLiteral(",##");   // "#,0" groups digits: Excel writes "#,##0"
        else
            resultado += c;
    }
    return resultado;
}

DestinoXlsx::DestinoXlsx(QString arquivo) : arquivo_(std::move(arquivo)) {}

void DestinoXlsx::Inicia(const QString& nomeDocumento, int)
{
    nomePlanilha_ = nomeDocumento.left(31);
}

void DestinoXlsx::RecebePagina(const PaginaRelatorio& pagina)
{
    larguraPapel_ = std::max(larguraPapel_, pagina.tamanho.width());
    std::vector<const TextoPagina*> textos;
    for (const ElementoPagina& elemento : pagina.elementos)
        if (const auto* t = std::get_if<TextoPagina>(&elemento); t && !t->texto.isEmpty())
            textos.push_back(t);
    std::set<double> topos;
    for (const TextoPagina* t : textos)
        topos.insert(Arredonda(t->caixa.top()));
    QMap<double, int> linhas;
    for (double topo : topos)
        linhas.insert(topo, proximaLinha_++);
    for (const TextoPagina* t : textos)
        celulas_.push_back({linhas.value(Arredonda(t->caixa.top())), Ancora(*t), t->alinhamento,
                            t->texto, t->numero, t->formato, t->fonte.negrito});
    ++proximaLinha_;   // a blank row between pages
}

void DestinoXlsx::Termina()
{
    // Column boundaries: every anchor, and the paper's edges. A left-aligned text fills the
    // column that starts at its anchor, a right-aligned one the column that ends there.
    std::set<double> limites{0, larguraPapel_};
    for (const Celula& c : celulas_)
        limites.insert(c.ancora);
    const std::vector<double> bordas(limites.cbegin(), limites.cend());
    const auto coluna = [&](const Celula& c) -> int {
        const int i = int(std::lower_bound(bordas.cbegin(), bordas.cend(), c.ancora) - bordas.cbegin());
        if (c.alinhamento == Alinhamento::Direita)
            return std::max(0, i - 1);
        return std::min(i, int(bordas.size()) - 2);
    };

    lxw_workbook* livro = workbook_new(arquivo_.toLocal8Bit().constData());
    if (!livro)
        throw Erro(QStringLiteral("Não foi possível gravar o arquivo \"%1\".").arg(arquivo_));
    lxw_worksheet* planilha = workbook_add_worksheet(livro, nomePlanilha_.toUtf8().constData());
    for (int i = 0; i + 1 < int(bordas.size()); ++i)
        // Excel measures columns in characters of about 1.9 mm.
        worksheet_set_column(planilha, lxw_col_t(i), lxw_col_t(i), (bordas[i + 1] - bordas[i]) / 1.9, nullptr);

    QMap<QString, lxw_format*> formatos;
    const auto formato = [&](const Celula& c) {
        const QString chave = (c.negrito ? QStringLiteral("N") : QStringLiteral("R"))
            + QString::number(int(c.alinhamento)) + (c.numero ? FormatoExcel(c.formato) : QString());
        auto it = formatos.find(chave);
        if (it == formatos.end()) {
            lxw_format* f = workbook_add_format(livro);
            if (c.negrito)
                format_set_bold(f);
            format_set_align(f, c.alinhamento == Alinhamento::Direita ? LXW_ALIGN_RIGHT
                                 : c.alinhamento == Alinhamento::Centro ? LXW_ALIGN_CENTER
                                                                       : LXW_ALIGN_LEFT);
            if (c.numero && !c.formato.isEmpty())
                format_set_num_format(f, FormatoExcel(c.formato).toUtf8().constData());
            it = formatos.insert(chave, f);
        }
        return *it;
    };
    for (const Celula& c : celulas_) {
        const auto linha = lxw_row_t(c.linha);
        const auto col = lxw_col_t(coluna(c));
        if (c.numero)
            worksheet_write_number(planilha, linha, col, *c.numero, formato(c));
        else
            worksheet_write_string(planilha, linha, col, c.texto.toUtf8().constData(), formato(c));
    }
    if (workbook_close(livro) != LXW_NO_ERROR)
        throw Erro(QStringLiteral("Não foi possível gravar o arquivo \"%1\".").arg(arquivo_));
}
