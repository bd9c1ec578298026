#pragma once
// How the program ends when told to from outside: SIGTERM (a service stop, a logout), SIGINT
// (Ctrl+C) and SIGHUP (the session gone), and an exit that skips the main routine's clean-up
// (the toolkit ends the process when the display goes away).
//
// The Firebird client library installs handlers for SIGINT and SIGTERM at its first attachment
// that shut the attachments down and leave the process running; and a signal that lands on one
// of the embedded engine's threads can leave the engine spinning when the database is closed.
// So these signals are blocked in every thread of the process and taken by a thread of this
// module alone. That thread asks the main loop to end with the code 128 + the signal's number,
// and interrupts the running database statements, again and again, so that a statement in
// progress on the user-interface thread ends with an error and the loop gets its turn; the
// program then closes its windows and connections as usual. A process that has not ended a few
// seconds later ends at once, with that code. Child processes start with the signals unblocked.

#include <functional>

struct AcoesEncerramento {
    // Asks the main loop to end with `codigo`. Called from the module's thread.
    std::function<void(int codigo)> encerraLaco;
    // Interrupts the statements running on the database connections. Called from the
    // module's thread, repeatedly.
    std::function<void()> interrompeOperacoes;
    // Closes the database connections at a process exit that did not go through the main
    // routine's clean-up. Called on the exiting thread.
    std::function<void()> fechaConexoes;
};

// Blocks the signals and starts the module's thread. Call once, first in the main routine,
// before any other thread exists: threads inherit the blocked signals from their creator.
void PreparaEncerramento(AcoesEncerramento acoes);

// Makes the process's exit close the connections before the libraries' own exit handlers run
// (those run in the reverse order of their registration), so call it once the client library
// is loaded. Only the first call counts; nothing happens before PreparaEncerramento.
void FechaConexoesAoSair();
