/*
 * Holds a SELECT's rows in a client dataset, or runs row-less statements after dropping any rows
 * held.
 */
#include "db/SQLQuery.h"

void TSQLQuery::SetSQL(const QString& sql)
{
    if (sql != SQL())
        Close();
    defineTexto(sql);
}

void TSQLQuery::Open()
{
    if (Active())
        return;
    ResultadoSql resultado = Executa();
    // A statement with no output columns leaves nothing to hold.
    if (resultado.campos.empty())
        throw ErroBancoDados("O comando SQL não retornou registros: use ExecSQL para executá-lo.");
    linhas_.LoadRows(std::move(resultado.campos), std::move(resultado.linhas));
}

void TSQLQuery::Close() { linhas_.Close(); }

std::int64_t TSQLQuery::ExecSQL()
{
    Close();
    return Executa().linhasAfetadas;
}
