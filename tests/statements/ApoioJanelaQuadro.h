#pragma once
// What the statement window tests share: the message recorder and the query recorder that note
// whether the wait window was up, the user's gestures on the period and unit controls, and a
// fixture holding the window over a fiscal-year database built for the test.

#include "config/BaseDados.h"
#include "platform/Mensagens.h"
#include "statements/TFrmQuadroBase.h"
#include "statements/UAguardeVista.h"
#include "tests/statements/AmbientePrograma.h"
#include "tests/statements/GravadorConsultas.h"
#include "tests/statements/JanelaModal.h"
#include "tests/support/Despacho.h"
#include "widgets/TEditDataNula.h"
#include "widgets/TGrupoRadio.h"
#include "widgets/TPainelGradiente.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

inline const QString kMensagemUltimoLancamento = QStringLiteral(
    "A data final informada para calculo do relatório é maior que a ultima data encontrada nos \r"
    "lançamentos do Diário AUDESP, esse quadro só poderá ser gerado no período informado após \r"
    "efetuar os lançamentos de rotina para o mesmo período!");

// Records each message with whether the wait window was up when it was shown.
class GravadorComAguarde : public ExibidorMensagens {
public:
    GravadorComAguarde() : anterior_(ExibidorAtual()) { DefineExibidorMensagens(this); }
    ~GravadorComAguarde() override { DefineExibidorMensagens(anterior_); }
    void Mostra(const QString& texto, const QString&, IconeMensagem) override
    {
        mensagens.append({texto, frmAguardeVista != nullptr});
    }

    struct Mensagem {
        QString texto;
        bool comAguarde;
    };
    QList<Mensagem> mensagens;

private:
    ExibidorMensagens* anterior_;
};

// Notes for each of the generators' queries whether the wait window was up.
class ConsultasSobAguarde : public GravadorConsultas {
public:
    std::vector<bool> comAguarde;

protected:
    void AoConsultar() override { comAguarde.push_back(frmAguardeVista != nullptr); }
};

// A click on the item's button, where the user clicks it.
inline void EscolheItem(TGrupoRadio* grupo, int indice)
{
    QRadioButton* item = grupo->Item(indice);
    QTest::mouseClick(item, Qt::LeftButton, {}, QPoint(6, item->height() / 2));
}

// The period chosen from the list, as the user chooses it.
inline void EscolhePeriodo(QComboBox* lista, int indice)
{
    lista->setCurrentIndex(indice);
    Despacha([lista, indice] { emit lista->activated(indice); });
}

inline QStringList Itens(const QComboBox* lista)
{
    QStringList itens;
    for (int i = 0; i < lista->count(); ++i)
        itens << lista->itemText(i);
    return itens;
}

// The title is whole inside its panel: its lines need no more room than the label has.
inline bool TituloCabeNoPainel(const TFrmQuadroBase& janela)
{
    const QLabel* titulo = janela.PnTitulo->Legenda();
    const QSize precisa = titulo->fontMetrics().size(0, titulo->text());
    return precisa.width() <= titulo->width() && precisa.height() <= titulo->height();
}

// The revenue rows of the connected year without a digits-only code: a print that refreshes
// the codes leaves none.
inline int ReceitasSemCodigoNumerico()
{
    dm->qrAtualiza.Close();
    dm->qrAtualiza.SetSQL("SELECT COUNT(*) AS N FROM RECTAB WHERE CODRENUMERO IS NULL");
    dm->qrAtualiza.Open();
    return dm->qrAtualiza.FieldByName("N").AsInteger();
}

// A statement window over the database of `ambiente_`: the test fills the database, then
// calls Abre().
template <class Janela>
class JanelaQuadroTeste : public testing::Test {
protected:
    // Connects the data module to the filled database and shows the window, active.
    void Abre()
    {
        ambiente_.Conecta();
        janela_ = std::make_unique<Janela>();
        janela_->show();
        Ativa();
    }

