// The Quadro 5 generator against fiscal-year databases built by the fixture builder: parts A
// and B against a model of the Quadro 1 rows they read, computed here from the fixture's own
// journal lines; the 15 % minimum on half-cent totals; the temporary tables; the generator
// units' variables.

#include "AcessoTesteEnsinoQ5.h"

#include "config/BaseDados.h"
#include "config/Utilitarios.h"
#include "dataset/ClientDataSet.h"
#include "platform/Erro.h"
#include "statements/UClasseEnsinoQuadro1.h"
#include "tests/support/GravadorMensagens.h"
#include "tests/support/PastaTemporaria.h"
#include "tools/BaseExercicio.h"
#include "tools/ExecutorIsql.h"
#include "tools/IniLocal.h"

#include <QCoreApplication>
#include <QFile>
#include <gtest/gtest.h>

#include <map>

using namespace UClasseEnsinoQuadro5;

namespace {

QDate Dia(int dia, int mes) { return QDate(2013, mes, dia); }

QDate FimDoPeriodo(const QString& literal) { return QDate::fromString(literal.mid(1, 10), "dd.MM.yyyy"); }

// ---- Revenue lines and the Quadro 1 rows that parts A and B read -------------------------

// The Quadro 1 total row a revenue code adds to: own revenue (taxes, tax debt, interest and
// fines), federal or state transfers; none for codes that no Quadro 1 block takes.
enum LinhaQuadro1 { Nenhuma = 0, Proprias = 2, Federais = 31, Estaduais = 40 };

struct LinhaReceita {
    QDate data;
    const char* conta;    // 521...: forecast (initial and additions); 6212...: collection
    const char* codigo;
    std::int64_t debito;  // cents
    std::int64_t credito;
    LinhaQuadro1 linha;
};

const std::vector<LinhaReceita> Receitas = {
    {Dia(2, 1), "521110100", "11120200", 150000000, 0, Proprias},      // IPTU forecast
    {Dia(14, 6), "521210100", "11120200", 8000000, 0, Proprias},       // an addition
    {Dia(15, 1), "621200000", "11120200", 0, 12345678, Proprias},
    {Dia(20, 3), "621200000", "11120200", 0, 9876543, Proprias},
    {Dia(10, 4), "621200000", "11120200", 123456, 0, Proprias},        // a refund
    {Dia(30, 6), "621200000", "11120200", 0, 4567891, Proprias},       // on the period end
    {Dia(1, 7), "621200000", "11120200", 0, 11111111, Proprias},       // the day after
    {Dia(2, 1), "521110100", "11130500", 90000000, 0, Proprias},       // ISS
    {Dia(28, 2), "621200000", "11130500", 0, 7543219, Proprias},
    {Dia(10, 8), "621200000", "11130500", 0, 8000003, Proprias},
    {Dia(2, 1), "521110100", "19311100", 20000000, 0, Proprias},       // tax debt
    {Dia(5, 4), "621200000", "19311100", 0, 1234567, Proprias},
    {Dia(9, 5), "621200000", "19110800", 0, 234501, Proprias},         // interest, no forecast
    {Dia(2, 1), "521110100", "11210100", 30000000, 0, Nenhuma},        // a fee
    {Dia(15, 3), "621200000", "11210100", 0, 2468024, Nenhuma},
    {Dia(15, 3), "621200000", "19119900", 0, 150000, Nenhuma},         // excluded fines
    {Dia(2, 1), "521110100", "17210102", 500000000, 0, Federais},      // FPM
    {Dia(14, 6), "521210100", "17210102", 25000000, 0, Federais},
    {Dia(10, 1), "621200000", "17210102", 0, 41234567, Federais},
    {Dia(10, 3), "621200000", "17210102", 0, 39876543, Federais},
    {Dia(10, 6), "621200000", "17210102", 0, 40123457, Federais},
    {Dia(10, 9), "621200000", "17210102", 0, 40500001, Federais},
    {Dia(20, 2), "621200000", "17213600", 0, 987654, Federais},
    {Dia(20, 2), "621200000", "17213300", 0, 10400000, Nenhuma},       // not a federal share
    {Dia(2, 1), "521110100", "17220101", 700000000, 0, Estaduais},     // ICMS
    {Dia(12, 9), "521210100", "17220101", 0, 10000000, Estaduais},     // a reduction
    {Dia(12, 2), "621200000", "17220101", 0, 58765432, Estaduais},
    {Dia(12, 5), "621200000", "17220101", 0, 61234569, Estaduais},
    {Dia(12, 12), "621200000", "17220101", 0, 60000000, Estaduais},
    {Dia(2, 1), "521110100", "17220102", 120000000, 0, Estaduais},     // IPVA
    {Dia(12, 1), "621200000", "17220102", 0, 45678912, Estaduais},
    {Dia(12, 2), "621200000", "17220113", 0, 250000, Nenhuma},         // excluded share
    {Dia(7, 3), "622130400", "11120200", 0, 99999999, Nenhuma},        // an expense account
    {Dia(7, 3), "522110100", "11120200", 88888888, 0, Nenhuma},        // an appropriation
};

LancamentoDiario Lancamento(const LinhaReceita& l)
{
    return LancamentoDiario{.DATAE = l.data, .BALCO = l.conta, .CODRE = l.codigo,
                            .DEBIT = Quantia::Centavos(l.debito), .CREDI = Quantia::Centavos(l.credito)};
}

// An amount in cents in hundredths of the unit, as the Quadro 1 rows store it.
std::int64_t NaUnidade(std::int64_t centavos, int divisor)
{
    const std::int64_t resto = std::abs(centavos % divisor);
    EXPECT_NE(2 * resto, divisor) << "the fixture must not hold exact halves: " << centavos;
    const std::int64_t inteiro = centavos / divisor;
    return 2 * resto > divisor ? inteiro + (centavos < 0 ? -1 : 1) : inteiro;
}

struct Centesimos {
    std::int64_t previsao = 0;      // updated forecast for the year (PREV_ATUAL)
    std::int64_t arrecadacao = 0;   // collection up to the period end (ACUMULADO)
};

// Quadro 1 rows 2, 31 and 40 as the journal makes them: each revenue code's amounts rounded in
// the unit, then added.
std::map<LinhaQuadro1, Centesimos> TotaisQuadro1(const std::vector<LinhaReceita>& receitas, QDate fim, int divisor)
{
    std::map<LinhaQuadro1, std::map<QString, Centesimos>> porCodigo;
    for (const LinhaReceita& l : receitas) {
        if (l.linha == Nenhuma || l.data > fim)
            continue;
        Centesimos& c = porCodigo[l.linha][l.codigo];
        if (QString(l.conta).startsWith("521"))
            c.previsao += l.debito - l.credito;
        if (QString(l.conta).startsWith("6212"))
            c.arrecadacao += l.credito - l.debito;
    }
    std::map<LinhaQuadro1, Centesimos> totais{{Proprias, {}}, {Federais, {}}, {Estaduais, {}}};
    for (const auto& [linha, codigos] : porCodigo)
        for (const auto& [codigo, c] : codigos) {
            totais[linha].previsao += NaUnidade(c.previsao, divisor);
            totais[linha].arrecadacao += NaUnidade(c.arrecadacao, divisor);
        }
    return totais;
}

// 15 % of an amount in hundredths, halves away from zero. Only totals that do not end in a
// half cent have a single right answer; the half-cent cases have a test of their own.
std::int64_t QuinzePorCento(std::int64_t centesimos)
{
    EXPECT_NE(std::abs(centesimos * 15) % 100, 50) << "a half-cent total: " << centesimos;
    const std::int64_t vezes15 = centesimos * 15;
    return (vezes15 + (vezes15 < 0 ? -50 : 50)) / 100;
}

QString Valor(std::int64_t centesimos) { return QString::number(centesimos / 100.0, 'g', 17); }

QString Valor(TField campo)
{
    return campo.IsNull() ? QStringLiteral("null") : QString::number(campo.AsFloat(), 'g', 17);
}

std::string Linha(const QStringList& campos) { return campos.join(" | ").toStdString(); }

std::vector<std::string> Linhas(TClientDataSet& cds)
{
    std::vector<std::string> linhas;
    for (cds.First(); !cds.Eof(); cds.Next()) {
        QStringList campos;
        for (int i = 0; i < cds.FieldCount(); ++i)
            campos << (cds.Fields(i).DataType() == FieldType::Float ? Valor(cds.Fields(i))
                                                                    : cds.Fields(i).AsString());
        linhas.push_back(Linha(campos));
    }
    return linhas;
}

std::vector<std::string> ParteAEsperada(const std::map<LinhaQuadro1, Centesimos>& totais)
{
    const auto linha = [&totais](const char* ordem, const char* titulo, LinhaQuadro1 q1) {
        return Linha({ordem, "RECEITAS DE IMPOSTOS", "RECEITAS", QString::fromUtf8(titulo),
                      Valor(totais.at(q1).previsao), Valor(totais.at(q1).arrecadacao)});
    };
    return {linha("1", "Próprias", Proprias), linha("2", "Transferências da União", Federais),
            linha("2", "Transferências do Estado", Estaduais)};
}

Centesimos TotalReceitas(const std::map<LinhaQuadro1, Centesimos>& totais)
{
    Centesimos total;
    for (const auto& [linha, c] : totais) {
        total.previsao += c.previsao;
        total.arrecadacao += c.arrecadacao;
    }
    return total;
}

std::vector<std::string> ParteBEsperada(const Centesimos& total)
{
    return {Linha({"1", "APLICAÇÃO MÍNIMA CONSTITUCIONAL", "Para o Exercício (Prev. Atualizada)",
                   "Até o Período (Arrecadação)", Valor(QuinzePorCento(total.previsao)),
                   Valor(QuinzePorCento(total.arrecadacao))})};
}

// The layout of a table: "NAME type size" per field.
QStringList Campos(const TClientDataSet& cds)
{
    const std::map<FieldType, QString> tipos{
        {FieldType::Integer, "integer"}, {FieldType::Float, "float"}, {FieldType::String, "text"}};
    QStringList campos;
    for (const FieldDef& def : cds.FieldDefs())
        campos << QStringLiteral("%1 %2 %3").arg(def.name, tipos.count(def.type) ? tipos.at(def.type) : "?")
                      .arg(def.size);
    return campos;
}

// ---- The database and the data module ---------------------------------------------------

// A program folder with the driver module and a TAVO.INI pointing at a year whose journal the
// test gives, and the data module connected to it.
class GeradorQuadro5 : public ::testing::Test {
protected:
    void CriaBase(const LoteInsercao& lote)
    {
        pasta_.ComoPastaPrograma();
        ASSERT_TRUE(QFile::link(QCoreApplication::applicationDirPath() + "/dbxfb.dll",
                                pasta_.Caminho() + "dbxfb.dll"));
        const QString raiz = pasta_.Caminho() + "base/";
        base_.emplace(BaseExercicio::Cria(raiz, 2013));
        base_->Grava(lote);
        EscreveIniLocal(pasta_.Caminho(), raiz, 2013);
    }

