// The account inquiry: the statement for each combination of filters, the rows and the exact
// total over a fixture journal, typed quotes and patterns, the ranges that need both bounds,
// numbers that are no numbers, a failing statement, the keyboard of the filter fields, and
// the window's life from the main menu.
#include "config/BaseDados.h"
#include "shell/PrincipalSaude2013.h"
#include "shell/UConsultaContas.h"
#include "statements/UAguardeVista.h"
#include "tests/shell/GradeConsulta.h"
#include "tests/statements/AmbientePrograma.h"
#include "tests/statements/CancelaAguarde.h"
#include "tests/statements/JanelaModal.h"
#include "tests/support/Despacho.h"
#include "tests/support/GravadorMensagens.h"
#include "tools/ServidorFirebird.h"
#include "tools/ExecutorIsql.h"
#include "tools/LoteInsercao.h"
#include "widgets/TEditDataNula.h"

#include <QApplication>
#include <QPointer>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

#include <array>
#include <functional>

// Readable failures: texts and values as text.
void PrintTo(const QString& texto, std::ostream* saida) { *saida << '"' << texto.toStdString() << '"'; }
// gtest picks these PrintTo overloads when an expectation on QString or Value fails, so mismatched
// Parametros pairs print as quoted text.
void PrintTo(const Value& valor, std::ostream* saida) { PrintTo(valor.AsString(), saida); }

