#pragma once
// A large journal generated inside the engine, for benchmarks.

#include "tools/Registros.h"

#include <QString>
#include <cstdint>
#include <vector>

// An isql script (for a connected session) that appends `linhas` lines to CONDIA_TCE. The
// lines repeat the kinds of `modelos` (account, codes, classification, and whether the
// amount is a debit or a credit), shared out evenly in the order the kinds first occur, with
// dates spread over the year `ano` and amounts from 1.00 to 100,000.00. Deterministic: the
// same arguments give the same lines. Ends with a COMMIT.
QString ScriptDiarioGrande(const std::vector<LancamentoDiario>& modelos, int ano, std::int64_t linhas);
