// Position texts: the notations read by parseposition, the mask fields, the
// written forms and their round trips.
#include "coords/geostring.h"
#include "coords/utm.h"

#include <cmath>
#include <gtest/gtest.h>
#include <random>

namespace {

constexpr double kMinute = 1.0 / 60.0;

struct Lesefall {
    const char* text;
    bool valid;
    double lat, lon;
    double tol; // degrees
};

void pruefe(const Lesefall& c)
{
    double lat = -1, lon = -1;
    const bool ok = parseposition(QByteArray(c.text), lat, lon);
    EXPECT_EQ(ok, c.valid) << '"' << c.text << '"';
    EXPECT_NEAR(lat, c.lat, c.tol) << '"' << c.text << '"';
    EXPECT_NEAR(lon, c.lon, c.tol) << '"' << c.text << '"';
}

} // namespace

TEST(ParsePosition, DegreesMinutesAndSeconds)
{
    const double t = 1e-9;
    const Lesefall cases[] = {
        {"", false, 0, 0, t},
        {"   \t ", false, 0, 0, t},
        {"54.5", true, 54.5, 0, t},                                 // one number: latitude
        {"95", false, 91, 0, t},
        {"54.5 12.25", true, 54.5, 12.25, t},
        {"54 30 12.5", true, 54.5, 12.5, t},                          // three: d m / d
        {"54 05.000 N 12 05.000 E", true, 54 + 5 * kMinute, 12 + 5 * kMinute, t},
        {"54\xB0" "05.000'N / 012\xB0" "05.000'E", true, 54 + 5 * kMinute, 12 + 5 * kMinute, t},
        {"54 5 30 N 12 5.5 E", true, 54 + 5.5 * kMinute, 12 + 5.5 * kMinute, t}, // five
        {"54 5 30 N 12 5 30 E", true, 54 + 5.5 * kMinute, 12 + 5.5 * kMinute, t}, // six
        {"54 75 N 12 E", true, 55, 12, t},                            // minutes above 60 count as 60
        {"54 61 30 N 12 0 E", true, 54 + 59 * kMinute + 30.0 / 3600, 12, t}, // c59 with seconds
        {"54 S 12 W", true, -54, -12, t},
        {"s 33.9 e 18.4", true, -33.9, 18.4, t},                      // lower case
        {"E 120 N 54", true, 54, 120, t},                             // east-west letter first
        {"12 O 54 N", true, 54, 12, t},                               // 'O' for east
        {"10 200", true, 10, -160, t},
        {"10 -200", true, 10, -180, t},
        {"10 400", false, 10, 361, t},
        {"-95 10", false, -91, 10, t},
        {"54,5 12,25", true, 54.5, 12.25, t},                         // decimal commas
        {"54, 12", true, 54, 12, t},                                  // comma and blank separate
        {"54N30.5 12E", true, 54 + 30.5 * kMinute, 12, t},           // point as 6th char: degrees
        {"0 0", false, 0, 0, t},
        {"Punkt 54 12", true, 54, 12, t},                             // a word is no box reference
        {"Kiel 54.3 10.1", true, 54.3, 10.1, t},
        // A minus on the degrees applies to the whole coordinate.
        {"-54 30 -12 15", true, -54.5, -12.25, t},
        {"-0 30 0 0", true, -0.5, 0, t},
    };
    for (const auto& c : cases)
        pruefe(c);
}

TEST(ParsePosition, ProgramPrefixesAreSkipped)
{
    // Longer than 31 characters with the prefix: the cut comes after it, so
    // the longitude's letter is kept.
    const double t = 1e-9;
    const Lesefall cases[] = {
        {"Lat/Lon: 54\xB0" "05.000'N /  12\xB0" "05.000'W", true, 54 + 5 * kMinute, -(12 + 5 * kMinute), t},
        {"  lat/lon:54 30 N 12 30 E\r\n", true, 54.5, 12.5, t},
        {"UTM/zxy: 32U 574080 6020058", true, 54.323, 10.139, 1e-5},
    };
    for (const auto& c : cases)
        pruefe(c);
}

