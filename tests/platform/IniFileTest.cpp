/*
 * Tests TIniFile against files laid out in a temporary folder by PastaTemporaria. Reads must match
 * sections and keys without regard to case, trim blanks, strip matching quotes, let the first
 * match win and fall back to the default for anything missing or unreadable. A write must change
 * only the bytes of the one key it writes, keep the file's line endings and store text as
 * Windows-1252. It must refuse input it cannot store as given, and leave the old file whole and no
 * temporary file behind when it fails. Each call goes back to the disk, so one TIniFile sees
 * changes made between calls.
 */
#include "platform/Erro.h"
#include "platform/IniFile.h"
#include "tests/support/PastaTemporaria.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <csignal>
#include <ostream>
#include <optional>
#include <string_view>
#include <sys/resource.h>

namespace {

using namespace std::string_view_literals;

// Bytes as they lie in a Windows-1252 file ("\xE3" is "ã"), NULs included.
QByteArray bytes(std::string_view texto) { return QByteArray(texto.data(), qsizetype(texto.size())); }

// Names of the files in the folder, hidden ones included, sorted by name; tests compare it with
// one name to prove that a write left no temporary file and did not create or rename a file.
QStringList arquivosEm(const PastaTemporaria& pasta)
{
    return QDir(pasta.Caminho()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// Windows line endings, a comment line, blanks around key and value, empty and blank-only values,
// both quote kinds, a second "ano" that differs only in case, a Windows-1252 byte, and a later
// "[tavo]" that matches "TAVO" in another case.
const char* const configuracaoTipica =
    "; configuração comum\r\n"
    "[TAVO]\r\n"
    "Ano=2013\r\n"
    "  Servidor  =  db1  \r\n"
    "Vazio=\r\n"
    "Brancos=   \r\n"
    "Aspas=\"C:\\Program Files\\\"\r\n"
    "Apostrofos='x'\r\n"
    "Meia=\"sem fim\r\n"
    "ano=1999\r\n"
    "Pasta=C:\\S\xE3o Paulo\\\r\n"
    "\r\n"
    "[Outra]\r\n"
    "Chave=da outra\r\n"
    "[tavo]\r\n"
    "Repetida=na segunda seção\r\n";

// One read; esperado is turned into a QString by QString::fromUtf8, so the accented literals must
// stay UTF-8.
struct CasoLeitura {
    const char* secao;
    const char* chave;
    const char* esperado;   // UTF-8
};

// gtest calls this to name each parameter in failure output as section.key.
void PrintTo(const CasoLeitura& caso, std::ostream* saida) { *saida << caso.secao << "." << caso.chave; }

class LeituraIni : public ::testing::TestWithParam<CasoLeitura> {};

TEST_P(LeituraIni, ReadsLikeTheProfileFunctions)
{
    PastaTemporaria pasta;
    pasta.Escreve("TAVO.INI", configuracaoTipica);
    const TIniFile ini(pasta.Caminho() + "TAVO.INI");
    const CasoLeitura& caso = GetParam();
    // The default is always "padrão", so an expected "padrão" means the key was not found;
    // "Brancos" trims to an empty value that still counts as present.
    EXPECT_EQ(ini.ReadString(caso.secao, caso.chave, "padrão"), QString::fromUtf8(caso.esperado));
}

INSTANTIATE_TEST_SUITE_P(
    Casos, LeituraIni,
    ::testing::Values(CasoLeitura{"TAVO", "Ano", "2013"},
                      CasoLeitura{"tavo", "ANO", "2013"},               // case does not count; first wins
                      CasoLeitura{" TAVO ", " Servidor ", "db1"},      // blanks trimmed everywhere
                      CasoLeitura{"TAVO", "Vazio", ""},                // present but empty: not the default
                      CasoLeitura{"TAVO", "Brancos", ""},
                      CasoLeitura{"TAVO", "Aspas", "C:\\Program Files\\"},
                      CasoLeitura{"TAVO", "Apostrofos", "x"},
                      CasoLeitura{"TAVO", "Meia", "\"sem fim"},        // unmatched quote kept
                      CasoLeitura{"TAVO", "Pasta", "C:\\São Paulo\\"},  // Windows-1252 bytes
                      CasoLeitura{"TAVO", "Chave", "padrão"},          // belongs to another section
                      CasoLeitura{"TAVO", "Repetida", "padrão"},       // only the first [TAVO] counts
                      CasoLeitura{"Outra", "chave", "da outra"},
                      CasoLeitura{"NaoExiste", "Ano", "padrão"},
                      CasoLeitura{"TAVO", "NaoExiste", "padrão"}));

// Three ways the file cannot be read: it is absent, the name is a folder, or the folders on its
// path do not exist; each must yield the default without throwing.
TEST(IniFile, MissingOrUnreadableFileReadsEveryDefault)
{
    PastaTemporaria pasta;
    EXPECT_EQ(TIniFile(pasta.Caminho() + "TAVO.INI").ReadString("TAVO", "ano", "2005"), "2005");
    QDir(pasta.Caminho()).mkdir("PASTA.INI");
    EXPECT_EQ(TIniFile(pasta.Caminho() + "PASTA.INI").ReadString("TAVO", "ano", "2005"), "2005");
    EXPECT_EQ(TIniFile(pasta.Caminho() + "sem/pasta/TAVO.INI").ReadString("TAVO", "ano", "2005"), "2005");
}

// The names differ only in case, yet both open the same file. A write through yet another case
// edits that file in place: the folder still holds only "tavo.Ini", and its LF endings stay.
TEST(IniFile, FileNameIsFoundWithoutRegardToCase)
{
    PastaTemporaria pasta;
    pasta.Escreve("tavo.Ini", "[TAVO]\nano=2013\n");
    EXPECT_EQ(TIniFile(pasta.Caminho() + "TAVO.INI").ReadString("TAVO", "ano", "2005"), "2013");
    EXPECT_EQ(TIniFile(pasta.Caminho() + "Tavo.ini").ReadString("TAVO", "ano", "2005"), "2013");

    TIniFile(pasta.Caminho() + "Tavo.ini").WriteString("TAVO", "ano", "2014");
    EXPECT_EQ(arquivosEm(pasta), QStringList{"tavo.Ini"});
    EXPECT_EQ(pasta.Le("tavo.Ini"), "[TAVO]\nano=2014\n");
}

TEST(IniFile, GarbledFilesReadWithoutHarmAndStayUnchanged)
{
    // Lines without "=", an unclosed header, a lone "]", a line with no key, and then a real
    // "[TAVO]" with a line that is not a key.
    QByteArray lixo = "sem igual\r\n[TAVO\r\nano=1\r\n]\r\n=sem chave\r\n[TAVO]\r\nlinha solta\r\n";
    lixo += "Longa=" + QByteArray(200000, 'x') + "\r\n";
    // The explicit length of 9 keeps the NUL and the bytes after it, which a plain literal would
    // cut off.
    lixo += QByteArray("Nul=a\0b\r\n", 9);
    // A duplicate key, a header closed by two "]", and a final "[" with no line ending.
    lixo += "ano=2013\r\nano=2014\r\n[VAREMO]]\r\nQUADRO2=C\r\n[";
    PastaTemporaria pasta;
    pasta.Escreve("TAVO.INI", lixo);
    const TIniFile ini(pasta.Caminho() + "TAVO.INI");

    EXPECT_EQ(ini.ReadString("TAVO", "ano", "?"), "2013");
    EXPECT_EQ(ini.ReadString("TAVO", "Longa", "?").size(), 200000);
    // fromLatin1 with a length of 3 builds the expected value with the NUL inside it.
    EXPECT_EQ(ini.ReadString("TAVO", "Nul", "?"), QString::fromLatin1("a\0b", 3));
    // "linha solta" has no "=", so it is no key and the default comes back.
    EXPECT_EQ(ini.ReadString("TAVO", "linha solta", "?"), "?");
    EXPECT_EQ(ini.ReadString("VAREMO]", "QUADRO2", "?"), "C");   // the header ends at its last "]"
    // Reading never rewrites the file, however garbled it is.
    EXPECT_EQ(pasta.Le("TAVO.INI"), lixo);
}

// antes holds the file's bytes before the write; depois holds the exact bytes expected after it.
struct CasoGravacao {
    const char* descricao;
    std::optional<std::string_view> antes;   // none: no file
    const char* secao;
    const char* chave;
    const char* valor;
    std::string_view depois;
};

void PrintTo(const CasoGravacao& caso, std::ostream* saida) { *saida << caso.descricao; }

class GravacaoIni : public ::testing::TestWithParam<CasoGravacao> {};

TEST_P(GravacaoIni, ChangesOnlyTheKeyItWrites)
{
    const CasoGravacao& caso = GetParam();
    PastaTemporaria pasta;
    if (caso.antes)
        pasta.Escreve("TAVO.INI", bytes(*caso.antes));
    // The file is opened under a name in another case, so each case also checks that the existing
    // TAVO.INI is found, and that with no file, the file is created as TAVO.INI.
    TIniFile ini(pasta.Caminho() + "Tavo.ini");
    ini.WriteString(QString::fromUtf8(caso.secao), QString::fromUtf8(caso.chave), QString::fromUtf8(caso.valor));
    EXPECT_EQ(pasta.Le("TAVO.INI"), bytes(caso.depois)) << caso.descricao;
    // Reads trim blanks, so the read-back is compared with the trimmed value.
    EXPECT_EQ(ini.ReadString(QString::fromUtf8(caso.secao), QString::fromUtf8(caso.chave), "?"),
              QString::fromUtf8(caso.valor).trimmed())
        << caso.descricao;
    // Only TAVO.INI may remain, with no temporary file and no second file in the case that was
    // asked for.
    EXPECT_EQ(arquivosEm(pasta), QStringList{"TAVO.INI"}) << caso.descricao;
}

// A new key goes right after the section's last key line, ahead of any blank lines or comments
// before the next header. A missing final line ending is added in the file's own style. A new
// section follows one blank line, and none is added when one already ends the file.
INSTANTIATE_TEST_SUITE_P(
    Casos, GravacaoIni,
    ::testing::Values(
        CasoGravacao{"no file: created as TAVO.INI with Windows line endings", std::nullopt, "VAREMO", "QUADRO2",
                     "C", "[VAREMO]\r\nQUADRO2=C\r\n"},
        CasoGravacao{"empty file", "", "VAREMO", "QUADRO2", "C", "[VAREMO]\r\nQUADRO2=C\r\n"},
        CasoGravacao{"value replaced, blanks around = kept, LF kept",
                     "[TAVO]\nano=2013\n\n[VAREMO]\n  Quadro2 =  O   \n; fim\n", "varemo", "QUADRO2", "C",
                     "[TAVO]\nano=2013\n\n[VAREMO]\n  Quadro2 =  C\n; fim\n"},
        CasoGravacao{"empty value filled, CRLF kept", "[VAREMO]\r\nQUADRO2=\r\nX=1\r\n", "VAREMO", "QUADRO2",
                     "C", "[VAREMO]\r\nQUADRO2=C\r\nX=1\r\n"},
        CasoGravacao{"only the first of two keys changes", "[VAREMO]\r\nQUADRO2=O\r\nQUADRO2=X\r\n", "VAREMO",
                     "QUADRO2", "C", "[VAREMO]\r\nQUADRO2=C\r\nQUADRO2=X\r\n"},
        CasoGravacao{"new key after the section's last key, before the next section's comment",
                     "[VAREMO]\r\nA=1\r\n\r\n; comum\r\n[TAVO]\r\nano=2013\r\n", "VAREMO", "QUADRO2", "C",
                     "[VAREMO]\r\nA=1\r\nQUADRO2=C\r\n\r\n; comum\r\n[TAVO]\r\nano=2013\r\n"},
        CasoGravacao{"new key in a header-only section at the end without a line ending", "[TAVO]\nano=1\n[VAREMO]",
                     "VAREMO", "QUADRO2", "C", "[TAVO]\nano=1\n[VAREMO]\nQUADRO2=C\n"},
        CasoGravacao{"new section appended after a blank line", "[TAVO]\r\nano=2013", "VAREMO", "QUADRO2", "O",
                     "[TAVO]\r\nano=2013\r\n\r\n[VAREMO]\r\nQUADRO2=O\r\n"},
        CasoGravacao{"new section after an existing blank line", "[TAVO]\nano=2013\n\n", "VAREMO", "QUADRO2", "O",
                     "[TAVO]\nano=2013\n\n[VAREMO]\nQUADRO2=O\n"},
        CasoGravacao{"accented value stored in Windows-1252", "[TAVO]\r\nPasta=x\r\n", "TAVO", "Pasta",
                     "C:\\São João\\", "[TAVO]\r\nPasta=C:\\S\xE3o Jo\xE3o\\\r\n"},
        CasoGravacao{"bytes around the key untouched, including garbage",
                     "\xFF\xFE lixo\r\n[VAREMO\r\n[VAREMO]\r\nQUADRO2=O\r\n\x81\x00z"sv, "VAREMO", "QUADRO2", "C",
                     "\xFF\xFE lixo\r\n[VAREMO\r\n[VAREMO]\r\nQUADRO2=C\r\n\x81\x00z"sv}));

TEST(IniFile, RefusesWhatItCannotWriteFaithfully)
{
    const QByteArray original = "[VAREMO]\r\nQUADRO2=O\r\n";
    struct Caso {
        const char* secao;
        const char* chave;
        const char* valor;
    };
    // A character outside Windows-1252, a value with line breaks that would add a section, a key
    // with "=", a section with "]", an empty section, a blank key, and a section outside the set.
    for (const Caso& caso : {Caso{"VAREMO", "QUADRO2", "Ωmega"}, Caso{"VAREMO", "QUADRO2", "C\r\n[TAVO]\r\nano=1"},
                             Caso{"VAREMO", "Q=2", "C"}, Caso{"VAR]EMO", "QUADRO2", "C"}, Caso{"", "QUADRO2", "C"},
                             Caso{"VAREMO", " ", "C"}, Caso{"日本", "QUADRO2", "C"}}) {
        PastaTemporaria pasta;
        pasta.Escreve("TAVO.INI", original);
        TIniFile ini(pasta.Caminho() + "TAVO.INI");
        try {
            ini.WriteString(QString::fromUtf8(caso.secao), QString::fromUtf8(caso.chave), QString::fromUtf8(caso.valor));
            // The write went through; the failure is recorded, and the check that the file is
            // unchanged still runs.
            ADD_FAILURE() << "gravou " << caso.secao << "/" << caso.chave << "=" << caso.valor;
        } catch (const Erro& erro) {
            // Every refusal must raise Erro with the file's full path in its message.
            EXPECT_TRUE(erro.Mensagem().contains(pasta.Caminho() + "TAVO.INI")) << erro.what();
        }
        EXPECT_EQ(pasta.Le("TAVO.INI"), original) << caso.valor;
    }
}

// The path's parent is a regular file, so the folder cannot exist. The exact message is checked,
// and that file must keep its bytes.
TEST(IniFile, WriteIntoAFolderThatCannotExistRaisesErroNamingTheFile)
{
    PastaTemporaria pasta;
    pasta.Escreve("arquivo", "não é pasta");
    TIniFile ini(pasta.Caminho() + "arquivo/TAVO.INI");
    try {
        ini.WriteString("VAREMO", "QUADRO2", "C");
        FAIL() << "a gravação deveria falhar";
    } catch (const Erro& erro) {
        EXPECT_EQ(erro.Mensagem(), QString::fromUtf8("Não foi possível gravar o arquivo de configuração \"%1\".")
                                       .arg(pasta.Caminho() + "arquivo/TAVO.INI"));
    }
    EXPECT_EQ(pasta.Le("arquivo"), QString::fromUtf8("não é pasta").toUtf8());
}

// A file-size limit makes the write fail even for root; the old file must survive whole and
// no temporary file may be left beside it.
TEST(IniFile, FailedWriteLeavesTheOldFileIntact)
{
    PastaTemporaria pasta;
    const QByteArray original = "[TAVO]\r\nano=2013\r\n[VAREMO]\r\nQUADRO2=O\r\n";
    pasta.Escreve("TAVO.INI", original);
    TIniFile ini(pasta.Caminho() + "TAVO.INI");

    rlimit anterior{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &anterior), 0);
    // With SIGXFSZ ignored, passing the limit makes the write fail with an error instead of
    // killing the test process.
    const auto sinalAnterior = std::signal(SIGXFSZ, SIG_IGN);
    rlimit pequeno = anterior;
    // Eight bytes is less than the new contents need, so the write cannot be completed.
    pequeno.rlim_cur = 8;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &pequeno), 0);
    bool falhou = false;
    try {
        ini.WriteString("VAREMO", "QUADRO2", "C");
    } catch (const Erro&) {
        falhou = true;
    }
    // The limit and the signal handler are put back before the checks, so a failed expectation
    // cannot leave them in force for later tests.
    setrlimit(RLIMIT_FSIZE, &anterior);
    std::signal(SIGXFSZ, sinalAnterior);

