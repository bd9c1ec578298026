// The whole road of one statement, driven as the user drives it: the main window on the
// demonstration year, "&Demonstrativos", the row of Quadro 1, the first quarter, "&Imprimir",
// the preview, an export to PDF; the PDF's text holds the statement's title, period, unit and
// grand total.
#include "report/FormatoExibicao.h"
#include "report/preview/JanelaPrevia.h"
#include "shell/PrincipalSaude2013.h"
#include "shell/UMenuAnexos.h"
#include "statements/UQuadro1.h"
#include "tests/statements/AmbientePrograma.h"
#include "tests/statements/JanelaModal.h"
#include "widgets/TGrupoRadio.h"

#include <QComboBox>
#include <QProcess>
#include <QRegularExpression>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

QString TextoDoPdf(const QString& arquivo)
{
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), arquivo, QStringLiteral("-")});
    if (!pdftotext.waitForFinished(30000))
        return {};
    return QString::fromUtf8(pdftotext.readAllStandardOutput());
}

// The grand total of the last generation: ACUMULADO of the row "TOTAL DE RECEITAS".
double TotalGeral(TClientDataSet& cdsQ1)
{
    for (cdsQ1.First(); !cdsQ1.Eof(); cdsQ1.Next())
        if (cdsQ1.FieldByName(QStringLiteral("SEQ")).AsInteger() == 50)
            return cdsQ1.FieldByName(QStringLiteral("ACUMULADO")).AsFloat();
    return -1;
}

TEST(FluxoCompleto, DoMenuAoPdfDoQuadro1)
{
    AmbientePrograma ambiente;
    ambiente.Base().PreencheDemonstracao();
    ambiente.Conecta();
    const QString pdf = ambiente.Pasta().Caminho() + QStringLiteral("quadro1.pdf");

    TFrmPrincipalSaude2013 principal({QStringLiteral("xq"), QStringLiteral("-"), QStringLiteral("ana")});
    ASSERT_TRUE(principal.FormCreate());
    principal.showMaximized();
    QTest::mouseClick(principal.SpeedButton9, Qt::LeftButton);
    ASSERT_NE(FrmMenuAnexos, nullptr);

    int paginas = 0;
    AoAbrirModal<JanelaPrevia> previa([&](JanelaPrevia* janela) {
        paginas = janela->TotalPaginas();
        janela->Exporta(FormatoExportacao::Pdf, pdf);
        janela->close();
    });
    double total = -1;
    AoAbrirModal<TFrmQuadro1> quadro1([&](TFrmQuadro1* janela) {
        QRadioButton* trimestre = janela->RadioPeriodo->Item(0);
        QTest::mouseClick(trimestre, Qt::LeftButton, {}, QPoint(6, trimestre->height() / 2));
        janela->cbMesRef->setCurrentIndex(0);
        emit janela->cbMesRef->activated(0);
        QTest::mouseClick(janela->BtnImprimir, Qt::LeftButton);   // returns when the preview closes
        total = TotalGeral(janela->cdsQ1);
        QTest::mouseClick(janela->btncancel, Qt::LeftButton);
    });

    QTreeWidget* lista = FrmMenuAnexos->ListView1;
    QTest::mouseClick(lista->viewport(), Qt::LeftButton, {},
                      lista->visualItemRect(lista->topLevelItem(0)).center());

    ASSERT_TRUE(quadro1.Executou());
    ASSERT_TRUE(previa.Executou());
    EXPECT_EQ(FrmQuadro1, nullptr);
    EXPECT_EQ(FrmMenuAnexos->ListView1->topLevelItem(0)->checkState(0), Qt::Checked);
    EXPECT_GE(paginas, 1);
    ASSERT_GT(total, 0);

    const QString texto = TextoDoPdf(pdf);
    // The text extractor keeps words and lines, not the width of the gaps between words.
    EXPECT_TRUE(texto.contains(QRegularExpression(QStringLiteral("Receitas de Impostos +R\\$ 1\n"))))
        << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("Base de Cálculo para Aplicação em Saúde")));
    EXPECT_TRUE(texto.contains(
        QRegularExpression(QStringLiteral("Período: +01/01/2013 +até +31/03/2013\n"))));
    const QString linhaTotal = texto.section(QStringLiteral("TOTAL DE RECEITAS"), 1).section('\n', 0, 0);
    EXPECT_TRUE(linhaTotal.contains(FormataNumero(total, QStringLiteral("#,0.00;-#,0.00"))))
        << linhaTotal.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("Planilha Saúde Versão 07.03.2013")));
}

} // namespace
