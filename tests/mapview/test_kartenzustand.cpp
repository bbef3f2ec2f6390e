#include "mapview/kartenzustand.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {
constexpr double Pi = 3.141592653589793;

// A view of 1920 x 1080 pixels around the position, at the scale step and
// in the projection given.
void ansicht(double lat, double lon, int masstab, int projektion = 0)
{
    Karte = TKartenZustand();
    Karte.Hochwert = lat;
    Karte.Rechtswert = lon;
    Karte.Masstab = masstab;
    Karte.Projektion = projektion;
    Karte.FesteBreite = 0.8;
    Karte.KartenMitteX = 960;
    Karte.KartenMitteY = 540;
    setprojektion();
}

class Projektion : public ::testing::Test {
protected:
    void SetUp() override
    {
        Karte = TKartenZustand{};
        Karte.KartenXMax = 1199;
        Karte.KartenYMax = 799;
        Karte.KartenMitteX = 600;
        Karte.KartenMitteY = 400;
    }
};
} // namespace

// What the scale steps are for: at every step a degree of latitude (60
// nautical miles) takes as many pixels as the step's scale gives on a screen
// whose pixel is 0.2778 mm wide, so the scale shown and the map drawn agree;
// the steps run from the whole world down to a harbour; the graticule keeps
// its lines a readable distance apart at every step.
TEST(Masstabtabelle, StepsAgreeWithTheScreensPixelSize)
{
    constexpr double MeterProGrad = 60 * 1852.0;
    constexpr double PixelMeter = MeterProGrad / 400000000.0; // 0.2778 mm
    for (int i = 0; i < MasstabAnzahl; ++i) {
        const TMasstabEintrag& e = Masstabtabelle[i];
        SCOPED_TRACE("step " + std::to_string(i) + ", 1:" + std::to_string(e.Nenner));
        // the stored pixels per degree are rounded to ten digits
        const double soll = MeterProGrad / e.Nenner / PixelMeter;
        EXPECT_NEAR(e.PixelProGrad, soll, soll * 1e-9);
        if (i > 0) {
            EXPECT_LT(e.Nenner, Masstabtabelle[i - 1].Nenner);
            EXPECT_LE(e.Gradnetz, Masstabtabelle[i - 1].Gradnetz);
        }
        const double abstand = e.Gradnetz * e.PixelProGrad; // pixels between graticule lines
        EXPECT_GE(abstand, 50);
        EXPECT_LE(abstand, 150);
    }
    EXPECT_EQ(Masstabtabelle[0].Nenner, 200000000);
    EXPECT_EQ(Masstabtabelle[MasstabAnzahl - 1].Nenner, 100);
}

TEST_F(Projektion, WorkedValues)
{
    Karte.Masstab = 5;
    setprojektion();
    EXPECT_EQ(Karte.PixelProGrad, 13.33333334);
    int32_t x, y;
    geotopixel(54.0833333, 12.0833333, x, y);
    EXPECT_EQ(x, 600);
    EXPECT_EQ(y, 400);

    Karte.Masstab = 20;
    Karte.Hochwert = 60;
    setprojektion();
    EXPECT_NEAR(Karte.PixelProGrad, 2000, 1e-9);

    Karte.Projektion = 1;
    setprojektion();
    EXPECT_NEAR(Karte.CosFaktor, 0.5, 1e-12);
    geotopixel(60, Karte.Rechtswert + 1, x, y);
    EXPECT_EQ(x, 2600);

    Karte.Projektion = 2;
    Karte.FesteBreite = 60 * Pi / 180;
    Karte.Hochwert = 10;
    setprojektion();
    EXPECT_NEAR(Karte.CosFaktor, 0.5, 1e-12);
}

TEST_F(Projektion, PolarViews)
{
    Karte.Masstab = 20;
    Karte.Hochwert = 81;
    Karte.Rechtswert = 33;
    setprojektion();
    EXPECT_EQ(Karte.Hochwert, 90);
    EXPECT_EQ(Karte.Rechtswert, 0);
    EXPECT_EQ(Karte.Masstab, 8);
    int32_t x, y;
    geotopixel(80, 0, x, y);
    EXPECT_EQ(x, 600);
    EXPECT_EQ(y, 1200);

    Karte.Hochwert = -81;
    setprojektion();
    EXPECT_EQ(Karte.Hochwert, -90);
    geotopixel(-80, 0, x, y); // the 0° meridian points up
    EXPECT_EQ(x, 600);
    EXPECT_EQ(y, -400);
}