    EXPECT_TRUE(falhou);
    EXPECT_EQ(pasta.Le("TAVO.INI"), original);
    EXPECT_EQ(arquivosEm(pasta), QStringList{"TAVO.INI"});
}

// The user may write TAVO.INI but not create a file in its folder: the key is written in place,
// and a write that cannot be completed leaves every old byte. Root passes every permission
// check, so the write runs as "nobody" in a program of its own.
TEST(IniFile, FolderThatRefusesATemporaryFileIsWrittenInPlace)
{
    // Per Qt's permission flags, 0x6666 lets every user read and write the file and 0x6444 lets
    // only its owner write it. The folder's 0x7755 lets only its owner create files there, so
    // "nobody" cannot make a temporary file beside TAVO.INI.
    const QByteArray original = "[TAVO]\r\nano=2013\r\n[VAREMO]\r\nQUADRO2=O\r\n[FIM]\r\nX=1\r\n";
    const struct {
        const char* caso;
        const char* valor;
        QFile::Permissions permissoes;
        qsizetype limiteBytes;   // 0: no file-size limit
        bool grava;
    } casos[] = {
        {"texto mais longo", "por cronograma", QFile::Permissions(0x6666), 0, true},
        {"texto mais curto", "", QFile::Permissions(0x6666), 0, true},
        {"limite de tamanho abaixo do novo texto", "por cronograma", QFile::Permissions(0x6666),
         original.size() + 4, false},
        {"arquivo somente leitura", "C", QFile::Permissions(0x6444), 0, false},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        PastaTemporaria pasta;
        const QString arquivo = pasta.Escreve("TAVO.INI", original);
        ASSERT_TRUE(QFile::setPermissions(pasta.Caminho(), QFile::Permissions(0x7755)));
        ASSERT_TRUE(QFile::setPermissions(arquivo, caso.permissoes));

        // setpriv runs grava_ini, built beside the test binary, as nobody/nogroup with no
        // supplementary groups.
        QStringList argumentos = {"--reuid=nobody", "--regid=nogroup", "--clear-groups",
                                  QCoreApplication::applicationDirPath() + "/grava_ini",
                                  arquivo, "VAREMO", "QUADRO2", QString::fromUtf8(caso.valor)};
        QString programa = "setpriv";
        // Prepending gives "prlimit --fsize=N setpriv …", so the size limit also holds for the
        // process that setpriv starts.
        if (caso.limiteBytes > 0) {
            argumentos.prepend(programa);
            argumentos.prepend(QStringLiteral("--fsize=%1").arg(caso.limiteBytes));
            programa = "prlimit";
        }
        QProcess gravacao;
        gravacao.start(programa, argumentos);
        ASSERT_TRUE(gravacao.waitForFinished(10000));
        EXPECT_EQ(gravacao.exitStatus(), QProcess::NormalExit);
        // Exit code 1 means grava_ini caught Erro; its standard error is shown when the code does
        // not match.
        EXPECT_EQ(gravacao.exitCode(), caso.grava ? 0 : 1) << gravacao.readAllStandardError().toStdString();

        QByteArray esperado = original;
        // Only QUADRO2's value may change; with the empty value the line becomes "QUADRO2=".
        if (caso.grava)
            esperado.replace("QUADRO2=O", QByteArray("QUADRO2=") + caso.valor);
        EXPECT_EQ(pasta.Le("TAVO.INI"), esperado);
        EXPECT_EQ(arquivosEm(pasta), QStringList{"TAVO.INI"});
    }
}

// The same object reads the new contents after the file is rewritten, and the default after the
// file is removed.
TEST(IniFile, NothingIsCachedBetweenCalls)
{
    PastaTemporaria pasta;
    pasta.Escreve("TAVO.INI", "[VAREMO]\nQUADRO2=O\n");
    TIniFile ini(pasta.Caminho() + "TAVO.INI");
    EXPECT_EQ(ini.ReadString("VAREMO", "QUADRO2", "?"), "O");
    pasta.Escreve("TAVO.INI", "[VAREMO]\nQUADRO2=C\n");
    EXPECT_EQ(ini.ReadString("VAREMO", "QUADRO2", "?"), "C");
    QFile::remove(pasta.Caminho() + "TAVO.INI");
    EXPECT_EQ(ini.ReadString("VAREMO", "QUADRO2", "?"), "?");
}

} // namespace
