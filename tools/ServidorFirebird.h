#pragma once
// A Firebird server of the caller's own, for the tests that must stop the server process in the
// middle of a statement (SIGSTOP) without touching a server that other tests share, and for
// the tests and benchmarks that need a server in a given mode: one more
// server of scripts/firebird-test-server.sh, on a free loopback port with a private root and
// security database. Needs root (the server runs as the user firebird) and the Firebird 3
// server package.

#include <QString>
#include <sys/types.h>

class ServidorFirebird {
public:
    // Starts the server and waits until it takes connections; Motivo() says why not when it
    // did not start. `modo` ("Super", "SuperClassic", "Classic") sets its ServerMode; empty, it
    // runs in the system's configured mode, as an office's server does.
    explicit ServidorFirebird(const QString& modo = QString());
    ~ServidorFirebird();   // resumes and ends it, then removes its root
    ServidorFirebird(const ServidorFirebird&) = delete;
    ServidorFirebird& operator=(const ServidorFirebird&) = delete;

    bool Ativo() const { return motivo_.isEmpty(); }
    const QString& Motivo() const { return motivo_; }
    // The host as the configuration and attachment strings name it: "127.0.0.1/port".
    const QString& Host() const { return host_; }
    pid_t Pid() const { return pid_; }

    // The server process stops where it is (SIGSTOP): connections stay open and nothing answers.
    void Para();
    void Continua();

    // Lets the server reach a database file made by the test inside `pastaDoTeste`, a folder of
    // the test's own: the folders from there down to the file are opened for passing through,
    // the file for reading and writing. Nothing above `pastaDoTeste` changes (the folder that
    // holds it must be passable already, as the temporary folder is).
    static void AbreParaOServidor(const QString& pastaDoTeste, const QString& arquivo);

private:
    QString pasta_;   // the script's folder for this server
    QString host_;
    pid_t pid_ = 0;
    QString motivo_;
};
