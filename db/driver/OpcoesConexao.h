#pragma once
// The connection parameters the Firebird driver honours, read from the name/value list:
//   Database         the attachment string: a file path (embedded engine) or host:path
//   User_Name, Password, RoleName
//   SQLDialect       1 or 3; default 3
//   ServerCharSet    WIN1252 (the only character set the driver speaks); default WIN1252
//   IsolationLevel   ReadCommitted (default; also DirtyRead, which Firebird does not have)
//                    or RepeatableRead (snapshot)
//   WaitOnLocks      True (default) or False
// Every other name (BlobSize, CommitRetain, Trim Char, ...) is accepted and ignored: blobs are
// read whole, each statement commits on its own and texts are never trimmed.

#include "db/ListaParametros.h"

#include <QString>

struct OpcoesConexao {
    enum class Isolamento { LeituraConfirmada, Instantaneo };

    QString banco;
    QString usuario;
    QString senha;
    QString papel;
    int dialeto = 3;
    Isolamento isolamento = Isolamento::LeituraConfirmada;
    bool esperaBloqueios = true;

    // Raises ErroBancoDados naming the parameter when a value is not one of those above.
    static OpcoesConexao De(const ListaParametros& parametros);
};
