// A file written whole or not at all: the target changes only on confirmation, after every
// byte reached the disk; failures name the file and the reason and leave nothing behind.
#include "platform/Erro.h"
#include "report/GravacaoSegura.h"
#include "tests/report/DiscoPequeno.h"
#include "tests/support/PastaTemporaria.h"

#include <QDir>
#include <QFile>
#include <QIODevice>
#include <gtest/gtest.h>

namespace {

// Lists every entry that is a file, hidden and system ones included, sorted by name, so a leftover
// temporary shows up whatever its name; directories are left out.
QStringList ArquivosDe(const QString& pasta)
{
    return QDir(pasta).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System, QDir::Name);
}

// Reads the whole file; a missing or unopenable file gives an empty array, so a check on its
// contents fails instead of throwing.
QByteArray Le(const QString& arquivo)
{
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A short write, or -1 on error, differs from the size and is raised as whatever Falha() returns,
// so the tests meet the same error the writing builds for its own failures.
void Grava(GravacaoSegura& gravacao, const QByteArray& bytes)
{
    if (gravacao.Dispositivo().write(bytes) != bytes.size())
        throw gravacao.Falha();
}

// The message of the Erro that `faz` raises, or empty.
template <typename F>
QString MensagemDe(F faz)
{
    // Only Erro is caught: any other exception escapes and fails the test, and a normal return
    // gives an empty message.
    try {
        faz();
    } catch (const Erro& erro) {
        return erro.Mensagem();
    }
    return {};
}

} // namespace

TEST(GravacaoSegura, TargetReplacedOnlyOnConfirmationWhicheverWayTheWriterWrites)
{
    PastaTemporaria pasta;
    const QByteArray novo(300 * 1024, 'n');   // more than one block of the device
    // Two writers: one goes through the writing's device, the other opens the temporary path on
    // its own. Both must end the same way once confirmed.
    const std::vector<std::pair<const char*, std::function<void(GravacaoSegura&)>>> escritores = {
        {"device", [&](GravacaoSegura& g) { Grava(g, novo); }},
        {"path",
         [&](GravacaoSegura& g) {
             QFile f(g.CaminhoTemporario());
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             ASSERT_EQ(f.write(novo), novo.size());
         }},
    };
    for (const auto& [nome, escreve] : escritores) {
        SCOPED_TRACE(nome);
        // Recreated on each pass, so the second writer also starts from the earlier content.
        const QString alvo = pasta.Escreve("Report.pdf", "anterior");
        {
            GravacaoSegura gravacao(alvo);
            // The temporary must be created in the same directory as the target.
            EXPECT_EQ(QFileInfo(gravacao.CaminhoTemporario()).absolutePath(), QFileInfo(alvo).absolutePath());
            escreve(gravacao);
            // All the new bytes are written, yet before Confirma the target still holds the
            // earlier content.
            EXPECT_EQ(Le(alvo), "anterior");
            gravacao.Confirma();
        }
        // The writing's scope has ended here. The target now holds the 300 KiB of 'n', and the
        // folder holds nothing but the target.
        EXPECT_EQ(Le(alvo), novo);
        EXPECT_EQ(ArquivosDe(pasta.Caminho()), QStringList{"Report.pdf"});
    }
}

TEST(GravacaoSegura, UnconfirmedWriteLeavesTheEarlierFileAndNoTemporaryOne)
{
    PastaTemporaria pasta;
    const QString alvo = pasta.Escreve("Report.txt", "anterior");
    // The lambda writes part of the content and then throws, so the writing is destroyed during
    // unwinding without Confirma.
    EXPECT_TRUE(MensagemDe([&] {
                    GravacaoSegura gravacao(alvo);
                    Grava(gravacao, "parte");
                    throw Erro("o relatório falhou");
                }) == "o relatório falhou");
    EXPECT_EQ(Le(alvo), "anterior");
    EXPECT_EQ(ArquivosDe(pasta.Caminho()), QStringList{"Report.txt"});

    { GravacaoSegura nuncaConfirmada(pasta.Caminho() + "Novo.txt"); }
    EXPECT_EQ(ArquivosDe(pasta.Caminho()), QStringList{"Report.txt"});
}

