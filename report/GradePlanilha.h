#pragma once
// The texts of a report's pages laid out on the rows and columns of one worksheet, as every
// spreadsheet device writes them (Excel, Lotus 1-2-3, Quattro Pro): each line of a page a row,
// pages one under the other with a blank row between them, each text in the column where it
// stands on paper; amounts as numbers with their display format.

#include "report/PaginaRelatorio.h"

class GradePlanilha {
public:
    struct Celula {
        int linha = 0;
        int coluna = 0;
        Alinhamento alinhamento = Alinhamento::Esquerda;
        QString texto;
        std::optional<double> numero;   // already as the sheet stores it (see Armazenado)
        QString formato;                // the number's display format
        bool negrito = false;
    };

    void Acrescenta(const PaginaRelatorio& pagina);

    // The cells, row by row.
    std::vector<Celula> Celulas() const;
    // The width of each column, in the characters spreadsheet programs measure columns in.
    std::vector<double> LargurasColunas() const;

private:
    // Where columns start and end on paper, in mm.
    std::vector<double> Bordas() const;

    double larguraPapel_ = 0;
    int proximaLinha_ = 0;
    // Each cell, its column not yet assigned, with its anchor on paper (mm): the text's left
    // edge, right edge or centre, as it is aligned.
    std::vector<std::pair<Celula, double>> celulas_;
};

// The decimals a display format shows ("#,0.00;-#,0.00": 2).
int CasasDecimais(const QString& formatoExibicao);

// An amount as a sheet stores it: rounded to what the report shows, and never to less than
// the cent, so that the cell holds the decimal figure (72320435.74), not the sum's binary noise.
double Armazenado(double numero, const QString& formatoExibicao);
