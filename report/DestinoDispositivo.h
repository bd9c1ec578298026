#pragma once
// Pages drawn on a paged device: a PDF writer or a printer.

#include "report/PaginaRelatorio.h"
#include "report/PintorPagina.h"

#include <QPageRanges>
#include <QPainter>
#include <memory>

class QPagedPaintDevice;

class DestinoDispositivo : public DestinoPaginas {
public:
    // `paginas`: the pages to draw (numbered from 1); empty: all. `erro`: the message of the
    // error raised when the device cannot be opened or does not finish the document.
    DestinoDispositivo(QPagedPaintDevice& dispositivo, QString erro, QPageRanges paginas = {});
    void RecebePagina(const PaginaRelatorio& pagina) override;
    void Termina() override;

private:
    QPagedPaintDevice& dispositivo_;
    QString erro_;
    QPageRanges paginas_;
    QPainter pintor_;
    std::unique_ptr<PintorPagina> desenhista_;
};
