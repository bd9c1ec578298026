#pragma once
// One HTML file per page, linked to the previous and next pages by "<<" and ">>"; texts, rules
// and shapes placed in millimetres as on paper, images in JPEG files beside the pages. Pages
// and images replace earlier files of those names together, once every one of them is written.

#include "report/GravacaoSegura.h"
#include "report/PaginaRelatorio.h"

#include <QHash>

class DestinoHtml : public DestinoPaginas {
public:
    explicit DestinoHtml(QString arquivo);
    void Inicia(const QString& nomeDocumento, int totalPaginas) override;
    void RecebePagina(const PaginaRelatorio& pagina) override;
    void Termina() override;

protected:
    // What opens every page up to the html element's start tag. The pages' markup closes every
    // element, so an XML prologue is all that tells the XHTML pages from these.
    virtual QString Prologo() const;

private:
    QString Imagem(const QImage& imagem);

    QString arquivo_;
    QString titulo_;
    int total_ = 0;
    QHash<qint64, QString> imagens_;   // image cache key -> file name written
    GravacaoConjunta arquivos_;
};
