/*
 * Binds the Quadro 2 window to the Quadro 2 generator. The base window runs the print steps,
 * checking the last posting first, and writes the period and unit into the four generator
 * variables listed in the constructor. Gera passes cdsQ2 together with the current OpcaoQuadro2
 * basis.
 */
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

// cdsQ2 is declared before Relatorio, so the report receives an already built table.
TFrmQuadro2::TFrmQuadro2(QWidget* parent)
    : TFrmQuadroBase(AparenciaQuadro2(), UQuadro2::AnoExercicio,
                     {UClasseEnsinoQuadro2::Exercicio, UClasseEnsinoQuadro2::DataIni,
                      UClasseEnsinoQuadro2::DataFim, UClasseEnsinoQuadro2::DivisorUnidade},
                     parent),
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

// OpcaoQuadro2 is read at each print, not when the window is built.
void TFrmQuadro2::Gera() { TEnsinoQ2::GeraQuadro(cdsQ2, OpcaoQuadro2); }

QList<TClientDataSet*> TFrmQuadro2::TabelasLinhas() { return {&cdsQ2}; }

QString TFrmQuadro2::TopicoAjuda() const { return QStringLiteral("::/IDH_Topic10.htm"); }
