// The Quadro 5 window where it differs from the family: its caption, sizeable border and title;
// both checks before the wait window; three row tables emptied and filled by the three parts;
// the work dataset bound to the year's connection; the generator units' variables and the
// report's labels; over fiscal-year databases built per test.
#include "statements/UClasseEnsinoQuadro1.h"
#include "statements/UClasseEnsinoQuadro3.h"
#include "statements/UClasseEnsinoQuadro5.h"
#include "statements/UQuadro5.h"
#include "tests/statements/ApoioJanelaQuadro.h"
#include "tools/LoteInsercao.h"
#include "widgets/TPainelGradiente.h"

#include <QLabel>
#include <QToolButton>

namespace {

LancamentoDiario Receita(QDate dia, const char* conta, const char* codigo, double debito, double credito)
{
    return LancamentoDiario{.DATAE = dia, .BALCO = conta, .CODRE = codigo, .DEBIT = debito, .CREDI = credito};
}

LancamentoDiario Despesa(QDate dia, const char* conta, double debito, double credito)
{
    return LancamentoDiario{.DATAE = dia, .BALCO = conta, .FONGRUPO = "01", .VINGRUPO = "310", .DEBIT = debito,
                            .CREDI = credito, .CDFUNCAO = "10", .CDSUBFUNCAO = "301", .CDCATEC = "3.3.90.39.00"};
}

// The tax forecast and collection, and a health appropriation and commitment; the last posting
// is of 15 June.
const std::vector<LancamentoDiario> kDiario = {
    Receita(QDate(2013, 1, 2), "521110100", "11120200", 1500000.00, 0),
    Receita(QDate(2013, 2, 10), "621200000", "11120200", 0, 412345.67),
    Receita(QDate(2013, 2, 10), "621200000", "17220101", 0, 587654.33),
    Despesa(QDate(2013, 1, 2), "522110100", 400000.00, 0),
    Despesa(QDate(2013, 6, 15), "622130100", 0, 150000.00),
};

class JanelaQuadro5 : public JanelaQuadroTeste<TFrmQuadro5> {
protected:
    void Prepara()
    {
        ambiente_.Base().Grava(LoteInsercao().Adiciona(ClienteTeste()).Adiciona(kDiario));
        Abre();
    }

    std::vector<int> Linhas() const
    {
        return {janela_->cdsQ5A.RecordCount(), janela_->cdsQ5B.RecordCount(), janela_->cdsQ5C.RecordCount()};
    }
};

TEST_F(JanelaQuadro5, LegendaBordaRedimensionavelETitulo)
{
    Prepara();
    TFrmQuadro5& j = *janela_;
    EXPECT_EQ(j.objectName(), QStringLiteral("FrmQuadro5"));
    EXPECT_EQ(j.windowTitle(), QStringLiteral("QUADRO 5"));
    EXPECT_EQ(j.size(), QSize(413, 284));
    const Qt::WindowFlags flags = j.windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::WindowSystemMenuHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::MSWindowsFixedSizeDialogHint));
    EXPECT_NE(j.minimumSize(), j.maximumSize());
    EXPECT_EQ(j.PnTitulo->Legenda()->text(), QStringLiteral("Aplicação dos Recursos Próprios em Saúde"));
    EXPECT_TRUE(TituloCabeNoPainel(j));
    EXPECT_FALSE(j.spHelp->isVisible());
    EXPECT_TRUE(j.BtnImprimir->isDefault());
}

TEST_F(JanelaQuadro5, AoMostrarLeOAnoParaAUnidadeDoQuadro5)
{
    VersaoPlanilha = QStringLiteral(" - Planilha Saúde Versão 07.03.2013");
    UQuadro5::AnoExercicio.clear();
    UClasseEnsinoQuadro5::Exercicio.clear();
    Prepara();
    EXPECT_EQ(UQuadro5::AnoExercicio, QStringLiteral("2013"));
    EXPECT_EQ(UClasseEnsinoQuadro5::Exercicio, QStringLiteral("2013"));
    EXPECT_EQ(janela_->Relatorio.ppLabelVersao.legenda,
              QStringLiteral("Aplicação dos Recursos Próprios em Saúde  -  (Layout de acordo com Quadro 5 - AUDESP)"
                             " - Planilha Saúde Versão 07.03.2013"));
}

