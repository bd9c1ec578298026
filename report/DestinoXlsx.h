#pragma once
// An Excel workbook of one sheet: the texts of every page in rows and columns where they
// stand on paper, pages one under the other; amounts as numbers with their display format.
// Amounts whose boxes end on paper at one right edge form one column, wide enough for the
// widest of them; the texts over them (the column heads) share it.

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
        double inicio = 0;     // mm: the edges of the text's box
        double fim = 0;
        Alinhamento alinhamento = Alinhamento::Esquerda;
        QString texto;
        std::optional<double> numero;
        QString formato;
        bool negrito = false;
        int coluna = 0;
    };

    // Puts every cell in its column; the columns' widths in characters.
    std::vector<double> DistribuiColunas();

    QString arquivo_;
    QString nomePlanilha_;
    double larguraPapel_ = 0;
    int proximaLinha_ = 0;
    std::vector<Celula> celulas_;
};

// An Excel number format for a display format of the layouts ("#,0.00;-#,0.00").
QString FormatoExcel(const QString& formatoExibicao);
