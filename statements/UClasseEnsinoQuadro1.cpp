/*
 * Builds the Quadro 1 rows in a client dataset from journal sums read from CONDIA_TCE. GeraQuadro
 * composes three WHERE texts for each of five blocks from shared pieces and queues all fifteen
 * commands into one ConsultasEmLote, which is opened when the first block is reached. It then lays
 * down section rows, detail blocks and totals in a fixed order. Each block's detail rows come from
 * its initial-forecast query, and its updated-forecast and collection queries are then merged in
 * by QUADRO and RECEITA. CalculaTotal sums rows picked by a filter on their row number and writes
 * the result into a section row.
 */
#include "statements/UClasseEnsinoQuadro1.h"

#include "config/BaseDados.h"
#include "config/Utilitarios.h"
#include "dataset/ClientDataSet.h"
#include "platform/Erro.h"
#include "statements/MesclaSecao.h"
#include "statements/RealEstendido.h"

#include <QSet>
#include <optional>
#include <vector>

namespace UClasseEnsinoQuadro1 {
// Callers set these before each run. Here only DataFim and DivisorUnidade are read, and DataFim is
// pasted as it stands into every WHERE text.
QString Exercicio;
QString DataIni;
QString DataFim;
// Zero until a caller sets it; GeraQuadro refuses zero before any query runs.
std::int32_t DivisorUnidade = 0;

void AtualizaCodigosNumericosReceita()
{
    dm->qrAtualiza.Close();
    // Keeps characters 1-4, 6-7, 9-10 and 12-13 of CODRE, dropping those at positions 5, 8 and 11.
    // For example, 1112.01.00.00 becomes 1112010000. There is no WHERE, so every RECTAB row is
    // rewritten. The queries below match a journal code with '00' appended against this column.
    dm->qrAtualiza.SetSQL(
        "UPDATE RECTAB SET RECTAB.CODRENUMERO = CAST(SUBSTRING(RECTAB.CODRE FROM 1 FOR 4)||  "
        "SUBSTRING(RECTAB.CODRE FROM 6 FOR 2)||  SUBSTRING(RECTAB.CODRE FROM 9 FOR 2)||  "
        "SUBSTRING(RECTAB.CODRE FROM 12 FOR 2) AS VARCHAR(13))");
    dm->qrAtualiza.ExecSQL();
}
}

using namespace UClasseEnsinoQuadro1;
using namespace MesclaSecao;