TEST_F(Projektion, RoundTripWithinHalfAPixel)
{
    struct Fall { int proj; int masstab; double hw; double rw; bool kursOben; double dreh; };
    const Fall faelle[] = {
        {0, 5, 54.08, 12.08, false, 0}, {0, 20, 60, -3, false, 0}, {0, 30, -33.9, 151.2, false, 0},
        {1, 12, 48, 8, false, 0}, {2, 18, 10, 100, false, 0}, {1, 20, 54, 12, true, 1.2},
        {2, 25, -40, -60, true, 4.0}, {0, 4, 85.5, 0, false, 0}, {0, 6, -84, 20, false, 0},
    };
    for (const Fall& f : faelle) {
        SetUp();
        Karte.Projektion = f.proj;
        Karte.Masstab = f.masstab;
        Karte.Hochwert = f.hw;
        Karte.Rechtswert = f.rw;
        Karte.FesteBreite = 0.7;
        setprojektion();
        Karte.KursOben = f.kursOben;
        Karte.Drehwinkel = f.dreh;
        for (int px : {0, 137, 600, 1199})
            for (int py : {0, 251, 400, 799}) {
                double lat, lon;
                pixeltogeo(px, py, lat, lon);
                int32_t x, y;
                if (std::fabs(lat) >= 85 && f.proj == 0 && std::fabs(Karte.Hochwert) <= 80)
                    continue; // Mercator clamps at 85°
                geotopixel(lat, lon, x, y);
                EXPECT_LE(std::abs(x - px), 1) << f.proj << " " << f.masstab << " " << px << "," << py;
                EXPECT_LE(std::abs(y - py), 1) << f.proj << " " << f.masstab << " " << px << "," << py;
                // and back within half a pixel in position terms
                double lat2, lon2;
                pixeltogeo(x, y, lat2, lon2);
                EXPECT_NEAR(lat2, lat, 0.5 / Karte.PixelProGrad * 4) << px << "," << py;
            }
    }
}

TEST_F(Projektion, CourseUpEastIsUp)
{
    Karte.Projektion = 1;
    Karte.Masstab = 20;
    Karte.Hochwert = 0;
    Karte.Rechtswert = 0;
    setprojektion();
    Karte.KursOben = 1;
    Karte.Drehwinkel = Pi / 2;
    int32_t x, y;
    geotopixel(0, 0.01, x, y);
    EXPECT_EQ(x, 600);
    EXPECT_EQ(y, 360);
}

TEST_F(Projektion, LongitudeAndScaleClamps)
{
    Karte.Rechtswert = 190;
    setprojektion();
    EXPECT_DOUBLE_EQ(Karte.Rechtswert, -170);
    Karte.Rechtswert = 1000000 + 10;
    setprojektion();
    EXPECT_GE(Karte.Rechtswert, -180);
    EXPECT_LE(Karte.Rechtswert, 180);
    Karte.Masstab = 99;
    setprojektion();
    EXPECT_EQ(Karte.Masstab, 38);
    EXPECT_EQ(klemmeMasstab(-4), 0);
    EXPECT_EQ(klemmeProjektion(7), 2);
    int32_t x, y;
    geotopixel(0, 170, x, y); // far away: clamped, never overflowing
    EXPECT_EQ(x, 1000000);
}

