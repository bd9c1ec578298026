#pragma once
// The account inquiry: the committed amounts of the audit-court journal summed per account,
// entry date and classification, narrowed by any of ten filter fields, shown in a grid with
// their total and count, for checking the figures of the statements.

#include "dataset/ClientDataSet.h"
#include "db/DataSetProvider.h"
#include "db/SQLDataSet.h"

#include <QAbstractTableModel>
#include <QDialog>
#include <optional>
#include <utility>
#include <vector>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;
class QTableView;
class TEditDataNula;

// The filters of one search, each present only when it applies. Each starts empty, so that a
// designated initializer names only those that apply.
struct FiltrosConsulta {
    QString conta{};        // prefixes, matched with LIKE: empty means no filter
    QString catec{};
    std::optional<std::pair<QDate, QDate>> periodo{};   // entry dates, both days included
    std::optional<int> funcao{};
    std::optional<std::pair<int, int>> subfuncoes{};    // lower and upper bound, included
    QString fonGrupo{};
    QString vinGrupo{};
    QString vinCodigo{};
};

// A statement and the values of its named parameters.
struct ComandoConsulta {
    QString texto;
    std::vector<std::pair<QString, Value>> parametros;
};

// The inquiry's statement: the base SELECT, the condition of each filter that applies in a
// fixed order, the grouping and the order. No typed value enters the text.
ComandoConsulta MontaConsultaContas(const FiltrosConsulta& filtros);

// An exact amount in the user's currency format ("R$ 1.234,56" in Brazil).
QString TextoMoeda(const Decimal& valor);

// The grid's view of the client dataset (the data source of the grid): the inquiry's columns
// of the rows loaded when it last read the dataset, and a marker on the current row.
class TDataSourceConsulta : public QAbstractTableModel {
    Q_OBJECT
public:
    struct Coluna {
        QString campo;
        FieldType tipo;
        int tamanho;   // characters of a text, decimals of an amount
        int largura;   // the least width, in pixels; 0 for the width the title needs
    };
    // The fields that a result must hold, in the grid's order.
    static const std::vector<Coluna>& Colunas();

    explicit TDataSourceConsulta(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

    // Reads every row of `dados`, or none when it is closed, and leaves it on its first row.
    void Le(TClientDataSet& dados);
    void DefineLinhaAtual(int linha);

    int rowCount(const QModelIndex& pai = {}) const override;
    int columnCount(const QModelIndex& pai = {}) const override;
    QVariant data(const QModelIndex& indice, int papel = Qt::DisplayRole) const override;
    QVariant headerData(int secao, Qt::Orientation orientacao, int papel = Qt::DisplayRole) const override;

private:
    std::vector<std::vector<Value>> linhas_;
    int linhaAtual_ = -1;
};

class TFrmConsultaContas : public QDialog {
    Q_OBJECT
public:
    explicit TFrmConsultaContas(QWidget* parent = nullptr);
    ~TFrmConsultaContas() override;   // clears FrmConsultaContas when it refers to this window

    QFrame* Panel1;
    QLineEdit* edConta;
    QLineEdit* edCatec;
    TEditDataNula* qzDtINI;
    TEditDataNula* QzDtFIM;
    QLineEdit* edFuncao;
    QLineEdit* edSub1;
    QLineEdit* edSub2;
    QLineEdit* edFon;
    QLineEdit* edVinGrupo;
    QLineEdit* edVinGodigo;
    QPushButton* BitBtn1;
    QTableView* DBGrid1 = nullptr;
    QLabel* DBText1;      // the total of EMPENHADO
    QStatusBar* StatusBar1;

    TSQLDataSet sqlConsulta;
    TDataSetProvider dspConsulta;
    TClientDataSet cdsConsulta;
    TDataSourceConsulta* dsConsulta;

    // "Pesquisa": the statement of the filled fields, run under the wait window into the grid.
    // A database error is shown and leaves the grid empty; so does the user's cancel, with a
    // message that the inquiry was cancelled.
    void BitBtn1Click();
    // Key down in a filter field: Enter and Down move to the next control, Up to the previous.
    void edContaKeyDown(int tecla);
    // The focus left edSub1: an empty upper subfunction takes the lower one.
    void edSub1Exit();

protected:
    // The filter fields' keyboard, edSub1's exit and the grid's new widths.
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void CriaFiltros();
    void CriaGrade();
    // The filters that apply, or nothing after telling the user of a number that is no number or
    // of a character the database cannot hold.
    std::optional<FiltrosConsulta> LeFiltros();
    std::optional<int> LeInteiro(QLineEdit* campo, const QString& nome);
    // False, after telling the user which field holds it, when a filter text holds a character
    // that the database's character set cannot represent.
    bool TextosRepresentaveis();
    // Tells the user why the field's text cannot be searched and selects it for correction.
    void RecusaCampo(QLineEdit* campo, const QString& mensagem);
    void Pesquisa(const ComandoConsulta& comando);
    void MostraResultado();
    // Each column as wide as its width of the form, its title and its widest text, in the fonts
    // installed here: the form's widths were made for another font and would cut figures.
    void AjustaLarguras();
    // The width a column needs for `textos`: its width of the form, its title, the texts.
    int LarguraColuna(int coluna, const QStringList& textos) const;
    // The columns at their widths, fitted to the grid: where they are wider than it, the
    // name column (the one text that may show cut, whole in its tooltip) gives up the
    // difference, down to its width of the form. Amounts, codes and dates never yield.
    void EncaixaColunas();
    // The width the window opens at: room for the longest text each field holds, the name
    // column at its width of the form, as far as the screen allows; never less than the form's.
    int LarguraAbertura() const;

    std::vector<QWidget*> camposFiltro_;   // the controls that receive the fields' keys
    std::vector<int> larguras_;            // each column's width for the texts it shows
};

extern TFrmConsultaContas* FrmConsultaContas;
