#include "statements/UQuadro2.h"

#include "config/BaseDados.h"
#include "statements/UClasseEnsinoQuadro2.h"

QString UQuadro2::AnoExercicio;
TFrmQuadro2* FrmQuadro2 = nullptr;

namespace {
AparenciaQuadro AparenciaQuadro2()
{
    AparenciaQuadro aparencia;
    aparencia.legenda = QStringLiteral("QUADRO 2");
    aparencia.areaCliente = QSize(428, 289);
    aparencia.alturaTitulo = 29;
    aparencia.titulo = QStringLiteral("Relatório das Receitas Vinculadas da Saúde");
    return aparencia;
}
} // namespace

TFrmQuadro2::TFrmQuadro2(QWidget* parent)
    : TFrmQuadroBase(AparenciaQuadro2(), UQuadro2::AnoExercicio, parent),
      Relatorio(cdsQ2, dm->cdsCliente, dm->cdsLogo)
{
    setObjectName(QStringLiteral("FrmQuadro2"));
    LigaRelatorio();
}

TFrmQuadro2::~TFrmQuadro2()
{
    if (FrmQuadro2 == this)
        FrmQuadro2 = nullptr;
}

// Both checks and the generator's variables come before the wait window.
QList<PassoImpressao> TFrmQuadro2::OrdemPassos() const
{
    using P = PassoImpressao;
    return {P::VerificaDatas,  P::VerificaUltimoLancamento, P::GravaPeriodoUnidade,
            P::MostraAguarde,  P::EsvaziaTabelas,           P::Gera,
            P::LiberaAguarde,  P::LegendaPeriodo,           P::Imprime};
}

void TFrmQuadro2::GravaExercicio(const QString& ano) { UClasseEnsinoQuadro2::Exercicio = ano; }

void TFrmQuadro2::GravaPeriodoUnidade(const QString& dataIni, const QString& dataFim,
                                      std::int32_t divisorUnidade)
{
    UClasseEnsinoQuadro2::DataIni = dataIni;
    UClasseEnsinoQuadro2::DataFim = dataFim;
    UClasseEnsinoQuadro2::DivisorUnidade = divisorUnidade;
}

void TFrmQuadro2::Gera() { TEnsinoQ2::GeraQuadro(cdsQ2, OpcaoQuadro2); }

void TFrmQuadro2::EsvaziaTabelas()
{
    if (cdsQ2.Active())
        cdsQ2.EmptyDataSet();
}

QString TFrmQuadro2::TopicoAjuda() const { return QStringLiteral("::/IDH_Topic10.htm"); }
