#pragma once
// An SQL query on a connection: its SQL text is either opened, every row fetched at once and
// read by field name on the current row, or executed as a statement that returns no rows.
// Each run is committed on its own.

#include "dataset/ClientDataSet.h"
#include "db/SQLDataSet.h"

class TSQLQuery : public TCustomSQLDataSet {
public:
    const QString& SQL() const { return texto(); }
    // Closes the query when the text changes.
    void SetSQL(const QString& sql);

    // Runs the SELECT and holds its rows; the current row is the first. Does nothing when
    // open. Raises ErroBancoDados when the statement returns no rows to hold.
    void Open();
    void Close();
    bool Active() const { return linhas_.Active(); }
    // Runs a statement that returns no rows (UPDATE, INSERT, DELETE, DDL); the rows changed.
    std::int64_t ExecSQL();

    // Fields of the current row; names compared without regard to case. Raises ErroDataSet
    // when the query is closed or has no such field.
    TField FieldByName(const QString& nome) { return linhas_.FieldByName(nome); }
    void First() { linhas_.First(); }
    void Next() { linhas_.Next(); }
    bool Eof() const { return linhas_.Eof(); }
    int RecordCount() const { return linhas_.RecordCount(); }

private:
    TClientDataSet linhas_;
};
