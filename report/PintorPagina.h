#pragma once
// Draws generated pages with a QPainter: on the screen, the printer, PDF files and images.

#include "report/PaginaRelatorio.h"

#include <QFont>
#include <QFontMetricsF>

class QPainter;

class PintorPagina {
public:
    // The painter's origin lies at the paper's top-left corner; `pixelsPorMm` is the scale of
    // its device. Fonts are sized in points, through the device's resolution.
    PintorPagina(QPainter& pintor, double pixelsPorMm);
    void Desenha(const PaginaRelatorio& pagina);

private:
    struct FonteMedida {
        FonteRelatorio fonte;
        QFont qfont;
        QFontMetricsF metricas;
    };
    const FonteMedida& Fonte(const FonteRelatorio& fonte);
    void Desenha(const TextoPagina& texto);
    void Desenha(const LinhaPagina& linha);
    void Desenha(const RetanguloPagina& retangulo);
    void Desenha(const ImagemPagina& imagem);
    QRectF EmPixels(const QRectF& mm) const;

    QPainter& pintor_;
    double escala_;
    std::vector<FonteMedida> fontes_;
    const FonteMedida* fonteAtual_ = nullptr;
};

// A page as an image of `pontosPorPolegada`, white background.
QImage ImagemDaPagina(const PaginaRelatorio& pagina, double pontosPorPolegada);
