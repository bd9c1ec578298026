#pragma once
// The contract between the data-access classes and a database driver module loaded at run
// time: the module's exported entry point (for Firebird "getSQLDriverINTERBASE") returns the
// module's DriverSql, which opens connections. Every failing call raises ErroBancoDados
// whose message is the database's own text.
//
// Column definitions as the driver describes them:
//   CHAR, VARCHAR               String, size = length in characters; values never trimmed
//   NUMERIC, DECIMAL            Decimal, size = scale; values exact (scaled 64-bit integers)
//   SMALLINT, INTEGER, BOOLEAN  Integer (a boolean as 0 or 1)
//   BIGINT                      LargeInt
//   FLOAT, DOUBLE PRECISION     Float
//   DATE, TIME, TIMESTAMP       Date, Time, TimeStamp (local wall-clock values)
//   BLOB SUB_TYPE TEXT          String, size = the longest value of the result (at least 1),
//                               decoded like the other texts, so that memo columns read as text
//   other BLOBs                 Blob, the bytes read whole

#include "dataset/ClientDataSet.h"
#include "dataset/Value.h"
#include "db/ListaParametros.h"
#include "platform/Erro.h"

#include <cstdint>
#include <memory>
#include <vector>

struct ResultadoSql {
    std::vector<FieldDef> campos;              // empty for a statement that returns no rows
    std::vector<std::vector<Value>> linhas;    // every row, values in the order of `campos`
    std::int64_t linhasAfetadas = 0;           // rows changed by INSERT, UPDATE or DELETE
};

// Why a database refused to open, as the driver reads it from the database's own error codes.
enum class MotivoRecusa {
    EmUsoExclusivo,         // another program holds the file for itself (a server, an engine in another mode)
    ArquivoAusente,
    NaoEBancoFirebird,
    VersaoMaisNova,         // a database of a later Firebird version
    VersaoAntiga,           // a database of a Firebird version this engine no longer reads
    SemPermissao,           // the system user may not open the file or the shared lock files
    UsuarioOuSenhaRecusados,
    BibliotecaNaoCarregada, // the client library, or the program's Firebird configuration
    ServidorNaoRespondeu,
    Outro,
};

// A connection that could not be made: the database's own message, and why in a line of
// Portuguese for the user.
class ErroConexao : public ErroBancoDados {
public:
    ErroConexao(QString mensagem, MotivoRecusa motivo, QString explicacao)
        : ErroBancoDados(std::move(mensagem)), motivo_(motivo), explicacao_(std::move(explicacao))
    {
    }
    MotivoRecusa Motivo() const { return motivo_; }
    const QString& Explicacao() const { return explicacao_; }

private:
    MotivoRecusa motivo_;
    QString explicacao_;
};

// How the engine that serves an attachment keeps the database's pages in memory, as the
// database itself reports it.
enum class CacheDoMotor {
    Compartilhado,   // one cache for every attachment of the engine (Firebird's Super mode)
    PorAnexo,        // a cache per attachment (SuperClassic and Classic modes)
    Desconhecido,    // the database did not answer the question
};

// A connection serves one thread at a time; different connections may serve different threads
// at once.
class ConexaoDriver {
public:
    virtual ~ConexaoDriver() = default;
    // Runs one statement in a transaction of its own that is committed when the statement
    // has ended (rolled back when it fails); a SELECT has every row fetched by then.
    // `parametros` fill the statement's "?" in order. The texts travel in WIN1252: a text
    // holding a character that WIN1252 cannot represent is refused before it is sent.
    virtual ResultadoSql Executa(const QString& sql, const std::vector<Value>& parametros) = 0;
    // Callable from any thread while another runs Executa: the statement running now ends
    // with an error; nothing happens when none runs.
    virtual void Interrompe() = 0;
    // Callable from any thread while another runs Executa: the statement running now, and any
    // run later, ends at once with an error, even on a server that no longer answers (which a
    // request to end, as Interrompe sends, would wait on for ever). The attachment is of no
    // further use but to be destroyed.
    virtual void Abandona() = 0;
    // Asks the database how its engine caches pages. Never raises: a request that fails, or an
    // answer this driver does not know, is Desconhecido.
    virtual CacheDoMotor Cache() = 0;
};

class DriverSql {
public:
    virtual ~DriverSql() = default;
    // Loads the client library `bibliotecaCliente` and opens a connection with the
    // name/value parameters (Database, User_Name, Password, RoleName, SQLDialect,
    // ServerCharSet, IsolationLevel, WaitOnLocks; other names are accepted and ignored).
    // The server decides about RoleName: a role the user was not granted is not taken, and
    // reads then succeed or fail by the user's own rights. A client library that does not
    // load and a database that refuses the attachment raise ErroConexao.
    virtual std::unique_ptr<ConexaoDriver> Conecta(const QString& bibliotecaCliente,
                                                   const ListaParametros& parametros) = 0;
};

// The type of a driver module's entry point.
using FuncaoObtemDriver = DriverSql* (*)();
