// The statement menu: its rows, the opening of a statement window per click, the rule for a
// window left behind, and the spreadsheet link.
#include "shell/UMenuAnexos.h"
#include "statements/UQuadro1.h"
#include "tests/report/ProgramaFalso.h"
#include "tests/statements/JanelaModal.h"
#include "tests/statements/AmbientePrograma.h"
#include "tests/support/GravadorMensagens.h"
#include "tools/LoteInsercao.h"
#include "widgets/TRotuloLink.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <optional>

namespace {

class MenuAnexos : public testing::Test {
protected:
    void SetUp() override
    {
        // The body's record is written before the connection opens, so that the program reads a
        // database that already holds ClienteTeste.
        ambiente_.Base().Grava(LoteInsercao().Adiciona(ClienteTeste()));
        ambiente_.Conecta();
        menu_.show();
    }

    // Returns the top-level item at row `i` of the menu's tree; the tests index rows 0 to 3.
    QTreeWidgetItem* Linha(int i) { return menu_.ListView1->topLevelItem(i); }

    // Clicks the centre of the row's rectangle in the viewport, as a user would, so that the
    // tree's own click handling runs rather than a direct call to ListView1Click; the rectangle is
    // only real because SetUp has shown the menu.
    void ClicaNaLinha(int i)
    {
        QTreeWidget* lista = menu_.ListView1;
        const QRect retangulo = lista->visualItemRect(Linha(i));
        QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, retangulo.center());
    }

    AmbientePrograma ambiente_;
    TFrmMenuAnexos menu_;
};

TEST_F(MenuAnexos, LinhasEColunas)
{
    EXPECT_EQ(menu_.windowTitle(), QStringLiteral("Relação de Quadros do Ensino"));
    QTreeWidget* lista = menu_.ListView1;
    const QStringList cabecalhos{QStringLiteral("Nº"), QStringLiteral("QUADRO"),
                                 QStringLiteral("DEMONSTRATIVO")};
    // The least widths; each column wider than its rows and title need, so that "01" does not
    // touch "QUADRO 1".
    const int larguras[] = {60, 90, 520};
    const QAbstractItemView& vista = *lista;
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(lista->headerItem()->text(c), cabecalhos[c]);
        EXPECT_GE(lista->columnWidth(c), larguras[c]);
        // The column must be at least 4 pixels wider than the widest cell text in it; this gap is
        // what keeps "01" apart from "QUADRO 1".
        EXPECT_GE(lista->columnWidth(c), vista.sizeHintForColumn(c) + 4) << c;
        // The column must also be no narrower than the header's own hint for its title.
        EXPECT_GE(lista->columnWidth(c), lista->header()->sectionSizeHint(c)) << c;
    }
    // There are four rows, numbered 01, 02, 03 and 05, each with its number, title and
    // description.
    const QStringList linhas[] = {
        {"01", "QUADRO 1", "RECEITAS DE IMPOSTOS"},
        {"02", "QUADRO 2", "RECEITAS VINCULADAS"},
        {"03", "QUADRO 3", QStringLiteral("DESPESAS ORÇAMENTÁRIAS")},
        {"05", "QUADRO 5", QStringLiteral("RESUMO DA APLICAÇÃO EM SAÚDE - RECURSOS PRÓPRIOS")},
    };
    ASSERT_EQ(lista->topLevelItemCount(), 4);
    for (int i = 0; i < 4; ++i) {
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(Linha(i)->text(c), linhas[i][c]) << i << c;
        // Every row starts unticked; only an opening ticks one.
        EXPECT_EQ(Linha(i)->checkState(0), Qt::Unchecked) << i;
    }
}

TEST_F(MenuAnexos, CliqueSemLinhaSelecionadaNaoFazNada)
{
    // The slot is called directly with no current row, so the tree is never clicked: nothing is
    // ticked and FrmQuadro1 stays null, meaning no statement window was ever created.
    menu_.ListView1Click();
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Linha(i)->checkState(0), Qt::Unchecked);
    EXPECT_EQ(FrmQuadro1, nullptr);
}

