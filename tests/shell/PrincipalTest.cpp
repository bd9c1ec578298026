// The main window: the launch token, the caption and status bar, the exit button, the
// statement menu as its child and the parameter window from the main menu.
#include "config/BaseDados.h"
#include "config/Utilitarios.h"
#include "shell/PrincipalSaude2013.h"
#include "shell/UMenuAnexos.h"
#include "statements/UParametros.h"
#include "statements/UQuadro1.h"
#include "tests/statements/JanelaModal.h"
#include "tests/statements/AmbientePrograma.h"
#include "tests/support/GravadorMensagens.h"
#include "tools/LoteInsercao.h"

#include <QFile>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QToolTip>
#include <QHelpEvent>
#include <QStatusBar>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// These default launch arguments are the token "xq", then "-", then the user name that the status
// bar shows as "Usuário: joana".
const QStringList kArgumentos{QStringLiteral("xq"), QStringLiteral("-"), QStringLiteral("joana")};

// Delivers the pending deferred deletions, so that windows closed with deleteLater are gone before
// the MDI area and the globals are checked.
void EliminaAdiados() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// The token must be exactly "xq", with matching case and no trailing space, and it must be the
// first argument; more arguments may follow it. A rejected launch shows exactly one message, and
// an accepted launch shows none.
TEST(Principal, TokenDeLancamento)
{
    const struct {
        QStringList argumentos;
        bool aceito;
    } casos[] = {
        {{}, false},
        {{QStringLiteral("XQ")}, false},
        {{QStringLiteral("xq ")}, false},
        {{QStringLiteral("-"), QStringLiteral("xq")}, false},
        {{QStringLiteral("xq")}, true},
        {kArgumentos, true},
    };
    for (const auto& caso : casos) {
        GravadorMensagens gravador;
        TFrmPrincipalSaude2013 janela(caso.argumentos);
        EXPECT_EQ(janela.FormCreate(), caso.aceito) << caso.argumentos.join(' ').toStdString();
        if (caso.aceito) {
            EXPECT_TRUE(gravador.mensagens.empty());
        } else {
            ASSERT_EQ(gravador.mensagens.size(), 1u);
            EXPECT_EQ(gravador.mensagens[0].texto,
                      QStringLiteral("Este programa só pode ser executado pelo Módulo Principal !"));
        }
    }
}

// A time of exactly midnight is dropped, leaving only the date; any other time is shown with its
// seconds.
TEST(Principal, DataHoraNosFormatosDoUsuario)
{
    EXPECT_EQ(DataHoraUsuario(QDateTime(QDate(2013, 3, 15), QTime(10, 22, 6))),
              QStringLiteral("15/03/2013 10:22:06"));
    EXPECT_EQ(DataHoraUsuario(QDateTime(QDate(2013, 3, 15), QTime(0, 0))),
              QStringLiteral("15/03/2013"));
}

// A main window over a database whose body is ClienteTeste, not yet shown.
class PrincipalComBase : public testing::Test {
protected:
    void SetUp() override
    {
        ambiente_.Base().Grava(LoteInsercao().Adiciona(ClienteTeste()));
        ambiente_.Conecta();
    }

    // FormCreate must accept the arguments before the window is shown.
    void Abre(const QStringList& argumentos = kArgumentos)
    {
        janela_ = std::make_unique<TFrmPrincipalSaude2013>(argumentos);
        ASSERT_TRUE(janela_->FormCreate());
        janela_->show();
    }

    // The MDI area that holds the main window's child windows.
    QMdiArea& Filhas() { return *janela_->AreaFilhas; }

    AmbientePrograma ambiente_;
    std::unique_ptr<TFrmPrincipalSaude2013> janela_;
};

TEST_F(PrincipalComBase, BarraDeStatusELegenda)
{
    // VersaoPlanilha is cleared first, so that the check further down shows that opening the
    // window sets it.
    VersaoPlanilha.clear();
    Abre();
    EXPECT_EQ(janela_->PaineisStatus[0]->text(), QString());
    EXPECT_EQ(janela_->PaineisStatus[1]->text(), ClienteTeste().CLNT1);
    EXPECT_EQ(janela_->PaineisStatus[2]->text(), QStringLiteral("Usuário: joana"));
    EXPECT_EQ(janela_->PaineisStatus[3]->text(), QStringLiteral("Versão: ") + VersaoExe());
    EXPECT_EQ(janela_->PaineisStatus[4]->text(), QStringLiteral("Tellurim"));
    EXPECT_EQ(VersaoPlanilha, QStringLiteral(" - Planilha Saúde Versão 07.03.2013"));
    // No "Pelorin2013.exe" in the program folder: the design caption stays.
    EXPECT_EQ(janela_->windowTitle(), QStringLiteral("Módulo de Saúde - {PCASP}"));
}

