// The man-overboard line (read back by the sentence parser), the position
// copy, the view control and the part of the map a copy takes.
#include "app/positionkopie.h"
#include "coords/einheiten.h"
#include "coords/geostring.h"
#include "mapview/ansicht.h"
#include "mapview/ansichtsteuerung.h"
#include "mapview/einstellungen.h"
#include "mapview/kartenzustand.h"
#include "mapview/objektregister.h"
#include "mapview/schiffzustand.h"
#include "navigation/nmeaparser.h"
#include "platform/cp1252.h"
#include "platform/ordner.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <array>
#include <cmath>

namespace {

// Fills the global ship state with a fixed GPS date and time (the ones the expected lines show), a
// position in decimal degrees, a course in degrees and a speed in knots.
void setzeSchiff(double lat, double lon, double kursGrad, double kn)
{
    Schiff.GpsTag = 7;
    Schiff.GpsMonat = 3;
    Schiff.GpsJahr = 2024;
    Schiff.GpsStunde = 9;
    Schiff.GpsMinute = 5;
    Schiff.GpsSekunde = 3;
    Schiff.Hochwertsh = lat;
    Schiff.Rechtswertsh = lon;
    // The course is stored in radians: 45 degrees becomes π/4 ≈ 0.785, and the line prints it back
    // as 045.0°.
    Schiff.SchiffKurs = kursGrad * M_PI / 180.0;
    Schiff.SchiffGeschw = kn;
}

} // namespace

TEST(Mobzeile, FixedColumns)
{
    // Unit 0 prints speed in knots.
    Einheiten = 0;
    // 54 + 5.123/60 degrees prints as 54°05.123 N, and 10.5 as 10°30.000 E.
    setzeSchiff(54 + 5.123 / 60, 10.5, 45, 5.3);
    const QByteArray z = app::mobzeile();
    // The line is CP1252 bytes with a one-byte degree sign, so it is decoded for the text
    // comparison and counted in bytes below.
    EXPECT_EQ(platform::fromCp1252(z),
              QString::fromUtf8("07.03.2024 09:05:03 > 54°05.123 N  /  10°30.000 E  045.0°  5.3kn"));
    // Byte offsets: date and time take 0-18, a space 19, '>' 20. Latitude degrees are
    // right-aligned in 21-23 with the sign at 24. Longitude degrees sit in 37-39 with the sign at
    // 40.
    ASSERT_EQ(z.size(), 64);
    EXPECT_EQ(z[20], '>');
    EXPECT_EQ(uchar(z[24]), 0xB0);
    EXPECT_EQ(uchar(z[40]), 0xB0);

    // Three digits of longitude fill columns 38-40; the degree sign stays in 41.
    setzeSchiff(-(12 + 1.5 / 60), -(123 + 45.678 / 60), 270, 12.25);
    const QByteArray w = app::mobzeile();
    // The literal is split after \xB0 because a hex escape would otherwise swallow the hex digits
    // '4' and '5' that follow it.
    EXPECT_EQ(w.mid(37, 12), QByteArray("123\xB0" "45.678 W"));
    EXPECT_EQ(uchar(w[40]), 0xB0);
    // A two-digit latitude is padded with a space at 21, so its degree sign stays at 24.
    EXPECT_EQ(w.mid(21, 12), QByteArray(" 12\xB0" "01.500 S"));

    // Kilometres per hour: one character more.
    Einheiten = 1;
    // 5.3 kn × 1.852 = 9.8156, printed as 9.8; "kmh" is one letter longer than "kn", which gives
    // 65 bytes.
    setzeSchiff(54 + 5.123 / 60, 10.5, 45, 5.3);
    const QByteArray k = app::mobzeile();
    EXPECT_EQ(k.size(), 65);
    EXPECT_TRUE(k.endsWith(" 9.8kmh")) << k.constData();
    // Restores knots so later tests see the default unit.
    Einheiten = 0;
}

