/*
 * Checks EscreveIniLocal. With no file present, it writes TAVO.INI in the program folder byte for
 * byte in Windows-1252 with CRLF. With an existing file under another case, it updates that file,
 * sets the year, the root and an empty server, and keeps every other key and section. The path the
 * program builds from the written keys must lead, through CaminhoLocal, to the file
 * BaseExercicio::CaminhoPara names.
 */
#include "platform/Caminhos.h"
#include "platform/IniFile.h"
#include "tests/support/PastaTemporaria.h"
#include "tools/BaseExercicio.h"
#include "tools/IniLocal.h"

#include <gtest/gtest.h>

#include <QDir>

namespace {

TEST(IniLocal, WritesTheLocalSetUpInWindows1252WithCrlf)
{
    PastaTemporaria programa, bases;
    // The accented folder name tests the encoding. Latin-1 and Windows-1252 agree on this
    // character, so toLatin1 gives the expected bytes.
    const QString raiz = bases.Caminho() + "Saúde";
    QDir().mkpath(raiz);

    const QString arquivo = EscreveIniLocal(programa.Caminho(), raiz, 2013);

    EXPECT_EQ(arquivo, programa.Caminho() + "TAVO.INI");
    const QByteArray raizWin1252 = (raiz + '/').toLatin1();
    // The root was given without a trailing slash and is expected back with one.
    EXPECT_EQ(programa.Le("TAVO.INI"), "[TAVO]\r\nTERMINAL_SERVICES=N\r\nano=2013\r\nServidor=\r\n"
                                       "Caminho_Base_Dados=" + raizWin1252 + "\r\n");

    // The location the program composes for a local set-up reaches the builder's file.
    const TIniFile ini(arquivo);
    // This reads "Ano" while the file holds "ano", so the test relies on TIniFile finding a key
    // whatever its case.
    const QString ano = ini.ReadString("TAVO", "Ano", "");
    // The backslash before TAVO mirrors the path the program composes, and CaminhoLocal has to
    // turn it into the local form.
    const QString local = ini.ReadString("TAVO", "Caminho_Base_Dados", "") + "ARQ" + ano + "\\" + "TAVO" +
                          ini.ReadString("TAVO", "ano", "2005") + ".FDB";
    EXPECT_EQ(CaminhoLocal(local), BaseExercicio::CaminhoPara(raiz, 2013));
}

TEST(IniLocal, KeepsTheOtherSettingsOfAnExistingFile)
{
    PastaTemporaria programa, bases;
    // The existing file is named in another case and carries a server value, a DLL key and a
    // second section.
    programa.Escreve("Tavo.ini", "[TAVO]\r\nano=2012\r\nDLL=libfbclient.so.2\r\nServidor=db1\r\n"
                                 "[VAREMO]\r\nQUADRO2=C\r\n");

    const QString arquivo = EscreveIniLocal(programa.Caminho(), bases.Caminho(), 2013);

    EXPECT_EQ(arquivo, programa.Caminho() + "Tavo.ini");
    // Only the existing file remains: no separate TAVO.INI is created beside it.
    EXPECT_EQ(QDir(programa.Caminho()).entryList(QDir::Files), QStringList{"Tavo.ini"});
    const TIniFile ini(arquivo);
    EXPECT_EQ(ini.ReadString("TAVO", "ano", ""), "2013");
    // A "?" default shows that the key is present and set to empty, not removed.
    EXPECT_EQ(ini.ReadString("TAVO", "Servidor", "?"), "");
    EXPECT_EQ(ini.ReadString("TAVO", "DLL", ""), "libfbclient.so.2");
    EXPECT_EQ(ini.ReadString("VAREMO", "QUADRO2", ""), "C");
    // Here the root already ends with a separator and is written unchanged.
    EXPECT_EQ(ini.ReadString("TAVO", "Caminho_Base_Dados", ""), bases.Caminho());
}

} // namespace
