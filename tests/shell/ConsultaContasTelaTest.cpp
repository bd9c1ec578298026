// The account inquiry on the screen most of its users have, 1366 x 768 (the offscreen platform
// configured so by the test's environment): at the size it opens at, every column of the
// widest result lies within the grid, the amounts whole.
#include "shell/UConsultaContas.h"
#include "tests/shell/GradeConsulta.h"
#include "tests/statements/AmbientePrograma.h"

#include <QApplication>
#include <QHeaderView>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

TEST(ConsultaNaTela1366, TodasAsColunasCabemNaGradeNoTamanhoDeAbertura)
{
    ASSERT_EQ(QApplication::primaryScreen()->availableGeometry().size(), QSize(1366, 768))
        << "run through ctest, whose environment gives the offscreen platform this screen";
    AmbientePrograma ambiente;
    ambiente.Base().Grava(DiarioMaisLargo());
    ambiente.Conecta();
    TFrmConsultaContas janela;
    janela.show();
    janela.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&janela));
    const QSize abertura = janela.size();
    EXPECT_LE(abertura.width(), 1366);
    EXPECT_LE(abertura.height(), 768);

    QTest::mouseClick(janela.BitBtn1, Qt::LeftButton);
    QTableView& grade = *janela.DBGrid1;
    ASSERT_EQ(grade.model()->rowCount(), 31);
    EXPECT_EQ(janela.size(), abertura);
    grade.scrollToBottom();
    const int largura = grade.viewport()->width();
    for (int c = 0; c < grade.model()->columnCount(); ++c) {
        const QString titulo = grade.model()->headerData(c, Qt::Horizontal).toString();
        EXPECT_LE(grade.columnViewportPosition(c) + grade.columnWidth(c), largura) << titulo.toStdString();
    }
    EXPECT_EQ(grade.horizontalHeader()->offset(), 0);
    // Only the name may show cut, never a code, a date or an amount.
    for (const QString& cortado : TextosCortados(grade))
        EXPECT_EQ(cortado, NomeMaisLargo());
}