TEST_F(JanelaQuadro5, UltimoLancamentoVerificadoAntesDaJanelaDeEspera)
{
    Prepara();
    GravadorComAguarde gravador;
    UClasseEnsinoQuadro5::DataFim = QStringLiteral("intocada");
    Datas(QStringLiteral("01/07/2013"), QStringLiteral("30/09/2013"));
    EXPECT_FALSE(Imprime());
    ASSERT_EQ(gravador.mensagens.size(), 1);
    EXPECT_EQ(gravador.mensagens[0].texto, kMensagemUltimoLancamento);
    EXPECT_FALSE(gravador.mensagens[0].comAguarde);
    EXPECT_EQ(QApplication::focusWidget(), janela_->qzDataFim->Edit());
    EXPECT_EQ(UClasseEnsinoQuadro5::DataFim, QStringLiteral("intocada"));
    EXPECT_FALSE(janela_->cdsQ5A.Active());
}

// The first print defines and fills the three tables under the wait window, with the period
// and unit passed on to the Quadro 1 and Quadro 3 units; the second empties them first.
TEST_F(JanelaQuadro5, DataImpossivelOuPeriodoInvertidoRecusadosAntesDeConsultar)
{
    Prepara();
    DatasRecusadasAntesDeConsultar([this] { return Linhas(); });
}

TEST_F(JanelaQuadro5, DuasImpressoesEmMilReais)
{
    Prepara();
    // The work dataset unbound, as another statement could have left it.
    dm->sqlClasse.SetSQLConnection(nullptr);
    EscolheItem(janela_->grUnid, 1);
    Datas(QStringLiteral("01/04/2013"), QStringLiteral("30/06/2013"));
    {
        ConsultasSobAguarde consultas;
        ASSERT_TRUE(Imprime());
        // Quadro 1 for parts A and B, Quadro 3 for part C.
        EXPECT_EQ(consultas.comAguarde, std::vector<bool>(15 + 15 + 10, true));
    }
    EXPECT_EQ(frmAguardeVista, nullptr);
    EXPECT_EQ(dm->sqlClasse.SQLConnection(), &dm->Conexao);
    EXPECT_EQ(Linhas(), std::vector<int>({3, 1, 4}));
    for (const auto& [dataIni, dataFim, divisor] :
         {std::tuple(UClasseEnsinoQuadro5::DataIni, UClasseEnsinoQuadro5::DataFim, UClasseEnsinoQuadro5::DivisorUnidade),
          std::tuple(UClasseEnsinoQuadro1::DataIni, UClasseEnsinoQuadro1::DataFim, UClasseEnsinoQuadro1::DivisorUnidade),
          std::tuple(UClasseEnsinoQuadro3::DataIni, UClasseEnsinoQuadro3::DataFim,
                     UClasseEnsinoQuadro3::DivisorUnidade)}) {
        EXPECT_EQ(dataIni, QStringLiteral("'01.04.2013'"));
        EXPECT_EQ(dataFim, QStringLiteral("'30.06.2013'"));
        EXPECT_EQ(divisor, 1000);
    }
    // 15 % of the 1,000,000.00 collected, in thousands.
    EXPECT_EQ(UClasseEnsinoQuadro5::BaseArrecadada, 1000.00);
    janela_->cdsQ5B.First();
    EXPECT_EQ(janela_->cdsQ5B.FieldByName("VALOR2").AsFloat(), 150.00);
    EXPECT_EQ(janela_->Relatorio.ppUnidade.legenda, QStringLiteral("R$ 1000"));
    EXPECT_EQ(janela_->Relatorio.ppPeriodo.legenda, QStringLiteral("Período: 01/04/2013  até  30/06/2013"));

    Ativa();
    ASSERT_TRUE(Imprime());
    EXPECT_EQ(Linhas(), std::vector<int>({3, 1, 4}));
}

TEST_F(JanelaQuadro5, ErroNaParteCMostraAMensagemDoBancoESemVisualizacao)
{
    // Part C's Quadro 3 queries are refused: the role may no longer read the budget lines.
    ambiente_.Revoga("SELECT", "DESDIS");
    Prepara();
    ImprimeRecusadoPeloBanco(QStringLiteral("no permission for SELECT access to TABLE DESDIS"));
    // Parts A and B had run; their rows stay until the next print empties them.
    EXPECT_EQ(Linhas(), std::vector<int>({3, 1, 0}));
}

} // namespace
