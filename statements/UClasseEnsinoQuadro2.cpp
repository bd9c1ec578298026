#include "statements/UClasseEnsinoQuadro2.h"

#include "dataset/ClientDataSet.h"
#include "statements/MesclaSecao.h"

#include <array>

namespace UClasseEnsinoQuadro2 {
QString Exercicio;
QString DataIni;
QString DataFim;
std::int32_t DivisorUnidade = 0;
}

using namespace UClasseEnsinoQuadro2;
using namespace MesclaSecao;

namespace {

// ---- The queries ------------------------------------------------------------------------
// Every run of blanks below belongs to the command texts and is kept as it is.

const QString SelectInicio = QStringLiteral(
    "SELECT P.FONGRUPO, F.FONGRUPODESC, P.VINGRUPO, P.VINCODIGO, V.VINCODIGONOME, P.CODRE, "
    "R.NOMRE, CAST(COALESCE(");
const QString SelectValor = QStringLiteral(",0) AS NUMERIC(14,2)) AS ");
const QString From = QStringLiteral(
    " FROM CONDIA_TCE P LEFT JOIN FONGRUPO F ON F.FONGRUPO  = P.FONGRUPO LEFT JOIN VINCODIGO V "
    "ON V.VINGRUPO = P.VINGRUPO AND V.VINCODIGO = P.VINCODIGO LEFT JOIN RECTAB R ON "
    "R.CODRENUMERO = (P.CODRE||'00') ");
const QString GroupBy = QStringLiteral(
    "GROUP BY P.FONGRUPO, F.FONGRUPODESC, P.VINGRUPO, P.VINCODIGO, V.VINCODIGONOME, P.CODRE, "
    "R.NOMRE ");
const QString OrderBy = QStringLiteral(
    "ORDER BY P.FONGRUPO, F.FONGRUPODESC, P.VINGRUPO, P.VINCODIGO, V.VINCODIGONOME, P.CODRE, "
    "R.NOMRE");

// Budget accounts (forecasts) are debit minus credit, realisations credit minus debit.
const char* const DebitoMenosCredito = "SUM(P.DEBIT)-SUM(P.CREDI)";
const char* const CreditoMenosDebito = "SUM(P.CREDI)-SUM(P.DEBIT)";

// The start of a WHERE text, up to the period end.
const char* const WhereDataSecao1Previsao = "WHERE      (P.DATAE <= ";
const char* const WhereData = "WHERE (P.DATAE <= ";
const char* const FechaData = ") ";

const char* const ContasPrevInicial = " AND (P.BALCO LIKE '52111%') ";
const char* const ContasPrevAtualizada = " AND (P.BALCO LIKE '521%') ";
// The revenue codes of the transfers earmarked for health, by prefix.
const char* const CodigosTransferencias =
    " AND ((P.CODRE LIKE '11211700%') OR (P.CODRE LIKE '160005%')   OR (P.CODRE LIKE "
    "'17213300%') OR (P.CODRE LIKE '17223300%') OR "
    "      (P.CODRE LIKE '17230100%') OR (P.CODRE LIKE '17610100%') OR (P.CODRE LIKE "
    "'17620100%') OR (P.CODRE LIKE '17630100%') OR "
    "      (P.CODRE LIKE '19113500%') OR (P.CODRE LIKE '19133500%') OR (P.CODRE LIKE "
    "'24210100%') OR (P.CODRE LIKE '24220100%') OR "
    "      (P.CODRE LIKE '24230100%') OR (P.CODRE LIKE '24710100%') OR (P.CODRE LIKE "
    "'24720100%') OR (P.CODRE LIKE '24730100%')) ";
const char* const FontesVinculadas = " AND (P.FONGRUPO IN ('02','05')) ";
const char* const ContasArrecadacao = " AND  (P.BALCO LIKE '6212%') ";
// The health application groups, without the own resources (310) and the financial
// investments (311): the income of the latter is the second section's, and counting it here
// too would show it under the transfers.
const char* const GruposAplicacaoTransferencias =
    " AND  ((P.VINGRUPO LIKE '3%') AND (P.VINGRUPO NOT LIKE '310%') AND (P.VINGRUPO NOT LIKE "
    "'311%')) ";
const char* const SemFontes06e07 = " AND  (NOT P.FONGRUPO IN ('06','07')) ";

// The second section takes the two revenue codes themselves: LIKE without a wildcard.
const char* const AplicacoesPrevInicial =
    ") AND (P.BALCO LIKE '52111%') AND (P.FONGRUPO IN ('02','05')) AND ((P.CODRE LIKE "
    "'13250103') OR (P.CODRE LIKE '13250106')) ";
const char* const AplicacoesPrevAtualizada =
    ") AND (P.BALCO LIKE '521%')  AND (P.FONGRUPO IN ('02','05')) AND ((P.CODRE LIKE "
    "'13250103') OR (P.CODRE LIKE '13250106')) ";
const char* const AplicacoesArrecadacao =
    ") AND (NOT P.FONGRUPO IN ('06','07')) AND (P.BALCO LIKE '6212%') AND (P.VINGRUPO LIKE "
    "'311%') ";

// A WHERE text: its start, the period end, and the rest of its pieces.
QString TextoWhere(const char* inicio, std::initializer_list<const char*> pecas)
{
    QString texto = QLatin1String(inicio) + DataFim;
    for (const char* peca : pecas)
        texto += QLatin1String(peca);
    return texto;
}

// ---- The row table ----------------------------------------------------------------------

// The three money columns of a row and the query pass that fills each.
enum Coluna { PrevInicial, PrevAtual, Acumulado };

struct Passagem {
    const char* campo;       // of the row table
    const char* diferenca;   // the summed amount
    const char* alias;       // the query's money column
};

const Passagem Passagens[3] = {
    {"PREV_INICIAL", DebitoMenosCredito, "PREVISAO"},
    {"PREV_ATUAL", DebitoMenosCredito, "ATUALIZADO"},
    {"ACUMULADO", CreditoMenosDebito, "ACUMULADO"},
};

QString Consulta(const Passagem& passagem, const QString& where)
{
    return SelectInicio + QLatin1String(passagem.diferenca) + SelectValor + '"'
           + QLatin1String(passagem.alias) + '"' + From + where + GroupBy + OrderBy;
}

// The columns a row takes from a result row, besides the section and the amounts.
const char* const ColunasTexto[] = {"FONGRUPO", "FONGRUPODESC", "VINGRUPO", "VINCODIGO",
                                    "VINCODIGONOME", "CODRE", "NOMRE"};

// A row is one revenue code under one source group and application code within its section.
// The section belongs to the key: a row of one section never receives another's amounts.
const QString ChaveMescla = QStringLiteral("QUADRO;SEQ;FONGRUPO;VINGRUPO;VINCODIGO;CODRE");

void DefineCampos(TClientDataSet& CDS)
{
    CDS.AddFieldDef("QUADRO", FieldType::Integer);
    CDS.AddFieldDef("SEQ", FieldType::Integer);
    CDS.AddFieldDef("TITULO", FieldType::String, 255);
    CDS.AddFieldDef("FONGRUPO", FieldType::String, 3);
    CDS.AddFieldDef("FONGRUPODESC", FieldType::String, 70);
    CDS.AddFieldDef("VINGRUPO", FieldType::String, 3);
    CDS.AddFieldDef("VINCODIGO", FieldType::String, 3);
    CDS.AddFieldDef("VINCODIGONOME", FieldType::String, 70);
    CDS.AddFieldDef("CODRE", FieldType::String, 13);
    CDS.AddFieldDef("NOMRE", FieldType::String, 60);
    CDS.AddFieldDef("PREV_INICIAL", FieldType::Float);
    CDS.AddFieldDef("PREV_ATUAL", FieldType::Float);
    CDS.AddFieldDef("ACUMULADO", FieldType::Float);
    CDS.CreateDataSet();
}

// Runs one pass and merges its rows: the amount goes into `coluna` of the section's row of
// the same key, or into a new row with zeros in the other money columns. A key that the query
// returns more than once (a revenue code with two names in RECTAB) keeps the first name and
// its amount once.
void MesclaPassagem(TClientDataSet& CDS, std::int32_t Quadro, std::int32_t Seq,
                    const QString& Titulo, Coluna coluna, TClientDataSet& consulta)
{
    const Passagem& passagem = Passagens[coluna];
    for (consulta.First(); !consulta.Eof(); consulta.Next()) {
        const double valor =
            ValorNaUnidade(consulta.FieldByName(passagem.alias).AsFloat(), DivisorUnidade);
        const std::vector<Value> chave = {
            Value(Quadro), Value(Seq), Value(consulta.FieldByName("FONGRUPO").AsString()),
            Value(consulta.FieldByName("VINGRUPO").AsString()),
            Value(consulta.FieldByName("VINCODIGO").AsString()),
            Value(consulta.FieldByName("CODRE").AsString())};
        if (GravaNaLinhaDaChave(CDS, ChaveMescla, chave, passagem.campo, valor))
            continue;
        CDS.Append();
        CDS.FieldByName("QUADRO").SetAsInteger(Quadro);
        CDS.FieldByName("SEQ").SetAsInteger(Seq);
        CDS.FieldByName("TITULO").SetAsString(Titulo);
        for (const char* campo : ColunasTexto)
            CDS.FieldByName(campo).SetAsString(consulta.FieldByName(campo).AsString());
        for (const Passagem& outra : Passagens)
            CDS.FieldByName(outra.campo).SetAsFloat(&outra == &passagem ? valor : 0);
        CDS.Post();
    }
}

// A section's WHERE texts of the initial forecast, the updated forecast and the collection.
using WheresSecao = std::array<QString, 3>;

void AcrescentaComandos(std::vector<QString>& comandos, const WheresSecao& wheres)
{
    for (int c = 0; c < 3; ++c)
        comandos.push_back(Consulta(Passagens[c], wheres[c]));
}

} // namespace

