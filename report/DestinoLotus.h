#pragma once
// The report as a DOS worksheet: Lotus 1-2-3 release 2 (.wk1) or Quattro Pro (.wq1). The cells
// are those of the workbook (GradePlanilha): texts as labels, amounts as numbers with two
// decimals and digit grouping, columns as wide as on paper. Texts are in code page 850, the
// DOS code page of Brazilian machines.

#include "report/GradePlanilha.h"

class DestinoLotus : public DestinoPaginas {
public:
    enum class Programa { Lotus123, QuattroPro };

    DestinoLotus(QString arquivo, Programa programa);
    void RecebePagina(const PaginaRelatorio& pagina) override;
    void Termina() override;

private:
    QString arquivo_;
    Programa programa_;
    GradePlanilha grade_;
};
