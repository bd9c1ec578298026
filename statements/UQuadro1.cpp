#include "statements/UQuadro1.h"

#include "config/BaseDados.h"
#include "statements/UClasseEnsinoQuadro1.h"

QString UQuadro1::AnoExercicio;
TFrmQuadro1* FrmQuadro1 = nullptr;

namespace {
AparenciaQuadro AparenciaQuadro1()
{
    AparenciaQuadro aparencia;
    aparencia.legenda = QStringLiteral("QUADRO 1");
    aparencia.areaCliente = QSize(393, 310);
    aparencia.alturaTitulo = 44;
    aparencia.titulo =
        QStringLiteral("Receitas de Impostos\nBase de Cálculo para Aplicação em Saúde");
    return aparencia;
}
} // namespace

TFrmQuadro1::TFrmQuadro1(QWidget* parent)
    : TFrmQuadroBase(AparenciaQuadro1(), UQuadro1::AnoExercicio, parent),
      Relatorio(cdsQ1, dm->cdsCliente, dm->cdsLogo)
{
    setObjectName(QStringLiteral("FrmQuadro1"));
    LigaRelatorio();
}

TFrmQuadro1::~TFrmQuadro1()
{
    if (FrmQuadro1 == this)
        FrmQuadro1 = nullptr;
}

void TFrmQuadro1::PreparaGeracao() { UClasseEnsinoQuadro1::AtualizaCodigosNumericosReceita(); }

void TFrmQuadro1::GravaExercicio(const QString& ano) { UClasseEnsinoQuadro1::Exercicio = ano; }

void TFrmQuadro1::GravaPeriodoUnidade(const QString& dataIni, const QString& dataFim,
                                      std::int32_t divisorUnidade)
{
    UClasseEnsinoQuadro1::DataIni = dataIni;
    UClasseEnsinoQuadro1::DataFim = dataFim;
    UClasseEnsinoQuadro1::DivisorUnidade = divisorUnidade;
}

void TFrmQuadro1::Gera() { TEnsinoQ1::GeraQuadro(cdsQ1); }

void TFrmQuadro1::EsvaziaTabelas()
{
    if (cdsQ1.Active())
        cdsQ1.EmptyDataSet();
}

QString TFrmQuadro1::TopicoAjuda() const { return QStringLiteral("::/IDH_Topic2130.htm"); }
