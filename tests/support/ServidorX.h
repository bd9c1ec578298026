#pragma once
// A private X server (Xvfb) on a display number it finds free, for the tests that must see what reaches
// a real screen or what the program does when its display goes away. The screen is read back
// with xwd, the X server's own window dump.

#include <QImage>
#include <QProcess>
#include <QString>

class ServidorX {
public:
    // Starts Xvfb with one screen of 800 x 600 pixels, 24 bits, and waits until it answers.
    ServidorX();
    ~ServidorX();   // ends it
    ServidorX(const ServidorX&) = delete;
    ServidorX& operator=(const ServidorX&) = delete;

    bool Ativo() const { return !tela_.isEmpty(); }
    // The display name, ":N".
    const QString& Tela() const { return tela_; }
    // An environment for a program that is to run on this display through Qt's X11 platform.
    QProcessEnvironment Ambiente() const;
    // The screen's pixels as the X server holds them now; a null image when xwd fails.
    QImage CapturaTela() const;
    // Ends the server now: its clients lose the display.
    void Termina();

private:
    QProcess xvfb_;
    QString tela_;
};
