#pragma once
// The Quadro 5 window, "Aplicação dos Recursos Próprios em Saúde": a member of the statement
// window family with a sizeable border, which checks the last posting before it shows the wait
// window and runs the three parts of Quadro 5 into three row tables, printed by one report.

#include "dataset/ClientDataSet.h"
#include "statements/RelatorioQuadro5.h"
#include "statements/TFrmQuadroBase.h"

namespace UQuadro5 {
// The fiscal year as the body's record holds it, read when a Quadro 5 window is shown.
extern QString AnoExercicio;
}

class TFrmQuadro5 : public TFrmQuadroBase {
    Q_OBJECT
public:
    // Needs the data module: the report prints its body's record and logo.
    explicit TFrmQuadro5(QWidget* parent = nullptr);
    ~TFrmQuadro5() override;   // clears FrmQuadro5 when it refers to this window

    // The row tables of parts A, B and C; the parts define their fields on the first print.
    TClientDataSet cdsQ5A;
    TClientDataSet cdsQ5B;
    TClientDataSet cdsQ5C;
    RelatorioQuadro5 Relatorio;    // part C the main body, A and B its sub-reports

protected:
    QList<PassoImpressao> OrdemPassos() const override;
    void PreparaGeracao() override;
    void Gera() override;
    QList<TClientDataSet*> TabelasLinhas() override;
    QString TopicoAjuda() const override;
    MolduraRelatorio& Moldura() override { return Relatorio; }
};

extern TFrmQuadro5* FrmQuadro5;
