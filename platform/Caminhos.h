#pragma once
// Where the program lives and how the Windows-shaped texts of the configuration become
// paths on this system. Every such mapping happens here and nowhere else.

#include <QString>

// The folder of the running executable, with its trailing separator.
QString PastaPrograma();

// Tests point the program folder at a folder of their own; an empty text restores the
// executable's folder.
void DefinePastaPrograma(const QString& pasta);

// A local path composed for a Windows workstation ("C:\TAVO_8\ARQ2013\") as a path this
// system accepts: backslashes become slashes. Texts without backslashes are unchanged.
QString CaminhoLocal(const QString& textoWindows);

// A database location as the resolver composes it: "host:path" is left alone for the
// client library; a local path is mapped by CaminhoLocal.
QString LocalBancoDados(const QString& localizacao);

// The file in `pasta` whose name equals `nome` without regard to case, as Windows would
// find it; when none exists, `pasta` + `nome` unchanged.
QString LocalizaArquivoSemCaixa(const QString& pasta, const QString& nome);
