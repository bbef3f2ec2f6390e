// UTM and MGRS: forward and inverse projection against independent values,
// zone exceptions, letters, and reading the texts back.
#include "coords/geostring.h"
#include "coords/mgrs.h"
#include "coords/utm.h"

#include <cmath>
#include <gtest/gtest.h>
#include <random>
#include <vector>


namespace {

// Reference values from GeographicLib 2.1 (GeoConvert -u -p 3 and -m -p 2),
// which uses the exact Krueger series; UTM and MGRS texts below are those
// values rounded to whole metres as the program writes them.
struct Referenz {
    double lat, lon;
    int zone;
    double easting, northing;
    const char* utm;
    const char* mgrs; // 1 m
};

const Referenz kReferenzen[] = {
    {54.323, 10.139, 32, 574080.211, 6020057.936, " 32U 574080 6020058", " 32U NF 74080 20058"},
    {-33.9249, 18.4241, 34, 261881.599, 6243182.355, " 34H 261882 6243182", " 34H BH 61882 43182"},
    {78.2232, 15.6267, 33, 514278.715, 8683355.469, " 33X 514279 8683355", " 33X WG 14279 83355"},
    {60.3913, 5.3221, 32, 297353.933, 6700648.345, " 32V 297354 6700648", " 32V KN 97354 00648"},
    {74.43, 19.0, 33, 619761.181, 8264040.316, " 33X 619761 8264040", " 33X XC 19761 64040"},
    {21.3069, -157.8583, 4, 618417.090, 2356542.457, " 04Q 618417 2356542", " 04Q FJ 18417 56542"},
    {-33.8688, 151.2093, 56, 334368.634, 6250948.345, " 56H 334369 6250948", " 56H LH 34369 50948"},
    {-22.9068, -43.1729, 23, 687394.593, 7465634.128, " 23K 687395 7465634", " 23K PQ 87395 65634"},
    {0.5, 179.9, 60, 822823.963, 55336.378, " 60N 822824 55336", " 60N ZF 22824 55336"},
    {-79.99, -120.5, 10, 548497.819, 1118488.209, " 10C 548498 1118488", " 10C ES 48498 18488"},
    {83.99, 40.5, 37, 517532.258, 9327205.710, " 37X 517532 9327206", " 37X EP 17532 27206"},
    {43.642566667, -79.387138889, 17, 630084.311, 4833438.549, " 17T 630084 4833439", " 17T PJ 30084 33439"},
    {56.0, 3.0, 32, 126049.971, 6222336.335, " 32V 126050 6222336", " 32V JH 26050 22336"},
    {72.05, 15.0, 33, 500000.000, 7994509.598, " 33X 500000 7994510", " 33X WV 00000 94510"},
    {-0.000001, 10.0, 32, 611280.651, 9999999.889, " 32M 611281 9999999", " 32M PE 11281 99999"},
    {64.0, 11.9, 32, 641808.003, 7100240.686, " 32W 641808 7100241", " 32W PS 41808 00241"},
};

// Distance in metres between two nearby positions.
double abstandMeter(double lat1, double lon1, double lat2, double lon2)
{
    const double m = 6371000.0 * 3.141592653589793 / 180.0;
    const double dx = (lon1 - lon2) * std::cos(lat1 * 3.141592653589793 / 180.0);
    return m * std::hypot(lat1 - lat2, dx);
}

} // namespace

TEST(Utm, ForwardMatchesIndependentValues)
{
    for (const auto& r : kReferenzen) {
        const double lon = coords::normalisiereLaenge(r.lon);
        const int zone = coords::utmZone(r.lat, lon);
        EXPECT_EQ(zone, r.zone) << r.lat << " " << r.lon;
        double e = 0, n = 0;
        coords::utmVorwaerts(r.lat, lon, zone, e, n);
        EXPECT_NEAR(e, r.easting, 0.05) << r.lat << " " << r.lon;
        EXPECT_NEAR(n, r.northing, 0.05) << r.lat << " " << r.lon;
        EXPECT_EQ(makeutm(r.lat, r.lon, -1), QByteArray(r.utm));
        EXPECT_EQ(makeutm(r.lat, r.lon, 5), QByteArray(r.mgrs));
    }
}