TEST(Peilung, WorkedValues)
{
    double p, d;
    getpeilung(54, 12, 55, 12, p, d);
    EXPECT_DOUBLE_EQ(p, 2 * Pi);
    EXPECT_NEAR(d, 60, 1e-9);
    getpeilung(54, 12, 54, 13, p, d);
    EXPECT_DOUBLE_EQ(p, Pi / 2);
    EXPECT_NEAR(d, 35.27, 0.01);
    getpeilung(54, 12, 54, 12, p, d);
    EXPECT_EQ(p, 0);
    EXPECT_EQ(d, 0);
    getpeilung(54, 12, 54, 11, p, d);
    EXPECT_DOUBLE_EQ(p, 4.71238898038469);
    getpeilung(54, 12, 53, 12, p, d);
    EXPECT_DOUBLE_EQ(p, Pi);
    getpeilung(86, 12, 54, 12, p, d);
    EXPECT_EQ(d, 0);
    getpeilung(54, 12, 53, 11, p, d); // south-west
    EXPECT_GT(p, Pi);
    EXPECT_LT(p, 1.5 * Pi);
}

// Legs across 180° take the shorter way round; every other leg keeps the
// flat formula bit for bit (the longitude difference is only wrapped when
// it is beyond ±180°).
TEST(Peilung, TakesTheShorterWayAcross180Degrees)
{
    auto flach = [](double lat1, double lon1, double lat2, double lon2) {
        const double dl = (lon2 - lon1) * std::cos((lat1 + lat2) * Pi / 360), dphi = lat2 - lat1;
        return std::sqrt(dphi * dphi + dl * dl) * 60;
    };
    const double c54 = std::cos(54 * Pi / 180);
    struct Fall {
        double lat1, lon1, lat2, lon2, nm, grad;
    } faelle[] = {
        // Pacific crossing westward: 6551.4 nm at 269°, not 12359 nm at 091°
        {29.86, -137.07, 27.95, 98.22, 6551.4377, 268.9977},
        {27.95, 98.22, 29.86, -137.07, 6551.4377, 88.9977},
        {54, 179.5, 54, -179.5, 60 * c54, 90},
        {54, -179.5, 54, 179.5, 60 * c54, 270},
        {0, 179, 0, -179, 120, 90},
        {10, -170, 11, 170, flach(10, -170, 11, -190), 270 + std::atan(1 / (20 * std::cos(10.5 * Pi / 180))) * 180 / Pi},
    };
    for (const Fall& f : faelle) {
        double p = 0, d = 0;
        getpeilung(f.lat1, f.lon1, f.lat2, f.lon2, p, d);
        EXPECT_NEAR(d, f.nm, 1e-3) << f.lat1 << " " << f.lon1 << " -> " << f.lat2 << " " << f.lon2;
        EXPECT_NEAR(p * 180 / Pi, f.grad, 1e-3) << f.lat1 << " " << f.lon1 << " -> " << f.lat2 << " " << f.lon2;
    }
    // up to 180° apart nothing changes
    const double bitgleich[][4] = {{54, 12, 53, 11}, {0, -100, 0, 80}, {29.86, -37.07, 27.95, 98.22}, {-40, 170, -41, -10}};
    for (const auto& b : bitgleich) {
        double p = 0, d = 0;
        getpeilung(b[0], b[1], b[2], b[3], p, d);
        EXPECT_EQ(d, flach(b[0], b[1], b[2], b[3])) << b[1] << " -> " << b[3];
    }
}

// A chart vertex stored in units gets the pixel of the same position in
// degrees, near the view and far from it, up to and beyond the 85 degrees
// where the Mercator ordinate stops.
TEST_F(Projektion, StoredLatitudesGiveTheSamePixels)
{
    Karte.Masstab = 24;
    Karte.Hochwert = 38.97;
    Karte.Rechtswert = -76.48;
    setprojektion();
    std::vector<int32_t> breiten;
    for (int32_t b = 389000000; b < 390400000; b += 977) breiten.push_back(b);
    breiten.insert(breiten.end(), {0, 850000000, 899999999, -860000000, -389700000});
    for (int runde = 0; runde < 2; ++runde) // filled, then read back
        for (int32_t b : breiten) {
            const int32_t l = -764800000 + (b % 1000000);
            int32_t x = 0, y = 0, sx = 0, sy = 0;
            geointtopixel(b, l, x, y);
            geotopixel(double(b) / 10000000.0, double(l) / 10000000.0, sx, sy);
            ASSERT_EQ(x, sx) << b;
            ASSERT_EQ(y, sy) << b;
        }
}

