// The Quadro 2 generator against fiscal-year databases built by the fixture builder, checked
// against a model of the statement computed here from the fixture's own journal lines.

#include "config/BaseDados.h"
#include "dataset/ClientDataSet.h"
#include "platform/Erro.h"
#include "statements/UClasseEnsinoQuadro2.h"
#include "tests/statements/AmbientePrograma.h"
#include "tests/statements/ApoioGerador.h"
#include "tests/statements/GravadorConsultas.h"
#include "tests/support/GravadorMensagens.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <tuple>

using namespace UClasseEnsinoQuadro2;

namespace {

// ---- The fixture's year -----------------------------------------------------------------

struct LinhaDiario {
    QDate data;
    const char* conta;
    const char* codigo;       // the journal's revenue code
    const char* fonte;        // FONGRUPO; null for NULL
    const char* aplicacao;    // VINGRUPO
    const char* codigoAplicacao;   // VINCODIGO
    std::int64_t debito;      // cents
    std::int64_t credito;
};

// Every fixture date falls in 2013, the fiscal year the fixture's environment opens. Lines dated 2
// January or later are therefore all excluded by a period end of 01.01.2013.
QDate Dia(int dia, int mes) { return QDate(2013, mes, dia); }

// Accounts: 521110100 initial forecast (also part of the updated forecast, 521),
// 521210100 further updated forecast, 621200000 collection; 621100000 (the counterpart of
// both) and 522110100 are near misses that no query reads.
const std::vector<LinhaDiario> Diario = {
    // Transfers (section 1): forecast prefixes under sources 02 and 05.
    {Dia(2, 1), "521110100", "17213300", "05", "312", "001", 120000000, 0},
    {Dia(2, 1), "621100000", "17213300", "05", "312", "001", 0, 120000000},
    {Dia(14, 6), "521210100", "17213300", "05", "312", "001", 15000000, 0},
    {Dia(15, 1), "621200000", "17213300", "05", "312", "001", 0, 10400000},
    {Dia(15, 1), "621100000", "17213300", "05", "312", "001", 10400000, 0},
    {Dia(20, 2), "621200000", "17213300", "05", "312", "001", 123456, 0},      // a refund
    {Dia(31, 3), "621200000", "17213300", "05", "312", "001", 0, 9876543},    // the period end counts
    {Dia(1, 4), "621200000", "17213300", "05", "312", "001", 0, 11111111},    // the day after does not
    {Dia(2, 1), "521110100", "17223300", "02", "300", "000", 24000000, 0},
    {Dia(20, 2), "621200000", "17223300", "02", "300", "000", 0, 123456789},  // 1,234,567.89
    {Dia(14, 6), "521210100", "17610100", "05", "312", "002", 30000000, 0},   // updated forecast only
    {Dia(10, 7), "621200000", "17610100", "05", "312", "002", 0, 2500000},
    {Dia(2, 1), "521110100", "24210100", "02", "300", "001", 50000000, 0},    // nothing collected
    {Dia(2, 1), "521110100", "11211700", "05", "312", "001", 3333333, 0},
    {Dia(3, 1), "521110100", "11211700", "05", "312", "001", 0, 333333},      // a forecast reduced
    {Dia(2, 1), "521110100", "16000510", "02", "300", "000", 1000000, 0},
    {Dia(19, 3), "621200000", "16000510", "02", "300", "000", 0, 123457},
    {Dia(2, 1), "521110100", "24230100", "02", "300", "000", 500000, 0},      // nets to zero
    {Dia(2, 1), "521110100", "24230100", "02", "300", "000", 0, 500000},
    {Dia(2, 1), "521110100", "17230100", "05", "312", "001", 8000000, 0},     // two revenue names
    {Dia(10, 2), "621200000", "17230100", "05", "312", "001", 0, 600000},
    {Dia(2, 1), "521110100", "19113500", "05", "312", "001", 1200000, 0},     // stale digits-only code
    {Dia(10, 3), "621200000", "19113500", "05", "312", "001", 0, 90000},
    {Dia(2, 1), "521110100", "24220100", "02", "300", "000", 10000000, 0},    // no revenue row
    {Dia(2, 1), "521110100", "17630100", "05", "312", "003", 4567891, 0},     // no application row
    {Dia(2, 1), "521110100", "17213300", "05", "311", "000", 4000000, 0},     // forecast under 311
    {Dia(11, 3), "621200000", "17213300", "05", "311", "000", 0, 321098},     // collected as income
    // Just outside the transfers.
    {Dia(2, 1), "521110100", "17213300", "01", "110", "000", 5000000, 0},     // source 01
    {Dia(12, 3), "621200000", "17213300", "01", "110", "000", 0, 400000},     // group 110
    {Dia(2, 1), "521110100", "24710100", "07", "300", "000", 7777777, 0},     // source 07
    {Dia(12, 3), "621200000", "24710100", "07", "300", "000", 0, 700000},
    {Dia(2, 1), "521110100", "17213400", "05", "312", "001", 7000000, 0},     // no forecast prefix...
    {Dia(12, 3), "621200000", "17213400", "05", "312", "001", 0, 555555},     // ...but collected in 312
    {Dia(12, 3), "621200000", "16000501", "01", "310", "000", 0, 1200000},    // group 310
    {Dia(12, 3), "621200000", "16009900", "06", "300", "000", 0, 300000},     // source 06
    {Dia(12, 3), "621200000", "16009800", nullptr, "300", "000", 0, 99999},   // no source
    {Dia(2, 1), "521110100", "17223500", "02", "220", "000", 96000000, 0},    // education
    {Dia(12, 3), "621200000", "17223500", "02", "220", "000", 0, 8000000},
    {Dia(2, 1), "522110100", "17223300", "02", "300", "000", 9999999, 0},     // not a revenue account
    // Financial investments (section 2).
    {Dia(2, 1), "521110100", "13250103", "05", "311", "000", 1200000, 0},
    {Dia(14, 6), "521210100", "13250103", "05", "311", "000", 100000, 0},
    {Dia(28, 1), "621200000", "13250103", "05", "311", "000", 0, 95037},
    {Dia(28, 11), "621200000", "13250103", "05", "311", "000", 0, 100001},
    {Dia(2, 1), "521110100", "13250106", "02", "311", "001", 600000, 0},
    {Dia(19, 3), "621200000", "13250106", "02", "311", "001", 0, 48012},
    {Dia(2, 1), "521110100", "13250103", "02", "312", "001", 250000, 0},      // income forecast in 312...
    {Dia(14, 6), "521210100", "13250103", "02", "312", "001", 50000, 0},
    {Dia(19, 2), "621200000", "13250103", "02", "312", "001", 0, 25050},      // ...collected with transfers
    // Just outside the financial investments.
    {Dia(2, 1), "521110100", "132501031", "05", "311", "000", 100000, 0},     // longer code: no forecast
    {Dia(28, 2), "621200000", "132501031", "05", "311", "000", 0, 8000},      // but collected in 311
    {Dia(2, 1), "521110100", "13250104", "05", "110", "000", 500000, 0},      // another code
    {Dia(28, 2), "621200000", "13250103", "06", "311", "000", 0, 10000},      // source 06
};

// A row of the revenue table. The masked code goes into CODRE, and the statement finds the row
// through its digits-only form, CODRENUMERO, compared with the journal code plus "00".
struct LinhaReceita {
    const char* mascarado;
    const char* nome;
    bool numericoAtual = true;   // false: CODRENUMERO left null, as before any refresh
};

// Two rows share 1723.01.00.00, so one code has two names. 1911.35.00.00 has no digits-only code.
// No row matches 24220100, so that journal code gets an empty name.
const std::vector<LinhaReceita> Receitas = {
    {"1721.33.00.00", "Transferências de Recursos do Sistema Único de Saúde - SUS"},
    {"1722.33.00.00", "Transferências de Recursos do Estado para Programas de Saúde"},
    {"1761.01.00.00", "Transferências de Convênios da União para o SUS"},
    {"2421.01.00.00", "Transferências de Convênios dos Estados para o SUS - Capital"},
    {"1121.17.00.00", "Taxa de Vigilância Sanitária"},
    {"1600.05.10.00", "Serviços Hospitalares"},
    {"2423.01.00.00", "Convênios Estaduais - Outros"},
    {"1723.01.00.00", "Transferência B"},
    {"1723.01.00.00", "Transferência A"},
    {"1911.35.00.00", "Multas e Juros de Mora sobre Recursos do SUS", false},
    {"1763.01.00.00", "Convênios da União - Outros"},
    {"1721.34.00.00", "Outras Transferências da União"},
    {"1325.01.03.00", "Remuneração de Depósitos Bancários de Recursos Vinculados - SUS"},
    {"1325.01.06.00",
     "Remuneração de Depósitos Bancários de Recursos Vinculados - Convênios de Saúde"},
};

// QuadroEsperado looks these up with at(), so every source group that can reach a modelled row
// must be listed here. Source 01 never reaches one, because its only admitted collections fall
// under groups 110 and 310.
const std::map<QString, QString> GruposFonte = {
    {"01", "Tesouro"},
    {"02", "Transferências e Convênios Estaduais - Vinculados"},
    {"05", "Transferências e Convênios Federais - Vinculados"},
    {"06", "Outras Fontes de Recursos"},
    {"07", "Operações de Crédito"},
};

// Pairs of application group and code. The journal uses (312, 003), which is absent, so that row's
// VINCODIGONOME is expected empty rather than missing.
const std::map<std::pair<QString, QString>, QString> CodigosAplicacao = {
    {{"110", "000"}, "Geral"},
    {{"220", "000"}, "Ensino - FUNDEB"},
    {{"300", "000"}, "Saúde - Geral"},
    {{"300", "001"}, "Saúde - Convênios Estaduais"},
    {{"310", "000"}, "Saúde - Recursos Próprios"},
    {{"311", "000"}, "Saúde - Rendimentos de Aplicações Financeiras"},
    {{"311", "001"}, "Saúde - Rendimentos de Convênios"},
    {{"312", "001"}, "Saúde - Piso de Atenção Básica"},
    {{"312", "002"}, "Saúde - Média e Alta Complexidade"},
};

// ---- The model of the statement ---------------------------------------------------------

enum Coluna { PrevInicial, PrevAtual, Acumulado };

// True when the text starts with any of the prefixes; an empty list gives false. This models the
// query's LIKE 'prefix%' tests.
bool ComecaCom(const QString& texto, std::initializer_list<const char*> prefixos)
{
    return std::any_of(prefixos.begin(), prefixos.end(),
                       [&texto](const char* p) { return texto.startsWith(QLatin1String(p)); });
}

// The (section, column) pairs that a journal line counts in.
std::vector<std::pair<int, Coluna>> OndeConta(const LinhaDiario& l)
{
    // The journal codes are compared as text throughout, as the queries compare them with LIKE.
    const QString conta = l.conta, codigo = l.codigo, aplicacao = l.aplicacao;
    const QString fonte = l.fonte ? QString(l.fonte) : QString();
    // Only groups 02 and 05 count as linked sources for the forecasts, matching FONGRUPO IN
    // ('02','05') in the forecast queries.
    const bool fonteVinculada = fonte == "02" || fonte == "05";
    // A missing source is neither in ('06','07') nor outside it.
    const bool fonteAdmitida = l.fonte && fonte != "06" && fonte != "07";
    // The initial forecast reads accounts under 52111 and the updated forecast reads all of 521,
    // so an initial-forecast line counts in both columns. For example, 521110100 gives both
    // columns, 521210100 gives only the updated one, and 522110100 gives neither.
    std::vector<Coluna> previsoes;
    if (conta.startsWith("52111"))
        previsoes = {PrevInicial, PrevAtual};
    else if (conta.startsWith("521"))
        previsoes = {PrevAtual};
    // Only the 6212 accounts are collections. 621100000, the forecast counterpart, falls outside
    // both the 521 and 6212 prefixes and so never counts.
    const bool arrecadacao = conta.startsWith("6212");

    std::vector<std::pair<int, Coluna>> onde;
    // The same sixteen prefixes as the LIKE 'x%' filter in the forecast queries of section 1.
    // 17213400 matches none of them, so its forecast is left out.
    const bool prefixoTransferencia = ComecaCom(
        codigo, {"11211700", "160005", "17213300", "17223300", "17230100", "17610100", "17620100",
                 "17630100", "19113500", "19133500", "24210100", "24220100", "24230100",
                 "24710100", "24720100", "24730100"});
    if (fonteVinculada && prefixoTransferencia)
        for (Coluna c : previsoes)
            onde.push_back({1, c});
    // Collections of section 1 have no revenue-code filter, only the application group. This is
    // why 17213400, and 13250103 collected in group 312, still get an accumulated amount in
    // section 1.
    if (arrecadacao && fonteAdmitida && aplicacao.startsWith("3")
        && !ComecaCom(aplicacao, {"310", "311"}))
        onde.push_back({1, Acumulado});
    // Exact equality, because the section 2 query uses LIKE without a wildcard. The longer code
    // 132501031 therefore has no forecast here, yet its collection in 311 is still counted by the
    // next test.
    if (fonteVinculada && (codigo == "13250103" || codigo == "13250106"))
        for (Coluna c : previsoes)
            onde.push_back({2, c});
    if (arrecadacao && fonteAdmitida && aplicacao.startsWith("311"))
        onde.push_back({2, Acumulado});
    // A line may land in more than one pair. For example, a 52111 line with source 05 and code
    // 17213300 yields (1, PrevInicial) and (1, PrevAtual), and a single line could appear in both
    // sections.
    return onde;
}

// The revenue's name as the statement shows it: through the digits-only code the table holds
// (a row not refreshed has none), the first in ascending order when two rows share a code.
QString NomeDaReceita(const QString& codigo)
{
    // Rows whose CODRENUMERO was never set are skipped, so 19113500 gets an empty name. For
    // example, "1721.33.00.00" with its dots removed is "1721330000", which equals "17213300" plus
    // "00".
    QStringList nomes;
    for (const LinhaReceita& r : Receitas)
        if (r.numericoAtual && QString(r.mascarado).remove('.') == codigo + "00")
            nomes << QString::fromUtf8(r.nome);
    // Sorting puts "Transferência A" before "Transferência B", the name the statement shows for
    // 17230100. If nothing matches, value(0) gives an empty string.
    std::sort(nomes.begin(), nomes.end());
    // Truncated to 60 characters, the size of the NOMRE field.
    return nomes.value(0).left(60);
}

// Joins the columns into one comparable string, so a failed match prints the whole row.
std::string Linha(const QStringList& colunas) { return colunas.join(" | ").toStdString(); }

QString Titulo(int secao)
{
    // SEQ 1 is the transfers section and any other value the financial investments; the model only
    // produces sections 1 and 2.
    return secao == 1 ? QStringLiteral("TRANSFERÊNCIAS") : QStringLiteral("APLICAÇÕES FINANCEIRAS");
}

// Section, source group, application group and code, revenue code: the table's order.
using Chave = std::tuple<int, QString, QString, QString, QString>;

// The whole table, in index order, as the fixture's lines make it for a period end and a unit.
std::vector<std::string> QuadroEsperado(QDate fim, int divisor)
{
    // std::map keeps the keys in tuple order: section, source, application group, application
    // code, revenue code. This matches the dataset index
    // QUADRO;SEQ;FONGRUPO;VINGRUPO;VINCODIGO;CODRE. operator[] value-initializes the array, so a
    // column no line touches stays 0.
    std::map<Chave, std::array<std::int64_t, 3>> linhas;
    for (const LinhaDiario& l : Diario) {
        // The period end is inclusive: 31.03 counts for an end of 31.03.2013, while 01.04 does
        // not.
        if (l.data > fim)
            continue;
        for (const auto& [secao, coluna] : OndeConta(l)) {
            // A key is created as soon as one line counts there. A group that nets to zero, such
            // as 24230100 with 500000 debited and 500000 credited, still gives a row, as the SQL
            // GROUP BY does.
            auto& centavos = linhas[{secao, l.fonte, l.aplicacao, l.codigoAplicacao, l.codigo}];
            // Forecasts are debit minus credit and collections credit minus debit. For example,
            // the 17213300/05/312/001 collections up to 31.03 give 10400000 − 123456 + 9876543 =
            // 20153087 cents. The 11111111 collected on 01.04 is not included.
            centavos[coluna] += coluna == Acumulado ? l.credito - l.debito : l.debito - l.credito;
        }
    }
    std::vector<std::string> tabela;
    for (const auto& [chave, centavos] : linhas) {
        const auto& [secao, fonte, aplicacao, codigoAplicacao, codigo] = chave;
        // find rather than at, because some keys such as (312, 003) have no application row.
        const auto nomeAplicacao = CodigosAplicacao.find({aplicacao, codigoAplicacao});
        tabela.push_back(Linha(
            {QString::number(secao), Titulo(secao), fonte, GruposFonte.at(fonte), aplicacao,
             codigoAplicacao, nomeAplicacao == CodigosAplicacao.end() ? "" : nomeAplicacao->second,
             codigo, NomeDaReceita(codigo), Valor(NaUnidade(centavos[0], divisor)),
             Valor(NaUnidade(centavos[1], divisor)), Valor(NaUnidade(centavos[2], divisor))}));
    }
    return tabela;
}

// Reads the rows in the dataset's current order, so comparing with QuadroEsperado also checks the
// ordering. SEQ carries the section number.
std::vector<std::string> QuadroObtido(TClientDataSet& cds)
{
    std::vector<std::string> linhas;
    for (cds.First(); !cds.Eof(); cds.Next()) {
        // Every row of this generator belongs to table 1, whatever its section.
        EXPECT_EQ(cds.FieldByName("QUADRO").AsInteger(), 1);
        QStringList colunas{QString::number(cds.FieldByName("SEQ").AsInteger())};
        for (const char* campo : {"TITULO", "FONGRUPO", "FONGRUPODESC", "VINGRUPO", "VINCODIGO",
                                  "VINCODIGONOME", "CODRE", "NOMRE"})
            colunas << cds.FieldByName(campo).AsString();
        for (const char* campo : {"PREV_INICIAL", "PREV_ATUAL", "ACUMULADO"})
            colunas << Valor(cds.FieldByName(campo));
        linhas.push_back(Linha(colunas));
    }
    return linhas;
}

// ---- The database and the data module ---------------------------------------------------

class GeradorQuadro2 : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The revenue rows, source groups, application codes and journal lines all go into one
        // batch, written before the environment connects.
        LoteInsercao lote;
        for (const LinhaReceita& r : Receitas) {
            Receita receita{.CODRE = r.mascarado, .NOMRE = QString::fromUtf8(r.nome)};
            // A null CODRENUMERO leaves the row unreachable by the statement's join, however its
            // CODRE reads.
            if (!r.numericoAtual)
                receita.CODRENUMERO = QString();
            lote.Adiciona(receita);
        }
        for (const auto& [codigo, descricao] : GruposFonte)
            lote.Adiciona(GrupoFonte{.FONGRUPO = codigo, .FONGRUPODESC = descricao});
        for (const auto& [codigo, nome] : CodigosAplicacao)
            lote.Adiciona(CodigoAplicacao{.VINGRUPO = codigo.first, .VINCODIGO = codigo.second,
                                          .VINCODIGONOME = nome});
        for (const LinhaDiario& l : Diario)
            lote.Adiciona(LancamentoDiario{
                .DATAE = l.data, .BALCO = l.conta, .CODRE = l.codigo,
                .FONGRUPO = l.fonte ? QString(l.fonte) : QString(), .VINGRUPO = l.aplicacao,
                .VINCODIGO = l.codigoAplicacao, .DEBIT = Quantia::Centavos(l.debito),
                .CREDI = Quantia::Centavos(l.credito)});
        // The data must be in the database before Conecta, so the program sees the fixture's year
        // when it opens.
        ambiente_.Base().Grava(lote);
        ambiente_.Conecta();
    }

    // The period end is passed as a quoted SQL date literal, for example "'30.04.2013'", and
    // appears verbatim in the query texts.
    void Gera(const QString& dataFim, int divisor, const QString& tipo = QStringLiteral("O"))
    {
        // GeraQuadro reads the period end and the unit divisor from these two globals, so they are
        // set before each run.
        DataFim = dataFim;
        DivisorUnidade = divisor;
        TEnsinoQ2::GeraQuadro(cds_, tipo);
    }

    // A row of the table by section and key, its three amounts as "inicial/atual/acumulado".
    std::string Valores(int secao, const char* fonte, const char* aplicacao,
                        const char* codigoAplicacao, const char* codigo)
    {
        // The locate keys are the index fields without QUADRO, and SEQ takes the section number.
        // The call returns "none" when no row has that key.
        if (!cds_.Locate("SEQ;FONGRUPO;VINGRUPO;VINCODIGO;CODRE",
                         {secao, fonte, aplicacao, codigoAplicacao, codigo}))
            return "none";
        // Amounts are joined as "inicial/atual/acumulado". For example, 250000 cents forecast plus
        // 50000 more updated gives "2500/3000/...".
        return QStringList{Valor(cds_.FieldByName("PREV_INICIAL")),
                           Valor(cds_.FieldByName("PREV_ATUAL")),
                           Valor(cds_.FieldByName("ACUMULADO"))}
            .join('/')
            .toStdString();
    }

    GravadorMensagens mensagens_;
    // The fixture registers a revenue code twice under one masked code: RECTAB without its key.
    AmbientePrograma ambiente_{2013, BaseExercicio::Cadastros::SemChaves};
    // The generator fills this dataset. It stays open between runs, and the tests read, filter and
    // locate in it directly.
    TClientDataSet cds_;
};

