#pragma once
// The demonstration fiscal year: a small municipality whose journal reaches every block of
// Quadro 1, both sections of Quadros 2 and 3 and the three parts of Quadro 5, with lines just
// outside each filter beside the ones inside, lines on period ends and after mid-year, a
// revenue code without a revenue-table row and one with two. Deterministic for a year.
//
// The journal is double-entry: every movement posts its counterpart on an account that no
// statement reads. Forecasts and initial appropriations are posted on 2 January, additions
// mid-June, a cancellation in September; revenue is collected and expense committed,
// liquidated and paid in every month, so any period of the year has lines after its end.

#include "tools/LoteInsercao.h"
#include "tools/Registros.h"

#include <vector>

// The body's record of the demonstration year: accented name and address, tax number, year.
Cliente ClienteDemonstracao(int ano);

// The journal lines alone, in posting order.
std::vector<LancamentoDiario> DiarioDemonstracao(int ano);

// Every row of the demonstration year: the body, its logo (LogotipoPng, which needs a
// QGuiApplication), the revenue and classification tables, budget lines, commitments and
// the journal.
LoteInsercao LoteDemonstracao(int ano);
