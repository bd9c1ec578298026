/*
 * Holds a report's paper settings and hands generation to GeraRelatorio.
 */
#include "report/Relatorio.h"

#include "report/GeradorRelatorio.h"

Relatorio::Relatorio()
    : cabecalhoPagina(QStringLiteral("CabecalhoPagina")), rodapePagina(QStringLiteral("RodapePagina"))
{
}

QSizeF Relatorio::TamanhoPapel() const
{
    const QSizeF retrato = papel.size(QPageSize::Millimeter);
    // A4 is 210×297 mm upright and becomes 297×210 in landscape.
    return orientacao == QPageLayout::Landscape ? retrato.transposed() : retrato;
}

QPageLayout Relatorio::LayoutPapel() const { return QPageLayout(papel, orientacao, QMarginsF()); }

double Relatorio::LarguraUtil() const
{
    // With landscape A4 and the default margins, this is 297 − 12.7 = 284.3 mm.
    return TamanhoPapel().width() - margens.left() - margens.right();
}

void Relatorio::Gera(DestinoPaginas& destino) { GeraRelatorio(*this, destino); }
