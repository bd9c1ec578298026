#pragma once
// The wait for a program of the system (the print queue's `lp`) from a window: a program that
// ends at once is waited for as any call is; one that takes longer gets a modal window that says
// what is waited for and offers "Cancelar" (the button, or Escape), while the window's loop runs
// so that every window of the program stays painted.

#include "platform/ProgramaExterno.h"

#include <QPointer>
#include <QString>

class QWidget;

class EsperaComCancelar : public EsperaPrograma {
public:
    // `texto`: what is waited for, as the modal window says it.
    EsperaComCancelar(QWidget* janela, QString texto);
    Fim Aguarda(QProcess& processo, int limiteMs) override;

private:
    QPointer<QWidget> janela_;
    QString texto_;
};