class PeriodoQuadro2 : public GeradorQuadro2, public ::testing::WithParamInterface<CasoPeriodo> {};

TEST_P(PeriodoQuadro2, EveryRowMatchesTheJournalUpToThePeriodEnd)
{
    const CasoPeriodo& caso = GetParam();
    // Runs the generator with the case's period end, divisor and forecast basis, then compares
    // every row against the model built from the same journal.
    Gera(caso.dataFim, caso.divisor, caso.tipo);

    EXPECT_EQ(QuadroObtido(cds_),
              QuadroEsperado(FimDoPeriodo(caso.dataFim), caso.divisor));
    // The generator leaves the dataset indexed by table, section and key fields, and that index
    // fixes the row order compared above.
    EXPECT_EQ(cds_.IndexFieldNames(), "QUADRO;SEQ;FONGRUPO;VINGRUPO;VINCODIGO;CODRE");
    EXPECT_TRUE(cds_.Active());
}

// The forecast basis, "O" (budget) or "C" (collection schedule), gives the same figures.
INSTANTIATE_TEST_SUITE_P(Casos, PeriodoQuadro2,
                         ::testing::Values(CasoPeriodo{"'31.03.2013'", 1, "O"},
                                           CasoPeriodo{"'31.03.2013'", 1000, "C"},
                                           CasoPeriodo{"'31.12.2013'", 1, "C"},
                                           CasoPeriodo{"'31.12.2013'", 1000, "O"}));