TEST(GravacaoSegura, ReplacedFileKeepsItsPermissionsAndALinkKeepsPointingAtIt)
{
    PastaTemporaria pasta;
    const QString real = pasta.Escreve("real.txt", "anterior");
    // Owner read/write plus group read, with no read for others, so a replacement made with
    // default permissions would be told apart at the last check.
    QFile::setPermissions(real, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    const QFile::Permissions permissoes = QFile::permissions(real);
    ASSERT_FALSE(permissoes & QFile::ReadOther);
    const QString ligacao = pasta.Caminho() + "ligacao.txt";
    ASSERT_TRUE(QFile::link(real, ligacao));

    // The writing is given the symbolic link, not the real file.
    GravacaoSegura gravacao(ligacao);
    Grava(gravacao, "novo");
    gravacao.Confirma();

    // The link stays a link, the file it points at gets the new bytes, and its permissions are
    // unchanged.
    EXPECT_TRUE(QFileInfo(ligacao).isSymLink());
    EXPECT_EQ(Le(real), "novo");
    EXPECT_EQ(QFile::permissions(real), permissoes);
}

TEST(GravacaoSegura, FailuresNameTheTargetAndTheReason)
{
    PastaTemporaria pasta;
    // A directory named like the target makes the second case fail because of a folder, not a
    // file.
    QDir(pasta.Caminho()).mkdir("pasta.pdf");
    for (const auto& [alvo, motivo] :
         {std::pair{pasta.Caminho() + "nao-existe/Report.pdf", "a pasta não existe"},
          std::pair{pasta.Caminho() + "pasta.pdf", "já existe uma pasta com esse nome"}}) {
        const QString mensagem = MensagemDe([&] {
            GravacaoSegura gravacao(alvo);
            Grava(gravacao, "x");
            gravacao.Confirma();
        });
        // Each failure message quotes the target path and gives the reason after a colon, ending
        // with a period.
        EXPECT_EQ(mensagem, QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2.").arg(alvo, QString::fromUtf8(motivo)));
    }
    // Expected empty because the pasta.pdf directory is not a file: no temporary or partial file
    // is left in either case.
    EXPECT_EQ(ArquivosDe(pasta.Caminho()), QStringList{});
}

TEST(GravacaoSegura, FullOrReadOnlyDiskKeepsTheEarlierFile)
{
    for (const bool cheio : {true, false}) {
        SCOPED_TRACE(cheio ? "full" : "read-only");
        DiscoPequeno disco;
        EXIGE_DISCO_PEQUENO(disco);
        const QString alvo = disco.Caminho() + "Report.pdf";
        {
            // The earlier file is written while the disk still accepts writes, before it is filled
            // or made read-only.
            QFile f(alvo);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("anterior");
        }
        if (cheio)
            disco.Enche(16 * 1024);
        else
            disco.SomenteLeitura();
        const QString mensagem = MensagemDe([&] {
            GravacaoSegura gravacao(alvo);
            Grava(gravacao, QByteArray(64 * 1024, 'n'));
            gravacao.Confirma();
        });
        EXPECT_EQ(mensagem, QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2.")
                                .arg(alvo, cheio ? "o disco está cheio" : "o disco é somente para leitura"));
        // Whichever way the write fails, the earlier content survives and no temporary remains
        // beside it.
        EXPECT_EQ(Le(alvo), "anterior");
        EXPECT_EQ(disco.Arquivos(), QStringList{"Report.pdf"});
    }
}

TEST(GravacaoConjunta, EveryFileOfTheSetReplacedOrNone)
{
    DiscoPequeno disco;
    EXIGE_DISCO_PEQUENO(disco);
    const QStringList nomes{"Report.png", "Report_2.png", "Report_3.png"};
    for (const QString& nome : nomes) {
        QFile f(disco.Caminho() + nome);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("anterior");
    }
    // Every file but the last gets 1 KiB; the last gets tamanhoUltimo, so only the last one can be
    // made not to fit.
    const auto gravaConjunto = [&](qsizetype tamanhoUltimo) {
        GravacaoConjunta conjunto;
        for (const QString& nome : nomes)
            Grava(conjunto.Arquivo(disco.Caminho() + nome),
                  QByteArray(nome == nomes.back() ? tamanhoUltimo : 1024, 'n'));
        conjunto.Confirma();
    };

    disco.Enche(64 * 1024);
    // With 128 KiB for the last file, the set fails on Report_3.png and the message names it with
    // the disk-full reason.
    EXPECT_TRUE(MensagemDe([&] { gravaConjunto(128 * 1024); }).contains("Report_3.png\": o disco está cheio"));
    // The first two files were written fine, yet none was replaced, because the set failed as a
    // whole.
    for (const QString& nome : nomes)
        EXPECT_EQ(Le(disco.Caminho() + nome), "anterior") << nome.toStdString();
    EXPECT_EQ(disco.Arquivos(), nomes);

    // With 1 KiB for the last file too, the set fits, and all three files are replaced with no
    // extra file left.
    gravaConjunto(1024);
    for (const QString& nome : nomes)
        EXPECT_EQ(Le(disco.Caminho() + nome), QByteArray(1024, 'n')) << nome.toStdString();
    EXPECT_EQ(disco.Arquivos(), nomes);
}
