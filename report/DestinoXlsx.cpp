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
// Amounts whose right edges lie closer than this stand in one column.
constexpr double kToleranciaValoresMm = 1.5;
// No column is made narrower than this: a text whose anchor falls closer to a column edge
// goes to that edge's column.
constexpr double kColunaMinimaMm = 4;
// Excel measures columns in characters of about 1.9 mm.
constexpr double kMmPorCaractere = 1.9;

// The span on paper of the amounts of one column: from the left of their boxes to their right
// edges. Amounts of different bands may overlap on paper; `esquerda` is where the column
// starts in the sheet, at the earliest where the one before it ends.
struct ColunaValores {
    double inicio;
    double fim;
    double esquerda = 0;
};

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
        celulas_.push_back({linhas.value(Arredonda(t->caixa.top())), Ancora(*t), t->caixa.left(), t->caixa.right(), t->alinhamento,
                            t->texto, t->numero, t->formato, t->fonte.negrito});
    ++proximaLinha_;   // a blank row between pages
}

std::vector<double> DestinoXlsx::DistribuiColunas()
{
    const auto ehValor = [](const Celula& c) { return c.numero.has_value(); };

    // The amount columns: the right edges of the amounts' boxes gathered left to right.
    std::vector<double> fins;
    for (const Celula& c : celulas_)
        if (ehValor(c))
            fins.push_back(c.fim);
    std::sort(fins.begin(), fins.end());
    std::vector<ColunaValores> valores;
    for (double fim : fins)
        if (valores.empty() || fim - valores.back().fim > kToleranciaValoresMm)
            valores.push_back({fim, fim, fim});
        else
            valores.back().fim = fim;
    // The column of an amount: the first whose right edge is not left of the amount's.
    const auto colunaDoValor = [&](double fim) {
        return std::find_if(valores.begin(), valores.end(), [&](const ColunaValores& v) { return fim <= v.fim; });
    };
    for (const Celula& c : celulas_)
        if (ehValor(c)) {
            auto v = colunaDoValor(c.fim);
            v->inicio = std::min(v->inicio, c.inicio);
        }
    for (std::size_t i = 0; i < valores.size(); ++i)
        valores[i].esquerda = i == 0 ? valores[i].inicio : std::max(valores[i].inicio, valores[i - 1].fim);

    // The amount column a text stands in: of those whose span holds its anchor (amounts of
    // different bands may overlap on paper), the one whose matching edge, or centre, lies nearest.
    const auto sobreValores = [&](const Celula& c) {
        auto escolhida = valores.cend();
        double distancia = 0;
        for (auto v = valores.cbegin(); v != valores.cend(); ++v) {
            double referencia = v->inicio;
            bool dentro = c.ancora >= v->inicio - kToleranciaMm && c.ancora < v->fim - kToleranciaMm;
            if (c.alinhamento == Alinhamento::Direita) {
                referencia = v->fim;
                dentro = c.ancora > v->inicio + kToleranciaMm && c.ancora <= v->fim + kToleranciaValoresMm;
            } else if (c.alinhamento == Alinhamento::Centro) {
                referencia = (v->inicio + v->fim) / 2;
                dentro = c.ancora > v->inicio && c.ancora < v->fim;
            }
            if (dentro && (escolhida == valores.cend() || std::abs(c.ancora - referencia) < distancia)) {
                escolhida = v;
                distancia = std::abs(c.ancora - referencia);
            }
        }
        return escolhida;
    };

    // Column edges: the amount columns' right edges, then, where they leave room, the amount
    // columns' left edges, the paper's edges and the anchors of the other texts.
    std::set<double> bordas;
    for (const ColunaValores& v : valores)
        bordas.insert(v.fim);
    const auto adiciona = [&](double x) {
        const bool dentroDeValores = std::any_of(valores.cbegin(), valores.cend(), [&](const ColunaValores& v) {
            return x > v.esquerda + kToleranciaMm && x < v.fim - kToleranciaMm;
        });
        const auto seguinte = bordas.lower_bound(x);
        if (dentroDeValores || (seguinte != bordas.end() && *seguinte - x < kColunaMinimaMm)
            || (seguinte != bordas.begin() && x - *std::prev(seguinte) < kColunaMinimaMm))
            return;
        bordas.insert(x);
    };
    for (const ColunaValores& v : valores)
        adiciona(v.esquerda);
    adiciona(0);
    adiciona(larguraPapel_);
    std::vector<double> ancoras;
    for (const Celula& c : celulas_)
        if (!ehValor(c) && sobreValores(c) == valores.cend())
            ancoras.push_back(c.ancora);
    std::sort(ancoras.begin(), ancoras.end());
    for (double ancora : ancoras)
        adiciona(ancora);
    if (bordas.size() < 2)
        bordas.insert(*bordas.rbegin() + kColunaMinimaMm);
    const std::vector<double> limites(bordas.cbegin(), bordas.cend());

    // A text over amounts takes their column; another, the column that starts at the edge
    // nearest its anchor (ends there, if right-aligned).
    const auto indice = [&](double borda) {
        const auto depois = std::lower_bound(limites.cbegin(), limites.cend(), borda);
        if (depois == limites.cend() || (depois != limites.cbegin() && borda - *std::prev(depois) < *depois - borda))
            return int(std::prev(depois) - limites.cbegin());
        return int(depois - limites.cbegin());
    };
    const int ultima = int(limites.size()) - 2;
    std::vector<double> larguras;
    for (std::size_t i = 0; i + 1 < limites.size(); ++i)
        larguras.push_back((limites[i + 1] - limites[i]) / kMmPorCaractere);
    for (Celula& c : celulas_) {
        const auto v = ehValor(c) ? colunaDoValor(c.fim) : sobreValores(c);
        if (v != valores.cend())
            c.coluna = indice(v->fim) - 1;
        else if (c.alinhamento == Alinhamento::Direita)
            c.coluna = std::clamp(indice(c.ancora) - 1, 0, ultima);
        else
            c.coluna = std::clamp(indice(c.ancora), 0, ultima);
        // A figure shows whole: its characters, a tenth more in bold, and the cell's margins.
        if (c.numero)
            larguras[std::size_t(c.coluna)] =
                std::max(larguras[std::size_t(c.coluna)], std::ceil(c.texto.size() * (c.negrito ? 1.1 : 1.0)) + 2);
    }
    return larguras;
}

void DestinoXlsx::Termina()
{
    const std::vector<double> larguras = DistribuiColunas();

    GravacaoSegura gravacao(arquivo_);
    const LocaleNumericoC localeC;
    lxw_workbook* livro = workbook_new(QFile::encodeName(gravacao.CaminhoTemporario()).constData());
    if (!livro)
        throw gravacao.Falha(errno);
    lxw_worksheet* planilha = workbook_add_worksheet(livro, nomePlanilha_.toUtf8().constData());
    for (std::size_t i = 0; i < larguras.size(); ++i)
        worksheet_set_column(planilha, lxw_col_t(i), lxw_col_t(i), larguras[i], nullptr);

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
        const auto col = lxw_col_t(c.coluna);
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
