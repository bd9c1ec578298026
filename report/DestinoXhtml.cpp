/*
 * Replaces the HTML device's prologue with an XML declaration, a doctype and the XHTML namespace.
 */
#include "report/DestinoXhtml.h"

QString DestinoXhtml::Prologo() const
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE html>\n"
                          "<html xmlns=\"http://www.w3.org/1999/xhtml\" xml:lang=\"pt-BR\">");
}