    // Once the database is complete: the embedded engine lets one process at a time open it.
    void Conecta()
    {
        modulo_ = Tdm::Cria();
        ASSERT_NE(modulo_, nullptr);
    }

    // The role loses its right to read `tabela`.
    void Revoga(const QString& tabela)
    {
        ExecutaIsql("CONNECT " + LiteralSql(base_->Caminho()) + " USER 'SYSDBA';\nREVOKE SELECT ON " + tabela +
                    " FROM ROLE RoleName;\nCOMMIT;\n");
    }

    static LoteInsercao LoteReceitas(const std::vector<LinhaReceita>& receitas = Receitas)
    {
        LoteInsercao lote;
        for (const LinhaReceita& l : receitas)
            lote.Adiciona(Lancamento(l));
        return lote;
    }

    void PreparaReceitas(const std::vector<LinhaReceita>& receitas = Receitas)
    {
        CriaBase(LoteReceitas(receitas));
        Conecta();
    }

    static void Periodo(const QString& dataFim, int divisor)
    {
        Exercicio = "2013";
        DataIni = "'01.01.2013'";
        DataFim = dataFim;
        DivisorUnidade = divisor;
    }

    GravadorMensagens mensagens_;
    PastaTemporaria pasta_;
    std::optional<BaseExercicio> base_;
    std::unique_ptr<Tdm> modulo_;
    TClientDataSet cdsQ5A, cdsQ5B, cdsQ5C;
};

// ---- Parts A and B ----------------------------------------------------------------------

struct CasoPeriodo {
    const char* dataFim;
    int divisor;
};

void PrintTo(const CasoPeriodo& caso, std::ostream* os) { *os << caso.dataFim << " / " << caso.divisor; }

class PeriodoPartesAB : public GeradorQuadro5, public ::testing::WithParamInterface<CasoPeriodo> {};

TEST_P(PeriodoPartesAB, RevenueRowsAndTheMinimumFollowTheJournalUpToThePeriodEnd)
{
    const CasoPeriodo& caso = GetParam();
    PreparaReceitas();
    Periodo(caso.dataFim, caso.divisor);
    TEnsinoQ5::GeraQuadroA(cdsQ5A);
    TEnsinoQ5::GeraQuadroB(cdsQ5B);

    const auto totais = TotaisQuadro1(Receitas, FimDoPeriodo(caso.dataFim), caso.divisor);
    EXPECT_EQ(Linhas(cdsQ5A), ParteAEsperada(totais));
    const Centesimos total = TotalReceitas(totais);
    EXPECT_EQ(Linhas(cdsQ5B), ParteBEsperada(total));
    EXPECT_EQ(BasePrevista, total.previsao / 100.0);
    EXPECT_EQ(BaseArrecadada, total.arrecadacao / 100.0);

    EXPECT_EQ(Campos(cdsQ5A), QStringList({"ORDEM integer 0", "GRUPO text 80", "SUBGRUPO text 80", "TITULO text 80",
                                           "VALOR1 float 0", "VALOR2 float 0"}));
    EXPECT_EQ(Campos(cdsQ5B), QStringList({"ORDEM integer 0", "GRUPO text 80", "COLUNA1 text 80", "COLUNA2 text 80",
                                           "VALOR1 float 0", "VALOR2 float 0"}));
}

// Mid-year the collections of July on stay out; in thousands every amount is divided and
// rounded by code before it is added, and the 15 % is taken of the divided total.
INSTANTIATE_TEST_SUITE_P(Casos, PeriodoPartesAB,
                         ::testing::Values(CasoPeriodo{"'31.03.2013'", 1}, CasoPeriodo{"'30.06.2013'", 1},
                                           CasoPeriodo{"'30.06.2013'", 1000}, CasoPeriodo{"'31.12.2013'", 1000}));

TEST_F(GeradorQuadro5, PartsLeaveTheirPeriodAndUnitInTheQuadro1Unit)
{
    PreparaReceitas();
    Exercicio = "2013";
    DataIni = "'01.04.2013'";
    DataFim = "'30.06.2013'";
    DivisorUnidade = 1000;
    for (const auto parte : {&TEnsinoQ5::GeraQuadroA, &TEnsinoQ5::GeraQuadroB}) {
        UClasseEnsinoQuadro1::Exercicio = UClasseEnsinoQuadro1::DataIni = UClasseEnsinoQuadro1::DataFim = "outro";
        UClasseEnsinoQuadro1::DivisorUnidade = 1;
        TClientDataSet cds;
        parte(cds);
        EXPECT_EQ(UClasseEnsinoQuadro1::Exercicio, "2013");
        EXPECT_EQ(UClasseEnsinoQuadro1::DataIni, "'01.04.2013'");
        EXPECT_EQ(UClasseEnsinoQuadro1::DataFim, "'30.06.2013'");
        EXPECT_EQ(UClasseEnsinoQuadro1::DivisorUnidade, 1000);
    }
}

TEST_F(GeradorQuadro5, ASecondPrintOnEmptiedTablesHoldsOnlyItsOwnRows)
{
    PreparaReceitas();
    Periodo("'31.03.2013'", 1);
    TEnsinoQ5::GeraQuadroA(cdsQ5A);
    TEnsinoQ5::GeraQuadroB(cdsQ5B);
    const auto primeiraA = Linhas(cdsQ5A);
    const auto primeiraB = Linhas(cdsQ5B);
    const QStringList camposA = Campos(cdsQ5A);

    cdsQ5A.EmptyDataSet();
    cdsQ5B.EmptyDataSet();
    TEnsinoQ5::GeraQuadroA(cdsQ5A);
    TEnsinoQ5::GeraQuadroB(cdsQ5B);

    EXPECT_EQ(Linhas(cdsQ5A), primeiraA);
    EXPECT_EQ(Linhas(cdsQ5B), primeiraB);
    EXPECT_EQ(Campos(cdsQ5A), camposA);
}

TEST_F(GeradorQuadro5, RowsAreAppendedAfterThoseTheTableHoldsAndItsLayoutIsKept)
{
    PreparaReceitas();
    Periodo("'31.03.2013'", 1);
    // A table defined beforehand, closed, with a row and a longer caption field.
    cdsQ5A.AddFieldDef("ORDEM", FieldType::Integer);
    cdsQ5A.AddFieldDef("GRUPO", FieldType::String, 80);
    cdsQ5A.AddFieldDef("SUBGRUPO", FieldType::String, 80);
    cdsQ5A.AddFieldDef("TITULO", FieldType::String, 120);
    cdsQ5A.AddFieldDef("VALOR1", FieldType::Float);
    cdsQ5A.AddFieldDef("VALOR2", FieldType::Float);
    cdsQ5A.CreateDataSet();
    cdsQ5A.Append();
    cdsQ5A.FieldByName("TITULO").SetAsString("anterior");
    cdsQ5A.Post();
    cdsQ5A.Close();

    TEnsinoQ5::GeraQuadroA(cdsQ5A);

    ASSERT_TRUE(cdsQ5A.Active());
    ASSERT_EQ(cdsQ5A.RecordCount(), 4);
    cdsQ5A.First();
    EXPECT_EQ(cdsQ5A.FieldByName("TITULO").AsString(), "anterior");
    EXPECT_EQ(cdsQ5A.FieldDefs()[3].size, 120);
    const auto esperadas = ParteAEsperada(TotaisQuadro1(Receitas, Dia(31, 3), 1));
    const auto linhas = Linhas(cdsQ5A);
    EXPECT_EQ(std::vector<std::string>(linhas.begin() + 1, linhas.end()), esperadas);
}

// Totals that end in a half cent: the quotient by 100 formed in extended precision decides,
// so the result is the exact 15 % of the stored double rounded to cents. 1000.10 and 0.10 are
// stored a little above themselves and 100.10 a little below; a quotient rounded to double
// precision at each step gives the opposite answer for all three. 1234.50 is a true half.
TEST_F(GeradorQuadro5, HalfCentMinimaFollowTheExtendedPrecisionQuotient)
{
    // Cumulative totals by month: forecast 1000.10, 1234.50, 0.10, 0; collection 0.10, 100.10,
    // 1000.10, 1234.50.
    PreparaReceitas({
        {Dia(2, 1), "521110100", "11120200", 100010, 0, Proprias},
        {Dia(5, 2), "521210100", "11120200", 23440, 0, Proprias},
        {Dia(5, 3), "521210100", "11120200", 0, 123440, Proprias},
        {Dia(5, 4), "521210100", "11120200", 0, 10, Proprias},
        {Dia(9, 1), "621200000", "17220101", 0, 10, Estaduais},
        {Dia(9, 2), "621200000", "17220101", 0, 10000, Estaduais},
        {Dia(9, 3), "621200000", "17220101", 0, 90000, Estaduais},
        {Dia(9, 4), "621200000", "17220101", 0, 23440, Estaduais},
    });
    const struct {
        const char* dataFim;
        double base;
        double minimo;
        double emDuplaPrecisao;
    } previsao[] = {{"'31.01.2013'", 1000.10, 150.02, 150.01},
                    {"'28.02.2013'", 1234.50, 185.18, 185.18},
                    {"'31.03.2013'", 0.10, 0.02, 0.01},
                    {"'30.04.2013'", 0, 0, 0}},
      arrecadacao[] = {{"'31.01.2013'", 0.10, 0.02, 0.01},
                       {"'28.02.2013'", 100.10, 15.01, 15.02},
                       {"'31.03.2013'", 1000.10, 150.02, 150.01},
                       {"'30.04.2013'", 1234.50, 185.18, 185.18}};
    for (std::size_t i = 0; i < std::size(previsao); ++i) {
        for (const auto& caso : {previsao[i], arrecadacao[i]}) {
            const double emDupla = caso.base * 15 / 100;   // each step stored as a double
            EXPECT_EQ(Arredonda(emDupla, 2), caso.emDuplaPrecisao) << caso.base;
        }
        Periodo(previsao[i].dataFim, 1);
        TClientDataSet cds;
        TEnsinoQ5::GeraQuadroB(cds);
        ASSERT_EQ(cds.RecordCount(), 1);
        EXPECT_EQ(BasePrevista, previsao[i].base) << previsao[i].dataFim;
        EXPECT_EQ(BaseArrecadada, arrecadacao[i].base) << previsao[i].dataFim;
        EXPECT_EQ(cds.FieldByName("VALOR1").AsFloat(), previsao[i].minimo) << previsao[i].dataFim;
        EXPECT_EQ(cds.FieldByName("VALOR2").AsFloat(), arrecadacao[i].minimo) << previsao[i].dataFim;
        EXPECT_FALSE(cds.FieldByName("VALOR1").IsNull());
    }
}

// Passes every command text on to the data module's provider, noting how many temporary
// tables the parts hold while it runs.
class GravadorConsultas : public DataProvider {
public:
    explicit GravadorConsultas(DataProvider& real) : real_(real) { dm->cdsClasse.SetProvider(this); }
    ~GravadorConsultas() override { dm->cdsClasse.SetProvider(&real_); }
    void FetchAll(const QString& commandText, std::vector<FieldDef>& defs,
                  std::vector<std::vector<Value>>& rows) override
    {
        tabelasDuranteConsultas.push_back(AcessoTesteEnsinoQ5::TabelasTemporarias());
        real_.FetchAll(commandText, defs, rows);
    }
    std::vector<int> tabelasDuranteConsultas;

private:
    DataProvider& real_;
};

TEST_F(GeradorQuadro5, EachPartRunsQuadro1InATableOfItsOwnFreedWhenItReturns)
{
    PreparaReceitas();
    Periodo("'31.03.2013'", 1);
    for (const auto parte : {&TEnsinoQ5::GeraQuadroA, &TEnsinoQ5::GeraQuadroB}) {
        GravadorConsultas gravador(dm->dspClasee);
        TClientDataSet cds;
        parte(cds);
        // The fifteen queries of one Quadro 1 run, each with one temporary table alive.
        EXPECT_EQ(gravador.tabelasDuranteConsultas, std::vector<int>(15, 1));
        EXPECT_EQ(AcessoTesteEnsinoQ5::TabelasTemporarias(), 0);
    }
}

TEST_F(GeradorQuadro5, ADatabaseErrorReachesTheCallerWithTheTemporaryTableFreedAndTheBasesKept)
{
    CriaBase(LoteReceitas());
    Revoga("RECTAB");
    Conecta();
    Periodo("'31.03.2013'", 1);
    BasePrevista = 12.5;
    BaseArrecadada = 7.25;

    for (const auto parte : {&TEnsinoQ5::GeraQuadroA, &TEnsinoQ5::GeraQuadroB}) {
        TClientDataSet cds;
        try {
            parte(cds);
            ADD_FAILURE() << "no error";
        } catch (const ErroBancoDados& e) {
            EXPECT_TRUE(e.Mensagem().contains("no permission for SELECT access to TABLE RECTAB")) << e.what();
        }
        EXPECT_EQ(AcessoTesteEnsinoQ5::TabelasTemporarias(), 0);
        EXPECT_EQ(cds.RecordCount(), 0);
    }
    EXPECT_EQ(BasePrevista, 12.5);
    EXPECT_EQ(BaseArrecadada, 7.25);
}

// ---- Without a database -----------------------------------------------------------------

// The Quadro 1 generator refuses a unit never set before it touches the database.
TEST(GeradorQuadro5SemBanco, AUnitNeverSetFailsInQuadro1AndFreesTheTemporaryTable)
{
    DataFim = "'31.03.2013'";
    DivisorUnidade = 0;
    for (const auto parte : {&TEnsinoQ5::GeraQuadroA, &TEnsinoQ5::GeraQuadroB}) {
        TClientDataSet cds;
        EXPECT_THROW(parte(cds), Erro);
        EXPECT_EQ(AcessoTesteEnsinoQ5::TabelasTemporarias(), 0);
        // The part's own table was defined and opened before the run, and holds no row.
        EXPECT_TRUE(cds.Active());
        EXPECT_EQ(cds.RecordCount(), 0);
    }
}

} // namespace
