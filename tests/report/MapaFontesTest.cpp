#include "report/MapaFontes.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QImage>
#include <gtest/gtest.h>

namespace {

// Millimetres that `texto` takes in `fonte`, measured as a 1200 dpi device would draw it.
double LarguraMm(const FonteRelatorio& fonte, const QString& texto)
{
    QImage dispositivo(1, 1, QImage::Format_RGB32);
    dispositivo.setDotsPerMeterX(qRound(1200 / 0.0254));
    dispositivo.setDotsPerMeterY(qRound(1200 / 0.0254));
    return QFontMetricsF(FonteDispositivo(fonte), &dispositivo).horizontalAdvance(texto) / (1200 / 25.4);
}

TEST(MapaFontes, EveryFaceOfTheLayoutsMapsToAnInstalledFont)
{
    for (const char* face : {"Roman 20cpi", "Draft 10cpi", "Courier New", "Arial", "Tahoma", "MS Sans Serif"}) {
        const FaceSubstituta substituta = SubstitutaDe(face);
        EXPECT_EQ(QFontInfo(FonteDispositivo({face, 8})).family(), substituta.familia) << face;
    }
    EXPECT_EQ(SubstitutaDe("ROMAN 20CPI").familia, SubstitutaDe("Roman 20cpi").familia);
}

TEST(MapaFontes, PrinterFontsKeepTheirPitch)
{
    // Twenty characters take an inch in "Roman 20cpi" at 8 pt, ten in "Draft 10cpi" at 12 pt,
    // whatever the characters and the style.
    for (bool negrito : {false, true}) {
        EXPECT_NEAR(LarguraMm({"Roman 20cpi", 8, negrito}, "ABCDEFGHIJKLMNOPQRST"), 25.4, 0.1);
        EXPECT_NEAR(LarguraMm({"Roman 20cpi", 8, negrito}, "iiiiiiiiii          "), 25.4, 0.1);
        EXPECT_NEAR(LarguraMm({"Draft 10cpi", 12, negrito}, "MUNICIPIO "), 25.4, 0.1);
    }
}

TEST(MapaFontes, CaptionColumnOfQuadro1HoldsWhatItHeldOnThePrinter)
{
    // 137.848 mm at 20 characters per inch: 108 characters, bold or not.
    const QString legenda = QString(11, u' ') + "1112020000000 - " + QString(81, u'W');
    ASSERT_EQ(legenda.size(), 108);
    EXPECT_LE(LarguraMm({"Roman 20cpi", 8, true}, legenda), 137.848);
    EXPECT_GT(LarguraMm({"Roman 20cpi", 8, true}, legenda + "WW"), 137.848);
}

} // namespace
