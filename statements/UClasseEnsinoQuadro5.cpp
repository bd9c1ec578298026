#include "statements/UClasseEnsinoQuadro5.h"

#include "config/Utilitarios.h"
#include "dataset/ClientDataSet.h"
#include "statements/UClasseEnsinoQuadro1.h"
#include "statements/UClasseEnsinoQuadro3.h"
#include "statements/RealEstendido.h"

#include <memory>
#include <optional>
#include <vector>

namespace UClasseEnsinoQuadro5 {
QString Exercicio;
QString DataIni;
QString DataFim;
std::int32_t DivisorUnidade = 0;
double BasePrevista = 0;
double BaseArrecadada = 0;
}

using namespace UClasseEnsinoQuadro5;

namespace {

// ---- The temporary tables ---------------------------------------------------------------

int tabelasTemporarias = 0;

// A table that one part run fills through another statement's generator and frees before it
// returns, also when that generator fails.
class TabelaTemporaria : public TClientDataSet {
public:
    TabelaTemporaria() { ++tabelasTemporarias; }
    ~TabelaTemporaria() override { --tabelasTemporarias; }
};

// ---- Arithmetic -------------------------------------------------------------------------

// Amounts are added in extended precision and each result is stored as a double, like every
// amount the statements compute.
double Soma(double a, double b)
{
    return static_cast<double>(static_cast<RealEstendido>(a) + b);
}

// ---- The row tables ---------------------------------------------------------------------

// Defines the part's fields and creates the table the first time it is used; a table that has
// definitions keeps them. Either way it ends open, with the rows it held.
void PreparaTabela(TClientDataSet& CDS, const std::vector<FieldDef>& campos)
{
    if (CDS.FieldDefCount() == 0) {
        for (const FieldDef& campo : campos)
            CDS.AddFieldDef(campo.name, campo.type, campo.size);
        CDS.CreateDataSet();
    }
    CDS.Open();
}

// ---- Another statement's run ------------------------------------------------------------

// Another statement's rows for this unit's year, period and unit, in a table of its own: the
// period is handed to that generator's unit (`exercicio`...) before `gera` runs.
std::unique_ptr<TClientDataSet> GeraOutroQuadro(QString& exercicio, QString& dataIni,
                                                QString& dataFim, std::int32_t& divisorUnidade,
                                                void (*gera)(TClientDataSet&))
{
    auto tabela = std::make_unique<TabelaTemporaria>();
    exercicio = Exercicio;
    dataIni = DataIni;
    dataFim = DataFim;
    divisorUnidade = DivisorUnidade;
    gera(*tabela);
    return tabela;
}

// ---- Parts A and B over Quadro 1 --------------------------------------------------------

std::unique_ptr<TClientDataSet> GeraQuadro1()
{
    return GeraOutroQuadro(UClasseEnsinoQuadro1::Exercicio, UClasseEnsinoQuadro1::DataIni,
                           UClasseEnsinoQuadro1::DataFim, UClasseEnsinoQuadro1::DivisorUnidade,
                           &TEnsinoQ1::GeraQuadro);
}

struct SomasReceita {
    double previsaoAtualizada = 0;
    double arrecadacao = 0;
};

// The updated forecast and the collection of the Quadro 1 rows numbered `seq` ("SEQ = 0002").
SomasReceita SomaLinhaQuadro1(TClientDataSet& quadro1, int seq)
{
    quadro1.SetFilter(QStringLiteral("SEQ = %1").arg(seq, 4, 10, QLatin1Char('0')));
    quadro1.SetFiltered(true);
    SomasReceita somas;
    for (quadro1.First(); !quadro1.Eof(); quadro1.Next()) {
        somas.previsaoAtualizada =
            Soma(somas.previsaoAtualizada, quadro1.FieldByName("PREV_ATUAL").AsFloat());
        somas.arrecadacao = Soma(somas.arrecadacao, quadro1.FieldByName("ACUMULADO").AsFloat());
    }
    return somas;
}

// 15 % of a revenue total, rounded to cents. The product by 15 and the quotient by 100 are
// taken in extended precision and only the quotient is stored as a double: that decides the
// half-cent cases, which are frequent (15 % of an amount in cents has three decimals).
double QuinzePorCento(double total)
{
    if (total == 0)
        return 0;
    const RealEstendido quociente = static_cast<RealEstendido>(total) * 15 / 100;
    return Arredonda(static_cast<double>(quociente), 2);
}

const QString kGrupoA = QStringLiteral("RECEITAS DE IMPOSTOS");
const QString kGrupoB = QStringLiteral("APLICAÇÃO MÍNIMA CONSTITUCIONAL");

// ---- Part C over Quadro 3 ---------------------------------------------------------------

std::unique_ptr<TClientDataSet> GeraQuadro3()
{
    return GeraOutroQuadro(UClasseEnsinoQuadro3::Exercicio, UClasseEnsinoQuadro3::DataIni,
                           UClasseEnsinoQuadro3::DataFim, UClasseEnsinoQuadro3::DivisorUnidade,
                           &TEnsinoQ3::GeraQuadro);
}

// Health spending from own resources: sources 01, 03 and 04, application groups 300 and 310,
// the typical health subfunctions and general administration (122), in either Quadro 3 section.
const QString kSelecaoDespesa = QStringLiteral(
    "   ((FONGRUPO='01' OR FONGRUPO='03' OR FONGRUPO ='04') AND ((VINGRUPO='300') OR (VINGRUPO='310')) "
    "AND (SUBFUNCAO='301' OR SUBFUNCAO='302' OR SUBFUNCAO='303' OR SUBFUNCAO='304' OR SUBFUNCAO='305' "
    "OR SUBFUNCAO='306' OR SUBFUNCAO='122')) ");

// The part of that spending in one economic category (retirements 3.1.90.01, pensions 3.1.90.03).
QString SelecaoDeducao(const char* categoria)
{
    return QStringLiteral(
               "   ((FONGRUPO='01' OR FONGRUPO='03' OR FONGRUPO ='04') AND (SUBFUNCAO='301' OR SUBFUNCAO='302' "
               "OR SUBFUNCAO='303' OR SUBFUNCAO='304' OR SUBFUNCAO='305' OR SUBFUNCAO='306' OR "
               "SUBFUNCAO='122') AND ((VINGRUPO='300') OR (VINGRUPO='310')) AND (CATEC='%1*'))")
        .arg(QLatin1String(categoria));
}

struct SomasDespesa {
    double atualizado = 0;
    double empenhado = 0;
    double liquidado = 0;
    double pago = 0;
};

SomasDespesa SomaSelecao(TClientDataSet& quadro3, const QString& filtro)
{
    quadro3.SetFilter(filtro);
    quadro3.SetFiltered(true);
    SomasDespesa somas;
    for (quadro3.First(); !quadro3.Eof(); quadro3.Next()) {
        somas.atualizado = Soma(somas.atualizado, quadro3.FieldByName("ATUALIZADO").AsFloat());
        somas.empenhado = Soma(somas.empenhado, quadro3.FieldByName("EMPENHADO").AsFloat());
        somas.liquidado = Soma(somas.liquidado, quadro3.FieldByName("LIQUIDADO").AsFloat());
        somas.pago = Soma(somas.pago, quadro3.FieldByName("PAGO").AsFloat());
    }
    return somas;
}

// The committed, liquidated and paid amounts of a part C row.
struct Execucao {
    double empenhado = 0;
    double liquidado = 0;
    double pago = 0;
};

// `valor` as a percentage of `base`, rounded to two decimals; null for a zero base.
void GravaPercentual(TField campo, double valor, double base)
{
    if (base == 0) {
        campo.Clear();
        return;
    }
    const RealEstendido percentual = static_cast<RealEstendido>(valor) / base * 100;
    campo.SetAsFloat(Arredonda(static_cast<double>(percentual), 2));
}

// Appends a part C row: each amount rounded, each percentage taken of the amount as given.
// Without an appropriation the row leaves DOTACAO and its percentage null.
void IncluiLinhaC(TClientDataSet& CDS, std::int32_t ordem, const char* subgrupo, const char* titulo,
                  std::optional<double> dotacao, const Execucao& execucao)
{
    CDS.Append();
    CDS.FieldByName("QUADRO").SetAsInteger(5);
    CDS.FieldByName("ORDEM").SetAsInteger(ordem);
    CDS.FieldByName("GRUPO").SetAsString(QStringLiteral("APURAÇÃO DA APLICAÇÃO"));
    CDS.FieldByName("SUBGRUPO").SetAsString(QString::fromUtf8(subgrupo));
    CDS.FieldByName("TITULO").SetAsString(QString::fromUtf8(titulo));
    if (dotacao) {
        CDS.FieldByName("DOTACAO").SetAsFloat(Arredonda(*dotacao, 2));
        GravaPercentual(CDS.FieldByName("DOTACAO_PER"), *dotacao, BasePrevista);
    } else {
        CDS.FieldByName("DOTACAO").Clear();
        CDS.FieldByName("DOTACAO_PER").Clear();
    }
    const std::pair<const char*, double> colunas[] = {
        {"EMPENHADO", execucao.empenhado}, {"LIQUIDADO", execucao.liquidado}, {"PAGO", execucao.pago}};
    for (const auto& [campo, valor] : colunas) {
        CDS.FieldByName(campo).SetAsFloat(Arredonda(valor, 2));
        GravaPercentual(CDS.FieldByName(QString::fromLatin1(campo) + "_PER"), valor, BaseArrecadada);
    }
    CDS.Post();
}

} // namespace

