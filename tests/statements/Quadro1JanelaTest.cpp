// The Quadro 1 window: its controls, the period choices, the checks of a print and their
// messages, the wait window around the work, the generator unit's variables and the report's
// labels, over fiscal-year databases built for each test.
#include "platform/Erro.h"
#include "statements/MolduraRelatorio.h"
#include "statements/RelatorioQuadro1.h"
#include "statements/UClasseEnsinoQuadro1.h"
#include "statements/UQuadro1.h"
#include "tests/statements/ApoioJanelaQuadro.h"
#include "tools/LoteInsercao.h"
#include "widgets/TPainelGradiente.h"

#include <QLabel>
#include <QToolButton>
#include <functional>

namespace {

// The expected item texts, compared exactly. The double spaces before "Agosto" are part of what
// the window must show.
const QStringList kTrimestres{
    QStringLiteral("1 - Janeiro - Fevereiro - Março"), QStringLiteral("2 - Abril - Maio - Junho"),
    QStringLiteral("3 - Julho -  Agosto - Setembro"), QStringLiteral("4 - Outubro - Novembro - Dezembro")};
const QStringList kQuadrimestres{QStringLiteral("1 - Janeiro - Fevereiro - Março - Abril"),
                                 QStringLiteral("2 - Maio - Junho - Julho -  Agosto"),
                                 QStringLiteral("3 - Setembro - Outubro - Novembro - Dezembro")};

// One journal credit on account 621200000 with revenue code 11120200, dated `dia`.
LancamentoDiario Arrecadacao(QDate dia, double valor)
{
    return LancamentoDiario{.DATAE = dia, .BALCO = QStringLiteral("621200000"),
                            .CODRE = QStringLiteral("11120200"), .CREDI = valor};
}

// A Quadro 1 window over a database with the body of ClienteTeste and `diario` as its journal.
class JanelaQuadro1 : public JanelaQuadroTeste<TFrmQuadro1> {
protected:
    // By default the journal holds one credit of 1500.25 on 15 March 2013. Abre runs after the
    // data is written because the window reads the year and options when shown.
    void Prepara(const std::vector<LancamentoDiario>& diario = {Arrecadacao(QDate(2013, 3, 15), 1500.25)})
    {
        ambiente_.Base().Grava(LoteInsercao()
                                   .Adiciona(ClienteTeste())
                                   .Adiciona(Receita{.CODRE = QStringLiteral("1112.02.00.00"),
                                                     .NOMRE = QStringLiteral("IPTU")})
                                   .Adiciona(diario));
        Abre();
    }
};

TEST_F(JanelaQuadro1, ControlesAoAbrir)
{
    Prepara();
    TFrmQuadro1& j = *janela_;
    EXPECT_EQ(j.windowTitle(), QStringLiteral("QUADRO 1"));
    EXPECT_EQ(j.size(), QSize(393, 310));
    EXPECT_EQ(j.PnTitulo->Legenda()->text(),
              QStringLiteral("Receitas de Impostos\nBase de Cálculo para Aplicação em Saúde"));
    // The two-line title must fit inside the title panel at the window's fixed size of 393 by 310.
    EXPECT_TRUE(TituloCabeNoPainel(j));
    EXPECT_EQ(j.RadioPeriodo->Item(0)->text(), QStringLiteral("Trimestre"));
    EXPECT_EQ(j.RadioPeriodo->Item(1)->text(), QStringLiteral("Quadrimestre"));
    EXPECT_EQ(j.RadioPeriodo->ItemIndex(), 0);
    EXPECT_EQ(j.PanelPeriodo->text(), QStringLiteral("Trimestre de Referência"));
    EXPECT_EQ(Itens(j.cbMesRef), kTrimestres);
    // At opening no period is selected and both dates are empty.
    EXPECT_EQ(j.cbMesRef->currentIndex(), -1);
    EXPECT_EQ(j.Panel4->text(), QStringLiteral("Por Período"));
    EXPECT_TRUE(j.qzDataIni->Vazia());
    EXPECT_TRUE(j.qzDataFim->Vazia());
    EXPECT_EQ(j.grUnid->Item(0)->text(), QStringLiteral("R$1"));
    EXPECT_EQ(j.grUnid->Item(1)->text(), QStringLiteral("R$1000"));
    EXPECT_EQ(j.grUnid->ItemIndex(), 0);
    EXPECT_FALSE(j.spHelp->isVisible());
    EXPECT_EQ(j.BtnImprimir->text(), QStringLiteral("&Imprimir"));
    EXPECT_TRUE(j.BtnImprimir->isDefault());
    EXPECT_EQ(j.btncancel->text(), QStringLiteral("Sair"));
}

TEST_F(JanelaQuadro1, OrdemDeTabulacao)
{
    Prepara();
    TFrmQuadro1& j = *janela_;
    // Focus starts on the first period item, and each Tab must land on the next widget in the
    // list. The unit group is entered at its first item, and "Sair" comes before "&Imprimir".
    j.RadioPeriodo->Item(0)->setFocus(Qt::TabFocusReason);
    const QWidget* esperados[] = {j.cbMesRef, j.qzDataIni->Edit(), j.qzDataFim->Edit(),
                                  j.grUnid->Item(0), j.btncancel, j.BtnImprimir};
    for (const QWidget* esperado : esperados) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), esperado) << esperado->metaObject()->className();
    }
}

