// The programs the program starts begin with no signal blocked, although the program keeps
// SIGTERM, SIGINT and SIGHUP blocked in its own threads for its signal thread: a print queue's
// "lp" or a help viewer must stop when told to like any program.
#include "tests/support/PastaTemporaria.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <csignal>
#include <gtest/gtest.h>

namespace {

quint64 Mascara(const QByteArray& linha) { return linha.mid(linha.indexOf(':') + 1).trimmed().toULongLong(nullptr, 16); }

// What the stand-in wrote, once it has (the help viewer runs detached).
QByteArray EsperaRegistro(const QString& arquivo)
{
    QElapsedTimer relogio;
    relogio.start();
    while (!QFile::exists(arquivo) && relogio.elapsed() < 15000)
        QThread::msleep(50);
    QFile registro(arquivo);
    return registro.open(QIODevice::ReadOnly) ? registro.readAll().trimmed() : QByteArray();
}

TEST(FilhosDoPrograma, ComecamSemSinalBloqueado)
{
    PastaTemporaria substitutos;
    PastaTemporaria registros;
    const QString registrador = QCoreApplication::applicationDirPath() + "/registra_sinais";
    const QStringList filhos{QStringLiteral("lp"), QStringLiteral("xchm")};
    for (const QString& nome : filhos)
        ASSERT_TRUE(QFile::link(registrador, substitutos.Caminho() + nome));

    QProcess programa;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("PATH"), substitutos.Caminho() + ":" + ambiente.value(QStringLiteral("PATH")));
    ambiente.insert(QStringLiteral("PEL_REGISTRO_SINAIS"), registros.Caminho());
    programa.setProcessEnvironment(ambiente);
    programa.start(QCoreApplication::applicationDirPath() + "/filhos_do_programa", {});
    ASSERT_TRUE(programa.waitForFinished(30000));
    ASSERT_EQ(programa.exitCode(), 0) << programa.readAllStandardError().toStdString();
    const QByteArray propria = programa.readAllStandardOutput().trimmed();
    for (const int sinal : {SIGTERM, SIGINT, SIGHUP})
        EXPECT_TRUE(Mascara(propria) & (quint64(1) << (sinal - 1))) << "the program's own thread: " << sinal;

    for (const QString& nome : filhos) {
        SCOPED_TRACE(nome.toStdString());
        const QByteArray linha = EsperaRegistro(registros.Caminho() + nome);
        ASSERT_TRUE(linha.startsWith("SigBlk:"));
        EXPECT_EQ(Mascara(linha), 0u) << linha.toStdString();
    }
}

} // namespace
