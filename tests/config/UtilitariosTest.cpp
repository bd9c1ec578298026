/*
 * Tests utility functions: Arredonda rounding against a table under the C and a comma-decimal
 * locale, UltimoDiaMes, the shape of VersaoExe and AbreAjuda's launch of a help viewer.
 * VisualizadoresFalsos makes PATH hold only a temporary folder of shell scripts. Each script
 * records its first argument in a "<name>.arg" file. The test polls for that file, or for the
 * scripts' processes to leave /proc, for up to 60 seconds. GravadorMensagens collects the messages
 * AbreAjuda shows, so a test can check their text, title and icon.
 */
#include "config/Utilitarios.h"
#include "platform/Erro.h"
#include "tests/config/VariavelAmbiente.h"
#include "tests/support/GravadorMensagens.h"
#include "tests/support/PastaTemporaria.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QThread>

#include <clocale>
#include <cmath>
#include <string>

namespace {

struct CasoArredonda {
    double valor;
    double esperado;
};

// Halves that binary doubles store a little above or below (2.675, 1.005, 8.345...), exact
// halves, negatives, zero and magnitudes near 10^15 where the 18-digit step leaves only a few
// decimals.
const CasoArredonda casosArredonda[] = {
    {0.125, 0.13},
    {-0.125, -0.13},
    {2.675, 2.67},
    {1.005, 1.00},
    {8.345, 8.35},
    {1234.565, 1234.57},
    {12345.675, 12345.67},
    {0.005, 0.01},
    {0.0049, 0.00},
    {0.1 + 0.2, 0.30},
    {1234567.125, 1234567.13},
    {-1234567.125, -1234567.13},
    {-2.675, -2.67},
    {-8.345, -8.35},
    {0.0, 0.0},
    {2.5, 2.5},
    {0.995, 0.99},                       // stored as 0.99499999999999999556
    {9.995, 9.99},                       // stored as 9.99499999999999921840
    {99.995, 100.0},                     // stored as 99.9950000000000045475: the carry adds a digit
    {1e-20, 0.0},
    {123456789012.345, 123456789012.35}, // stored as 123456789012.345001...
    {999999999999999.875, 999999999999999.88},
    {999999999999999.5, 999999999999999.5},
    {1000000000000000.125, 1000000000000000.12},   // 16 integer digits: no decimal is left to cut
    {-987654321098765.4, -987654321098765.38},
    {1e18, 1e18},
};

// Runs every case at two decimals and also rejects negative zero, which compares equal to 0.0 and
// so would pass EXPECT_EQ.
void confere(const char* contexto)
{
    for (const CasoArredonda& caso : casosArredonda) {
        const double resultado = Arredonda(caso.valor, 2);
        EXPECT_EQ(resultado, caso.esperado) << contexto << ": " << std::to_string(caso.valor);
        EXPECT_FALSE(std::signbit(resultado) && resultado == 0) << "-0 for " << caso.valor;
    }
}

TEST(Arredonda, TwoDecimalsFromTheStoredDouble) { confere("C locale"); }

TEST(Arredonda, SameResultsUnderACommaLocale)
{
    // Copied into a std::string because the pointer setlocale returns may be overwritten by the
    // next setlocale call.
    const std::string anterior = std::setlocale(LC_NUMERIC, nullptr);
    ASSERT_NE(std::setlocale(LC_NUMERIC, "pt_BR.UTF-8"), nullptr)
        << "locale pt_BR.UTF-8 ausente: execute scripts/install-deps.sh";
    // Confirms the comma decimal point is really in effect, so the cases below exercise it.
    ASSERT_STREQ(std::localeconv()->decimal_point, ",");
    confere("pt_BR");
    std::setlocale(LC_NUMERIC, anterior.c_str());
}

TEST(Arredonda, OtherDecimalCountsAndSpecialValues)
{
    // At zero decimals exact halves go away from zero on both sides: 2.5 to 3 and -2.5 to -3.
    EXPECT_EQ(Arredonda(2.5, 0), 3.0);
    EXPECT_EQ(Arredonda(-2.5, 0), -3.0);
    EXPECT_EQ(Arredonda(0.4, 0), 0.0);
    EXPECT_EQ(Arredonda(1.23456, 4), 1.2346);
    EXPECT_TRUE(std::isnan(Arredonda(std::nan(""), 2)));
    EXPECT_EQ(Arredonda(INFINITY, 2), INFINITY);
    EXPECT_FALSE(std::signbit(Arredonda(-0.0, 2)));
    // A negative value that rounds to zero must come back without a sign.
    EXPECT_FALSE(std::signbit(Arredonda(-0.001, 2)));
}

TEST(UltimoDiaMes, LastDayOfTheMonth)
{
    struct Caso {
        std::uint16_t mes, ano, dia;
    };
    // 2012 and 2000 are leap years and 1900 is not; months 0 and 13 give 31, and years 1 and 9998
    // are accepted.
    for (const Caso& caso : {Caso{2, 2012, 29}, Caso{2, 2013, 28}, Caso{2, 2000, 29}, Caso{2, 1900, 28},
                             Caso{4, 2013, 30}, Caso{12, 2013, 31}, Caso{0, 2013, 31}, Caso{13, 2013, 31},
                             Caso{3, 2013, 31}, Caso{6, 2013, 30}, Caso{8, 2013, 31}, Caso{9, 2013, 30},
                             Caso{11, 2013, 30}, Caso{1, 1, 31}, Caso{12, 9998, 31}, Caso{11, 9999, 30}})
        EXPECT_EQ(UltimoDiaMes(caso.mes, caso.ano), caso.dia) << caso.mes << "/" << caso.ano;
}

TEST(UltimoDiaMes, YearsOutside1To9999RaiseConversionError)
{
    struct Caso {
        std::uint16_t mes, ano;
    };
    // December 9999 raises though November 9999 above gives 30; years 0 and 10000 raise for any
    // month.
    for (const Caso& caso : {Caso{12, 9999}, Caso{13, 9999}, Caso{5, 0}, Caso{5, 10000}, Caso{0, 0}}) {
        try {
            UltimoDiaMes(caso.mes, caso.ano);
            ADD_FAILURE() << caso.mes << "/" << caso.ano;
        } catch (const ErroConversao& erro) {
            EXPECT_TRUE(erro.Mensagem().startsWith(QString::fromUtf8("Data inválida"))) << erro.what();
        }
    }
}

TEST(VersaoExe, FourNumbersWithoutLeadingZeros)
{
    // Four dot-separated numbers of up to five digits, none with a leading zero.
    static const QRegularExpression forma(R"(^(0|[1-9][0-9]{0,4})(\.(0|[1-9][0-9]{0,4})){3}$)");
    EXPECT_TRUE(forma.match(VersaoExe()).hasMatch()) << VersaoExe().toStdString();
}

// A stand-in CHM viewer: a script on PATH that writes the argument it was given to a file, whole
// (by a rename; PATH holds this folder alone, so mv is named by its path).
class VisualizadoresFalsos {
public:
    // PATH is replaced by this folder alone, so only the installed scripts can be found as
    // viewers.
    VisualizadoresFalsos() { path_.Define(pasta_.Caminho()); }

