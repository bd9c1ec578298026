// The Quadro 2 window where it differs from the family: its caption, size and title; both
// checks before the wait window; no refresh of the revenue codes; the Quadro 2 generator,
// its unit's variables and the report's labels; over fiscal-year databases built per test.
#include "statements/UClasseEnsinoQuadro2.h"
#include "statements/UQuadro2.h"
#include "tests/statements/ApoioJanelaQuadro.h"
#include "tools/LoteInsercao.h"
#include "widgets/TPainelGradiente.h"

#include <QLabel>

namespace {

LancamentoDiario Lancamento(QDate dia, const char* conta, const char* codigo, double debito, double credito)
{
    return LancamentoDiario{.DATAE = dia, .BALCO = conta, .CODRE = codigo, .FONGRUPO = "05",
                            .VINGRUPO = "312", .VINCODIGO = "001", .DEBIT = debito, .CREDI = credito};
}

// A forecast and a collection of one transfer; the last posting is of 15 March. The revenue
// row's digits-only code was never refreshed.
const std::vector<LancamentoDiario> kDiario = {
    Lancamento(QDate(2013, 1, 2), "521110100", "17213300", 1200000.00, 0),
    Lancamento(QDate(2013, 3, 15), "621200000", "17213300", 0, 1234567.89),
};

// A Quadro 2 window over a database with the body of ClienteTeste and `diario` as its journal.
class JanelaQuadro2 : public JanelaQuadroTeste<TFrmQuadro2> {
protected:
    void Prepara()
    {
        ambiente_.Base().Grava(
            LoteInsercao()
                .Adiciona(ClienteTeste())
                .Adiciona(Receita{.CODRE = QStringLiteral("1721.33.00.00"),
                                  .NOMRE = QStringLiteral("Transferências do SUS"), .CODRENUMERO = QString()})
                .Adiciona(GrupoFonte{.FONGRUPO = "05", .FONGRUPODESC = "Federais - Vinculados"})
                .Adiciona(CodigoAplicacao{.VINGRUPO = "312", .VINCODIGO = "001",
                                          .VINCODIGONOME = "Saúde - Piso de Atenção Básica"})
                .Adiciona(kDiario));
        Abre();
    }
};

TEST_F(JanelaQuadro2, LegendaTamanhoETitulo)
{
    Prepara();
    EXPECT_EQ(janela_->objectName(), QStringLiteral("FrmQuadro2"));
    EXPECT_EQ(janela_->windowTitle(), QStringLiteral("QUADRO 2"));
    EXPECT_EQ(janela_->size(), QSize(428, 289));
    EXPECT_EQ(janela_->PnTitulo->height(), 29);
    EXPECT_EQ(janela_->PnTitulo->Legenda()->text(), QStringLiteral("Relatório das Receitas Vinculadas da Saúde"));
    EXPECT_TRUE(TituloCabeNoPainel(*janela_));
}

TEST_F(JanelaQuadro2, AoMostrarLeAnoOpcaoEVersao)
{
    ambiente_.Pasta().Escreve("TAVO.INI", ambiente_.Pasta().Le("TAVO.INI") + "[VAREMO]\r\nQUADRO2=C\r\n");
    VersaoPlanilha = QStringLiteral(" - Planilha Saúde Versão 07.03.2013");
    UQuadro2::AnoExercicio.clear();
    UClasseEnsinoQuadro2::Exercicio.clear();
    Prepara();
    EXPECT_EQ(UQuadro2::AnoExercicio, QStringLiteral("2013"));
    EXPECT_EQ(UClasseEnsinoQuadro2::Exercicio, QStringLiteral("2013"));
    EXPECT_EQ(OpcaoQuadro2, QStringLiteral("C"));
    EXPECT_EQ(janela_->Relatorio.ppLabelVersao.legenda,
              QStringLiteral("Receitas Vinculadas da Saúde  -  (Layout de acordo com Quadro 2 - AUDESP) - "
                             "Planilha Saúde Versão 07.03.2013"));
}

// Quadro 2 checks the last posting before the wait window is shown, and a failed check
// leaves the generator's variables as they were.
TEST_F(JanelaQuadro2, UltimoLancamentoVerificadoAntesDaJanelaDeEspera)
{
    Prepara();
    ImprimeAteOUltimoLancamento({UClasseEnsinoQuadro2::Exercicio, UClasseEnsinoQuadro2::DataIni,
                                 UClasseEnsinoQuadro2::DataFim, UClasseEnsinoQuadro2::DivisorUnidade},
                                false);
}

TEST_F(JanelaQuadro2, DataImpossivelOuPeriodoInvertidoRecusadosAntesDeConsultar)
{
    Prepara();
    DatasRecusadasAntesDeConsultar([this] { return std::vector<int>{janela_->cdsQ2.RecordCount()}; });
}

TEST_F(JanelaQuadro2, ImpressaoEmMilReaisGeraSobAJanelaDeEspera)
{
    Prepara();
    TFrmQuadro2& j = *janela_;
    EscolhePeriodo(j.cbMesRef, 0);
    const QStringList itens = Itens(j.cbMesRef);

    // Choosing the unit changes nothing on the window.
    EscolheItem(j.grUnid, 1);
    EXPECT_EQ(Itens(j.cbMesRef), itens);
    EXPECT_EQ(j.cbMesRef->currentIndex(), 0);
    EXPECT_EQ(j.PanelPeriodo->text(), QStringLiteral("Trimestre de Referência"));
    EXPECT_EQ(j.qzDataIni->Data(), QDate(2013, 1, 1));
    EXPECT_EQ(j.qzDataFim->Data(), QDate(2013, 3, 31));

    ConsultasSobAguarde consultas;
    ASSERT_TRUE(Imprime());
    EXPECT_EQ(consultas.comAguarde, std::vector<bool>(6, true));
    EXPECT_EQ(UClasseEnsinoQuadro2::DivisorUnidade, 1000);
    EXPECT_EQ(j.Relatorio.ppUnidade.legenda, QStringLiteral("R$ 1000"));
    EXPECT_EQ(j.Relatorio.ppPeriodo.legenda, QStringLiteral("Período: 01/01/2013  até  31/03/2013"));
    EXPECT_EQ(j.Relatorio.ppLblTitulo.legenda, QStringLiteral("RECEITAS VINCULADAS"));
    ASSERT_EQ(j.cdsQ2.RecordCount(), 1);
    j.cdsQ2.First();
    EXPECT_EQ(j.cdsQ2.FieldByName("PREV_INICIAL").AsFloat(), 1200.00);
    EXPECT_EQ(j.cdsQ2.FieldByName("ACUMULADO").AsFloat(), 1234.57);
}

TEST_F(JanelaQuadro2, NaoAtualizaOsCodigosNumericosDasReceitas)
{
    Prepara();
    Datas(QStringLiteral("01/01/2013"), QStringLiteral("31/03/2013"));
    ASSERT_TRUE(Imprime());
    janela_->cdsQ2.First();
    EXPECT_EQ(janela_->cdsQ2.FieldByName("NOMRE").AsString(), QString());
    EXPECT_EQ(ReceitasSemCodigoNumerico(), 1);
}

TEST_F(JanelaQuadro2, DuasImpressoesNaMesmaJanela)
{
    VersaoPlanilha = QStringLiteral(" - sufixo");
    Prepara();
    EscolhePeriodo(janela_->cbMesRef, 0);
    ASSERT_TRUE(Imprime());
    EXPECT_EQ(janela_->cdsQ2.RecordCount(), 1);
    Ativa();
    ASSERT_TRUE(Imprime());
    EXPECT_EQ(janela_->cdsQ2.RecordCount(), 1);
    EXPECT_EQ(janela_->Relatorio.ppLabelVersao.legenda.count(QStringLiteral(" - sufixo")), 1);
}

TEST_F(JanelaQuadro2, ErroDoBancoMostraAMensagemDoBancoESemVisualizacao)
{
    // The generator's queries are refused: the role may no longer read FONGRUPO.
    ambiente_.Revoga("SELECT", "FONGRUPO");
    Prepara();
    ImprimeRecusadoPeloBanco(QStringLiteral("no permission for SELECT access to TABLE FONGRUPO"));
    EXPECT_EQ(UClasseEnsinoQuadro2::DataFim, QStringLiteral("'31.03.2013'"));
}

} // namespace
