#pragma once
// A generated page as data: what to draw, where, in millimetres from the paper's top-left
// corner. Every output device (screen, printer, PDF, images, HTML, spreadsheet, text) renders
// these; nothing here depends on a device.

#include "report/FonteRelatorio.h"

#include <QImage>
#include <QRectF>
#include <optional>
#include <variant>
#include <vector>

enum class Alinhamento { Esquerda, Direita, Centro };

struct TextoPagina {
    QRectF caixa;
    QString texto;
    FonteRelatorio fonte;
    Alinhamento alinhamento = Alinhamento::Esquerda;
    bool recorta = true;              // kept within the box's width: a number by a smaller size, never cut
    std::optional<double> numero;     // the value, when the text shows a number
    QString formato;                  // its display format
    bool descricaoPagina = false;     // "Página n de m", filled when the page is complete
};

struct LinhaPagina {
    QPointF de;
    QPointF ate;
    double pesoPontos = 1;
    QColor cor = Qt::black;
};

struct RetanguloPagina {
    QRectF caixa;
    QColor preenchimento;            // invalid: not filled
    double contornoPontos = 0;       // 0: no outline
    QColor corContorno = Qt::black;
};

struct ImagemPagina {
    QRectF caixa;                    // where the image lands, already fitted
    QImage imagem;
};

using ElementoPagina = std::variant<TextoPagina, LinhaPagina, RetanguloPagina, ImagemPagina>;
using ElementosPagina = std::vector<ElementoPagina>;

// A group break of the body, for the preview's outline.
struct QuebraGrupo {
    int nivel = 0;        // 0 for the outermost group
    QString titulo;
    double topo = 0;      // mm
};

struct PaginaRelatorio {
    int numero = 0;
    int total = 0;
    QSizeF tamanho;       // mm
    ElementosPagina elementos;
    std::vector<QuebraGrupo> quebras;
};

// Receives the pages of one generation, one at a time, in order.
class DestinoPaginas {
public:
    virtual ~DestinoPaginas() = default;
    virtual void Inicia(const QString& /*nomeDocumento*/, int /*totalPaginas*/) {}
    virtual void RecebePagina(const PaginaRelatorio& pagina) = 0;
    virtual void Termina() {}
};

// Keeps every page of a generation (the preview shows them).
class ColecaoPaginas : public DestinoPaginas {
public:
    void Inicia(const QString&, int) override { paginas.clear(); }
    void RecebePagina(const PaginaRelatorio& pagina) override { paginas.push_back(pagina); }
    std::vector<PaginaRelatorio> paginas;
};
