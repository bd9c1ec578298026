#pragma once
// How many attachments a batch of statements is run on side by side, by how the engine that
// serves the database caches its pages.

#include "db/DriverSql.h"

#include <cstddef>

// The attachments, the connection's own always among them, that run `consultas` statements
// side by side on a machine of `nucleos` cores:
//   - a cache per attachment: one per core, no more than the statements;
//   - one cache shared by every attachment: the connection alone, the statements one after
//     another (measured slower side by side);
//   - unknown: the connection alone, as it is never slower than one after another.
std::size_t AnexosDoLote(CacheDoMotor cache, std::size_t consultas, std::size_t nucleos);
