#pragma once
// Keys that reach a window through the event queue, as the user's do while the program is busy:
// handled whenever the program next handles events.

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWindow>

inline void TeclaNaFila(QWindow* janela, Qt::Key tecla)
{
    QCoreApplication::postEvent(janela, new QKeyEvent(QEvent::KeyPress, tecla, Qt::NoModifier));
    QCoreApplication::postEvent(janela, new QKeyEvent(QEvent::KeyRelease, tecla, Qt::NoModifier));
}
