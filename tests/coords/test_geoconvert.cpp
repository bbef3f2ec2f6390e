// The geotext tool against GeographicLib's GeoConvert (exact Krueger series)
// on random positions between 80 S and 84 N, with extra positions in the wide
// zones 32V and 31X..37X. Runs when GeoConvert is installed
// (Debian geographiclib-tools).
#include "coords/mgrs.h"
#include "coords/utm.h"
#include "platform/zahlen.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <cmath>
#include <gtest/gtest.h>
#include <random>
#include <vector>

#include "tests/common/testutil.h"

namespace {

struct Punkt { double lat, lon; };

// Runs the program with args, writes input to its standard input and returns its standard output
// split into lines. If the program does not start, the result is empty, so the callers' line-count
// assertions fail.
std::vector<QByteArray> laufe(const QString& program, const QStringList& args, const QByteArray& input)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForStarted(testutil::kProzessGrenze))
        return {};
    p.write(input);
    // Closing the write channel gives the tool end of input. Without it the tool would keep
    // waiting for more lines until the time limit.
    p.closeWriteChannel();
    p.waitForFinished(testutil::kProzessGrenze);
    QByteArray out = p.readAllStandardOutput();
    // Only one trailing newline is dropped, so "a\nb\n" splits into two lines rather than two
    // lines plus an empty one.
    if (out.endsWith('\n'))
        out.chop(1);
    std::vector<QByteArray> lines;
    for (const QByteArray& l : out.split('\n'))
        lines.push_back(l);
    return lines;
}

// The fixed seed makes the point set the same on every run and for both tools. There are 12,400
// points: 10,000 over the whole grid, 1,000 in 32V, 1,000 in band X from 0 to 42 E, 200 in the
// lowest tenth of a degree of band X and 200 within 0.0001 degrees of the equator.
std::vector<Punkt> punkte()
{
    std::mt19937 gen(20261214);
    std::vector<Punkt> p;
    std::uniform_real_distribution<double> lat(-80.0, 84.0), lon(-180.0, 180.0);
    for (int i = 0; i < 10000; ++i)
        p.push_back({lat(gen), lon(gen)});
    std::uniform_real_distribution<double> lat32v(56.0, 64.0), lon32v(0.0, 12.0);
    for (int i = 0; i < 1000; ++i)
        p.push_back({lat32v(gen), lon32v(gen)});
    std::uniform_real_distribution<double> latX(72.0, 84.0), lonX(0.0, 42.0);
    for (int i = 0; i < 1000; ++i)
        p.push_back({latX(gen), lonX(gen)});
    // This batch reuses the band-X longitude range, so these points fall in the strip just above
    // 72 N.
    std::uniform_real_distribution<double> latXlow(72.0, 72.1);
    for (int i = 0; i < 200; ++i)
        p.push_back({latXlow(gen), lonX(gen)});
    std::uniform_real_distribution<double> nahAequator(-0.0001, 0.0001);
    for (int i = 0; i < 200; ++i)
        p.push_back({nahAequator(gen), lon(gen)});
    return p;
}

// Writes each point as one "lat lon" line in the same order as p, so output line i belongs to
// point i.
QByteArray zeilen(const std::vector<Punkt>& p)
{
    QByteArray in;
    for (const auto& q : p)
        in += platform::strFixed(q.lat, 0, 12) + ' ' + platform::strFixed(q.lon, 0, 12) + '\n'; // no exponent: GeoConvert reads 'e' as east
    return in;
}

// Uses a flat approximation on a sphere of radius 6371 km, so one degree is 6371000 * pi / 180,
// about 111,195 m. The longitude difference is scaled by the cosine of the first latitude, which
// is only meaningful for nearby points.
double abstandMeter(double lat1, double lon1, double lat2, double lon2)
{
    const double grad = 6371000.0 * 3.141592653589793 / 180.0;
    return grad * std::hypot(lat1 - lat2, (lon1 - lon2) * std::cos(lat1 * 3.141592653589793 / 180.0));
}

// SetUp skips the test when GeoConvert is not on the PATH. It then runs geotext once on all points
// and keeps its lines for each test, so the tests index unsere_ by point.
class GeoConvert : public ::testing::Test {
protected:
    void SetUp() override
    {
        geoconvert_ = QStandardPaths::findExecutable("GeoConvert");
        if (geoconvert_.isEmpty())
            GTEST_SKIP() << "GeoConvert (geographiclib-tools) is not installed";
        geotext_ = testutil::tool("geotext");
        ASSERT_TRUE(QFileInfo::exists(geotext_)) << "build the geotext tool first";
        p_ = punkte();
        eingabe_ = zeilen(p_);
        unsere_ = laufe(geotext_, {}, eingabe_);
        // Each input line must give exactly one output line; every later index i depends on this.
        ASSERT_EQ(unsere_.size(), p_.size());
    }
    QString geoconvert_, geotext_;
    std::vector<Punkt> p_;
    QByteArray eingabe_;
    std::vector<QByteArray> unsere_; // F, position, UTM, MGRS 1 m, MGRS 100 m
};

} // namespace