// ---- TEnsinoQ5 --------------------------------------------------------------------------

int TEnsinoQ5::TabelasTemporarias() { return tabelasTemporarias; }

void TEnsinoQ5::GeraQuadroA(TClientDataSet& CDS)
{
    PreparaTabela(CDS, {{"ORDEM", FieldType::Integer},
                        {"GRUPO", FieldType::String, 80},
                        {"SUBGRUPO", FieldType::String, 80},
                        {"TITULO", FieldType::String, 80},
                        {"VALOR1", FieldType::Float},
                        {"VALOR2", FieldType::Float}});
    const std::unique_ptr<TClientDataSet> quadro1 = GeraQuadro1();

    const struct {
        std::int32_t ordem;
        const char* titulo;
        int seq;
    } linhas[] = {
        {1, "Próprias", 2},
        {2, "Transferências da União", 31},
        {2, "Transferências do Estado", 40},
    };
    for (const auto& linha : linhas) {
        const SomasReceita somas = SomaLinhaQuadro1(*quadro1, linha.seq);
        CDS.Append();
        CDS.FieldByName("ORDEM").SetAsInteger(linha.ordem);
        CDS.FieldByName("GRUPO").SetAsString(kGrupoA);
        CDS.FieldByName("SUBGRUPO").SetAsString(QStringLiteral("RECEITAS"));
        CDS.FieldByName("TITULO").SetAsString(QString::fromUtf8(linha.titulo));
        CDS.FieldByName("VALOR1").SetAsFloat(Arredonda(somas.previsaoAtualizada, 2));
        CDS.FieldByName("VALOR2").SetAsFloat(Arredonda(somas.arrecadacao, 2));
        CDS.Post();
    }
}