namespace {

// ---- The statement

const QString kBase = QStringLiteral(
    "SELECT        P.BALCO,         P.DATAE,         COALESCE(P.CDFUNCAO,    D.FUNCAO,    "
    "SUBSTRING(E.CFPRO_ANT FROM 1 FOR 2)) AS \"FUNCAO\",         COALESCE(P.CDSUBFUNCAO, "
    "D.SUBFUNCAO, SUBSTRING(E.CFPRO_ANT FROM 4 FOR 3)) AS \"SUBFUNCAO\",         P.FONGRUPO, "
    "COALESCE(P.VINGRUPO,'000') AS \"VINGRUPO\",         COALESCE(P.VINCODIGO,'000') AS "
    "\"VINCODIGO\",         COALESCE(P.CDCATEC, E.CATEC, D.CATEC, E.CATEC_ANT) AS \"CATEC\", "
    "T.NOME,         CAST(COALESCE(SUM(P.CREDI)-SUM(P.DEBIT),0) AS NUMERIC(14,2)) AS "
    "\"EMPENHADO\"         FROM CONDIA_TCE P         LEFT JOIN FONGRUPO F     ON F.FONGRUPO  = "
    "P.FONGRUPO         LEFT JOIN VINCODIGO V    ON V.VINGRUPO  = P.VINGRUPO AND V.VINCODIGO = "
    "P.VINCODIGO         LEFT JOIN DESDIS D       ON D.FICHA     = P.FICHA_DES         LEFT JOIN "
    "DESPES E       ON E.PKEMP     = P.PKEMP         LEFT JOIN TABCATEC T     ON T.CATEC     = "
    "COALESCE(P.CDCATEC, E.CATEC, D.CATEC, E.CATEC_ANT)         LEFT JOIN TABSUBFUNCAO S ON "
    "S.SUBFUNCAO = COALESCE(P.CDSUBFUNCAO, D.SUBFUNCAO, SUBSTRING(E.CFPRO_ANT FROM 4 FOR 3))     "
    "WHERE (NOT P.BALCO IS NULL) ");
// Closes every statement after its conditions: the GROUP BY names the nine columns besides
// EMPENHADO, so journal lines alike in all nine fold into one row whose amount is summed credits
// minus summed debits, e.g. credits 1000.10 and 234.56 less a debit of 0.10 give 1234.56.
const QString kFim = QStringLiteral("        GROUP BY 1,2,3,4,5,6,7,8,9        ORDER BY 1,2,3,5,6,8");

// Each text filter uses LIKE with its parameter cast to a long VARCHAR; the cases below expect the
// parameter to be the typed text plus a trailing %, so the filter matches values that start with
// it.
const QString kCondConta = QStringLiteral(" AND (P.BALCO LIKE CAST(:CONTA AS VARCHAR(32765))) ");
const QString kCondPeriodo = QStringLiteral(" AND (P.DATAE >= :DATAINI AND P.DATAE <= :DATAFIM)");
// The subfunction expression, the same COALESCE as in the select list, is compared with both
// bounds cast to INTEGER, so the two parameters are always bound together.
const QString kCondSubfuncoes = QStringLiteral(
    " AND (((COALESCE(P.CDSUBFUNCAO, D.SUBFUNCAO, SUBSTRING(E.CFPRO_ANT FROM 4 FOR 3)) >= "
    "CAST(:SUBFUNCAOINI AS INTEGER))   AND  (COALESCE(P.CDSUBFUNCAO, D.SUBFUNCAO, "
    "SUBSTRING(E.CFPRO_ANT FROM 4 FOR 3)) <= CAST(:SUBFUNCAOFIM AS INTEGER)))) ");
const QString kCondCatec = QStringLiteral(" AND (E.CATEC LIKE CAST(:CATEC AS VARCHAR(32765))) ");
const QString kCondFon = QStringLiteral(" AND (P.FONGRUPO LIKE CAST(:FONGRUPO AS VARCHAR(32765))) ");
// Unlike the LIKE filters, the function is compared with '=' against an integer, so a typed 8 also
// finds a stored "08".
const QString kCondFuncao = QStringLiteral(
    " AND (COALESCE(P.CDFUNCAO,    D.FUNCAO,    SUBSTRING(E.CFPRO_ANT FROM 1 FOR 2)) =  "
    "CAST(:FUNCAO AS INTEGER)) ");
const QString kCondVinGrupo = QStringLiteral(" AND (P.VINGRUPO LIKE CAST(:VINGRUPO AS VARCHAR(32765))) ");
const QString kCondVinCodigo =
    QStringLiteral(" AND (P.VINCODIGO LIKE CAST(:VINCODIGO AS VARCHAR(32765))) ");

using Parametros = std::vector<std::pair<QString, Value>>;

// Conditions are appended in one fixed order whatever FiltrosConsulta fields are set, and the
// parameter list follows that order; dates go as dd.mm.yyyy text, the function and subfunction
// bounds as int32, the rest as text.
TEST(ComandoConsulta, TextoEParametrosDeCadaCombinacao)
{
    const auto periodo = std::make_pair(QDate(2013, 1, 1), QDate(2013, 3, 31));
    const struct {
        const char* caso;
        FiltrosConsulta filtros;
        QString condicoes;
        Parametros parametros;
    } casos[] = {
        {"nenhum", {}, QString(), {}},
        {"conta", {.conta = "3"}, kCondConta, {{"CONTA", "3%"}}},
        {"conta de brancos", {.conta = "  "}, kCondConta, {{"CONTA", "  %"}}},
        {"conta com aspa e %", {.conta = "1'%_"}, kCondConta, {{"CONTA", "1'%_%"}}},
        {"periodo", {.periodo = periodo}, kCondPeriodo,
         {{"DATAINI", "01.01.2013"}, {"DATAFIM", "31.03.2013"}}},
        {"subfuncoes", {.subfuncoes = std::make_pair(301, 302)}, kCondSubfuncoes,
         {{"SUBFUNCAOINI", std::int32_t(301)}, {"SUBFUNCAOFIM", std::int32_t(302)}}},
        {"catec", {.catec = "449"}, kCondCatec, {{"CATEC", "449%"}}},
        {"fongrupo", {.fonGrupo = "01"}, kCondFon, {{"FONGRUPO", "01%"}}},
        {"funcao", {.funcao = 8}, kCondFuncao, {{"FUNCAO", std::int32_t(8)}}},
        {"vingrupo", {.vinGrupo = "000"}, kCondVinGrupo, {{"VINGRUPO", "000%"}}},
        {"vincodigo", {.vinCodigo = "001"}, kCondVinCodigo, {{"VINCODIGO", "001%"}}},
        {"todos, na ordem das condições",
         {.conta = "622", .catec = "3", .periodo = periodo, .funcao = 10,
          .subfuncoes = std::make_pair(122, 122), .fonGrupo = "0", .vinGrupo = "3", .vinCodigo = "0"},
         kCondConta + kCondPeriodo + kCondSubfuncoes + kCondCatec + kCondFon + kCondFuncao +
             kCondVinGrupo + kCondVinCodigo,
         {{"CONTA", "622%"},
          {"DATAINI", "01.01.2013"},
          {"DATAFIM", "31.03.2013"},
          {"SUBFUNCAOINI", std::int32_t(122)},
          {"SUBFUNCAOFIM", std::int32_t(122)},
          {"CATEC", "3%"},
          {"FONGRUPO", "0%"},
          {"FUNCAO", std::int32_t(10)},
          {"VINGRUPO", "3%"},
          {"VINCODIGO", "0%"}}},
    };
    for (const auto& caso : casos) {
        const ComandoConsulta comando = MontaConsultaContas(caso.filtros);
        // The whole text is compared, so even the spacing inside a condition string matters; a
        // typed quote, % or _ reaches the parameter unchanged, e.g. "1'%_" becomes "1'%_%".
        EXPECT_EQ(comando.texto, kBase + caso.condicoes + kFim) << caso.caso;
        EXPECT_EQ(comando.parametros, caso.parametros) << caso.caso;
    }
}

// Decimal holds an unscaled integer and a scale: {123456, 2} stands for 1234.56 and is expected as
// R$, a no-break space, then 1.234,56 with dots for thousands and a comma for cents.
TEST(ComandoConsulta, MoedaExataNoFormatoDoUsuario)
{
    const QString r = QStringLiteral("R$\u00A0");
    const struct {
        Decimal valor;
        QString texto;
    } casos[] = {
        {{0, 2}, r + "0,00"},
        {{5, 2}, r + "0,05"},
        {{-1, 2}, r + "-0,01"},
        {{123456, 2}, r + "1.234,56"},
        {{20000000000189454, 2}, r + "200.000.000.001.894,54"},   // beyond a double's cents
        {{std::numeric_limits<std::int64_t>::min(), 2}, r + "-92.233.720.368.547.758,08"},
    };
    // The int64 minimum has no positive counterpart in int64, yet is expected whole, with its sign
    // and every digit.
    for (const auto& caso : casos)
        EXPECT_EQ(TextoMoeda(caso.valor), caso.texto) << caso.valor.unscaled;
}

// ---- The window over a fixture journal

// The journal's lines as the grid lists them, in the statement's order: account, date and
// time, function, subfunction, source group, link group, link code, category, its name, and
// the committed amount.
using LinhaGrade = std::array<QString, 10>;
const QString r = QStringLiteral("R$\u00A0");
// Rows 0 to 7 are the whole unfiltered result in the statement's order (account, date, function,
// source group, link group, category); tests name the rows they expect by these indices through
// Linhas.
const LinhaGrade kLinhas[] = {
    {"12'3", "01/02/2013", "", "", "", "000", "000", "", "", r + "10,00"},
    {"131100000", "03/02/2013", "10", "", "", "000", "000", "", "", r + "0,00"},
    {"311100000", "02/02/2013", "08", "122", "", "000", "000", "", "", r + "-100,00"},
    {"311100000", "05/05/2013", "10", "302", "", "000", "000", "", "", r + "99.999.999.999.999,99"},
    {"622130100", "10/01/2013", "10", "301", "01", "310", "000", "33903000", "Material de Consumo",
     r + "1.234,56"},
    {"622130100", "31/03/2013", "10", "301", "02", "000", "000", "33903000", "Material de Consumo",
     r + "500,00"},
    {"622130100", "31/03/2013 15:30:00", "12", "361", "01", "000", "001", "33903000",
     "Material de Consumo", r + "99.999.999.999.999,99"},
    {"622130200", "01/04/2013", "08", "244", "01", "310", "000", "44905200", "Equipamentos",
     r + "250,00"},
};
// The sum of all eight amounts: −90 from rows 0 to 2, plus 1,234.56, 500 and 250, plus twice
// 99,999,999,999,999.99, gives 200,000,000,001,894.54, more digits than a double holds to the
// cent.
const QString kTotal = r + "200.000.000.001.894,54";

// Writes the client, the categories, budget lines and commitments, and the journal entries behind
// kLinhas. The entries vary which source fills each COALESCE in the statement: the line's own
// codes, its budget line through FICHA_DES, its commitment through PKEMP, or the commitment's
// former programme CFPRO_ANT, whose characters 1–2 give the function and 4–6 the subfunction, so
// "12.361.0002.2002" gives 12 and 361.
LoteInsercao DiarioComClassificacao()
{
    LoteInsercao lote;
    lote.Adiciona(ClienteTeste())
        .Adiciona(CategoriaEconomica{.CATEC = "33903000", .NOME = "Material de Consumo"})
        .Adiciona(CategoriaEconomica{.CATEC = "44905200", .NOME = "Equipamentos"})
        .Adiciona(Dotacao{.FICHA = 1, .FUNCAO = "10", .SUBFUNCAO = "301", .CATEC = "33903000"})
        .Adiciona(Dotacao{.FICHA = 2, .FUNCAO = "08", .SUBFUNCAO = "244", .CATEC = "31901100"})
        .Adiciona(Empenho{.PKEMP = 100, .CATEC = "44905200", .CFPRO_ANT = "10.302.0001.2001"})
        .Adiciona(Empenho{.PKEMP = 200, .CATEC_ANT = "33903000", .CFPRO_ANT = "12.361.0002.2002"});
    // Two lines of one group, classified on the line itself; the commitment's category differs
    // from the one shown.
    for (const auto& [credito, debito] : {std::pair{"1000.10", "0"}, std::pair{"234.56", "0.10"}})
        lote.Adiciona(LancamentoDiario{.DATAE = QDate(2013, 1, 10), .BALCO = "622130100",
                                       .FONGRUPO = "01", .VINGRUPO = "310", .VINCODIGO = "000",
                                       .DEBIT = debito, .CREDI = credito, .CDFUNCAO = "10",
                                       .CDSUBFUNCAO = "301", .CDCATEC = "33903000", .PKEMP = 100});
    // Classified by its budget line; no link group: shown as "000".
    lote.Adiciona(LancamentoDiario{.DATAE = QDate(2013, 3, 31), .BALCO = "622130100",
                                   .FONGRUPO = "02", .CREDI = 500, .FICHA_DES = 1});
    // Later on the same day, classified by the commitment's former programme and category.
    lote.Adiciona(LancamentoDiario{.DATAE = QDateTime(QDate(2013, 3, 31), QTime(15, 30)),
                                   .BALCO = "622130100", .FONGRUPO = "01", .VINGRUPO = "000",
                                   .VINCODIGO = "001", .CREDI = "99999999999999.99", .PKEMP = 200});
    // Function and subfunction of the budget line, category of the commitment.
    lote.Adiciona(LancamentoDiario{.DATAE = QDate(2013, 4, 1), .BALCO = "622130200",
                                   .FONGRUPO = "01", .VINGRUPO = "310", .VINCODIGO = "000",
                                   .DEBIT = 50, .CREDI = 300, .FICHA_DES = 2, .PKEMP = 100});
    // An account holding a quote and no classification: function, subfunction and category show
    // empty, and the link codes show "000" through the select's COALESCE (row 0).
    lote.Adiciona(LancamentoDiario{.DATAE = QDate(2013, 2, 1), .BALCO = "12'3", .CREDI = 10});
    // Only the line's own function and subfunction; the debit alone makes the amount −100.00 (row
    // 2).
    lote.Adiciona(LancamentoDiario{.DATAE = QDate(2013, 2, 2), .BALCO = "311100000", .DEBIT = 100,
                                   .CDFUNCAO = "08", .CDSUBFUNCAO = "122"});
    // Same account at a later date, so listed after the entry above; its credit equals the one of
    // the 15:30 entry, and together they push the total past a double's cents (row 3).
    lote.Adiciona(LancamentoDiario{.DATAE = QDate(2013, 5, 5), .BALCO = "311100000",
                                   .CREDI = "99999999999999.99", .CDFUNCAO = "10", .CDSUBFUNCAO = "302"});
    // Neither credit nor debit: 0.
    lote.Adiciona(LancamentoDiario{.DATAE = QDate(2013, 2, 3), .BALCO = "131100000",
                                   .DEBIT = Quantia::Nula(), .CREDI = Quantia::Nula(), .CDFUNCAO = "10"});
    // No account: never listed.
    lote.Adiciona(LancamentoDiario{.DATAE = QDate(2013, 2, 4), .CREDI = 7, .CDFUNCAO = "10"});
    return lote;
}

// Counts the showings of the wait window.
class ObservaAguarde : public QObject {
public:
    // Filters every object of the application from construction to destruction, so a wait window
    // shown anywhere during the object's life is counted.
    ObservaAguarde() { qApp->installEventFilter(this); }
    ~ObservaAguarde() override { qApp->removeEventFilter(this); }
    int mostrada = 0;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        // Only a Show of the wait window counts; returning false lets every event go on to its
        // target.
        if (evento->type() == QEvent::Show && qobject_cast<TfrmAguardeVista*>(objeto))
            ++mostrada;
        return false;
    }
};