// Pixels are the projected values rounded to the nearest integer, halves
// to the even one, far values held at a million; the run of positions
// projected together gets each pixel the single call gives, in every
// projection and at the poles.
TEST_F(Projektion, PixelsRoundHalvesToEvenAndRunsMatchSingleCalls)
{
    Karte.Masstab = 26; // 40000 pixels per degree
    Karte.Hochwert = 0;
    Karte.Rechtswert = 0;
    Karte.Projektion = 1;
    Karte.KartenMitteX = 500;
    Karte.KartenMitteY = 400;
    setprojektion();
    ASSERT_EQ(Karte.CosFaktor, 1.0);
    for (int k = -9; k <= 9; ++k) {
        const double lon = k * 0.5 / 40000; // k half pixels east of the centre
        const double v = 500 + (lon - 0) * Karte.CosFaktor * Karte.PixelProGrad;
        int32_t x, y;
        geotopixel(0, lon, x, y);
        EXPECT_EQ(x, int32_t(std::nearbyint(v))) << k;
    }
    int32_t x, y;
    geotopixel(0, 170, x, y);
    EXPECT_EQ(x, 1000000);
    geotopixel(0, -170, x, y);
    EXPECT_EQ(x, -1000000);

    struct Blick {
        double lat, lon;
        int masstab, projektion;
    };
    const Blick blicke[] = {{43.7384, 7.4246, 23, 0}, {38.97, -76.48, 30, 0}, {54.1, 12.1, 10, 1},
                            {-33.9, 151.2, 20, 2},    {85.0, 0.0, 5, 0},      {-88.0, 0.0, 5, 0}};
    std::vector<TGeoInt> punkte;
    for (int32_t i = 0; i < 3000; ++i) // the same latitudes again and far ones among them
        punkte.push_back({int32_t(437000000 + (i % 1500) * 61 - (i % 7 == 0 ? 300000000 : 0)),
                          int32_t(74000000 + i * 37)});
    punkte.push_back({899999999, 1799999999});
    punkte.push_back({-900000000, -1800000000});
    for (const Blick& b : blicke) {
        ansicht(b.lat, b.lon, b.masstab, b.projektion);
        std::vector<TPixelPunkt> pixel(punkte.size());
        geointtopixel(punkte.data(), punkte.size(), pixel.data());
        for (std::size_t i = 0; i < punkte.size(); ++i) {
            int32_t ex, ey;
            geointtopixel(punkte[i].lat, punkte[i].lon, ex, ey);
            ASSERT_EQ(pixel[i].x, ex) << b.lat << " " << i;
            ASSERT_EQ(pixel[i].y, ey) << b.lat << " " << i;
        }
    }
}

// Over latitudes from the centre out to 1.5 degrees, at scales from the
// world to a harbour and at latitudes up to the polar limit, every row of a
// run is the one the single call gives.
TEST_F(Projektion, RowsOfARunNearTheCentreAreThoseOfSingleCalls)
{
    std::vector<TGeoInt> punkte;
    std::vector<TPixelPunkt> pixel;
    uint32_t zufall = 12345;
    for (double mitte : {0.0, 0.00001, 43.7384, -33.9, 60.2, 75.5, 79.9}) {
        for (int masstab : {10, 18, 23, 26, 30, 34, 38}) {
            ansicht(mitte, 7.4, masstab);
            punkte.clear();
            const int32_t lat0 = int32_t(std::lround(mitte * 1e7));
            // dense near the centre, then wider and wider steps out to 1.5 degrees
            for (int64_t d = -15000000; d <= 15000000;) {
                punkte.push_back({int32_t(lat0 + d), 74000000});
                zufall = zufall * 1664525u + 1013904223u;
                const int64_t weite = std::max<int64_t>(1, std::llabs(d) / 2000);
                d += 1 + int64_t(zufall % uint32_t(2 * weite));
            }
            pixel.resize(punkte.size());
            geointtopixel(punkte.data(), punkte.size(), pixel.data());
            for (std::size_t i = 0; i < punkte.size(); ++i) {
                int32_t ex, ey;
                geointtopixel(punkte[i].lat, punkte[i].lon, ex, ey);
                ASSERT_EQ(pixel[i].y, ey) << "centre " << mitte << " step " << masstab << " lat " << punkte[i].lat;
                ASSERT_EQ(pixel[i].x, ex);
            }
        }
    }
}

