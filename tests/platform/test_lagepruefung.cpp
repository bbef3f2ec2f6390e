// The one check of positions, courses and speeds from outside data: what
// counts as a finite decimal number, with and without a unit after it, and
// where the limits lie. What each reader does with it: tests/importer.
#include "platform/lagepruefung.h"

#include <gtest/gtest.h>
#include <cmath>

namespace {

TEST(Lagepruefung, FiniteDecimalNumbersWithAndWithoutUnit)
{
    struct Fall {
        const char* text;
        bool zahl;      // endlicheZahl
        bool mitEinheit; // endlicheZahlMitEinheit
        double wert;
    };
    const Fall faelle[] = {
        {"54.5", true, true, 54.5},      {" -8.25\t", true, true, -8.25}, {"+1e-3", true, true, 0.001},
        {"5.", true, true, 5},           {".5", true, true, 0.5},         {"1e-400", true, true, 0},
        {"5.3kn", false, true, 5.3},     {"045.0\xB0", false, true, 45},  {"12 m", false, true, 12},
        {"NaN", false, false, 0},        {"nan", false, false, 0},        {"inf", false, false, 0},
        {"-inf", false, false, 0},       {"Infinity", false, false, 0},   {"0x1p3", false, false, 0},
        {"0X10", false, false, 0},       {"1e400", false, false, 0},      {"-1e400", false, false, 0},
        {"", false, false, 0},           {"  ", false, false, 0},         {"-", false, false, 0},
        {"54,5", false, false, 0},       {"1.5.6", false, false, 0},      {"12 3", false, false, 0},
    };
    for (const Fall& f : faelle) {
        double v = -99;
        EXPECT_EQ(platform::endlicheZahl(std::string_view(f.text), v), f.zahl) << f.text;
        if (f.zahl)
            EXPECT_EQ(v, f.wert) << f.text;
        else
            EXPECT_EQ(v, -99) << "nothing written: " << f.text;
        v = -99;
        EXPECT_EQ(platform::endlicheZahlMitEinheit(std::string_view(f.text), v), f.mitEinheit) << f.text;
        if (f.mitEinheit)
            EXPECT_EQ(v, f.wert) << f.text;
    }
}

TEST(Lagepruefung, Limits)
{
    EXPECT_TRUE(platform::lageMoeglich(90, 180));
    EXPECT_TRUE(platform::lageMoeglich(-90, -180));
    EXPECT_FALSE(platform::lageMoeglich(std::nextafter(90.0, 91.0), 0));
    EXPECT_FALSE(platform::lageMoeglich(0, std::nextafter(-180.0, -181.0)));
    EXPECT_FALSE(platform::lageMoeglich(NAN, 0));
    EXPECT_FALSE(platform::lageMoeglich(0, INFINITY));


    EXPECT_TRUE(platform::kursMoeglich(0));
    EXPECT_TRUE(platform::kursMoeglich(360));
    EXPECT_FALSE(platform::kursMoeglich(std::nextafter(360.0, 361.0)));
    EXPECT_FALSE(platform::kursMoeglich(-0.1));
    EXPECT_FALSE(platform::kursMoeglich(NAN));
    EXPECT_TRUE(platform::geschwMoeglich(0));
    EXPECT_TRUE(platform::geschwMoeglich(platform::GeschwGrenze));
    EXPECT_FALSE(platform::geschwMoeglich(1000.1));
    EXPECT_FALSE(platform::geschwMoeglich(-0.1));
    EXPECT_FALSE(platform::geschwMoeglich(INFINITY));

    double lat = -1, lon = -1;
    EXPECT_FALSE(platform::lageLesen(QByteArray("54"), QByteArray("nan"), lat, lon));
    EXPECT_EQ(lat, -1) << "nothing written";
    EXPECT_TRUE(platform::lageLesen(QByteArray(" 54.5"), QByteArray("-8"), lat, lon));
    EXPECT_EQ(lat, 54.5);
    EXPECT_EQ(lon, -8);
}

// Degrees, minutes and seconds: 60 is the edge. Writers round to it
// (exiftool writes 54.05° as 54° 2' 60", gpsd 49° as 4860.000, makebreite
// 60.000 minutes just below a whole degree), so it is read as what it
// means; above it, a part below 0 or one that is no finite number is none.
TEST(Lagepruefung, DegreesMinutesSeconds)
{
    struct Fall {
        double grad, minuten, sekunden;
        bool gut;
        double wert;
    };
    const Fall faelle[] = {
        {54, 59.9999, 59.99, true, 54 + 59.9999 / 60 + 59.99 / 3600},
        {54, 2, 60, true, 54.05},
        {54, 60, 0, true, 55},
        {8, 59, 60, true, 9},
        {89, 59, 60, true, 90},
        {0, 0, 0, true, 0},
        {54, 60.001, 0, false, 0},
        {50, 75, 0, false, 0},
        {54, 0, 60.0001, false, 0},
        {54, -1, 0, false, 0},
        {54, 0, -0.5, false, 0},
        {-1, 0, 0, false, 0},
        {54, NAN, 0, false, 0},
        {54, 0, NAN, false, 0},
        {INFINITY, 0, 0, false, 0},
        {54, INFINITY, 0, false, 0},
    };
    for (const Fall& f : faelle) {
        double w = -1;
        EXPECT_EQ(platform::gradMinutenSekunden(f.grad, f.minuten, f.sekunden, w), f.gut)
            << f.grad << " " << f.minuten << " " << f.sekunden;
        if (f.gut)
            EXPECT_NEAR(w, f.wert, 1e-12) << f.grad << " " << f.minuten << " " << f.sekunden;
        else
            EXPECT_EQ(w, -1) << "nothing written: " << f.grad << " " << f.minuten << " " << f.sekunden;
    }
}

} // namespace
