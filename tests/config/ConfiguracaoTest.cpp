/*
 * Tests CaminhoIni, which picks the folder an INI file is read from: the program folder, or a
 * per-user copy under APPDATA when the program folder's file sets TERMINAL_SERVICES to S. Each
 * test builds a Cenario with its own program folder and APPDATA, writes INI text into them, then
 * calls CaminhoIni or ArquivoConfiguracao. It checks both the folder returned and what was copied
 * or left alone. APPDATA is read at the call and not when the Cenario is built, since tests that
 * redefine it afterwards see the new value take effect.
 */
#include "config/Configuracao.h"
#include "platform/IniFile.h"
#include "tests/config/VariavelAmbiente.h"
#include "tests/support/PastaTemporaria.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

namespace {

// A program folder and an APPDATA folder of the test's own; APPDATA names a subfolder that
// does not exist yet, so the per-user folder has to be made with every level.
struct Cenario {
    PastaTemporaria programa;
    PastaTemporaria usuario;
    VariavelAmbiente appData{"APPDATA"};

    Cenario()
    {
        // After this call the expectations take programa.Caminho() as the folder CaminhoIni calls
        // the program folder.
        programa.ComoPastaPrograma();
        // Only "Roaming" is named; neither it nor anything under it exists until CaminhoIni makes
        // the per-user folder.
        appData.Define(usuario.Caminho() + "Roaming");
    }
    // Ends in "/" because it is compared as text with CaminhoIni's result, which carries the
    // trailing separator.
    QString PastaUsuario() const { return usuario.Caminho() + "Roaming/Tellurim/TAVO_8/"; }
    QByteArray CopiaDoUsuario() const
    {
        QFile copia(PastaUsuario() + "TAVO.INI");
        // A missing copy yields an empty array, so checks against expected text fail instead of
        // stopping the test.
        return copia.open(QIODevice::ReadOnly) ? copia.readAll() : QByteArray();
    }
    // Looks at "Roaming" itself, so creating any level under APPDATA counts, not just the final
    // folder.
    bool TemPastaUsuario() const { return QFileInfo::exists(usuario.Caminho() + "Roaming"); }
    void EscreveCopiaDoUsuario(const QByteArray& bytes) const
    {
        // Makes every level so a copy can exist before CaminhoIni runs; the ASSERT_TRUE below
        // returns only from this helper.
        QDir().mkpath(PastaUsuario());
        QFile copia(PastaUsuario() + "TAVO.INI");
        ASSERT_TRUE(copia.open(QIODevice::WriteOnly));
        copia.write(bytes);
    }
};

TEST(CaminhoIni, PerUserModeOnlyForAnSInTheProgramFoldersFile)
{
    struct Caso {
        const char* linha;
        bool porUsuario;
    };
    // Spaces around the value and the key's case are ignored, but the value must be exactly an
    // upper-case S; the empty line leaves the key out.
    for (const Caso& caso : {Caso{"TERMINAL_SERVICES= S ", true}, Caso{"TERMINAL_SERVICES=S", true},
                             Caso{"terminal_services=S", true}, Caso{"TERMINAL_SERVICES=s", false},
                             Caso{"TERMINAL_SERVICES=SIM", false}, Caso{"TERMINAL_SERVICES=N", false},
                             Caso{"", false}}) {
        Cenario cenario;
        // The extra ano line makes the byte-for-byte comparison of the copy meaningful.
        const QByteArray ini = QByteArray("[TAVO]\r\n") + caso.linha + "\r\nano=2013\r\n";
        cenario.programa.Escreve("TAVO.INI", ini);

        // false means an existing per-user copy is kept; the forced case is covered further down.
        const QString pasta = CaminhoIni("TAVO.INI", false);
        if (caso.porUsuario) {
            EXPECT_EQ(pasta, cenario.PastaUsuario()) << caso.linha;
            EXPECT_EQ(cenario.CopiaDoUsuario(), ini) << caso.linha;
        } else {
            EXPECT_EQ(pasta, cenario.programa.Caminho()) << caso.linha;
            // In program-folder mode not even "Roaming" is created.
            EXPECT_FALSE(cenario.TemPastaUsuario()) << caso.linha;
        }
    }
}

TEST(CaminhoIni, ExistingCopyIsUsedUnchangedAndItsOwnTerminalServicesIsIgnored)
{
    Cenario cenario;
    cenario.EscreveCopiaDoUsuario("[TAVO]\r\nTERMINAL_SERVICES=N\r\nano=2012\r\n");
    cenario.programa.Escreve("TAVO.INI", "[TAVO]\r\nTERMINAL_SERVICES=S\r\nano=2013\r\n");

    // The program folder's S decides per-user mode; the N in the existing copy is not read for
    // that choice.
    EXPECT_EQ(CaminhoIni("TAVO.INI", false), cenario.PastaUsuario());
    EXPECT_EQ(cenario.CopiaDoUsuario(), "[TAVO]\r\nTERMINAL_SERVICES=N\r\nano=2012\r\n");
    // Reads go to the copy, so "ano" is 2012, not the program folder's 2013.
    EXPECT_EQ(TIniFile(ArquivoConfiguracao()).ReadString("TAVO", "ano", "2005"), "2012");

    // Turned off in the program folder, the copy is ignored even though it says nothing.
    cenario.programa.Escreve("TAVO.INI", "[TAVO]\r\nano=2013\r\n");
    cenario.EscreveCopiaDoUsuario("[TAVO]\r\nTERMINAL_SERVICES=S\r\nano=2012\r\n");
    EXPECT_EQ(CaminhoIni("TAVO.INI", false), cenario.programa.Caminho());
}

TEST(CaminhoIni, FailedCopyFallsBackToTheProgramFolder)
{
    {
        // Nothing to copy: the program folder has no file of that name.
        Cenario cenario;
        cenario.programa.Escreve("TAVO.INI", "[TAVO]\r\nTERMINAL_SERVICES=S\r\n");
        // The requested file is absent from the program folder, so the program folder is returned
        // and no copy is made.
        EXPECT_EQ(CaminhoIni("OUTRO.INI", false), cenario.programa.Caminho());
        EXPECT_FALSE(QFileInfo::exists(cenario.PastaUsuario() + "OUTRO.INI"));
    }
    {
        // The per-user folder cannot be made: APPDATA names a file.
        Cenario cenario;
        cenario.programa.Escreve("TAVO.INI", "[TAVO]\r\nTERMINAL_SERVICES=S\r\n");
        // Escreve returns the path of the file written, so APPDATA now names a regular file under
        // which no folder can be made.
        cenario.appData.Define(cenario.usuario.Escreve("arquivo", "x"));
        EXPECT_EQ(CaminhoIni("TAVO.INI", false), cenario.programa.Caminho());
    }
}

TEST(CaminhoIni, WithoutAppDataTheProgramFolderIsUsedAndNothingCopied)
{
    // nullptr stands for an unset variable; empty and whitespace-only values are treated the same
    // as unset.
    for (const char* valor : {static_cast<const char*>(nullptr), "", "   "}) {
        Cenario cenario;
        cenario.programa.Escreve("TAVO.INI", "[TAVO]\r\nTERMINAL_SERVICES=S\r\n");
        if (valor)
            cenario.appData.Define(valor);
        else
            cenario.appData.Remove();
        EXPECT_EQ(CaminhoIni("TAVO.INI", false), cenario.programa.Caminho()) << (valor ? valor : "(unset)");
        // Nothing is written beside the program folder's file.
        EXPECT_EQ(QDir(cenario.programa.Caminho()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                  QStringList{"TAVO.INI"});
    }
}

// Without a "/" in APPDATA every separator is a backslash; on this system the folder is then
// reached through the path mapping, here relative to the current folder.
TEST(CaminhoIni, AppDataWithoutSlashGivesBackslashSeparators)
{
    Cenario cenario;
    cenario.programa.Escreve("TAVO.INI", "[TAVO]\r\nTERMINAL_SERVICES=S\r\n");
    // Saved so the current folder can be restored right after the call, before any check runs.
    const QString atual = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(cenario.usuario.Caminho()));
    cenario.appData.Define("dados\\Roaming");

    const QString pasta = CaminhoIni("TAVO.INI", false);
    QDir::setCurrent(atual);
    // The returned folder keeps APPDATA's relative form and backslash separators.
    EXPECT_EQ(pasta, "dados\\Roaming\\Tellurim\\TAVO_8\\");
    EXPECT_TRUE(QFileInfo::exists(cenario.usuario.Caminho() + "dados/Roaming/Tellurim/TAVO_8/TAVO.INI"));
}

TEST(CaminhoIni, ForcedCopyReplacesTheUsersFile)
{
    Cenario cenario;
    cenario.EscreveCopiaDoUsuario("[TAVO]\r\nano=2012\r\n");
    cenario.programa.Escreve("TAVO.INI", "[TAVO]\r\nTERMINAL_SERVICES=S\r\nano=2013\r\n");
    EXPECT_EQ(CaminhoIni("TAVO.INI", true), cenario.PastaUsuario());
    EXPECT_EQ(cenario.CopiaDoUsuario(), "[TAVO]\r\nTERMINAL_SERVICES=S\r\nano=2013\r\n");
}

// On this system "Tavo.ini" and "TAVO.INI" must still name one file, on both sides.
TEST(CaminhoIni, FileNamesMatchWithoutRegardToCase)
{
    Cenario cenario;
    cenario.programa.Escreve("Tavo.ini", "[TAVO]\r\nTERMINAL_SERVICES=S\r\nano=2013\r\n");
    // The name comes back spelled as the program folder's file is, while CopiaDoUsuario still
    // finds the copy under "TAVO.INI".
    EXPECT_EQ(ArquivoConfiguracao(), cenario.PastaUsuario() + "Tavo.ini");
    EXPECT_EQ(cenario.CopiaDoUsuario(), "[TAVO]\r\nTERMINAL_SERVICES=S\r\nano=2013\r\n");
    EXPECT_EQ(TIniFile(ArquivoConfiguracao()).ReadString("TAVO", "ano", "2005"), "2013");
}

TEST(LeVariavelAmbiente, ValueOrEmptyText)
{
    VariavelAmbiente variavel("PEL_TESTE_VARIAVEL");
    // Non-ASCII text checks the value survives the round trip.
    variavel.Define(QString::fromUtf8("C:\\Usuários\\u1"));
    EXPECT_EQ(LeVariavelAmbiente("PEL_TESTE_VARIAVEL"), QString::fromUtf8("C:\\Usuários\\u1"));
    variavel.Remove();
    // An unset variable reads as empty text.
    EXPECT_EQ(LeVariavelAmbiente("PEL_TESTE_VARIAVEL"), "");
}

} // namespace
