// Opens the wait window as a statement window does and then holds the user-interface thread,
// as the statement's work does, without a message loop: mostra_aguarde <png>. Once the window
// is open it saves the window as Qt draws it to <png> and prints its place on the screen
// ("x y width height"), so that a test can read the screen while the "work" runs, which it does
// until its standard input closes (the test ends it, or the test's end closes it).
#include "statements/UAguardeVista.h"

#include <QApplication>
#include <QPixmap>
#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    QApplication aplicacao(argc, argv);
    AguardeVistaAberta aguarde;
    const QRect lugar = frmAguardeVista->geometry();
    if (!frmAguardeVista->grab().save(QString::fromLocal8Bit(argv[1])))
        return 1;
    std::printf("%d %d %d %d\n", lugar.x(), lugar.y(), lugar.width(), lugar.height());
    std::fflush(stdout);
    while (std::fgetc(stdin) != EOF) {
    }
    return 0;
}