TEST_F(PrincipalComBase, PaineisDeStatusNaoSeSobrepoemEmJanelaEstreita)
{
    // The long user name makes the user panel give way as the window narrows.
    Abre({QStringLiteral("xq"), QStringLiteral("-"), QStringLiteral("maria.aparecida.de.souza.lima")});
    const int minimas[] = {127, 300, 150, 120, 50};
    for (const int largura : {1280, 900, 560, 300}) {
        janela_->resize(largura, 500);
        // Processes pending events so that the status bar lays its panels out at the new width.
        QTest::qWait(0);   // the status bar lays its panels out
        // The panels must run from left to right without overlapping: each one starts at or after
        // the previous one's right edge plus one, and the last one ends within the bar.
        int anterior = janela_->statusBar()->contentsRect().left();
        for (int i = 0; i < 5; ++i) {
            const QLabel& painel = *janela_->PaineisStatus[i];
            EXPECT_GE(painel.x(), anterior) << largura << " painel " << i;
            anterior = painel.geometry().right() + 1;
            // Wide enough for all: each panel at least its width, its text whole.
            if (largura == 1280) {
                EXPECT_GE(painel.width(), minimas[i]) << i;
                // The text's advance must be strictly less than the content width, so the text is
                // drawn whole.
                EXPECT_LT(painel.fontMetrics().horizontalAdvance(painel.text()), painel.contentsRect().width())
                    << i;
            }
        }
        EXPECT_LE(anterior, janela_->statusBar()->width()) << largura;
    }

    // A panel that gave way shows its whole text as its tooltip.
    const QLabel& usuario = *janela_->PaineisStatus[2];
    // The loop ends at 300 pixels, where the user panel must be narrower than its text; this is
    // the precondition for the tooltip check.
    ASSERT_LT(usuario.contentsRect().width(), usuario.fontMetrics().horizontalAdvance(usuario.text()));
    // The ToolTip help event is sent straight to the panel, as hovering the mouse would send it.
    QHelpEvent dica(QEvent::ToolTip, QPoint(5, 5), usuario.mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(janela_->PaineisStatus[2], &dica);
    EXPECT_EQ(QToolTip::text(), QStringLiteral("Usuário: maria.aparecida.de.souza.lima"));
    // Hiding the tooltip keeps it from carrying over into later tests.
    QToolTip::hideText();
}

TEST_F(PrincipalComBase, SemTerceiroArgumento)
{
    // With only the token given, the user panel keeps its label followed by an empty name.
    Abre({QStringLiteral("xq")});
    EXPECT_EQ(janela_->PaineisStatus[2]->text(), QStringLiteral("Usuário: "));
}

TEST_F(PrincipalComBase, LegendaComADataDoPrograma)
{
    // The modification time of a program file in the program folder drives the caption.
    const QString programa = ambiente_.Pasta().Escreve("Pelorin2013.exe", "programa");
    QFile arquivo(programa);
    // The file is opened because setFileTime needs an open file.
    ASSERT_TRUE(arquivo.open(QIODevice::ReadWrite));
    // Seconds are kept to two, as on the users' file systems.
    ASSERT_TRUE(arquivo.setFileTime(QDateTime(QDate(2013, 3, 15), QTime(10, 22, 7)),
                                    QFileDevice::FileModificationTime));
    arquivo.close();
    Abre();
    // The time 10:22:07 appears as 10:22:06, and the caption reads "Módulo Saúde" rather than the
    // design caption's "Módulo de Saúde", followed by the program's version.
    EXPECT_EQ(janela_->windowTitle(),
              QStringLiteral("Módulo Saúde - {PCASP} - Atualizado dia 15/03/2013 10:22:06 - Versão : ") +
                  VersaoExe());
}

TEST_F(PrincipalComBase, SairSemMenuFechaOPrograma)
{
    Abre();
    // With no child window open, the exit button closes the main window itself.
    QTest::mouseClick(janela_->SpeedButton1, Qt::LeftButton);
    EXPECT_FALSE(janela_->isVisible());
}

TEST_F(PrincipalComBase, SairComMenuFechaSoOMenu)
{
    Abre();
    // The statements button opens the menu as the only MDI child, maximized, and sets the global
    // FrmMenuAnexos.
    QTest::mouseClick(janela_->SpeedButton9, Qt::LeftButton);
    ASSERT_NE(FrmMenuAnexos, nullptr);
    ASSERT_EQ(Filhas().subWindowList().size(), 1);
    EXPECT_TRUE(Filhas().subWindowList()[0]->isMaximized());

    // The first exit click closes only the menu; the deferred deletion is delivered before the
    // child list is counted and the global is checked for null.
    QTest::mouseClick(janela_->SpeedButton1, Qt::LeftButton);
    EliminaAdiados();
    EXPECT_TRUE(janela_->isVisible());
    EXPECT_TRUE(Filhas().subWindowList().isEmpty());
    EXPECT_EQ(FrmMenuAnexos, nullptr);

    // With no child left, the same button now closes the program.
    QTest::mouseClick(janela_->SpeedButton1, Qt::LeftButton);
    EXPECT_FALSE(janela_->isVisible());
}

TEST_F(PrincipalComBase, AltDSelecionaAPrimeiraLinhaQueEnterOuEspacoAbre)
{
    Abre();
    for (const Qt::Key tecla : {Qt::Key_Return, Qt::Key_Space}) {
        SCOPED_TRACE(tecla);
        // Active again once the statement window closed.
        janela_->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(janela_.get()));
        // Through the window, as the system delivers keys: the shortcut map sees it.
        QTest::keyClick(janela_->windowHandle(), Qt::Key_D, Qt::AltModifier);
        ASSERT_TRUE(QTest::qWaitFor([] { return FrmMenuAnexos && FrmMenuAnexos->isVisible(); }, 5000));
        QTreeWidget* lista = FrmMenuAnexos->ListView1;
        // The menu must be visible, its list must hold the focus, and row 0 must be both the
        // current row and the only selected row.
        ASSERT_TRUE(QTest::qWaitFor([lista] { return QApplication::focusWidget() == lista; }, 5000));
        EXPECT_EQ(lista->currentItem(), lista->topLevelItem(0));
        EXPECT_EQ(lista->selectedItems(), QList<QTreeWidgetItem*>{lista->topLevelItem(0)});

        // The reject closes the statement window that the key opened; afterwards row 0 must be
        // ticked.
        AoAbrirModal<TFrmQuadro1> sai([](TFrmQuadro1* quadro) { quadro->reject(); });
        QTest::keyClick(lista, tecla);
        EXPECT_TRUE(sai.Executou());
        EXPECT_EQ(lista->topLevelItem(0)->checkState(0), Qt::Checked);
    }
}

