// The Quadro 3 generator against fiscal-year databases built by the fixture builder, checked
// against a model of the statement computed here from the fixture's own journal lines.

#include "AcessoTesteEnsinoQ3.h"

#include "config/BaseDados.h"
#include "dataset/ClientDataSet.h"
#include "platform/Erro.h"
#include "tests/statements/AmbientePrograma.h"
#include "tests/statements/ApoioGerador.h"
#include "tests/statements/GravadorConsultas.h"
#include "tests/support/GravadorMensagens.h"
#include "tools/LoteInsercao.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <map>

using namespace UClasseEnsinoQuadro3;

namespace {

// ---- The fixture's year -----------------------------------------------------------------

QDate Dia(int dia, int mes) { return QDate(2013, mes, dia); }

// Accounts of the journal. Appropriations are debited, expense stages credited.
namespace conta {
// Each account's columns follow from the leading digits that ColunasDaConta tests (52211, 5221,
// 62213, 6221303 and 6221304), so the trailing notes can be checked against those prefixes.
const char* const dotacaoInicial = "522110100";      // initial, and so updated
const char* const suplementacao = "522120100";       // updated
const char* const cancelamento = "522190100";        // updated, credited
const char* const outraDotacao = "522100000";        // updated, not initial
const char* const empenhado = "622130100";           // committed
const char* const emLiquidacao = "622130200";        // committed
const char* const liquidado = "622130300";           // committed, liquidated
const char* const pago = "622130400";                // committed, liquidated, paid
const char* const outroEmpenho = "622130500";        // committed
// Read by no column.
const char* const dotacaoOutroGrupo = "522210100";
// 622110000 and 622140000 share only 6221 with the committed prefix 62213, and 522210100 starts
// with 5222, so all three reach no column and must leave every expected total unchanged.
const char* const creditoDisponivel = "622110000";
const char* const outraExecucao = "622140000";
} // namespace conta

// One posting of a journal line, with debit and credit in cents; Diario turns them into amounts
// with Quantia::Centavos.
struct Movimento {
    QDate data;
    const char* conta;
    std::int64_t debito;   // cents
    std::int64_t credito;
};

// Journal lines of one classification: the line's own codes (nullptr: NULL), its budget line
// and its commitment (0: none).
struct Despesa {
    // A nullptr code becomes a NULL column through Texto. Classifica then falls back to the budget
    // line or the commitment, as the generated SQL's COALESCE does.
    const char* funcao;
    const char* subfuncao;
    const char* categoria;
    const char* fonte;
    const char* aplicacao;
    const char* codigoAplicacao;
    // Matched against Dotacao::FICHA and Empenho::PKEMP in Classifica. No entry in Fichas or
    // Empenhos uses 0, so 0 finds nothing there, and Diario leaves the column unset.
    int ficha;
    int empenho;
    std::vector<Movimento> movimentos;
};

// The fixture's journal, grouped by the section each entry should land in. Worked for the first
// entry up to 31 March: Inicial is 10000000; Atualizado is 10000000 + 500055 + 4321 = 10504376,
// since the cancellation of 20 September is later. Empenhado is 800037 − 10000 + 700021 + 3333 =
// 1493391, and Liquidado is 690021. Pago is 700021.
const std::vector<Despesa> Despesas = {
    // Section 1, classified by the journal line itself; every account, near misses included.
    {"10", "301", "3.1.90.11.00", "01", "310", "000", 0, 0,
     {{Dia(2, 1), conta::dotacaoInicial, 10000000, 0},
      {Dia(17, 6), conta::suplementacao, 500055, 0},
      {Dia(20, 9), conta::cancelamento, 0, 123456},
      {Dia(3, 1), conta::outraDotacao, 4321, 0},
      {Dia(5, 3), conta::empenhado, 0, 800037},
      {Dia(10, 3), conta::liquidado, 10000, 0},        // a reversal
      {Dia(31, 3), conta::pago, 0, 700021},            // the period end itself counts
      {Dia(1, 4), conta::liquidado, 0, 50000},         // the day after does not
      {Dia(8, 3), conta::outroEmpenho, 0, 3333},
      {Dia(2, 1), conta::dotacaoOutroGrupo, 777700, 0},
      {Dia(5, 3), conta::creditoDisponivel, 800037, 0},
      {Dia(5, 3), conta::outraExecucao, 0, 6666}}},
    // Function and subfunction of the budget line (301, not the commitment's 306); the
    // commitment's category comes before the budget line's.
    {nullptr, nullptr, nullptr, "01", "300", "000", 1, 11,
     {{Dia(2, 1), conta::dotacaoInicial, 2000000, 0},
      {Dia(15, 2), conta::pago, 0, 150045},
      {Dia(15, 8), conta::pago, 0, 150046}}},
    // No category anywhere; an application code without a name; committed below zero.
    {nullptr, nullptr, nullptr, "05", "312", "002", 2, 0,
     {{Dia(2, 1), conta::dotacaoInicial, 300000, 0},
      {Dia(6, 2), conta::emLiquidacao, 0, 99999},
      {Dia(7, 3), conta::emLiquidacao, 200000, 0}}},
    // Classified by the commitment's former programme code alone (10.305), category from its
    // former category; no application code ("000", no name); a source group without a name;
    // the key first appears in the committed column.
    {nullptr, nullptr, nullptr, "03", "310", nullptr, 0, 12,
     {{Dia(5, 2), conta::empenhado, 0, 25000}}},
    // The upper bound 306, a general application group and an earlier years' source, both
    // taken in section 1; the key first appears in the updated appropriation.
    {"10", "306", "3.3.90.30.00", "91", "110", "000", 0, 0,
     {{Dia(17, 1), conta::suplementacao, 70000, 0}, {Dia(20, 3), conta::pago, 0, 1234}}},
    // Without a source group.
    {"10", "302", "3.3.90.39.00", nullptr, "300", "001", 0, 0,
     {{Dia(12, 2), conta::pago, 0, 5555}, {Dia(12, 11), conta::pago, 0, 4444}}},

    // Section 2: every line after March.
    {nullptr, nullptr, nullptr, "01", "310", "000", 4, 0,
     {{Dia(2, 4), conta::dotacaoInicial, 3600000, 0},
      {Dia(25, 5), conta::pago, 0, 299999},
      {Dia(1, 12), conta::outroEmpenho, 0, 7777}}},
    // A subfunction without a name.
    {"10", "244", "3.3.90.39.00", "02", "300", "001", 0, 0,
     {{Dia(10, 5), conta::liquidado, 0, 100000}}},
    // A subfunction above the typical ones, from the former programme code; no category.
    {nullptr, nullptr, nullptr, "01", "300", "000", 0, 13,
     {{Dia(2, 4), conta::dotacaoInicial, 500000, 0}, {Dia(3, 6), conta::emLiquidacao, 0, 40000}}},
    // Just outside the typical range, on either side.
    {"10", "300", "3.3.90.39.00", "02", "310", "000", 0, 0, {{Dia(4, 4), conta::empenhado, 0, 1010}}},
    {"10", "307", "3.3.90.39.00", "02", "310", "000", 0, 0, {{Dia(4, 4), conta::empenhado, 0, 2020}}},

    // In neither section.
    {nullptr, nullptr, nullptr, "01", "310", "000", 3, 0,                       // function 12
     {{Dia(2, 1), conta::dotacaoInicial, 999900, 0}}},
    {"10", "301", "3.3.90.30.00", "01", "220", "000", 0, 0,                     // education group
     {{Dia(2, 1), conta::dotacaoInicial, 111100, 0}}},
    {"10", "122", "3.3.90.30.00", "91", "310", "000", 0, 0,                     // earlier years' source
     {{Dia(2, 4), conta::dotacaoInicial, 222200, 0}}},
    {"10", "122", "3.3.90.30.00", "01", "110", "000", 0, 0,                     // general group
     {{Dia(2, 4), conta::dotacaoInicial, 333300, 0}}},
    {"10", "122", "3.3.90.30.00", nullptr, "310", "000", 0, 0,                  // no source group
     {{Dia(2, 4), conta::dotacaoInicial, 444400, 0}}},
    {"10", nullptr, "3.3.90.30.00", "01", "310", "000", 0, 0,                   // no subfunction
     {{Dia(2, 1), conta::dotacaoInicial, 555500, 0}}},
};

// No source group "03" is registered, so the fourth entry's row has no source description.
// Subfuncoes lacks 244, 305, 300 and 307, so those rows get no function name.
const std::vector<GrupoFonte> Fontes = {
    {"01", "Tesouro"},
    {"02", "Transferências e Convênios Estaduais - Vinculados"},
    {"05", "Transferências e Convênios Federais - Vinculados"},
    {"91", "Tesouro - Exercícios Anteriores"},
};
const std::vector<CodigoAplicacao> Aplicacoes = {
    {"110", "000", "Geral"},
    {"300", "000", "Saúde - Geral"},
    {"300", "001", "Saúde - Convênios Estaduais"},
    {"310", "000", "Saúde - Recursos Próprios"},
};
const std::vector<CategoriaEconomica> Categorias = {
    {"3.1.90.01.00", "Aposentadorias, Reserva Remunerada e Reformas"},
    {"3.1.90.11.00", "Vencimentos e Vantagens Fixas - Pessoal Civil"},
    {"3.3.90.30.00", "Material de Consumo"},
    {"3.3.90.39.00", "Outros Serviços de Terceiros - Pessoa Jurídica"},
};
const std::vector<Subfuncao> Subfuncoes = {
    {"122", "Administração Geral"},
    {"301", "Atenção Básica"},
    {"302", "Assistência Hospitalar e Ambulatorial"},
    {"306", "Alimentação e Nutrição"},
    {"331", "Proteção e Benefícios ao Trabalhador"},
};
const std::vector<Dotacao> Fichas = {
    {1, "10", "301", "3.3.90.30.00"},
    {2, "10", "302", QString()},
    {3, "12", "361", "3.3.90.30.00"},
    {4, "10", "122", "3.1.90.01.00"},
};
// CFPRO_ANT is read by position: characters 0–1 give the function and characters 3–5 the
// subfunction, so "10.331.0001.2003" yields 10 and 331.
const std::vector<Empenho> Empenhos = {
    {11, "3.3.90.39.00", QString(), "10.306.0010.2001"},
    {12, QString(), "3.1.90.11.00", "10.305.0011.2002"},
    {13, QString(), QString(), "10.331.0001.2003"},
};

// Keeps nullptr distinct from an empty text, because Primeiro and the SQL COALESCE skip only NULL.
QString Texto(const char* texto) { return texto ? QString::fromUtf8(texto) : QString(); }

// Flattens every entry into one LancamentoDiario per posting. Each posting carries its entry's
// codes, so all postings of an entry share one classification.
std::vector<LancamentoDiario> Diario(const std::vector<Despesa>& despesas)
{
    std::vector<LancamentoDiario> diario;
    for (const Despesa& d : despesas)
        for (const Movimento& m : d.movimentos) {
            LancamentoDiario linha{.DATAE = m.data, .BALCO = m.conta, .FONGRUPO = Texto(d.fonte),
                                   .VINGRUPO = Texto(d.aplicacao), .VINCODIGO = Texto(d.codigoAplicacao),
                                   .DEBIT = Quantia::Centavos(m.debito),
                                   .CREDI = Quantia::Centavos(m.credito), .CDFUNCAO = Texto(d.funcao),
                                   .CDSUBFUNCAO = Texto(d.subfuncao), .CDCATEC = Texto(d.categoria)};
            // Only nonzero references are written, so an entry without a budget line or commitment
            // keeps the field's default.
            if (d.ficha)
                linha.FICHA_DES = d.ficha;
            if (d.empenho)
                linha.PKEMP = d.empenho;
            diario.push_back(linha);
        }
    return diario;
}

// One batch per year: the test client, the name tables, the budget lines, the commitments and then
// the journal built from Despesas.
LoteInsercao LoteDoAno()
{
    LoteInsercao lote;
    lote.Adiciona(ClienteTeste())
        .Adiciona(Fontes)
        .Adiciona(Aplicacoes)
        .Adiciona(Categorias)
        .Adiciona(Subfuncoes)
        .Adiciona(Fichas)
        .Adiciona(Empenhos)
        .Adiciona(Diario(Despesas));
    return lote;
}

// ---- The model of the statement ---------------------------------------------------------

enum Coluna { Inicial, Atualizado, Empenhado, Liquidado, Pago };

// The first text that is not NULL.
QString Primeiro(std::initializer_list<QString> textos)
{
    // Stops at the first non-NULL text even when it is empty, as COALESCE does; an empty code
    // therefore blocks the fallback.
    for (const QString& texto : textos)
        if (!texto.isNull())
            return texto;
    return QString();
}

struct Classificacao {
    QString funcao, subfuncao, categoria;
};

// From the line, else its budget line, else its commitment (whose former programme code is
// "ff.sss.pppp.aaaa"); the category looks at the commitment before the budget line.
Classificacao Classifica(const Despesa& d)
{
    // Linear scans; when nothing matches, the default-constructed Dotacao and Empenho hold NULL
    // texts, and every fallback from them yields NULL.
    Dotacao ficha{};
    for (const Dotacao& f : Fichas)
        if (f.FICHA == d.ficha)
            ficha = f;
    Empenho empenho{};
    for (const Empenho& e : Empenhos)
        if (e.PKEMP == d.empenho)
            empenho = e;
    const QString& programa = empenho.CFPRO_ANT;
    // mid(0, 2) and mid(3, 3) are the zero-based forms of SUBSTRING FROM 1 FOR 2 and FROM 4 FOR 3
    // in the generated queries. A NULL programme code stays NULL rather than becoming an empty
    // text.
    return {Primeiro({Texto(d.funcao), ficha.FUNCAO, programa.isNull() ? QString() : programa.mid(0, 2)}),
            Primeiro({Texto(d.subfuncao), ficha.SUBFUNCAO, programa.isNull() ? QString() : programa.mid(3, 3)}),
            Primeiro({Texto(d.categoria), empenho.CATEC, ficha.CATEC, empenho.CATEC_ANT})};
}

// 1 typical subfunctions, 2 the others, 0 none.
int SecaoDe(const Despesa& d, const Classificacao& c)
{
    // Matches the SQL's "= 10" numerically. A NULL function or subfunction fails every comparison
    // in the WHERE text, so it puts the line in no section.
    if (c.funcao.isNull() || c.funcao.toInt() != 10 || c.subfuncao.isNull())
        return 0;
    const int subfuncao = c.subfuncao.toInt();
    const QString aplicacao = Texto(d.aplicacao);
    const QString fonte = Texto(d.fonte);
    // Section 1 takes subfunctions 301 to 306, both bounds included, with an application group
    // starting 3 or 1; the source group is not tested. That is why source 91 and group 110 still
    // qualify here.
    if (subfuncao >= 301 && subfuncao <= 306)
        return aplicacao.startsWith('3') || aplicacao.startsWith('1') ? 1 : 0;
    // Section 2 takes every other subfunction, but only group 3 applications whose source group is
    // present and does not start with 9. A NULL source group fails NOT LIKE in SQL, and the model
    // rejects it the same way.
    return !fonte.isNull() && !fonte.startsWith('9') && aplicacao.startsWith('3') ? 2 : 0;
}

// Mirrors the five WHERE texts. A paid posting (622130400) lands in Empenhado, Liquidado and Pago
// at once, and an initial appropriation in both Inicial and Atualizado.
std::vector<Coluna> ColunasDaConta(const QString& conta)
{
    std::vector<Coluna> colunas;
    if (conta.startsWith("52211"))
        colunas.push_back(Inicial);
    if (conta.startsWith("5221"))
        colunas.push_back(Atualizado);
    if (conta.startsWith("62213"))
        colunas.push_back(Empenhado);
    if (conta.startsWith("6221303") || conta.startsWith("6221304"))
        colunas.push_back(Liquidado);
    if (conta.startsWith("6221304"))
        colunas.push_back(Pago);
    return colunas;
}

// Returns the first registered name for a code, or NULL when the code is absent.
template <class Registro>
QString NomeDe(const std::vector<Registro>& tabela, QString Registro::*codigo, QString Registro::*nome,
               const QString& procurado)
{
    for (const Registro& r : tabela)
        if (r.*codigo == procurado)
            return r.*nome;
    return QString();
}

// Both parts must match, so a line with a NULL application code finds no name even though its row
// is keyed "000".
QString NomeAplicacao(const Despesa& d)
{
    for (const CodigoAplicacao& a : Aplicacoes)
        if (a.VINGRUPO == Texto(d.aplicacao) && a.VINCODIGO == Texto(d.codigoAplicacao))
            return a.VINCODIGONOME;
    return QString();
}

// The row table's eighteen fields in order, joined.
std::string Linha(const QStringList& campos) { return campos.join(" | ").toStdString(); }

// Indexed by section. Entry 0 is never printed, since QuadroEsperado skips section 0.
const char* const Titulos[3] = {"", "FUNÇÃO: 10 - SAÚDE / SUBFUNÇÕES TÍPICAS DA SAÚDE",
                                "FUNÇÃO: 10 - SAÚDE / SUBFUNÇÕES ATÍPICAS DA SAÚDE"};

struct LinhaEsperada {
    QString funcaoNome, fonteDesc, aplicacaoNome, nome;
    // Indexed by Coluna and summed in cents, so rounding happens only once, when NaUnidade is
    // applied to the total.
    std::int64_t centavos[5] = {0, 0, 0, 0, 0};
};

// The whole table, in index order, as the fixture's lines make it for a period end and a unit.
std::vector<std::string> QuadroEsperado(QDate fim, int divisor)
{
    // Section, then FUNCAO, SUBFUNCAO, FONGRUPO, VINGRUPO, VINCODIGO, CATEC.
    using Chave = std::pair<int, std::array<QString, 6>>;
    // Keyed by section and then the six codes compared as text; rows come out in the map's order,
    // which the test expects to equal the index order.
    std::map<Chave, LinhaEsperada> linhas;
    for (const Despesa& d : Despesas) {
        const Classificacao c = Classifica(d);
        const int secao = SecaoDe(d, c);
        if (secao == 0)
            continue;
        const QString codigoAplicacao = Texto(d.codigoAplicacao);
        // A NULL application code becomes "000", as COALESCE(P.VINCODIGO,'000') does. VINGRUPO
        // needs no default here, because a NULL group never passes SecaoDe.
        const Chave chave{secao,
                          {c.funcao, c.subfuncao, Texto(d.fonte), Texto(d.aplicacao),
                           codigoAplicacao.isNull() ? QStringLiteral("000") : codigoAplicacao, c.categoria}};
        for (const Movimento& m : d.movimentos) {
            const std::vector<Coluna> colunas = ColunasDaConta(m.conta);
            // The bound is inclusive: a posting dated on the period end counts, and one dated the
            // next day does not. Postings reaching no column are skipped before the row is
            // created.
            if (m.data > fim || colunas.empty())
                continue;
            // A row exists only once a counted posting reaches its key. Up to March, section 2
            // therefore has no rows and no title line. Names are rewritten from whichever entry
            // last reaches the key.
            LinhaEsperada& linha = linhas[chave];
            linha.funcaoNome = NomeDe(Subfuncoes, &Subfuncao::SUBFUNCAO, &Subfuncao::NOME, c.subfuncao);
            linha.fonteDesc = NomeDe(Fontes, &GrupoFonte::FONGRUPO, &GrupoFonte::FONGRUPODESC, Texto(d.fonte));
            linha.aplicacaoNome = NomeAplicacao(d);
            linha.nome = NomeDe(Categorias, &CategoriaEconomica::CATEC, &CategoriaEconomica::NOME, c.categoria);
            for (Coluna coluna : colunas)
                linha.centavos[coluna] += coluna <= Atualizado ? m.debito - m.credito : m.credito - m.debito;
        }
    }

    std::vector<std::string> tabela;
    for (const auto& [chave, linha] : linhas) {
        const auto& [secao, k] = chave;
        // Thirteen text fields precede the five amounts, giving the eighteen the row table has.
        // SEQ is "1" for section 1 and "3" for section 2.
        QStringList campos{QString::number(secao), secao == 1 ? "1" : "3", k[0], k[1], linha.funcaoNome,
                           QString::fromUtf8(Titulos[secao]), k[2], linha.fonteDesc, k[3], k[4],
                           linha.aplicacaoNome, k[5], linha.nome};
        for (std::int64_t centavos : linha.centavos)
            campos << Valor(NaUnidade(centavos, divisor));
        tabela.push_back(Linha(campos));
    }
    return tabela;
}

// Float fields are printed with 17 significant digits so the comparison sees the exact stored
// double; a NULL amount prints as "null" and cannot pass for zero.
std::vector<std::string> QuadroObtido(TClientDataSet& cds)
{
    std::vector<std::string> linhas;
    for (cds.First(); !cds.Eof(); cds.Next()) {
        QStringList campos;
        for (int i = 0; i < cds.FieldCount(); ++i) {
            TField campo = cds.Fields(i);
            if (campo.DataType() == FieldType::Float)
                campos << (campo.IsNull() ? QStringLiteral("null") : QString::number(campo.AsFloat(), 'g', 17));
            else
                campos << campo.AsString();
        }
        linhas.push_back(Linha(campos));
    }
    return linhas;
}

// ---- The database and the data module ---------------------------------------------------

// The program's folder and a fiscal-year database holding `lote`, the data module connected.
class GeradorQuadro3 : public ::testing::Test {
protected:
    // ComChaves is the default; only CadastrosRepetidosQuadro3 asks for name tables without keys.
    explicit GeradorQuadro3(BaseExercicio::Cadastros cadastros = BaseExercicio::Cadastros::ComChaves)
        : ambiente_(2013, cadastros)
    {
    }

