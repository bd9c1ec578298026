#pragma once
// What the inquiry's grid tests share: a journal of the widest texts each column can hold, and
// which texts the grid draws cut.

#include "tools/LoteInsercao.h"

#include <QString>
#include <vector>

class QTableView;

// The 60-character name of the widest row.
QString NomeMaisLargo();

// A journal of one row of the widest texts each column can hold (18, 3 and 12 characters, a
// 60-character name, the widest committed amount and a date with its time), then 30 narrow rows
// before it in the grid's order.
LoteInsercao DiarioMaisLargo();

// The titles and the texts of the rows in view that `grade` draws cut: wider than the room
// that their cell leaves between the style's margins, in the font they are drawn in.
std::vector<QString> TextosCortados(const QTableView& grade);