TEST_F(PrincipalComBase, SegundoCliqueEmDemonstrativosDeixaUmMenuSemMarcas)
{
    Abre();
    QTest::mouseClick(janela_->SpeedButton9, Qt::LeftButton);
    TFrmMenuAnexos* primeiro = FrmMenuAnexos;
    ASSERT_NE(primeiro, nullptr);
    // Row "01" opened and left: it is ticked.
    AoAbrirModal<QDialog> sai([](QDialog* quadro) { quadro->reject(); });
    primeiro->ListView1->setCurrentItem(primeiro->ListView1->topLevelItem(0));
    primeiro->ListView1Click();
    ASSERT_TRUE(sai.Executou());
    ASSERT_EQ(primeiro->ListView1->topLevelItem(0)->checkState(0), Qt::Checked);

    // A second click replaces the menu: once the deferred deletions are delivered, one child
    // remains, the global points to it, and none of its rows is ticked, so the tick from the first
    // menu is not carried over.
    QTest::mouseClick(janela_->SpeedButton9, Qt::LeftButton);
    EliminaAdiados();
    ASSERT_EQ(Filhas().subWindowList().size(), 1);
    // qobject_cast yields null if the child's widget is not a menu, and the assertion that follows
    // catches that.
    auto* menu = qobject_cast<TFrmMenuAnexos*>(Filhas().subWindowList()[0]->widget());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(FrmMenuAnexos, menu);
    for (int i = 0; i < menu->ListView1->topLevelItemCount(); ++i)
        EXPECT_EQ(menu->ListView1->topLevelItem(i)->checkState(0), Qt::Unchecked) << i;
}

TEST_F(PrincipalComBase, ParametrosPeloMenuPrincipal)
{
    Abre();
    // Button1 closes the parameter window. After it closes, the global frmParamentros is null and
    // LeChaveQuadro2 returns "O".
    AoAbrirModal<TfrmParamentros> sair([](TfrmParamentros* janela) { janela->Button1->click(); });
    janela_->ConfiguraoparaoQuadro21->trigger();
    EXPECT_TRUE(sair.Executou());
    EXPECT_EQ(frmParamentros, nullptr);
    EXPECT_EQ(LeChaveQuadro2(), QStringLiteral("O"));
}

} // namespace
