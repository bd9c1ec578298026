#pragma once
// The Quadro 1 window, "Receitas de Impostos": the family's first member, which runs every
// print step in order (the wait window before the last-posting check) and refreshes the
// numeric revenue codes before generating.

#include "dataset/ClientDataSet.h"
#include "statements/RelatorioQuadro1.h"
#include "statements/TFrmQuadroBase.h"

namespace UQuadro1 {
// The fiscal year as the body's record holds it, read when a Quadro 1 window is shown.
extern QString AnoExercicio;
}

class TFrmQuadro1 : public TFrmQuadroBase {
    Q_OBJECT
public:
    // Needs the data module: the report prints its body's record and logo.
    explicit TFrmQuadro1(QWidget* parent = nullptr);
    ~TFrmQuadro1() override;   // clears FrmQuadro1 when it refers to this window

    TClientDataSet cdsQ1;          // the row table; the generator defines its fields
    RelatorioQuadro1 Relatorio;    // over cdsQ1

protected:
    void PreparaGeracao() override;
    void Gera() override;
    QList<TClientDataSet*> TabelasLinhas() override;
    QString TopicoAjuda() const override;
    MolduraRelatorio& Moldura() override { return Relatorio; }
};

extern TFrmQuadro1* FrmQuadro1;