TEST(Utm, InverseMatchesIndependentValues)
{
    for (const auto& r : kReferenzen) {
        double lat = 0, lon = 0;
        utmtogeo(r.zone, r.lat < 0, r.easting, r.northing, lat, lon);
        EXPECT_LT(abstandMeter(lat, lon, r.lat, r.lon), 0.05) << r.lat << " " << r.lon;
    }
}

TEST(Utm, MgrsPrecisionsAndSquareOnly)
{
    // Kiel: easting 574080.211, northing 6020057.936.
    const std::pair<int, const char*> cases[] = {
        {0, " 32U NF"}, {1, " 32U NF 7 2"}, {2, " 32U NF 74 20"}, {3, " 32U NF 740 200"},
        {4, " 32U NF 7408 2005"}, {5, " 32U NF 74080 20058"}, {9, " 32U NF 7 2"},
    };
    for (const auto& [kind, text] : cases)
        EXPECT_EQ(makeutm(54.323, 10.139, kind), QByteArray(text)) << kind;
}

TEST(Utm, PolarCapsAndGridLimits)
{
    struct Case { double lat, lon; const char* text; } cases[] = {
        {-80.0001, -10, " A"}, {-80.0001, 10, " B"}, {-80.0001, 0, " B"},
        {84.0001, -10, " Y"}, {84.0001, 10, " Z"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(makeutm(c.lat, c.lon, 3), QByteArray(c.text)) << c.lat << " " << c.lon;
    EXPECT_EQ(makeutm(-80.0, 10, -1).left(5), QByteArray(" 32C "));
    EXPECT_EQ(makeutm(84.0, 10, -1).left(5), QByteArray(" 33X "));
    // Longitudes from 180 upward are taken 360 lower.
    EXPECT_EQ(makeutm(10, 181, -1), makeutm(10, -179, -1));
    EXPECT_EQ(makeutm(10, 180, -1).left(4), QByteArray(" 01P").left(4));
    EXPECT_TRUE(makeutm(std::nan(""), 10, -1).isEmpty());
}

// Values no position can have are refused before any conversion (a huge
// longitude once reached an out-of-range integer conversion).
TEST(Utm, AbsurdValuesGiveNoText)
{
    const double inf = HUGE_VAL;
    const std::pair<double, double> faelle[] = {
        {10, -2e146}, {10, 2e146}, {10, 1e6}, {10, inf}, {10, -inf}, {10, std::nan("")},
        {91, 10},     {-1e300, 10}, {inf, 0},
    };
    for (const auto& [lat, lon] : faelle)
        EXPECT_TRUE(makeutm(lat, lon, 3).isEmpty()) << lat << " " << lon;
    // large but finite longitudes are still taken modulo 360
    EXPECT_EQ(makeutm(10, 9.5 + 360 * 100, -1), makeutm(10, 9.5, -1));
    EXPECT_EQ(makeutm(10, -170 - 360 * 50, -1), makeutm(10, -170, -1));
    for (double lon : {-2e146, 1e300, -inf, std::nan("")}) {
        const double n = coords::normalisiereLaenge(lon);
        EXPECT_TRUE(n >= -180 && n < 180) << lon;
        EXPECT_GE(coords::utmZone(10, lon), 1);
        EXPECT_LE(coords::utmZone(10, lon), 60);
    }
}

TEST(Utm, ZoneExceptionsOfNorwayAndSvalbard)
{
    struct Case { double lat, lon; int zone; } cases[] = {
        {60, 5, 32},  {55.99, 5, 31}, {64, 5, 31},   {60, 2.99, 31}, {60, 11.99, 32},
        {75, 10, 33}, {75, 40, 37},   {75, 8.99, 31}, {75, 9, 33},   {75, 21, 35},
        {75, 32.99, 35}, {75, 33, 37}, {75, 42, 38}, {71.99, 10, 32}, {84, 10, 33},
    };
    for (const auto& c : cases)
        EXPECT_EQ(coords::utmZone(c.lat, c.lon), c.zone) << c.lat << " " << c.lon;
}

TEST(Utm, BandLetters)
{
    struct Case { double lat; char band; } cases[] = {
        {-85, 'C'}, {-80, 'C'}, {-72.0001, 'C'}, {-72, 'D'}, {-0.0001, 'M'}, {0, 'N'},
        {8, 'P'}, {55.9, 'U'}, {56, 'V'}, {71.99, 'W'}, {72, 'X'}, {80, 'X'}, {84, 'X'}, {90, 'X'},
    };
    for (const auto& c : cases)
        EXPECT_EQ(getutmband(c.lat), c.band) << c.lat;
}

TEST(Utm, ColumnAndRowLettersFollowTheZone)
{
    // On the equator at the central meridian: column of easting 500 km,
    // row A in odd zones and F in even ones.
    struct Case { int zone; const char* square; } cases[] = {
        {1, "EA"}, {2, "NF"}, {3, "WA"}, {4, "EF"}, {5, "NA"}, {6, "WF"},
    };
    for (const auto& c : cases) {
        const QByteArray t = makeutm(0.0001, coords::zentralmeridian(c.zone), 0);
        EXPECT_EQ(t.right(2), QByteArray(c.square)) << t.constData();
    }
}

TEST(Mgrs, LetterValues)
{
    EXPECT_EQ(coords::mgrsSpaltenwert('A'), 1);
    EXPECT_EQ(coords::mgrsSpaltenwert('J'), 1);
    EXPECT_EQ(coords::mgrsSpaltenwert('Z'), 8);
    EXPECT_EQ(coords::mgrsSpaltenwert('I'), 0);
    EXPECT_EQ(coords::mgrsSpaltenwert('O'), 0);
    // Rows: odd zones count from A, even zones from F.
    const std::tuple<char, int, int> rows[] = {
        {'A', 33, 0}, {'V', 33, 19}, {'F', 32, 0}, {'V', 32, 14}, {'A', 32, 15}, {'E', 32, 19},
        {'I', 33, -1}, {'O', 32, -1}, {'W', 33, -1}, {'Z', 32, -1},
    };
    for (const auto& [c, zone, v] : rows)
        EXPECT_EQ(coords::mgrsZeilenwert(c, zone), v) << c << zone;
}

// The row letter is resolved to the 2,000 km cycle nearest the band. For
// every square that exists this gives the classic table of cycles per band
// (plus one when the row value is below 10 in some bands).
TEST(Mgrs, NearestCycleAgreesWithTheBandTable)
{
    struct Zyklen { char band; int cycles; bool plusEinsUnter10; };
    const Zyklen tabelle[] = {
        {'C', 0, true},  {'D', 1, false}, {'E', 1, false}, {'F', 1, true},  {'G', 2, false},
        {'H', 2, true},  {'J', 3, false}, {'K', 3, true},  {'L', 4, false}, {'M', 4, false},
        {'N', 0, false}, {'P', 0, false}, {'Q', 0, true},  {'R', 1, false}, {'S', 1, true},
        {'T', 2, false}, {'U', 2, true},  {'V', 3, false}, {'W', 3, true},
    };
    int geprueft = 0;
    for (const auto& z : tabelle) {
        const int b = coords::bandIndex(z.band);
        for (int zone : {31, 32}) {
            const char spalte = zone == 31 ? 'E' : 'N'; // easting 500-600 km
            for (char zeile : QByteArray("ABCDEFGHJKLMNPQRSTUV")) {
                double lat = 0, lon = 0;
                if (!coords::mgrsZuGeo(zone, z.band, spalte, zeile, "50000", "50000", lat, lon))
                    continue; // the square does not exist in this band
                const int r = coords::mgrsZeilenwert(zeile, zone);
                const int cycles = z.cycles + ((z.plusEinsUnter10 && r < 10) ? 1 : 0);
                double tlat = 0, tlon = 0;
                utmtogeo(zone, b <= coords::bandIndex('M'), 550000.0,
                         (r + 20.0 * cycles) * 100000.0 + 50000.0, tlat, tlon);
                EXPECT_NEAR(lat, tlat, 1e-9) << z.band << zone << zeile;
                ++geprueft;
            }
        }
    }
    EXPECT_GT(geprueft, 19 * 2 * 8); // about nine squares per band and zone
}

TEST(Mgrs, BandXLowestStripReadsInsideTheBand)
{
    // Northings just below 8,000 km (row value 19 in band X) between 72.0 and 72.1 N.
    for (double lat : {72.0, 72.01, 72.05, 72.09, 72.1}) {
        for (int kind : {-1, 5}) {
            const QByteArray t = makeutm(lat, 15.0, kind);
            double rl = 0, ro = 0;
            ASSERT_TRUE(parseposition(t, rl, ro)) << t.constData();
            EXPECT_LT(abstandMeter(rl, ro, lat, 15.0), 1.5) << t.constData();
        }
    }
}

TEST(Mgrs, RoundTripsOfAllPrecisions)
{
    std::mt19937 gen(12345);
    std::uniform_real_distribution<double> dlat(-80.0, 84.0), dlon(-180.0, 180.0);
    // Largest distance of the read position (south-west corner of the cell of
    // a reference built from rounded metres) from the point, by kind.
    const std::pair<int, double> grenzen[] = {{-1, 0.8}, {5, 1.5}, {4, 15}, {3, 142}, {2, 1415}, {1, 14143}};
    for (int i = 0; i < 3000; ++i) {
        const double lat = dlat(gen), lon = dlon(gen);
        for (const auto& [kind, grenze] : grenzen) {
            const QByteArray t = makeutm(lat, lon, kind);
            double rl = 0, ro = 0;
            ASSERT_TRUE(parseposition(t, rl, ro)) << t.constData() << " " << lat << " " << lon;
            ASSERT_LT(abstandMeter(rl, ro, lat, lon), grenze) << t.constData() << " " << lat << " " << lon;
        }
    }
}

TEST(Mgrs, PointsOnBandAndZoneEdgesReadBack)
{
    // Squares cut by a band or zone edge exist only on the point's side; the
    // reference of a point on the edge must still read back.
    std::vector<double> breiten = {-80, 0, 56, 64, 72, 84};
    for (int b = -80; b < 84; b += 8)
        breiten.push_back(b);
    std::vector<double> laengen = {0, 3, 9, 12, 21, 33, 42};
    for (int l = -180; l < 180; l += 6)
        laengen.push_back(l);
    for (double lat0 : breiten) {
        for (double lon0 : laengen) {
            for (double dlat : {-1e-7, 1e-7}) {
                for (double dlon : {-1e-7, 1e-7}) {
                    const double lat = lat0 + dlat, lon = lon0 + dlon;
                    if (lat < -80 || lat > 84)
                        continue;
                    for (int kind : {-1, 5}) {
                        const QByteArray t = makeutm(lat, lon, kind);
                        double rl = 0, ro = 0;
                        ASSERT_TRUE(parseposition(t, rl, ro)) << t.constData() << " " << lat << " " << lon;
                        EXPECT_LT(abstandMeter(rl, ro, lat, coords::normalisiereLaenge(lon)), 1.5)
                            << t.constData();
                    }
                }
            }
        }
    }
}