TEST_F(GeradorQuadro2, NothingUpToThePeriodEndLeavesTheTableEmptyWithItsFields)
{
    // No journal line is dated on or before 1 January, so every query returns nothing.
    Gera("'01.01.2013'", 1);

    EXPECT_EQ(cds_.RecordCount(), 0);
    QStringList campos;
    // Each field is recorded as name:type:size; numeric fields have size 0. The field definitions
    // must exist even with no records.
    for (const FieldDef& def : cds_.FieldDefs())
        campos << def.name + ":" + QString::number(int(def.type)) + ":" + QString::number(def.size);
    const auto texto = [](const char* nome, int tamanho) {
        return QString(nome) + ":" + QString::number(int(FieldType::String)) + ":"
               + QString::number(tamanho);
    };
    const auto numero = [](const char* nome, FieldType tipo) {
        return QString(nome) + ":" + QString::number(int(tipo)) + ":0";
    };
    EXPECT_EQ(campos, QStringList({numero("QUADRO", FieldType::Integer),
                                   numero("SEQ", FieldType::Integer), texto("TITULO", 255),
                                   texto("FONGRUPO", 3), texto("FONGRUPODESC", 70),
                                   texto("VINGRUPO", 3), texto("VINCODIGO", 3),
                                   texto("VINCODIGONOME", 70), texto("CODRE", 13),
                                   texto("NOMRE", 60), numero("PREV_INICIAL", FieldType::Float),
                                   numero("PREV_ATUAL", FieldType::Float),
                                   numero("ACUMULADO", FieldType::Float)}));
}

