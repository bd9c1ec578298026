// The Quadro 3 window where it differs from the family: its caption, size, title and help
// topic; both checks and the generator's variables before the wait window; no refresh of the
// revenue codes; the Quadro 3 generator, its unit's variables and the report's labels; over
// fiscal-year databases built per test.
#include "report/preview/JanelaPrevia.h"
#include "statements/UClasseEnsinoQuadro3.h"
#include "statements/UQuadro3.h"
#include "tests/statements/ApoioJanelaQuadro.h"
#include "tests/statements/CancelaAguarde.h"
#include "tests/statements/TabelaDemorada.h"
#include "tests/support/PastaTemporaria.h"
#include "tests/support/ServidorX.h"
#include "tests/support/TeclaNaFila.h"
#include "tools/ExecutorIsql.h"
#include "tools/LoteInsercao.h"
#include "tools/ServidorFirebird.h"
#include "widgets/TPainelGradiente.h"

#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QProcess>
#include <QToolButton>
#include <atomic>
#include <csignal>
#include <optional>
#include <thread>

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

// A Quadro 3 window over a database with the body of ClienteTeste and kDiario as its journal,
// opened by the embedded engine or through the Firebird server `servidor`.
class JanelaQuadro3 : public JanelaQuadroTeste<TFrmQuadro3> {
protected:
    void Prepara(const QString& servidor = QString())
    {
        Preenche();
        if (!servidor.isEmpty())
            ambiente_.ServidoPor(servidor);
        Abre();
    }

    void Preenche()
    {
        ambiente_.Base().Grava(LoteInsercao()
                                   .Adiciona(ClienteTeste())
                                   .Adiciona(Receita{.CODRE = QStringLiteral("1112.02.00.00"),
                                                     .NOMRE = QStringLiteral("IPTU"), .CODRENUMERO = QString()})
                                   .Adiciona(Subfuncao{.SUBFUNCAO = "301", .NOME = "Atenção Básica"})
                                   .Adiciona(kDiario));
    }
};

// Closes every preview that opens, as the user would, and counts them.
class ContaVisualizacoes {
public:
    ContaVisualizacoes()
    {
        timer_.setInterval(20);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            auto* previa = qobject_cast<JanelaPrevia*>(QApplication::activeModalWidget());
            if (!previa || previa == ultima_)
                return;
            ultima_ = previa;
            ++vezes;
            previa->close();
        });
        timer_.start();
    }

    int vezes = 0;

private:
    QTimer timer_;
    QPointer<JanelaPrevia> ultima_;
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

