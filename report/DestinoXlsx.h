#pragma once
// An Excel workbook of one sheet: the texts of every page in rows and columns where they
// stand on paper, pages one under the other; amounts as numbers with their display format.
// Amounts whose boxes end on paper at one right edge form one column, wide enough for the
// widest of them; the texts over them (the column heads) share it (GradePlanilha).

#include "report/GradePlanilha.h"

class DestinoXlsx : public DestinoPaginas {
public:
    explicit DestinoXlsx(QString arquivo);
    void Inicia(const QString& nomeDocumento, int totalPaginas) override;
    void RecebePagina(const PaginaRelatorio& pagina) override;
    void Termina() override;

private:
    QString arquivo_;
    QString nomePlanilha_;
    GradePlanilha grade_;
};

// An Excel number format for a display format of the layouts ("#,0.00;-#,0.00").
QString FormatoExcel(const QString& formatoExibicao);
