/*
 * Draws one page as an image cached at the current zoom, set off by a fixed margin, with an
 * optional translucent box drawn over it. Showing a page or changing the zoom drops the cached
 * image and resizes the widget; paintEvent draws the image again only when it is needed. sizeHint,
 * paintEvent and EmPixels all use the same scale and margin, so a box in millimetres lands on the
 * drawn page.
 */
#include "report/preview/VisorPagina.h"

#include "report/PintorPagina.h"

#include <QPainter>

namespace {
constexpr double kPontosPorPolegada = 96;
constexpr int kMargemPixels = 12;
} // namespace

VisorPagina::VisorPagina(QWidget* pai) : QWidget(pai)
{
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Dark);
}

double VisorPagina::PixelsPorMm() const { return kPontosPorPolegada * zoom_ / 25.4; }

void VisorPagina::MostraPagina(const PaginaRelatorio* pagina)
{
    pagina_ = pagina;
    // The highlight belongs to the previous page's text, so a new page starts without one.
    destaque_.reset();
    imagem_ = QImage();
    updateGeometry();
    adjustSize();
    update();
}

void VisorPagina::DefineZoom(double zoom)
{
    zoom_ = zoom;
    // The cached image was drawn at the old zoom; clearing it makes paintEvent draw it again.
    imagem_ = QImage();
    updateGeometry();
    adjustSize();
    update();
}

double VisorPagina::ZoomQueCabe(QSize espaco, bool soLargura) const
{
    if (!pagina_)
        return zoom_;
    // The scale at zoom 1, so the quotient is a zoom. For a 800-pixel-wide space and a 210 mm
    // page: (800 - 24 - 20) / (210 × 3.78) ≈ 0.95.
    const double pixelsPorMm = kPontosPorPolegada / 25.4;
    // Room for the margins and for a scroll bar's width.
    const double largura = (espaco.width() - 2 * kMargemPixels - 20) / (pagina_->tamanho.width() * pixelsPorMm);
    const double altura = (espaco.height() - 2 * kMargemPixels) / (pagina_->tamanho.height() * pixelsPorMm);
    return soLargura ? largura : std::min(largura, altura);
}

void VisorPagina::Destaca(std::optional<QRectF> caixaMm)
{
    destaque_ = caixaMm;
    update();
}

QRect VisorPagina::EmPixels(const QRectF& caixaMm) const
{
    const double escala = PixelsPorMm();
    return QRectF(kMargemPixels + caixaMm.x() * escala, kMargemPixels + caixaMm.y() * escala,
                  caixaMm.width() * escala, caixaMm.height() * escala)
        .toAlignedRect();
}

QSize VisorPagina::sizeHint() const
{
    if (!pagina_)
        return QSize(2 * kMargemPixels, 2 * kMargemPixels);
    return EmPixels(QRectF(QPointF(0, 0), pagina_->tamanho)).size() + QSize(2 * kMargemPixels, 2 * kMargemPixels);
}

void VisorPagina::paintEvent(QPaintEvent*)
{
    if (!pagina_)
        return;
    // The page is drawn only at the first paint after a page or zoom change; later paints reuse
    // the image.
    if (imagem_.isNull())
        imagem_ = ImagemDaPagina(*pagina_, kPontosPorPolegada * zoom_);
    QPainter pintor(this);
    pintor.drawImage(QPoint(kMargemPixels, kMargemPixels), imagem_);
    if (destaque_) {
        pintor.setPen(QPen(QColor(220, 120, 0), 1));
        pintor.setBrush(QColor(255, 220, 0, 90));
        pintor.drawRect(EmPixels(*destaque_));
    }
}
