#pragma once
// An Excel workbook of one sheet: the texts of every page in rows and columns where they
// stand on paper, pages one under the other; amounts as numbers with their display format.

#include "report/PaginaRelatorio.h"

class DestinoXlsx : public DestinoPaginas {
public:
    explicit DestinoXlsx(QString arquivo);
    void Inicia(const QString& nomeDocumento, int totalPaginas) override;
    void RecebePagina(const PaginaRelatorio& pagina) override;
    void Termina() override;

private:
    struct Celula {
        int linha = 0;
        double ancora = 0;     // mm: left edge, right edge or centre, as the text is aligned
        Alinhamento alinhamento = Alinhamento::Esquerda;
        QString texto;
        std::optional<double> numero;
        QString formato;
        bool negrito = false;
    };

    QString arquivo_;
    QString nomePlanilha_;
    double larguraPapel_ = 0;
    int proximaLinha_ = 0;
    std::vector<Celula> celulas_;
};

// An Excel number format for a display format of the layouts ("#,0.00;-#,0.00").
QString FormatoExcel(const QString& formatoExibicao);