TEST(ParsePosition, BoxGrid)
{
    const double t = 1e-9;
    const Lesefall cases[] = {
        {"K 23 45 B 2", true, 59 + 11.75 * kMinute, 18 + 23.5 * kMinute, t},
        {"k-23/45.b2", true, 59 + 11.75 * kMinute, 18 + 23.5 * kMinute, t},
        {"K", true, 59, 18, t},                                         // centre of the box
        {"K 23", true, 59 + 10 * kMinute, 18 + 20 * kMinute, t},
        {"K 23 45", true, 59 + 11 * kMinute, 18 + 22 * kMinute, t},
        {"K 23 45 D", true, 59 + 10.5 * kMinute, 18 + 21 * kMinute, t},
        {"N-00", true, 59 + 50 * kMinute, 28 + 20 * kMinute, t},         // N, S, W, E need a '-'
        {"W-55 99 C 3", true, 54 + 0.25 * kMinute, 20 + 5 / 1.5 + 9 / 15.0 + 3.5 * kMinute, t},
        {"T 90", true, 54 - 4.0 / 3 + 10 * kMinute, 8 + 20 * kMinute, t}, // 6-9 at level 1 lead outside
    };
    for (const auto& c : cases)
        pruefe(c);
}

TEST(ParsePosition, UtmAndMgrsForms)
{
    // Reference (GeographicLib): 54.323 N 10.139 E is 32U 574080.211 6020057.936;
    // shorter MGRS references name the south-west corner of their cell.
    const double m = 1.0 / 111000; // about a metre in degrees
    const Lesefall cases[] = {
        {"32U 574080 6020058", true, 54.323, 10.139, 1 * m},
        {"32u 574080.211 6020057.936", true, 54.323, 10.139, 0.01 * m},
        {"32U E574080 N6020058", true, 54.323, 10.139, 1 * m},
        {"32U NF 74080 20057", true, 54.323, 10.139, 1.5 * m},
        {"32UNF7408020057", true, 54.323, 10.139, 1.5 * m},
        {"32UNF 740 200", true, 54.32249104486, 10.13775264134, 0.01 * m},
        {"32UNF740200", true, 54.32249104486, 10.13775264134, 0.01 * m},
        {"32U 574080", true, 52, 9, 1e-9},   // easting only: band middle, central meridian
        {"32U NF", true, 54.14810410836, 9.00000000766, 0.01 * m}, // square only (short form)
        {"32UNF", true, 54.14810410836, 9.00000000766, 0.01 * m},
        {"32UNF11", true, 54.23788273046, 9.15343251873, 0.01 * m},
        {"33X WV 00000 94510", true, 72.05, 15.0, 1 * m}, // band X below 8,000 km
        {"34H BH 61882 43182", true, -33.9249, 18.4241, 1 * m},
        {"34H 261882 6243182", true, -33.9249, 18.4241, 1 * m},
    };
    for (const auto& c : cases)
        pruefe(c);

    // The easting glued to the band letter loses its first digit (read from
    // the fifth character on).
    double lat = 0, lon = 0, glat = 0, glon = 0;
    EXPECT_TRUE(parseposition("33U389685 5819905", lat, lon));
    utmtogeo(33, false, 89685, 5819905, glat, glon);
    EXPECT_NEAR(lat, glat, 1e-9);
    EXPECT_NEAR(lon, glon, 1e-9);
}

TEST(ParsePosition, InvalidGridReferencesNeverIndexOutsideTheTables)
{
    const char* cases[] = {
        "33U IU 89685 19905",     // I is no column letter
        "33U OU 89685 19905",
        "33U UI 89685 19905",     // I, O and W..Z are no row letters
        "33U UO 89685 19905",
        "33U UW 89685 19905",
        "33U UZ 89685 19905",
        "33U AU 89685 19905",     // column letter of another zone's group
        "33U UH 89685 19905",     // row that does not reach band U in zone 33
        "33U UU 896851 199051",   // digit groups of six
        "33UUU896851199051",
        "33U UU 8968x 19905",     // not digits
        "32X NA 12345 12345",     // zone 32 does not exist in band X
        "33X SG 14279 83355",     // column S lies west of zone 33 in band X (33X WG exists)
        "33I UU 89685 19905",     // I and O are no bands
        "33O 389685 5819905",
        "00U 389685 5819905",     // zones 1..60 only
        "61U 389685 5819905",
        "99U UU 89685 19905",
    };
    for (const char* text : cases) {
        double lat = -1, lon = -1;
        EXPECT_FALSE(parseposition(QByteArray(text), lat, lon)) << text;
        EXPECT_EQ(lat, 0) << text;
        EXPECT_EQ(lon, 0) << text;
    }
}