TEST_F(JanelaQuadro1, AoMostrarLeAnoOpcaoEVersao)
{
    // The VAREMO section is added to the environment's file, and the version and an empty year are
    // set, before the window is shown. The asserts then prove that showing the window read them.
    ambiente_.Pasta().Escreve("TAVO.INI", ambiente_.Pasta().Le("TAVO.INI") + "[VAREMO]\r\nQUADRO2=C\r\n");
    VersaoPlanilha = QStringLiteral(" - Planilha Saúde Versão 07.03.2013");
    UQuadro1::AnoExercicio.clear();
    Prepara();
    EXPECT_EQ(UQuadro1::AnoExercicio, QStringLiteral("2013"));
    EXPECT_EQ(UClasseEnsinoQuadro1::Exercicio, QStringLiteral("2013"));
    EXPECT_EQ(OpcaoQuadro2, QStringLiteral("C"));
    EXPECT_EQ(janela_->Relatorio.ppLabelVersao.legenda,
              QStringLiteral("Receitas de Impostos - Base de Cálculo para Aplicação na Saúde -  "
                             "(Layout de acordo com Quadro 1 - AUDESP) - Planilha Saúde Versão 07.03.2013"));
}

TEST_F(JanelaQuadro1, ListaDePeriodosAoTrocarDeTipo)
{
    Prepara();
    TFrmQuadro1& j = *janela_;
    // Item 1 of the trimesters fills the dates with April to June. Switching the type must clear
    // the selection but keep those dates.
    EscolhePeriodo(j.cbMesRef, 1);
    const QDate inicio = j.qzDataIni->Data();
    const QDate fim = j.qzDataFim->Data();

    EscolheItem(j.RadioPeriodo, 1);
    EXPECT_EQ(j.RadioPeriodo->ItemIndex(), 1);
    EXPECT_EQ(Itens(j.cbMesRef), kQuadrimestres);
    EXPECT_EQ(j.cbMesRef->currentText(), QString());
    EXPECT_EQ(j.PanelPeriodo->text(), QStringLiteral("Quadrimestre de Referência"));
    EXPECT_EQ(j.qzDataIni->Data(), inicio);
    EXPECT_EQ(j.qzDataFim->Data(), fim);

    EscolheItem(j.RadioPeriodo, 0);
    EXPECT_EQ(Itens(j.cbMesRef), kTrimestres);
    EXPECT_EQ(j.PanelPeriodo->text(), QStringLiteral("Trimestre de Referência"));
    EXPECT_EQ(j.qzDataFim->Data(), fim);
}

