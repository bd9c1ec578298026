#pragma once
// The texts of a report's pages laid out on the rows and columns of one worksheet, as every
// spreadsheet device writes them (Excel, Lotus 1-2-3, Quattro Pro): each line of a page a row,
// pages one under the other with a blank row between them, each text in the column where it
// stands on paper; amounts as numbers with their display format. Amounts whose boxes end on
// paper at one right edge form one column, wide enough for the widest of them; the texts over
// them (the column heads) share it.

#include "report/PaginaRelatorio.h"

class GradePlanilha {
public:
    struct Celula {
        int linha = 0;
        int coluna = 0;
        Alinhamento alinhamento = Alinhamento::Esquerda;
        QString texto;
        std::optional<double> numero;   // as the sheet stores it (see Armazenado)
        QString formato;                // the number's display format
        bool negrito = false;
    };
    struct Grade {
        std::vector<Celula> celulas;    // row by row, left to right
        std::vector<double> larguras;   // of the columns, in the characters spreadsheet programs measure them in
    };

    void Acrescenta(const PaginaRelatorio& pagina);
    // Puts every cell in its column.
    Grade Distribui() const;

private:
    struct Texto {
        Celula celula;          // its column not yet known
        double ancora = 0;      // mm: left edge, right edge or centre, as the text is aligned
        double inicio = 0;      // mm: the edges of the text's box
        double fim = 0;
    };

    double larguraPapel_ = 0;
    int proximaLinha_ = 0;
    std::vector<Texto> textos_;
};

// The decimals a display format shows ("#,0.00;-#,0.00": 2).
int CasasDecimais(const QString& formatoExibicao);

// An amount as a sheet stores it: rounded to what the report shows, and never to less than
// the cent, so that the cell holds the decimal figure (72320435.74), not the sum's binary noise.
double Armazenado(double numero, const QString& formatoExibicao);
