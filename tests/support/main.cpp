// Test main: a QApplication on the offscreen platform, so widget tests run without a display
// and engine tests get Qt's event loop, language and formats and handling of escaped errors like
// the program does.
#include "platform/IdiomaBrasileiro.h"
#include "widgets/Aplicacao.h"

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    Aplicacao app(argc, argv);
    AdotaIdiomaBrasileiro();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
