#include "db/DataSetProvider.h"

void TDataSetProvider::FetchAll(const QString& commandText, std::vector<FieldDef>& defs,
                                std::vector<std::vector<Value>>& rows)
{
    if (!dataSet_)
        throw ErroBancoDados("O provedor de dados não tem um dataset SQL.");
    if (!commandText.isEmpty())
        dataSet_->SetCommandText(commandText);
    ResultadoSql resultado = dataSet_->Executa();
    defs = std::move(resultado.campos);
    rows = std::move(resultado.linhas);
}