// ---- TEnsinoQ2 --------------------------------------------------------------------------

void TEnsinoQ2::GeraQuadro(TClientDataSet& CDS, const QString& /*tipo*/)
{
    VerificaDivisorUnidade(DivisorUnidade, 2);

    CDS.Close();
    if (CDS.FieldDefCount() == 0)
        DefineCampos(CDS);
    CDS.Open();

    const WheresSecao transferencias{
        TextoWhere(WhereDataSecao1Previsao,
                   {FechaData, ContasPrevInicial, CodigosTransferencias, FontesVinculadas}),
        TextoWhere(WhereDataSecao1Previsao,
                   {FechaData, ContasPrevAtualizada, CodigosTransferencias, FontesVinculadas}),
        TextoWhere(WhereData,
                   {FechaData, ContasArrecadacao, GruposAplicacaoTransferencias, SemFontes06e07})};
    const WheresSecao aplicacoes{TextoWhere(WhereData, {AplicacoesPrevInicial}),
                                 TextoWhere(WhereData, {AplicacoesPrevAtualizada}),
                                 TextoWhere(WhereData, {AplicacoesArrecadacao})};
    // Both sections' six queries at once, then merged section by section as they would run.
    std::vector<QString> comandos;
    AcrescentaComandos(comandos, transferencias);
    AcrescentaComandos(comandos, aplicacoes);
    ConsultasEmLote consultas(std::move(comandos));
    GeraSecao(1, 1, QStringLiteral("TRANSFERÊNCIAS"), consultas, CDS);
    GeraSecao(1, 2, QStringLiteral("APLICAÇÕES FINANCEIRAS"), consultas, CDS);

    CDS.SetIndexFieldNames("QUADRO;SEQ;FONGRUPO;VINGRUPO;VINCODIGO;CODRE");
    CDS.Open();
}

void TEnsinoQ2::GeraSecao(std::int32_t Quadro, std::int32_t Seq, const QString& Titulo,
                          ConsultasEmLote& consultas, TClientDataSet& CDS)
{
    CDS.Open();
    for (Coluna coluna : {PrevInicial, PrevAtual, Acumulado})
        MesclaPassagem(CDS, Quadro, Seq, Titulo, coluna, consultas.AbreProxima());
}
