#pragma once
// A banded report: a page header and a page footer on every page, the body (groups, detail,
// summary) over the main pipeline, on one paper size with its margins. Generation takes two
// passes: the first paginates, counts the pages and computes the look-ahead sums; the second
// lays the pages out again and hands them, one at a time, to an output device.

#include "report/Bandas.h"

#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>

class Relatorio {
public:
    Relatorio();
    Relatorio(const Relatorio&) = delete;
    Relatorio& operator=(const Relatorio&) = delete;

    QString nomeDocumento = QStringLiteral("Report");
    QPageSize papel{QPageSize::A4};
    QPageLayout::Orientation orientacao = QPageLayout::Landscape;
    QMarginsF margens{6.35, 6.35, 6.35, 6.35};   // mm

    Banda cabecalhoPagina;
    Banda rodapePagina;
    CorpoRelatorio corpo;

    // What a report with no record prints, centred on its one page.
    QString textoSemDados = QStringLiteral("Nenhum Dado Encontrado");
    FonteRelatorio fonteSemDados{QStringLiteral("Arial"), 12};

    // Raised at the start of each pass of every generation.
    std::function<void()> AntesImprimir;

    QSizeF TamanhoPapel() const;    // mm, oriented
    // The paper for a device, without margins: the report draws its own.
    QPageLayout LayoutPapel() const;
    double LarguraUtil() const;     // mm between the side margins

    // Generates the report for `destino`: raises the events again, reads the pipelines again.
    void Gera(DestinoPaginas& destino);
};