TEST_F(JanelaQuadro3, DataImpossivelOuPeriodoInvertidoRecusadosAntesDeConsultar)
{
    Prepara();
    DatasRecusadasAntesDeConsultar([this] { return std::vector<int>{janela_->cdsQ3.RecordCount()}; });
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

// Enter pressed again and Escape, waiting in the queue when "Imprimir" starts its work: the wait
// window, modal, takes them, so the statement is generated and previewed once and its window
// stays open.
TEST_F(JanelaQuadro3, TeclasNaFilaDuranteAGeracaoNaoImprimemDeNovoNemFecham)
{
    Prepara();
    Datas(QStringLiteral("01/01/2013"), QStringLiteral("31/03/2013"));
    ContaVisualizacoes visualizacoes;
    ConsultasSobAguarde consultas;
    for (const Qt::Key tecla : {Qt::Key_Return, Qt::Key_Return, Qt::Key_Escape})
        TeclaNaFila(janela_->windowHandle(), tecla);
    QTest::mouseClick(janela_->BtnImprimir, Qt::LeftButton);
    QTest::qWait(100);   // whatever would still be queued
    EXPECT_EQ(visualizacoes.vezes, 1);
    EXPECT_EQ(consultas.textos.size(), 10u);
    EXPECT_TRUE(janela_->isVisible());
    EXPECT_EQ(janela_->cdsQ3.RecordCount(), 2);
}

// The economic categories become a view that takes minutes to compute: Quadro 3's queries that
// name them run that long.
void CategoriasDemoradas(const BaseExercicio& base)
{
    TabelaDemorada(base, QStringLiteral("TABCATEC"), QStringLiteral("CATEC, NOME"),
                   QStringLiteral("CAST('3.3.90.30.00' AS VARCHAR(12)), CAST('Material de Consumo' AS VARCHAR(60))"));
}

// On the embedded engine, a generation that would take minutes: "Cancelar" ends it within a
// second, the user is told and nothing is previewed; the database answers again at once.
TEST_F(JanelaQuadro3, GeracaoDemoradaCanceladaNoMotorEmbutido)
{
    Preenche();
    CategoriasDemoradas(ambiente_.Base());
    Abre();
    Datas(QStringLiteral("01/01/2013"), QStringLiteral("31/03/2013"));
    GravadorComAguarde gravador;
    ContaVisualizacoes visualizacoes;
    QElapsedTimer desdeAJanela;
    {
        const CancelaAguarde cancela(CancelaAguarde::PorBotao, [&] {
            if (!desdeAJanela.isValid())
                desdeAJanela.start();
            return desdeAJanela.elapsed() >= 300;   // the batch's statements under way
        });
        QTest::mouseClick(janela_->BtnImprimir, Qt::LeftButton);
        ASSERT_TRUE(cancela.Cancelou());
        EXPECT_LT(cancela.MsDesdeOCancelamento(), 1000);
    }
    ASSERT_EQ(gravador.mensagens.size(), 1);
    EXPECT_EQ(gravador.mensagens[0].texto,
              QStringLiteral("A geração do quadro foi cancelada. Nenhum relatório foi emitido."));
    EXPECT_EQ(visualizacoes.vezes, 0);
    EXPECT_EQ(ReceitasSemCodigoNumerico(), 1);
}

// A logout takes the display away in the middle of a generation whose statements would take
// minutes, early in it or later: the program ends within three seconds, by its own exit and
// with the code its end gave it (the toolkit's 1 for the lost display, or 128 + SIGHUP from
// the display's watch), without touching what its exit frees (the sanitizers' build reports
// that on standard error), and its database is free for the next program.
TEST_F(JanelaQuadro3, TelaQueSomeNaGeracaoTerminaOProgramaComABaseLivre)
{
    Preenche();
    CategoriasDemoradas(ambiente_.Base());
    // The program folder, where the configuration is, is the program file's own.
    const QString programa = ambiente_.Pasta().Caminho() + "gera_quadro3";
    ASSERT_TRUE(QFile::copy(QCoreApplication::applicationDirPath() + "/gera_quadro3", programa));
    for (const char* msNaGeracao : {"300", "1000", "2000"}) {
        SCOPED_TRACE(msNaGeracao);
        ServidorX tela;
        ASSERT_TRUE(tela.Ativo()) << "Xvfb não iniciou";
        QProcess processo;
        processo.setProcessEnvironment(tela.Ambiente());
        processo.start(programa, {QString::fromLatin1(msNaGeracao)});
        ASSERT_TRUE(processo.waitForStarted(5000));
        QElapsedTimer espera;
        espera.start();
        while (!processo.canReadLine() && processo.state() == QProcess::Running && espera.elapsed() < 60000)
            processo.waitForReadyRead(100);
        ASSERT_EQ(processo.readLine().trimmed(), QByteArray("gerando"))
            << processo.readAllStandardError().toStdString();

        QElapsedTimer desdeATela;
        desdeATela.start();
        tela.Termina();
        const bool terminou = processo.waitForFinished(10000);
        const qint64 ms = desdeATela.elapsed();
        if (!terminou) {
            processo.kill();
            processo.waitForFinished(5000);
        }
        const QString erros = QString::fromLocal8Bit(processo.readAllStandardError());
        EXPECT_TRUE(terminou);
        EXPECT_LT(ms, 3000);
        EXPECT_EQ(processo.exitStatus(), QProcess::NormalExit);
        EXPECT_TRUE(processo.exitCode() == 1 || processo.exitCode() == 128 + SIGHUP) << processo.exitCode();
        // Memory used after it was freed, undefined behaviour, a failed assertion (a mutex
        // destroyed while held); not the leak check, whose findings at an exit with the display
        // gone are the system libraries' own.
        for (const char* falha : {"ERROR: AddressSanitizer", "runtime error:", "Assertion"})
            EXPECT_FALSE(erros.contains(QLatin1String(falha))) << erros.toStdString();
        EXPECT_NO_THROW(ExecutaIsql("CONNECT " + LiteralSql(ambiente_.Base().Caminho()) + " USER 'SYSDBA';\n"));
    }
}

// Stops the Firebird server process (SIGSTOP) when the generator, on its work thread, makes its
// `chamada`-th read (a query or a batch of them, which runs side by side on the extra
// attachments): that read and every later one then wait on a server that never answers.
class ParaOServidorNaLeitura : public DataProvider {
public:
    ParaOServidorNaLeitura(ServidorFirebird& servidor, int chamada) : servidor_(servidor), chamada_(chamada)
    {
        dm->cdsClasse.SetProvider(this);
    }
    ~ParaOServidorNaLeitura() override { dm->cdsClasse.SetProvider(&dm->dspClasee); }

    void FetchAll(const QString& commandText, std::vector<FieldDef>& defs,
                  std::vector<std::vector<Value>>& rows) override
    {
        Conta();
        dm->dspClasee.FetchAll(commandText, defs, rows);
    }

    std::vector<ResultadoComando> FetchAllLote(const std::vector<QString>& commandTexts) override
    {
        Conta();
        return dm->dspClasee.FetchAllLote(commandTexts);
    }

    std::atomic<bool> parado{false};
    std::atomic<int> chamadas{0};

private:
    void Conta()
    {
        if (++chamadas == chamada_) {
            servidor_.Para();
            parado = true;
        }
    }

    ServidorFirebird& servidor_;
    const int chamada_;
};

class JanelaQuadro3NoServidor : public JanelaQuadro3 {
protected:
    // A server whose attachments keep page caches of their own, so that the statement's queries
    // run side by side there, on the extra attachments too.
    void SetUp() override
    {
        servidor_.emplace("SuperClassic");
        if (!servidor_->Ativo())
            GTEST_SKIP() << "no private Firebird server: " << servidor_->Motivo().toStdString();
    }

    std::optional<ServidorFirebird> servidor_;
};

// The server stops answering in the middle of the generation, its statements running on the
// connection and on the extra attachments, open already or being opened; the user cancels with
// Escape or with "Cancelar". Within a second the wait window is gone and the user told; no
// preview, the window as before "Imprimir". The next "Imprimir", the server still stopped,
// makes the connection that the cancel closed anew under the wait window, and is cancelled as
// quickly. Once the server answers again, the next print is whole.
TEST_F(JanelaQuadro3NoServidor, GeracaoCanceladaComOServidorParado)
{
    Prepara(servidor_->Host());
    const auto imprimeECancela = [this](CancelaAguarde::Como como, const std::function<bool()>& pronto) {
        Ativa();
        janela_->Relatorio.ppPeriodo.legenda = QStringLiteral("anterior");
        GravadorComAguarde gravador;
        ContaVisualizacoes visualizacoes;
        {
            const CancelaAguarde cancela(como, pronto);
            QTest::mouseClick(janela_->BtnImprimir, Qt::LeftButton);
            ASSERT_TRUE(cancela.Cancelou());
            EXPECT_LT(cancela.MsDesdeOCancelamento(), 1000);
        }
        ASSERT_EQ(gravador.mensagens.size(), 1);
        EXPECT_EQ(gravador.mensagens[0].texto,
                  QStringLiteral("A geração do quadro foi cancelada. Nenhum relatório foi emitido."));
        EXPECT_FALSE(gravador.mensagens[0].comAguarde);
        EXPECT_EQ(visualizacoes.vezes, 0);
        EXPECT_EQ(frmAguardeVista, nullptr);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        EXPECT_TRUE(janela_->isVisible());
        EXPECT_EQ(janela_->Relatorio.ppPeriodo.legenda, QStringLiteral("anterior"));
    };
    const struct {
        const char* caso;
        CancelaAguarde::Como como;
        bool anexosAbertos;   // by a whole print before; otherwise the batch opens them
    } casos[] = {
        {"Escape, anexos abertos", CancelaAguarde::PorEscape, true},
        {"Cancelar, anexos abrindo", CancelaAguarde::PorBotao, false},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        Datas(QStringLiteral("01/01/2013"), QStringLiteral("31/03/2013"));
        Ativa();
        ASSERT_TRUE(Imprime());
        if (std::thread::hardware_concurrency() > 1) {
            ASSERT_GT(dm->Conexao.AnexosExtras(), 0);
        }
        if (!caso.anexosAbertos)
            dm->FechaConexoes();   // the print's first query connects again, while the server answers
        {
            ParaOServidorNaLeitura para(*servidor_, 1);
            imprimeECancela(caso.como, [&] { return para.parado.load(); });
        }
        QElapsedTimer desdeAJanela;
        imprimeECancela(caso.como, [&] {
            if (!desdeAJanela.isValid())
                desdeAJanela.start();
            return desdeAJanela.elapsed() >= 300;   // the connection being made
        });
        servidor_->Continua();
    }
    Ativa();
    ASSERT_TRUE(Imprime());
    EXPECT_EQ(janela_->cdsQ3.RecordCount(), 2);
}

} // namespace
