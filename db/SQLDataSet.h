#pragma once
// An SQL dataset on a connection: a statement text with its parameters, run as a whole. It
// feeds a client dataset through TDataSetProvider; it keeps no rows of its own.

#include "db/ParametrosSql.h"
#include "db/SQLConnection.h"

class TCustomSQLDataSet {
public:
    TCustomSQLDataSet() = default;
    virtual ~TCustomSQLDataSet() = default;
    TCustomSQLDataSet(const TCustomSQLDataSet&) = delete;
    TCustomSQLDataSet& operator=(const TCustomSQLDataSet&) = delete;

    // Not owned. The connection is opened, when closed, by the first statement run.
    void SetSQLConnection(TSQLConnection* conexao) { conexao_ = conexao; }
    TSQLConnection* SQLConnection() const { return conexao_; }

    TParams& Params() { return parametros_; }
    TParam& ParamByName(const QString& nome) { return parametros_.ParamByName(nome); }

    // Runs the statement with the parameters' values; a SELECT comes back with every row.
    // Raises ErroBancoDados without a connection, for a parameter left without a value, and
    // with the database's message when the database rejects the statement.
    ResultadoSql Executa();

protected:
    const QString& texto() const { return texto_; }
    // A text equal to the current one changes nothing, so values given to "?" survive it.
    void defineTexto(const QString& texto);

private:
    TSQLConnection* conexao_ = nullptr;
    QString texto_;
    TParams parametros_;
};

class TSQLDataSet : public TCustomSQLDataSet {
public:
    const QString& CommandText() const { return texto(); }
    void SetCommandText(const QString& texto) { defineTexto(texto); }
};
