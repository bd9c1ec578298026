#pragma once
// Cancels the work under the wait window as the user does: while the window is up and `pronto`
// holds (polled from the window's own loop every 20 ms), once, by Escape through the event
// queue or by a click on "Cancelar", and times the cancel from that moment.

#include "statements/UAguardeVista.h"
#include "tests/support/TeclaNaFila.h"

#include <QElapsedTimer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

class CancelaAguarde {
public:
    enum Como { PorEscape, PorBotao };

    explicit CancelaAguarde(Como como, std::function<bool()> pronto = [] { return true; })
    {
        sondagem_.setInterval(20);
        QObject::connect(&sondagem_, &QTimer::timeout, [this, como, pronto = std::move(pronto)] {
            if (!frmAguardeVista || desdeOCancelamento_.isValid() || !pronto())
                return;
            desdeOCancelamento_.start();
            if (como == PorEscape)
                TeclaNaFila(frmAguardeVista->windowHandle(), Qt::Key_Escape);
            else
                QTest::mouseClick(frmAguardeVista->btnCancelar, Qt::LeftButton);
        });
        sondagem_.start();
    }

    bool Cancelou() const { return desdeOCancelamento_.isValid(); }
    qint64 MsDesdeOCancelamento() const { return desdeOCancelamento_.elapsed(); }

private:
    QTimer sondagem_;
    QElapsedTimer desdeOCancelamento_;
};
