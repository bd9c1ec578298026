/*
 * Binds the Quadro 3 window to the Quadro 3 generator. The base window runs the print steps in the
 * order that checks the last posting before the wait window. It writes the period and unit into
 * the four generator variables listed in the constructor, and Gera fills cdsQ3.
 */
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

// cdsQ3 is declared before Relatorio, so it is constructed first. The report is bound over it,
// together with the data module's body record and logo.
TFrmQuadro3::TFrmQuadro3(QWidget* parent)
    : TFrmQuadroBase(AparenciaQuadro3(), UQuadro3::AnoExercicio,
                     {UClasseEnsinoQuadro3::Exercicio, UClasseEnsinoQuadro3::DataIni,
                      UClasseEnsinoQuadro3::DataFim, UClasseEnsinoQuadro3::DivisorUnidade},
                     parent),
      Relatorio(cdsQ3, dm->cdsCliente, dm->cdsLogo)
{
    setObjectName(QStringLiteral("FrmQuadro3"));
    // Hooks the report into the base window's print flow once Relatorio exists.
    LigaRelatorio();
}

TFrmQuadro3::~TFrmQuadro3()
{
    if (FrmQuadro3 == this)
        FrmQuadro3 = nullptr;
}

void TFrmQuadro3::Gera() { TEnsinoQ3::GeraQuadro(cdsQ3); }

QList<TClientDataSet*> TFrmQuadro3::TabelasLinhas() { return {&cdsQ3}; }

QString TFrmQuadro3::TopicoAjuda() const { return QStringLiteral("::/IDH_Topic20.htm"); }
