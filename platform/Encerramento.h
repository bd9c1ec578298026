#pragma once
// How the program ends when told to from outside: SIGTERM (a service stop, a logout), SIGINT
// (Ctrl+C) and SIGHUP (the session gone), and an exit that skips the main routine's clean-up
// (the toolkit ends the process when the display goes away).
//
// The Firebird client library installs handlers for SIGINT and SIGTERM at its first attachment
// that shut the attachments down and leave the process running; and a signal that lands on one
// of the embedded engine's threads can leave the engine spinning when the database is closed.
// So these signals are blocked in every thread of the process and taken by a thread of this
// module alone. That thread asks the application's loops to end with the code 128 + the
// signal's number (LacoPrincipal) and interrupts the running database statements, again and
// again, first asking each to end and then dropping the attachments, so that a statement ends
// even on a server that no longer answers; the program then closes its windows and connections
// as usual. A process that has not ended a few seconds later ends at once, with that code.
// Child processes start with the signals unblocked (DesbloqueiaSinaisNoFilho).

class QProcess;

struct AcoesEncerramento {
    // Plain functions: the module's thread may still call them while the process's exit
    // destroys its objects.
    // Asks the statements running on the database connections to end. Called from the
    // module's thread, repeatedly.
    void (*interrompeOperacoes)() = nullptr;
    // Ends them at once, the connections' attachments with them, even when the server does
    // not answer. Called from the module's thread, repeatedly, once asking was not enough.
    void (*abandonaOperacoes)() = nullptr;
    // Closes the database connections at a process exit that did not go through the main
    // routine's clean-up. Called on the exiting thread.
    void (*fechaConexoes)() = nullptr;
};

// Blocks the signals and starts the module's thread. Call once, first in the main routine,
// before any other thread exists: threads inherit the blocked signals from their creator.
void PreparaEncerramento(AcoesEncerramento acoes);

// Makes the process's exit close the connections before the libraries' own exit handlers run
// (those run in the reverse order of their registration), so call it once the client library
// is loaded. Only the first call counts; nothing happens before PreparaEncerramento.
void FechaConexoesAoSair();

// A child that `processo` starts begins with the signals unblocked, as any program's children
// do. Qt starts its children without the fork handlers that unblock them otherwise, and a child
// would inherit the mask of the starting thread: a print queue's "lp" that SIGTERM cannot stop.
// Call before starting it (start or startDetached).
void DesbloqueiaSinaisNoFilho(QProcess& processo);

// The exit code a stop request asked for (128 + the signal's number), 0 while none came.
int EncerramentoPedido();

// The application's main loop as a stop request sees it. From its construction (right after the
// application object's) to its destruction (before the application object's), a request ends
// whatever loop runs, a modal window's too, and the main loop; a request made before the main
// loop runs, even before this object or the application object existed, ends the main loop as
// soon as it starts.
class LacoPrincipal {
public:
    LacoPrincipal();
    ~LacoPrincipal();
    LacoPrincipal(const LacoPrincipal&) = delete;
    LacoPrincipal& operator=(const LacoPrincipal&) = delete;

    // Runs the application's main loop; its code, or the stop request's.
    int Executa();
};
