#pragma once
// Small routines shared by the generators, the statement windows and the main window.

#include <QString>
#include <cstdint>

// Rounds to `Casas` decimals: the stored double taken to 18 significant digits, then halves
// away from zero at `Casas` decimals, read back as the nearest double. Locale-independent.
double Arredonda(double Valor, std::int32_t Casas);

// The last day (28..31) of month `Mes` of `AnoRef`; month 0 or above 12 gives 31. Raises
// ErroConversao when the year reached lies outside 1..9999.
std::uint16_t UltimoDiaMes(std::uint16_t Mes, std::uint16_t AnoRef);

// The program's version: four numbers joined by ".".
QString VersaoExe();

// Opens the help file beside the program at a topic ("::/IDH_Topic2130.htm"), or warns
// that the help file is missing.
void AbreAjuda(const QString& Topico);
