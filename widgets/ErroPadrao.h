#pragma once
// The program's default error display: what becomes of an error that an event handler does not
// handle itself. The error's own message, in an error box captioned with the program's title.
// Aplicacao applies it to every exception that leaves an event handler; a handler catches only
// to do some work of its own first (closing the wait window, restoring the cursor).

#include <exception>

void MostraErroPadrao(const std::exception& erro);

// The exception being handled, of any type, from inside a catch block: a std::exception as
// above, anything else with a fixed text, since it carries no message.
void MostraErroCorrente();
