/*
 * Checks that the Qt message presenter shows a modal QMessageBox with the given text, caption,
 * mapped icon and a single button. A zero-delay timer, queued before the blocking call, runs
 * inside the box's own event loop. It copies what the box shows and then closes it, so the call
 * returns.
 */
#include "widgets/ExibidorMensagensQt.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

namespace {

// What the box showed; achou stays false when no QMessageBox was the active modal widget when the
// timer fired.
struct CaixaVista {
    QString texto, titulo;
    QMessageBox::Icon icone = QMessageBox::NoIcon;
    QList<QAbstractButton*> botoes;
    bool achou = false;
};

// Shows the message through the presenter and, once the box is up, records what it shows and
// presses its OK button.
CaixaVista mostra(const QString& texto, const QString& titulo, IconeMensagem icone)
{
    CaixaVista vista;
    // vista is captured by reference; this is sound because Mostra blocks until the box closes,
    // and vista outlives the lambda's run.
    QTimer::singleShot(0, [&vista] {
        auto* caixa = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!caixa)
            return;
        // Aggregate assignment in field order, setting achou to true only when a box was found.
        vista = {caixa->text(), caixa->windowTitle(), caixa->icon(), caixa->buttons(), true};
        // Clicking OK ends the box's event loop, which lets exibidor.Mostra return.
        caixa->button(QMessageBox::Ok)->click();
    });
    ExibidorMensagensQt exibidor;
    exibidor.Mostra(texto, titulo, icone);
    return vista;
}

TEST(ExibidorMensagensQt, ShowsTextCaptionIconAndOneOkButton)
{
    struct Caso {
        IconeMensagem icone;
        QMessageBox::Icon esperado;
    };
    // Each IconeMensagem is paired with the QMessageBox icon it must map to; Nenhum must give no
    // icon at all.
    for (const Caso& caso : {Caso{IconeMensagem::Aviso, QMessageBox::Warning},
                             Caso{IconeMensagem::Erro, QMessageBox::Critical},
                             Caso{IconeMensagem::Informacao, QMessageBox::Information},
                             Caso{IconeMensagem::Pergunta, QMessageBox::Question},
                             Caso{IconeMensagem::Nenhum, QMessageBox::NoIcon}}) {
        const CaixaVista vista = mostra("Texto", QString::fromUtf8("Atenção"), caso.icone);
        ASSERT_TRUE(vista.achou);
        EXPECT_EQ(vista.texto, "Texto");
        EXPECT_EQ(vista.titulo, QString::fromUtf8("Atenção"));
        EXPECT_EQ(vista.icone, caso.esperado);
        // Exactly one button, the OK that the timer clicks.
        EXPECT_EQ(vista.botoes.size(), 1);
    }
}

TEST(ExibidorMensagensQt, CarriageReturnsBecomeLineBreaks)
{
    // Both a "\r\n" pair and a lone "\r" each become a single "\n": "um\rdois\r\ntrês\r" gives
    // "um\ndois\ntrês\n".
    EXPECT_EQ(mostra("um\rdois\r\ntrês\r", "T", IconeMensagem::Aviso).texto, QString::fromUtf8("um\ndois\ntrês\n"));
}

} // namespace