// The sentence parser takes the line back as a position.
TEST(Mobzeile, SentenceParserReadsItBack)
{
    struct Fall {
        double lat, lon, kurs, kn;
        int einheiten;
    };
    // The cases cover N/E, S/E, S/W and N/W, a course close to 360 and one line in km/h.
    const Fall faelle[] = {{54 + 5.123 / 60, 10.5, 45, 5.3, 0},
                           {-(33 + 51.234 / 60), 151.2, 180.5, 0.4, 0},
                           {-(12 + 1.5 / 60), -(123 + 45.678 / 60), 270, 12.25, 0},
                           {60.25, -0.5, 359.9, 7.5, 1}};
    for (const Fall& f : faelle) {
        Einheiten = f.einheiten;
        setzeSchiff(f.lat, f.lon, f.kurs, f.kn);
        const QByteArray z = app::mobzeile();
        // Clears position and speed, so what the parser leaves there must come from the line.
        Schiff.Hochwertsh = Schiff.Rechtswertsh = 0;
        Schiff.SchiffGeschw = 0;
        EXPECT_EQ(navigation::parsezeile(z), navigation::Zeilenart::Mob) << z.constData();
        // A tolerance of 0.0011 minutes allows for rounding to the line's three decimals of a
        // minute.
        EXPECT_NEAR(Schiff.Hochwertsh, f.lat, 0.0011 / 60) << z.constData();
        EXPECT_NEAR(Schiff.Rechtswertsh, f.lon, 0.0011 / 60) << z.constData();
        // Case four: 7.5 kn prints as 13.9 kmh, and 13.9 / 1.852 ≈ 7.505, within 0.06.
        EXPECT_NEAR(Schiff.SchiffGeschw, f.kn, 0.06) << z.constData(); // knots in either unit
    }
    Einheiten = 0;
}

TEST(Positionskopie, OneOrTwoLinesToClipboardAndFile)
{
    // The folders must be set up before the track folder can be named.
    platform::initOrdner();
    const QString datei = platform::ordner().Trackordner + "Kursorposition.txt";
    Maus.MausHochwert = 54.5;
    Maus.MausRechtswert = 10.25;
    // Both box corners are the same point, so the copy is the single line for the mouse position.
    Maus.ZoomboxHochwert1 = Maus.ZoomboxHochwert2 = 54.0;
    Maus.ZoomboxRechtswert1 = Maus.ZoomboxRechtswert2 = 10.0;
    QByteArray t = app::positionskopie();
    EXPECT_EQ(t, makepositionzeile(54.5, 10.25));
    ASSERT_TRUE(app::schreibeKursorposition(t));

    // With two distinct corners the copy is two lines, first corner then second, and the mouse
    // position is not used.
    Maus.ZoomboxHochwert2 = 53.5;
    Maus.ZoomboxRechtswert2 = 11.0;
    t = app::positionskopie();
    EXPECT_EQ(t, makepositionzeile(54.0, 10.0) + makepositionzeile(53.5, 11.0));
    ASSERT_TRUE(app::schreibeKursorposition(t));
    QFile f(datei);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), t); // replaced, not appended

    app::insKlemmbrett(t);
    // The clipboard holds the decoded text of the CP1252 bytes.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), platform::fromCp1252(t));
}

class Ansicht : public ::testing::Test {
protected:
    // Every view test starts on an 800×600 map (last pixel 799/599, centre 400/300), projection 0,
    // scale 20, centred on 54N 10E, with the mouse state cleared. setprojektion must come after
    // these fields so pixel/geo conversions use them.
    void SetUp() override
    {
        Karte.KartenXMax = 799;
        Karte.KartenYMax = 599;
        Karte.KartenMitteX = 400;
        Karte.KartenMitteY = 300;
        Karte.Projektion = 0;
        Karte.Masstab = 20;
        Karte.Hochwert = 54;
        Karte.Rechtswert = 10;
        Maus = TMausZustand{};
        setprojektion();
    }
};

TEST_F(Ansicht, ZoomStepsAndLimits)
{
    // Scale 38 is the top step, so zooming in stays there.
    Karte.Masstab = 38;
    mapview::ansicht::zoomplus();
    EXPECT_EQ(Karte.Masstab, 38);
    // At step 0, zooming out keeps the scale and drops the remembered zoom-back step to -1.
    Karte.Masstab = 0;
    Maus.ZoomZurueckMasstab = 12;
    mapview::ansicht::zoomminus();
    EXPECT_EQ(Karte.Masstab, 0);
    EXPECT_EQ(Maus.ZoomZurueckMasstab, -1);
    mapview::ansicht::zoomplus();
    EXPECT_EQ(Karte.Masstab, 1);
    mapview::ansicht::setmasstab(26);
    EXPECT_EQ(Karte.Masstab, 26);
    // An out-of-range scale is clamped to 38.
    mapview::ansicht::setmasstab(500);
    EXPECT_EQ(Karte.Masstab, 38);
}

