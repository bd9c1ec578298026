#pragma once
// The program's application object. Every event, and so every slot a user action sets off,
// is dispatched through it: an exception that leaves a handler, whatever its type, is shown
// with the default error display and the program goes on. Letting it cross Qt's event loop
// would end the program.

#include <QApplication>

class Aplicacao : public QApplication {
public:
    Aplicacao(int& argc, char** argv) : QApplication(argc, argv) {}

    bool notify(QObject* destino, QEvent* evento) override;
};