    // The window active again, as it is for the user once a preview has closed.
    void Ativa()
    {
        janela_->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(janela_.get()));
    }

    void Datas(const QString& inicio, const QString& fim)
    {
        janela_->qzDataIni->Edit()->setText(inicio);
        janela_->qzDataFim->Edit()->setText(fim);
    }

    // Presses "&Imprimir"; a preview that opens is closed at once.
    bool Imprime()
    {
        AoAbrirModal<QWidget> fechaVisualizacao([](QWidget* visualizacao) { visualizacao->close(); },
                                                [this](QWidget* janela) {
                                                    return janela != janela_.get() && janela != frmAguardeVista;
                                                });
        QTest::mouseClick(janela_->BtnImprimir, Qt::LeftButton);
        return fechaVisualizacao.Executou();
    }

    // A print of the first quarter that the database refuses: its own message, containing
    // `mensagemBanco`, shown once the wait window is gone; no preview, the cursor restored and
    // the report's period label as it was.
    void ImprimeRecusadoPeloBanco(const QString& mensagemBanco)
    {
        janela_->Relatorio.ppPeriodo.legenda = QStringLiteral("anterior");
        GravadorComAguarde gravador;
        Datas(QStringLiteral("01/01/2013"), QStringLiteral("31/03/2013"));
        EXPECT_FALSE(Imprime());
        ASSERT_EQ(gravador.mensagens.size(), 1);
        EXPECT_TRUE(gravador.mensagens[0].texto.contains(mensagemBanco)) << gravador.mensagens[0].texto.toStdString();
        EXPECT_FALSE(gravador.mensagens[0].comAguarde);
        EXPECT_EQ(frmAguardeVista, nullptr);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(janela_->Relatorio.ppPeriodo.legenda, QStringLiteral("anterior"));
    }

    // Prints from 1 January to 31 March, which the journal's last posting of 15 March covers,
    // and to 30 April, which it does not. The first writes the period and the unit into
    // `gerador` and previews. The second shows the last-posting message, under the wait
    // window when `verificaSobAguarde`, puts the focus on the end date, previews nothing and
    // leaves `gerador` as it was. Both leave no wait window and the cursor restored.
    void ImprimeAteOUltimoLancamento(const VariaveisGerador& gerador, bool verificaSobAguarde)
    {
        const struct {
            const char* fim;
            bool passa;
        } casos[] = {{"31/03/2013", true}, {"30/04/2013", false}};
        for (const auto& caso : casos) {
            SCOPED_TRACE(caso.fim);
            GravadorComAguarde gravador;
            gerador.DataFim = QStringLiteral("intocada");
            gerador.DivisorUnidade = 7;
            Ativa();
            Datas(QStringLiteral("01/01/2013"), QString::fromLatin1(caso.fim));
            const bool visualizou = Imprime();
            EXPECT_EQ(frmAguardeVista, nullptr);
            EXPECT_EQ(QApplication::overrideCursor(), nullptr);
            if (caso.passa) {
                EXPECT_TRUE(gravador.mensagens.isEmpty());
                EXPECT_TRUE(visualizou);
                EXPECT_EQ(gerador.DataIni, QStringLiteral("'01.01.2013'"));
                EXPECT_EQ(gerador.DataFim, QStringLiteral("'31.03.2013'"));
                EXPECT_EQ(gerador.DivisorUnidade, 1);
            } else {
                ASSERT_EQ(gravador.mensagens.size(), 1);
                EXPECT_EQ(gravador.mensagens[0].texto, kMensagemUltimoLancamento);
                EXPECT_EQ(gravador.mensagens[0].comAguarde, verificaSobAguarde);
                EXPECT_FALSE(visualizou);
                EXPECT_EQ(QApplication::focusWidget(), janela_->qzDataFim->Edit());
                EXPECT_EQ(gerador.DataFim, QStringLiteral("intocada"));
                EXPECT_EQ(gerador.DivisorUnidade, 7);
            }
        }
    }

    // A print refused at its dates before anything runs: an impossible date typed in either
    // field, or a period whose end precedes its start. After a first print of the first
    // quarter, each case shows its one message with no wait window, keeps the typed texts,
    // puts the focus on the field at fault (the start for a reversed period), runs no
    // generator query and leaves the row tables (`linhas`: their row counts) and the report's
    // period label as the first print left them.
    void DatasRecusadasAntesDeConsultar(const std::function<std::vector<int>()>& linhas)
    {
        Datas(QStringLiteral("01/01/2013"), QStringLiteral("31/03/2013"));
        ASSERT_TRUE(Imprime());
        const std::vector<int> linhasAntes = linhas();
        const QString legendaAntes = janela_->Relatorio.ppPeriodo.legenda;
        const auto invertido = [](const char* inicio, const char* fim) {
            return QStringLiteral("A data final (%1) é anterior à data inicial (%2). Informe um período cuja data "
                                  "final seja igual ou posterior à inicial.")
                .arg(QLatin1String(fim), QLatin1String(inicio));
        };
        const auto impossivel = [](const char* campo, const char* texto) {
            return QStringLiteral("O campo %1 contém \"%2\", que não é uma data válida. Digite uma data existente "
                                  "no formato dd/mm/aaaa.")
                .arg(QLatin1String(campo), QLatin1String(texto));
        };
        const struct {
            const char* inicio;
            const char* fim;
            QString mensagem;
            TEditDataNula* foco;
        } casos[] = {
            {"31/12/2013", "01/01/2013", invertido("31/12/2013", "01/01/2013"), janela_->qzDataIni},
            {"01/04/2013", "31/03/2013", invertido("01/04/2013", "31/03/2013"), janela_->qzDataIni},
            {"31/02/2013", "31/03/2013", impossivel("Data inicial", "31/02/2013"), janela_->qzDataIni},
            {"01/01/2013", "00/00/0000", impossivel("Data final", "00/00/0000"), janela_->qzDataFim},
            // An impossible date is told before a reversed order it would make.
            {"31/02/2013", "01/01/2013", impossivel("Data inicial", "31/02/2013"), janela_->qzDataIni},
        };
        for (const auto& caso : casos) {
            SCOPED_TRACE(std::string(caso.inicio) + " - " + caso.fim);
            Ativa();
            for (const auto& [campo, texto] : {std::pair{janela_->qzDataIni, caso.inicio}, std::pair{janela_->qzDataFim, caso.fim}}) {
                campo->Edit()->setFocus();
                campo->Edit()->selectAll();
                QTest::keyClicks(campo->Edit(), QString::fromLatin1(texto));
            }
            janela_->grUnid->setFocus();
            EXPECT_EQ(janela_->qzDataIni->Texto(), QString::fromLatin1(caso.inicio));
            EXPECT_EQ(janela_->qzDataFim->Texto(), QString::fromLatin1(caso.fim));

            GravadorComAguarde gravador;
            ConsultasSobAguarde consultas;
            EXPECT_FALSE(Imprime());
            ASSERT_EQ(gravador.mensagens.size(), 1);
            EXPECT_EQ(gravador.mensagens[0].texto, caso.mensagem);
            EXPECT_FALSE(gravador.mensagens[0].comAguarde);
            EXPECT_EQ(QApplication::focusWidget(), caso.foco->Edit());
            EXPECT_EQ(consultas.textos, std::vector<std::string>{});
            EXPECT_EQ(frmAguardeVista, nullptr);
            EXPECT_EQ(linhas(), linhasAntes);
            EXPECT_EQ(janela_->Relatorio.ppPeriodo.legenda, legendaAntes);
        }
    }

    AmbientePrograma ambiente_;
    std::unique_ptr<Janela> janela_;
};
