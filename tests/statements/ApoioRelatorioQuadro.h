#pragma once
// What the statement report tests share: the body's tables as the window hands them over (the
// body's record, the logo), the report's labels set as the window sets them, the body's lines
// read back from the generated pages, and the golden texts of the PDF export.

#include "report/Relatorio.h"
#include "tests/report/ApoioRelatorio.h"
#include "tests/support/PastaTemporaria.h"

#include <gtest/gtest.h>

#include <optional>

// A null value for a missing amount.
Value Opcional(const std::optional<double>& valor);

// An amount as the body prints it, in the users' locale.
QString Quantia(double valor);

// The amounts of a text in the users' locale, in order ("-1.234,56"); percentages and other
// numbers without thousands where they would need them are left out.
QStringList Quantias(const QString& texto);

// The widest value of NUMERIC(15,2).
inline constexpr double kMaiorQuantia = 9999999999999.99;

// The texts of a line from left to right, empty texts left out, joined by " | ".
QString Linha(QStringList textos);

// The body's lines of a page: the texts between the page header (ending at `inicioCorpo`) and
// the page footer (from `fimCorpo`), gathered by line, from left to right.
QStringList CorpoDaPagina(const PaginaRelatorio& pagina, double inicioCorpo, double fimCorpo);
// The same, page after page.
QStringList CorpoDasPaginas(const std::vector<PaginaRelatorio>& paginas, double inicioCorpo, double fimCorpo);

// The body's record, as the data module's client table holds it.
std::unique_ptr<TClientDataSet> TabelaCliente();

// The image table with a drawn logo to show, or with no row at all.
std::unique_ptr<TClientDataSet> TabelaLogotipo();
std::unique_ptr<TClientDataSet> TabelaSemLogotipo();

// A statement report's test: the tables it reads besides its rows, its labels set as the
// window sets them, and its PDF export against the golden texts of the statement's folder.
class RelatorioQuadroTeste : public testing::Test {
protected:
    // `nome`: the report's name, the prefix of the renderings left for a person to look at;
    // `pastaReferencias`: the folder of its golden texts.
    RelatorioQuadroTeste(QString nome, QString pastaReferencias);

    // What the window does: the version suffix once, the period before the run, the unit at
    // every generation.
    template <class R>
    static void ComoAJanela(R& relatorio, const QString& periodo)
    {
        relatorio.ppLabelVersao.legenda += QStringLiteral(" - Planilha Saúde Versão 07.03.2013");
        relatorio.ppPeriodo.legenda = periodo;
        relatorio.relatorio.AntesImprimir = [&relatorio] { relatorio.ppUnidade.legenda = QStringLiteral("R$ 1"); };
    }

    // Exports to PDF, leaves a PNG rendering of it for a person, and returns pdftotext's text.
    QString TextoExportado(Relatorio& relatorio, const QString& caso) const;

    // Exports the workbook under the C and the Brazilian process locales and checks what a
    // spreadsheet reader finds: every amount the pages print is a number cell equal to it to the
    // cent, stored with no more than two decimals, in a column wide enough to show it whole;
    // every cell holding one of `cabecalhos` stands in a column with amounts below it.
    void VerificaPlanilha(Relatorio& relatorio, const QStringList& cabecalhos) const;

    // Exports to each document device (XHTML, RTF, Lotus, Quattro, dot matrix) and checks what
    // its reader finds: every amount of `corpoEsperado` (the body's lines, texts joined by
    // " | "), in reading order and none else, and the last page's description.
    void VerificaDispositivos(Relatorio& relatorio, const QStringList& corpoEsperado, int paginas) const;

    // Exports to PDF and to RTF, has LibreOffice Writer convert the RTF to PDF and checks that it
    // lays the statement out as the program's PDF does: the same pages, every word of them whole,
    // within a few points of its place and not covered by anything. Leaves PNG renderings of both
    // for a person.
    void VerificaNoProcessadorDeTexto(Relatorio& relatorio, const QString& caso) const;

    // The reference text of a case, which `atual` must equal; a missing or unreadable
    // reference fails the test. Built as the references' writer (see pel_add_golden_test), it
    // writes `atual` as the reference instead.
    QString Referencia(const QString& caso, const QString& atual) const;

    PastaTemporaria pasta;
    std::unique_ptr<TClientDataSet> cdsCliente = TabelaCliente();
    std::unique_ptr<TClientDataSet> cdsLogo = TabelaLogotipo();

private:
    QString nome_;
    QString pastaReferencias_;
};