TEST_F(MenuAnexos, CadaCliqueCriaEFechaUmaJanela)
{
    // Two rounds show that a second click builds a new window instead of reaching one already
    // destroyed; each round must end with the global back at null.
    for (int vez = 0; vez < 2; ++vez) {
        QString nome;
        bool eraAGlobal = false;
        // The lambda receives the statement window that is being opened, records its name and
        // whether it is the global FrmQuadro1, and then cancels it so that the click returns.
        AoAbrirModal<TFrmQuadro1> sair([&](TFrmQuadro1* quadro) {
            nome = quadro->objectName();
            eraAGlobal = quadro == FrmQuadro1;
            quadro->btncancel->click();
        });
        ClicaNaLinha(0);
        ASSERT_TRUE(sair.Executou()) << vez;
        EXPECT_EQ(nome, QStringLiteral("FrmQuadro1"));
        EXPECT_TRUE(eraAGlobal);
        // After the cancel the global is null and no top-level widget with that name remains, so
        // the window was destroyed and not merely hidden; the row stays ticked after it closes.
        EXPECT_EQ(FrmQuadro1, nullptr);
        for (const QWidget* janela : QApplication::topLevelWidgets())
            EXPECT_NE(janela->objectName(), QStringLiteral("FrmQuadro1"));
        EXPECT_EQ(Linha(0)->checkState(0), Qt::Checked);
    }
    // Only an opening ticks a row: the user cannot tick or untick the box.
    EXPECT_FALSE(Linha(0)->flags() & Qt::ItemIsUserCheckable);
    // Opening row 0 leaves row 1 unticked.
    EXPECT_EQ(Linha(1)->checkState(0), Qt::Unchecked);
}

TEST_F(MenuAnexos, EnterOuEspacoNaLinhaSelecionadaAbreComoOClique)
{
    QTreeWidget* lista = menu_.ListView1;
    // Focus is needed so that the key clicks reach the tree's key handling.
    lista->setFocus();
    // No row selected: nothing opens.
    lista->clearSelection();
    QTest::keyClick(lista, Qt::Key_Return);
    EXPECT_EQ(Linha(0)->checkState(0), Qt::Unchecked);

    const struct {
        Qt::Key tecla;
        Qt::KeyboardModifiers modificadores;
    } teclas[] = {{Qt::Key_Return, {}}, {Qt::Key_Enter, Qt::KeypadModifier}, {Qt::Key_Space, {}}};
    for (const auto& t : teclas) {
        // Row 0 is made current again before each key, so that every key acts on a selected row.
        lista->setCurrentItem(Linha(0));
        bool abriu = false;
        AoAbrirModal<TFrmQuadro1> sair([&](TFrmQuadro1* quadro) {
            abriu = true;
            quadro->btncancel->click();
        });
        QTest::keyClick(lista, t.tecla, t.modificadores);
        EXPECT_TRUE(abriu) << t.tecla;
        EXPECT_EQ(FrmQuadro1, nullptr) << t.tecla;
        EXPECT_EQ(Linha(0)->checkState(0), Qt::Checked) << t.tecla;
    }
    // The arrows still only move the selection.
    QTest::keyClick(lista, Qt::Key_Down);
    EXPECT_EQ(lista->currentItem(), Linha(1));
    EXPECT_EQ(Linha(1)->checkState(0), Qt::Unchecked);
}

TEST_F(MenuAnexos, JanelaDeixadaPorUmaAberturaAnteriorEUsada)
{
    // The global is left holding a window, as an earlier opening might leave it; the click must
    // show that very window and still set the global back to null afterwards.
    FrmQuadro1 = new TFrmQuadro1;
    TFrmQuadro1* deixada = FrmQuadro1;
    TFrmQuadro1* mostrada = nullptr;
    AoAbrirModal<TFrmQuadro1> sair([&](TFrmQuadro1* quadro) {
        mostrada = quadro;
        quadro->reject();
    });
    ClicaNaLinha(0);
    ASSERT_TRUE(sair.Executou());
    EXPECT_EQ(mostrada, deixada);
    EXPECT_EQ(FrmQuadro1, nullptr);
}

