// The wait window's opener protocol: shown and painted before the work, busy cursor during it,
// freed with the cursor restored and frmAguardeVista cleared, also when the work fails.
#include "platform/Erro.h"
#include "statements/UAguardeVista.h"
#include "tests/support/PastaTemporaria.h"
#include "tests/support/ServidorX.h"

#include <QApplication>
#include <QLabel>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

struct Observado {
    bool existia = false;
    bool visivel = false;
    bool cursorOcupado = false;
};

Observado ObservaDuranteOTrabalho()
{
    Observado o;
    o.existia = frmAguardeVista != nullptr;
    o.visivel = o.existia && frmAguardeVista->isVisible();
    o.cursorOcupado = QApplication::overrideCursor() &&
                      QApplication::overrideCursor()->shape() == Qt::BusyCursor;
    return o;
}

TEST(AguardeVista, ExisteDuranteOTrabalhoESomeDepois)
{
    Observado durante;
    {
        AguardeVistaAberta aguarde;
        durante = ObservaDuranteOTrabalho();
        EXPECT_EQ(frmAguardeVista->lblCaption->text(), QStringLiteral("Aguarde..."));
        EXPECT_EQ(frmAguardeVista->Lmens1->text(), QStringLiteral("..."));
        EXPECT_EQ(frmAguardeVista->size(), QSize(400, 100));
    }
    EXPECT_TRUE(durante.existia);
    EXPECT_TRUE(durante.visivel);
    EXPECT_TRUE(durante.cursorOcupado);
    EXPECT_EQ(frmAguardeVista, nullptr);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(AguardeVista, TrabalhoQueFalhaTambemLiberaAJanela)
{
    bool erroChegou = false;
    try {
        AguardeVistaAberta aguarde;
        throw ErroBancoDados(QStringLiteral("Column unknown"));
    } catch (const ErroBancoDados&) {
        erroChegou = true;
        // The window is gone before the error is shown to the user.
        EXPECT_EQ(frmAguardeVista, nullptr);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
    EXPECT_TRUE(erroChegou);
}

// On a real X server, with no window manager: while the work holds the user-interface thread,
// the screen shows the whole window as Qt draws it, not what was behind it.
TEST(AguardeVista, NaTelaEstaInteiraEnquantoOTrabalhoCorre)
{
    ServidorX servidor;
    ASSERT_TRUE(servidor.Ativo()) << "Xvfb não iniciou";
    PastaTemporaria pasta;
    const QString desenho = pasta.Caminho() + "janela.png";
    QProcess programa;
    programa.setProcessEnvironment(servidor.Ambiente());
    programa.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    programa.start(QCoreApplication::applicationDirPath() + "/mostra_aguarde", {desenho});
    ASSERT_TRUE(programa.waitForReadyRead(60000));
    const QStringList lugar = QString::fromLatin1(programa.readLine()).split(' ');
    ASSERT_EQ(lugar.size(), 4);
    const QImage tela = servidor.CapturaTela();
    ASSERT_FALSE(tela.isNull());
    EXPECT_EQ(programa.state(), QProcess::Running);   // the "work" is still running

    const QImage esperado = QImage(desenho).convertToFormat(QImage::Format_RGB32);
    const QRect janela(lugar[0].toInt(), lugar[1].toInt(), lugar[2].toInt(), lugar[3].toInt());
    ASSERT_EQ(janela.size(), QSize(400, 100));
    ASSERT_EQ(esperado.size(), janela.size());
    ASSERT_TRUE(tela.rect().contains(janela));
    const QImage naTela = tela.copy(janela);
    int iguais = 0;
    for (int y = 0; y < naTela.height(); ++y)
        for (int x = 0; x < naTela.width(); ++x)
            iguais += naTela.pixel(x, y) == esperado.pixel(x, y);
    EXPECT_EQ(iguais, naTela.width() * naTela.height());
    programa.kill();
    programa.waitForFinished(60000);
}

} // namespace