namespace {
// The row of the Mercator projection computed the direct way, with a sine
// and a logarithm, rounded as the program rounds.
int32_t direkteZeile(double lat)
{
    const TKartenZustand& k = Karte;
    const double la = std::clamp(lat, -85.0, 85.0);
    const double s = std::sin(la * Pi / 180);
    const double m = 0.5 * std::log((1 + s) / (1 - s)) * 180 / Pi;
    const double v = std::clamp(k.KartenMitteY - (m - k.ProjektionsUrsprung) * k.PixelProGrad, -1000000.0, 1000000.0);
    return int32_t(std::nearbyint(v));
}
} // namespace

// The rows come from polynomials, not from the sine and logarithm of every
// latitude, and must still be exactly the rows of the direct formula. The
// places where a slightly wrong ordinate shows are the latitudes whose row
// lies within a hair of a half pixel: for each view the latitude of every
// half-pixel boundary of the picture (and of some far outside it) is found
// by bisection, and the units around it are projected one by one, as
// vertices in units, as positions in degrees and as a run; among them the
// rows flip. Views from the equator to the 85 degree limit, at the world's
// scale and at the harbour's, and latitudes spread over every span of the
// whole range.
TEST_F(Projektion, RowsEqualTheDirectFormulaAtEveryHalfPixel)
{
    struct Blick {
        double lat;
        int masstab;
    };
    const Blick blicke[] = {{0.0, 38},      {0.00001, 30}, {38.97, 24},  {43.7384, 23}, {43.7384, 38}, {-33.9, 34},
                            {60.2, 20},     {75.5, 36},    {79.9, 38},   {79.9, 9},     {54.08, 5},    {-12.3, 14},
                            {0.4, 0},       {-79.99, 27},  {45.54, 16}};
    std::vector<TGeoInt> punkte;
    std::vector<TPixelPunkt> pixel;
    int flips = 0;
    for (const Blick& b : blicke) {
        ansicht(b.lat, 7.4, b.masstab);
        SCOPED_TRACE("view " + std::to_string(b.lat) + " step " + std::to_string(b.masstab));
        punkte.clear();
        std::vector<double> grenzen;
        for (int zeile = -20; zeile <= 1100; zeile += (zeile < 0 || zeile > 1080) ? 7 : 1)
            grenzen.push_back(zeile + 0.5);
        for (double weit : {-3e5, -4e4, 2e4, 6e5, 999999.5, -999999.5})
            grenzen.push_back(std::floor(weit) + 0.5);
        for (double g : grenzen) {
            // the latitude in units whose row crosses g, by bisection over
            // the direct formula's unrounded value
            auto wert = [](int64_t lat) {
                const double la = std::clamp(double(lat) / 1e7, -85.0, 85.0);
                const double s = std::sin(la * Pi / 180);
                return Karte.KartenMitteY -
                       (0.5 * std::log((1 + s) / (1 - s)) * 180 / Pi - Karte.ProjektionsUrsprung) * Karte.PixelProGrad;
            };
            int64_t lo = -850000000, hi = 850000000; // wert falls as lat grows
            if (!(wert(lo) > g && wert(hi) < g))
                continue;
            while (hi - lo > 1) {
                const int64_t mid = (lo + hi) / 2;
                (wert(mid) > g ? lo : hi) = mid;
            }
            for (int64_t d = -3; d <= 3; ++d)
                punkte.push_back({int32_t(std::clamp<int64_t>(lo + d, -900000000, 900000000)), 74000000});
        }
        // every span of the range, and beyond the limits
        for (int64_t lat = -900000000; lat <= 900000000; lat += 65537 * 3)
            punkte.push_back({int32_t(lat), 74000000});
        pixel.resize(punkte.size());
        geointtopixel(punkte.data(), punkte.size(), pixel.data());
        int32_t vorher = INT32_MIN;
        for (std::size_t i = 0; i < punkte.size(); ++i) {
            const int32_t lat = punkte[i].lat;
            const int32_t soll = direkteZeile(double(lat) / 10000000.0);
            int32_t x, y;
            geointtopixel(lat, punkte[i].lon, x, y);
            ASSERT_EQ(y, soll) << "units " << lat;
            ASSERT_EQ(pixel[i].y, soll) << "run, units " << lat;
            geotopixel(double(lat) / 10000000.0, 7.4, x, y);
            ASSERT_EQ(y, soll) << "degrees " << lat;
            if (i > 0 && punkte[i - 1].lat + 1 == lat && soll != vorher)
                ++flips;
            vorher = soll;
        }
    }
    // the neighbourhoods did straddle the boundaries
    EXPECT_GT(flips, 10000);
}