namespace {

// ---- The queries ------------------------------------------------------------------------

const QString SelectPrevInicial = QStringLiteral(
    "SELECT P.CODRE, R.NOMRE, CAST(SUM(P.DEBIT)-SUM(P.CREDI) AS NUMERIC(14,2)) AS \"PREVISAO\" "
    "FROM CONDIA_TCE P LEFT JOIN RECTAB R ON R.CODRENUMERO = (P.CODRE||'00') ");
// The alias ends in the digit zero. MesclaConsulta reads the column by the same text, so the two
// must change together.
const QString SelectPrevAtualizada = QStringLiteral(
    "SELECT P.CODRE, R.NOMRE, CAST(SUM(P.DEBIT)-SUM(P.CREDI) AS NUMERIC(14,2)) AS \"ATUALIZAD0\" "
    "FROM CONDIA_TCE P LEFT JOIN RECTAB R ON R.CODRENUMERO = (P.CODRE||'00') ");
// Collection is credit minus debit, while both forecasts are debit minus credit.
const QString SelectArrecadacao = QStringLiteral(
    "SELECT P.CODRE, R.NOMRE, CAST(SUM(P.CREDI)-SUM(P.DEBIT) AS NUMERIC(14,2)) AS \"ACUMULADO\" "
    "FROM CONDIA_TCE P LEFT JOIN RECTAB R ON R.CODRENUMERO = (P.CODRE||'00') ");
// R.NOMRE is grouped too, so a code that matches two RECTAB rows comes back twice; GeraDetalhes
// keeps only the first.
const QString GroupBy = QStringLiteral("GROUP BY P.CODRE, R.NOMRE ");

// The journal accounts of each query.
const char* const ContasPrevInicial = "52111%";
// '521%' also matches every account that '52111%' matches, so the updated forecast includes the
// initial one.
const char* const ContasPrevAtualizada = "521%";
const char* const ContasArrecadacao = "6212%";

// The revenue codes of each block.
const char* const CodigosImpostos = "(P.CODRE LIKE '1112%' OR P.CODRE LIKE '1113%')";
const char* const CodigosDividaAtiva =
    "(P.CODRE LIKE '193111%' OR P.CODRE LIKE '193112%' OR P.CODRE LIKE '193113%')";
// The two texts of the interest-and-fines block select the same codes; only their runs of
// blanks differ.
const char* const CodigosJurosMultasPrevInicial =
    "(((P.CODRE LIKE '1911%') AND (P.CODRE NOT LIKE '191135%' AND P.CODRE NOT LIKE '191198%' "
    "AND P.CODRE NOT LIKE '191199%')) OR        ((P.CODRE LIKE '1913%') AND  (P.CODRE NOT LIKE "
    "'191335%' AND P.CODRE NOT LIKE '191398%' AND P.CODRE NOT LIKE '191399%')))";
const char* const CodigosJurosMultas =
    "(((P.CODRE LIKE '1911%') AND (P.CODRE NOT LIKE '191135%' AND P.CODRE NOT LIKE '191198%' "
    "AND P.CODRE NOT LIKE '191199%')) OR  ((P.CODRE LIKE '1913%') AND        (P.CODRE NOT LIKE "
    "'191335%' AND P.CODRE NOT LIKE '191398%' AND P.CODRE NOT LIKE '191399%')))";
const char* const CodigosFederais = "((P.CODRE LIKE '172101%') OR (P.CODRE LIKE '17213600%'))";
// Has no outer parentheses. That holds only because every part is joined by AND, as is the text
// around it in TextoWhere.
const char* const CodigosEstaduais =
    "(P.CODRE LIKE '172201%') AND (P.CODRE NOT LIKE '17220113%') AND (P.CODRE NOT LIKE "
    "'17220199%')";

// Each closing piece ends the "(P.DATAE <= " parenthesis that TextoWhere opens.
// FechaSemContas29113 also appends an exclusion on P.BALCO.
const char* const Fecha = ") ";
const char* const FechaJunto = ")";
const char* const FechaSemContas29113 = ") AND (P.BALCO NOT LIKE '29113%') ";

// One query's own pieces of its WHERE text.
struct PecasWhere {
    const char* codigos;
    // Blanks between the accounts' closing parenthesis and "AND"; they change only the command
    // text, not its meaning.
    int brancosAntesDoAnd;
    const char* fechamento;
};

struct BlocoDetalhe {
    PecasWhere prevInicial, prevAtualizada, arrecadacao;
};

// The pieces are in the order initial forecast, updated forecast, collection, which WheresDe pairs
// with ContasPrevInicial, ContasPrevAtualizada and ContasArrecadacao.
const BlocoDetalhe BlocoImpostos{{CodigosImpostos, 1, Fecha},
                                 {CodigosImpostos, 2, Fecha},
                                 {CodigosImpostos, 1, Fecha}};
const BlocoDetalhe BlocoDividaAtiva{{CodigosDividaAtiva, 1, Fecha},
                                    {CodigosDividaAtiva, 2, FechaSemContas29113},
                                    {CodigosDividaAtiva, 1, Fecha}};
const BlocoDetalhe BlocoJurosMultas{{CodigosJurosMultasPrevInicial, 2, FechaJunto},
                                    {CodigosJurosMultas, 2, FechaSemContas29113},
                                    {CodigosJurosMultas, 1, FechaJunto}};
const BlocoDetalhe BlocoFederais{{CodigosFederais, 1, Fecha},
                                 {CodigosFederais, 2, FechaSemContas29113},
                                 {CodigosFederais, 1, Fecha}};
const BlocoDetalhe BlocoEstaduais{{CodigosEstaduais, 2, Fecha},
                                  {CodigosEstaduais, 2, FechaSemContas29113},
                                  {CodigosEstaduais, 1, Fecha}};

// For example, with contas "6212%", BlocoImpostos' third pieces and DataFim '31.03.2013', the
// result is " WHERE (P.BALCO LIKE '6212%') AND (P.CODRE LIKE '1112%' OR P.CODRE LIKE '1113%') AND
// (P.DATAE <= '31.03.2013') ". There is no lower date bound, so sums run from the journal's start.
QString TextoWhere(const char* contas, const PecasWhere& pecas)
{
    return QStringLiteral(" WHERE (P.BALCO LIKE '") + QLatin1String(contas) + QStringLiteral("')")
           + QString(pecas.brancosAntesDoAnd, QLatin1Char(' ')) + QStringLiteral("AND ")
           + QLatin1String(pecas.codigos) + QStringLiteral(" AND (P.DATAE <= ") + DataFim
           + QLatin1String(pecas.fechamento);
}

// An amount of the journal in the statement's unit, rounded to cents.
double ValorNaUnidade(double valor)
{
    return MesclaSecao::ValorNaUnidade(valor, DivisorUnidade);
}

// The three money columns of a row, in this order.
const char* const ColunasValor[3] = {"PREV_INICIAL", "PREV_ATUAL", "ACUMULADO"};
// The enum values index ColunasValor and Valores::coluna, so their orders must stay the same.
enum Coluna { PrevInicial, PrevAtual, Acumulado };

struct Valores {
    double coluna[3] = {0, 0, 0};
};

// TITULO is Titulo, then the code, then " - " and the RECTAB name. GeraQuadro passes eleven blanks
// as Titulo, which indents the detail rows under their section.
void IncluiDetalhe(TClientDataSet& CDS, std::int32_t Quadro, std::int32_t Seq,
                   const QString& Titulo, TClientDataSet& consulta, const Valores& valores)
{
    const QString codigo = consulta.FieldByName("CODRE").AsString();
    CDS.Append();
    CDS.FieldByName("QUADRO").SetAsInteger(Quadro);
    CDS.FieldByName("SEQ").SetAsInteger(Seq);
    CDS.FieldByName("RECEITA").SetAsString(codigo);
    CDS.FieldByName("TITULO").SetAsString(Titulo + codigo + " - "
                                          + consulta.FieldByName("NOMRE").AsString());
    for (int i = 0; i < 3; ++i)
        CDS.FieldByName(ColunasValor[i]).SetAsFloat(valores.coluna[i]);
    CDS.Post();
}

// Merges one later query of a block: its amount goes into `coluna` of the row already made for
// the code, or into a new detail row with zeros elsewhere.
void MesclaConsulta(TClientDataSet& CDS, std::int32_t Quadro, std::int32_t Seq,
                    const QString& Titulo, TClientDataSet& consulta, const char* alias, Coluna coluna)
{
    // The key leaves out SEQ. The five blocks' code prefixes do not overlap, so a code's existing
    // row is always one of this block's.
    for (consulta.First(); !consulta.Eof(); consulta.Next()) {
        const double valor = ValorNaUnidade(consulta.FieldByName(alias).AsFloat());
        const Value codigo(consulta.FieldByName("CODRE").AsString());
        if (!GravaNaLinhaDaChave(CDS, "QUADRO;RECEITA", {Value(Quadro), codigo},
                                 ColunasValor[coluna], valor)) {
            Valores valores;
            valores.coluna[coluna] = valor;
            IncluiDetalhe(CDS, Quadro, Seq, Titulo, consulta, valores);
        }
    }
}

// The WHERE texts of a block's three queries; an empty later one means no such query.
struct WheresBloco {
    QString prevInicial, prevAtualizada, arrecadacao;
};

// Every block gives three non-empty texts, so each block here runs all three queries; the
// emptiness tests matter only to other callers of GeraSecao.
WheresBloco WheresDe(const BlocoDetalhe& b)
{
    return {TextoWhere(ContasPrevInicial, b.prevInicial),
            TextoWhere(ContasPrevAtualizada, b.prevAtualizada),
            TextoWhere(ContasArrecadacao, b.arrecadacao)};
}

// The command texts of a block's queries, in the order they merge.
void AcrescentaComandos(std::vector<QString>& comandos, const WheresBloco& w)
{
    // This order must match the order in which GeraDetalhes calls AbreProxima. Both skip the same
    // empty texts, so each result reaches the right merge.
    comandos.push_back(SelectPrevInicial + w.prevInicial + GroupBy);
    if (!w.prevAtualizada.isEmpty())
        comandos.push_back(SelectPrevAtualizada + w.prevAtualizada + GroupBy);
    if (!w.arrecadacao.isEmpty())
        comandos.push_back(SelectArrecadacao + w.arrecadacao + GroupBy);
}

// The detail rows of a block, from its queries' results taken from `consultas` in order.
void GeraDetalhes(std::int32_t Quadro, std::int32_t Seq, const QString& Titulo, const WheresBloco& w,
                  ConsultasEmLote& consultas, TClientDataSet& CDS)
{
    // A journal code that two RECTAB rows match comes back once per name; the first name
    // returned gets the row and the others are skipped, so that the amount is counted once.
    TClientDataSet& consulta = consultas.AbreProxima();
    // Holds the codes already added for this block only; it is rebuilt on every call.
    QSet<QString> codigosIncluidos;
    for (consulta.First(); !consulta.Eof(); consulta.Next()) {
        const QString codigo = consulta.FieldByName("CODRE").AsString();
        if (codigosIncluidos.contains(codigo))
            continue;
        codigosIncluidos.insert(codigo);
        Valores valores;
        valores.coluna[PrevInicial] = ValorNaUnidade(consulta.FieldByName("PREVISAO").AsFloat());
        IncluiDetalhe(CDS, Quadro, Seq, Titulo, consulta, valores);
    }

    // Same tests as AcrescentaComandos, so the batch's remaining results stay aligned.
    if (!w.prevAtualizada.isEmpty())
        MesclaConsulta(CDS, Quadro, Seq, Titulo, consultas.AbreProxima(), "ATUALIZAD0", PrevAtual);
    if (!w.arrecadacao.isEmpty())
        MesclaConsulta(CDS, Quadro, Seq, Titulo, consultas.AbreProxima(), "ACUMULADO", Acumulado);
}

// ---- Total formulas ---------------------------------------------------------------------

struct TermoFormula {
    // The filter compares it numerically, so "010" selects the same rows as "10".
    QString numero;   // as the formula writes it: the filter compares it numerically
    QChar operador;
};

bool EhOperador(QChar c)
{
    return c == '+' || c == '-' || c == '*' || c == '/';
}

ErroConversao FormulaInvalida(const QString& formula, const QString& motivo)
{
    return ErroConversao(QStringLiteral("Fórmula de total inválida \"%1\": %2.").arg(formula, motivo));
}

// Runs after every digit, so a number that is too long fails at the digit that overflows; for
// example, "2147483648" fails at its final 8.
void ValidaNumeroLinha(const QString& formula, const QString& numero)
{
    bool ok = false;
    numero.toInt(&ok);
    if (!ok)
        throw FormulaInvalida(formula, QStringLiteral("o número de linha %1 não cabe num inteiro "
                                                      "de 32 bits").arg(numero));
}

// The terms of a formula, each closed by its operator; a last term without an operator is
// checked but not used. Everything is checked before any row is read.
std::vector<TermoFormula> LeFormula(const QString& formula)
{
    // For example, "3+10-" gives the terms (3,'+') and (10,'-'). "3+5" drops the 5, and an empty
    // formula gives no terms, so the target row receives zeros.
    std::vector<TermoFormula> termos;
    QString numero;
    for (qsizetype i = 0; i < formula.size(); ++i) {
        const QChar c = formula.at(i);
        if (EhOperador(c)) {
            if (numero.isEmpty())
                throw FormulaInvalida(formula, QStringLiteral("o operador \"%1\" na posição %2 não "
                                                              "tem número de linha antes dele")
                                                   .arg(c).arg(i + 1));
            termos.push_back({numero, c});
            numero.clear();
        } else if (c >= '0' && c <= '9') {
            numero += c;
            ValidaNumeroLinha(formula, numero);
        } else {
            throw FormulaInvalida(formula, QStringLiteral("o caractere \"%1\" na posição %2 não é "
                                                          "algarismo nem operador")
                                               .arg(c).arg(i + 1));
        }
    }
    return termos;
}

// Every operation on the sums and the accumulators is evaluated in extended precision and
// stored back as a double, as the amounts always were.
Valores SomaLinhasSelecionadas(TClientDataSet& CDS)
{
    // Each addition is rounded back to a double, so the sum depends on the order in which the
    // filtered rows are read.
    Valores soma;
    for (CDS.First(); !CDS.Eof(); CDS.Next())
        for (int i = 0; i < 3; ++i)
            soma.coluna[i] = static_cast<double>(static_cast<RealEstendido>(soma.coluna[i])
                                                 + CDS.FieldByName(ColunasValor[i]).AsFloat());
    return soma;
}

// The accumulator starts at zero and each term's own operator folds that term's sum in. "3-10+"
// gives 0-s3+s10, not s3-s10, and a leading '*' always gives zero.
void Combina(Valores& acumulado, const TermoFormula& termo, const Valores& soma,
             const QString& formula)
{
    if (termo.operador == '/') {
        // A zero initial-forecast sum zeroes all three accumulated columns and does not raise. A
        // zero in either other column raises Erro instead.
        if (soma.coluna[PrevInicial] == 0) {
            acumulado = Valores{};
            return;
        }
        for (int i : {PrevAtual, Acumulado})
            if (soma.coluna[i] == 0)
                throw Erro(QStringLiteral("Divisão por zero na fórmula de total \"%1\": a soma de "
                                          "%2 das linhas %3 é zero.")
                               .arg(formula, QLatin1String(ColunasValor[i]), termo.numero));
    }
    for (int i = 0; i < 3; ++i) {
        const RealEstendido a = acumulado.coluna[i];
        const double b = soma.coluna[i];
        RealEstendido resultado = 0;
        switch (termo.operador.toLatin1()) {
        case '+': resultado = a + b; break;
        case '-': resultado = a - b; break;
        case '*': resultado = a * b; break;
        case '/': resultado = a / b; break;
        }
        // Rounded back to a double after each term, just as SomaLinhasSelecionadas does.
        acumulado.coluna[i] = static_cast<double>(resultado);
    }
}

void DesligaFiltro(TClientDataSet& CDS)
{
    CDS.SetFilter(QString());
    CDS.SetFiltered(false);
}

} // namespace

