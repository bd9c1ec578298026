#pragma once
// Records the queries the statement generators run on the data module's work dataset.

#include "config/BaseDados.h"

#include <string>
#include <vector>

// While it lives, stands between the work dataset and the data module's provider: passes
// every command text on and keeps a copy. Subclasses note more of each query in AoConsultar,
// called before the query runs.
class GravadorConsultas : public DataProvider {
public:
    GravadorConsultas() { dm->cdsClasse.SetProvider(this); }
    ~GravadorConsultas() override { dm->cdsClasse.SetProvider(&dm->dspClasee); }
    GravadorConsultas(const GravadorConsultas&) = delete;
    GravadorConsultas& operator=(const GravadorConsultas&) = delete;

    void FetchAll(const QString& commandText, std::vector<FieldDef>& defs,
                  std::vector<std::vector<Value>>& rows) override
    {
        textos.push_back(commandText.toStdString());
        AoConsultar();
        dm->dspClasee.FetchAll(commandText, defs, rows);
    }

    std::vector<std::string> textos;

protected:
    virtual void AoConsultar() {}
};