// Records each message with whether the wait window was still up.
class GravadorComAguarde : public GravadorMensagens {
public:
    void Mostra(const QString& texto, const QString& titulo, IconeMensagem icone) override
    {
        // Read before the message is recorded, so it tells whether the global wait window was
        // still set when the message came; tests expect false, the message only after the wait
        // window is gone.
        comAguarde.push_back(frmAguardeVista != nullptr);
        GravadorMensagens::Mostra(texto, titulo, icone);
    }
    std::vector<bool> comAguarde;
};

class JanelaConsulta : public testing::Test {
protected:
    // Destroys the window while ambiente_, which it was built against, still exists.
    void TearDown() override { janela_.reset(); }

    // The journal is written and the connection made before the window is built; Ativa then waits
    // until the window is active, since the keyboard and focus checks act on the focused widget.
    void Prepara(const LoteInsercao& lote = DiarioComClassificacao())
    {
        ambiente_.Base().Grava(lote);
        ambiente_.Conecta();
        janela_ = std::make_unique<TFrmConsultaContas>();
        janela_->show();
        Ativa();
    }

    void Ativa()
    {
        janela_->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(janela_.get()));
    }

    // Empties the eight text filters and sets both dates to the null date, so one case's filters
    // never carry into the next.
    void Limpa()
    {
        for (QLineEdit* campo : {j().edConta, j().edCatec, j().edFuncao, j().edSub1, j().edSub2,
                                 j().edFon, j().edVinGrupo, j().edVinGodigo})
            campo->clear();
        j().qzDtINI->DefineData(QDate());
        j().QzDtFIM->DefineData(QDate());
    }

    // A mouse click on the button, so the search runs as it does for the user, through the
    // button's signal.
    void Pesquisa() { QTest::mouseClick(j().BitBtn1, Qt::LeftButton); }

    // Reads each row's ten cells as displayed strings, so rows compare with kLinhas as the user
    // sees them, currency sign and date format included.
    std::vector<LinhaGrade> Grade() const
    {
        const QAbstractItemModel& modelo = *janela_->DBGrid1->model();
        std::vector<LinhaGrade> linhas;
        for (int i = 0; i < modelo.rowCount(); ++i) {
            LinhaGrade linha;
            for (int c = 0; c < 10; ++c)
                linha[static_cast<std::size_t>(c)] = modelo.index(i, c).data().toString();
            linhas.push_back(linha);
        }
        return linhas;
    }

    // Gathers kLinhas rows by index in the order given; an empty list gives no rows.
    static std::vector<LinhaGrade> Linhas(std::initializer_list<int> indices)
    {
        std::vector<LinhaGrade> linhas;
        for (const int i : indices)
            linhas.push_back(kLinhas[i]);
        return linhas;
    }

    QString Status() const { return janela_->StatusBar1->currentMessage(); }

    std::vector<QString> Cortados() const { return TextosCortados(*janela_->DBGrid1); }

    TFrmConsultaContas& j() { return *janela_; }

    AmbientePrograma ambiente_;
    std::unique_ptr<TFrmConsultaContas> janela_;
};