// ---- TEnsinoQ1 --------------------------------------------------------------------------

void TEnsinoQ1::GeraQuadro(TClientDataSet& CDS)
{
    // Checked before Close, so a refused divisor leaves CDS as it was.
    VerificaDivisorUnidade(DivisorUnidade, 1);

    CDS.Close();
    // Fields are defined only when CDS has none; existing definitions are used as they are.
    if (CDS.FieldDefCount() == 0) {
        CDS.ClearFieldDefs();
        CDS.AddFieldDef("QUADRO", FieldType::Integer);
        CDS.AddFieldDef("SEQ", FieldType::Integer);
        CDS.AddFieldDef("RECEITA", FieldType::String, 13);
        CDS.AddFieldDef("TITULO", FieldType::String, 255);
        CDS.AddFieldDef("PREV_INICIAL", FieldType::Float);
        CDS.AddFieldDef("PREV_ATUAL", FieldType::Float);
        CDS.AddFieldDef("ACUMULADO", FieldType::Float);
        CDS.CreateDataSet();
        CDS.Open();
    }

    // An empty SqlPrevInicial makes GeraSecao add a section row with its amounts cleared.
    const auto secao = [&CDS](std::int32_t seq, const QString& titulo) {
        GeraSecao(1, seq, titulo, QString(), QString(), QString(), CDS);
    };
    // The five blocks' fifteen queries run at once when the first block is reached, with the
    // period end as it stands now; each block then merges its own results in turn.
    const WheresBloco impostos = WheresDe(BlocoImpostos), dividaAtiva = WheresDe(BlocoDividaAtiva),
                      jurosMultas = WheresDe(BlocoJurosMultas), federais = WheresDe(BlocoFederais),
                      estaduais = WheresDe(BlocoEstaduais);
    // Each WHERE text already holds DataFim as it was when the WheresDe calls above ran.
    std::vector<QString> comandos;
    for (const WheresBloco* w : {&impostos, &dividaAtiva, &jurosMultas, &federais, &estaduais})
        AcrescentaComandos(comandos, *w);
    std::optional<ConsultasEmLote> consultas;
    // The batch starts on the first block, with the commands moved into it. Every later block
    // takes its next results from the same batch.
    const auto bloco = [&CDS, &consultas, &comandos](std::int32_t seq, const WheresBloco& w) {
        if (!consultas)
            consultas.emplace(std::move(comandos));
        GeraSecao(1, seq, QString(11, QLatin1Char(' ')), w.prevInicial, w.prevAtualizada,
                  w.arrecadacao, CDS, &*consultas);
    };
    const auto total = [&CDS](std::int32_t alvo, const QString& formula) {
        CalculaTotal("SEQ", alvo, formula, CDS);
    };

    // The SEQ layout has sections 1, 2, 3, 10, 20, 30, 31, 40 and 50, and detail blocks 4, 11, 21,
    // 32 and 41. Each total must come after the rows it reads; for example, row 2 sums rows 3, 10
    // and 20 only after each of those holds its own total.
    secao(1, QStringLiteral("A) RECEITAS TOTAIS DE IMPOSTOS E TRANSFERÊNCIAS"));
    secao(2, QStringLiteral("    PROPRIOS"));
    secao(3, QStringLiteral("       IMPOSTOS"));
    bloco(4, impostos);
    // "4+" sums every detail row with SEQ 4 and writes the result into section row 3.
    total(3, "4+");
    secao(10, QStringLiteral("       DÍVIDA ATIVA DE IMPOSTOS"));
    bloco(11, dividaAtiva);
    total(10, "11+");
    secao(20, QStringLiteral("       JUROS E MULTAS DE IMPOSTOS E DE DÍVIDA ATIVA DE IMPOSTOS"));
    bloco(21, jurosMultas);
    total(20, "21+");
    total(2, "3+10+20+");
    secao(30, QStringLiteral("    TRANSFERÊNCIAS"));
    secao(31, QStringLiteral("       FEDERAIS"));
    bloco(32, federais);
    total(31, "32+");
    secao(40, QStringLiteral("       ESTADUAIS"));
    bloco(41, estaduais);
    total(40, "41+");
    total(30, "31+40+");
    secao(50, QStringLiteral("TOTAL DE RECEITAS"));
    total(50, "2+30+");

    CDS.SetIndexFieldNames("QUADRO;SEQ;RECEITA");
    CDS.Open();
}

