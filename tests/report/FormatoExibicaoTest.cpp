/*
 * Checks FormataNumero against display format strings in two locales. The formats cover grouping,
 * fixed and optional decimal places, leading zeros, and positive;negative;zero sections with
 * quoted literals. It also checks TextoExibicao, which turns typed field values into the text the
 * components print, in the Brazilian locale.
 */
#include "report/FormatoExibicao.h"

#include <gtest/gtest.h>

namespace {

const QLocale kBrasil(QLocale::Portuguese, QLocale::Brazil);
const QLocale kEstadosUnidos(QLocale::English, QLocale::UnitedStates);

TEST(FormatoExibicao, NumbersInTheLayoutsFormats)
{
    struct Caso {
        double valor;
        const char* formato;
        QLocale local;
        const char* esperado;
    };
    // Rounding happens before grouping, so 999.999 becomes "1.000,00". A value that rounds to
    // zero, such as -0.001, loses its sign. "#.00" shows 0.25 as ",25", with no leading zero. The
    // quoted third section is used only for exactly zero.
    const Caso casos[] = {
        {1234.56, "#,0.00;-#,0.00", kBrasil, "1.234,56"},
        {-1234.56, "#,0.00;-#,0.00", kBrasil, "-1.234,56"},
        {0, "#,0.00;-#,0.00", kBrasil, "0,00"},
        {0.5, "#,0.00;-#,0.00", kBrasil, "0,50"},
        {999.999, "#,0.00;-#,0.00", kBrasil, "1.000,00"},
        {1234567890123.45, "#,0.00;-#,0.00", kBrasil, "1.234.567.890.123,45"},
        {-0.001, "#,0.00;-#,0.00", kBrasil, "0,00"},     // rounds to zero: no sign
        {1234.5, "#,0.00;-#,0.00", kEstadosUnidos, "1,234.50"},
        {15.5, "0.00 %", kBrasil, "15,50 %"},
        {-3.25, "0.00 %", kBrasil, "-3,25 %"},          // one section: the locale's minus
        {7, "#,0.00;(#,0.00);\"zero\"", kBrasil, "7,00"},
        {-7, "#,0.00;(#,0.00);\"zero\"", kBrasil, "(7,00)"},
        {0, "#,0.00;(#,0.00);\"zero\"", kBrasil, "zero"},
        {2.5, "0.##", kBrasil, "2,5"},
        {0.25, "#.00", kBrasil, ",25"},
        {42, "000", kBrasil, "042"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(FormataNumero(c.valor, c.formato, c.local), QString::fromUtf8(c.esperado))
            << c.valor << " " << c.formato;
}

TEST(FormatoExibicao, FieldValuesAsTheComponentsPrintThem)
{
    struct Caso {
        Value valor;
        const char* formato;
        const char* esperado;
    };
    // Decimal{-123456, 2} reads as −1234.56. Without a format, numbers get the locale's decimal
    // comma and no grouping, and dates print as day/month/year. Strings ignore a numeric format
    // and keep their spaces. Raw bytes print nothing.
    const Caso casos[] = {
        {Value(), "#,0.00;-#,0.00", ""},                 // a null prints nothing
        {Value(1234.5), "#,0.00;-#,0.00", "1.234,50"},
        {Value(Decimal{-123456, 2}), "#,0.00;-#,0.00", "-1.234,56"},
        {Value(std::int32_t(2013)), "", "2013"},
        {Value(2.5), "", "2,5"},
        {Value(1234567.25), "", "1234567,25"},           // no grouping without a format
        {Value(Decimal{150, 2}), "", "1,50"},
        {Value(QDate(2013, 3, 31)), "", "31/03/2013"},
        {Value("  IMPOSTOS"), "#,0.00", "  IMPOSTOS"},
        {Value(QByteArray("\x89PNG")), "", ""},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(TextoExibicao(c.valor, c.formato, kBrasil), QString::fromUtf8(c.esperado)) << c.esperado;
}

} // namespace
