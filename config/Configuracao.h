#pragma once
// Finding the configuration file "TAVO.INI": the program folder's file, or on a terminal
// server the user's own copy under APPDATA.

#include <QString>

// The folder, with its trailing separator, from which the configuration file is read.
// Every caller passes "TAVO.INI" and false, then opens the result + "Tavo.ini".
QString CaminhoIni(const QString& NomeArquivo, bool ForcaCopia);

// The value of an environment variable, or "" when it is not set.
QString LeVariavelAmbiente(const QString& NomeVariavel);

// The configuration file every reader opens: CaminhoIni("TAVO.INI", false) + "Tavo.ini".
QString ArquivoConfiguracao();
