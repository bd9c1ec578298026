#pragma once
// Feeds a client dataset from an SQL dataset: the client's command text, when it has one,
// replaces the SQL dataset's (parameters of the same name keep their values), the statement
// runs and every row goes to the client at once. Blobs are read whole.

#include "dataset/ClientDataSet.h"
#include "db/SQLDataSet.h"

class TDataSetProvider : public DataProvider {
public:
    // Not owned.
    void SetDataSet(TSQLDataSet* dataSet) { dataSet_ = dataSet; }
    TSQLDataSet* DataSet() const { return dataSet_; }

    void FetchAll(const QString& commandText, std::vector<FieldDef>& defs,
                  std::vector<std::vector<Value>>& rows) override;
    // Side by side on the SQL dataset's connection and its extra attachments
    // (TSQLConnection::ExecutaLote); texts with parameters run one after another through
    // FetchAll. The SQL dataset is left holding the last text.
    std::vector<ResultadoComando> FetchAllLote(const std::vector<QString>& commandTexts) override;

private:
    TSQLDataSet* dataSet_ = nullptr;
};
