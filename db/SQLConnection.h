#pragma once
// A database connection configured like the product's: a driver module loaded at run time
// (LibraryName) through its entry point (GetDriverFunc), a client library for the driver
// (VendorLib) and name/value parameters. The datasets connect it on first use.

#include "db/DriverSql.h"
#include "db/ListaParametros.h"
#include "platform/Erro.h"

#include <QString>
#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

// Raised by a before-connect handler that has told the user why the connection must not be
// made, and by a connection whose making was abandoned (TSQLConnection::Abandona): the
// connection is not made and nothing more is to be shown.
class ConexaoCancelada : public Erro {
public:
    ConexaoCancelada() : Erro("Conexão cancelada.") {}
};

// One statement of a batch: its result, or the error its run raised.
struct ResultadoLote {
    ResultadoSql resultado;
    std::exception_ptr erro;
};

class TSQLConnection {
public:
    TSQLConnection() = default;
    ~TSQLConnection();
    TSQLConnection(const TSQLConnection&) = delete;
    TSQLConnection& operator=(const TSQLConnection&) = delete;

    QString ConnectionName;
    QString DriverName;
    QString GetDriverFunc = "getSQLDriverINTERBASE";
    // The driver module: a path, or a bare file name looked for in the program folder.
    QString LibraryName = "dbxfb.dll";
    QString VendorLib = "fbclient.dll";
    // There is no login dialog: the connection always uses User_Name and Password.
    bool LoginPrompt = false;
    ListaParametros Params;
    // Runs before every connection attempt and may change the settings above; throwing
    // (ConexaoCancelada among others) stops the attempt.
    std::function<void(TSQLConnection&)> BeforeConnect;
    // Runs after every connection made.
    std::function<void(TSQLConnection&)> AfterConnect;

    // Does nothing when connected. Raises ErroBancoDados naming the file when the driver
    // module cannot be loaded or lacks its entry point, and the driver's error when the
    // database refuses the connection. The attachment is made on a thread of its own, which
    // Abandona stops waiting for; so are those that the before-connect handler makes on this
    // thread while it runs (a test of the database), which belong to this connection's making.
    void Open();
    // Closes the connection and its extra attachments.
    void Close();
    bool Connected() const { return conexao_ != nullptr; }

    // Runs one statement (connecting first when needed), committed on its own.
    ResultadoSql Executa(const QString& sql, const std::vector<Value>& parametros);

    // Runs statements without parameters that do not depend on one another side by side, each
    // committed on its own: this connection, in the calling thread, and extra attachments to
    // the same database, each in a thread of its own, as many as the database's engine serves
    // faster than one after another (db/LarguraLote.h; the engine is asked once per connection,
    // and a connection that cannot tell runs them one after another). The extra attachments
    // are opened with this connection's settings on first use and stay open for the next batch,
    // until Close; one the database refuses (a limit on attachments) is done without, down to
    // this connection alone. The results come back in the order of `sqls`, up to the first
    // statement that failed, which holds its error: the statements after it may not have run
    // and have no entry. After a failure every extra attachment is closed, so that none that
    // failed stays in use.
    std::vector<ResultadoLote> ExecutaLote(const std::vector<QString>& sqls);
    // How the database's engine caches pages (connecting first when needed), which decides how
    // many attachments a batch uses: asked of the database at the first call after connecting,
    // and Desconhecido, without an error, when it could not tell.
    CacheDoMotor Cache();
    // The extra attachments open now.
    int AnexosExtras() const { return static_cast<int>(anexos_.size()); }
    // From any thread: the statement running on this connection ends with an error. Nothing
    // happens when none runs, or while the connection is being made or closed.
    void Interrompe();
    // From any thread: the statements running on this connection and its extra attachments end
    // at once with an error, even on a server that no longer answers, and so does every later
    // one, until Close; an attachment being made (the connection's, an extra one) raises
    // ConexaoCancelada at once, its making left to end on its own, and none is made any more.
    // Nothing happens while the connection is being closed. Close the connection, once its
    // statements have ended, to use it again.
    void Abandona();

private:
    struct AberturaPendente;

    DriverSql* carregaDriver() const;
    // The driver's attachment with this connection's settings, made on a thread of its own
    // and waited for until it is made or abandoned: by this connection's Abandona, or by that
    // of the connection whose making runs this one's (its before-connect handler, on this
    // thread).
    std::unique_ptr<ConexaoDriver> conectaAbandonavel(DriverSql* driver);
    std::unique_ptr<ConexaoDriver> conexao_;
    std::vector<std::unique_ptr<ConexaoDriver>> anexos_;
    // The attachments being made for this connection, its before-connect handler's included.
    std::vector<std::shared_ptr<AberturaPendente>> aberturas_;
    std::optional<CacheDoMotor> cache_;   // once asked, until Close
    // Keeps the driver's connections alive while another thread interrupts them, and guards
    // the attachments being made.
    std::mutex trocaConexao_;
    std::atomic<bool> abandonada_{false};
};