TEST_F(GeradorQuadro2, ACodeOfTwoRevenueRowsIsCountedOnceUnderTheFirstName)
{
    Gera("'31.12.2013'", 1);

    // The filter stays on the dataset, so the count and fields below come from the filtered view.
    cds_.SetFilter("CODRE = '17230100'");
    cds_.SetFiltered(true);
    // Two RECTAB rows share this code's digits-only form, yet the statement keeps a single row,
    // named by the alphabetically first name.
    ASSERT_EQ(cds_.RecordCount(), 1);
    EXPECT_EQ(cds_.FieldByName("NOMRE").AsString(), "Transferência A");
    // The amounts are not doubled by the two names: 8000000 cents forecast is 80000.00, and 600000
    // cents collected is 6000.00.
    EXPECT_EQ(cds_.FieldByName("PREV_INICIAL").AsFloat(), 80000.00);
    EXPECT_EQ(cds_.FieldByName("ACUMULADO").AsFloat(), 6000.00);
}

// A row of one section never takes the amounts of the other, even where the source group,
// the application group and code and the revenue code are the same.
TEST_F(GeradorQuadro2, EachSectionKeepsItsOwnAmounts)
{
    // The whole year, so every line of the journal counts.
    Gera("'31.12.2013'", 1);

    // Income forecast among the investments, collected in group 312 with the transfers.
    EXPECT_EQ(Valores(1, "02", "312", "001", "13250103"), "0/0/250.5");
    // 250000 cents of initial forecast plus 50000 updated gives 2500 and 3000. No collection
    // reaches section 2 here, because it was made in group 312.
    EXPECT_EQ(Valores(2, "02", "312", "001", "13250103"), "2500/3000/0");
    // A transfer forecast under group 311, whose collection is income of the investments.
    EXPECT_EQ(Valores(1, "05", "311", "000", "17213300"), "40000/40000/0");
    // Collected as 321098 cents under 311, this becomes section 2's accumulated 3210.98. Section 1
    // keeps only the 4000000-cent forecast.
    EXPECT_EQ(Valores(2, "05", "311", "000", "17213300"), "0/0/3210.98");
}

