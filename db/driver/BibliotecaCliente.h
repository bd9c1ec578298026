#pragma once
// Loading the Firebird client library under the name the configuration gives.
//
// This is the one place where a configured client-library name becomes a library file:
//   - a name holding a "/" is loaded from that path only;
//   - a bare name is looked for first in the folder of this driver module (the program
//     folder), then by the system loader;
//   - the Windows names of the Firebird client, "fbclient.dll" and "gds32.dll" (in any case),
//     when neither search finds a loadable file, stand for this system's client library
//     "libfbclient.so.2". Any other name that cannot be loaded is an error.
// A library once loaded stays loaded for the life of the process. Before the first one loads,
// the process's Firebird client is pointed at the program's own configuration root and lock
// folder (platform/AmbienteFirebird.h).

#include <QString>

namespace Firebird {
class IMaster;
}

// The client library's master interface. Raises ErroConexao naming the library when it
// cannot be loaded or is not a Firebird 3 client library, or saying why the configuration
// root cannot be made.
Firebird::IMaster* CarregaClienteFirebird(const QString& nome);
