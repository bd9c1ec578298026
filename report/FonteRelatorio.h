#pragma once
// A font as a report layout names it: the designer's face name (printer fonts included), the
// size in points and the style. MapaFontes turns it into a font installed on this system.

#include <QColor>
#include <QString>

struct FonteRelatorio {
    QString nome = QStringLiteral("Arial");
    double tamanho = 10;
    bool negrito = false;
    bool italico = false;
    QColor cor = Qt::black;

    friend bool operator==(const FonteRelatorio&, const FonteRelatorio&) = default;
};
