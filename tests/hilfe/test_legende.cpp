// The colour legend of the elevation pictures and the legend window.
#include "app/anmeldung.h"
#include "app/legendeform.h"
#include "mapview/dienste.h"
#include "project/hoehenpalette.h"

#include <QApplication>
#include <QClipboard>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

namespace {

// TColor (red in the low byte) of a palette entry.
uint32_t tcolor(int eintrag)
{
    // The palette holds 0xRRGGBB, and this swaps the red and blue bytes. For example, 0x123456
    // becomes 0x563412, with red in the low byte as in a TColor.
    const uint32_t rgb = Hoehenpalette[size_t(eintrag)];
    return (rgb >> 16 & 0xFF) | (rgb & 0xFF00) | (rgb & 0xFF) << 16;
}

// This builds the same layout from its components. For example, tcolor(192, 0, 0) is 0x0000C0, the
// colour of the 1000-1050 m band.
uint32_t tcolor(int r, int g, int b)
{
    return uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16;
}

// The importer colours an elevation with the palette entry of its band; the
// legend must name a band that holds that elevation.
TEST(Farblegende, TheBandOfAPictureColourHoldsTheElevationItWasDrawnFor)
{
    // The two captures are the band's bounds. The test requires von <= e < bis, so a band holds
    // its lower bound but not its upper one.
    const QRegularExpression band("^(\\d+)-(\\d+) m$");
    // The elevations come in neighbouring pairs such as 49/50 and 209/210, so a value just below a
    // band's upper bound and the bound itself both land in a band that brackets them.
    for (int e : {1, 2, 3, 48, 49, 50, 51, 98, 99, 100, 104, 105, 199, 200, 209, 210, 499, 500, 519, 999, 1000,
                  1049, 1050, 1999, 2000, 2099, 4999, 5000, 5199, 8599, 8600, 8799}) {
        const int k = project::hoehenindex(e);
        ASSERT_GE(k, 1) << e;
        ASSERT_LE(k, 218) << e;
        const QString text = farbhoehentext(tcolor(k));
        const auto m = band.match(text);
        ASSERT_TRUE(m.hasMatch()) << e << " " << text.toStdString();
        EXPECT_LE(m.captured(1).toInt(), e) << text.toStdString();
        EXPECT_LT(e, m.captured(2).toInt()) << text.toStdString();
    }
    // These elevations fall in the top band, whose text ">8800 m" has no upper bound. The regular
    // expression does not match it, so the text is compared directly.
    for (int e : {8800, 8999})
        EXPECT_EQ(farbhoehentext(tcolor(project::hoehenindex(e))), ">8800 m") << e;
    // Sea level, missing data and 9000 m and more are black: no text.
    for (int e : {0, -5, 9000, 12000}) {
        EXPECT_EQ(project::hoehenindex(e), 0) << e;
        EXPECT_EQ(farbhoehentext(tcolor(project::hoehenindex(e))), "") << e;
    }
}

TEST(Farblegende, KeyColoursAndTheirBands)
{
    struct Fall {
        int r, g, b; // red, green, blue
        const char* text;
    };
    // Comparing {0, 255, 11} with {11, 255, 0} shows that the byte order matters. Only the exact
    // land colour of an entry yields a band.
    for (const Fall& f : std::initializer_list<Fall>{{0, 64, 128, "0-2 m"},
                                                       {0, 255, 0, "50-52 m"},
                                                       {11, 255, 0, "54-56 m"}, // entry 52
                                                       {17, 255, 0, "56-58 m"}, // entry 53
                                                       {0, 255, 11, ""},        // blue and red swapped
                                                       {255, 255, 0, "200-210 m"},
                                                       {192, 0, 0, "1000-1050 m"},
                                                       {254, 251, 251, ">8800 m"},
                                                       {0, 0, 0, ""},
                                                       {255, 255, 255, ""},
                                                       {0, 0, 255, ""},
                                                       {1, 2, 3, ""}})
        EXPECT_EQ(farbhoehentext(tcolor(f.r, f.g, f.b)).toStdString(), f.text) << f.r << "," << f.g << "," << f.b;
    // The byte above the colour does not count.
    EXPECT_EQ(farbhoehentext(0x02000000 | tcolor(0, 255, 0)), "50-52 m");
}

TEST(Farblegende, PaletteLandColoursAreDistinctAndBandsFollowEachOther)
{
    // For each land entry 1 to 219, the band must start where the previous one ended, and entry 1
    // must start at 0. This means the bands cover the elevations without gaps or overlaps.
    QSet<uint32_t> farben;
    int32_t vorher = 0;
    for (int k = 1; k <= 219; ++k) {
        farben.insert(Hoehenpalette[size_t(k)]);
        int32_t von = 0, bis = 0;
        ASSERT_TRUE(project::hoehenband(k, von, bis));
        EXPECT_EQ(von, k == 1 ? 0 : vorher) << k;
        vorher = bis;
        // Each land colour comes back as its own band.
        EXPECT_FALSE(farbhoehentext(tcolor(k)).isEmpty()) << k;
        // hoehenindex inverts the band.
        if (k > 1)
            EXPECT_EQ(project::hoehenindex(von), k) << k;
    }
    // All 219 land colours are different, so each picture colour maps back to exactly one band.
    EXPECT_EQ(farben.size(), 219);
    EXPECT_EQ(Hoehenpalette[0], 0u);
    EXPECT_EQ(Hoehenpalette[220], 0xFFFFFFu);
    EXPECT_EQ(Hoehenpalette[221], 0x0000FFu);
    EXPECT_EQ(Hoehenpalette[240], 0xF3F3FFu);
    // None of the entries after the land range repeats a land colour, and none of them yields a
    // band text.
    for (int k = 220; k <= 255; ++k) {
        EXPECT_FALSE(farben.contains(Hoehenpalette[size_t(k)])) << k;
        EXPECT_EQ(farbhoehentext(tcolor(k)), "") << k;
    }
}

TEST(Legendefenster, SymbolsLinkCopyAndHelpKey)
{
    // Registers the services. The Dienste.farbhoehentext check further down depends on this call.
    app::subsystemeAnmelden();
    TLegendeForm f;
    // The global points at this stack form. Weg's destructor clears it on every way out of the
    // test, including an assertion that returns early, so no dangling pointer is left behind.
    LegendeForm = &f; // as at start
    struct Weg {
        ~Weg() { LegendeForm = nullptr; }
    } weg;
    EXPECT_EQ(f.windowTitle(), "Legende");
    EXPECT_EQ(f.GeopunkteGroupBox->title(), "POI");
    EXPECT_EQ(f.InfoLabel->text(), "Information");
    EXPECT_EQ(f.InfoLabel->toolTip(), "Informationen");
    EXPECT_EQ(f.OKButton->toolTip(), "Fenster schliessen");
    // The map window's hover text goes through the legend's colour bands.
    EXPECT_EQ(Dienste.farbhoehentext(tcolor(192, 0, 0)), "1000-1050 m");

    // Four symbols, one in each 24-pixel row.
    const QImage bild = TLegendeForm::symbolbild();
    // Four 24-pixel rows take 96 of the 100 lines, and each row must have more than 20 of its 576
    // pixels opaque.
    ASSERT_EQ(bild.size(), QSize(24, 100));
    for (int i = 0; i < 4; ++i) {
        int gedeckt = 0;
        for (int y = i * 24; y < i * 24 + 24; ++y)
            for (int x = 0; x < 24; ++x)
                gedeckt += qAlpha(bild.pixel(x, y)) != 0;
        EXPECT_GT(gedeckt, 20) << "symbol " << i;
    }

    f.show();
    EXPECT_EQ(f.GeopunkteImage->size(), QSize(24, 100));

    QString geoeffnet;
    // The link handler is replaced, so the click records the address instead of opening it.
    f.oeffne = [&](const QString& a) { geoeffnet = a; };
    QMouseEvent druck(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QMouseEvent los(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::NoButton,
                    Qt::NoModifier);
    // A press and a release at the same point make up the click on the label.
    QApplication::sendEvent(f.OSMLabel, &druck);
    QApplication::sendEvent(f.OSMLabel, &los);
    EXPECT_EQ(geoeffnet, "https://wiki.openstreetmap.org/wiki/DE:Map_Features");

    QGuiApplication::clipboard()->clear();
    f.copylegende();
    const QImage kopie = QGuiApplication::clipboard()->image();
    // The copied image has the window's size, so the whole legend is on the clipboard.
    EXPECT_EQ(kopie.size(), f.size());

    int thema = 0;
    const auto alt = Dienste.showhilfe;
    Dienste.showhilfe = [&](int32_t t) { thema = t; };
    QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    QApplication::sendEvent(&f, &f1);
    EXPECT_EQ(thema, 6000);
    Dienste.showhilfe = alt;

    // The OK button hides the window.
    f.OKButton->click();
    EXPECT_FALSE(f.isVisible());
}

} // namespace
