#include "report/DestinoXlsx.h"

#include "report/GravacaoSegura.h"

#include <QFile>
#include <QMap>
#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cmath>
#include <set>
#include <xlsxwriter.h>

namespace {
// Positions closer than this are one row or one column.
constexpr double kToleranciaMm = 0.5;

double Arredonda(double mm) { return std::round(mm / kToleranciaMm) * kToleranciaMm; }

// libxlsxwriter prints numbers with the C library, which follows LC_NUMERIC: under a locale with
// a decimal comma the sheet would hold "35616031,53", which no reader accepts. While an object
// of this class lives, the thread formats numbers in the C locale; the process's stays as it is.
class LocaleNumericoC {
public:
    LocaleNumericoC() : c_(newlocale(LC_ALL_MASK, "C", nullptr)), anterior_(uselocale(c_)) {}
    ~LocaleNumericoC()
    {
        uselocale(anterior_);
        if (c_)
            freelocale(c_);
    }
    LocaleNumericoC(const LocaleNumericoC&) = delete;
    LocaleNumericoC& operator=(const LocaleNumericoC&) = delete;

private:
    locale_t c_;
    locale_t anterior_;
};

// The decimals a display format shows ("#,0.00;-#,0.00": 2).
int CasasDecimais(const QString& formatoExibicao)
{
    const QString positivo = formatoExibicao.section(u';', 0, 0);
    const qsizetype ponto = positivo.indexOf(u'.');
    int casas = 0;
    for (qsizetype i = ponto + 1; ponto >= 0 && i < positivo.size() && (positivo[i] == u'0' || positivo[i] == u'#'); ++i)
        ++casas;
    return casas;
}

// An amount as the sheet stores it: rounded to what the report shows, and never to less than
// the cent, so that the cell holds the decimal figure (72320435.74), not the sum's binary noise.
double Armazenado(double numero, const QString& formatoExibicao)
{
    const double escala = std::pow(10.0, std::max(2, CasasDecimais(formatoExibicao)));
    return std::round(numero * escala) / escala;
}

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

    GravacaoSegura gravacao(arquivo_);
    const LocaleNumericoC localeC;
    lxw_workbook* livro = workbook_new(QFile::encodeName(gravacao.CaminhoTemporario()).constData());
    if (!livro)
        throw gravacao.Falha(errno);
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
            worksheet_write_number(planilha, linha, col, Armazenado(*c.numero, c.formato), formato(c));
        else
            worksheet_write_string(planilha, linha, col, c.texto.toUtf8().constData(), formato(c));
    }
    errno = 0;
    if (workbook_close(livro) != LXW_NO_ERROR)
        throw gravacao.Falha(errno);
    gravacao.Confirma();
}
