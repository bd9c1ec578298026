#pragma once
// Plain text in UTF-8: each page as lines of characters on a grid of 20 characters per inch,
// texts where they stand on paper; pages separated by a form feed.

#include "report/GravacaoSegura.h"
#include "report/PaginaRelatorio.h"

#include <memory>

class DestinoTexto : public DestinoPaginas {
public:
    explicit DestinoTexto(QString arquivo);
    void Inicia(const QString& nomeDocumento, int totalPaginas) override;
    void RecebePagina(const PaginaRelatorio& pagina) override;
    void Termina() override;

private:
    // A page as text lines.
    static QStringList Linhas(const PaginaRelatorio& pagina);
    void Grava(const QByteArray& bytes);

    QString arquivo_;
    std::unique_ptr<GravacaoSegura> gravacao_;
};
