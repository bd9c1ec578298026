#include "statements/UClasseEnsinoQuadro3.h"

#include "dataset/ClientDataSet.h"
#include "statements/MesclaSecao.h"
#include "statements/RealEstendido.h"

#include <array>
#include <bitset>
#include <map>
#include <optional>
#include <vector>

namespace UClasseEnsinoQuadro3 {
QString Exercicio;
QString DataIni;
QString DataFim;
std::int32_t DivisorUnidade = 0;
}

using namespace UClasseEnsinoQuadro3;
using namespace MesclaSecao;

namespace {

// ---- The queries ------------------------------------------------------------------------

// The five money columns, in the order the section routine runs their queries.
enum Coluna { Inicial, Atualizado, Empenhado, Liquidado, Pago, NumeroColunas };

struct DefinicaoColuna {
    const char* campo;    // the row table's field and the query's alias
    const char* soma;     // appropriations debit minus credit, expense credit minus debit
    const char* contas;   // the WHERE text up to the period end
};

const DefinicaoColuna Colunas[NumeroColunas] = {
    {"INICIAL", "SUM(P.DEBIT)-SUM(P.CREDI)",
     "WHERE (P.BALCO LIKE '52211%')   AND (P.DATAE <= "},
    {"ATUALIZADO", "SUM(P.DEBIT)-SUM(P.CREDI)",
     "WHERE (P.BALCO LIKE '5221%')   AND (P.DATAE <= "},
    {"EMPENHADO", "SUM(P.CREDI)-SUM(P.DEBIT)",
     "WHERE (P.BALCO LIKE '62213%')   AND (P.DATAE <= "},
    {"LIQUIDADO", "SUM(P.CREDI)-SUM(P.DEBIT)",
     "WHERE ((P.BALCO LIKE '6221303%') OR (P.BALCO LIKE '6221304%'))   AND (P.DATAE <= "},
    {"PAGO", "SUM(P.CREDI)-SUM(P.DEBIT)",
     "WHERE (P.BALCO LIKE '6221304%')   AND (P.DATAE <= "},
};

// The classification of a journal line comes from the line itself, else from its budget line
// (D), else from its commitment (E); the names from the four name tables.
const char* const SelectClassificacao =
    "SELECT COALESCE(P.CDFUNCAO,    D.FUNCAO,    SUBSTRING(E.CFPRO_ANT FROM 1 FOR 2)) AS "
    "\"FUNCAO\", COALESCE(P.CDSUBFUNCAO, D.SUBFUNCAO, SUBSTRING(E.CFPRO_ANT FROM 4 FOR 3)) AS "
    "\"SUBFUNCAO\", S.NOME AS \"FUNCAONOME\", P.FONGRUPO, F.FONGRUPODESC, "
    "COALESCE(P.VINGRUPO,'000') AS \"VINGRUPO\", COALESCE(P.VINCODIGO,'000') AS \"VINCODIGO\", "
    "V.VINCODIGONOME, COALESCE(P.CDCATEC, E.CATEC, D.CATEC, E.CATEC_ANT) AS \"CATEC\", T.NOME, ";
const char* const FromJuncoes =
    " FROM CONDIA_TCE P LEFT JOIN FONGRUPO F     ON F.FONGRUPO  = P.FONGRUPO LEFT JOIN VINCODIGO "
    "V    ON V.VINGRUPO  = P.VINGRUPO AND V.VINCODIGO = P.VINCODIGO LEFT JOIN DESDIS D       ON "
    "D.FICHA     = P.FICHA_DES LEFT JOIN DESPES E       ON E.PKEMP     = P.PKEMP LEFT JOIN "
    "TABCATEC T     ON T.CATEC     = COALESCE(P.CDCATEC, E.CATEC, D.CATEC, E.CATEC_ANT) LEFT "
    "JOIN TABSUBFUNCAO S ON S.SUBFUNCAO = COALESCE(P.CDSUBFUNCAO, D.SUBFUNCAO, "
    "SUBSTRING(E.CFPRO_ANT FROM 4 FOR 3)) ";
const char* const GroupByOrderBy = "GROUP BY 1,2,3,4,5,6,7,8,9,10 ORDER BY 1,2,3,5,6,8";

QString SelectColuna(const DefinicaoColuna& coluna)
{
    return QLatin1String(SelectClassificacao) + "CAST(COALESCE(" + QLatin1String(coluna.soma)
           + ",0) AS NUMERIC(14,2)) AS \"" + QLatin1String(coluna.campo) + "\""
           + QLatin1String(FromJuncoes);
}

// Section 1: function 10, subfunctions 301 to 306, application groups 3xx and 1xx. The
// columns differ in the blanks after the first three conditions.
const char* const FuncaoSecao1 =
    "  AND  (COALESCE(P.CDFUNCAO,    D.FUNCAO,    SUBSTRING(E.CFPRO_ANT FROM 1 FOR 2)) = 10)";
const char* const SubfuncaoMinimaSecao1 =
    "  AND ((COALESCE(P.CDSUBFUNCAO, D.SUBFUNCAO, SUBSTRING(E.CFPRO_ANT FROM 4 FOR 3)) >= 301)";
const char* const SubfuncaoMaximaSecao1 =
    "  AND  (COALESCE(P.CDSUBFUNCAO, D.SUBFUNCAO, SUBSTRING(E.CFPRO_ANT FROM 4 FOR 3)) <= 306))";
const char* const AplicacaoSecao1 = "  AND ((P.VINGRUPO LIKE '3%') OR (P.VINGRUPO LIKE '1%')) ";

struct BrancosSecao1 {
    int aposFuncao, aposMinima, aposMaxima;
};
const BrancosSecao1 BrancosPorColuna[NumeroColunas] = {
    {1, 1, 1}, {1, 1, 1}, {0, 0, 1}, {0, 0, 0}, {0, 0, 0}};

// Section 2: function 10, every subfunction outside 301 to 306 (administration, social
// assistance and the rest of the atypical ones), source groups other than 9x (earlier years)
// and application groups 3xx.
const char* const FuncaoSecao2 =
    "  AND (COALESCE(P.CDFUNCAO,    D.FUNCAO,    SUBSTRING(E.CFPRO_ANT FROM 1 FOR 2)) = 10) ";
const char* const SubfuncaoSecao2 =
    "  AND ((COALESCE(P.CDSUBFUNCAO, D.SUBFUNCAO, SUBSTRING(E.CFPRO_ANT FROM 4 FOR 3)) < 301) OR "
    "(COALESCE(P.CDSUBFUNCAO, D.SUBFUNCAO, SUBSTRING(E.CFPRO_ANT FROM 4 FOR 3)) > 306)) ";
const char* const FonteSecao2 = "  AND (P.FONGRUPO NOT LIKE '9%')";
const char* const AplicacaoSecao2 = "  AND (P.VINGRUPO LIKE '3%')";

QString Brancos(int quantos) { return QString(quantos, QLatin1Char(' ')); }

// The WHERE text of a column, with the period end as it stands now.
QString InicioWhere(Coluna coluna)
{
    return QLatin1String(Colunas[coluna].contas) + DataFim + QStringLiteral(") ");
}

QString WhereSecao1(Coluna coluna)
{
    const BrancosSecao1& b = BrancosPorColuna[coluna];
    return InicioWhere(coluna) + QLatin1String(FuncaoSecao1) + Brancos(b.aposFuncao)
           + QLatin1String(SubfuncaoMinimaSecao1) + Brancos(b.aposMinima)
           + QLatin1String(SubfuncaoMaximaSecao1) + Brancos(b.aposMaxima)
           + QLatin1String(AplicacaoSecao1);
}

QString WhereSecao2(Coluna coluna)
{
    return InicioWhere(coluna) + QLatin1String(FuncaoSecao2) + QLatin1String(SubfuncaoSecao2)
           + QLatin1String(FonteSecao2) + Brancos(coluna == Empenhado ? 0 : 1)
           + QLatin1String(AplicacaoSecao2);
}

// ---- One query's rows, one per merge key ------------------------------------------------

// The merge key's texts after QUADRO, and the names the rows carry beside them.
const char* const CamposChave[6] = {"FUNCAO", "SUBFUNCAO", "FONGRUPO", "VINGRUPO", "VINCODIGO", "CATEC"};
const char* const CamposNome[4] = {"FUNCAONOME", "FONGRUPODESC", "VINCODIGONOME", "NOME"};
const QString ChaveMescla = QStringLiteral("QUADRO;FUNCAO;SUBFUNCAO;FONGRUPO;VINGRUPO;VINCODIGO;CATEC");

using Chave = std::array<QString, 6>;
using Nomes = std::array<QString, 4>;

struct LinhaChave {
    Chave chave;
    Nomes nomes;
    RealEstendido soma = 0;
    std::bitset<16> nulosSomados;   // the patterns of null names already counted
};

// Bit i set when the i-th name of the current result row is null (not an empty text: a code
// registered with the name '' finds it, a code the table does not know finds nothing).
unsigned NomesNulos(TClientDataSet& consulta)
{
    unsigned nulos = 0;
    for (int i = 0; i < 4; ++i)
        if (consulta.FieldByName(CamposNome[i]).IsNull())
            nulos |= 1u << i;
    return nulos;
}

// The query groups on the names as well as on the key, so one key's journal lines may come
// back in several result rows, in two ways:
// - a name table holding two names for one code (a table without a unique key) repeats every
//   line of the key once per name: those rows are copies and count once;
// - lines whose code is null share the key's text with lines coded "000" (or with an empty
//   code) but reach no name: those are different lines and add up.
// Of one key's rows, only the lines reaching a name table can have a non-null name there, and
// they always do unless the table does not know the code (then both kinds of line give null
// and the query has already summed them together). So the rows with the same names null are
// copies of the same lines, and rows whose null names differ hold different lines.
std::vector<LinhaChave> LinhasPorChave(TClientDataSet& consulta, const char* campoValor)
{
    std::vector<LinhaChave> linhas;
    std::map<Chave, std::size_t> posicao;
    for (consulta.First(); !consulta.Eof(); consulta.Next()) {
        LinhaChave lida;
        for (int i = 0; i < 6; ++i)
            lida.chave[i] = consulta.FieldByName(CamposChave[i]).AsString();
        for (int i = 0; i < 4; ++i)
            lida.nomes[i] = consulta.FieldByName(CamposNome[i]).AsString();
        const unsigned nulos = NomesNulos(consulta);
        const RealEstendido valor = consulta.FieldByName(campoValor).AsFloat();

        const auto [onde, nova] = posicao.try_emplace(lida.chave, linhas.size());
        if (nova)
            linhas.push_back(std::move(lida));
        LinhaChave& linha = linhas[onde->second];
        if (linha.nulosSomados.test(nulos))
            continue;
        // A name the key's first row lacked comes from the lines that reach the name table.
        if (!nova)
            for (int i = 0; i < 4; ++i)
                if (!(nulos & (1u << i)) && linha.nomes[i].isEmpty())
                    linha.nomes[i] = consulta.FieldByName(CamposNome[i]).AsString();
        linha.nulosSomados.set(nulos);
        linha.soma += valor;
    }
    return linhas;
}

void IncluiLinha(TClientDataSet& CDS, std::int32_t Quadro, std::int32_t Seq, const QString& Titulo,
                 const LinhaChave& linha, Coluna coluna, double valor)
{
    CDS.Append();
    CDS.FieldByName("QUADRO").SetAsInteger(Quadro);
    CDS.FieldByName("SEQ").SetAsInteger(Seq);
    CDS.FieldByName("TITULO").SetAsString(Titulo);
    for (int i = 0; i < 6; ++i)
        CDS.FieldByName(CamposChave[i]).SetAsString(linha.chave[i]);
    for (int i = 0; i < 4; ++i)
        CDS.FieldByName(CamposNome[i]).SetAsString(linha.nomes[i]);
    for (int c = 0; c < NumeroColunas; ++c)
        CDS.FieldByName(Colunas[c].campo).SetAsFloat(c == coluna ? valor : 0.0);
    CDS.Post();
}

std::vector<Value> ValoresChave(std::int32_t Quadro, const Chave& chave)
{
    std::vector<Value> valores{Value(Quadro)};
    for (const QString& texto : chave)
        valores.emplace_back(texto);
    return valores;
}

void DefineCampos(TClientDataSet& CDS)
{
    CDS.AddFieldDef("QUADRO", FieldType::Integer);
    CDS.AddFieldDef("SEQ", FieldType::Integer);
    CDS.AddFieldDef("FUNCAO", FieldType::String, 3);
    CDS.AddFieldDef("SUBFUNCAO", FieldType::String, 3);
    CDS.AddFieldDef("FUNCAONOME", FieldType::String, 70);
    CDS.AddFieldDef("TITULO", FieldType::String, 255);
    CDS.AddFieldDef("FONGRUPO", FieldType::String, 3);
    CDS.AddFieldDef("FONGRUPODESC", FieldType::String, 70);
    CDS.AddFieldDef("VINGRUPO", FieldType::String, 3);
    CDS.AddFieldDef("VINCODIGO", FieldType::String, 3);
    CDS.AddFieldDef("VINCODIGONOME", FieldType::String, 70);
    CDS.AddFieldDef("CATEC", FieldType::String, 13);
    CDS.AddFieldDef("NOME", FieldType::String, 60);
    for (const DefinicaoColuna& coluna : Colunas)
        CDS.AddFieldDef(coluna.campo, FieldType::Float);
}

// A section's WHERE texts in column order; an empty one skips its column.
using WheresSecao = std::array<QString, NumeroColunas>;

// The command texts of a section's columns whose WHERE text is given, in column order.
std::vector<QString> ComandosSecao(const WheresSecao& wheres)
{
    std::vector<QString> comandos;
    for (int c = 0; c < NumeroColunas; ++c)
        if (!wheres[c].isEmpty())
            comandos.push_back(SelectColuna(Colunas[c]) + wheres[c] + QLatin1String(GroupByOrderBy));
    return comandos;
}

// Merges the results of a section's column queries, taken from `consultas` in column order.
void MesclaSecao3(std::int32_t Quadro, std::int32_t Seq, const QString& Titulo,
                  const WheresSecao& wheres, ConsultasEmLote& consultas,
                  TClientDataSet& CDS)
{
    for (int c = 0; c < NumeroColunas; ++c) {
        if (wheres[c].isEmpty())
            continue;
        const Coluna coluna = static_cast<Coluna>(c);
        const char* campo = Colunas[c].campo;
        TClientDataSet& consulta = consultas.AbreProxima();
        // The first column's keys are all new to the section; a later column's amount goes
        // into its key's row, or into a new row with zeros in the other columns.
        for (const LinhaChave& linha : LinhasPorChave(consulta, campo)) {
            const double valor = ValorNaUnidade(linha.soma, DivisorUnidade);
            const bool gravou = coluna != Inicial
                                && GravaNaLinhaDaChave(CDS, ChaveMescla,
                                                       ValoresChave(Quadro, linha.chave), campo,
                                                       valor);
            if (!gravou)
                IncluiLinha(CDS, Quadro, Seq, Titulo, linha, coluna, valor);
        }
    }
}

} // namespace