TEST_F(GeoConvert, UtmZoneEastingAndNorthing)
{
    // GeoConvert -u -p 3 prints "zone-and-hemisphere easting northing" at 1 mm, such as "32n
    // 574080.211 6020057.936". The zone is read by dropping the hemisphere letter.
    const auto gc = laufe(geoconvert_, {"-u", "-p", "3"}, eingabe_);
    ASSERT_EQ(gc.size(), p_.size());
    double maxReihe = 0; // largest difference of the unrounded series
    for (size_t i = 0; i < p_.size(); ++i) {
        const auto g = gc[i].split(' ');
        ASSERT_EQ(g.size(), 3) << gc[i].constData();
        const int gZone = g[0].left(g[0].size() - 1).toInt();
        const bool gSued = g[0].endsWith('s');
        const double gE = platform::val(g[1]), gN = platform::val(g[2]);

        // Field 2 is geotext's UTM text, such as " 32U 574080 6020058". simplified() removes the
        // leading blank, and the first token is a two-digit zone followed by the band.
        const QByteArray utm = unsere_[i].split('\t').value(2);
        const auto u = utm.simplified().split(' ');
        ASSERT_EQ(u.size(), 3) << utm.constData();
        const int zone = u[0].left(2).toInt();
        const char band = u[0][2];
        EXPECT_EQ(zone, gZone) << p_[i].lat << " " << p_[i].lon;
        // Bands C through M lie south of the equator, so they must agree with GeoConvert's 's'
        // hemisphere.
        EXPECT_EQ(band <= 'M', gSued) << p_[i].lat << " " << p_[i].lon;
        const double e = platform::val(u[1]), n = platform::val(u[2]);
        // geotext writes whole metres, so rounding allows 0.5 m; the extra 1 cm covers the
        // difference between the two series.
        EXPECT_LE(std::fabs(e - gE), 0.5 + 0.01) << utm.constData() << " / " << gc[i].constData();
        // Just south of the equator a northing rounding to 10,000,000 is written 9999999.
        const double dn = (n == 9999999 && gN >= 9999999.5) ? 0 : std::fabs(n - gN);
        EXPECT_LE(dn, 0.5 + 0.01) << utm.constData() << " / " << gc[i].constData();

        // This checks the unrounded projection against GeographicLib, using the zone geotext
        // chose. maxReihe tracks the largest easting or northing difference over all points.
        double re = 0, rn = 0;
        coords::utmVorwaerts(p_[i].lat, coords::normalisiereLaenge(p_[i].lon), zone, re, rn);
        maxReihe = std::max({maxReihe, std::fabs(re - gE), std::fabs(rn - gN)});
    }
    EXPECT_LT(maxReihe, 0.01);
    std::cout << "largest difference of the series from GeographicLib: " << maxReihe << " m\n";
}

TEST_F(GeoConvert, MgrsAtOneMetre)
{
    // GeographicLib at 1 cm; the program rounds to whole metres and then
    // truncates, so compare with GeographicLib's value rounded to metres.
    const auto gc = laufe(geoconvert_, {"-m", "-p", "2"}, eingabe_);
    ASSERT_EQ(gc.size(), p_.size());
    int gleich = 0, grenzfall = 0;
    for (size_t i = 0; i < p_.size(); ++i) {
        const QByteArray& g = gc[i]; // e.g. 32UNF74080212005793
        ASSERT_EQ(g.size(), 19) << g.constData();
        // GeoConvert -m -p 2 prints zone, band and square followed by two 7-digit centimetre
        // groups. For example, 32UNF74080212005793 gives 74080.21 and 20057.93, which round to
        // 74080 and 20058 and become " 32U NF 74080 20058".
        const double gE = platform::val(g.mid(5, 7)) / 100.0, gN = platform::val(g.mid(12, 7)) / 100.0;
        const long long eR = std::llround(gE), nR = std::llround(gN);
        // The padding blanks from strInt are turned into zeros, so an easting of 812 m is written
        // 00812.
        const QByteArray erwartet = " " + g.left(3) + " " + g.mid(3, 2) + " " +
                                    platform::strInt(eR, 5).replace(' ', '0') + " " +
                                    platform::strInt(nR, 5).replace(' ', '0');
        const QByteArray mgrs = unsere_[i].split('\t').value(3);
        if (mgrs == erwartet) {
            ++gleich;
            continue;
        }
        // Rounding to whole metres lands on the next 100 km square (or the
        // series differ in the last millimetre at a half metre).
        const bool grenze = eR == 100000 || nR == 100000 || std::fabs(gE - std::floor(gE) - 0.5) < 0.01 ||
                            std::fabs(gN - std::floor(gN) - 0.5) < 0.01;
        EXPECT_TRUE(grenze) << mgrs.constData() << " / " << g.constData();
        std::cout << "  boundary: " << mgrs.constData() << " / " << g.constData() << "\n";
        ++grenzfall;
    }
    // With 12,400 points, fewer than 124 boundary cases are allowed.
    EXPECT_LT(grenzfall, int(p_.size() / 100));
    std::cout << gleich << " equal, " << grenzfall << " on a digit boundary\n";
}