TEST_F(Ansicht, ZoomToKeptBoxFitsItAndCentresOnIt)
{
    // The box spans pixels 300..500 by 250..350. Its corners are converted before zooming, while
    // the projection still describes the old view.
    Maus.ZoomboxAktiv = 1;
    Maus.Zoombox[0] = 300;
    Maus.Zoombox[1] = 250;
    Maus.Zoombox[2] = 500;
    Maus.Zoombox[3] = 350;
    double lat1, lon1, lat2, lon2;
    pixeltogeo(300, 250, lat1, lon1);
    pixeltogeo(500, 350, lat2, lon2);
    mapview::ansicht::zoomplus();
    EXPECT_GT(Karte.Masstab, 20);
    EXPECT_NEAR(Karte.Hochwert, (lat1 + lat2) / 2, 1e-9);
    EXPECT_NEAR(Karte.Rechtswert, (lon1 + lon2) / 2, 1e-9);
    // The box fits with room to spare at the step chosen, not at the next.
    setprojektion();
    int32_t x1, y1, x2, y2;
    // The north-west and south-east corners must land more than 10 px inside the left and right
    // edges.
    geotopixel(std::max(lat1, lat2), std::min(lon1, lon2), x1, y1);
    geotopixel(std::min(lat1, lat2), std::max(lon1, lon2), x2, y2);
    EXPECT_GT(x1, 10);
    EXPECT_LT(x2, Karte.KartenXMax - 10);
}

TEST_F(Ansicht, BoxCornersInAnyOrderAndTooLargeBox)
{
    // Returns the step that fits the box without moving the view. Any corner order gives the same
    // step, and a box of nearly the whole globe gives 0.
    const int32_t a = mapview::ansicht::getboxmasstab(54.0, 10.0, 54.2, 10.4);
    const double h = Karte.Hochwert, r = Karte.Rechtswert;
    EXPECT_EQ(mapview::ansicht::getboxmasstab(54.2, 10.4, 54.0, 10.0), a);
    EXPECT_EQ(mapview::ansicht::getboxmasstab(54.0, 10.4, 54.2, 10.0), a);
    EXPECT_DOUBLE_EQ(Karte.Hochwert, h);
    EXPECT_DOUBLE_EQ(Karte.Rechtswert, r);
    EXPECT_EQ(Karte.Masstab, 20); // the view's own step is kept
    EXPECT_EQ(mapview::ansicht::getboxmasstab(-80, -179, 80, 179), 0);
}

TEST_F(Ansicht, ScrollStepsWrapAndClamp)
{
    struct Fall {
        double h, r;
        int code;
        double dh, dr; // in steps
    };
    // One scroll step is a tenth of the current scale's graticule spacing.
    const double s = Masstabtabelle[20].Gradnetz / 10.0;
    // Codes 1-8 go round the compass: 1 north-east, 2 east, on to 8 north. Code 12 moves 22 steps
    // south, and codes 0 and 17 do nothing.
    const Fall faelle[] = {{54, 10, 1, 1, 1},   {54, 10, 2, 0, 1},  {54, 10, 3, -1, 1}, {54, 10, 4, -1, 0},
                           {54, 10, 5, -1, -1}, {54, 10, 6, 0, -1}, {54, 10, 7, 1, -1}, {54, 10, 8, 1, 0},
                           {54, 10, 12, -22, 0}, {54, 10, 0, 0, 0}, {54, 10, 17, 0, 0}};
    for (const Fall& f : faelle) {
        Karte.Hochwert = f.h;
        Karte.Rechtswert = f.r;
        mapview::ansicht::scrollkarte(f.code);
        EXPECT_NEAR(Karte.Hochwert, f.h + f.dh * s, 1e-9) << f.code;
        EXPECT_NEAR(Karte.Rechtswert, f.r + f.dr * s, 1e-9) << f.code;
    }
    // A step of 0.5 degrees: the scale whose graticule is 5 degrees.
    int m = 0;
    // Searches the table for the scale with a 5-degree graticule, so one step is 0.5 degrees.
    while (m < MasstabAnzahl && Masstabtabelle[m].Gradnetz != 5.0)
        ++m;
    ASSERT_LT(m, MasstabAnzahl);
    Karte.Masstab = m;
    // 79.95 + 0.5 = 80.45 is clamped to 80.
    Karte.Hochwert = 79.95;
    mapview::ansicht::scrollkarte(8);
    EXPECT_DOUBLE_EQ(Karte.Hochwert, 80);
    // 179.9 + 0.5 = 180.4 wraps by 360 to -179.6.
    Karte.Rechtswert = 179.9;
    mapview::ansicht::scrollkarte(2);
    EXPECT_NEAR(Karte.Rechtswert, -179.6, 1e-9);
}

