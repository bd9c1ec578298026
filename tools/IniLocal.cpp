/*
 * Writes the program's TAVO.INI for a given year and database root, and returns the file's path as
 * found on disk.
 */
#include "tools/IniLocal.h"

#include "platform/Caminhos.h"
#include "platform/IniFile.h"

#include <QDir>

QString EscreveIniLocal(const QString& pastaPrograma, const QString& raiz, int ano)
{
    // The root is made absolute and given a trailing slash before it is stored.
    QString raizComBarra = QDir(raiz).absolutePath();
    if (!raizComBarra.endsWith('/'))
        raizComBarra += '/';

    const QString pasta = QDir(pastaPrograma).absolutePath() + '/';
    TIniFile ini(pasta + "TAVO.INI");
    ini.WriteString("TAVO", "TERMINAL_SERVICES", "N");
    ini.WriteString("TAVO", "ano", QString::number(ano));
    ini.WriteString("TAVO", "Servidor", "");
    ini.WriteString("TAVO", "Caminho_Base_Dados", raizComBarra);
    // The lookup ignores case, so an existing file named in another case is the one returned.
    return LocalizaArquivoSemCaixa(pasta, "TAVO.INI");
}
