#pragma once
// The program folder's configuration for a local set-up over a database root.

#include <QString>

// Writes into section TAVO of <pastaPrograma>/TAVO.INI (found without regard to case, created
// when missing, other keys kept): the year, an empty server (local access), the database
// root `raiz` with a trailing "/", under which the program finds "ARQ" + year, and
// TERMINAL_SERVICES "N". Windows-1252, CRLF line ends. Returns the file's path.
QString EscreveIniLocal(const QString& pastaPrograma, const QString& raiz, int ano);