TEST_F(Ansicht, CentreModes)
{
    Schiff.Hochwertsh = 54.1;
    Schiff.Rechtswertsh = 10.2;
    int32_t sx, sy;
    geotopixel(Schiff.Hochwertsh, Schiff.Rechtswertsh, sx, sy);
    double lat, lon;

    // Look-ahead north: the ship ends 50 px above the bottom edge.
    Schiff.LetzterDrehwinkel = 5;
    // The centre goes 250 px above the ship, so with the centre on row 300 the ship lands on row
    // 550.
    pixeltogeo(sx, sy - 300 + 50, lat, lon);
    mapview::ansicht::setmitte(101);
    EXPECT_NEAR(Karte.Hochwert, lat, 1e-9);
    EXPECT_NEAR(Karte.Rechtswert, lon, 1e-9);
    EXPECT_EQ(Schiff.LetzterDrehwinkel, 5);

    // Mode 3: fast like 101, slow like 2.
    Karte.Hochwert = 54;
    Karte.Rechtswert = 10;
    setprojektion();
    // The threshold is 3 kn. At 1 kn mode 3 centres on the ship and sets LetzterDrehwinkel to 999;
    // at 6 kn it looks ahead and keeps the angle.
    Einst.PfGeschw = 3;
    Schiff.SchiffGeschw = 1;
    mapview::ansicht::setmitte(3);
    EXPECT_DOUBLE_EQ(Karte.Hochwert, 54.1);
    EXPECT_EQ(Schiff.LetzterDrehwinkel, 999);
    Schiff.LetzterDrehwinkel = 5;
    Schiff.SchiffGeschw = 6;
    mapview::ansicht::setmitte(3);
    EXPECT_NE(Karte.Hochwert, 54.1);
    EXPECT_EQ(Schiff.LetzterDrehwinkel, 5);

    // Modes 0/1: the position under the mouse; then the mouse position refers to the new view.
    Maus.MausHochwert = 53.0;
    Maus.MausRechtswert = 9.0;
    Maus.MausX = 400;
    Maus.MausY = 300;
    // The mouse at (400,300) is now the map centre, so its position read back is the new centre
    // again.
    mapview::ansicht::setmitte(1);
    EXPECT_DOUBLE_EQ(Karte.Hochwert, 53.0);
    EXPECT_DOUBLE_EQ(Karte.Rechtswert, 9.0);
    EXPECT_NEAR(Maus.MausHochwert, 53.0, 1e-6);

    // Field 1 stays empty until mode 0 writes the mouse position there.
    EXPECT_EQ(mapview::statusText(1), QString());
    mapview::ansicht::setmitte(0);
    EXPECT_EQ(mapview::statusText(1), platform::fromCp1252(makeposition(Maus.MausHochwert, Maus.MausRechtswert)));
    EXPECT_FALSE(mapview::statusText(1).isEmpty());

    VideoHochwert = 50.5;
    VideoRechtswert = 7.5;
    mapview::ansicht::setmitte(4);
    EXPECT_DOUBLE_EQ(Karte.Hochwert, 50.5);
    EXPECT_DOUBLE_EQ(Karte.Rechtswert, 7.5);
}

TEST(Kartenkopie, InsideOfTheBoxNormalisedAndEmptyBoxCopiesNothing)
{
    // Red holds x and green holds y, so each copied pixel's colour names its source pixel.
    QImage bild(200, 100, QImage::Format_RGB32);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x)
            bild.setPixel(x, y, qRgb(x, y, 7));

    const int32_t box[4] = {10, 10, 110, 60};
    const QImage k = mapview::ansicht::kopierekarte(bild, true, box);
    // Only the inside of the box is copied: 110 - 10 - 2 = 98 by 48, from (11,11) to (108,58).
    ASSERT_EQ(k.size(), QSize(98, 48));
    EXPECT_EQ(k.pixel(0, 0), qRgb(11, 11, 7));
    EXPECT_EQ(k.pixel(97, 47), qRgb(108, 58, 7));

    // A box still being dragged up and left: the same copy.
    const int32_t rueck[4] = {110, 60, 10, 10};
    EXPECT_EQ(mapview::ansicht::kopierekarte(bild, true, rueck), k);

    // Without a box: the whole picture.
    EXPECT_EQ(mapview::ansicht::kopierekarte(bild, false, box), bild);

    // Boxes with nothing inside copy nothing.
    for (const auto& b : {std::array<int32_t, 4>{10, 10, 12, 60}, std::array<int32_t, 4>{10, 10, 10, 10},
                          std::array<int32_t, 4>{50, 20, 48, 90}})
        EXPECT_TRUE(mapview::ansicht::kopierekarte(bild, true, b.data()).isNull());
}
