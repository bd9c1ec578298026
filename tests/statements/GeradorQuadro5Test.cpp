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
#include "statements/UClasseEnsinoQuadro3.h"
#include "tests/statements/AmbientePrograma.h"
#include "tests/statements/ApoioGerador.h"
#include "tests/statements/GravadorConsultas.h"
#include "tests/support/GravadorMensagens.h"
#include "tools/LoteInsercao.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <tuple>

using namespace UClasseEnsinoQuadro5;

namespace {

QDate Dia(int dia, int mes) { return QDate(2013, mes, dia); }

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

// The program's surroundings with a year whose journal the test gives; the data module is
// connected once the database is complete.
class GeradorQuadro5 : public ::testing::Test {
protected:
    static LoteInsercao LoteReceitas(const std::vector<LinhaReceita>& receitas = Receitas)
    {
        LoteInsercao lote;
        for (const LinhaReceita& l : receitas)
            lote.Adiciona(Lancamento(l));
        return lote;
    }

    void PreparaReceitas(const std::vector<LinhaReceita>& receitas = Receitas)
    {
        ambiente_.Base().Grava(LoteReceitas(receitas));
        ambiente_.Conecta();
    }

    static void Periodo(const QString& dataFim, int divisor)
    {
        Exercicio = "2013";
        DataIni = "'01.01.2013'";
        DataFim = dataFim;
        DivisorUnidade = divisor;
    }

