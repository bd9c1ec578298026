#pragma once
// A database connection configured like the product's: a driver module loaded at run time
// (LibraryName) through its entry point (GetDriverFunc), a client library for the driver
// (VendorLib) and name/value parameters. The datasets connect it on first use.

#include "db/DriverSql.h"
#include "db/ListaParametros.h"
#include "platform/Erro.h"

#include <QString>
#include <functional>
#include <memory>
#include <mutex>

// Raised by a before-connect handler that has told the user why the connection must not be
// made: the connection is not attempted and nothing more is to be shown.
class ConexaoCancelada : public Erro {
public:
    ConexaoCancelada() : Erro("Conexão cancelada.") {}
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
    // database refuses the connection.
    void Open();
    void Close();
    bool Connected() const { return conexao_ != nullptr; }

    // Runs one statement (connecting first when needed), committed on its own.
    ResultadoSql Executa(const QString& sql, const std::vector<Value>& parametros);

    // From any thread: the statement running on this connection ends with an error. Nothing
    // happens when none runs, or while the connection is being made or closed.
    void Interrompe();

private:
    DriverSql* carregaDriver() const;
    std::unique_ptr<ConexaoDriver> conexao_;
    // Keeps the driver's connection alive while another thread interrupts it.
    std::mutex trocaConexao_;
};
