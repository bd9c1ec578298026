#pragma once
// A file handed, as an attachment of a new message, to the desktop's mail program through
// `xdg-email --attach` (xdg-utils).

#include <QString>

// Raises Erro, in Portuguese, when no mail program is configured or it refuses the file. The
// mail program may stay open after this returns; it reads `arquivo` then, so the file must stay.
void AnexaAoEmail(const QString& arquivo);
