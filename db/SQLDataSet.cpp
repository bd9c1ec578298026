/*
 * Runs the dataset's statement through its connection, sending the server form of the text and the
 * parameters' values in marker order.
 */
#include "db/SQLDataSet.h"

void TCustomSQLDataSet::defineTexto(const QString& texto)
{
    if (texto == texto_)
        return;
    texto_ = texto;
    parametros_.DefineTexto(texto);
}

ResultadoSql TCustomSQLDataSet::Executa()
{
    if (!conexao_)
        throw ErroBancoDados("O comando SQL não tem uma conexão de banco de dados.");
    // Checked before any parameter value is asked for, so an empty text reports itself as empty.
    if (texto_.trimmed().isEmpty())
        throw ErroBancoDados("O comando SQL está vazio.");
    return conexao_->Executa(parametros_.TextoServidor(), parametros_.ValoresPorMarcador());
}