TEST_F(GeradorQuadro2, ASecondRunOnTheEmptiedTableGivesTheSameRowsWhicheverTheBasis)
{
    // 30.06 takes in the 14 June updated forecasts, so the first run has rows in both sections.
    Gera("'30.06.2013'", 1, "O");
    const std::vector<std::string> primeira = QuadroObtido(cds_);
    ASSERT_FALSE(primeira.empty());

    // The second run writes into the same dataset after it is emptied. Any leftover or duplicated
    // rows would make the comparison fail.
    cds_.EmptyDataSet();
    Gera("'30.06.2013'", 1, "C");

    EXPECT_EQ(QuadroObtido(cds_), primeira);
}

TEST_F(GeradorQuadro2, RunsTheSixQueriesWithTheirExactTexts)
{
    // Records the query texts issued while it is alive, so it is created before Gera and checked
    // after.
    GravadorConsultas gravador;
    Gera("'30.04.2013'", 1);

    // The shared head of all six queries. Source, application and revenue names come through LEFT
    // JOINs, so a missing row gives a null name rather than dropping the line. A missing amount is
    // cast to 0 by COALESCE.
    const auto select = [](const std::string& diferenca, const std::string& alias) {
        return "SELECT P.FONGRUPO, F.FONGRUPODESC, P.VINGRUPO, P.VINCODIGO, V.VINCODIGONOME, "
               "P.CODRE, R.NOMRE, CAST(COALESCE("
               + diferenca + ",0) AS NUMERIC(14,2)) AS \"" + alias
               + "\" FROM CONDIA_TCE P LEFT JOIN FONGRUPO F ON F.FONGRUPO  = P.FONGRUPO LEFT "
                 "JOIN VINCODIGO V ON V.VINGRUPO = P.VINGRUPO AND V.VINCODIGO = P.VINCODIGO "
                 "LEFT JOIN RECTAB R ON R.CODRENUMERO = (P.CODRE||'00') ";
    };
    const std::string previsao = "SUM(P.DEBIT)-SUM(P.CREDI)";
    const std::string arrecadacao = "SUM(P.CREDI)-SUM(P.DEBIT)";
    const std::string fim =
        "GROUP BY P.FONGRUPO, F.FONGRUPODESC, P.VINGRUPO, P.VINCODIGO, V.VINCODIGONOME, P.CODRE, "
        "R.NOMRE ORDER BY P.FONGRUPO, F.FONGRUPODESC, P.VINGRUPO, P.VINCODIGO, "
        "V.VINCODIGONOME, P.CODRE, R.NOMRE";
    // Double and triple spaces are part of the exact text being compared.
    const std::string codigos =
        " AND ((P.CODRE LIKE '11211700%') OR (P.CODRE LIKE '160005%')   OR (P.CODRE LIKE "
        "'17213300%') OR (P.CODRE LIKE '17223300%') OR       (P.CODRE LIKE '17230100%') OR "
        "(P.CODRE LIKE '17610100%') OR (P.CODRE LIKE '17620100%') OR (P.CODRE LIKE '17630100%') "
        "OR       (P.CODRE LIKE '19113500%') OR (P.CODRE LIKE '19133500%') OR (P.CODRE LIKE "
        "'24210100%') OR (P.CODRE LIKE '24220100%') OR       (P.CODRE LIKE '24230100%') OR "
        "(P.CODRE LIKE '24710100%') OR (P.CODRE LIKE '24720100%') OR (P.CODRE LIKE '24730100%')) ";
    // LIKE without a wildcard matches only these two codes exactly.
    const std::string aplicacoes =
        " AND ((P.CODRE LIKE '13250103') OR (P.CODRE LIKE '13250106')) ";

    // Three queries per section, in this order: initial forecast, updated forecast, accumulated
    // collection. The first three belong to the transfers and the last three to the financial
    // investments.
    const std::vector<std::string> esperados = {
        select(previsao, "PREVISAO") + "WHERE      (P.DATAE <= '30.04.2013')  AND (P.BALCO LIKE "
            "'52111%') " + codigos + " AND (P.FONGRUPO IN ('02','05')) " + fim,
        select(previsao, "ATUALIZADO") + "WHERE      (P.DATAE <= '30.04.2013')  AND (P.BALCO LIKE "
            "'521%') " + codigos + " AND (P.FONGRUPO IN ('02','05')) " + fim,
        select(arrecadacao, "ACUMULADO") + "WHERE (P.DATAE <= '30.04.2013')  AND  (P.BALCO LIKE "
            "'6212%')  AND  ((P.VINGRUPO LIKE '3%') AND (P.VINGRUPO NOT LIKE '310%') AND "
            "(P.VINGRUPO NOT LIKE '311%'))  AND  (NOT P.FONGRUPO IN ('06','07')) " + fim,
        select(previsao, "PREVISAO") + "WHERE (P.DATAE <= '30.04.2013') AND (P.BALCO LIKE "
            "'52111%') AND (P.FONGRUPO IN ('02','05'))" + aplicacoes + fim,
        select(previsao, "ATUALIZADO") + "WHERE (P.DATAE <= '30.04.2013') AND (P.BALCO LIKE "
            "'521%')  AND (P.FONGRUPO IN ('02','05'))" + aplicacoes + fim,
        select(arrecadacao, "ACUMULADO") + "WHERE (P.DATAE <= '30.04.2013') AND (NOT P.FONGRUPO "
            "IN ('06','07')) AND (P.BALCO LIKE '6212%') AND (P.VINGRUPO LIKE '311%') " + fim,
    };
    EXPECT_EQ(gravador.textos, esperados);
}

// ---- Without a database -----------------------------------------------------------------

TEST(GeradorQuadro2SemBanco, AZeroDivisorIsRefusedBeforeTheTableOrTheDatabaseIsTouched)
{
    // No fixture runs here, so no database or connection exists. The helper is given the two
    // globals and a call that runs GeraQuadro on the budget basis.
    EsperaRecusaDoDivisorZero(DataFim, DivisorUnidade, [](TClientDataSet& cds) { TEnsinoQ2::GeraQuadro(cds, "O"); });
}

} // namespace
