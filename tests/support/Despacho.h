#pragma once
// Calling a handler the way a user's action reaches it: as an event the application
// dispatches. An error the handler lets escape then goes to the application's default error
// display, as in the program, instead of into the test.

#include <QCoreApplication>
#include <QObject>
#include <functional>

// Runs `acao` as a queued call delivered through the application's dispatch, and returns
// once it has run.
inline void Despacha(const std::function<void()>& acao)
{
    QObject destino;
    QMetaObject::invokeMethod(&destino, acao, Qt::QueuedConnection);
    QCoreApplication::sendPostedEvents(&destino, QEvent::MetaCall);
}
