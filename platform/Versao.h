#pragma once
// The program's version, fixed at build time from the project's version (the numbers that
// the Windows build carries in its version resource).

#include <QString>

// Four decimal numbers joined by ".", as "8.21.14.22".
QString VersaoPrograma();
