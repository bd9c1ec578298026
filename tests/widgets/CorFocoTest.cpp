// The focus colour paints the focused input control of any window and gives the one that
// loses the focus its own colour back.
#include "widgets/TCorFoco.h"
#include "widgets/TEditDataNula.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

const QColor kVerdeDinheiro(192, 220, 192);

QColor Fundo(const QWidget* controle) { return controle->palette().color(QPalette::Base); }

bool Foca(QWidget* controle)
{
    controle->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    return controle->hasFocus();
}

TEST(CorFoco, PintaOControleFocadoERestauraAoSair)
{
    TCorFoco corFoco(kVerdeDinheiro);
    QWidget janela;
    auto* layout = new QVBoxLayout(&janela);
    auto* edit = new QLineEdit;
    auto* propria = new QLineEdit;   // a control with its own palette keeps it afterwards
    QPalette amarela = propria->palette();
    amarela.setColor(QPalette::Base, Qt::yellow);
    propria->setPalette(amarela);
    auto* data = new TEditDataNula;
    auto* combo = new QComboBox;
    combo->addItems({QStringLiteral("a"), QStringLiteral("b")});
    auto* lista = new QListWidget;
    auto* arvore = new QTreeWidget;   // a list view of rows is no list box: never painted
    auto* botao = new QPushButton(QStringLiteral("ok"));
    for (QWidget* w : std::initializer_list<QWidget*>{edit, propria, data, combo, lista, arvore, botao})
        layout->addWidget(w);
    janela.show();
    janela.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&janela));

    ASSERT_TRUE(Foca(botao));   // the window gave its first edit the focus when it opened
    const QColor fundoOriginal = Fundo(edit);
    ASSERT_NE(fundoOriginal, kVerdeDinheiro);

    QWidget* controles[] = {edit, propria, data->Edit(), combo, lista};
    for (QWidget* controle : controles) {
        const QColor antes = Fundo(controle);
        ASSERT_TRUE(Foca(controle)) << controle->metaObject()->className();
        EXPECT_EQ(Fundo(controle), kVerdeDinheiro) << controle->metaObject()->className();
        ASSERT_TRUE(Foca(botao));
        EXPECT_EQ(Fundo(controle), antes) << controle->metaObject()->className();
    }
    EXPECT_EQ(Fundo(propria), QColor(Qt::yellow));
    EXPECT_FALSE(edit->testAttribute(Qt::WA_SetPalette));

    // Neither a button nor a tree of rows is painted.
    EXPECT_NE(botao->palette().color(QPalette::Button), kVerdeDinheiro);
    ASSERT_TRUE(Foca(arvore));
    EXPECT_NE(Fundo(arvore), kVerdeDinheiro);

    // Any window of the program, not only the first.
    QWidget segunda;
    auto* editSegunda = new QLineEdit(&segunda);
    segunda.show();
    segunda.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&segunda));
    ASSERT_TRUE(Foca(editSegunda));
    EXPECT_EQ(Fundo(editSegunda), kVerdeDinheiro);
}

} // namespace
