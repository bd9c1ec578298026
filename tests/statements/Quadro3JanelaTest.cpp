// The Quadro 3 window where it differs from the family: its caption, size, title and help
// topic; both checks and the generator's variables before the wait window; no refresh of the
// revenue codes; the Quadro 3 generator, its unit's variables and the report's labels; over
// fiscal-year databases built per test.
#include "statements/UClasseEnsinoQuadro3.h"
#include "statements/UQuadro3.h"
#include "tests/statements/ApoioJanelaQuadro.h"
#include "tests/support/PastaTemporaria.h"
#include "tools/LoteInsercao.h"
#include "widgets/TPainelGradiente.h"

#include <QFile>
#include <QLabel>
#include <QToolButton>

namespace {

LancamentoDiario Despesa(QDate dia, const char* conta, double debito, double credito)
{
    return LancamentoDiario{.DATAE = dia, .BALCO = conta, .FONGRUPO = "01", .VINGRUPO = "310", .VINCODIGO = "000",
                            .DEBIT = debito, .CREDI = credito, .CDFUNCAO = "10", .CDSUBFUNCAO = "301",
                            .CDCATEC = "3.3.90.30.00"};
}

// An initial appropriation and a payment of one typical subfunction, and a commitment of an
// atypical one; the last posting is of 15 March.
const std::vector<LancamentoDiario> kDiario = {
    Despesa(QDate(2013, 1, 2), "522110100", 1500000.00, 0),
    Despesa(QDate(2013, 3, 15), "622130400", 0, 1234567.89),
    LancamentoDiario{.DATAE = QDate(2013, 2, 10), .BALCO = "622130100", .FONGRUPO = "01", .VINGRUPO = "310",
                     .VINCODIGO = "000", .CREDI = 98765.43, .CDFUNCAO = "10", .CDSUBFUNCAO = "122",
                     .CDCATEC = "3.1.90.01.00"},
};

// A Quadro 3 window over a database with the body of ClienteTeste and kDiario as its journal.
class JanelaQuadro3 : public JanelaQuadroTeste<TFrmQuadro3> {
protected:
    void Prepara()
    {
        ambiente_.Base().Grava(LoteInsercao()
                                   .Adiciona(ClienteTeste())
                                   .Adiciona(Receita{.CODRE = QStringLiteral("1112.02.00.00"),
                                                     .NOMRE = QStringLiteral("IPTU"), .CODRENUMERO = QString()})
                                   .Adiciona(Subfuncao{.SUBFUNCAO = "301", .NOME = "Atenção Básica"})
                                   .Adiciona(kDiario));
        Abre();
    }
};

TEST_F(JanelaQuadro3, LegendaTamanhoTituloEAjuda)
{
    Prepara();
    EXPECT_EQ(janela_->objectName(), QStringLiteral("FrmQuadro3"));
    EXPECT_EQ(janela_->windowTitle(), QStringLiteral("QUADRO 3"));
    EXPECT_EQ(janela_->size(), QSize(486, 308));
    EXPECT_EQ(janela_->PnTitulo->height(), 45);
    EXPECT_EQ(janela_->PnTitulo->Legenda()->text(),
              QStringLiteral("Despesas Orçamentárias com Recursos Próprios e Vinculados\n"
                             "do Exercício e de Exercícios Anteriores"));
    EXPECT_TRUE(TituloCabeNoPainel(*janela_));
    EXPECT_FALSE(janela_->spHelp->isVisible());
    EXPECT_TRUE(janela_->Relatorio.ppShape2.visivel);

    // The help button, could it be reached, opens the window's topic: a stand-in viewer on
    // PATH records what it is given (whole, by a rename).
    PastaTemporaria visualizador;
    const QString registro = visualizador.Caminho() + "argumento.txt";
    const QByteArray destino = registro.toUtf8();
    QFile::setPermissions(visualizador.Escreve("xchm", "#!/bin/sh\nprintf '%s' \"$1\" > \"" + destino + ".tmp\" && mv \"" +
                                                           destino + ".tmp\" \"" + destino + "\"\n"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", visualizador.Caminho().toUtf8() + ":" + path);
    const QString ajuda = ambiente_.Pasta().Escreve("TAVO_HELP_ENSINO.chm", "ITSF");
    janela_->spHelpClick();
    qputenv("PATH", path);
    EXPECT_TRUE(QTest::qWaitFor([&registro] { return QFile::exists(registro); }, 60000));
    EXPECT_EQ(visualizador.Le("argumento.txt"), (ajuda + "::/IDH_Topic20.htm").toUtf8());
}

TEST_F(JanelaQuadro3, AoMostrarLeAnoEVersao)
{
    VersaoPlanilha = QStringLiteral(" - Planilha Saúde Versão 07.03.2013");
    UQuadro3::AnoExercicio.clear();
    UClasseEnsinoQuadro3::Exercicio.clear();
    Prepara();
    EXPECT_EQ(UQuadro3::AnoExercicio, QStringLiteral("2013"));
    EXPECT_EQ(UClasseEnsinoQuadro3::Exercicio, QStringLiteral("2013"));
    EXPECT_EQ(janela_->Relatorio.ppLabelVersao.legenda,
              QStringLiteral("Despesas com Saúde  -  (Layout de acordo com Quadro 3 - AUDESP) - "
                             "Planilha Saúde Versão 07.03.2013"));
}

// Quadro 3 checks the last posting before the wait window is shown, and a failed check
// leaves the generator's variables as they were.
TEST_F(JanelaQuadro3, UltimoLancamentoVerificadoAntesDaJanelaDeEspera)
{
    Prepara();
    ImprimeAteOUltimoLancamento({UClasseEnsinoQuadro3::Exercicio, UClasseEnsinoQuadro3::DataIni,
                                 UClasseEnsinoQuadro3::DataFim, UClasseEnsinoQuadro3::DivisorUnidade},
                                false);
}

TEST_F(JanelaQuadro3, ImpressaoEmMilReaisGeraAsDuasSecoesSobAJanelaDeEspera)
{
    Prepara();
    TFrmQuadro3& j = *janela_;
    EscolhePeriodo(j.cbMesRef, 0);
    EscolheItem(j.grUnid, 1);

    ConsultasSobAguarde consultas;
    ASSERT_TRUE(Imprime());
    EXPECT_EQ(consultas.comAguarde, std::vector<bool>(10, true));
    EXPECT_EQ(UClasseEnsinoQuadro3::DivisorUnidade, 1000);
    EXPECT_EQ(j.Relatorio.ppUnidade.legenda, QStringLiteral("R$ 1000"));
    EXPECT_EQ(j.Relatorio.ppPeriodo.legenda, QStringLiteral("Período: 01/01/2013  até  31/03/2013"));
    ASSERT_EQ(j.cdsQ3.RecordCount(), 2);
    j.cdsQ3.First();
    EXPECT_EQ(j.cdsQ3.FieldByName("SUBFUNCAO").AsString(), QStringLiteral("301"));
    EXPECT_EQ(j.cdsQ3.FieldByName("FUNCAONOME").AsString(), QStringLiteral("Atenção Básica"));
    EXPECT_EQ(j.cdsQ3.FieldByName("INICIAL").AsFloat(), 1500.00);
    EXPECT_EQ(j.cdsQ3.FieldByName("PAGO").AsFloat(), 1234.57);
    j.cdsQ3.Next();
    EXPECT_EQ(j.cdsQ3.FieldByName("QUADRO").AsInteger(), 2);
    EXPECT_EQ(j.cdsQ3.FieldByName("EMPENHADO").AsFloat(), 98.77);
}

TEST_F(JanelaQuadro3, NaoAtualizaOsCodigosNumericosDasReceitas)
{
    Prepara();
    Datas(QStringLiteral("01/01/2013"), QStringLiteral("31/03/2013"));
    ASSERT_TRUE(Imprime());
    EXPECT_EQ(ReceitasSemCodigoNumerico(), 1);
}

TEST_F(JanelaQuadro3, DuasImpressoesNaMesmaJanela)
{
    VersaoPlanilha = QStringLiteral(" - sufixo");
    Prepara();
    EscolhePeriodo(janela_->cbMesRef, 0);
    ASSERT_TRUE(Imprime());
    EXPECT_EQ(janela_->cdsQ3.RecordCount(), 2);
    Ativa();
    ASSERT_TRUE(Imprime());
    EXPECT_EQ(janela_->cdsQ3.RecordCount(), 2);
    EXPECT_EQ(janela_->Relatorio.ppLabelVersao.legenda.count(QStringLiteral(" - sufixo")), 1);
}

TEST_F(JanelaQuadro3, ErroDoBancoMostraAMensagemDoBancoESemVisualizacao)
{
    // The generator's queries are refused: the role may no longer read TABCATEC.
    ambiente_.Revoga("SELECT", "TABCATEC");
    Prepara();
    ImprimeRecusadoPeloBanco(QStringLiteral("no permission for SELECT access to TABLE TABCATEC"));
}

} // namespace