TEST_F(MenuAnexos, LinkEAjudaAbremAPlanilha)
{
    QList<QUrl> abertos;
    // The address opener is replaced by one that records each URL and reports success. It is reset
    // with {} before the assertions, so a failed assertion cannot leave the recorder in place.
    DefineAbridorEndereco([&](const QUrl& url) {
        abertos.append(url);
        return true;
    });
    QTest::mouseClick(menu_.RzURLLabel1, Qt::LeftButton);
    QTest::mouseClick(menu_.spHelp, Qt::LeftButton);
    DefineAbridorEndereco({});
    ASSERT_EQ(abertos.size(), 2);
    // The link and the help button open the same address; only its path is pinned, not its host or
    // scheme.
    EXPECT_EQ(abertos[0], abertos[1]);
    EXPECT_EQ(abertos[0].path(),
              QStringLiteral("/sites/default/files/demonstrativo_da_saude__-__2013_-_versao_07.03.2013.xls"));
    EXPECT_EQ(menu_.RzURLLabel1->text(),
              QStringLiteral("Clique aqui para fazer download da Planilha disponibilizada no site "
                             "da AUDESP [Versao 07.03.2013.xls]"));
}

TEST_F(MenuAnexos, LinkSemNavegadorDizComoResolver)
{
    // The message's prefix is built from the label's own address, so the expected text follows
    // whatever URL the label holds.
    const QString inicio = "Não foi possível abrir o endereço \"" + menu_.RzURLLabel1->Endereco().toDisplayString() +
                           "\" no navegador: ";
    const QString semNavegador = inicio + "nenhum navegador pôde ser iniciado. Instale um navegador e defina-o como o "
                                          "navegador padrão do sistema, ou copie o endereço acima para o seu navegador.";
    const struct {
        const char* caso;
        const char* script;   // none: no xdg-open installed
        QString mensagem;
    } casos[] = {
        // What xdg-open says where no desktop names a browser and none is found.
        {"no browser", "echo 'xdg-open: no method available for opening the address' >&2; exit 3",
         semNavegador + "\n\nDetalhe: xdg-open: no method available for opening the address"},
        {"browser fails", "echo 'Error: no DISPLAY environment variable specified' >&2; exit 4",
         semNavegador + "\n\nDetalhe: Error: no DISPLAY environment variable specified"},
        {"no xdg-open", nullptr,
         inicio + "o programa \"xdg-open\", que entrega endereços ao navegador, não está instalado. Instale o pacote "
                  "xdg-utils e um navegador, ou copie o endereço acima para o seu navegador."},
    };
    // Each case installs either a fake xdg-open that runs the case's script or hides xdg-open
    // altogether. The optionals let only one of them exist, and it is destroyed at the end of the
    // round.
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        std::optional<ProgramaFalso> xdgOpen;
        std::optional<ProgramaAusente> semXdgOpen;
        if (caso.script)
            xdgOpen.emplace("xdg-open", QString::fromLatin1(caso.script));
        else
            semXdgOpen.emplace("xdg-open");
        GravadorMensagens gravador;
        QTest::mouseClick(menu_.RzURLLabel1, Qt::LeftButton);
        // The message appears only after the external program has answered, so the test waits up
        // to 20 seconds for the recorder to catch it.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !gravador.mensagens.empty(); }, 20000));
        EXPECT_EQ(gravador.mensagens[0].texto, caso.mensagem);
        EXPECT_EQ(gravador.mensagens[0].icone, IconeMensagem::Erro);
    }
}

} // namespace