TEST_F(JanelaQuadro1, DatasDeCadaPeriodo)
{
    Prepara();
    TFrmQuadro1& j = *janela_;
    const struct {
        int tipo;
        int item;
        int primeiroMes, ultimoMes, ultimoDia;
    } casos[] = {
        {0, 0, 1, 3, 31},  {0, 1, 4, 6, 30},  {0, 2, 7, 9, 30},  {0, 3, 10, 12, 31},
        {1, 0, 1, 4, 30},  {1, 1, 5, 8, 31},  {1, 2, 9, 12, 31},
    };
    // None of the periods ends in February, so both years give the same last days. Assigning
    // AnoExercicio between choices works without reopening because the dates are taken from it at
    // each choice.
    for (const int ano : {2012, 2013}) {   // a leap year and a common one
        UQuadro1::AnoExercicio = QString::number(ano);
        for (const auto& caso : casos) {
            EscolheItem(j.RadioPeriodo, caso.tipo);
            EscolhePeriodo(j.cbMesRef, caso.item);
            EXPECT_EQ(j.qzDataIni->Data(), QDate(ano, caso.primeiroMes, 1)) << ano << caso.tipo << caso.item;
            EXPECT_EQ(j.qzDataFim->Data(), QDate(ano, caso.ultimoMes, caso.ultimoDia))
                << ano << caso.tipo << caso.item;
        }
    }
}

// With a year that is not a number, choosing a period shows one message naming it. The typed start
// date is kept and the end date stays empty.
TEST_F(JanelaQuadro1, AnoQueNaoENumeroNaoMudaAsDatas)
{
    Prepara();
    GravadorComAguarde gravador;
    UQuadro1::AnoExercicio = QStringLiteral("20x3");
    Datas(QStringLiteral("05/02/2013"), QString());
    EscolhePeriodo(janela_->cbMesRef, 0);
    ASSERT_EQ(gravador.mensagens.size(), 1);
    EXPECT_TRUE(gravador.mensagens[0].texto.contains(QStringLiteral("20x3")));
    EXPECT_EQ(janela_->qzDataIni->Data(), QDate(2013, 2, 5));
    EXPECT_TRUE(janela_->qzDataFim->Vazia());
}

TEST_F(JanelaQuadro1, DataVaziaMostraMensagemEFocaOInicio)
{
    Prepara();
    // A marker value that a refused print must leave untouched in the generator's variables.
    UClasseEnsinoQuadro1::DataFim = QStringLiteral("intocada");
    const struct {
        const char* inicio;
        const char* fim;
    } casos[] = {{"", "31/03/2013"}, {"01/01/2013", ""}, {"", ""}};
    for (const auto& caso : casos) {
        GravadorComAguarde gravador;
        Datas(QString::fromLatin1(caso.inicio), QString::fromLatin1(caso.fim));
        // Focus is moved away first, so finding it on the start date afterwards proves the window
        // moved it there. The message is shown without the wait window.
        janela_->grUnid->setFocus();
        EXPECT_FALSE(Imprime());
        ASSERT_EQ(gravador.mensagens.size(), 1) << caso.inicio << caso.fim;
        EXPECT_EQ(gravador.mensagens[0].texto, QStringLiteral("É Necessário Informar um intervalo Válido!"));
        EXPECT_FALSE(gravador.mensagens[0].comAguarde);
        EXPECT_EQ(QApplication::focusWidget(), janela_->qzDataIni->Edit());
        EXPECT_EQ(UClasseEnsinoQuadro1::DataFim, QStringLiteral("intocada"));
    }
}

TEST_F(JanelaQuadro1, DataImpossivelOuPeriodoInvertidoRecusadosAntesDeConsultar)
{
    Prepara();
    DatasRecusadasAntesDeConsultar([this] { return std::vector<int>{janela_->cdsQ1.RecordCount()}; });
}

TEST_F(JanelaQuadro1, UltimoLancamentoEm15DeMarco)
{
    Prepara();
    // Quadro 1 checks under the wait window.
    ImprimeAteOUltimoLancamento({UClasseEnsinoQuadro1::Exercicio, UClasseEnsinoQuadro1::DataIni,
                                 UClasseEnsinoQuadro1::DataFim, UClasseEnsinoQuadro1::DivisorUnidade},
                                true);
}

