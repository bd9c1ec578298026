#pragma once
// Databases of the data-access tests: a Firebird file created through isql (embedded engine)
// from a small script, and connections configured as the program configures its own.

#include "db/SQLConnection.h"

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// The user, password and role of the fiscal-year databases.
inline const QString UsuarioBanco = "KWDTAVO8";
inline const QString SenhaBanco = "mulv";
inline const QString PapelBanco = "RoleName";

// Creates a WIN1252 database at `caminho` and runs `esquema` (statements ending in ";") on it.
void CriaBanco(const QString& caminho, const QString& esquema);

// The connection parameters the program gives its connections, with `database` as the
// database and the system's driver module and client library.
void ConfiguraConexao(TSQLConnection& conexao, const QString& database);

// A folder that the Firebird server (user firebird) can use, removed with the object.
class PastaServidor {
public:
    PastaServidor();
    QString Caminho() const { return dir_.path() + "/"; }
    // Creates a folder inside, open to the server too; its path with the trailing "/".
    QString Subpasta(const QString& nome) const;
    // Lets the server read and write a database file created in the folder.
    static void LiberaParaServidor(const QString& arquivo);

private:
    QTemporaryDir dir_;
};

// The test Firebird server that scripts/test.sh starts, as the attachment strings name it
// ("127.0.0.1/<port>", an address, never "localhost", which may reach the system's own server),
// or "" when no server was started for this run.
QString ServidorTeste();

// A loopback port that this process holds, so that nothing else takes it meanwhile. Listening,
// it takes each connection into the queue and nobody ever reads from it: a server that does not
// answer. Bound only, it refuses each connection: a server that is down.
class PortaLocal {
public:
    enum Comportamento { NaoResponde, Recusa };
    explicit PortaLocal(Comportamento comportamento);
    ~PortaLocal();
    PortaLocal(const PortaLocal&) = delete;
    PortaLocal& operator=(const PortaLocal&) = delete;

    bool Reservada() const { return porta_ != 0; }
    // The host as the configuration and attachment strings name it: "127.0.0.1/port".
    QString Host() const;

private:
    int socket_;
    int porta_ = 0;
};

// isql-fb holding a database open in the system's configuration (Super mode, which takes the
// file for itself) until the object is destroyed.
class IsqlSegurando {
public:
    explicit IsqlSegurando(const QString& banco);
    ~IsqlSegurando();
    IsqlSegurando(const IsqlSegurando&) = delete;
    IsqlSegurando& operator=(const IsqlSegurando&) = delete;

    // Whether isql has the database open.
    bool Segura() const { return segura_; }

private:
    QProcess isql_;
    bool segura_ = false;
};