    // Writes the batch into the 2013 database and then connects. Every test that generates calls
    // this before Gera.
    void Prepara(const LoteInsercao& lote = LoteDoAno())
    {
        ambiente_.Base().Grava(lote);
        ambiente_.Conecta();
    }

    // GeraQuadro takes the period end and the unit divisor from DataFim and DivisorUnidade, so
    // they must be set first. The date goes into the WHERE texts verbatim, quotes included.
    void Gera(const QString& dataFim, int divisor)
    {
        DataFim = dataFim;
        DivisorUnidade = divisor;
        TEnsinoQ3::GeraQuadro(cds_);
    }

    GravadorMensagens mensagens_;
    AmbientePrograma ambiente_;
    TClientDataSet cds_;
};

// A year whose name tables have no keys, to register a code under two names.
class CadastrosRepetidosQuadro3 : public GeradorQuadro3 {
protected:
    // Without keys the name tables accept one code under two names, which the tests below rely on.
    CadastrosRepetidosQuadro3() : GeradorQuadro3(BaseExercicio::Cadastros::SemChaves) {}
};

class PeriodoQuadro3 : public GeradorQuadro3, public ::testing::WithParamInterface<CasoPeriodo> {};

TEST_P(PeriodoQuadro3, EveryRowMatchesTheJournalUpToThePeriodEnd)
{
    // Each case runs against the full fixture and compares the whole table, row by row, with the
    // model for the same period end and divisor.
    const CasoPeriodo& caso = GetParam();
    Prepara();
    Gera(caso.dataFim, caso.divisor);

    EXPECT_EQ(QuadroObtido(cds_),
              QuadroEsperado(FimDoPeriodo(caso.dataFim), caso.divisor));
    EXPECT_TRUE(cds_.Active());
    // The generator leaves the table indexed on the seven grouping fields, which is the order
    // QuadroEsperado assumes.
    EXPECT_EQ(cds_.IndexFieldNames(), "QUADRO;FUNCAO;SUBFUNCAO;FONGRUPO;VINGRUPO;VINCODIGO;CATEC");
}

// Up to March section 2 has no line yet: it contributes no row, not even its title.
INSTANTIATE_TEST_SUITE_P(Casos, PeriodoQuadro3,
                         ::testing::Values(CasoPeriodo{"'31.03.2013'", 1}, CasoPeriodo{"'31.03.2013'", 1000},
                                           CasoPeriodo{"'31.12.2013'", 1}, CasoPeriodo{"'31.12.2013'", 1000}));

// Needs no database: it checks only that the model itself yields six section-1 rows, five
// section-2 rows and, up to March, the six rows of section 1 alone.
TEST(ModeloQuadro3, ReachesBothSectionsAndLeavesSectionTwoEmptyUpToMarch)
{
    // Guards the fixture: the cases above mean something only if these rows exist.
    const std::vector<std::string> ano = QuadroEsperado(QDate(2013, 12, 31), 1);
    const auto conta = [&ano](const char* trecho) {
        return std::count_if(ano.begin(), ano.end(),
                             [trecho](const std::string& l) { return l.find(trecho) != std::string::npos; });
    };
    // Rows are matched by their first three fields: section, SEQ and function. "1 | 1 | 10 |"
    // therefore counts section 1 and "2 | 3 | 10 |" counts section 2.
    EXPECT_EQ(conta("1 | 1 | 10 |"), 6);
    EXPECT_EQ(conta("2 | 3 | 10 |"), 5);
    EXPECT_EQ(QuadroEsperado(QDate(2013, 3, 31), 1).size(), 6u);
}

TEST_F(GeradorQuadro3, RunsTheTenQueriesWithTheirExactTexts)
{
    Prepara();
    // Records the texts of the queries run while it lives, so it must exist before Gera.
    GravadorConsultas gravador;
    Gera("'31.03.2013'", 1);

    const std::string selectInicial =
        "SELECT COALESCE(P.CDFUNCAO,    D.FUNCAO,    SUBSTRING(E.CFPRO_ANT FROM 1 FOR 2)) AS \"FUNCAO\", "
        "COALESCE(P.CDSUBFUNCAO, D.SUBFUNCAO, SUBSTRING(E.CFPRO_ANT FROM 4 FOR 3)) AS \"SUBFUNCAO\", S.NOME "
        "AS \"FUNCAONOME\", P.FONGRUPO, F.FONGRUPODESC, COALESCE(P.VINGRUPO,'000') AS \"VINGRUPO\", "
        "COALESCE(P.VINCODIGO,'000') AS \"VINCODIGO\", V.VINCODIGONOME, COALESCE(P.CDCATEC, E.CATEC, "
        "D.CATEC, E.CATEC_ANT) AS \"CATEC\", T.NOME, CAST(COALESCE(SUM(P.DEBIT)-SUM(P.CREDI),0) AS "
        "NUMERIC(14,2)) AS \"INICIAL\" FROM CONDIA_TCE P LEFT JOIN FONGRUPO F     ON F.FONGRUPO  = "
        "P.FONGRUPO LEFT JOIN VINCODIGO V    ON V.VINGRUPO  = P.VINGRUPO AND V.VINCODIGO = P.VINCODIGO "
        "LEFT JOIN DESDIS D       ON D.FICHA     = P.FICHA_DES LEFT JOIN DESPES E       ON E.PKEMP     = "
        "P.PKEMP LEFT JOIN TABCATEC T     ON T.CATEC     = COALESCE(P.CDCATEC, E.CATEC, D.CATEC, "
        "E.CATEC_ANT) LEFT JOIN TABSUBFUNCAO S ON S.SUBFUNCAO = COALESCE(P.CDSUBFUNCAO, D.SUBFUNCAO, "
        "SUBSTRING(E.CFPRO_ANT FROM 4 FOR 3)) ";
    // The whole Inicial text is pinned by length too, so a change in its spacing is caught before
    // the longer comparisons.
    ASSERT_EQ(selectInicial.size(), 951u);
    // The other columns change the sum and the alias only.
    const auto select = [&selectInicial](const std::string& soma, const std::string& alias) {
        std::string texto = selectInicial;
        texto.replace(texto.find("SUM(P.DEBIT)-SUM(P.CREDI)"), 25, soma);
        texto.replace(texto.find("\"INICIAL\""), 9, "\"" + alias + "\"");
        return texto;
    };
    const std::string debito = "SUM(P.DEBIT)-SUM(P.CREDI)", credito = "SUM(P.CREDI)-SUM(P.DEBIT)";
    const std::string selects[5] = {selectInicial, select(debito, "ATUALIZADO"), select(credito, "EMPENHADO"),
                                    select(credito, "LIQUIDADO"), select(credito, "PAGO")};
    // 951 plus the alias length change: ATUALIZADO adds 3, EMPENHADO and LIQUIDADO add 2, and PAGO
    // removes 3.
    const std::size_t tamanhosSelect[5] = {951, 954, 953, 953, 948};

    const std::string contas[5] = {
        "WHERE (P.BALCO LIKE '52211%')   AND (P.DATAE <= ",
        "WHERE (P.BALCO LIKE '5221%')   AND (P.DATAE <= ",
        "WHERE (P.BALCO LIKE '62213%')   AND (P.DATAE <= ",
        "WHERE ((P.BALCO LIKE '6221303%') OR (P.BALCO LIKE '6221304%'))   AND (P.DATAE <= ",
        "WHERE (P.BALCO LIKE '6221304%')   AND (P.DATAE <= ",
    };
    // Each account condition is followed by the period end and the same three spaces before AND,
    // so the lengths differ only by the LIKE patterns.
    const std::size_t tamanhosContas[5] = {48, 47, 48, 81, 50};
    const std::string fim = "'31.03.2013') ";

    const std::string funcao1 =
        "  AND  (COALESCE(P.CDFUNCAO,    D.FUNCAO,    SUBSTRING(E.CFPRO_ANT FROM 1 FOR 2)) = 10)";
    const std::string minima1 =
        "  AND ((COALESCE(P.CDSUBFUNCAO, D.SUBFUNCAO, SUBSTRING(E.CFPRO_ANT FROM 4 FOR 3)) >= 301)";
    const std::string maxima1 =
        "  AND  (COALESCE(P.CDSUBFUNCAO, D.SUBFUNCAO, SUBSTRING(E.CFPRO_ANT FROM 4 FOR 3)) <= 306))";
    const std::string aplicacao1 = "  AND ((P.VINGRUPO LIKE '3%') OR (P.VINGRUPO LIKE '1%')) ";
    // The spaces the generator leaves between the section-1 conditions differ by column. Inicial
    // and Atualizado have one after each condition, Empenhado has one only before the application
    // condition, and Liquidado and Pago have none.
    const char* brancos1[5][3] = {{" ", " ", " "}, {" ", " ", " "}, {"", "", " "}, {"", "", ""}, {"", "", ""}};

    const std::string funcao2 =
        "  AND (COALESCE(P.CDFUNCAO,    D.FUNCAO,    SUBSTRING(E.CFPRO_ANT FROM 1 FOR 2)) = 10) ";
    const std::string subfuncao2 =
        "  AND ((COALESCE(P.CDSUBFUNCAO, D.SUBFUNCAO, SUBSTRING(E.CFPRO_ANT FROM 4 FOR 3)) < 301) OR "
        "(COALESCE(P.CDSUBFUNCAO, D.SUBFUNCAO, SUBSTRING(E.CFPRO_ANT FROM 4 FOR 3)) > 306)) ";
    const std::string fonte2 = "  AND (P.FONGRUPO NOT LIKE '9%')";
    const std::string aplicacao2 = "  AND (P.VINGRUPO LIKE '3%')";
    // In section 2 a space follows the source condition in every column but Empenhado.
    const char* brancoFonte2[5] = {" ", " ", "", " ", " "};

    // Groups by all ten selected fields, the names included, and orders by function, subfunction,
    // source, application group and application code.
    const std::string fecho = "GROUP BY 1,2,3,4,5,6,7,8,9,10 ORDER BY 1,2,3,5,6,8";

    std::vector<std::string> esperados;
    // Section 1's five queries run first, in column order, and then section 2's, so the recorded
    // texts must appear in exactly this order.
    for (int c = 0; c < 5; ++c) {
        EXPECT_EQ(selects[c].size(), tamanhosSelect[c]) << c;
        EXPECT_EQ(contas[c].size(), tamanhosContas[c]) << c;
        esperados.push_back(selects[c] + contas[c] + fim + funcao1 + brancos1[c][0] + minima1 + brancos1[c][1] +
                            maxima1 + brancos1[c][2] + aplicacao1 + fecho);
    }
    for (int c = 0; c < 5; ++c)
        esperados.push_back(selects[c] + contas[c] + fim + funcao2 + subfuncao2 + fonte2 + brancoFonte2[c] +
                            aplicacao2 + fecho);
    EXPECT_EQ(funcao1.size(), 87u);
    EXPECT_EQ(minima1.size(), 89u);
    EXPECT_EQ(maxima1.size(), 90u);
    EXPECT_EQ(aplicacao1.size(), 57u);
    EXPECT_EQ(funcao2.size(), 87u);
    EXPECT_EQ(fonte2.size(), 32u);
    EXPECT_EQ(aplicacao2.size(), 28u);

    ASSERT_EQ(gravador.textos.size(), esperados.size());
    for (std::size_t i = 0; i < esperados.size(); ++i)
        EXPECT_EQ(gravador.textos[i], esperados[i]) << "query " << i;
    // The work dataset is left on the last query's result.
    EXPECT_TRUE(dm->cdsClasse.Active());
    EXPECT_EQ(dm->cdsClasse.CommandText().toStdString(), esperados.back());
}

TEST_F(GeradorQuadro3, ASecondRunOnTheEmptiedTableGivesTheSameStatement)
{
    // Generating into the emptied table must give the same rows as the first run, so GeraQuadro
    // must work on a table that is already defined.
    Prepara();
    Gera("'31.12.2013'", 1);
    const std::vector<std::string> primeira = QuadroObtido(cds_);

    cds_.EmptyDataSet();
    Gera("'31.12.2013'", 1);

    EXPECT_EQ(QuadroObtido(cds_), primeira);
}

// The journal lines of one key under names registered twice, with and without an application
// code: Quadro 5 sums these rows, so each line must count exactly once.
TEST_F(CadastrosRepetidosQuadro3, EachJournalLineCountsOnceWhateverNamesItsCodesHave)
{
    // Every line has the same codes and date, so all of them fall under one section-1 key. They
    // differ only in whether the application code is "000" or NULL.
    const auto linha = [](const char* codigoAplicacao, const char* conta, std::int64_t debito, std::int64_t credito) {
        return LancamentoDiario{.DATAE = Dia(10, 2), .BALCO = conta, .FONGRUPO = "01", .VINGRUPO = "300",
                                .VINCODIGO = Texto(codigoAplicacao), .DEBIT = Quantia::Centavos(debito),
                                .CREDI = Quantia::Centavos(credito), .CDFUNCAO = "10", .CDSUBFUNCAO = "301",
                                .CDCATEC = "3.3.90.39.00"};
    };
    Prepara(LoteInsercao()
                .Adiciona(GrupoFonte{"01", "Tesouro"})
                .Adiciona(GrupoFonte{"01", "Tesouro Municipal"})
                .Adiciona(CategoriaEconomica{"3.3.90.39.00", "Outros Serviços de Terceiros - PJ"})
                .Adiciona(CategoriaEconomica{"3.3.90.39.00", "Serviços de Terceiros - Pessoa Jurídica"})
                .Adiciona(CodigoAplicacao{"300", "000", "Saúde - Geral"})
                .Adiciona(linha("000", conta::dotacaoInicial, 100000, 0))
                .Adiciona(linha("000", conta::empenhado, 0, 30000))
                .Adiciona(linha("000", conta::pago, 0, 1000))
                .Adiciona(linha(nullptr, conta::dotacaoInicial, 20000, 0))
                .Adiciona(linha(nullptr, conta::empenhado, 0, 5000))
                .Adiciona(linha(nullptr, conta::pago, 0, 2000))
                .Adiciona(linha(nullptr, conta::pago, 0, 3))
                .Adiciona(linha(nullptr, conta::dotacaoInicial, 0, 20000))
                .Adiciona(linha(nullptr, conta::dotacaoInicial, 30000, 0)));

    Gera("'31.12.2013'", 1);

    ASSERT_EQ(cds_.RecordCount(), 1);
    cds_.First();
    EXPECT_EQ(cds_.FieldByName("VINCODIGO").AsString(), "000");
    EXPECT_EQ(cds_.FieldByName("VINCODIGONOME").AsString(), "Saúde - Geral");
    EXPECT_TRUE(cds_.FieldByName("FONGRUPODESC").AsString().contains("Tesouro"));
    // Either registered name is accepted, because the test fixes no order between duplicates.
    EXPECT_TRUE(cds_.FieldByName("NOME").AsString().contains("Pessoa Jurídica")
                || cds_.FieldByName("NOME").AsString().endsWith(" - PJ"));
    // Initial appropriations: 100000 + 20000 − 20000 + 30000 = 130000 cents, or 1300.00.
    // Committed: 30000 + 5000 plus the paid 1000 + 2000 + 3 gives 38003, or 380.03. Liquidated and
    // paid are the paid lines alone, 3003, or 30.03.
    EXPECT_EQ(cds_.FieldByName("INICIAL").AsFloat(), 1300.00);
    EXPECT_EQ(cds_.FieldByName("ATUALIZADO").AsFloat(), 1300.00);
    EXPECT_EQ(cds_.FieldByName("EMPENHADO").AsFloat(), 380.03);
    EXPECT_EQ(cds_.FieldByName("LIQUIDADO").AsFloat(), 30.03);
    EXPECT_EQ(cds_.FieldByName("PAGO").AsFloat(), 30.03);
}

// How the application code "300"/"000" of one key's lines is registered, if at all. Lines coded
// "000" and lines without a code share the key; each line counts once however the name table
// holds the code.
struct RegistroAplicacao {
    const char* descricao;
    std::vector<CodigoAplicacao> registros;
    // The name the single row must carry, whichever registration the case uses.
    const char* nomeNaLinha;   // the row's VINCODIGONOME
};

// Lets gtest label each case by its description instead of dumping the struct's bytes.
void PrintTo(const RegistroAplicacao& caso, std::ostream* os) { *os << caso.descricao; }

class NomesDaAplicacao : public CadastrosRepetidosQuadro3, public ::testing::WithParamInterface<RegistroAplicacao> {};

TEST_P(NomesDaAplicacao, CodedAndUncodedLinesOfOneKeyAllCount)
{
    struct Linha {
        const char* codigoAplicacao;
        const char* conta;
        std::int64_t debito, credito;
    };
    // Inicial sums to 120000 and Atualizado to 150000 with the supplement. Liquidado is 2500 +
    // 1000 + 2000 + 3 = 5503, and Pago is 3003.
    const Linha linhas[] = {
        {"000", conta::dotacaoInicial, 100000, 0},  {"000", conta::empenhado, 0, 145536061},
        {"000", conta::pago, 0, 1000},              {"000", conta::liquidado, 0, 2500},
        {nullptr, conta::dotacaoInicial, 20000, 0}, {nullptr, conta::empenhado, 0, 72767930},
        {nullptr, conta::pago, 0, 2000},            {nullptr, conta::pago, 0, 3},
        {nullptr, conta::suplementacao, 30000, 0},
    };
    LoteInsercao lote;
    lote.Adiciona(GrupoFonte{"01", "Tesouro"}).Adiciona(GetParam().registros);
    // Built with the same ColunasDaConta and sign rule as the model, so these cases share one
    // definition of each column.
    std::int64_t esperado[5] = {};
    for (const Linha& l : linhas) {
        lote.Adiciona(LancamentoDiario{.DATAE = Dia(10, 2), .BALCO = l.conta, .FONGRUPO = "01", .VINGRUPO = "300",
                                       .VINCODIGO = Texto(l.codigoAplicacao), .DEBIT = Quantia::Centavos(l.debito),
                                       .CREDI = Quantia::Centavos(l.credito), .CDFUNCAO = "10",
                                       .CDSUBFUNCAO = "301", .CDCATEC = "3.3.90.39.00"});
        for (Coluna coluna : ColunasDaConta(l.conta))
            esperado[coluna] += coluna <= Atualizado ? l.debito - l.credito : l.credito - l.debito;
    }
    Prepara(lote);

    Gera("'31.12.2013'", 1);

    ASSERT_EQ(cds_.RecordCount(), 1);
    cds_.First();
    EXPECT_EQ(cds_.FieldByName("VINCODIGO").AsString(), "000");
    // A NULL name and an empty name both read back as empty text.
    EXPECT_EQ(cds_.FieldByName("VINCODIGONOME").AsString(), QString::fromUtf8(GetParam().nomeNaLinha));
    const char* const campos[5] = {"INICIAL", "ATUALIZADO", "EMPENHADO", "LIQUIDADO", "PAGO"};
    for (int c = 0; c < 5; ++c)
        EXPECT_EQ(Valor(cds_.FieldByName(campos[c])), Valor(esperado[c])) << campos[c];
}

// The cases cover a registered code, an empty name, a NULL name, only another code of the group,
// and the same code under two names. For the last, the row is expected to carry "Saúde".
INSTANTIATE_TEST_SUITE_P(
    Casos, NomesDaAplicacao,
    ::testing::Values(
        RegistroAplicacao{"named", {{"300", "000", "Saúde - Geral"}}, "Saúde - Geral"},
        RegistroAplicacao{"empty name", {{"300", "000", ""}}, ""},
        RegistroAplicacao{"null name", {{"300", "000", QString()}}, ""},
        RegistroAplicacao{"not registered", {{"300", "001", "Saúde - Convênios"}}, ""},
        RegistroAplicacao{"registered twice", {{"300", "000", "Saúde - Geral"}, {"300", "000", "Saúde"}},
                          "Saúde"}));

TEST_F(GeradorQuadro3, NoQualifyingLineGivesTheDefinedTableWithoutRows)
{
    // The only line has function 12, so neither section qualifies and no query returns a row.
    Prepara(LoteInsercao().Adiciona(
        LancamentoDiario{.DATAE = Dia(2, 1), .BALCO = conta::dotacaoInicial, .VINGRUPO = "310",
                         .DEBIT = 1000, .CDFUNCAO = "12", .CDSUBFUNCAO = "361"}));
    Gera("'31.12.2013'", 1000);

    EXPECT_TRUE(cds_.Active());
    EXPECT_EQ(cds_.RecordCount(), 0);
    EXPECT_EQ(cds_.IndexFieldNames(), "QUADRO;FUNCAO;SUBFUNCAO;FONGRUPO;VINGRUPO;VINCODIGO;CATEC");
    std::vector<std::string> campos;
    // Each definition is rendered as name, type number, size and required flag, so any change to
    // the table layout shows up in one comparison.
    for (const FieldDef& def : cds_.FieldDefs())
        campos.push_back(QStringLiteral("%1 %2 %3 %4")
                             .arg(def.name)
                             .arg(static_cast<int>(def.type))
                             .arg(def.size)
                             .arg(def.required ? 1 : 0)
                             .toStdString());
    const auto texto = [](const char* nome, int tamanho) {
        return QStringLiteral("%1 %2 %3 0").arg(nome).arg(static_cast<int>(FieldType::String)).arg(tamanho).toStdString();
    };
    // Numeric fields are defined with size 0 and not required.
    const auto numero = [](const char* nome, FieldType tipo) {
        return QStringLiteral("%1 %2 0 0").arg(nome).arg(static_cast<int>(tipo)).toStdString();
    };
    EXPECT_EQ(campos, std::vector<std::string>({numero("QUADRO", FieldType::Integer),
                                                numero("SEQ", FieldType::Integer),
                                                texto("FUNCAO", 3),
                                                texto("SUBFUNCAO", 3),
                                                texto("FUNCAONOME", 70),
                                                texto("TITULO", 255),
                                                texto("FONGRUPO", 3),
                                                texto("FONGRUPODESC", 70),
                                                texto("VINGRUPO", 3),
                                                texto("VINCODIGO", 3),
                                                texto("VINCODIGONOME", 70),
                                                texto("CATEC", 13),
                                                texto("NOME", 60),
                                                numero("INICIAL", FieldType::Float),
                                                numero("ATUALIZADO", FieldType::Float),
                                                numero("EMPENHADO", FieldType::Float),
                                                numero("LIQUIDADO", FieldType::Float),
                                                numero("PAGO", FieldType::Float)}));
}

TEST_F(GeradorQuadro3, AnEmptyWhereTextLeavesItsColumnAtZero)
{
    Prepara();
    // The first run only creates and defines the table; it is then emptied so the rows read
    // afterwards come from GeraSecao alone.
    Gera("'31.12.2013'", 1);   // only to define the table
    cds_.EmptyDataSet();

    // The arguments are section 4, SEQ 9, the title, and then the five columns' WHERE texts in
    // column order. Only Atualizado and Pago get one; the other three are empty.
    AcessoTesteEnsinoQ3::GeraSecao(4, 9, "SEÇÃO", QString(), "WHERE (P.BALCO LIKE '5221%') ", QString(),
                                   QString(), "WHERE (P.BALCO LIKE '6221304%') ", cds_);

    int comAtualizado = 0, comPago = 0;
    for (cds_.First(); !cds_.Eof(); cds_.Next()) {
        EXPECT_EQ(cds_.FieldByName("QUADRO").AsInteger(), 4);
        EXPECT_EQ(cds_.FieldByName("SEQ").AsInteger(), 9);
        EXPECT_EQ(cds_.FieldByName("TITULO").AsString(), "SEÇÃO");
        for (const char* campo : {"INICIAL", "EMPENHADO", "LIQUIDADO"}) {
            // A column whose WHERE text is empty must hold 0, not NULL.
            EXPECT_FALSE(cds_.FieldByName(campo).IsNull());
            EXPECT_EQ(cds_.FieldByName(campo).AsFloat(), 0.0) << campo;
        }
        comAtualizado += cds_.FieldByName("ATUALIZADO").AsFloat() != 0;
        comPago += cds_.FieldByName("PAGO").AsFloat() != 0;
    }
    // At least one row must have a nonzero Atualizado and one a nonzero Pago, so the two given
    // texts did run against the journal.
    EXPECT_GT(comAtualizado, 0);
    EXPECT_GT(comPago, 0);
}

// ---- Without a database -----------------------------------------------------------------

TEST(GeradorQuadro3SemBanco, AZeroDivisorIsRefusedBeforeTheTableOrTheDatabaseIsTouched)
{
    // The helper receives the two values GeraQuadro reads together with the call itself, and
    // checks that a zero divisor is refused.
    EsperaRecusaDoDivisorZero(DataFim, DivisorUnidade, [](TClientDataSet& cds) { TEnsinoQ3::GeraQuadro(cds); });
}

TEST(GeradorQuadro3SemBanco, ASectionNumberOutsideOneToFourAddsNothing)
{
    // A table holding only QUADRO is enough, since no row may be added at all.
    TClientDataSet cds;
    cds.AddFieldDef("QUADRO", FieldType::Integer);
    cds.CreateDataSet();
    // Zero, five and minus one all fall outside 1 to 4; the WHERE texts are bare so that nothing
    // but the section number decides.
    for (const std::int32_t quadro : {0, 5, -1})
        AcessoTesteEnsinoQ3::GeraSecao(quadro, 1, "T", "WHERE", "WHERE", "WHERE", "WHERE", "WHERE", cds);
    EXPECT_EQ(cds.RecordCount(), 0);
}

} // namespace
