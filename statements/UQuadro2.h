#pragma once
// The Quadro 2 window, "Relatório das Receitas Vinculadas da Saúde": a member of the statement
// window family that checks the last posting before it shows the wait window, refreshes no
// revenue code, and hands the Quadro 2 forecast basis to its generator.

#include "dataset/ClientDataSet.h"
#include "statements/RelatorioQuadro2.h"
#include "statements/TFrmQuadroBase.h"

namespace UQuadro2 {
// The fiscal year as the body's record holds it, read when a Quadro 2 window is shown.
extern QString AnoExercicio;
}

class TFrmQuadro2 : public TFrmQuadroBase {
    Q_OBJECT
public:
    // Needs the data module: the report prints its body's record and logo.
    explicit TFrmQuadro2(QWidget* parent = nullptr);
    ~TFrmQuadro2() override;   // clears FrmQuadro2 when it refers to this window

    TClientDataSet cdsQ2;          // the row table; the generator defines its fields
    RelatorioQuadro2 Relatorio;    // over cdsQ2

protected:
    QList<PassoImpressao> OrdemPassos() const override { return OrdemVerificaAntesDoAguarde(); }
    void Gera() override;
    QList<TClientDataSet*> TabelasLinhas() override;
    QString TopicoAjuda() const override;
    MolduraRelatorio& Moldura() override { return Relatorio; }
};

extern TFrmQuadro2* FrmQuadro2;
