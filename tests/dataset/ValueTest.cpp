/*
 * Tests the conversions of the dataset values. A Decimal is held as an integer unscaled value with
 * a scale, and it must become the nearest double and an exact text. Value writes doubles as the
 * shortest text that reads back, gives empty or zero for null, and converts between kinds or
 * throws ErroConversao. The cases include edge values such as the smallest int64 and unscaled
 * values beyond 2^53.
 */
#include "dataset/ValorCampo.h"
#include "platform/Erro.h"

#include <gtest/gtest.h>

#include <charconv>
#include <limits>
#include <string>

TEST(Decimal, ToDoubleIsTheNearestDouble)
{
    struct Caso {
        Decimal valor;
        double esperado;
    };
    // Pairs are {unscaled, scale}: {1, 1} is 1 × 10^-1 = 0.1, and {7, 25} is 7 × 10^-25.
    const Caso casos[] = {
        {{1, 1}, 0.1},
        {{-1, 2}, -0.01},
        {{99999999999999, 2}, 999999999999.99},
        {{123456789, 0}, 123456789.0},
        // Beyond 2^53 the unscaled value itself rounds as a double; dividing that would round
        // twice and miss the nearest double (gives ...591.33).
        {{1096615257545913404, 4}, 109661525754591.34},
        {{5258986265376043509, 1}, 5.2589862653760435e+17},
        {{std::numeric_limits<std::int64_t>::min(), 2}, -92233720368547758.08},
        {{7, 25}, 7e-25},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(DoubleDeDecimal(c.valor), c.esperado) << TextoDecimal(c.valor).toStdString();
}

TEST(Decimal, ToStringIsExactWithAPoint)
{
    struct Caso {
        Decimal valor;
        const char* esperado;
    };
    // The text keeps exactly `scale` digits after the point and pads with zeros ({123, 5} gives
    // 0.00123). It has no point for scale 0. The smallest int64 works even though its magnitude
    // has no positive int64.
    const Caso casos[] = {
        {{0, 2}, "0.00"},
        {{-1, 2}, "-0.01"},
        {{99999999999999, 2}, "999999999999.99"},
        {{5, 0}, "5"},
        {{123, 5}, "0.00123"},
        {{-123456, 3}, "-123.456"},
        {{std::numeric_limits<std::int64_t>::min(), 2}, "-92233720368547758.08"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(TextoDecimal(c.valor), QString::fromLatin1(c.esperado));
}

TEST(Value, DoubleTextIsShortestAndReadsBack)
{
    struct Caso {
        double valor;
        const char* esperado;
    };
    // The text is the shortest that reads back as the same double. It stays plain at 1e8 but is
    // exponential at 1e20, and negative zero prints as "0".
    const Caso casos[] = {
        {0.1, "0.1"},
        {1234.57, "1234.57"},
        {-0.01, "-0.01"},
        {100000000.0, "100000000"},   // plain, not "1e+08"
        {-0.0, "0"},
        {1.0 / 3, "0.3333333333333333"},
        {1e20, "1e+20"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(Value(c.valor).AsString(), QString::fromLatin1(c.esperado)) << c.esperado;

    // Each value must read back exactly through std::from_chars, which parses with a point
    // regardless of the locale.
    for (double v : {0.1 + 0.2, 999999999999.99, 1e-7, 123456789.123456789, -5e300}) {
        const std::string texto = Value(v).AsString().toStdString();
        double lido = 0;
        std::from_chars(texto.data(), texto.data() + texto.size(), lido);
        EXPECT_EQ(lido, v) << texto;
    }
}

TEST(Value, NullReadsAsEmptyOrZero)
{
    const Value nulo;
    EXPECT_EQ(nulo.AsString(), QString());
    EXPECT_EQ(nulo.AsFloat(), 0.0);
    EXPECT_EQ(nulo.AsInteger(), 0);
    EXPECT_EQ(nulo.AsLargeInt(), 0);
    EXPECT_FALSE(nulo.AsDate().isValid());
    EXPECT_TRUE(nulo.AsBytes().isEmpty());
}

TEST(Value, ConvertsBetweenKinds)
{
    EXPECT_EQ(Value("0002").AsInteger(), 2);
    EXPECT_EQ(Value(" -17 ").AsLargeInt(), -17);
    // Doubles and decimals round half away from zero: 2.5 gives 3, and both -2.5 and -2.50 give
    // -3.
    EXPECT_EQ(Value(2.5).AsInteger(), 3);
    EXPECT_EQ(Value(-2.5).AsInteger(), -3);
    EXPECT_EQ(Value(Decimal{-250, 2}).AsInteger(), -3);
    EXPECT_EQ(Value("1234.5").AsFloat(), 1234.5);
    EXPECT_EQ(Value(Decimal{123456, 2}).AsString(), QStringLiteral("1234.56"));
    EXPECT_EQ(Value(std::int64_t{9000000000}).AsString(), QStringLiteral("9000000000"));
    // Dates read as day/month/year with either / or . as the separator, and they print with /.
    EXPECT_EQ(Value("31/03/2013").AsDate(), QDate(2013, 3, 31));
    EXPECT_EQ(Value("31.03.2013").AsDate(), QDate(2013, 3, 31));
    EXPECT_EQ(Value(QDate(2013, 3, 31)).AsString(), QStringLiteral("31/03/2013"));
    EXPECT_EQ(Value(QDateTime(QDate(2013, 3, 31), QTime(10, 5))).AsDate(), QDate(2013, 3, 31));
    EXPECT_EQ(Value(QByteArray("S\xE3o")).AsString(), QString::fromUtf8("São"));   // Windows-1252
}

TEST(Value, ImpossibleConversionsRaiseConversionErrors)
{
    // Text must be an exact integer: "12.5" throws, unlike the double 2.5. A comma is no decimal
    // point, 3000000000 does not fit AsInteger, 31/02 is no date, and Ω is not in Windows-1252.
    EXPECT_THROW(Value("abc").AsInteger(), ErroConversao);
    EXPECT_THROW(Value("12.5").AsInteger(), ErroConversao);
    EXPECT_THROW(Value("1,5").AsFloat(), ErroConversao);
    EXPECT_THROW(Value(std::int64_t{3000000000}).AsInteger(), ErroConversao);
    EXPECT_THROW(Value(1e30).AsLargeInt(), ErroConversao);
    EXPECT_THROW(Value(QDate(2013, 1, 1)).AsFloat(), ErroConversao);
    EXPECT_THROW(Value("31/02/2013").AsDate(), ErroConversao);
    EXPECT_THROW(Value(QString::fromUtf8("Ωmega")).AsBytes(), ErroConversao);
}
