#pragma once
// Showing a topic of a compiled help file (.chm) with a viewer installed on this machine.

#include <QString>

// Starts the first CHM viewer found on PATH ("xchm", then "kchmviewer") with
// `arquivoComTopico` (the help file's path directly followed by a topic such as
// "::/IDH_Topic2130.htm") as its argument, and returns at once. When no viewer is installed,
// or the viewer cannot open the file, the user is told so and how to fix it.
void ExibeTopicoAjuda(const QString& arquivoComTopico);
