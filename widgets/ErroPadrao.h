#pragma once
// The program's default error display: what an event handler does with an error it does not
// handle itself. The error's own message, in an error box captioned with the program's title.

#include <exception>

void MostraErroPadrao(const std::exception& erro);

// Runs `acao`; an error it raises is shown by MostraErroPadrao. True when it ran to the end.
template <typename Acao>
bool ExecutaProtegido(Acao&& acao)
{
    try {
        acao();
        return true;
    } catch (const std::exception& erro) {
        MostraErroPadrao(erro);
        return false;
    }
}