void TEnsinoQ1::GeraSecao(std::int32_t Quadro, std::int32_t Seq, const QString& Titulo,
                          const QString& SqlPrevInicial, const QString& SqlPrevAtualizada,
                          const QString& SqlArrecadacao, TClientDataSet& CDS,
                          ConsultasEmLote* consultas)
{
    CDS.Open();
    // Any other Quadro adds nothing, yet CDS is still left open.
    if (Quadro != 1 && Quadro != 2)
        return;

    // A section row leaves RECEITA unset and clears its amounts; CalculaTotal may fill them later.
    if (SqlPrevInicial.isEmpty()) {
        CDS.Append();
        CDS.FieldByName("QUADRO").SetAsInteger(Quadro);
        CDS.FieldByName("SEQ").SetAsInteger(Seq);
        CDS.FieldByName("TITULO").SetAsString(Titulo);
        CDS.FieldByName("PREV_INICIAL").Clear();
        CDS.FieldByName("PREV_ATUAL").Clear();
        CDS.FieldByName("ACUMULADO").Clear();
        CDS.Post();
        return;
    }

    const WheresBloco w{SqlPrevInicial, SqlPrevAtualizada, SqlArrecadacao};
    // doBloco lives until this call returns, so the pointer taken from it stays valid through
    // GeraDetalhes.
    std::optional<ConsultasEmLote> doBloco;
    if (!consultas) {
        std::vector<QString> comandos;
        AcrescentaComandos(comandos, w);
        consultas = &doBloco.emplace(std::move(comandos));
    }
    GeraDetalhes(Quadro, Seq, Titulo, w, *consultas, CDS);
}