TEST_F(JanelaConsulta, ControlesAoAbrir)
{
    Prepara();
    EXPECT_EQ(j().windowTitle(), QStringLiteral("Consulta Contas do Plano de Contas"));
    EXPECT_EQ(j().size(), QSize(909, 439));
    EXPECT_EQ(j().Panel1->height(), 61);
    EXPECT_EQ(j().BitBtn1->text(), QStringLiteral("Pesquisa"));
    EXPECT_FALSE(j().BitBtn1->isDefault());
    for (const TEditDataNula* data : {j().qzDtINI, j().QzDtFIM}) {
        EXPECT_TRUE(data->Vazia());
        EXPECT_EQ(data->Edit()->placeholderText(), QStringLiteral("00/00/0000"));
    }
    // Before any search the status carries no count.
    EXPECT_EQ(Status(), QStringLiteral(" Registros Encontrados"));
    EXPECT_EQ(j().DBText1->text(), QString());
    EXPECT_EQ(j().DBGrid1->model()->rowCount(), 0);

    // Each field under its label; the ranges' labels blue.
    const struct {
        QWidget* campo;
        const char* legenda;
        int largura;
        bool azul;
    } campos[] = {
        {j().edConta, "Conta (Balco)", 81, false},  {j().edCatec, "Categoria (Catec)", 90, false},
        {j().qzDtINI, "Data", 97, true},            {j().QzDtFIM, "até", 97, true},
        {j().edFuncao, "Função", 44, false},        {j().edSub1, "SubFunção", 35, true},
        {j().edSub2, "até", 35, true},              {j().edFon, "FonGrupo", 35, false},
        {j().edVinGrupo, "VinGrupo", 44, false},    {j().edVinGodigo, "VinGódigo", 49, false},
    };
    // Each field is found through the label whose buddy it is; the labels of the two ranges, dates
    // and subfunctions, are the blue ones.
    const QList<QLabel*> rotulos = j().Panel1->findChildren<QLabel*>();
    for (const auto& campo : campos) {
        const auto rotulo = std::find_if(rotulos.begin(), rotulos.end(),
                                         [&](QLabel* l) { return l->buddy() == campo.campo; });
        ASSERT_NE(rotulo, rotulos.end()) << campo.legenda;
        EXPECT_EQ((*rotulo)->text(), QString::fromUtf8(campo.legenda));
        EXPECT_EQ((*rotulo)->palette().color(QPalette::WindowText) == QColor(Qt::blue), campo.azul)
            << campo.legenda;
        EXPECT_EQ(campo.campo->width(), campo.largura) << campo.legenda;
    }

    QHeaderView& titulos = *j().DBGrid1->horizontalHeader();
    const struct {
        const char* titulo;
        int largura;   // 0: the title's own
    } colunas[] = {{"BALCO", 63},    {"DATAE", 68},     {"FUNCAO", 48}, {"SUBFUNCAO", 68},
                   {"FONGRUPO", 0},  {"VINGRUPO", 59},  {"VINCODIGO", 0}, {"CATEC", 72},
                   {"NOME", 208},    {"EMPENHADO", 79}};
    ASSERT_EQ(titulos.count(), 10);
    for (int c = 0; c < 10; ++c) {
        EXPECT_EQ(j().DBGrid1->model()->headerData(c, Qt::Horizontal).toString(),
                  QString::fromLatin1(colunas[c].titulo));
        // A least width of 0 lets any size pass for the columns whose title alone sets their
        // width; the next line still expects nothing shown cut.
        EXPECT_GE(titulos.sectionSize(c), colunas[c].largura) << colunas[c].titulo;
    }
    EXPECT_EQ(Cortados(), std::vector<QString>{});
    EXPECT_EQ(titulos.sectionResizeMode(0), QHeaderView::Interactive);
    EXPECT_EQ(j().DBGrid1->selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_EQ(j().DBGrid1->editTriggers(), QAbstractItemView::NoEditTriggers);
}

TEST_F(JanelaConsulta, OrdemDeTabulacao)
{
    Prepara();
    // Starting from the account field, each Tab must land on the next control; the date fields
    // take focus on their inner edit, and after the grid focus wraps back to the account.
    j().edConta->setFocus(Qt::TabFocusReason);
    const QWidget* esperados[] = {j().edCatec,   j().qzDtINI->Edit(), j().QzDtFIM->Edit(),
                                  j().edFuncao,  j().edSub1,          j().edSub2,
                                  j().edFon,     j().edVinGrupo,      j().edVinGodigo,
                                  j().BitBtn1,   j().DBGrid1,         j().edConta};
    for (const QWidget* esperado : esperados) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), esperado) << esperado->metaObject()->className();
    }
}

