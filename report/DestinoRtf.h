#pragma once
// The report as rich text (RTF) that a word processor edits: every text stays text, each line
// of a page a table row whose cells stand where the texts stand on paper, so every figure keeps
// its column; rules and boxes are drawing shapes and pictures PNG shapes at 96 pixels per inch,
// placed on the page as on paper. Default font Arial 10 pt, black; a page of the document for
// each page of the report.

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
    struct Celula {
        double esquerda = 0;   // mm from the paper's left edge
        double direita = 0;
        QByteArray conteudo;   // RTF of the text with its character formatting; empty: a gap
        Alinhamento alinhamento = Alinhamento::Esquerda;
    };
    struct Linha {
        double topo = 0;       // mm from the paper's top edge
        double altura = 0;     // of its tallest text
        std::vector<Celula> celulas;
    };
    struct Pagina {
        std::vector<Linha> linhas;
        QByteArray formas;     // the page's rules, boxes and pictures
    };

    int Fonte(const QString& familia);
    int Cor(const QColor& cor);
    QByteArray Texto(const TextoPagina& texto);
    QByteArray Formas(const PaginaRelatorio& pagina);
    QByteArray Corpo(const Pagina& pagina, double margemEsquerda, double margemSuperior) const;

    QString arquivo_;
    QString titulo_;
    QSizeF papel_;
    QStringList fontes_;          // faces of the font table, Arial first
    std::vector<QColor> cores_;   // colours of the colour table, black first
    std::vector<Pagina> paginas_;
    int formasCriadas_ = 0;
};