    void Instala(const QString& nome)
    {
        const QString registro = pasta_.Caminho() + nome + ".arg";
        const QString caminho = pasta_.Escreve(
            nome, ("#!/bin/sh\nprintf '%s' \"$1\" > '" + registro + ".tmp' && /bin/mv '" + registro + ".tmp' '" + registro + "'\n")
                      .toUtf8());
        // Owner-execute lets the script be run through the PATH lookup.
        QFile::setPermissions(caminho, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // What the viewer received: waits for the detached process to have written it.
    QString Argumento(const QString& nome) const
    {
        QFile arquivo(pasta_.Caminho() + nome + ".arg");
        QElapsedTimer relogio;
        relogio.start();
        // Polls every 20 ms for up to 60 s; if the file never appears, an empty string is
        // returned.
        while (!arquivo.exists() && !relogio.hasExpired(60000))
            QThread::msleep(20);
        return arquivo.open(QIODevice::ReadOnly) ? QString::fromUtf8(arquivo.readAll()) : QString();
    }

    // Whether the viewer was started, once every viewer started has ended. A launch has
    // executed its script by the time the program's call returns, so a viewer started is
    // either running or done.
    bool Recebeu(const QString& nome) const
    {
        QElapsedTimer relogio;
        relogio.start();
        // Once no script process remains, whether the ".arg" file exists settles whether that
        // viewer was started.
        while (AlgumEmExecucao() && !relogio.hasExpired(60000))
            QThread::msleep(20);
        return QFile::exists(pasta_.Caminho() + nome + ".arg");
    }

private:
    // Whether a process runs one of these scripts (its command line names this folder).
    bool AlgumEmExecucao() const
    {
        const QByteArray pasta = pasta_.Caminho().toUtf8();
        // Scans every entry of /proc; entries that are not processes have no readable cmdline and
        // are skipped.
        for (const QString& processo : QDir("/proc").entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            QFile linha("/proc/" + processo + "/cmdline");
            if (linha.open(QIODevice::ReadOnly) && linha.readAll().contains(pasta))
                return true;
        }
        return false;
    }

    PastaTemporaria pasta_;
    VariavelAmbiente path_{"PATH"};
};

TEST(AbreAjuda, MissingHelpFileShowsTheWarningOnly)
{
    PastaTemporaria programa;
    // The program folder has no help file, so only the warning may result.
    programa.ComoPastaPrograma();
    VisualizadoresFalsos visualizadores;
    visualizadores.Instala("xchm");
    GravadorMensagens gravador;

    AbreAjuda("::/IDH_Topic10.htm");

    // Exactly one message, and no viewer may be started.
    ASSERT_EQ(gravador.mensagens.size(), 1u);
    EXPECT_EQ(gravador.mensagens[0].texto,
              QString::fromUtf8("O Arquivo de Ajuda do Módulo Ensino (TAVO_HELP_ENSINO.chm), \r\nNão foi Encontrado, "
                                "uma Atualização do Item \"Arquivo de Ajuda do Módulo Ensino\"."));
    EXPECT_EQ(gravador.mensagens[0].titulo, "Arquivo de Ajuda");
    EXPECT_EQ(gravador.mensagens[0].icone, IconeMensagem::Aviso);
    EXPECT_FALSE(visualizadores.Recebeu("xchm"));
}

TEST(AbreAjuda, PresentHelpFileGoesToTheFirstViewerFound)
{
    struct Caso {
        QStringList instalados;
        QString esperado;   // empty: none
    };
    // With both installed xchm is chosen over kchmviewer; with kchmviewer alone, it is used.
    for (const Caso& caso : {Caso{{"xchm", "kchmviewer"}, "xchm"}, Caso{{"kchmviewer"}, "kchmviewer"}}) {
        PastaTemporaria programa;
        programa.ComoPastaPrograma();
        // The content is unimportant; the returned full path is what the viewer must receive.
        const QString ajuda = programa.Escreve("TAVO_HELP_ENSINO.chm", "ITSF");
        VisualizadoresFalsos visualizadores;
        for (const QString& nome : caso.instalados)
            visualizadores.Instala(nome);
        GravadorMensagens gravador;

        AbreAjuda("::/IDH_Topic2130.htm");

        EXPECT_TRUE(gravador.mensagens.empty());
        if (!caso.esperado.isEmpty()) {
            // The argument is the help file's full path with the topic appended directly.
            EXPECT_EQ(visualizadores.Argumento(caso.esperado), ajuda + "::/IDH_Topic2130.htm");
        }
        for (const QString& nome : caso.instalados) {
            if (nome != caso.esperado) {
                // No viewer besides the chosen one may have been started.
                EXPECT_FALSE(visualizadores.Recebeu(nome)) << nome.toStdString();
            }
        }
    }
}

} // namespace
