/*
 * Runs statements on the linked SQL dataset and hands column definitions and rows back to the
 * client by moving them out of the SQL result. A batch goes to the SQL connection's ExecutaLote in
 * one call, unless any of its texts has a parameter marker.
 */
#include "db/DataSetProvider.h"

void TDataSetProvider::FetchAll(const QString& commandText, std::vector<FieldDef>& defs,
                                std::vector<std::vector<Value>>& rows)
{
    if (!dataSet_)
        throw ErroBancoDados("O provedor de dados não tem um dataset SQL.");
    // An empty text keeps the statement the SQL dataset already holds.
    if (!commandText.isEmpty())
        dataSet_->SetCommandText(commandText);
    ResultadoSql resultado = dataSet_->Executa();
    defs = std::move(resultado.campos);
    rows = std::move(resultado.linhas);
}

std::vector<ResultadoComando> TDataSetProvider::FetchAllLote(const std::vector<QString>& commandTexts)
{
    if (!dataSet_)
        throw ErroBancoDados("O provedor de dados não tem um dataset SQL.");
    // Each text is parsed only to count its markers; if one has any, the whole batch goes to the
    // base class's path.
    for (const QString& texto : commandTexts) {
        TParams parametros;
        parametros.DefineTexto(texto);
        if (parametros.Count() > 0)
            return DataProvider::FetchAllLote(commandTexts);
    }
    if (!dataSet_->SQLConnection())
        throw ErroBancoDados("O comando SQL não tem uma conexão de banco de dados.");
    if (!commandTexts.empty())
        dataSet_->SetCommandText(commandTexts.back());

    std::vector<ResultadoComando> resultados;
    // One ResultadoComando per batch result, in the order the connection returns them, each
    // keeping its own error.
    for (ResultadoLote& lote : dataSet_->SQLConnection()->ExecutaLote(commandTexts)) {
        ResultadoComando& resultado = resultados.emplace_back();
        resultado.defs = std::move(lote.resultado.campos);
        resultado.rows = std::move(lote.resultado.linhas);
        resultado.erro = lote.erro;
    }
    return resultados;
}
