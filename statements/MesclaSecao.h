#pragma once
// What the statement generators share to build a section from grouped journal queries: the
// first query's rows are appended, and each row of a later query either edits the section's
// row of the same merge key or is appended with 0 in the other money fields. Which fields form
// the key, and how a query's repeated keys are handled, stays with each generator.

#include "dataset/ClientDataSet.h"
#include "statements/RealEstendido.h"

#include <QString>
#include <cstdint>
#include <vector>

namespace MesclaSecao {

// Raises Erro, naming statement `quadro`, when the unit divisor was not given; the generators
// call it before any query runs.
void VerificaDivisorUnidade(std::int32_t divisorUnidade, int quadro);

// A statement's queries, which do not depend on one another, run at once as one batch on the
// data module's connection and its extra attachments (side by side); the generator then takes
// their results one by one, in the order of the texts, merging each as it comes.
class ConsultasEmLote {
public:
    explicit ConsultasEmLote(std::vector<QString> sqls);

    // The next query's result on the data module's work dataset, every row in memory, as if
    // that query had just run there alone; or the error the query raised, as it would have
    // raised it then.
    TClientDataSet& AbreProxima();

private:
    std::vector<QString> sqls_;
    std::vector<ResultadoComando> resultados_;
    std::size_t proxima_ = 0;
};

// An amount of the journal in the statement's unit: divided in extended precision, stored as a
// double and rounded to cents.
double ValorNaUnidade(RealEstendido valor, std::int32_t divisorUnidade);

// The merge of one later-query row: writes `valor` into `campo` of the first row of `CDS` whose
// `camposChave` (";"-separated) equal `chave`, and returns true. Returns false, touching
// nothing, when no row matches: the caller then appends the row.
bool GravaNaLinhaDaChave(TClientDataSet& CDS, const QString& camposChave,
                         const std::vector<Value>& chave, const char* campo, double valor);

} // namespace MesclaSecao
