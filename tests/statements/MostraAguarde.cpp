// Opens the wait window as a statement window does and runs a "work" under it that lasts until
// its standard input closes (the test ends it, or the test's end closes it): mostra_aguarde
// <png> <png2>. Once the window is open it saves the window as Qt draws it to <png> and prints
// its place on the screen ("x y width height"); while the work runs it then changes the
// window's message, saves the window again to <png2> and prints "mudou", so that a test can
// read the screen in both states while the "work" runs.
#include "statements/UAguardeVista.h"

#include <QApplication>
#include <QLabel>
#include <QPixmap>
#include <QTimer>
#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 3)
        return 2;
    QApplication aplicacao(argc, argv);
    AguardeVistaAberta aguarde;
    const QRect lugar = frmAguardeVista->geometry();
    if (!frmAguardeVista->grab().save(QString::fromLocal8Bit(argv[1])))
        return 1;
    std::printf("%d %d %d %d\n", lugar.x(), lugar.y(), lugar.width(), lugar.height());
    std::fflush(stdout);
    QTimer::singleShot(500, [&] {
        frmAguardeVista->Lmens1->setText(QStringLiteral("Lendo os lançamentos..."));
        if (!frmAguardeVista->grab().save(QString::fromLocal8Bit(argv[2])))
            std::exit(1);
        std::printf("mudou\n");
        std::fflush(stdout);
    });
    aguarde.Executa([] {
        while (std::fgetc(stdin) != EOF) {
        }
    });
    return 0;
}
