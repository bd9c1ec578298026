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
// signal's number (LacoPrincipal) and ends the running database statements as a cancel does
// (InsistenciaCancelamento), so that a statement ends even on a server that no longer answers;
// the program then closes its windows and connections as usual. A process that has not ended a
// few seconds later ends at once, with that code. Child processes start with the signals
// unblocked (DesbloqueiaSinaisNoFilho).
//
// An exit that does not go through the main routine's end (the toolkit ends the process when
// the display goes away) may come while other threads still use the database: see
// TrabalhoEmCurso.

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
    // Closes the database connections at a process exit, once no TrabalhoEmCurso is held.
    // Called on the exiting thread.
    void (*fechaConexoes)() = nullptr;
};

// Blocks the signals and starts the module's thread. Call once, first in the main routine,
// before any other thread exists: threads inherit the blocked signals from their creator.
void PreparaEncerramento(AcoesEncerramento acoes);

// Makes the process's exit close the connections before the libraries' own exit handlers run
// (those run in the reverse order of their registration), so call it once the client library
// is loaded. Only the first call counts; nothing happens before PreparaEncerramento. An exit
// called on the thread that called PreparaEncerramento closes them first of all, before any
// exit handler or destructor of a static object runs.
void FechaConexoesAoSair();

// Held by a thread for as long as it uses what the process's exit closes and frees: the
// database's connections and client library, and the objects of the program and its libraries.
// Once PreparaEncerramento has run, an exit that comes while any is held ends their database
// operations as a cancel does and waits for them to be released, then closes the connections
// and ends the process with the exit's code, skipping the clean-up that would free what such a
// thread may still touch; when they are not all released within two seconds, it ends the
// process at once, with that code, the connections left to the system.
class TrabalhoEmCurso {
public:
    TrabalhoEmCurso();
    ~TrabalhoEmCurso();
    TrabalhoEmCurso(const TrabalhoEmCurso&) = delete;
    TrabalhoEmCurso& operator=(const TrabalhoEmCurso&) = delete;

    // How many are held now.
    static int Ativos();
};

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
