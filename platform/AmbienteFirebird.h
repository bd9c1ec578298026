#pragma once
// The Firebird configuration the program runs its embedded engine with, never the system's.
//
// The system's firebird.conf runs the engine in Super mode, which takes a database file for
// one process alone: a second copy of the program, an isql session or a backup could not open
// the year beside it, and the attachments of one process queue on a single page cache. The
// program's own root runs the engine in a shared mode instead, where several processes open a
// file at once and each attachment keeps a page cache of its own.
//
//   - The root is a folder of the system user's own, where no other user can make it first:
//     links to the system's Firebird files, a copy of the character sets' module (the engine
//     compares it by its real path, which a link would change), and the program's
//     firebird.conf.
//   - Processes sharing a file coordinate through lock files in one folder, the system's own
//     (/tmp/firebird, which the Firebird package makes at boot as 0770 firebird:firebird): every
//     Firebird process of the machine meets the others' locks there, and who opens local years
//     is whoever is in the group firebird. The engine's files stay as the engine makes them.
//   - A plain path is opened by the embedded engine only: a database held by a server is
//     reported as in use instead of being reached through the server behind the user's back;
//     a server location host:path goes to that server as before.
//
// To read a year with isql-fb while the program has it open, run it in the same mode:
//   FIREBIRD=<the root PreparaRaizFirebird returns> isql-fb ...

#include <QString>

// Where the root is made: $XDG_RUNTIME_DIR/tavo-firebird when that folder is the user's own and
// closed to the others, else tavo-firebird in the user's cache folder (~/.cache).
QString RaizFirebird();

// The lock folder: FIREBIRD_LOCK when set, else the system's /tmp/firebird.
QString PastaBloqueiosFirebird();

// Makes (or repairs) the root and returns its folder: RaizFirebird(), or a fresh folder of its
// own in the temporary folder when that place is taken or cannot be made (a warning is shown).
// Raises Erro when Firebird is not installed or nothing can be made.
QString PreparaRaizFirebird();

// Checks the lock folder before a local year is opened; run by root, makes it as the Firebird
// package does when it is missing. Raises Erro, touching nothing, with what to do when the
// folder is a link, belongs to another user, is open to every user, is missing, or this user
// may not use it.
void PreparaPastaBloqueios();

// PreparaRaizFirebird, then points this process's Firebird client at the root and the lock
// folder (FIREBIRD, FIREBIRD_LOCK). Call before the client library is first loaded: it reads
// them then.
void AdotaAmbienteFirebird();
