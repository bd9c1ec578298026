#pragma once
// The data module: the connection to the current fiscal year's database, the body's record
// and logo, and the work datasets whose SQL the statements supply. One instance, `dm`,
// created at start-up before any window.

#include "dataset/ClientDataSet.h"
#include "db/DataSetProvider.h"
#include "db/SQLConnection.h"
#include "db/SQLDataSet.h"
#include "db/SQLQuery.h"

#include <QString>
#include <memory>

// The Quadro 2 forecast basis, "O" or "C", set by each statement window when shown.
extern QString OpcaoQuadro2;
// The suffix the statement windows append to their layout label, set by the main window.
extern QString VersaoPlanilha;

// Test-opens the database `NomeBanco` in the location of kind `TipoCaminho` (its first "D"
// turned into "B") through a temporary connection with the fixed parameters. True when it
// opened and closed; any failure to get there is false, and nothing is shown. An error of
// the location resolver reaches the caller, and so does ConexaoCancelada when the connection
// being made on this thread, whose before-connect handler tests, is abandoned meanwhile. When it is false and `motivo` is given, `motivo`
// receives why, in one line of Portuguese.
bool TestaConexao(const QString& NomeBanco, const QString& TipoCaminho, QString* motivo = nullptr);

class Tdm {
public:
    // Creates the data module as start-up does: `cdsCliente` is active from creation, so
    // `Conexao` connects (through ConexaoBeforeConnect) and the body's record is loaded.
    // When that fails the user has been told (message "Erro na Base de Dados") and nullptr
    // comes back: start-up must end. Otherwise `dm` points at the new module until it is
    // destroyed.
    static std::unique_ptr<Tdm> Cria();
    ~Tdm();
    Tdm(const Tdm&) = delete;
    Tdm& operator=(const Tdm&) = delete;

    TSQLConnection Conexao;      // the current fiscal year; every dataset below runs on it
    TSQLConnection ConexaoAnt;   // the previous year; configured, never connected here

    TSQLDataSet sqlCliente;
    TDataSetProvider dspCliente;
    TClientDataSet cdsCliente;   // "select * from CADCLI"

    TSQLDataSet sqlLogo;
    TDataSetProvider dspLogo;
    TClientDataSet cdsLogo;      // "select * from LOGO", the blob read whole

    TSQLDataSet sqlClasse;
    TDataSetProvider dspClasee;
    TClientDataSet cdsClasse;    // the generators' work dataset: command text set per query

    TSQLQuery qrAtualiza;        // the statement windows' checks and updates

    // Opens `cdsLogo` when it is closed; the report's logo pipeline calls it when it first
    // reads the logo.
    TClientDataSet& AbreLogo();

    // Closes every database connection the module holds: the one way they are closed, at the
    // module's destruction and at a process exit that skips it. Whatever else holds an
    // attachment for the module closes it here too.
    void FechaConexoes();
    // From any thread: the statements running on the module's connections end with an error.
    void InterrompeOperacoes();
    // From any thread: they end at once, even on a server that no longer answers, and the
    // connections are of no further use until FechaConexoes (TSQLConnection::Abandona).
    void AbandonaOperacoes();

    // Before-connect handlers: read the configuration, test the database, then point the
    // connection at the driver module, the client library and the database. A failed test
    // shows "Base de Dados do sistema não encontrada !!! O Sistema será finalizado." with the
    // reason on a line of its own, and cancels the connection (ConexaoCancelada).
    void ConexaoBeforeConnect(TSQLConnection& conexao);
    void ConexaoAntBeforeConnect(TSQLConnection& conexao);

private:
    Tdm();
};

extern Tdm* dm;

// The three above on the data module while one exists, from its creation on (start-up's first
// read included), safe against its destruction on another thread: for the program's end on a
// signal (interrupting and abandoning, from the signal's thread), for the user's cancelling of
// a long work (from the user-interface thread while another thread works) and at a process
// exit that skips the main routine's clean-up (closing).
void InterrompeOperacoesDoBanco();
void AbandonaOperacoesDoBanco();
void FechaConexoesDoBanco();
