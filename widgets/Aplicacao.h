#pragma once
// The program's application object. Every event is dispatched through it: an exception that
// leaves an event handler (an overridden event function, a queued call, a timer), whatever its
// type, is shown with the default error display and the program goes on. Letting it cross Qt's
// event loop would end the program. Handlers connected to signals catch their own errors
// before Qt's signal machinery is crossed (Protegido, in ErroPadrao.h).

#include <QApplication>

class Aplicacao : public QApplication {
public:
    Aplicacao(int& argc, char** argv) : QApplication(argc, argv) {}

    bool notify(QObject* destino, QEvent* evento) override;
};
