// The wait window's opener protocol: shown and painted before the work, busy cursor during it,
// freed with the cursor restored and frmAguardeVista cleared, also when the work fails.
#include "platform/Erro.h"
#include "statements/UAguardeVista.h"

#include <QApplication>
#include <QLabel>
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

} // namespace
