#pragma once
// The type in which the generators evaluate arithmetic on amounts and percentages. Amounts are
// kept as doubles, but every sum, difference, product and quotient on them is formed in x87
// extended precision (a 64-bit mantissa, rounding to nearest) and rounded to a double only
// where the result is stored or handed to Arredonda. The half-cent cases depend on it: 15 % of
// 1000.10 gives 150.02 through an extended quotient and 150.01 through a double one. A
// platform whose long double is narrower (as double) or wider (as a 113-bit quad) rounds those
// ties otherwise, so the build stops there instead of printing other figures.

#include <limits>

using RealEstendido = long double;

static_assert(std::numeric_limits<RealEstendido>::radix == 2
                  && std::numeric_limits<RealEstendido>::digits == 64,
              "the statements' figures need the 80-bit extended type (64-bit mantissa) as long double");
static_assert(std::numeric_limits<RealEstendido>::round_style == std::round_to_nearest,
              "the statements' figures need extended arithmetic that rounds to nearest");
