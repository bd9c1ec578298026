// Test main: a QApplication on the offscreen platform, so widget tests run without a display
// and engine tests get Qt's event loop, language and formats like the program does.
#include "platform/IdiomaBrasileiro.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    AdotaIdiomaBrasileiro();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
