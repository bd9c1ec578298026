/*
 * Draws each report page that passes the range filter onto a paged device. The painter is opened
 * on the first such page, and every later page starts with a new device page. Termina closes the
 * painter only if one was ever opened.
 */
#include "report/DestinoDispositivo.h"

#include "platform/Erro.h"

#include <QPagedPaintDevice>

DestinoDispositivo::DestinoDispositivo(QPagedPaintDevice& dispositivo, QString erro, QPageRanges paginas)
    : dispositivo_(dispositivo), erro_(std::move(erro)), paginas_(std::move(paginas))
{
}

void DestinoDispositivo::RecebePagina(const PaginaRelatorio& pagina)
{
    // An empty range lets every page through.
    if (!paginas_.isEmpty() && !paginas_.contains(pagina.numero))
        return;
    if (!desenhista_) {
        if (!pintor_.begin(&dispositivo_))
            throw Erro(erro_);
        // Device pixels per millimetre: logical dpi over 25.4, so 300 dpi gives about 11.8.
        desenhista_ = std::make_unique<PintorPagina>(pintor_, dispositivo_.logicalDpiX() / 25.4);
    } else {
        dispositivo_.newPage();
    }
    desenhista_->Desenha(pagina);
}

void DestinoDispositivo::Termina()
{
    // A document with no page drawn never began painting, so there is nothing to end.
    if (pintor_.isActive() && !pintor_.end())
        throw Erro(erro_);
}