void TEnsinoQ1::CalculaTotal(const QString& Campo, std::int32_t Alvo, const QString& Formula,
                             TClientDataSet& CDS)
{
    // A malformed formula raises here, before any filter is set.
    const std::vector<TermoFormula> termos = LeFormula(Formula);

    Valores acumulado;
    // On any error the filter is removed before the error is rethrown, so CDS never stays
    // filtered.
    try {
        for (const TermoFormula& termo : termos) {
            // Builds a text such as "SEQ = 10" for the term "10".
            CDS.SetFilter(Campo + " = " + termo.numero);
            CDS.SetFiltered(true);
            CDS.Open();
            Combina(acumulado, termo, SomaLinhasSelecionadas(CDS), Formula);
        }
    } catch (...) {
        DesligaFiltro(CDS);
        throw;
    }
    DesligaFiltro(CDS);
    CDS.Open();

    // Only the first row with Campo equal to Alvo is written. If there is none, the total is
    // dropped without an error. Each column is rounded to two places.
    if (CDS.Locate(Campo, {Value(Alvo)})) {
        CDS.Edit();
        for (int i = 0; i < 3; ++i)
            CDS.FieldByName(ColunasValor[i]).SetAsFloat(Arredonda(acumulado.coluna[i], 2));
        CDS.Post();
    }
}
