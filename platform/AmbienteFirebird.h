#pragma once
// The Firebird configuration the program runs its embedded engine with, never the system's.
//
// The system's firebird.conf runs the engine in Super mode, which takes a database file for
// one process alone: a second copy of the program, an isql session or a backup could not open
// the year beside it, and the attachments of one process queue on a single page cache. The
// program's own root runs the engine in a shared mode instead, where several processes open a
// file at once and each attachment keeps a page cache of its own.
//
//   - The root is a folder per system user (the program folder may be read-only): links to the
//     system's Firebird files, a copy of the character sets' module (the engine compares it by
//     its real path, which a link would change), and the program's firebird.conf.
//   - Processes sharing a file in that mode coordinate through lock files in one folder, the
//     same for every user of the machine: a sticky folder every user may write, whose files
//     are opened to every user once the engine has made them (the engine makes them readable
//     by the "firebird" group only).
//   - A plain path is opened by the embedded engine only: a database held by a server is
//     reported as in use instead of being reached through the server behind the user's back;
//     a server location host:path goes to that server as before.
//
// To read a year with isql-fb while the program has it open, run it in the same mode:
//   FIREBIRD=<RaizFirebird> FIREBIRD_LOCK=<PastaBloqueiosFirebird> isql-fb ...

#include <QString>

// The root folder of this system user (under the temporary folder) and the lock folder shared
// by every user.
QString RaizFirebird();
QString PastaBloqueiosFirebird();

// Makes (or checks) the root and the lock folder. Raises Erro saying what is wrong when either
// cannot be used.
void PreparaRaizFirebird();

// PreparaRaizFirebird, then points this process's Firebird client at them (FIREBIRD,
// FIREBIRD_LOCK). Call before the client library is first loaded: it reads them then.
void AdotaAmbienteFirebird();

// Opens to every user the lock files of this process's user in the lock folder (all of them
// when run by root). Call after an attachment: the engine makes its files as it opens them.
void AbreBloqueiosATodos();