TEST_F(GeoConvert, UtmAndMgrsTextsReadBack)
{
    // UTM at 1 mm from GeographicLib, read by the program: within 0.1 m of the point.
    const auto gcUtm = laufe(geoconvert_, {"-u", "-p", "3"}, eingabe_);
    // MGRS at 1 m from GeographicLib, read by the program (south-west corner)
    // and by GeographicLib (digits padded to 1 mm, so its cell centre is the corner).
    const auto gcMgrs = laufe(geoconvert_, {"-m", "-p", "0"}, eingabe_);
    ASSERT_EQ(gcUtm.size(), p_.size());
    ASSERT_EQ(gcMgrs.size(), p_.size());
    QByteArray texte, gepolstert;
    for (size_t i = 0; i < p_.size(); ++i) {
        const auto g = gcUtm[i].split(' ');
        // GeoConvert's UTM text gives only the hemisphere, so the band letter is taken from
        // geotext's UTM field at offset 3 (" 32U" gives 'U').
        const QByteArray band = unsere_[i].split('\t').value(2).mid(3, 1);
        texte += g[0].left(g[0].size() - 1) + band + " " + g[1] + " " + g[2] + "\n";
        // With -p 0 the reference has 15 characters: 5 for zone, band and square, then 5 easting
        // digits and 5 northing digits.
        const QByteArray& m = gcMgrs[i]; // 32UNF7408020057
        texte += m.left(5) + " " + m.mid(5, 5) + " " + m.mid(10, 5) + "\n";
        // Appending "000" to each group gives millimetre digits. GeoConvert's cell centre is then
        // within half a millimetre of the south-west corner that geotext reads.
        gepolstert += m.left(5) + m.mid(5, 5) + "000" + m.mid(10, 5) + "000\n";
    }
    // texte holds two lines per point, UTM then MGRS, which is why the results are read at 2i and
    // 2i+1.
    const auto gelesen = laufe(geotext_, {"-p"}, texte);
    const auto gcGelesen = laufe(geoconvert_, {"-p", "9"}, gepolstert);
    ASSERT_EQ(gelesen.size(), 2 * p_.size());
    ASSERT_EQ(gcGelesen.size(), p_.size());
    double maxUtm = 0, maxMgrs = 0;
    for (size_t i = 0; i < p_.size(); ++i) {
        const auto u = gelesen[2 * i].split('\t');
        ASSERT_EQ(u.size(), 4);
        // In geotext's -p output, field 3 is "1" for a text it could read and "0" otherwise.
        ASSERT_EQ(u[3], "1") << texte.split('\n')[int(2 * i)].constData();
        const double du = abstandMeter(p_[i].lat, p_[i].lon, platform::val(u[1]), platform::val(u[2]));
        EXPECT_LT(du, 0.1) << texte.split('\n')[int(2 * i)].constData();
        maxUtm = std::max(maxUtm, du);

        const auto m = gelesen[2 * i + 1].split('\t');
        ASSERT_EQ(m.size(), 4);
        ASSERT_EQ(m[3], "1") << texte.split('\n')[int(2 * i + 1)].constData();
        const auto r = gcGelesen[i].split(' ');
        ASSERT_EQ(r.size(), 2) << gcGelesen[i].constData();
        // The MGRS reading is compared with GeoConvert's reading of the same reference, not with
        // the point, because a 1 m cell by itself moves the position by up to about 1.4 m.
        const double dm = abstandMeter(platform::val(r[0]), platform::val(r[1]), platform::val(m[1]),
                                       platform::val(m[2]));
        EXPECT_LT(dm, 0.1) << texte.split('\n')[int(2 * i + 1)].constData();
        maxMgrs = std::max(maxMgrs, dm);
    }
    std::cout << "largest read-back difference: UTM " << maxUtm << " m, MGRS " << maxMgrs << " m\n";
}
