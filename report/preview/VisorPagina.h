#pragma once
// Shows one generated page at a zoom, with an optional highlighted box (a found text).

#include "report/PaginaRelatorio.h"

#include <QImage>
#include <QWidget>
#include <optional>

class VisorPagina : public QWidget {
    Q_OBJECT
public:
    explicit VisorPagina(QWidget* pai = nullptr);

    void MostraPagina(const PaginaRelatorio* pagina);
    void DefineZoom(double zoom);   // 1: the paper's size at 96 dots per inch
    double Zoom() const { return zoom_; }
    // The zoom at which the page fits `espaco` (pixels): its width only, or all of it.
    double ZoomQueCabe(QSize espaco, bool soLargura) const;
    void Destaca(std::optional<QRectF> caixaMm);
    // Where a box of the page (mm) lands in the widget.
    QRect EmPixels(const QRectF& caixaMm) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    double PixelsPorMm() const;

    const PaginaRelatorio* pagina_ = nullptr;
    double zoom_ = 1;
    std::optional<QRectF> destaque_;
    QImage imagem_;   // the page drawn at the current zoom
};