    GravadorMensagens mensagens_;
    AmbientePrograma ambiente_;
    TClientDataSet cdsQ5A, cdsQ5B, cdsQ5C;
};

// ---- Parts A and B ----------------------------------------------------------------------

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

// Notes for each query how many temporary tables the parts hold while it runs.
class TabelasDuranteConsultas : public GravadorConsultas {
public:
    std::vector<int> tabelasDuranteConsultas;

protected:
    void AoConsultar() override { tabelasDuranteConsultas.push_back(AcessoTesteEnsinoQ5::TabelasTemporarias()); }
};

TEST_F(GeradorQuadro5, EachPartRunsQuadro1InATableOfItsOwnFreedWhenItReturns)
{
    PreparaReceitas();
    Periodo("'31.03.2013'", 1);
    for (const auto parte : {&TEnsinoQ5::GeraQuadroA, &TEnsinoQ5::GeraQuadroB}) {
        TabelasDuranteConsultas gravador;
        TClientDataSet cds;
        parte(cds);
        // The fifteen queries of one Quadro 1 run, each with one temporary table alive.
        EXPECT_EQ(gravador.tabelasDuranteConsultas, std::vector<int>(15, 1));
        EXPECT_EQ(AcessoTesteEnsinoQ5::TabelasTemporarias(), 0);
    }
}

TEST_F(GeradorQuadro5, ADatabaseErrorReachesTheCallerWithTheTemporaryTableFreedAndTheBasesKept)
{
    ambiente_.Base().Grava(LoteReceitas());
    ambiente_.Revoga("SELECT", "RECTAB");
    ambiente_.Conecta();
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

// ---- Part C ------------------------------------------------------------------------------

// The classification of an expense line, on the journal line itself.
struct Classificacao {
    const char* subfuncao;
    const char* fonte;
    const char* aplicacao;
    const char* categoria;
    const char* funcao = "10";
};

struct LinhaDespesa {
    QDate data;
    const char* conta;
    Classificacao c;
    std::int64_t debito;   // cents
    std::int64_t credito;
};

LancamentoDiario Lancamento(const LinhaDespesa& l)
{
    return LancamentoDiario{.DATAE = l.data, .BALCO = l.conta, .FONGRUPO = l.c.fonte, .VINGRUPO = l.c.aplicacao,
                            .DEBIT = Quantia::Centavos(l.debito), .CREDI = Quantia::Centavos(l.credito),
                            .CDFUNCAO = l.c.funcao, .CDSUBFUNCAO = l.c.subfuncao, .CDCATEC = l.c.categoria};
}

// The stages of an expense as the journal posts them: the appropriation is debited; a
// commitment credited to "to liquidate", moved on liquidation to "to pay", and on payment to
// "paid".
using Lancamentos = std::vector<LinhaDespesa>;
Lancamentos Dotacao(QDate d, Classificacao c, std::int64_t v) { return {{d, "522110100", c, v, 0}}; }
Lancamentos Empenho(QDate d, Classificacao c, std::int64_t v) { return {{d, "622130100", c, 0, v}}; }
Lancamentos Liquidacao(QDate d, Classificacao c, std::int64_t v)
{
    return {{d, "622130100", c, v, 0}, {d, "622130300", c, 0, v}};
}
Lancamentos Pagamento(QDate d, Classificacao c, std::int64_t v)
{
    return {{d, "622130300", c, v, 0}, {d, "622130400", c, 0, v}};
}

Lancamentos Junta(std::initializer_list<Lancamentos> partes)
{
    Lancamentos todos;
    for (const Lancamentos& parte : partes)
        todos.insert(todos.end(), parte.begin(), parte.end());
    return todos;
}

const Classificacao Servicos{"301", "01", "310", "3.3.90.39.00"};
const Classificacao Salarios{"302", "01", "300", "3.1.90.11.00"};
const Classificacao Aposentadorias{"301", "01", "310", "3.1.90.01.00"};
const Classificacao Pensoes{"122", "03", "310", "3.1.90.03.00"};     // general administration
const Classificacao Materiais{"305", "04", "300", "3.3.90.30.00"};
const Classificacao FonteEstadual{"301", "02", "310", "3.3.90.30.00"};
const Classificacao OutraAplicacao{"303", "01", "312", "3.3.90.39.00"};
const Classificacao OutraSubfuncao{"121", "01", "310", "3.3.90.39.00"};
const Classificacao Educacao{"361", "01", "300", "3.3.90.39.00", "12"};
const Classificacao AposentadoriasEstaduais{"301", "02", "310", "3.1.90.01.00"};

// A year of health spending: every stage in several months, the pensions only from April, and
// lines just outside part C's selections.
const Lancamentos Despesas = Junta({
    Dotacao(Dia(2, 1), Servicos, 250000000), Dotacao(Dia(14, 6), Servicos, 15000000),
    Empenho(Dia(15, 1), Servicos, 18000000), Empenho(Dia(15, 3), Servicos, 9543217),
    Empenho(Dia(15, 7), Servicos, 12000001), Liquidacao(Dia(20, 2), Servicos, 15000000),
    Liquidacao(Dia(20, 4), Servicos, 8000000), Pagamento(Dia(25, 2), Servicos, 14000000),
    Pagamento(Dia(25, 5), Servicos, 7000033),
    Dotacao(Dia(2, 1), Salarios, 400000000), Empenho(Dia(10, 1), Salarios, 120000000),
    Liquidacao(Dia(31, 1), Salarios, 9876543), Pagamento(Dia(31, 1), Salarios, 9876543),
    Liquidacao(Dia(28, 2), Salarios, 9987654), Pagamento(Dia(28, 2), Salarios, 9987654),
    Liquidacao(Dia(30, 6), Salarios, 10123456), Pagamento(Dia(1, 7), Salarios, 10123456),
    Dotacao(Dia(2, 1), Aposentadorias, 30000000), Empenho(Dia(10, 1), Aposentadorias, 25000000),
    Liquidacao(Dia(31, 3), Aposentadorias, 2083333), Pagamento(Dia(31, 3), Aposentadorias, 2083333),
    Liquidacao(Dia(30, 6), Aposentadorias, 2083334), Pagamento(Dia(30, 6), Aposentadorias, 2083334),
    Dotacao(Dia(2, 1), Pensoes, 12000000), Empenho(Dia(10, 4), Pensoes, 9000000),
    Liquidacao(Dia(30, 4), Pensoes, 750011), Pagamento(Dia(5, 5), Pensoes, 750011),
    Dotacao(Dia(2, 1), Materiais, 6000000), Empenho(Dia(12, 2), Materiais, 1234567),
    Liquidacao(Dia(12, 3), Materiais, 1234567), Pagamento(Dia(12, 4), Materiais, 1234567),
    Empenho(Dia(5, 2), FonteEstadual, 5000000), Empenho(Dia(5, 2), OutraAplicacao, 3333333),
    Empenho(Dia(5, 2), OutraSubfuncao, 4444444), Empenho(Dia(5, 2), Educacao, 5555555),
    Empenho(Dia(5, 2), AposentadoriasEstaduais, 1000000),
});

enum ColunaDespesa { Atualizado, Empenhado, Liquidado, Pago };

// The columns of Quadro 3 an account feeds, by its prefix.
std::vector<ColunaDespesa> ColunasDaConta(const QString& conta)
{
    if (conta.startsWith("5221"))
        return {Atualizado};
    if (conta.startsWith("6221304"))
        return {Empenhado, Liquidado, Pago};
    if (conta.startsWith("6221303"))
        return {Empenhado, Liquidado};
    if (conta.startsWith("62213"))
        return {Empenhado};
    return {};
}

bool NaDespesaPropria(const Classificacao& c)
{
    const auto em = [](const char* valor, std::initializer_list<const char*> lista) {
        return std::any_of(lista.begin(), lista.end(), [valor](const char* v) { return QString(valor) == v; });
    };
    return QString(c.funcao) == "10" && em(c.fonte, {"01", "03", "04"}) && em(c.aplicacao, {"300", "310"})
           && em(c.subfuncao, {"301", "302", "303", "304", "305", "306", "122"});
}

using SomasColunas = std::array<std::int64_t, 4>;   // hundredths of the unit

// Part C's three selections summed over the Quadro 3 rows: one row per classification, each
// column rounded in the unit.
struct SomasParteC {
    SomasColunas despesa{}, aposentadorias{}, pensoes{};
};

SomasParteC SomasDespesa(const Lancamentos& despesas, QDate fim, int divisor)
{
    std::map<std::tuple<QString, QString, QString, QString>, std::pair<Classificacao, SomasColunas>> linhas;
    for (const LinhaDespesa& l : despesas) {
        if (l.data > fim || !NaDespesaPropria(l.c))
            continue;
        auto& [c, centavos] = linhas[{l.c.subfuncao, l.c.fonte, l.c.aplicacao, l.c.categoria}];
        c = l.c;
        for (ColunaDespesa coluna : ColunasDaConta(l.conta))
            centavos[coluna] += coluna == Atualizado ? l.debito - l.credito : l.credito - l.debito;
    }
    SomasParteC somas;
    for (const auto& [chave, linha] : linhas) {
        const auto& [c, centavos] = linha;
        for (int k = 0; k < 4; ++k) {
            const std::int64_t valor = NaUnidade(centavos[k], divisor);
            somas.despesa[k] += valor;
            if (QString(c.categoria).startsWith("3.1.90.01"))
                somas.aposentadorias[k] += valor;
            if (QString(c.categoria).startsWith("3.1.90.03"))
                somas.pensoes[k] += valor;
        }
    }
    return somas;
}

// An amount as a percentage of a base, both in hundredths: hundredths of a percent, halves away
// from zero; null for a zero base.
QString Percentual(std::int64_t valor, std::int64_t base)
{
    if (base == 0)
        return QStringLiteral("null");
    const std::int64_t numerador = valor * 10000;
    const std::int64_t resto = std::abs(numerador % base);
    EXPECT_NE(2 * resto, std::abs(base)) << "a percentage on a half: " << valor << " / " << base;
    std::int64_t quociente = numerador / base;
    if (2 * resto > std::abs(base))
        quociente += (numerador < 0) != (base < 0) ? -1 : 1;
    return Valor(quociente);
}

std::string LinhaC(const char* ordem, const char* subgrupo, const char* titulo, const QString& dotacao,
                   const QString& dotacaoPer, const SomasColunas& v, std::int64_t baseArrecadada)
{
    return Linha({"5", ordem, "APURAÇÃO DA APLICAÇÃO", QString::fromUtf8(subgrupo), QString::fromUtf8(titulo), dotacao,
                  dotacaoPer, Valor(v[Empenhado]), Percentual(v[Empenhado], baseArrecadada), Valor(v[Liquidado]),
                  Percentual(v[Liquidado], baseArrecadada), Valor(v[Pago]), Percentual(v[Pago], baseArrecadada)});
}

SomasColunas Negativo(SomasColunas v)
{
    for (std::int64_t& x : v)
        x = -x;
    return v;
}

SomasColunas Mais(SomasColunas a, const SomasColunas& b)
{
    for (int k = 0; k < 4; ++k)
        a[k] += b[k];
    return a;
}

std::vector<std::string> ParteCEsperada(const SomasParteC& s, const Centesimos& bases)
{
    const SomasColunas liquida = Mais(Mais(s.despesa, Negativo(s.aposentadorias)), Negativo(s.pensoes));
    return {
        LinhaC("1", "DESPESAS", "DESP. TOTAL C/ REC. PRÓPRIOS", Valor(s.despesa[Atualizado]),
               Percentual(s.despesa[Atualizado], bases.previsao), s.despesa, bases.arrecadacao),
        LinhaC("2", "DEDUÇÕES", "(-) Despesas com Aposentadoras - (3190.01)", "null", "null",
               Negativo(s.aposentadorias), bases.arrecadacao),
        LinhaC("2", "DEDUÇÕES", "(-) Despesas com Pensões - (3190.03)", "null", "null", Negativo(s.pensoes),
               bases.arrecadacao),
        LinhaC("2", "DESPESA LÍQUIDA", "DESPESA LÍQUIDA DA SAÚDE", "null", "null", liquida, bases.arrecadacao),
    };
}

class PeriodoPartesABC : public GeradorQuadro5, public ::testing::WithParamInterface<CasoPeriodo> {};

// A print's three parts in order: part C's percentages are of the bases part B has just left.
TEST_P(PeriodoPartesABC, SpendingDeductionsAndPercentagesFollowTheJournalUpToThePeriodEnd)
{
    const CasoPeriodo& caso = GetParam();
    LoteInsercao lote = LoteReceitas();
    for (const LinhaDespesa& l : Despesas)
        lote.Adiciona(Lancamento(l));
    ambiente_.Base().Grava(lote);
    ambiente_.Conecta();
    Periodo(caso.dataFim, caso.divisor);
    TEnsinoQ5::GeraQuadroA(cdsQ5A);
    TEnsinoQ5::GeraQuadroB(cdsQ5B);
    TEnsinoQ5::GeraQuadroC(cdsQ5C);

    const QDate fim = FimDoPeriodo(caso.dataFim);
    const Centesimos bases = TotalReceitas(TotaisQuadro1(Receitas, fim, caso.divisor));
    EXPECT_EQ(Linhas(cdsQ5C), ParteCEsperada(SomasDespesa(Despesas, fim, caso.divisor), bases));
    EXPECT_EQ(Campos(cdsQ5C),
              QStringList({"QUADRO integer 0", "ORDEM integer 0", "GRUPO text 255", "SUBGRUPO text 255",
                           "TITULO text 255", "DOTACAO float 0", "DOTACAO_PER float 0", "EMPENHADO float 0",
                           "EMPENHADO_PER float 0", "LIQUIDADO float 0", "LIQUIDADO_PER float 0", "PAGO float 0",
                           "PAGO_PER float 0"}));
    EXPECT_EQ(UClasseEnsinoQuadro3::Exercicio, "2013");
    EXPECT_EQ(UClasseEnsinoQuadro3::DataIni, "'01.01.2013'");
    EXPECT_EQ(UClasseEnsinoQuadro3::DataFim, caso.dataFim);
    EXPECT_EQ(UClasseEnsinoQuadro3::DivisorUnidade, caso.divisor);
}

// Up to March no pension is committed: its row holds zeros, not negative zeros.
INSTANTIATE_TEST_SUITE_P(Casos, PeriodoPartesABC,
                         ::testing::Values(CasoPeriodo{"'31.03.2013'", 1}, CasoPeriodo{"'30.06.2013'", 1000},
                                           CasoPeriodo{"'31.12.2013'", 1}));

// Half of the lines carry the application code "000", registered with an empty name; the rest
// carry none. Both kinds share their Quadro 3 rows, and part C counts every line once.
TEST_F(GeradorQuadro5, PartCCountsCodedAndUncodedLinesUnderAnEmptyApplicationName)
{
    LoteInsercao lote = LoteReceitas();
    lote.Adiciona(CodigoAplicacao{"300", "000", ""}).Adiciona(CodigoAplicacao{"310", "000", ""});
    for (std::size_t i = 0; i < Despesas.size(); ++i) {
        LancamentoDiario lancamento = Lancamento(Despesas[i]);
        if (i % 2 == 0)
            lancamento.VINCODIGO = "000";
        lote.Adiciona(lancamento);
    }
    ambiente_.Base().Grava(lote);
    ambiente_.Conecta();
    Periodo("'31.12.2013'", 1);
    TEnsinoQ5::GeraQuadroA(cdsQ5A);
    TEnsinoQ5::GeraQuadroB(cdsQ5B);
    TEnsinoQ5::GeraQuadroC(cdsQ5C);

    const QDate fim(2013, 12, 31);
    EXPECT_EQ(Linhas(cdsQ5C), ParteCEsperada(SomasDespesa(Despesas, fim, 1),
                                             TotalReceitas(TotaisQuadro1(Receitas, fim, 1))));
}

// Three spending lines (other expenses, retirements, pensions) over a forecast base of 1,000,000
// and a collected base of 500,000 as part B leaves them, then with either base zero: each
// amount and its percentage of its base.
TEST_F(GeradorQuadro5, PercentagesOfEachBaseAndNullOnesForAZeroBase)
{
    const Classificacao outras{"301", "01", "300", "3.3.90.39.00"};
    const Classificacao aposentadorias{"302", "01", "310", "3.1.90.01.00"};
    const Classificacao pensoes{"122", "04", "300", "3.1.90.03.00"};
    const auto estagios = [](Classificacao c, std::int64_t dotacao, std::int64_t empenhado, std::int64_t liquidado,
                             std::int64_t pago) {
        return Junta({Dotacao(Dia(2, 1), c, dotacao * 100), Empenho(Dia(3, 1), c, empenhado * 100),
                      Liquidacao(Dia(4, 1), c, liquidado * 100), Pagamento(Dia(5, 1), c, pago * 100)});
    };
    LoteInsercao lote;
    for (const LinhaDespesa& l : Junta({estagios(outras, 185000, 105000, 87000, 79000),
                                        estagios(aposentadorias, 10000, 10000, 9000, 8000),
                                        estagios(pensoes, 5000, 5000, 4000, 3000)}))
        lote.Adiciona(Lancamento(l));
    ambiente_.Base().Grava(lote);
    ambiente_.Conecta();
    Periodo("'31.12.2013'", 1);

    const std::vector<std::vector<QString>> exemplo = {
        {"200000", "20", "120000", "24", "100000", "20", "90000", "18"},
        {"null", "null", "-10000", "-2", "-9000", "-1.8", "-8000", "-1.6"},
        {"null", "null", "-5000", "-1", "-4000", "-0.8", "-3000", "-0.6"},
        {"null", "null", "105000", "21", "87000", "17.4", "79000", "15.8"},
    };
    const struct {
        double prevista, arrecadada;
    } bases[] = {{1000000.00, 500000.00}, {0, 500000.00}, {1000000.00, 0}};
    for (const auto& base : bases) {
        BasePrevista = base.prevista;
        BaseArrecadada = base.arrecadada;
        cdsQ5C.Close();
        TEnsinoQ5::GeraQuadroC(cdsQ5C);

        // Each run appends its four rows after those of the runs before.
        ASSERT_EQ(cdsQ5C.RecordCount() % 4, 0);
        cdsQ5C.Last();
        for (int i = 0; i < 3; ++i)
            cdsQ5C.Prior();
        for (const auto& esperado : exemplo) {
            QStringList obtido;
            for (const char* campo : {"DOTACAO", "DOTACAO_PER", "EMPENHADO", "EMPENHADO_PER", "LIQUIDADO",
                                      "LIQUIDADO_PER", "PAGO", "PAGO_PER"})
                obtido << Valor(cdsQ5C.FieldByName(campo));
            QStringList linha;
            for (const QString& valor : esperado)
                linha << (valor == "null" ? valor : QString::number(valor.toDouble(), 'g', 17));
            if (base.prevista == 0)
                linha[1] = "null";
            if (base.arrecadada == 0)
                linha[3] = linha[5] = linha[7] = "null";
            EXPECT_EQ(obtido.join(" | ").toStdString(), linha.join(" | ").toStdString())
                << base.prevista << " / " << base.arrecadada;
            cdsQ5C.Next();
        }
    }
    EXPECT_EQ(cdsQ5C.RecordCount(), 12);
}

// Which Quadro 3 rows each selection takes: every row commits a different power of two, so each
// sum tells exactly which rows went into it.
TEST_F(GeradorQuadro5, EachSelectionTakesItsOwnRowsOfEitherQuadro3Section)
{
    const struct {
        Classificacao c;
        bool despesa, aposentadoria, pensao;
    } casos[] = {
        {{"122", "01", "300", "3.1.90.01.00"}, true, true, false},
        {{"122", "02", "300", "3.1.90.01.00"}, false, false, false},   // not an own source
        {{"122", "01", "301", "3.1.90.01.00"}, false, false, false},   // not a health group
        {{"121", "01", "300", "3.1.90.01.00"}, false, false, false},   // not a health subfunction
        {{"122", "01", "300", "3.1.90.11.00"}, true, false, false},
        {{"122", "01", "300", "3.1.90.03.00"}, true, false, true},
        {{"301", "03", "310", "3.1.90.01.00"}, true, true, false},     // section 1 alike
        {{"306", "04", "310", "3.1.90.03.01"}, true, false, true},
        {{"303", "04", "310", "3.1.90.0"}, true, false, false},        // a category cut short
        {{"304", "09", "310", "3.3.90.39.00"}, false, false, false},
        {{"302", "01", "110", "3.3.90.39.00"}, false, false, false},   // section 1's other group
        {{"305", "01", "300", "3.1.91.01.00"}, true, false, false},
    };
    LoteInsercao lote;
    std::int64_t despesa = 0, aposentadorias = 0, pensoes = 0, valor = 100;
    for (const auto& caso : casos) {
        lote.Adiciona(Lancamento(Empenho(Dia(3, 1), caso.c, valor).front()));
        despesa += caso.despesa ? valor : 0;
        aposentadorias += caso.aposentadoria ? valor : 0;
        pensoes += caso.pensao ? valor : 0;
        valor *= 2;
    }
    ambiente_.Base().Grava(lote);
    ambiente_.Conecta();
    Periodo("'31.12.2013'", 1);
    TEnsinoQ5::GeraQuadroC(cdsQ5C);

    const std::vector<std::int64_t> esperados = {despesa, -aposentadorias, -pensoes,
                                                 despesa - aposentadorias - pensoes};
    std::vector<std::int64_t> obtidos;
    for (cdsQ5C.First(); !cdsQ5C.Eof(); cdsQ5C.Next())
        obtidos.push_back(std::llround(cdsQ5C.FieldByName("EMPENHADO").AsFloat() * 100));
    EXPECT_EQ(obtidos, esperados);
}

TEST_F(GeradorQuadro5, PartCRunsQuadro3InATableOfItsOwnFreedAlsoWhenQuadro3Fails)
{
    LoteInsercao lote;
    for (const LinhaDespesa& l : Despesas)
        lote.Adiciona(Lancamento(l));
    ambiente_.Base().Grava(lote);
    ambiente_.Conecta();
    Periodo("'31.03.2013'", 1);
    {
        TabelasDuranteConsultas gravador;
        TEnsinoQ5::GeraQuadroC(cdsQ5C);
        // The ten queries of one Quadro 3 run, each with one temporary table alive.
        EXPECT_EQ(gravador.tabelasDuranteConsultas, std::vector<int>(10, 1));
        EXPECT_EQ(AcessoTesteEnsinoQ5::TabelasTemporarias(), 0);
    }

    ambiente_.Desconecta();
    ambiente_.Revoga("SELECT", "DESDIS");   // read by the Quadro 3 queries only
    ambiente_.Conecta();
    try {
        TEnsinoQ5::GeraQuadroC(cdsQ5C);
        ADD_FAILURE() << "no error";
    } catch (const ErroBancoDados& e) {
        EXPECT_TRUE(e.Mensagem().contains("no permission for SELECT access to TABLE DESDIS")) << e.what();
    }
    EXPECT_EQ(AcessoTesteEnsinoQ5::TabelasTemporarias(), 0);
    // The rows of the run before stay.
    EXPECT_EQ(cdsQ5C.RecordCount(), 4);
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
