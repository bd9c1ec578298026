#pragma once
// The report as rich text (RTF) that a word processor edits: every text stays text, each line
// of a page a table row of exact height (lines so close that one reaches into the next share
// one) whose cells stand where the texts stand on paper, so every figure keeps its column; each
// text in the face and size it is drawn in on paper (a figure narrowed to its box included), at
// its place to a fraction of a point. Rules and boxes are drawing shapes and pictures PNG shapes
// at 96 pixels per inch, placed on the page as on paper. Default font Arial 10 pt, black; a page
// of the document, a section of its own with the page's paper size and orientation, for each page
// of the report. A report of no page is a document of one empty A4 page.

#include "report/PaginaRelatorio.h"

#include <QByteArray>
#include <QStringList>

class DestinoRtf : public DestinoPaginas {
public:
    explicit DestinoRtf(QString arquivo);
    void Inicia(const QString& nomeDocumento, int totalPaginas) override;
    void RecebePagina(const PaginaRelatorio& pagina) override;
    void Termina() override;

private:
    // A text as drawn on paper, blanks around it left out: a word processor gives them widths of
    // its own.
    struct TextoLinha {
        double esquerda = 0;   // mm from the paper's left edge
        double direita = 0;
        double topo = 0;       // mm from the paper's top edge to the top of its line
        double altura = 0;     // mm of a line of the face and size it is drawn in
        QByteArray conteudo;   // RTF of the text with its character formatting
        Alinhamento alinhamento = Alinhamento::Esquerda;
    };
    // Texts of a row whose extents overlap across: one cell, a paragraph each, top to bottom.
    struct Coluna {
        double esquerda = 0;
        double direita = 0;
        std::vector<TextoLinha> textos;
    };
    // A line of the page, or lines so close that one reaches below the top of the next.
    struct Faixa {
        double topo = 0;
        double fundo = 0;      // the bottom of its lowest text
        std::vector<Coluna> colunas;   // from left to right
    };
    struct Pagina {
        QSizeF papel;              // mm
        std::vector<Faixa> faixas;
        QByteArray formasAtras;    // the page's filled boxes, behind its texts
        QByteArray formasFrente;   // its rules, outlines and pictures
    };

    int Fonte(const QString& familia);
    int Cor(const QColor& cor);
    TextoLinha Texto(const TextoPagina& texto);
    // The page's shapes behind its texts (filled boxes), or the others.
    QByteArray Formas(const PaginaRelatorio& pagina, bool atras);
    // The margins of the pages of one paper size, in mm, that leave their texts where they
    // stand on paper.
    struct Margens {
        double esquerda = 0;
        double direita = 0;
        double topo = 0;
        double fundo = 0;
    };
    Margens MargensDoPapel(const QSizeF& papel) const;
    // A page of the document: the section's paper and margins, then the page's rows.
    QByteArray Corpo(const Pagina& pagina, const Margens& margens, bool comCabecalho) const;

    QString arquivo_;
    QString titulo_;
    QStringList fontes_;          // faces of the font table, Arial first
    std::vector<QColor> cores_;   // colours of the colour table, black first
    std::vector<Pagina> paginas_;
    int formasCriadas_ = 0;
};
