/*
 * Runs the criar-base tool as a separate process and checks what it produces. One test makes a
 * successful run with a year, demonstration data, a line count and an ini folder, then looks for
 * the database path on standard output and the year in the written TAVO.INI. The other test makes
 * one run and then feeds it bad argument lists, each of which must exit non-zero with a given
 * message on standard error. Every run goes through criaBase, which waits for the process to end
 * and then reads its exit code and both output streams.
 */
#include "tests/support/PastaTemporaria.h"
#include "tests/tools/ConsultaIsql.h"
#include "tools/BaseExercicio.h"
#include "tools/ExercicioDemonstracao.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>

namespace {

struct Execucao {
    int codigo;
    QString saida;
    QString erros;
};

// criar-base lies beside the test binary.
Execucao criaBase(const QStringList& argumentos)
{
    QProcess processo;
    processo.start(QCoreApplication::applicationDirPath() + "/criar-base", argumentos);
    // A timeout of -1 means no timeout, so a tool that hangs also hangs the test.
    processo.waitForFinished(-1);
    // A crash is reported as -1 instead of whatever exit code Qt reports, so it is never read as
    // success.
    return {processo.exitStatus() == QProcess::NormalExit ? processo.exitCode() : -1,
            QString::fromLocal8Bit(processo.readAllStandardOutput()),
            QString::fromLocal8Bit(processo.readAllStandardError())};
}

TEST(CriarBase, CreatesFillsAndConfigures)
{
    PastaTemporaria raiz, programa;
    const Execucao execucao = criaBase({"--raiz", raiz.Caminho(), "--ano", "2014", "--demo", "--linhas", "40",
                                        "--ini", programa.Caminho()});

    ASSERT_EQ(execucao.codigo, 0) << execucao.erros.toStdString();
    const QString caminho = BaseExercicio::CaminhoPara(raiz.Caminho(), 2014);
    EXPECT_TRUE(execucao.saida.contains(caminho)) << execucao.saida.toStdString();
    EXPECT_TRUE(QFileInfo::exists(programa.Caminho() + "TAVO.INI"));
    // The year must appear with a CRLF line end, matched byte for byte.
    EXPECT_TRUE(programa.Le("TAVO.INI").contains("ano=2014\r\n"));
}

TEST(CriarBase, FailsWithAMessageAndLeavesAnExistingDatabaseAlone)
{
    PastaTemporaria raiz;
    // This run creates the default database, so the first case below, which repeats these
    // arguments, must be refused with "já existe".
    ASSERT_EQ(criaBase({"--raiz", raiz.Caminho()}).codigo, 0);

    struct Caso {
        QStringList argumentos;
        const char* mensagem;
    };
    const Caso casos[] = {{{"--raiz", raiz.Caminho()}, "já existe"},
                          {{"--ano", "2013"}, "--raiz"},
                          {{"--raiz", raiz.Caminho(), "--ano", "treze"}, "Exercício inválido"},
                          {{"--raiz", raiz.Caminho(), "--ano", "2015", "--linhas", "-5"}, "lançamentos inválida"}};
    for (const Caso& caso : casos) {
        const Execucao execucao = criaBase(caso.argumentos);
        EXPECT_NE(execucao.codigo, 0) << caso.argumentos.join(' ').toStdString();
        EXPECT_TRUE(execucao.erros.contains(QString::fromUtf8(caso.mensagem))) << execucao.erros.toStdString();
    }
    // The 2015 case fails on its negative line count, and this check shows that the refused run
    // left no database for that year behind.
    EXPECT_FALSE(QFileInfo::exists(BaseExercicio::CaminhoPara(raiz.Caminho(), 2015)));
}

} // namespace
