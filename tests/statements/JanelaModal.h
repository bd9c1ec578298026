#pragma once
// Driving modal windows from a test: the code under test opens a window with exec() and waits;
// a polling timer finds the window once it is the active modal one and acts on it.

#include <QApplication>
#include <QTimer>
#include <functional>

// Until it is destroyed, calls `acao` once with the first active modal window of class
// Janela that appears (and that `aceita` accepts), on the event loop that the window runs.
template <class Janela>
class AoAbrirModal {
public:
    explicit AoAbrirModal(std::function<void(Janela*)> acao,
                          std::function<bool(Janela*)> aceita = {})
    {
        timer_.setInterval(20);
        QObject::connect(&timer_, &QTimer::timeout, [this, acao, aceita] {
            auto* janela = qobject_cast<Janela*>(QApplication::activeModalWidget());
            if (!janela || (aceita && !aceita(janela)))
                return;
            timer_.stop();
            executou_ = true;
            acao(janela);
        });
        timer_.start();
    }

    bool Executou() const { return executou_; }

private:
    QTimer timer_;
    bool executou_ = false;
};
