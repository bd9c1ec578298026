#pragma once
// What the statement generators share to build a section from grouped journal queries: the
// first query's rows are appended, and each row of a later query either edits the section's
// row of the same merge key or is appended with 0 in the other money fields. Which fields form
// the key, and how a query's repeated keys are handled, stays with each generator.

#include "dataset/Value.h"
#include "statements/RealEstendido.h"

#include <QString>
#include <cstdint>
#include <vector>

class TClientDataSet;

namespace MesclaSecao {

// Raises Erro, naming statement `quadro`, when the unit divisor was not given; the generators
// call it before any query runs.
void VerificaDivisorUnidade(std::int32_t divisorUnidade, int quadro);

// Runs a query on the data module's work dataset; every row is in memory afterwards.
TClientDataSet& AbreConsulta(const QString& sql);

// An amount of the journal in the statement's unit: divided in extended precision, stored as a
// double and rounded to cents.
double ValorNaUnidade(RealEstendido valor, std::int32_t divisorUnidade);

// The merge of one later-query row: writes `valor` into `campo` of the first row of `CDS` whose
// `camposChave` (";"-separated) equal `chave`, and returns true. Returns false, touching
// nothing, when no row matches: the caller then appends the row.
bool GravaNaLinhaDaChave(TClientDataSet& CDS, const QString& camposChave,
                         const std::vector<Value>& chave, const char* campo, double valor);

} // namespace MesclaSecao
