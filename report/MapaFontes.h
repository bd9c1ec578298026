#pragma once
// The one place where the face names of the report layouts become installed fonts. The
// layouts were drawn for dot-matrix printer fonts ("Roman 20cpi", "Draft 10cpi") and for
// Windows faces; each maps to a Liberation or DejaVu face whose character widths keep the
// columns of the layouts: the printer fonts become a fixed-pitch face narrowed to their pitch
// (20 or 10 characters per inch at 8 and 12 points), so a caption that fitted its column on
// the printer fits it here.

#include "report/FonteRelatorio.h"

#include <QFont>

// The installed face that stands in for a layout's face name.
struct FaceSubstituta {
    QString familia;
    int largura = 100;   // horizontal scale in percent (QFont stretch)
};

FaceSubstituta SubstitutaDe(const QString& nomeFace);

// The font to draw `fonte` with; sizes in points, so the device's resolution applies.
QFont FonteDispositivo(const FonteRelatorio& fonte);

// Millimetres that `texto` takes in `fonte`, measured as a 1200 dpi device draws it: unhinted
// outlines scale with the resolution, so the screen, the printer and the PDF agree with it.
double LarguraMm(const QString& texto, const FonteRelatorio& fonte);

// Millimetres from the top of a line of `fonte` down to its baseline, and from the top to the
// bottom, measured as LarguraMm measures.
double AcimaDaBaseMm(const FonteRelatorio& fonte);
double AlturaLinhaMm(const FonteRelatorio& fonte);

// The font a number is drawn in within `larguraMm`: `fonte` itself when the number fits, else its
// face stepped down by half points until it fits. A number is never cut: at the smallest size,
// `kMenorTamanhoNumero`, it fits or stands over its box's edge.
inline constexpr double kMenorTamanhoNumero = 4;
FonteRelatorio FonteQueCabe(const QString& numero, const FonteRelatorio& fonte, double larguraMm);
