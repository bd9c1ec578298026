/*
 * Checks the Windows-1252 codec: accented text and typographic marks round-trip one byte per
 * character, and every single byte decodes and encodes back unchanged. Characters outside the set
 * make encoding fail. PrimeiroForaWin1252 names the first such character whole, or gives an empty
 * string when all fit.
 */
#include "platform/Win1252.h"

#include <gtest/gtest.h>

TEST(Win1252, AccentedTextRoundTrips)
{
    const QString texto = QString::fromUtf8("Módulo Saúde – São João “€” ção");
    const auto bytes = CodificaWin1252(texto);
    ASSERT_TRUE(bytes.has_value());
    // One byte per UTF-16 unit, since every character of the sample is in the set.
    EXPECT_EQ(bytes->size(), texto.size());
    EXPECT_EQ(static_cast<unsigned char>(bytes->at(1)), 0xF3);   // ó
    EXPECT_EQ(DecodificaWin1252(*bytes), texto);
}

TEST(Win1252, EveryByteDecodesAndEncodesBack)
{
    // All 256 byte values must survive decoding then encoding.
    for (int b = 0; b < 256; ++b) {
        const QByteArray byte(1, static_cast<char>(b));
        const auto volta = CodificaWin1252(DecodificaWin1252(byte));
        ASSERT_TRUE(volta.has_value()) << b;
        EXPECT_EQ(*volta, byte) << b;
    }
}

TEST(Win1252, CharactersOutsideTheSetAreRefused)
{
    for (const char* texto : {"Ωmega", "日本", "\xC2\x80" /* U+0080, taken by the euro sign */})
        EXPECT_FALSE(CodificaWin1252(QString::fromUtf8(texto)).has_value()) << texto;
}

TEST(Win1252, TheFirstCharacterOutsideTheSetIsNamedWhole)
{
    const struct {
        const char* texto;
        const char* primeiro;
    } casos[] = {
        {"Saúde – “€”", ""},
        {"", ""},
        {"62Ω3日", "Ω"},
        {"ab😀c", "😀"},          // outside the BMP: both UTF-16 units
        {"\xC2\x80", "\xC2\x80"},  // U+0080: its byte is the euro sign's
    };
    // An empty result means every character fits, the empty text included.
    for (const auto& caso : casos)
        EXPECT_EQ(PrimeiroForaWin1252(QString::fromUtf8(caso.texto)), QString::fromUtf8(caso.primeiro))
            << caso.texto;
}