TEST(ParsePosition, GridTextsBeyondTheGridAreNoPlace)
{
    // Eastings and northings no zone holds would read as points past the pole
    // or far outside the zone: invalid, never a valid wrong place.
    for (const char* text : {"31N 500000 9999999", "31N 500000 10000001", "32U 1200000 6020058", "31X 500000 9500000",
                             "31C 500000 100000"}) {
        double lat = -1, lon = -1;
        EXPECT_FALSE(parseposition(QByteArray(text), lat, lon)) << text;
        EXPECT_EQ(lat, 0) << text;
        EXPECT_EQ(lon, 0) << text;
    }
    // The polar caps as the grid writer gives them read as their pole.
    const Lesefall pole[] = {
        {" A", true, -90, 0, 1e-12}, {" B", true, -90, 0, 1e-12}, {"Y", true, 90, 0, 1e-12}, {"z", true, 90, 0, 1e-12},
    };
    for (const auto& c : pole)
        pruefe(c);
    for (double lat : {-85.0, 86.0})
        for (double lon : {-10.0, 10.0}) {
            double rl = 0, ro = 0;
            ASSERT_TRUE(parseposition(makeutm(lat, lon, -1), rl, ro));
            EXPECT_EQ(rl, lat < 0 ? -90.0 : 90.0) << lat << ' ' << lon;
        }
    // Grid texts at the edges of the grid still read.
    double lat = 0, lon = 0;
    ASSERT_TRUE(parseposition(makeutm(83.9, 20.0, -1), lat, lon));
    EXPECT_NEAR(lat, 83.9, 1e-4);
    ASSERT_TRUE(parseposition(makeutm(-79.9, -60.0, -1), lat, lon));
    EXPECT_NEAR(lat, -79.9, 1e-4);
}

TEST(ParseMask, MaskLayout)
{
    struct Case { const char* text; double value; } cases[] = {
        {" 54\xB0" "05.000 N", 54 + 5 * kMinute},
        {" 54\xB0" "05.000 S", -(54 + 5 * kMinute)},
        {"123\xB0" "30.000 E", 123.5},
        {"123\xB0" "30.000 W", -123.5},
        {"054\xB0" "05.000 N", 54 + 5 * kMinute},        // only a '1' counts as hundreds
        {" 00\xB0" "00.000 N", 1e-10},                   // 0 is returned as 1e-10
        {" 54\xB0" "0_.000 N", 1e-10},                   // incomplete field
        {" 54\xB0" "0 .000 N", 1e-10},
        {"", 1e-10},
        {" 95\xB0" "00.000 N", 91},                      // impossible latitude
        {"195\xB0" "00.000 E", 181},                      // impossible longitude
        {" 54\xB0" "05.0005N", 54 + 5.0005 * kMinute},   // 11th character a digit
    };
    for (const auto& c : cases)
        EXPECT_NEAR(parsemaske(QByteArray(c.text)), c.value, 1e-12) << c.text;
}