void TEnsinoQ5::GeraQuadroB(TClientDataSet& CDS)
{
    PreparaTabela(CDS, {{"ORDEM", FieldType::Integer},
                        {"GRUPO", FieldType::String, 80},
                        {"COLUNA1", FieldType::String, 80},
                        {"COLUNA2", FieldType::String, 80},
                        {"VALOR1", FieldType::Float},
                        {"VALOR2", FieldType::Float}});
    const std::unique_ptr<TClientDataSet> quadro1 = GeraQuadro1();
    const SomasReceita total = SomaLinhaQuadro1(*quadro1, 50);

    BasePrevista = Arredonda(total.previsaoAtualizada, 2);
    BaseArrecadada = Arredonda(total.arrecadacao, 2);

    CDS.Append();
    CDS.FieldByName("ORDEM").SetAsInteger(1);
    CDS.FieldByName("GRUPO").SetAsString(kGrupoB);
    CDS.FieldByName("COLUNA1").SetAsString(QStringLiteral("Para o Exercício (Prev. Atualizada)"));
    CDS.FieldByName("COLUNA2").SetAsString(QStringLiteral("Até o Período (Arrecadação)"));
    CDS.FieldByName("VALOR1").SetAsFloat(QuinzePorCento(total.previsaoAtualizada));
    CDS.FieldByName("VALOR2").SetAsFloat(QuinzePorCento(total.arrecadacao));
    CDS.Post();
}

