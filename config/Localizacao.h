#pragma once
// The locations of the product's installation: database folders as the server sees them,
// the same folders as this workstation sees them, and the working folders.

#include <QString>

// The location for a kind code ("B", "D", "BA2", "TPB", ...), composed exactly as the
// configuration's Windows texts dictate (backslashes included); folders that the kind
// creates are created through the platform's path mapping. Raises Erro
// ("Não é possível criar o diretório: " + folder) or ErroConversao.
QString RetornaDiretorio(const QString& TipoCaminho);
