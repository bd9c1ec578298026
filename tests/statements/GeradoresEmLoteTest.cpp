// The generators' queries run side by side on the data module's attachments: every cell, the
// row order and the errors are those of the queries run one after another on the data module's
// one connection, and the extra attachments go with the data module.

#include "AcessoTesteEnsinoQ3.h"

#include "config/BaseDados.h"
#include "dataset/ClientDataSet.h"
#include "platform/Erro.h"
#include "statements/UClasseEnsinoQuadro1.h"
#include "statements/UClasseEnsinoQuadro2.h"
#include "statements/UClasseEnsinoQuadro5.h"
#include "tests/statements/AmbientePrograma.h"
#include "tests/statements/GravadorConsultas.h"
#include "tests/support/GravadorMensagens.h"

#include <QCoreApplication>
#include <QProcess>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <thread>

namespace {

// Every row of the table in its order, every field as text (amounts to 17 digits).
std::vector<std::string> Celulas(TClientDataSet& cds)
{
    std::vector<std::string> linhas;
    for (cds.First(); !cds.Eof(); cds.Next()) {
        QStringList campos;
        for (int i = 0; i < cds.FieldCount(); ++i) {
            TField campo = cds.Fields(i);
            if (campo.IsNull())
                campos << QStringLiteral("null");
            else if (campo.DataType() == FieldType::Float)
                campos << QString::number(campo.AsFloat(), 'g', 17);
            else
                campos << campo.AsString();
        }
        linhas.push_back(campos.join(" | ").toStdString());
    }
    return linhas;
}

// A statement as its window runs it, into as many tables as it fills.
struct Quadro {
    const char* nome;
    int tabelas;
    std::function<void(std::vector<TClientDataSet>&)> gera;
};

void PeriodoAnual()
{
    UClasseEnsinoQuadro1::DataFim = UClasseEnsinoQuadro2::DataFim = UClasseEnsinoQuadro3::DataFim =
        UClasseEnsinoQuadro5::DataFim = "'31.12.2013'";
    UClasseEnsinoQuadro1::DivisorUnidade = UClasseEnsinoQuadro2::DivisorUnidade =
        UClasseEnsinoQuadro3::DivisorUnidade = UClasseEnsinoQuadro5::DivisorUnidade = 1;
    UClasseEnsinoQuadro5::Exercicio = "2013";
    UClasseEnsinoQuadro5::DataIni = "'01.01.2013'";
}

const Quadro Quadros[] = {
    {"Quadro 1", 1, [](std::vector<TClientDataSet>& t) { TEnsinoQ1::GeraQuadro(t[0]); }},
    {"Quadro 2", 1, [](std::vector<TClientDataSet>& t) { TEnsinoQ2::GeraQuadro(t[0], "O"); }},
    {"Quadro 3", 1, [](std::vector<TClientDataSet>& t) { TEnsinoQ3::GeraQuadro(t[0]); }},
    {"Quadro 5", 3,
     [](std::vector<TClientDataSet>& t) {
         TEnsinoQ5::GeraQuadroA(t[0]);
         TEnsinoQ5::GeraQuadroB(t[1]);
         TEnsinoQ5::GeraQuadroC(t[2]);
     }},
};

// Every table the statement fills, cell by cell.
std::vector<std::vector<std::string>> Gera(const Quadro& quadro)
{
    std::vector<TClientDataSet> tabelas(quadro.tabelas);
    quadro.gera(tabelas);
    std::vector<std::vector<std::string>> celulas;
    for (TClientDataSet& tabela : tabelas)
        celulas.push_back(Celulas(tabela));
    return celulas;
}

// The user's attachments to the year's database, the data module's own among them.
int AnexosDoUsuario()
{
    dm->qrAtualiza.Close();
    dm->qrAtualiza.SetSQL("SELECT COUNT(*) FROM MON$ATTACHMENTS WHERE MON$USER = CURRENT_USER");
    dm->qrAtualiza.Open();
    const int anexos = dm->qrAtualiza.FieldByName("COUNT").AsInteger();
    dm->qrAtualiza.Close();
    return anexos;
}

const bool VariosNucleos = std::thread::hardware_concurrency() > 1;

// The demonstration year with a journal of some thousands of lines: every statement has rows
// in all its sections.
class GeradoresEmLote : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ambiente_ = new AmbientePrograma();
        ambiente_->Base().PreencheDemonstracao();
        ambiente_->Base().PreencheDiarioGrande(20000);
    }
    static void TearDownTestSuite()
    {
        delete ambiente_;
        ambiente_ = nullptr;
    }
    void SetUp() override
    {
        ambiente_->Conecta();
        UClasseEnsinoQuadro1::AtualizaCodigosNumericosReceita();
        PeriodoAnual();
    }
    void TearDown() override { ambiente_->Desconecta(); }

    static AmbientePrograma* ambiente_;
    GravadorMensagens mensagens_;
};

AmbientePrograma* GeradoresEmLote::ambiente_ = nullptr;

