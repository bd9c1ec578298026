// The Quadro 2 parameter window: selects the stored basis when shown, writes "O" or "C" when
// left, leaves the rest of the configuration file as it was.
#include "statements/UParametros.h"
#include "tests/support/Despacho.h"
#include "tests/support/GravadorMensagens.h"
#include "tests/support/PastaTemporaria.h"
#include "widgets/TGrupoRadio.h"

#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QDir>
#include <QTest>
#include <gtest/gtest.h>
#include <optional>

namespace {

// The file's opening section, written with CRLF line endings, so the byte-for-byte comparisons
// below also check that the window keeps those endings and everything before the VAREMO section.
const QByteArray kInicio = "[TAVO]\r\nano=2013\r\nSERVIDOR=\r\n";

// One run of the window: the file's QUADRO2 line, the item the window must select when shown, the
// item the user then clicks, and the value the file must hold afterwards.
struct Caso {
    const char* nome;
    std::optional<QByteArray> linhaVaremo;   // nullopt: no VAREMO section
    int itemEsperado;
    int itemEscolhido;                       // -1: the user changes nothing
    const char* gravado;
};

// A click on the item's round indicator, as the user makes it.
void EscolheItem(TGrupoRadio* grupo, int indice)
{
    QRadioButton* item = grupo->Item(indice);
    QTest::mouseClick(item, Qt::LeftButton, {}, QPoint(6, item->height() / 2));
}

// Builds the whole file as the case writes it. The expected file after leaving is built the same
// way, so the two differ only in the QUADRO2 line.
QByteArray Arquivo(const Caso& caso)
{
    QByteArray bytes = kInicio;
    if (caso.linhaVaremo)
        bytes += "[VAREMO]\r\n" + *caso.linhaVaremo + "\r\n";
    return bytes + "[OUTRA]\r\nCHAVE=valor\r\n";
}

TEST(Parametros, SelecionaAChaveGuardadaEGravaAoSair)
{
    // Traced through the cases: an absent key, "O" and an empty value select item 0, while "C",
    // "o" and "X" select item 1. The value written follows the item left selected: item 0 writes
    // "O", item 1 writes "C".
    const Caso casos[] = {
        {"chave ausente", std::nullopt, 0, -1, "O"},
        {"O", QByteArray("QUADRO2=O"), 0, -1, "O"},
        {"C sem mudar", QByteArray("QUADRO2=C"), 1, -1, "C"},
        {"o minusculo", QByteArray("QUADRO2=o"), 1, -1, "C"},
        {"outro texto", QByteArray("QUADRO2=X"), 1, 0, "O"},
        {"vazia", QByteArray("QUADRO2="), 0, 1, "C"},
    };
    for (const Caso& caso : casos) {
        // A new folder for each case, so no case reads the file an earlier case wrote.
        PastaTemporaria pasta;
        pasta.ComoPastaPrograma();
        pasta.Escreve("TAVO.INI", Arquivo(caso));

        TfrmParamentros janela;
        janela.show();
        EXPECT_EQ(janela.RadioGroup1->ItemIndex(), caso.itemEsperado) << caso.nome;
        if (caso.itemEscolhido >= 0)
            EscolheItem(janela.RadioGroup1, caso.itemEscolhido);
        QTest::mouseClick(janela.Button1, Qt::LeftButton);

        EXPECT_FALSE(janela.isVisible()) << caso.nome;
        EXPECT_EQ(LeChaveQuadro2(), QString::fromLatin1(caso.gravado)) << caso.nome;
        // Every other line of the file stays as it was.
        const QByteArray depois = pasta.Le("TAVO.INI");
        // With a VAREMO section, only its QUADRO2 line may change. Without one, the window adds
        // content, so the test only requires the original bytes to remain at the start of the
        // file.
        if (caso.linhaVaremo) {
            Caso esperado = caso;
            esperado.linhaVaremo = QByteArray("QUADRO2=") + caso.gravado;
            EXPECT_EQ(depois, Arquivo(esperado)) << caso.nome;
        } else {
            EXPECT_TRUE(depois.startsWith(Arquivo(caso))) << caso.nome;
        }
    }
}

// With no configuration file, item 0 is shown and leaving creates the file with "O", which both
// readers then return.
TEST(Parametros, ArquivoAusenteECriadoAoSair)
{
    PastaTemporaria pasta;
    pasta.ComoPastaPrograma();
    TfrmParamentros janela;
    janela.show();
    EXPECT_EQ(janela.RadioGroup1->ItemIndex(), 0);
    janela.Button1Click();
    EXPECT_EQ(LeChaveQuadro2(), QStringLiteral("O"));
    EXPECT_EQ(OpcaoQuadro2Configurada(), QStringLiteral("O"));
}

TEST(Parametros, FalhaAoGravarMostraOErroEAJanelaFicaAteOUsuarioSairSemGravar)
{
    PastaTemporaria pasta;
    pasta.ComoPastaPrograma();
    pasta.Escreve("TAVO.INI", "[VAREMO]\r\nQUADRO2=C\r\n");
    TfrmParamentros janela;
    // The window is shown while the file still exists. Only the write on leaving meets the folder.
    janela.show();
    // The configuration file is a folder now: the write cannot succeed.
    QFile::remove(pasta.Caminho() + "TAVO.INI");
    QDir(pasta.Caminho()).mkdir("TAVO.INI");

    GravadorMensagens gravador;
    EscolheItem(janela.RadioGroup1, 0);
    Despacha([&janela] { janela.Button1Click(); });
    // One message carries both the failure and the news that the choice was not saved. The window
    // stays open with the result still Rejected.
    ASSERT_EQ(gravador.mensagens.size(), 1u);
    const QString& texto = gravador.mensagens[0].texto;
    EXPECT_TRUE(texto.contains(QString::fromUtf8("Não foi possível gravar"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QString::fromUtf8("A opção escolhida não foi gravada"))) << texto.toStdString();
    EXPECT_TRUE(janela.isVisible());
    EXPECT_EQ(janela.result(), QDialog::Rejected);

    // Told so, the user may leave without saving.
    QTest::keyClick(&janela, Qt::Key_Escape);
    EXPECT_FALSE(janela.isVisible());
    EXPECT_EQ(janela.result(), QDialog::Rejected);
    EXPECT_TRUE(QFileInfo(pasta.Caminho() + "TAVO.INI").isDir());
}

TEST(Parametros, EscNaoFechaAJanela)
{
    PastaTemporaria pasta;
    pasta.ComoPastaPrograma();
    TfrmParamentros janela;
    janela.show();
    QTest::keyClick(&janela, Qt::Key_Escape);
    EXPECT_TRUE(janela.isVisible());
    EXPECT_FALSE(janela.Button1->isDefault());
}

// Unlike the window, this reader returns a stored value as it stands ("x" stays "x"). Only a
// missing file or an empty value gives "O".
TEST(Parametros, OpcaoDasJanelasDeQuadro)
{
    const struct {
        const char* conteudo;
        const char* opcao;
    } casos[] = {
        {"", "O"},
        {"[VAREMO]\r\nQUADRO2=\r\n", "O"},
        {"[VAREMO]\r\nQUADRO2=C\r\n", "C"},
        {"[VAREMO]\r\nQUADRO2=x\r\n", "x"},
    };
    for (const auto& caso : casos) {
        PastaTemporaria pasta;
        pasta.ComoPastaPrograma();
        // An empty content means no file is written at all.
        if (*caso.conteudo)
            pasta.Escreve("TAVO.INI", caso.conteudo);
        EXPECT_EQ(OpcaoQuadro2Configurada(), QString::fromLatin1(caso.opcao)) << caso.conteudo;
    }
}

} // namespace