TEST(FormatPosition, PositionTexts)
{
    struct Case { double lat, lon; const char* text; } cases[] = {
        {54.08333333, 12.08333333, " 54\xB0" "05.000'N /  12\xB0" "05.000'E"},
        {0, 0, " 00\xB0" "00.000'N /  00\xB0" "00.000'E"},
        {-0.5, -123.5, " 00\xB0" "30.000'S / 123\xB0" "30.000'W"},
        {54.99999995, 179.99999995, " 55\xB0" "00.000'N / 180\xB0" "00.000'E"}, // minutes carry
        {54.9999990, 5.0000001, " 54\xB0" "60.000'N /  05\xB0" "00.000'E"},     // 59.9999' prints 60.000
        {-89.1234567, 100.0, " 89\xB0" "07.407'S / 100\xB0" "00.000'E"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(makeposition(c.lat, c.lon), QByteArray(c.text)) << c.lat << " " << c.lon;
        EXPECT_EQ(makeposition(c.lat, c.lon).size(), 27);
    }
    const QByteArray text = makepositiontext(54.5, 12.5);
    EXPECT_EQ(text.size(), 35);
    EXPECT_EQ(text.left(8), makeprefix());
    EXPECT_EQ(makeprefix(), QByteArray("Lat/Lon:"));
    EXPECT_EQ(text.mid(8, 12), QByteArray(" 54\xB0" "30.000'N")); // columns 9-20
    EXPECT_EQ(text.mid(23, 12), QByteArray(" 12\xB0" "30.000'E")); // columns 24-35
    EXPECT_EQ(makepositionzeile(54.5, 12.5), text + "\r\n");
    EXPECT_EQ(getgeoformat(), 0);
    EXPECT_LE(makeposition(std::nan(""), 1e300).size(), 31); // cut to the capacity
}

TEST(FormatPosition, MaskTexts)
{
    struct Case { double x; const char *breite, *laenge; } cases[] = {
        {54.08333333, " 54\xB0" "05.000 N", " 54\xB0" "05.000 E"},
        {0.5, " 00\xB0" "30.000 N", " 00\xB0" "30.000 E"},
        {-123.5, "123\xB0" "30.000 S", "123\xB0" "30.000 W"},
        {54.999995, " 54\xB0" "60.000 N", " 54\xB0" "60.000 E"},  // fraction not above 0.999999,
        {54.9999989, " 54\xB0" "60.000 N", " 54\xB0" "60.000 E"}, // minutes round up when written
        {54.9999995, " 55\xB0" "00.000 N", " 55\xB0" "00.000 E"}, // fraction above 0.999999
        {54.9999999, " 55\xB0" "00.000 N", " 55\xB0" "00.000 E"},
        {0, " 00\xB0" "00.000 N", " 00\xB0" "00.000 E"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(makebreite(c.x), QByteArray(c.breite)) << c.x;
        EXPECT_EQ(makelaenge(c.x), QByteArray(c.laenge)) << c.x;
    }
}

TEST(FormatPosition, GraticuleLabels)
{
    struct Case { double x; int idx; const char *breite, *laenge; } cases[] = {
        {54, 5, " 54\xB0" "N", " 54\xB0" "E"},
        {5, 5, "  5\xB0" "N", "  5\xB0" "E"},
        {54.5, 15, " 54\xB0" "30N", " 54\xB0" "30E"},
        {54.5, 25, " 54\xB0" "30.0N", " 54\xB0" "30.0E"},
        {54.5, 30, " 54\xB0" "30.00N", " 54\xB0" "30.00E"},
        {-123.5, 15, "123\xB0" "30S", "123\xB0" "30W"},
        {0.5, 12, "  0\xB0" "30N", "  0\xB0" "30E"},
        {-7.25, 34, "  7\xB0" "15.00S", "  7\xB0" "15.00W"},
        {-7.25, 38, "  7\xB0" "15.000S", "  7\xB0" "15.000W"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(makegradbreite(c.x, c.idx), QByteArray(c.breite)) << c.x << " " << c.idx;
        EXPECT_EQ(makegradlaenge(c.x, c.idx), QByteArray(c.laenge)) << c.x << " " << c.idx;
    }
    EXPECT_EQ(makenull2(7), QByteArray("07"));
    EXPECT_EQ(makenull2(123), QByteArray("123"));
    EXPECT_EQ(makenull3(7), QByteArray("007"));
}

TEST(RoundTrip, WrittenPositionsReadBack)
{
    std::mt19937 gen(4711);
    std::uniform_real_distribution<double> dlat(-89.99, 89.99), dlon(-179.99, 179.99);
    // Minutes are rounded to 0.0001' and then written with three decimals.
    const double halbeTausendstelMinute = 0.00055 / 60 + 1e-12;
    for (int i = 0; i < 5000; ++i) {
        const double lat = dlat(gen), lon = dlon(gen);
        for (const QByteArray& text : {makeposition(lat, lon), makepositiontext(lat, lon),
                                       makepositionzeile(lat, lon)}) {
            double rl = 0, ro = 0;
            ASSERT_TRUE(parseposition(text, rl, ro)) << text.constData();
            ASSERT_NEAR(rl, lat, halbeTausendstelMinute) << text.constData();
            ASSERT_NEAR(ro, lon, halbeTausendstelMinute) << text.constData();
        }
        ASSERT_NEAR(parsemaske(makebreite(lat)), lat, halbeTausendstelMinute) << lat;
        ASSERT_NEAR(parsemaske(makelaenge(lon)), lon, halbeTausendstelMinute) << lon;
    }
    // Minutes printed as 60.000 read back to the same position.
    double rl = 0, ro = 0;
    ASSERT_TRUE(parseposition(makeposition(54.9999990, 0.1), rl, ro));
    EXPECT_NEAR(rl, 55.0, 1e-9);
    EXPECT_NEAR(parsemaske(makebreite(54.999995)), 55.0, 1e-9);
}
