#pragma once
// Showing a topic of a compiled help file (.chm) with a viewer installed on this machine.

#include <QString>

// Starts the first CHM viewer found on PATH ("xchm", then "kchmviewer"), detached, with
// `arquivoComTopico` (the help file's path directly followed by a topic such as
// "::/IDH_Topic2130.htm") as its argument. Returns false, and does nothing else, when no
// viewer is installed or it cannot be started.
bool ExibeTopicoAjuda(const QString& arquivoComTopico);
