#pragma once
// One image file per page (PNG or JPEG): the first page takes the file name given, the others
// the same name with "_<page>" before the extension (see ArquivoDerivado). The pages replace earlier files of
// those names together, once every one of them is written.

#include "report/GravacaoSegura.h"
#include "report/PaginaRelatorio.h"

class DestinoImagens : public DestinoPaginas {
public:
    // `formato`: "PNG" or "JPEG".
    DestinoImagens(QString arquivo, QByteArray formato, double pontosPorPolegada = 96);
    void RecebePagina(const PaginaRelatorio& pagina) override;
    void Termina() override;

private:
    QString arquivo_;
    QByteArray formato_;
    double pontosPorPolegada_;
    GravacaoConjunta paginas_;
};

// A file beside `arquivo` named after it: its name without the extension, then `marca` and
// `extensao` (with its point). The name taken from `arquivo` is shortened, whole characters at a
// time, where the result would be longer than the folder's file system allows, so that every
// name the first file could take leaves room for the others.
QString ArquivoDerivado(const QString& arquivo, const QString& marca, const QString& extensao);
// The file of page `numero` of a multi-file export whose first file is `arquivo`.
QString ArquivoDaPagina(const QString& arquivo, int numero);
