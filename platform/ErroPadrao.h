#pragma once
// The program's default error display: what becomes of an error that an event handler does not
// handle itself. The error's own message, in an error box captioned with the program's title.
// A handler connected to a signal is connected through Protegido, which applies it before
// control goes back to Qt; Aplicacao applies it to whatever else leaves an event handler. A
// handler catches only to do some work of its own first (closing the wait window, restoring the
// cursor). It lives with the message interface, below every window layer (the statement windows,
// the widgets and the report's preview), so that all of them go through this one boundary.

#include <concepts>
#include <exception>
#include <functional>
#include <utility>

void MostraErroPadrao(const std::exception& erro);

// The exception being handled, of any type, from inside a catch block: a std::exception as
// above, anything else with a fixed text, since it carries no message.
void MostraErroCorrente();

// A signal's handler as it is connected: an exception must not unwind through Qt's signal
// machinery (the sender's own clean-up would be skipped, and Qt does not allow it), so the
// handler's error is shown here with the default display. Its call operator takes only the
// signal's arguments the handler accepts, so a handler of none connects to a signal of several.
template <typename Manipulador>
class Protegido {
public:
    explicit Protegido(Manipulador manipulador) : manipulador_(std::move(manipulador)) {}

    template <typename... Argumentos>
        requires std::invocable<Manipulador&, Argumentos...>
    void operator()(Argumentos&&... argumentos)
    {
        try {
            std::invoke(manipulador_, std::forward<Argumentos>(argumentos)...);
        } catch (...) {
            MostraErroCorrente();
        }
    }

private:
    Manipulador manipulador_;
};
