#include "statements/UClasseEnsinoQuadro5.h"

#include "config/Utilitarios.h"
#include "dataset/ClientDataSet.h"
#include "statements/UClasseEnsinoQuadro1.h"

#include <limits>
#include <memory>
#include <vector>

// The half-cent cases of the 15 % minimum are decided by 80-bit extended intermediates.
static_assert(std::numeric_limits<long double>::digits == 64, "long double must be the 80-bit extended type");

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

// Amounts are added in extended precision and the result stored as a double, as the
// statements have always added them.
double Soma(double a, double b)
{
    return static_cast<double>(static_cast<long double>(a) + b);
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

// ---- Parts A and B over Quadro 1 --------------------------------------------------------

// The Quadro 1 statement of this unit's period and unit, in a table of its own.
std::unique_ptr<TClientDataSet> GeraQuadro1()
{
    auto quadro1 = std::make_unique<TabelaTemporaria>();
    UClasseEnsinoQuadro1::Exercicio = Exercicio;
    UClasseEnsinoQuadro1::DataIni = DataIni;
    UClasseEnsinoQuadro1::DataFim = DataFim;
    UClasseEnsinoQuadro1::DivisorUnidade = DivisorUnidade;
    TEnsinoQ1::GeraQuadro(*quadro1);
    return quadro1;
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
    const long double quociente = static_cast<long double>(total) * 15 / 100;
    return Arredonda(static_cast<double>(quociente), 2);
}

const QString kGrupoA = QStringLiteral("RECEITAS DE IMPOSTOS");
const QString kGrupoB = QStringLiteral("APLICAÇÃO MÍNIMA CONSTITUCIONAL");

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