// ---- TEnsinoQ3 --------------------------------------------------------------------------

void TEnsinoQ3::GeraQuadro(TClientDataSet& CDS)
{
    VerificaDivisorUnidade(DivisorUnidade, 3);

    CDS.Close();
    if (CDS.FieldDefCount() == 0) {
        DefineCampos(CDS);
        CDS.CreateDataSet();
    }
    CDS.Open();

    WheresSecao secao1, secao2;
    for (int c = 0; c < NumeroColunas; ++c) {
        secao1[c] = WhereSecao1(static_cast<Coluna>(c));
        secao2[c] = WhereSecao2(static_cast<Coluna>(c));
    }
    // Both sections' ten queries at once, then merged section by section as they would run.
    std::vector<QString> comandos = ComandosSecao(secao1);
    for (QString& comando : ComandosSecao(secao2))
        comandos.push_back(std::move(comando));
    ConsultasEmLote consultas(std::move(comandos));

    GeraSecao(1, 1, QStringLiteral("FUNÇÃO: 10 - SAÚDE / SUBFUNÇÕES TÍPICAS DA SAÚDE"), secao1[0],
              secao1[1], secao1[2], secao1[3], secao1[4], CDS, &consultas);
    GeraSecao(2, 3, QStringLiteral("FUNÇÃO: 10 - SAÚDE / SUBFUNÇÕES ATÍPICAS DA SAÚDE"), secao2[0],
              secao2[1], secao2[2], secao2[3], secao2[4], CDS, &consultas);

    CDS.SetIndexFieldNames(ChaveMescla);
}

void TEnsinoQ3::GeraSecao(std::int32_t Quadro, std::int32_t Seq, const QString& Titulo,
                          const QString& SqlInicial, const QString& SqlAtualizado,
                          const QString& SqlEmpenhado, const QString& SqlLiquidado,
                          const QString& SqlPago, TClientDataSet& CDS,
                          ConsultasEmLote* consultas)
{
    CDS.Open();
    if (Quadro < 1 || Quadro > 4)
        return;

    const WheresSecao wheres{SqlInicial, SqlAtualizado, SqlEmpenhado, SqlLiquidado, SqlPago};
    std::optional<ConsultasEmLote> daSecao;
    if (!consultas)
        consultas = &daSecao.emplace(ComandosSecao(wheres));
    MesclaSecao3(Quadro, Seq, Titulo, wheres, *consultas, CDS);
}
