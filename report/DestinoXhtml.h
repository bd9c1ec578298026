#pragma once
// The HTML device's pages as XHTML: each page a well-formed XML document that an XML parser
// reads, with the same "<<" and ">>" links between the pages.

#include "report/DestinoHtml.h"

class DestinoXhtml : public DestinoHtml {
public:
    using DestinoHtml::DestinoHtml;

protected:
    QString Prologo() const override;
};
