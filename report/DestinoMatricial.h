#pragma once
// The report for an Epson-compatible dot-matrix printer (ESC/P): the printer's own text, no
// pictures, at 10 characters per inch and 6 lines per inch on single sheets, each page ending
// in a form feed. Every text starts where it stands on paper; a text in a printer font that
// names its pitch ("Roman 20cpi") prints at that pitch, the others at 10 characters per inch;
// a text longer than its box is cut there, as on paper, a figure never.
// Accented letters go in the printer's PC850 character table.

#include "report/PaginaRelatorio.h"

#include <QByteArray>
#include <functional>

class DestinoMatricial : public DestinoPaginas {
public:
    // What receives the printer's bytes once the last page is in: a file, a print queue.
    using Entrega = std::function<void(const QByteArray& bytes)>;

    explicit DestinoMatricial(Entrega entrega);
    void Inicia(const QString& nomeDocumento, int totalPaginas) override;
    void RecebePagina(const PaginaRelatorio& pagina) override;
    void Termina() override;

private:
    Entrega entrega_;
    QByteArray bytes_;
};
