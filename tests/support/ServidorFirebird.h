#pragma once
// A Firebird server of the test's own, on a free loopback port, for the tests that must stop
// the server process in the middle of a statement (SIGSTOP) without touching a server that
// other tests share. Its root is private: the system's files, a firebird.conf that binds
// 127.0.0.1 and the port, and a copy of the security database holding the user KWDTAVO8, so the
// system's own security database is never written. Needs root (the server runs as the user
// firebird) and the Firebird 3 server package.

#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <sys/types.h>

class ServidorFirebird {
public:
    // Starts the server and waits until it takes connections; Motivo() says why not when it
    // did not start.
    ServidorFirebird();
    ~ServidorFirebird();   // resumes and ends it, then removes its root
    ServidorFirebird(const ServidorFirebird&) = delete;
    ServidorFirebird& operator=(const ServidorFirebird&) = delete;

    bool Ativo() const { return motivo_.isEmpty(); }
    const QString& Motivo() const { return motivo_; }
    // The host as the configuration and attachment strings name it: "127.0.0.1/port".
    QString Host() const;
    pid_t Pid() const;

    // The server process stops where it is (SIGSTOP): connections stay open and nothing answers.
    void Para();
    void Continua();

    // Lets the server reach a database file made by the test: its folders are opened for
    // passing through, the file for reading and writing.
    static void AbreParaOServidor(const QString& arquivo);

private:
    bool PreparaRaiz();
    bool CriaUsuario();
    bool EsperaEscutar();

    QTemporaryDir raiz_;
    quint16 porta_ = 0;
    QProcess processo_;
    QString motivo_;
};