void TEnsinoQ5::GeraQuadroC(TClientDataSet& CDS)
{
    CDS.Close();
    PreparaTabela(CDS, {{"QUADRO", FieldType::Integer},
                        {"ORDEM", FieldType::Integer},
                        {"GRUPO", FieldType::String, 255},
                        {"SUBGRUPO", FieldType::String, 255},
                        {"TITULO", FieldType::String, 255},
                        {"DOTACAO", FieldType::Float},
                        {"DOTACAO_PER", FieldType::Float},
                        {"EMPENHADO", FieldType::Float},
                        {"EMPENHADO_PER", FieldType::Float},
                        {"LIQUIDADO", FieldType::Float},
                        {"LIQUIDADO_PER", FieldType::Float},
                        {"PAGO", FieldType::Float},
                        {"PAGO_PER", FieldType::Float}});
    const std::unique_ptr<TClientDataSet> quadro3 = GeraQuadro3();

    // The spending's percentages are taken of the unrounded sums.
    const SomasDespesa despesa = SomaSelecao(*quadro3, kSelecaoDespesa);
    IncluiLinhaC(CDS, 1, "DESPESAS", "DESP. TOTAL C/ REC. PRÓPRIOS", despesa.atualizado,
                 {despesa.empenhado, despesa.liquidado, despesa.pago});

    // Each deduction is the negated total of its rows (the same double as subtracting the rows
    // one by one from zero: rounding is symmetric); the net amount falls by it and is rounded
    // again after each deduction.
    Execucao liquida{Arredonda(despesa.empenhado, 2), Arredonda(despesa.liquidado, 2), Arredonda(despesa.pago, 2)};
    const struct {
        const char* titulo;
        const char* categoria;
    } deducoes[] = {
        {"(-) Despesas com Aposentadoras - (3190.01)", "3.1.90.01"},
        {"(-) Despesas com Pensões - (3190.03)", "3.1.90.03"},
    };
    for (const auto& deducao : deducoes) {
        const SomasDespesa selecionadas = SomaSelecao(*quadro3, SelecaoDeducao(deducao.categoria));
        const Execucao valor{-selecionadas.empenhado, -selecionadas.liquidado, -selecionadas.pago};
        IncluiLinhaC(CDS, 2, "DEDUÇÕES", deducao.titulo, std::nullopt, valor);
        liquida = {Arredonda(Soma(liquida.empenhado, valor.empenhado), 2),
                   Arredonda(Soma(liquida.liquidado, valor.liquidado), 2),
                   Arredonda(Soma(liquida.pago, valor.pago), 2)};
    }
    IncluiLinhaC(CDS, 2, "DESPESA LÍQUIDA", "DESPESA LÍQUIDA DA SAÚDE", std::nullopt, liquida);
}
