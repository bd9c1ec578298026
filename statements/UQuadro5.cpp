#include "statements/UQuadro5.h"

#include "config/BaseDados.h"
#include "statements/UClasseEnsinoQuadro5.h"

QString UQuadro5::AnoExercicio;
TFrmQuadro5* FrmQuadro5 = nullptr;

namespace {
AparenciaQuadro AparenciaQuadro5()
{
    AparenciaQuadro aparencia;
    aparencia.legenda = QStringLiteral("QUADRO 5");
    aparencia.areaCliente = QSize(413, 284);
    aparencia.alturaTitulo = 29;
    aparencia.titulo = QStringLiteral("Aplicação dos Recursos Próprios em Saúde");
    aparencia.bordaRedimensionavel = true;
    return aparencia;
}
} // namespace

TFrmQuadro5::TFrmQuadro5(QWidget* parent)
    : TFrmQuadroBase(AparenciaQuadro5(), UQuadro5::AnoExercicio,
                     {UClasseEnsinoQuadro5::Exercicio, UClasseEnsinoQuadro5::DataIni,
                      UClasseEnsinoQuadro5::DataFim, UClasseEnsinoQuadro5::DivisorUnidade},
                     parent),
      Relatorio(cdsQ5A, cdsQ5B, cdsQ5C, dm->cdsCliente, dm->cdsLogo)
{
    setObjectName(QStringLiteral("FrmQuadro5"));
    LigaRelatorio();
}

TFrmQuadro5::~TFrmQuadro5()
{
    if (FrmQuadro5 == this)
        FrmQuadro5 = nullptr;
}

// Both checks before the wait window; the tables are emptied before the generators' work
// dataset is bound and the period stored.
QList<PassoImpressao> TFrmQuadro5::OrdemPassos() const
{
    using P = PassoImpressao;
    return {P::VerificaDatas,  P::VerificaUltimoLancamento, P::MostraAguarde,
            P::EsvaziaTabelas, P::PreparaGeracao,           P::GravaPeriodoUnidade,
            P::Gera,           P::LiberaAguarde,            P::LegendaPeriodo,
            P::Imprime};
}

// The parts run the Quadro 1 and Quadro 3 generators through the work dataset on the current
// year's connection.
void TFrmQuadro5::PreparaGeracao() { dm->sqlClasse.SetSQLConnection(&dm->Conexao); }

// Part C reads the revenue bases that part B has just left.
void TFrmQuadro5::Gera()
{
    TEnsinoQ5::GeraQuadroA(cdsQ5A);
    TEnsinoQ5::GeraQuadroB(cdsQ5B);
    TEnsinoQ5::GeraQuadroC(cdsQ5C);
}

QList<TClientDataSet*> TFrmQuadro5::TabelasLinhas() { return {&cdsQ5A, &cdsQ5B, &cdsQ5C}; }

QString TFrmQuadro5::TopicoAjuda() const { return QStringLiteral("::/IDH_Topic40.htm"); }