TEST_F(GeradoresEmLote, EveryCellAndRowOrderAreThoseOfTheQueriesRunOneAfterAnother)
{
    for (const Quadro& quadro : Quadros) {
        SCOPED_TRACE(quadro.nome);
        std::vector<std::vector<std::string>> umaAposOutra;
        {
            // Stands between the work dataset and its provider, which then hands it the
            // queries one at a time on the data module's connection.
            GravadorConsultas umaConsultaDeCadaVez;
            umaAposOutra = Gera(quadro);
            EXPECT_FALSE(umaConsultaDeCadaVez.textos.empty());
        }
        const std::vector<std::vector<std::string>> lado = Gera(quadro);

        EXPECT_EQ(lado, umaAposOutra);
        for (const std::vector<std::string>& tabela : lado)
            EXPECT_FALSE(tabela.empty());
        if (VariosNucleos) {
            EXPECT_GT(dm->Conexao.AnexosExtras(), 0);
        }
    }
}

// `textos` run by another process through the connection layer, side by side on its own
// attachments; started, not waited for.
std::unique_ptr<QProcess> LeEmOutroProcesso(const QString& banco, const std::vector<std::string>& textos)
{
    auto processo = std::make_unique<QProcess>();
    QStringList argumentos = {banco};
    for (const std::string& texto : textos)
        argumentos << QString::fromStdString(texto);
    processo->start(QCoreApplication::applicationDirPath() + "/le_exercicio", argumentos);
    return processo;
}

// Every row that process printed, once it has ended.
QString Saida(QProcess& processo)
{
    EXPECT_TRUE(processo.waitForFinished(120000));
    EXPECT_EQ(processo.exitCode(), 0) << processo.readAllStandardError().toStdString();
    return QString::fromUtf8(processo.readAllStandardOutput());
}

// Two more programs read the year with the statement's own queries while this one generates
// it: every process gets the figures it gets alone.
TEST_F(GeradoresEmLote, TwoMoreProcessesReadingTheYearAtOnceChangeNoFigure)
{
    for (const Quadro& quadro : Quadros) {
        SCOPED_TRACE(quadro.nome);
        std::vector<std::vector<std::string>> umaAposOutra;
        std::vector<std::string> textos;
        {
            GravadorConsultas gravador;
            umaAposOutra = Gera(quadro);
            textos = gravador.textos;
        }
        const std::unique_ptr<QProcess> sozinho = LeEmOutroProcesso(ambiente_->Base().Caminho(), textos);
        const QString lidoSozinho = Saida(*sozinho);
        EXPECT_FALSE(lidoSozinho.isEmpty());

        const std::unique_ptr<QProcess> primeiro = LeEmOutroProcesso(ambiente_->Base().Caminho(), textos);
        const std::unique_ptr<QProcess> segundo = LeEmOutroProcesso(ambiente_->Base().Caminho(), textos);
        EXPECT_EQ(Gera(quadro), umaAposOutra);
        EXPECT_EQ(Saida(*primeiro), lidoSozinho);
        EXPECT_EQ(Saida(*segundo), lidoSozinho);
    }
}

// One section of Quadro 3 whose updated-appropriation query the server rejects: the error and
// the rows left in the table are those of the run one query after another, and the batch's
// extra attachments are closed.
TEST_F(GeradoresEmLote, AQueryThatFailsReportsItsErrorAsAloneAndReleasesTheOtherAttachments)
{
    TClientDataSet modelo;
    TEnsinoQ3::GeraQuadro(modelo);   // only to define the table
    const QString valida = "WHERE (P.BALCO LIKE '6221%') AND (P.DATAE <= '31.12.2013') ";
    const QString invalida = "WHERE (P.COLUNA_QUE_NAO_HA LIKE '5221%') ";
    const auto geraSecao = [&](TClientDataSet& cds) -> QString {
        cds.Close();
        for (const FieldDef& def : modelo.FieldDefs())
            cds.AddFieldDef(def.name, def.type, def.size);
        cds.CreateDataSet();
        try {
            AcessoTesteEnsinoQ3::GeraSecao(1, 1, "SEÇÃO", valida, invalida, valida, valida, valida, cds);
        } catch (const ErroBancoDados& e) {
            return e.Mensagem();
        }
        return QString();
    };

    TClientDataSet umaAposOutra, lado;
    QString erroUmaAposOutra;
    {
        GravadorConsultas umaConsultaDeCadaVez;
        erroUmaAposOutra = geraSecao(umaAposOutra);
        EXPECT_EQ(umaConsultaDeCadaVez.textos.size(), 2u) << "the queries after the failure do not run";
    }
    const QString erroLado = geraSecao(lado);

    EXPECT_TRUE(erroUmaAposOutra.contains("COLUNA_QUE_NAO_HA")) << erroUmaAposOutra.toStdString();
    EXPECT_EQ(erroLado, erroUmaAposOutra);
    EXPECT_GT(lado.RecordCount(), 0) << "the first query's rows stay";
    EXPECT_EQ(Celulas(lado), Celulas(umaAposOutra));
    EXPECT_EQ(dm->Conexao.AnexosExtras(), 0);
    EXPECT_EQ(AnexosDoUsuario(), 1);
}

TEST_F(GeradoresEmLote, TheExtraAttachmentsCloseWithTheDataModule)
{
    TClientDataSet cds;
    TEnsinoQ3::GeraQuadro(cds);
    if (VariosNucleos) {
        ASSERT_GT(AnexosDoUsuario(), 1);
    }

    ambiente_->Desconecta();
    ambiente_->Conecta();

    EXPECT_EQ(AnexosDoUsuario(), 1);
}

} // namespace
