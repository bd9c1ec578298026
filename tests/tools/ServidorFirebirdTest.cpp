// Opening a database file to a private server: the server (user firebird) reaches the file, and
// the folders on the way keep every bit they had, the sticky bit of a shared folder like /tmp
// among them.
#include "tools/ServidorFirebird.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

mode_t Modo(const QString& caminho)
{
    struct stat info {};
    EXPECT_EQ(stat(QFile::encodeName(caminho).constData(), &info), 0) << caminho.toStdString();
    return info.st_mode & 07777;
}

TEST(AbreParaOServidor, OpensTheWayToTheFileAndKeepsTheBitsOfFoldersThatHadThem)
{
    QTemporaryDir raiz;
    ASSERT_TRUE(raiz.isValid());
    // A shared folder (sticky, open to all) holding a folder of the test's own (closed to others).
    const QString compartilhada = raiz.path() + "/compartilhada";
    const QString propria = compartilhada + "/propria";
    ASSERT_TRUE(QDir().mkpath(propria));
    ASSERT_EQ(chmod(QFile::encodeName(raiz.path()).constData(), 0755), 0);
    ASSERT_EQ(chmod(QFile::encodeName(compartilhada).constData(), 01777), 0);
    ASSERT_EQ(chmod(QFile::encodeName(propria).constData(), 0700), 0);
    const QString arquivo = propria + "/BASE.FDB";
    QFile banco(arquivo);
    ASSERT_TRUE(banco.open(QIODevice::WriteOnly));
    banco.close();
    ASSERT_EQ(chmod(QFile::encodeName(arquivo).constData(), 0600), 0);

    ServidorFirebird::AbreParaOServidor(propria, arquivo);

    EXPECT_EQ(Modo(compartilhada), 01777u);
    EXPECT_EQ(Modo(propria), 0711u);
    EXPECT_EQ(Modo(arquivo) & 0666u, 0666u);
}

} // namespace