TEST_F(JanelaConsulta, SemFiltrosListaODiarioComTotalEContagem)
{
    Prepara();
    // Created just before the search, so it counts only this search's wait window: shown once,
    // then gone with the wait cursor by the time the click returns.
    ObservaAguarde aguarde;
    Pesquisa();
    EXPECT_EQ(aguarde.mostrada, 1);
    EXPECT_EQ(frmAguardeVista, nullptr);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // With no filter the statement is the base text followed directly by kFim.
    EXPECT_EQ(j().cdsConsulta.CommandText(), kBase + kFim);
    EXPECT_EQ(Grade(), Linhas({0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(j().DBText1->text(), kTotal);
    // The count stands between two spaces on each side, and an ellipsis follows.
    EXPECT_EQ(Status(), QStringLiteral("  8  Registros Encontrados..."));
    EXPECT_EQ(QApplication::focusWidget(), j().DBGrid1);
    // Amounts right-aligned.
    EXPECT_EQ(j().DBGrid1->model()->index(0, 9).data(Qt::TextAlignmentRole).toInt() & Qt::AlignRight,
              Qt::AlignRight);
}

TEST_F(JanelaConsulta, CadaFiltroSobreODiario)
{
    Prepara();
    const struct {
        const char* caso;
        std::function<void(TFrmConsultaContas&)> preenche;
        std::vector<LinhaGrade> linhas;
    } casos[] = {
        {"conta 3: as contas que começam com 3", [](auto& j) { j.edConta->setText("3"); }, Linhas({2, 3})},
        {"conta 1: prefixo, não trecho", [](auto& j) { j.edConta->setText("1"); }, Linhas({0, 1})},
        {"conta com aspa", [](auto& j) { j.edConta->setText("12'"); }, Linhas({0})},
        {"% digitado é curinga", [](auto& j) { j.edConta->setText("622%0200"); }, Linhas({7})},
        {"_ digitado é curinga", [](auto& j) { j.edConta->setText("62213_1"); }, Linhas({4, 5, 6})},
        {"conta de brancos", [](auto& j) { j.edConta->setText(" "); }, Linhas({})},
        {"padrão mais longo que a coluna",
         [](auto& j) { j.edConta->setText("62213_1" + QString(30, '%')); }, Linhas({4, 5, 6})},
        {"categoria do empenho, não a mostrada", [](auto& j) { j.edCatec->setText("449"); },
         Linhas({4, 7})},
        {"fongrupo", [](auto& j) { j.edFon->setText("02"); }, Linhas({5})},
        {"função 8 iguala '08'", [](auto& j) { j.edFuncao->setText("8"); }, Linhas({2, 7})},
        {"função 08", [](auto& j) { j.edFuncao->setText("08"); }, Linhas({2, 7})},
        {"função do programa anterior", [](auto& j) { j.edFuncao->setText(" 12 "); }, Linhas({6})},
        {"subfunções 301 a 302",
         [](auto& j) {
             j.edSub1->setText("301");
             j.edSub2->setText("302");
         },
         Linhas({3, 4, 5})},
        {"vingrupo 000 não acha o nulo", [](auto& j) { j.edVinGrupo->setText("000"); }, Linhas({6})},
        {"vincodigo", [](auto& j) { j.edVinGodigo->setText("001"); }, Linhas({6})},
        {"conta e função",
         [](auto& j) {
             j.edConta->setText("622");
             j.edFuncao->setText("10");
         },
         Linhas({4, 5})},
    };
    // Each case starts from cleared fields, so only its own filters apply, and the status count is
    // checked against the expected rows, 0 for the blank account.
    for (const auto& caso : casos) {
        Limpa();
        // "vingrupo 000" finds only row 6 because the condition reads P.VINGRUPO as stored, while
        // rows with none show "000" only through the select's COALESCE; "categoria do empenho"
        // finds rows 4 and 7 because it reads E.CATEC, the commitment's 44905200, though row 4
        // shows 33903000.
        caso.preenche(j());
        Pesquisa();
        EXPECT_EQ(Grade(), caso.linhas) << caso.caso;
        EXPECT_EQ(Status(), "  " + QString::number(caso.linhas.size()) + "  Registros Encontrados...")
            << caso.caso;
    }
}

TEST_F(JanelaConsulta, NenhumaLinhaDeixaOTotalVazio)
{
    Prepara();
    Pesquisa();
    ASSERT_EQ(j().DBText1->text(), kTotal);
    // No account starts with 9: the empty result clears the total instead of showing R$ 0,00, and
    // the status shows a count of 0.
    j().edConta->setText("9");
    Pesquisa();
    EXPECT_TRUE(Grade().empty());
    EXPECT_EQ(j().DBText1->text(), QString());
    EXPECT_EQ(Status(), QStringLiteral("  0  Registros Encontrados..."));
}

TEST_F(JanelaConsulta, PeriodoVaiAteAMeiaNoiteDoUltimoDiaEPedeAsDuasDatas)
{
    Prepara();
    const struct {
        QDate inicio, fim;
        std::vector<LinhaGrade> linhas;
    } casos[] = {
        // The dates stand for midnight, as in the statements' journal queries: the entry of
        // the last day at 00:00 is in the period, the one at 15:30 is not.
        {QDate(2013, 1, 1), QDate(2013, 3, 31), Linhas({0, 1, 2, 4, 5})},
        {QDate(2013, 3, 31), QDate(2013, 3, 31), Linhas({5})},
        {QDate(2013, 4, 1), QDate(2013, 4, 1), Linhas({7})},
        // One date alone: no date condition.
        {QDate(2013, 4, 1), QDate(), Linhas({0, 1, 2, 3, 4, 5, 6, 7})},
        {QDate(), QDate(2013, 1, 10), Linhas({0, 1, 2, 3, 4, 5, 6, 7})},
    };
    for (const auto& caso : casos) {
        // Dates are set directly through DefineData, and each case replaces both, so nothing
        // carries over.
        j().qzDtINI->DefineData(caso.inicio);
        j().QzDtFIM->DefineData(caso.fim);
        Pesquisa();
        // The condition is built only when both dates are valid; one date alone searches the whole
        // journal. The end date stands for its midnight, so row 6, at 15:30 on 31/03, falls
        // outside every period here.
        const bool comPeriodo = caso.inicio.isValid() && caso.fim.isValid();
        EXPECT_EQ(j().cdsConsulta.CommandText(), kBase + (comPeriodo ? kCondPeriodo : QString()) + kFim);
        EXPECT_EQ(Grade(), caso.linhas) << caso.inicio.toString().toStdString() << " "
                                        << caso.fim.toString().toStdString();
    }
}

TEST_F(JanelaConsulta, FaixaDeSubfuncoesPedeOsDoisCampos)
{
    Prepara();
    // Only the upper bound: no condition.
    j().edSub2->setText("301");
    // Only edSub2 set: no subfunction condition, the same statement as with no filter.
    Pesquisa();
    EXPECT_EQ(j().cdsConsulta.CommandText(), kBase + kFim);

    // The lower bound typed and left: the upper one becomes the same.
    Limpa();
    j().edSub1->setFocus(Qt::TabFocusReason);
    // Typed key by key and left with Tab, which copies 301 into the empty upper bound.
    QTest::keyClicks(j().edSub1, "301");
    QTest::keyClick(j().edSub1, Qt::Key_Tab);
    EXPECT_EQ(j().edSub2->text(), QStringLiteral("301"));
    Pesquisa();
    EXPECT_EQ(j().cdsConsulta.CommandText(), kBase + kCondSubfuncoes + kFim);
    // Rows 4 and 5 have subfunction 301; row 3, with 302, stays out since the range is 301 to 301.
    EXPECT_EQ(Grade(), Linhas({4, 5}));

    // An upper bound already typed stays; an empty lower one leaves it empty.
    j().edSub1->setFocus(Qt::TabFocusReason);
    j().edSub1->setText("244");
    // Focus moving to edFon is what counts as leaving edSub1; no key is needed.
    j().edFon->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(j().edSub2->text(), QStringLiteral("301"));
    Limpa();
    j().edSub1->setFocus(Qt::TabFocusReason);
    j().edFon->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(j().edSub2->text(), QString());
}

TEST_F(JanelaConsulta, NumeroQueNaoENumeroNaoPesquisa)
{
    Prepara();
    Pesquisa();
    // A first search fills the grid, so each refused search can be shown to leave those eight rows
    // in place.
    ASSERT_EQ(Grade().size(), 8u);
    const struct {
        QLineEdit* campo;
        const char* texto;
    } casos[] = {
        {j().edFuncao, "1O"}, {j().edFuncao, " "},  {j().edFuncao, "1.5"}, {j().edFuncao, "99999999999"},
        {j().edSub1, "3O1"},  {j().edSub2, "x"},
    };
    // Each text fails to read as an int32: a letter O for a zero, a blank, a fraction, and
    // 99999999999, above 2147483647.
    for (const auto& caso : casos) {
        Limpa();
        // Both bounds are filled first so the subfunction range is in use; the case's text then
        // overwrites one of the fields.
        j().edSub1->setText("301");
        j().edSub2->setText("302");
        caso.campo->setText(QString::fromLatin1(caso.texto));
        // Focus is put elsewhere so the check below shows the window moving focus back to the
        // refused field.
        j().edConta->setFocus();
        GravadorMensagens gravador;
        ObservaAguarde aguarde;
        // The search handler runs directly; its one message quotes the refused text, and no wait
        // window opens.
        j().BitBtn1Click();
        ASSERT_EQ(gravador.mensagens.size(), 1u) << caso.texto;
        EXPECT_TRUE(gravador.mensagens[0].texto.contains(QString::fromLatin1(caso.texto)));
        EXPECT_EQ(aguarde.mostrada, 0);
        EXPECT_EQ(QApplication::focusWidget(), caso.campo) << caso.texto;
        // The previous result stays.
        EXPECT_EQ(Grade().size(), 8u) << caso.texto;
        EXPECT_EQ(j().cdsConsulta.CommandText(), kBase + kFim);
    }
}

TEST_F(JanelaConsulta, CaractereQueABaseNaoAceitaNomeiaOCampo)
{
    Prepara();
    Pesquisa();
    ASSERT_EQ(Grade().size(), 8u);
    const struct {
        QLineEdit* campo;
        const char* nome;
        const char* texto;
        const char* caractere;
    } casos[] = {
        {j().edConta, "Conta (Balco)", "62Ω", "Ω"},
        {j().edCatec, "Categoria (Catec)", "3→", "→"},
        {j().edFon, "FonGrupo", "0😀", "😀"},
        {j().edVinGrupo, "VinGrupo", "日", "日"},
        {j().edVinGodigo, "VinGódigo", "ção✓", "✓"},
    };
    // The message names the field by its label text and quotes only the refused character: "ção✓"
    // names "✓", so the accented letters before it pass.
    for (const auto& caso : casos) {
        Limpa();
        caso.campo->setText(QString::fromUtf8(caso.texto));
        j().edFuncao->setFocus();
        GravadorMensagens gravador;
        ObservaAguarde aguarde;
        j().BitBtn1Click();
        ASSERT_EQ(gravador.mensagens.size(), 1u) << caso.nome;
        EXPECT_EQ(gravador.mensagens[0].texto,
                  QStringLiteral("O campo %1 contém o caractere \"%2\", que a base de dados não aceita.")
                      .arg(QString::fromUtf8(caso.nome), QString::fromUtf8(caso.caractere)));
        EXPECT_EQ(aguarde.mostrada, 0) << caso.nome;
        EXPECT_EQ(QApplication::focusWidget(), caso.campo) << caso.nome;
        // The refused field's whole text is selected, ready to be typed over.
        EXPECT_EQ(caso.campo->selectedText(), caso.campo->text()) << caso.nome;
        // Nothing ran: the previous result stays.
        EXPECT_EQ(Grade().size(), 8u) << caso.nome;
        EXPECT_EQ(j().cdsConsulta.CommandText(), kBase + kFim);
    }
}

TEST_F(JanelaConsulta, DataImpossivelNomeiaOCampoENaoPesquisa)
{
    Prepara();
    Pesquisa();
    ASSERT_EQ(Grade().size(), 8u);
    const struct {
        const char* inicio;
        const char* fim;
        const char* nome;
        const char* texto;
        TEditDataNula* campo;
    } casos[] = {
        {"31/02/2013", "31/03/2013", "Data inicial", "31/02/2013", j().qzDtINI},
        {"01/01/2013", "00/00/0000", "Data final", "00/00/0000", j().QzDtFIM},
        // One date alone would search without a period: the impossible one is still refused.
        {"31/02/2013", "", "Data inicial", "31/02/2013", j().qzDtINI},
        {"", "1/13/2013", "Data final", "1/13/2013", j().QzDtFIM},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(std::string(caso.inicio) + " - " + caso.fim);
        Limpa();
        // Both fields start with valid dates; the loop then replaces each one's text, and an empty
        // case text leaves that field empty.
        j().qzDtINI->DefineData(QDate(2013, 1, 1));
        j().QzDtFIM->DefineData(QDate(2013, 12, 31));
        // Typed as the user types, leaving each field for the next.
        for (const auto& [campo, texto] : {std::pair{j().qzDtINI, caso.inicio}, std::pair{j().QzDtFIM, caso.fim}}) {
            campo->Edit()->setFocus();
            campo->Edit()->selectAll();
            // Select all, then Backspace, empties the field before the keys are typed; focusing
            // the next field, or edFuncao at the end, leaves each field as a user would.
            QTest::keyClick(campo->Edit(), Qt::Key_Backspace);
            QTest::keyClicks(campo->Edit(), QString::fromLatin1(texto));
        }
        j().edFuncao->setFocus();
        // The refused text is kept as typed, not cleared or changed.
        EXPECT_EQ(caso.campo->Texto(), QString::fromLatin1(caso.texto));
        GravadorMensagens gravador;
        ObservaAguarde aguarde;
        Pesquisa();
        ASSERT_EQ(gravador.mensagens.size(), 1u);
        EXPECT_EQ(gravador.mensagens[0].texto,
                  QStringLiteral("O campo %1 contém \"%2\", que não é uma data válida. Digite uma data existente no "
                                 "formato dd/mm/aaaa.")
                      .arg(QLatin1String(caso.nome), QLatin1String(caso.texto)));
        EXPECT_EQ(aguarde.mostrada, 0);
        // Focus goes to the refused date's inner edit, with its text selected.
        EXPECT_EQ(QApplication::focusWidget(), caso.campo->Edit());
        EXPECT_EQ(caso.campo->Edit()->selectedText(), QString::fromLatin1(caso.texto));
        // Nothing ran: the previous result stays.
        EXPECT_EQ(Grade().size(), 8u);
        EXPECT_EQ(j().cdsConsulta.CommandText(), kBase + kFim);
    }
}

TEST_F(JanelaConsulta, ColunasMostramOTextoMaisLargoEOTituloInteiros)
{
    const QString largo = NomeMaisLargo();
    // Narrow rows change nothing.
    Prepara(DiarioMaisLargo());
    Pesquisa();
    ASSERT_EQ(Grade().size(), 31u);
    const LinhaGrade larga{largo.left(18), "28/12/2013 23:58:58", "WWW", "WWW", "WWW", "WWW", "WWW",
                           largo.left(12), largo, r + "-999.999.999.999,99"};
    ASSERT_EQ(Grade().back(), larga);
    // The widest row in view, then the first rows. The grid is wider than the window: only the
    // name gives up room, down to its width of the form, and its tooltip shows it whole.
    j().DBGrid1->scrollToBottom();
    EXPECT_EQ(Cortados(), std::vector<QString>{largo});
    // The name column stays at 208, the least width ControlesAoAbrir expects of it, while the
    // cell's tooltip holds the whole name.
    EXPECT_EQ(j().DBGrid1->columnWidth(8), 208);
    EXPECT_EQ(j().DBGrid1->model()->index(30, 8).data(Qt::ToolTipRole).toString(), largo);
    // The first column of the last row still meets the viewport: the grid did not scroll sideways
    // to show the wide row.
    EXPECT_TRUE(j().DBGrid1->viewport()->rect().intersects(
        j().DBGrid1->visualRect(j().DBGrid1->model()->index(30, 0))));
    j().DBGrid1->scrollToTop();
    EXPECT_EQ(Cortados(), std::vector<QString>{});

    // A wider window gives the name its room back.
    j().resize(j().width() + 2000, j().height());
    j().DBGrid1->scrollToBottom();
    EXPECT_EQ(Cortados(), std::vector<QString>{});

    // A narrower result gives the columns their least widths back.
    j().edConta->setText("1");
    Pesquisa();
    EXPECT_EQ(j().DBGrid1->columnWidth(8), 208);
    EXPECT_EQ(Cortados(), std::vector<QString>{});
}

// The server no longer answers (stopped with SIGSTOP) when the search runs its query: Escape on
// the wait window ends the wait within a second, the user is told, the grid stays empty. So
// does the next search, the server still stopped, which makes the connection that the cancel
// closed anew. Once the server answers again, the next search lists the journal.
TEST_F(JanelaConsulta, ConsultaCanceladaComOServidorParado)
{
    ServidorFirebird servidor;
    // The test needs a server of its own to stop and resume, so without one it is skipped.
    if (!servidor.Ativo())
        GTEST_SKIP() << "no private Firebird server: " << servidor.Motivo().toStdString();
    // The environment connects through that server's host, so stopping the server freezes this
    // window's connection.
    ambiente_.ServidoPor(servidor.Host());
    Prepara();
    servidor.Para();
    const struct {
        const char* pesquisa;
        int msNaJanela;   // before Escape: the statement, or the connection's making, under way
    } casos[] = {{"a consulta", 0}, {"a conexão refeita", 300}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.pesquisa);
        Ativa();
        GravadorComAguarde gravador;
        {
            QElapsedTimer desdeAJanela;
            // The lambda starts its timer the first time it is called and returns true once
            // msNaJanela ms have passed, so the 0 case answers true at once and the 300 case only
            // after 300 ms.
            const CancelaAguarde cancela(CancelaAguarde::PorEscape, [&] {
                if (!desdeAJanela.isValid())
                    desdeAJanela.start();
                return desdeAJanela.elapsed() >= caso.msNaJanela;
            });
            Pesquisa();
            // Cancelou confirms the Escape was sent; the wait then ends less than a second after
            // it, though the server still answers nothing.
            ASSERT_TRUE(cancela.Cancelou());
            EXPECT_LT(cancela.MsDesdeOCancelamento(), 1000);
        }
        ASSERT_EQ(gravador.mensagens.size(), 1u);
        EXPECT_EQ(gravador.mensagens[0].texto, QStringLiteral("A consulta foi cancelada."));
        // The message comes after the wait window is gone, and neither the window nor the wait
        // cursor stays behind.
        EXPECT_FALSE(gravador.comAguarde[0]);
        EXPECT_EQ(frmAguardeVista, nullptr);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        EXPECT_TRUE(Grade().empty());
    }
    servidor.Continua();
    Ativa();
    Pesquisa();
    EXPECT_EQ(Grade(), Linhas({0, 1, 2, 3, 4, 5, 6, 7}));
}

TEST_F(JanelaConsulta, ErroNoBancoMostraAMensagemEDeixaAGradeVazia)
{
    LoteInsercao lote = DiarioComClassificacao();
    // A function code that cannot read as an integer: listed in the unfiltered result (nine rows),
    // but a conversion error once the function filter compares it with CAST(:FUNCAO AS INTEGER).
    lote.Adiciona(LancamentoDiario{.DATAE = QDate(2013, 6, 1), .BALCO = "622130100", .CREDI = 1,
                                   .CDFUNCAO = "XX"});
    Prepara(lote);
    Pesquisa();
    ASSERT_EQ(Grade().size(), 9u);
    // Kept to show that the failed search leaves the status as it was.
    const QString status = Status();

    j().edFuncao->setText("10");
    j().edFuncao->setFocus();
    GravadorComAguarde gravador;
    Despacha([this] { j().BitBtn1Click(); });
    // The database's error text reaches the user once, with the error icon, after the wait window
    // has closed; the grid and total are emptied while the status keeps its earlier count.
    ASSERT_EQ(gravador.mensagens.size(), 1u);
    EXPECT_TRUE(gravador.mensagens[0].texto.contains(QStringLiteral("conversion error")))
        << gravador.mensagens[0].texto.toStdString();
    EXPECT_EQ(gravador.mensagens[0].icone, IconeMensagem::Erro);
    EXPECT_FALSE(gravador.comAguarde[0]);
    EXPECT_EQ(frmAguardeVista, nullptr);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(Grade().empty());
    EXPECT_EQ(j().DBText1->text(), QString());
    EXPECT_EQ(Status(), status);
    // Active again, as a window manager leaves it once the wait window is gone.
    Ativa();
    // Focus returns to the function field that held the filter.
    EXPECT_EQ(QApplication::focusWidget(), j().edFuncao);

    // The window takes a new search.
    j().edFuncao->clear();
    // With the function filter cleared, a search on account 3 succeeds: rows 2 and 3.
    j().edConta->setText("3");
    Pesquisa();
    EXPECT_EQ(Grade(), Linhas({2, 3}));
}

TEST_F(JanelaConsulta, ResultadoComCamposDeOutroTamanhoNaoEMostrado)
{
    // Widens BALCO in the base before the window opens, so the result's account field no longer
    // has the size the window expects; the search is refused with a message naming BALCO, and the
    // dataset stays closed.
    ExecutaIsql("CONNECT " + LiteralSql(ambiente_.Base().Caminho()) +
                " USER 'SYSDBA';\nALTER TABLE CONDIA_TCE ALTER BALCO TYPE VARCHAR(30);\nCOMMIT;\n");
    Prepara();
    GravadorMensagens gravador;
    Pesquisa();
    ASSERT_EQ(gravador.mensagens.size(), 1u);
    EXPECT_TRUE(gravador.mensagens[0].texto.contains(QStringLiteral("BALCO")));
    EXPECT_FALSE(j().cdsConsulta.Active());
    EXPECT_TRUE(Grade().empty());
    EXPECT_EQ(Status(), QStringLiteral(" Registros Encontrados"));
}

TEST_F(JanelaConsulta, TecladoDosCamposDeFiltro)
{
    Prepara();
    QWidget* const campos[] = {j().edConta,  j().edCatec, j().qzDtINI->Edit(), j().QzDtFIM->Edit(),
                               j().edFuncao, j().edSub1,  j().edSub2,          j().edFon,
                               j().edVinGrupo, j().edVinGodigo};
    QWidget* const seguintes[] = {j().edCatec, j().qzDtINI->Edit(), j().QzDtFIM->Edit(),
                                  j().edFuncao, j().edSub1, j().edSub2, j().edFon,
                                  j().edVinGrupo, j().edVinGodigo, j().BitBtn1};
    // Up from the first field wraps to the last control in tab order.
    QWidget* const anteriores[] = {j().DBGrid1,   j().edConta, j().edCatec,
                                   j().qzDtINI->Edit(), j().QzDtFIM->Edit(), j().edFuncao,
                                   j().edSub1,    j().edSub2,  j().edFon,   j().edVinGrupo};
    j().edSub2->setText("302");   // so that leaving edSub1 changes nothing
    const struct {
        Qt::Key tecla;
        Qt::KeyboardModifiers modificadores;
        bool avanca;
    } teclas[] = {{Qt::Key_Return, {}, true},
                  {Qt::Key_Enter, Qt::KeypadModifier, true},
                  {Qt::Key_Down, {}, true},
                  {Qt::Key_Down, Qt::ShiftModifier, true},
                  {Qt::Key_Up, {}, false},
                  {Qt::Key_Up, Qt::ControlModifier, false}};
    // Every key is tried from every field, with focus set anew each time: Return, keypad Enter and
    // Down, with or without Shift, move forward like Tab, while Up and Ctrl+Up move back.
    for (std::size_t i = 0; i < std::size(campos); ++i) {
        for (const auto& t : teclas) {
            campos[i]->setFocus(Qt::OtherFocusReason);
            QTest::keyClick(campos[i], t.tecla, t.modificadores);
            EXPECT_EQ(QApplication::focusWidget(), t.avanca ? seguintes[i] : anteriores[i])
                << i << " " << t.tecla;
        }
    }
    // Alt+Down in a date field drops its calendar down and stays.
    for (TEditDataNula* data : {j().qzDtINI, j().QzDtFIM}) {
        data->Edit()->setFocus(Qt::OtherFocusReason);
        // Alt+Down opens the date field's calendar, and focus goes into it instead of the next
        // field.
        QTest::keyClick(data->Edit(), Qt::Key_Down, Qt::AltModifier);
        ASSERT_NE(data->Calendario(), nullptr);
        EXPECT_TRUE(data->Calendario()->isAncestorOf(QApplication::focusWidget()) ||
                    data->Calendario() == QApplication::focusWidget());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        // Escape closes the calendar; sending the posted DeferredDelete events lets a calendar
        // freed through deleteLater be gone before Calendario() is read.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(data->Calendario(), nullptr);
    }
    // Enter reached no field and no button: nothing was typed, nothing searched.
    EXPECT_FALSE(j().cdsConsulta.Active());
    EXPECT_EQ(j().edConta->text(), QString());
    EXPECT_EQ(Status(), QStringLiteral(" Registros Encontrados"));
}

// ---- From the main menu

TEST(ConsultaPeloMenu, CadaAberturaComecaVaziaEAJanelaELiberada)
{
    AmbientePrograma ambiente;
    ambiente.Base().Grava(DiarioComClassificacao());
    ambiente.Conecta();
    TFrmPrincipalSaude2013 principal({QStringLiteral("xq")});
    // The main form's creation step runs explicitly and must report success before the menu is
    // used.
    ASSERT_TRUE(principal.FormCreate());
    principal.show();
    EXPECT_EQ(principal.ConsultaparaConferencia1->text(), QStringLiteral("  Consulta   "));

    struct Aberta {
        QPointer<TFrmConsultaContas> janela;
        bool vazia = false;
        int linhas = 0;
    };
    // Triggers the menu item and, from within the modal window, checks that it is the global
    // FrmConsultaContas and opened empty, searches account 622, records the row count and closes
    // it; Executou tells that the callback ran.
    auto abre = [&] {
        Aberta aberta;
        AoAbrirModal<TFrmConsultaContas> usa([&](TFrmConsultaContas* janela) {
            aberta.janela = janela;
            aberta.vazia = janela == FrmConsultaContas && janela->edConta->text().isEmpty() &&
                           janela->DBGrid1->model()->rowCount() == 0 &&
                           janela->StatusBar1->currentMessage() == QStringLiteral(" Registros Encontrados");
            janela->edConta->setText("622");
            janela->BitBtn1->click();
            aberta.linhas = janela->DBGrid1->model()->rowCount();
            janela->close();
        });
        principal.ConsultaparaConferencia1->trigger();
        EXPECT_TRUE(usa.Executou());
        return aberta;
    };
    // Opened twice: the second opening must again start empty, so no filter or result carries over
    // from the first.
    for (int abertura = 1; abertura <= 2; ++abertura) {
        const Aberta aberta = abre();
        EXPECT_TRUE(aberta.vazia) << abertura;
        // Account 622 matches rows 4 to 7.
        EXPECT_EQ(aberta.linhas, 4) << abertura;
        // Freed by the menu's handler when closed.
        EXPECT_TRUE(aberta.janela.isNull()) << abertura;
        // The global pointer is cleared as well as the window freed.
        EXPECT_EQ(FrmConsultaContas, nullptr) << abertura;
    }
}

} // namespace