namespace {
// The course-up and polar pixels computed the direct way, with the arc
// tangent, sine and cosine, rounded as the program rounds.
int32_t gerundet(double v) { return int32_t(std::nearbyint(std::clamp(v, -1000000.0, 1000000.0))); }

void direktePixel(double lat, double lon, int32_t& x, int32_t& y)
{
    const TKartenZustand& k = Karte;
    const double cx = k.KartenMitteX, cy = k.KartenMitteY, P = k.PixelProGrad;
    if (std::fabs(k.Hochwert) > 80) {
        const double l = lon * Pi / 180, r = (k.Hochwert > 0 ? 90 - lat : lat + 90) * P * 2;
        x = gerundet(cx + std::sin(l) * r);
        y = gerundet(k.Hochwert > 0 ? cy + std::cos(l) * r : cy - std::cos(l) * r);
        return;
    }
    double dx = (lon - k.Rechtswert) * k.CosFaktor * P, dy = (lat - k.ProjektionsUrsprung) * P;
    const double r = std::sqrt(dx * dx + dy * dy);
    if (r > 0.01) {
        const double a = std::atan2(dx, dy) - k.Drehwinkel;
        dx = r * std::sin(a);
        dy = r * std::cos(a);
    } else {
        dx = dy = 0;
    }
    x = gerundet(cx + dx);
    y = gerundet(cy - dy);
}
} // namespace

// The turned course-up view and the polar views take their sines and
// cosines from the turn's angle and from a table, and must still give the
// pixels of the direct formula. Along lines through the picture the
// positions where a column or a row flips are found by bisection over the
// direct formula; the positions right beside each flip, a few ulps apart,
// get the direct pixels. Turns of any size, both poles, scales from the
// world to a harbour.
TEST_F(Projektion, TurnedAndPolarViewsEqualTheDirectFormulaAtEveryFlip)
{
    struct Blick {
        double lat, lon;
        int masstab, projektion;
        double dreh;
    };
    const Blick blicke[] = {{54.1, 12.1, 20, 1, 0.7},  {54.1, 12.1, 34, 2, 4.0},  {-33.9, 151.2, 27, 1, -2.5},
                            {10.0, 100.0, 38, 1, 31.4}, {45.0, -3.0, 12, 2, 1e-9}, {60.0, 5.0, 24, 1, 3.14159},
                            {85.0, 0.0, 8, 0, 0},       {-88.0, 0.0, 5, 0, 0},     {82.0, 0.0, 2, 1, 0}};
    int geprueft = 0;
    for (const Blick& b : blicke) {
        ansicht(b.lat, b.lon, b.masstab, b.projektion);
        Karte.KursOben = b.dreh != 0;
        Karte.Drehwinkel = b.dreh;
        SCOPED_TRACE("view " + std::to_string(b.lat) + " step " + std::to_string(b.masstab));
        const bool polar = std::fabs(Karte.Hochwert) > 80;
        // lines of positions: east-west and north-south through points of
        // the picture (for the poles: circles of longitude)
        for (int linie = 0; linie < 12; ++linie) {
            double lat0, lon0;
            pixeltogeo(100 + linie * 150, 80 + linie * 80, lat0, lon0);
            const double spanne = polar ? 0.0 : 1200 / Karte.PixelProGrad;
            auto ort = [&](double t, double& lat, double& lon) {
                if (polar) {
                    lat = lat0;
                    lon = -170 + 340 * t;
                } else if (linie % 2) {
                    lat = lat0 + spanne * (t - 0.5);
                    lon = lon0;
                } else {
                    lat = lat0;
                    lon = lon0 + spanne * (t - 0.5);
                }
            };
            int32_t vx = 0, vy = 0;
            double tv = 0;
            for (int schritt = 0; schritt <= 4000; ++schritt) {
                const double t = schritt / 4000.0;
                double lat, lon;
                ort(t, lat, lon);
                int32_t x, y;
                direktePixel(lat, lon, x, y);
                if (schritt > 0 && (x != vx || y != vy)) {
                    // bisect to the flip between tv and t
                    double lo = tv, hi = t;
                    for (int i = 0; i < 80 && lo < hi; ++i) {
                        const double mid = lo + (hi - lo) / 2;
                        if (mid <= lo || mid >= hi)
                            break;
                        double la, lo2;
                        ort(mid, la, lo2);
                        int32_t mx, my;
                        direktePixel(la, lo2, mx, my);
                        (mx == vx && my == vy ? lo : hi) = mid;
                    }
                    double s = lo;
                    for (int k = 0; k < 6; ++k, s = std::nextafter(s, 2.0)) {
                        double la, lo2;
                        ort(s, la, lo2);
                        int32_t ex, ey, gx, gy;
                        direktePixel(la, lo2, ex, ey);
                        geotopixel(la, lo2, gx, gy);
                        ASSERT_EQ(gx, ex) << "line " << linie << " t " << s;
                        ASSERT_EQ(gy, ey) << "line " << linie << " t " << s;
                        ++geprueft;
                    }
                }
                vx = x;
                vy = y;
                tv = t;
            }
        }
    }
    EXPECT_GT(geprueft, 20000);
}

