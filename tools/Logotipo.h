#pragma once
// The demonstration body's logo: a coat-of-arms-like shield with the body's initials.

#include <QByteArray>
#include <QString>

// A PNG image of a few kilobytes. Drawing the initials needs the fonts of a QGuiApplication
// (offscreen is enough); without one it raises Erro.
QByteArray LogotipoPng(const QString& iniciais);
