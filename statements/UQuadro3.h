#pragma once
// The Quadro 3 window, "Despesas Orçamentárias com Recursos Próprios e Vinculados do Exercício
// e de Exercícios Anteriores": a member of the statement window family that checks the last
// posting and writes the period into the generator unit before it shows the wait window, and
// refreshes no revenue code.

#include "dataset/ClientDataSet.h"
#include "statements/RelatorioQuadro3.h"
#include "statements/TFrmQuadroBase.h"

namespace UQuadro3 {
// The fiscal year as the body's record holds it, read when a Quadro 3 window is shown.
extern QString AnoExercicio;
}

class TFrmQuadro3 : public TFrmQuadroBase {
    Q_OBJECT
public:
    // Needs the data module: the report prints its body's record and logo.
    explicit TFrmQuadro3(QWidget* parent = nullptr);
    ~TFrmQuadro3() override;   // clears FrmQuadro3 when it refers to this window

    TClientDataSet cdsQ3;          // the row table; the generator defines its fields
    RelatorioQuadro3 Relatorio;    // over cdsQ3

protected:
    QList<PassoImpressao> OrdemPassos() const override { return OrdemVerificaAntesDoAguarde(); }
    void Gera() override;
    QList<TClientDataSet*> TabelasLinhas() override;
    QString TopicoAjuda() const override;
    MolduraRelatorio& Moldura() override { return Relatorio; }
};

extern TFrmQuadro3* FrmQuadro3;
