#include "statements/UQuadro3.h"

#include "config/BaseDados.h"
#include "statements/UClasseEnsinoQuadro3.h"

QString UQuadro3::AnoExercicio;
TFrmQuadro3* FrmQuadro3 = nullptr;

namespace {
AparenciaQuadro AparenciaQuadro3()
{
    AparenciaQuadro aparencia;
    aparencia.legenda = QStringLiteral("QUADRO 3");
    aparencia.areaCliente = QSize(486, 308);
    aparencia.alturaTitulo = 45;
    aparencia.titulo = QStringLiteral("Despesas Orçamentárias com Recursos Próprios e Vinculados\n"
                                      "do Exercício e de Exercícios Anteriores");
    return aparencia;
}
} // namespace

TFrmQuadro3::TFrmQuadro3(QWidget* parent)
    : TFrmQuadroBase(AparenciaQuadro3(), UQuadro3::AnoExercicio, parent),
      Relatorio(cdsQ3, dm->cdsCliente, dm->cdsLogo)
{
    setObjectName(QStringLiteral("FrmQuadro3"));
    LigaRelatorio();
}

TFrmQuadro3::~TFrmQuadro3()
{
    if (FrmQuadro3 == this)
        FrmQuadro3 = nullptr;
}

// Both checks and the generator's variables come before the wait window.
QList<PassoImpressao> TFrmQuadro3::OrdemPassos() const
{
    using P = PassoImpressao;
    return {P::VerificaDatas,  P::VerificaUltimoLancamento, P::GravaPeriodoUnidade,
            P::MostraAguarde,  P::EsvaziaTabelas,           P::Gera,
            P::LiberaAguarde,  P::LegendaPeriodo,           P::Imprime};
}

void TFrmQuadro3::GravaExercicio(const QString& ano) { UClasseEnsinoQuadro3::Exercicio = ano; }

void TFrmQuadro3::GravaPeriodoUnidade(const QString& dataIni, const QString& dataFim,
                                      std::int32_t divisorUnidade)
{
    UClasseEnsinoQuadro3::DataIni = dataIni;
    UClasseEnsinoQuadro3::DataFim = dataFim;
    UClasseEnsinoQuadro3::DivisorUnidade = divisorUnidade;
}

void TFrmQuadro3::Gera() { TEnsinoQ3::GeraQuadro(cdsQ3); }

void TFrmQuadro3::EsvaziaTabelas()
{
    if (cdsQ3.Active())
        cdsQ3.EmptyDataSet();
}

QString TFrmQuadro3::TopicoAjuda() const { return QStringLiteral("::/IDH_Topic20.htm"); }