TEST_F(JanelaQuadro1, DiarioVazioNaoPassaNaVerificacao)
{
    // With an empty journal, the check fails with the last-entry message. No wait window and no
    // override cursor are left behind.
    Prepara({});
    GravadorComAguarde gravador;
    Datas(QStringLiteral("01/01/2013"), QStringLiteral("31/01/2013"));
    EXPECT_FALSE(Imprime());
    ASSERT_EQ(gravador.mensagens.size(), 1);
    EXPECT_EQ(gravador.mensagens[0].texto, kMensagemUltimoLancamento);
    EXPECT_EQ(frmAguardeVista, nullptr);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(JanelaQuadro1, ErroDoBancoMostraAMensagemDoBancoESemVisualizacao)
{
    // The refresh of the revenue codes is refused: the role may no longer update RECTAB.
    ambiente_.Revoga("UPDATE", "RECTAB");
    Prepara();
    ImprimeRecusadoPeloBanco(QStringLiteral("no permission for UPDATE access to TABLE RECTAB"));
}

TEST_F(JanelaQuadro1, ImpressaoEmMilReais)
{
    Prepara();
    // Choosing the second unit sets the divisor to 1000. The report label reads "R$ 1000" with a
    // space, unlike the radio text, and the first trimester of 2013 gives a period from 01/01 to
    // 31/03.
    EscolheItem(janela_->grUnid, 1);
    EscolhePeriodo(janela_->cbMesRef, 0);
    ASSERT_TRUE(Imprime());
    EXPECT_EQ(UClasseEnsinoQuadro1::DivisorUnidade, 1000);
    EXPECT_EQ(janela_->Relatorio.ppUnidade.legenda, QStringLiteral("R$ 1000"));
    EXPECT_EQ(janela_->Relatorio.ppPeriodo.legenda,
              QStringLiteral("Período: 01/01/2013  até  31/03/2013"));
}

TEST_F(JanelaQuadro1, DuasImpressoesNaMesmaJanela)
{
    VersaoPlanilha = QStringLiteral(" - sufixo");
    Prepara();
    EscolhePeriodo(janela_->cbMesRef, 0);
    ASSERT_TRUE(Imprime());
    // A second print in the same window must give the same row count and add the version suffix
    // only once. The table and the label are rebuilt, not appended to.
    const int linhas = janela_->cdsQ1.RecordCount();
    EXPECT_GT(linhas, 0);
    EXPECT_EQ(janela_->Relatorio.ppUnidade.legenda, QStringLiteral("R$ 1"));
    ASSERT_TRUE(Imprime());
    EXPECT_EQ(janela_->cdsQ1.RecordCount(), linhas);
    EXPECT_EQ(janela_->Relatorio.ppLabelVersao.legenda.count(QStringLiteral(" - sufixo")), 1);
}

// A click on "Sair", Esc anywhere, and Enter while "Sair" has the focus all leave the window
// without printing: a focused button takes Enter, not the default "&Imprimir".
TEST_F(JanelaQuadro1, SairFechaAJanela)
{
    Prepara();
    const struct {
        const char* gesto;
        std::function<void(TFrmQuadro1&)> faz;
    } gestos[] = {
        {"clique", [](TFrmQuadro1& j) { QTest::mouseClick(j.btncancel, Qt::LeftButton); }},
        {"Esc", [](TFrmQuadro1& j) { QTest::keyClick(j.cbMesRef, Qt::Key_Escape); }},
        {"Enter em Sair", [](TFrmQuadro1& j) {
             j.btncancel->setFocus(Qt::TabFocusReason);
             QTest::keyClick(j.btncancel, Qt::Key_Return);
         }},
    };
    // Each gesture closed the window, so it is shown and activated again for the key events to
    // reach it.
    for (const auto& gesto : gestos) {
        janela_->show();
        Ativa();
        GravadorComAguarde gravador;
        gesto.faz(*janela_);
        EXPECT_FALSE(janela_->isVisible()) << gesto.gesto;
        EXPECT_EQ(janela_->result(), QDialog::Rejected) << gesto.gesto;
        EXPECT_TRUE(gravador.mensagens.isEmpty()) << gesto.gesto;
    }
}

// Enter in the choices presses the default "&Imprimir", which checks the dates.
TEST_F(JanelaQuadro1, EnterNasEscolhasImprime)
{
    Prepara();
    GravadorComAguarde gravador;
    // No period is chosen, so the default button's check of the dates refuses the print with the
    // empty-interval message.
    janela_->cbMesRef->setFocus(Qt::TabFocusReason);
    QTest::keyClick(janela_->cbMesRef, Qt::Key_Return);
    ASSERT_EQ(gravador.mensagens.size(), 1);
    EXPECT_EQ(gravador.mensagens[0].texto, QStringLiteral("É Necessário Informar um intervalo Válido!"));
}

} // namespace