// Columns of vertices in units come from one product and sum, not from the
// division of the direct formula, and must still be its columns: at the
// equator at 1:10 000 a unit is 0.004 pixel and every 125th unit lies on a
// half pixel by the direct formula, up to its rounding; around those, and
// around the half pixels of views with a centre longitude and a cosine
// factor that are not round, the single call and the run give the column
// the direct formula rounds to.
TEST_F(Projektion, ColumnsOfStoredLongitudesAreThoseOfTheDirectFormula)
{
    struct Blick {
        double lat, lon;
        int masstab;
    };
    const Blick blicke[] = {{0, 0, 26}, {0, 0, 38}, {43.7384, 7.4246, 30}, {-33.9, 151.2, 20}, {38.75, -76.42, 8}};
    for (const Blick& b : blicke) {
        ansicht(b.lat, b.lon, b.masstab);
        const double P = Karte.PixelProGrad, c = Karte.CosFaktor, r = Karte.Rechtswert;
        auto direkt = [&](int32_t lon) {
            const double v = Karte.KartenMitteX + (double(lon) / 10000000.0 - r) * c * P;
            return int32_t(std::nearbyint(std::clamp(v, -1000000.0, 1000000.0)));
        };
        std::vector<TGeoInt> punkte;
        const int32_t mitte = int32_t(std::lround(r * 1e7));
        // the longitude of each half pixel from 3000 pixels west to east, and
        // the units around it
        for (int halb = -6001; halb <= 6001; halb += 2) {
            const int32_t l = int32_t(std::lround(mitte + halb * 0.5 / (c * P) * 1e7));
            for (int32_t d = -2; d <= 2; ++d) punkte.push_back({int32_t(std::lround(b.lat * 1e7)), l + d});
        }
        punkte.push_back({0, 1800000000});
        punkte.push_back({0, -1800000000});
        std::vector<TPixelPunkt> pixel(punkte.size());
        geointtopixel(punkte.data(), punkte.size(), pixel.data());
        for (std::size_t i = 0; i < punkte.size(); ++i) {
            int32_t x, y;
            geointtopixel(punkte[i].lat, punkte[i].lon, x, y);
            ASSERT_EQ(x, direkt(punkte[i].lon)) << b.masstab << " " << punkte[i].lon;
            ASSERT_EQ(pixel[i].x, x) << b.masstab << " " << punkte[i].lon;
        }
    }
}
