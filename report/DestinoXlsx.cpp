/*
 * Collects every page into a GradePlanilha and writes nothing until Termina. Termina lays the grid
 * out and writes it with libxlsxwriter at the safe write's temporary path, confirming only once
 * the workbook has closed without error. Cells sharing bold, alignment and number format share one
 * workbook format, and FormatoExcel translates each display format for it. A LocaleNumericoC is
 * alive for every libxlsxwriter call.
 */
#include "report/DestinoXlsx.h"

#include "report/GravacaoSegura.h"

#include <QFile>
#include <QMap>
#include <cerrno>
#include <clocale>
#include <xlsxwriter.h>

namespace {
// libxlsxwriter prints numbers with the C library, which follows LC_NUMERIC: under a locale with
// a decimal comma the sheet would hold "35616031,53", which no reader accepts. While an object
// of this class lives, the thread formats numbers in the C locale; the process's stays as it is.
class LocaleNumericoC {
public:
    // Should newlocale fail, c_ is null and uselocale(nullptr) only queries the thread's locale:
    // nothing changes, and the destructor restores that same locale.
    LocaleNumericoC() : c_(newlocale(LC_ALL_MASK, "C", nullptr)), anterior_(uselocale(c_)) {}
    ~LocaleNumericoC()
    {
        // The thread leaves the C locale before it is freed, since freeing a locale still in use
        // is undefined.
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
    // Excel allows at most 31 characters in a sheet name.
    nomePlanilha_ = nomeDocumento.left(31);
}

void DestinoXlsx::RecebePagina(const PaginaRelatorio& pagina) { grade_.Acrescenta(pagina); }

void DestinoXlsx::Termina()
{
    const GradePlanilha::Grade grade = grade_.Distribui();

    GravacaoSegura gravacao(arquivo_);
    // Declared after gravacao, so the thread's locale is restored before the safe write is
    // destroyed. It spans every call down to workbook_close.
    const LocaleNumericoC localeC;
    // The workbook is written at the safe write's temporary path, not at arquivo itself.
    lxw_workbook* livro = workbook_new(QFile::encodeName(gravacao.CaminhoTemporario()).constData());
    // The errno left by the failed open is passed to Falha as the reason.
    if (!livro)
        throw gravacao.Falha(errno);
    lxw_worksheet* planilha = workbook_add_worksheet(livro, nomePlanilha_.toUtf8().constData());
    for (std::size_t i = 0; i < grade.larguras.size(); ++i)
        worksheet_set_column(planilha, lxw_col_t(i), lxw_col_t(i), grade.larguras[i], nullptr);

    // The cache key is "N" or "R" for bold, then the alignment's number, then the Excel format for
    // numbers only, so all text cells of one weight and alignment share a format. The formats
    // belong to the workbook; the map holds only pointers to them.
    QMap<QString, lxw_format*> formatos;
    const auto formato = [&](const GradePlanilha::Celula& c) {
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
            // A number with an empty display format gets no number format of its own.
            if (c.numero && !c.formato.isEmpty())
                format_set_num_format(f, FormatoExcel(c.formato).toUtf8().constData());
            it = formatos.insert(chave, f);
        }
        return *it;
    };
    for (const GradePlanilha::Celula& c : grade.celulas) {
        const auto linha = lxw_row_t(c.linha);
        const auto col = lxw_col_t(c.coluna);
        if (c.numero)
            worksheet_write_number(planilha, linha, col, *c.numero, formato(c));
        else
            worksheet_write_string(planilha, linha, col, c.texto.toUtf8().constData(), formato(c));
    }
    // Cleared so that a close that fails without setting errno does not report a stale one.
    errno = 0;
    if (workbook_close(livro) != LXW_NO_ERROR)
        throw gravacao.Falha(errno);
    // Reached only after workbook_close succeeded; any throw before this leaves the file
    // unconfirmed.
    gravacao.Confirma();
}
