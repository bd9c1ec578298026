/*
 * Tests RetornaDiretorio, which turns a kind code and the [TAVO] keys of the program folder's INI
 * file into a folder path, creating some of those folders. A parameterized suite writes one of two
 * set-ups, plus per-case extra keys placed ahead of them. It then compares the result with the
 * expected text once {T} is replaced. Two further tests cover a folder that cannot be created and
 * the whole-number offset the earlier-year kinds take.
 */
#include "config/Localizacao.h"
#include "platform/Erro.h"
#include "tests/support/PastaTemporaria.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include <ostream>

namespace {

// "{T}" stands for the test's temporary folder (with its trailing "/"), so that the folders
// the resolver creates land there; every other character is as the configuration holds it.
enum class Montagem { Servidor, Local };

// Servidor and Caminho_Base_Dados build the database-side paths (host:path); Diretorio_Servidor,
// under {T}, is the workstation path used by the D kinds and by the created folders.
const char* const configuracaoServidor =
    "Ano=2013\r\n"
    "Servidor=db1\r\n"
    "SO_Servidor=LINUX\r\n"
    "Caminho_Base_Dados=/dados/Tavo_8/Base/\r\n"
    "Diretorio_Servidor={T}srv\\Tavo_8\\Base\\\r\n";

// Only Caminho_Base_Dados matters here; the other two keys hold values that must never show up in
// a result.
const char* const configuracaoLocal =
    "Ano=2013\r\n"
    "SO_Servidor=LINUX\r\n"
    "Caminho_Base_Dados={T}C\\Tavo_8\\Base\\\r\n"
    "Diretorio_Servidor=\\\\nunca\\usado\\\r\n"
    "Caminho_Base_Dados_TABDEF=/nunca/usado/\r\n";

struct Caso {
    Montagem montagem;
    const char* extras;      // keys placed before the set-up's own: the first occurrence wins
    const char* tipo;
    // Expected path, with {T} still to be replaced.
    const char* esperado;
    const char* criada;      // folder that must exist afterwards, or nullptr
};

// gtest calls this to name a failing parameter; {T} and line breaks are dropped so the name stays
// short and on one line.
void PrintTo(const Caso& caso, std::ostream* saida)
{
    QString extras = QString::fromLatin1(caso.extras).remove("{T}").replace("\r\n", " ").trimmed();
    *saida << (caso.montagem == Montagem::Servidor ? "servidor " : "local ") << caso.tipo
           << (extras.isEmpty() ? "" : " com " + extras.toStdString());
}

class RetornaDiretorioCasos : public ::testing::TestWithParam<Caso> {};

TEST_P(RetornaDiretorioCasos, ComposesTheLocationAndCreatesItsFolder)
{
    const Caso& caso = GetParam();
    PastaTemporaria pasta;
    pasta.ComoPastaPrograma();
    // Takes the text by value, so replace never changes the caller's string.
    const auto comPasta = [&pasta](QString texto) { return texto.replace("{T}", pasta.Caminho()); };
    const char* propria = caso.montagem == Montagem::Servidor ? configuracaoServidor : configuracaoLocal;
    // Extras come before the set-up's keys so an extra overrides them; Latin-1 keeps one byte per
    // character.
    pasta.Escreve("TAVO.INI", comPasta(QString::fromLatin1("[TAVO]\r\n") + caso.extras + propria).toLatin1());
    // The year folders exist: the resolver makes one level only.
    QDir().mkpath(pasta.Caminho() + "srv/Tavo_8/Base/ARQ2013");
    QDir().mkpath(pasta.Caminho() + "C/Tavo_8/Base/ARQ2013");

    EXPECT_EQ(RetornaDiretorio(caso.tipo), comPasta(caso.esperado));
    if (caso.criada) {
        // Backslashes become "/" so QFileInfo can find the folder on this system.
        EXPECT_TRUE(QFileInfo(comPasta(caso.criada).replace('\\', '/')).isDir());
        // A second call finds the folder and returns the same.
        EXPECT_EQ(RetornaDiretorio(caso.tipo), comPasta(caso.esperado));
    }
}

constexpr auto S = Montagem::Servidor;
constexpr auto L = Montagem::Local;

INSTANTIATE_TEST_SUITE_P(
    Tipos, RetornaDiretorioCasos,
    ::testing::Values(
        // Server set-up.
        Caso{S, "", "D", "{T}srv\\Tavo_8\\Base\\ARQ2013\\", nullptr},
        Caso{S, "", "d", "{T}srv\\Tavo_8\\Base\\ARQ2013\\", nullptr},
        Caso{S, "", "B", "db1:/dados/Tavo_8/Base/ARQ2013/", nullptr},
        Caso{S, "", "b", "db1:/dados/Tavo_8/Base/ARQ2013/", nullptr},
        Caso{S, "SO_Servidor=Linux\r\n", "B", "db1:/dados/Tavo_8/Base/ARQ2013\\", nullptr},
        Caso{S, "", "DA", "{T}srv\\Tavo_8\\Base\\ARQ2012\\", nullptr},
        Caso{S, "", "DA1", "{T}srv\\Tavo_8\\Base\\ARQ2012\\", nullptr},
        Caso{S, "", "DA0", "{T}srv\\Tavo_8\\Base\\ARQ2013\\", nullptr},
        Caso{S, "", "BA", "db1:/dados/Tavo_8/Base/ARQ2012/", nullptr},
        Caso{S, "", "ba2", "db1:/dados/Tavo_8/Base/ARQ2011/", nullptr},
        Caso{S, "", "TD", "{T}srv\\TAVO_8\\TABDEF\\", nullptr},
        Caso{S, "Diretorio_Servidor_TABDEF=\\\\tab\\dados\\tavo_8\\x\\\r\n", "TD", "\\\\tab\\dados\\TAVO_8\\TABDEF\\",
             nullptr},
        Caso{S, "Diretorio_Servidor_TABDEF=\\\\tab\\\r\n", "TD", "\\\\tab\\TABDEF\\", nullptr},
        Caso{S, "", "TB", "db1:/dados/TAVO_8/TABDEF/", nullptr},
        Caso{S, "ServidorTABDEF=db2\r\nCaminho_Base_Dados_TABDEF=/tabdef/\r\n", "TB", "db2:/tabdef//TABDEF/", nullptr},
        Caso{S, "SO_Servidor=WINDOWS\r\nCaminho_Base_Dados_TABDEF=D:\\Tab\\\r\n", "TB", "db1:D:\\Tab\\TABDEF\\",
             nullptr},
        Caso{S, "", "BK", "/dados/Tavo_8/Base/ARQ2013/", nullptr},
        Caso{S, "", "BKAD", "{T}srv\\Tavo_8\\Base\\ARQ2013\\BCK\\", "{T}srv\\Tavo_8\\Base\\ARQ2013\\BCK\\"},
        Caso{S, "", "BKAB", "/dados/Tavo_8/Base/ARQ2013/BCK/", "{T}srv\\Tavo_8\\Base\\ARQ2013\\BCK\\"},
        Caso{S, "", "AP", "{T}srv\\Tavo_8\\Base\\", nullptr},
        Caso{S, "", "TPD", "{T}srv\\Tavo_8\\Base\\ARQ2013\\TEMP\\", "{T}srv\\Tavo_8\\Base\\ARQ2013\\TEMP\\"},
        Caso{S, "", "TPB", "/dados/Tavo_8/Base/ARQ2013/TEMP/", "{T}srv\\Tavo_8\\Base\\ARQ2013\\TEMP\\"},
        Caso{S, "", "DE", "{T}srv\\Tavo_8\\Base\\ARQ2013\\EXPORTA\\", "{T}srv\\Tavo_8\\Base\\ARQ2013\\EXPORTA\\"},
        Caso{S, "", "DI", "{T}srv\\Tavo_8\\Base\\ARQ2013\\IMPORTA\\", "{T}srv\\Tavo_8\\Base\\ARQ2013\\IMPORTA\\"},
        Caso{S, "", "RTM", "{T}srv\\Tavo_8\\Base\\RTM\\", "{T}srv\\Tavo_8\\Base\\RTM\\"},
        Caso{S, "", "EXE", "{T}srv\\TAVO_8\\", nullptr},
        Caso{S, "", "XYZ", "", nullptr},
        // Local set-up: SO_Servidor and the workstation and TABDEF keys play no part.
        Caso{L, "", "B", "{T}C\\Tavo_8\\Base\\ARQ2013\\", nullptr},
        Caso{L, "", "D", "{T}C\\Tavo_8\\Base\\ARQ2013\\", nullptr},
        Caso{L, "", "BK", "{T}C\\Tavo_8\\Base\\ARQ2013\\", nullptr},
        Caso{L, "Ano=\r\n", "B", "{T}C\\Tavo_8\\Base\\ARQ\\", nullptr},
        Caso{L, "", "BA", "{T}C\\Tavo_8\\Base\\ARQ2012\\", nullptr},
        Caso{L, "", "DA2", "{T}C\\Tavo_8\\Base\\ARQ2011\\", nullptr},
        Caso{L, "", "AP", "{T}C\\Tavo_8\\Base\\", nullptr},
        Caso{L, "", "BKAD", "{T}C\\Tavo_8\\Base\\ARQ2013\\BCK\\", "{T}C\\Tavo_8\\Base\\ARQ2013\\BCK\\"},
        Caso{L, "", "BKAB", "{T}C\\Tavo_8\\Base\\ARQ2013\\BCK\\", "{T}C\\Tavo_8\\Base\\ARQ2013\\BCK\\"},
        Caso{L, "", "TPB", "{T}C\\Tavo_8\\Base\\ARQ2013\\TEMP\\", "{T}C\\Tavo_8\\Base\\ARQ2013\\TEMP\\"},
        Caso{L, "", "TPD", "{T}C\\Tavo_8\\Base\\ARQ2013\\TEMP\\", "{T}C\\Tavo_8\\Base\\ARQ2013\\TEMP\\"},
        Caso{L, "", "DE", "{T}C\\Tavo_8\\Base\\ARQ2013\\EXPORTA\\", "{T}C\\Tavo_8\\Base\\ARQ2013\\EXPORTA\\"},
        Caso{L, "", "DI", "{T}C\\Tavo_8\\Base\\ARQ2013\\IMPORTA\\", "{T}C\\Tavo_8\\Base\\ARQ2013\\IMPORTA\\"},
        Caso{L, "", "RTM", "{T}C\\Tavo_8\\Base\\RTM\\", "{T}C\\Tavo_8\\Base\\RTM\\"},
        Caso{L, "", "EXE", "{T}C\\TAVO_8\\", nullptr},
        Caso{L, "Caminho_Base_Dados={T}tavo_8\\TAVO_8\\\r\n", "EXE", "{T}TAVO_8\\", nullptr},
        Caso{L, "Caminho_Base_Dados={T}dados\\\r\n", "EXE", "{T}dados\\", nullptr},
        Caso{L, "", "TD", "{T}C\\TAVO_8\\TABDEF\\", nullptr},
        Caso{L, "", "TB", "{T}C\\TAVO_8\\TABDEF\\", nullptr},
        Caso{L, "", "XYZ", "{T}C\\TAVO_8\\TABDEF\\", nullptr},
        Caso{L, "Caminho_Base_Dados={T}dados\\\r\n", "TD", "{T}dados\\TABDEF\\", nullptr}));

// Only the last level is made, so BKAD, needing both ARQ2013 and BCK, cannot be created.
TEST(RetornaDiretorio, FolderThatCannotBeCreatedRaisesTheComposedName)
{
    PastaTemporaria pasta;
    pasta.ComoPastaPrograma();
    // The year folder does not exist, and only one level is made.
    const QString raiz = pasta.Caminho() + "C\\Base\\";
    pasta.Escreve("TAVO.INI", ("[TAVO]\r\nAno=2013\r\nCaminho_Base_Dados=" + raiz + "\r\n").toLatin1());
    try {
        RetornaDiretorio("BKAD");
        FAIL() << "a pasta não deveria ter sido criada";
    } catch (const ErroConversao&) {
        FAIL() << "erro de conversão inesperado";
    } catch (const Erro& erro) {
        // The message holds the composed name in the configuration's backslash form.
        EXPECT_EQ(erro.Mensagem(), QString::fromUtf8("Não é possível criar o diretório: ") + raiz + "ARQ2013\\BCK\\");
    }
    // Nothing at all is left behind, not even the root "C".
    EXPECT_FALSE(QFileInfo::exists(pasta.Caminho() + "C"));
}

TEST(RetornaDiretorio, EarlierYearKindsNeedWholeNumbers)
{
    struct Caso {
        const char* ano;
        const char* tipo;
        bool converte;
    };
    // Non-numeric or empty Ano, or a suffix that is not a plain whole number, raises ErroConversao
    // for the A kinds. Plain B and D paste Ano as text, giving "C:\Base\ARQabc\".
    for (const Caso& caso : {Caso{"abc", "BA", false}, Caso{"", "DA", false}, Caso{"2013", "DAx", false},
                             Caso{"2013", "BA1.5", false}, Caso{"2013", "DA 1", false}, Caso{"abc", "B", true},
                             Caso{"abc", "D", true}}) {
        PastaTemporaria pasta;
        pasta.ComoPastaPrograma();
        pasta.Escreve("TAVO.INI", QByteArray("[TAVO]\r\nCaminho_Base_Dados=C:\\Base\\\r\nAno=") + caso.ano + "\r\n");
        if (caso.converte)
            EXPECT_EQ(RetornaDiretorio(caso.tipo), QString("C:\\Base\\ARQ") + caso.ano + "\\");
        else
            EXPECT_THROW(RetornaDiretorio(caso.tipo), ErroConversao) << caso.ano << " " << caso.tipo;
    }
}

} // namespace
