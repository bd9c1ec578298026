#pragma once
// Display formats of the report layouts, as "#,0.00;-#,0.00" or "0.00 %": sections for
// positive;negative;zero values, '0' (a digit always shown) and '#' (a digit shown when
// significant) places, ',' for digit grouping, '.' for the decimal point; any other character,
// or text between quotes, is printed as it stands. The group and decimal separators are the
// locale's.

#include "dataset/Value.h"

#include <QLocale>
#include <QString>

QString FormataNumero(double valor, const QString& formato, const QLocale& local = QLocale());

// The text that a data-bound component prints for a field value: nothing for a null; numbers
// through the display format (plain digits without one); dates in the locale's short form.
QString TextoExibicao(const Value& valor, const QString& formato,
                      const QLocale& local = QLocale());

// Whether a value is a number (an integer, floating or exact decimal field).
bool EhNumero(const Value& valor);
