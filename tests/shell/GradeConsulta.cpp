/*
 * Builds a journal batch whose values are as wide as the fields allow, and lists which header and
 * cell texts of a QTableView would be cut with an ellipsis. TextosCortados takes its fonts, column
 * widths, row rectangles and style margins from the live view, so the grid must already be laid
 * out and sized when it is called.
 */
#include "tests/shell/GradeConsulta.h"

#include "tests/statements/AmbientePrograma.h"

#include <QAbstractItemModel>
#include <QFontMetrics>
#include <QHeaderView>
#include <QStyle>
#include <QTableView>

// Sixty copies of W, a wide glyph in common fonts, so any column sized too narrow for a
// full-length name shows up as cut.
QString NomeMaisLargo() { return QString(60, u'W'); }

LoteInsercao DiarioMaisLargo()
{
    const QString largo = NomeMaisLargo();
    LoteInsercao lote;
    // One entry carries the widest values and a twelve-digit debit; the thirty one-unit credits
    // below add enough rows to fill the visible grid.
    lote.Adiciona(ClienteTeste())
        .Adiciona(CategoriaEconomica{.CATEC = largo.left(12), .NOME = largo})
        .Adiciona(LancamentoDiario{.DATAE = QDateTime(QDate(2013, 12, 28), QTime(23, 58, 58)),
                                   .BALCO = largo.left(18), .FONGRUPO = "WWW", .VINGRUPO = "WWW",
                                   .VINCODIGO = "WWW", .DEBIT = "999999999999.99", .CREDI = 0,
                                   .CDFUNCAO = "WWW", .CDSUBFUNCAO = "WWW", .CDCATEC = largo.left(12)});
    // One entry for each day from 1 to 30 November 2013.
    for (int dia = 1; dia <= 30; ++dia)
        lote.Adiciona(LancamentoDiario{.DATAE = QDate(2013, 11, dia), .BALCO = "1", .CREDI = 1});
    return lote;
}

std::vector<QString> TextosCortados(const QTableView& grade)
{
    const QHeaderView& titulos = *grade.horizontalHeader();
    const QAbstractItemModel& modelo = *grade.model();
    // The cell's usable width loses the focus-frame margin plus one pixel on each side, hence the
    // factor 2 below.
    const int margemCelula = grade.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &grade) + 1;
    const int margemTitulo = titulos.style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, &titulos);
    // A text counts as cut when elidedText returns anything other than the text itself at that
    // width.
    const auto cortado = [](const QFont& fonte, const QString& texto, int largura) {
        return QFontMetrics(fonte).elidedText(texto, Qt::ElideRight, largura) != texto;
    };
    // rowAt returns -1 where no row lies at that height: with no first row the loop does not run,
    // and when the rows end above the viewport's bottom edge the last row of the model is used
    // instead.
    const int primeira = grade.rowAt(0);
    const int ultima = grade.rowAt(grade.viewport()->height() - 1);
    std::vector<QString> cortados;
    for (int c = 0; c < modelo.columnCount(); ++c) {
        const QString titulo = modelo.headerData(c, Qt::Horizontal).toString();
        if (cortado(titulos.font(), titulo, titulos.sectionSize(c) - 2 * margemTitulo))
            cortados.push_back(titulo);
        for (int l = primeira; l >= 0 && l <= (ultima < 0 ? modelo.rowCount() - 1 : ultima); ++l) {
            const QModelIndex celula = modelo.index(l, c);
            const QString texto = celula.data().toString();
            if (cortado(grade.font(), texto, grade.visualRect(celula).width() - 2 * margemCelula))
                cortados.push_back(texto);
        }
    }
    return cortados;
}
