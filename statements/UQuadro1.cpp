/*
 * Binds the Quadro 1 window to the Quadro 1 generator. The base window runs the print steps and
 * stores the period and unit into the four generator variables listed in the constructor. These
 * overrides supply the revenue-code refresh, the generation into cdsQ1 and the help topic.
 */
#include "statements/UQuadro1.h"

#include "config/BaseDados.h"
#include "statements/UClasseEnsinoQuadro1.h"

QString UQuadro1::AnoExercicio;
TFrmQuadro1* FrmQuadro1 = nullptr;

namespace {
// Caption, client size, title height and the two-line title handed to the base window.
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

// cdsQ1 is declared before Relatorio, so it is built first. Reordering those members would hand
// the report an unbuilt table.
TFrmQuadro1::TFrmQuadro1(QWidget* parent)
    : TFrmQuadroBase(AparenciaQuadro1(), UQuadro1::AnoExercicio,
                     {UClasseEnsinoQuadro1::Exercicio, UClasseEnsinoQuadro1::DataIni,
                      UClasseEnsinoQuadro1::DataFim, UClasseEnsinoQuadro1::DivisorUnidade},
                     parent),
      Relatorio(cdsQ1, dm->cdsCliente, dm->cdsLogo)
{
    setObjectName(QStringLiteral("FrmQuadro1"));
    // Hooks the report into the base window's print flow once Relatorio exists.
    LigaRelatorio();
}

TFrmQuadro1::~TFrmQuadro1()
{
    if (FrmQuadro1 == this)
        FrmQuadro1 = nullptr;
}

// Runs as the PreparaGeracao step, before Gera, in the base window's step order.
void TFrmQuadro1::PreparaGeracao() { UClasseEnsinoQuadro1::AtualizaCodigosNumericosReceita(); }

void TFrmQuadro1::Gera() { TEnsinoQ1::GeraQuadro(cdsQ1); }

QList<TClientDataSet*> TFrmQuadro1::TabelasLinhas() { return {&cdsQ1}; }

QString TFrmQuadro1::TopicoAjuda() const { return QStringLiteral("::/IDH_Topic2130.htm"); }
