// Our conversion against GDAL's decodes: the NOAA cell US4MD81M (shared test
// data) and a small cell written by GDAL's S-57 writer with COMF 1,000,000 and
// SOMF 100 (tests/data/enc).
#include "tests/common/testutil.h"
#include "enctest.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <cmath>
#include <map>

namespace {

// Converts degrees to integer units of 1e-7 degree, rounding half away from zero through llround:
// 38.98123456 gives 389812346 and -76.5 gives -765000000. Positions are compared exactly in these
// units, so GDAL's doubles must round to the same integer as the conversion's output.
int32_t e7(double grad) { return int32_t(std::llround(grad * 1e7)); }

// A file that cannot be opened reads as empty and does not parse, so Qt returns an empty object
// and later lookups yield undefined values that convert to 0 or an empty string.
QJsonObject json(const QString& pfad)
{
    QFile f(pfad);
    f.open(QIODevice::ReadOnly);
    return QJsonDocument::fromJson(f.readAll()).object();
}

// S-57 class acronyms as GDAL names its layers, mapped to the numeric class codes that the
// records' klasse() returns. ObjectsPerClass skips layers missing from this map. The other tests
// use at(), which throws for an unlisted layer.
const std::map<QString, int> Klassen = {
    {"AIRARE", 2},   {"BCNLAT", 7},   {"BCNSPP", 9},   {"BRIDGE", 11},  {"BUISGL", 12},  {"BUAARE", 13},  {"BOYLAT", 17},
    {"BOYSAW", 18},  {"BOYSPP", 19},  {"CBLARE", 20},  {"CBLOHD", 21},  {"CTNARE", 27},  {"CGUSTA", 29},  {"COALNE", 30},
    {"DAYMAR", 39},  {"DEPARE", 42},  {"DEPCNT", 43},  {"DRGARE", 46},  {"DMPGRD", 48},  {"DYKCON", 49},  {"FAIRWY", 51},
    {"FNCLNE", 52},  {"FSHFAC", 55},  {"FOGSIG", 58},  {"LAKARE", 69},  {"LNDARE", 71},  {"LNDELV", 72},  {"LNDRGN", 73},
    {"LNDMRK", 74},  {"LIGHTS", 75},  {"MAGVAR", 81},  {"MARCUL", 82},  {"MIPARE", 83},  {"MORFAC", 84},  {"NAVLNE", 85},
    {"OBSTRN", 86},  {"OFSPLF", 87},  {"PILPNT", 90},  {"PIPARE", 92},  {"PIPSOL", 94},  {"PYLONS", 98},  {"RTPBCN", 103},
    {"RDOSTA", 105}, {"RECTRC", 109}, {"RESARE", 112}, {"RIVERS", 114}, {"RUNWAY", 117}, {"SEAARE", 119}, {"SBDARE", 121},
    {"SLCONS", 122}, {"SILTNK", 125}, {"SLOTOP", 126}, {"SOUNDG", 129}, {"TOPMAR", 144}, {"TUNNEL", 151}, {"UWTROC", 153},
    {"UNSARE", 154}, {"WEDKLP", 158}, {"WRECKS", 159}, {"M_COVR", 302}, {"M_NPUB", 305}, {"M_NSYS", 306}, {"M_QUAL", 308},
    {"C_AGGR", 400}, {"C_ASSO", 401}};

class Us4md81m : public EncTest {
protected:
    // The path is resolved when the fixture is constructed, before SetUp checks that the file
    // exists.
    QString zellpfad = testutil::testdata("s57/US4MD81M/US4MD81M.000");
    QJsonObject gdal;
    void SetUp() override
    {
        EncTest::SetUp();
        // The test is skipped before the expected JSON is read or the cell is loaded, so a
        // checkout without the shared data does not fail.
        if (!QFileInfo::exists(zellpfad)) GTEST_SKIP() << "shared test data not present: " << zellpfad.toStdString();
        gdal = json(testutil::testdata("s57/expected_gdal/US4MD81M.base_only.gdal.json"));
        ASSERT_TRUE(encload(zellpfad));
    }
    // Counts the records of art 0 in Flaechen.dat per class. Each such record opens one polygon,
    // so the count is the number of area polygons of that class.
    std::map<int, int> flaechenkoepfe() const
    {
        std::map<int, int> n;
        for (const auto& v : vektoren("US4MD81M/Flaechen.dat"))
            if (v.art == 0) ++n[v.klasse()];
        return n;
    }
};

// Checks each listed GDAL layer's feature count against where the conversion puts that class: area
// polygons, objects, sounding headers or nowhere.
TEST_F(Us4md81m, ObjectsPerClass)
{
    std::map<int, int> wir;
    for (const auto& o : objekte("US4MD81M")) ++wir[o.satz.klasse()];
    const auto flaechen = flaechenkoepfe();
    int loten = 0;
    // Only the art 0 headers are counted. The point records that follow each header are compared
    // in SoundingsAndCatalogueBounds.
    for (const auto& v : vektoren("US4MD81M/Punkte3d.dat")) loten += v.art == 0;

    const QJsonObject layers = gdal["layers"].toObject();
    int geprueft = 0;
    for (auto it = layers.begin(); it != layers.end(); ++it) {
        auto k = Klassen.find(it.key());
        if (k == Klassen.end()) continue; // DSID and the primitive layers
        const int code = k->second, n = it.value().toObject()["count"].toInt();
        ++geprueft;
        // DEPARE, DRGARE and UNSARE. GDAL's count must equal the polygon count, and no object
        // record may exist for them.
        if (code == 42 || code == 46 || code == 154) {
            // areas of the skin of the earth (group 1) become polygons, no object
            EXPECT_EQ(flaechen.count(code) ? flaechen.at(code) : 0, n) << it.key().toStdString();
            // map::count returns 0 or 1, so this asserts that the class never occurs among the
            // objects.
            EXPECT_EQ(wir.count(code), 0u) << it.key().toStdString();
        } else if (code == 71) {
            // land: 162 areas of group 1 are polygons, the 21 land points of group 2 are objects
            EXPECT_EQ(wir[71] + flaechen.at(71), n);
            EXPECT_EQ(flaechen.at(71), 162);
        } else if (code == 129) {
            EXPECT_EQ(loten, n); // soundings go to Punkte3d.dat, one header per feature
        } else if (code > 302 || code == 400 || code == 401) {
            // meta classes other than coverage and collections without spatial pointers are not encoded
            EXPECT_EQ(wir.count(code), 0u) << it.key().toStdString();
        } else {
            // every other feature (group 2) is one object: a point object or the label of a line or area
            EXPECT_EQ(wir[code], n) << it.key().toStdString();
        }
    }
    // Every class in Klassen must have appeared as a GDAL layer, so a layer missing from the JSON
    // fails here rather than passing unnoticed.
    EXPECT_EQ(geprueft, int(Klassen.size()));
}

TEST_F(Us4md81m, AidsToNavigationLandmarksAndWrecks)
{
    // Key: class, latitude and longitude in 1e-7 degree. A multimap is needed because several
    // objects of one class can share a position.
    std::multimap<std::tuple<int, int32_t, int32_t>, Objekt> nachOrt;
    for (const auto& o : objekte("US4MD81M"))
        nachOrt.insert({{o.satz.klasse(), o.satz.breite(), o.satz.laenge()}, o});
    const QJsonArray aids = gdal["point_aids"].toArray();
    // The expected file must list exactly 634 point aids, the same number the loop must match
    // below.
    ASSERT_EQ(aids.size(), 634);
    int gefunden = 0;
    for (const QJsonValue& v : aids) {
        const QJsonObject a = v.toObject();
        const int code = Klassen.at(a["layer"].toString());
        // The candidates are the objects of the same class at the exact rounded position.
        // Attributes then pick among them.
        auto [von, bis] = nachOrt.equal_range({code, e7(a["lat"].toDouble()), e7(a["lon"].toDouble())});
        auto passt = [&](const Objekt& o) {
            // An absent or null attribute requires empty text for that record code. An array is
            // joined with commas, so ["1","3"] must equal "1,3". A string is compared as Latin-1.
            // A number is compared as a double within 1e-9.
            auto text = [&](const char* attr, int satz) {
                if (!a.contains(attr) || a[attr].isNull()) return o.text(satz).isEmpty();
                QJsonValue w = a[attr];
                if (w.isArray()) {
                    QStringList l;
                    for (const QJsonValue& x : w.toArray()) l << x.toString();
                    return o.text(satz) == l.join(',').toLatin1();
                }
                if (w.isString()) return o.text(satz) == w.toString().toLatin1();
                return std::fabs(o.text(satz).toDouble() - w.toDouble()) < 1e-9;
            };
            // All eleven attributes must agree. The second argument is the attribute code under
            // which the object stores that text.
            return text("OBJNAM", 316) && text("COLOUR", 275) && text("CATLAM", 236) && text("BCNSHP", 202) &&
                   text("BOYSHP", 204) && text("LITCHR", 307) && text("HEIGHT", 295) && text("VALNMR", 378) &&
                   text("CATWRK", 271) && text("VALSOU", 379) && text("SIGGRP", 341);
        };
        auto it = std::find_if(von, bis, [&](auto& p) { return passt(p.second); });
        if (it == bis) {
            // A failure is recorded and the loop goes on with the next aid, so gefunden stays
            // below 634 and the final check also fails.
            ADD_FAILURE() << "no match for " << QJsonDocument(a).toJson(QJsonDocument::Compact).toStdString();
            continue;
        }
        const TEncPunktSatz& s = it->second.satz;
        // the encoded values of the object record and the light record
        if (code == 75) {
            // The light record is 32 bytes long. Byte 7 holds LITCHR, and the 16-bit values at
            // offsets 12 and 20 hold HEIGHT and VALNMR times ten, so a HEIGHT of 12.5 is stored as
            // 125.
            const QByteArray l = it->second.text(75);
            ASSERT_EQ(l.size(), 32);
            EXPECT_EQ(uint8_t(l[7]), a["LITCHR"].toInt());
            EXPECT_EQ(s.wort6(), a["LITCHR"].toInt());
            if (a.contains("HEIGHT")) EXPECT_EQ(platform::getU16(l.constData() + 12), std::lround(a["HEIGHT"].toDouble() * 10));
            if (a.contains("VALNMR")) EXPECT_EQ(platform::getU16(l.constData() + 20), std::lround(a["VALNMR"].toDouble() * 10));
        }
        if (code == 17 || code == 18 || code == 19) EXPECT_EQ(s.wort6(), a["BOYSHP"].toInt());
        if ((code == 7 || code == 17) && a.contains("CATLAM")) EXPECT_EQ(s.byte8(), a["CATLAM"].toInt());
        if (code == 159) {
            EXPECT_EQ(s.byte8(), a["CATWRK"].toInt());
            // Depths below 0.1 are excluded, so the check only covers values that survive scaling
            // to tenths.
            if (a.contains("VALSOU") && a["VALSOU"].toDouble() >= 0.1)
                EXPECT_EQ(s.int28(), std::lround(a["VALSOU"].toDouble() * 10));
        }
        // The first colour fills the low nibble and the second is added times 16, so ["1","3"]
        // gives 1 + 48 = 49. Colours after the second are not checked.
        if (a.contains("COLOUR") && a["COLOUR"].isArray()) {
            const QJsonArray c = a["COLOUR"].toArray();
            int erwartet = c[0].toString().toInt() & 15;
            if (c.size() > 1) erwartet += 16 * c[1].toString().toInt();
            EXPECT_EQ(s.byte10(), erwartet & 0xFF);
        }
        // Erasing the matched object keeps two aids with equal attributes at one position from
        // both matching the same object.
        nachOrt.erase(it);
        ++gefunden;
    }
    EXPECT_EQ(gefunden, 634);
}

TEST_F(Us4md81m, SoundingsAndCatalogueBounds)
{
    QFile f(testutil::fixture("enc/US4MD81M.soundg.gdal.txt"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    std::vector<std::vector<std::array<int32_t, 3>>> erwartet;
    // Fixture format: lines starting "#" are skipped, "F" opens a feature, and any other line is
    // lat, lon and depth. The depth is scaled to 1e-4, so 3.25 becomes 32500.
    while (!f.atEnd()) {
        const QList<QByteArray> t = f.readLine().trimmed().split(' ');
        if (t[0] == "#") continue;
        if (t[0] == "F") {
            erwartet.emplace_back();
        } else {
            erwartet.back().push_back({e7(t[0].toDouble()), e7(t[1].toDouble()), int32_t(std::llround(t[2].toDouble() * 1e4))});
        }
    }
    std::vector<std::vector<std::array<int32_t, 3>>> wir;
    // The same grouping is applied to the conversion's output: a header of art 0 opens a feature
    // and the following records are its points.
    for (const auto& v : vektoren("US4MD81M/Punkte3d.dat")) {
        if (v.art == 0) wir.emplace_back();
        else wir.back().push_back({v.a, v.b, v.c});
    }
    // Comparing the sizes first reports a wrong feature count plainly, instead of as one huge
    // vector difference.
    ASSERT_EQ(wir.size(), erwartet.size());
    EXPECT_EQ(wir, erwartet);

    // extent_lon_lat is read as west, south, east, north at indices 0 to 3.
    const QJsonArray ext = gdal["layers"].toObject()["M_COVR"].toObject()["extent_lon_lat"].toArray();
    const auto kat = katalog();
    ASSERT_EQ(kat.size(), 1u);
    EXPECT_EQ(kat[0].west(), e7(ext[0].toDouble()));
    EXPECT_EQ(kat[0].sued(), e7(ext[1].toDouble()));
    EXPECT_EQ(kat[0].ost(), e7(ext[2].toDouble()));
    EXPECT_EQ(kat[0].nord(), e7(ext[3].toDouble()));
    EXPECT_EQ(kat[0].band(), 2); // two coverage features
    const QJsonObject dsid = gdal["DSID"].toObject();
    EXPECT_EQ(enc::letzterBericht().comf, dsid["DSPM_COMF"].toInt());
    EXPECT_EQ(enc::letzterBericht().somf, dsid["DSPM_SOMF"].toInt());
    // Zero skipped features means every feature of the cell was handled.
    EXPECT_EQ(enc::letzterBericht().uebersprungen, 0);
}

TEST_F(Us4md81m, UpdateFilesAreNotConvertedAsBaseCells)
{
    // The cache output of the base cell, taken before any update file is tried.
    const QByteArray vorher = lies("US4MD81M/Punkte.dat");
    for (const char* u : {"US4MD81M.001", "US4MD81M.002", "US4MD81M.003"}) {
        // copied under a base name too: the DSID says it is an update
        QFile::copy(testutil::testdata(QString("s57/US4MD81M/") + u), quelle + "US4MD81M.000");
        QFile::remove(cache + "US4MD81M/Linien.dat");
        EXPECT_FALSE(encload(testutil::testdata(QString("s57/US4MD81M/") + u))) << u;
        EXPECT_FALSE(encload(quelle + "US4MD81M.000")) << u;
        // Both loads must fail for the stated reason, not for some other error.
        EXPECT_TRUE(enc::letzteMeldungen().join(' ').contains("Aktualisierung")) << u;
        QFile::remove(quelle + "US4MD81M.000");
        // The rejected updates must leave the base cell's converted points untouched.
        EXPECT_EQ(lies("US4MD81M/Punkte.dat"), vorher) << u;
    }
}

TEST_F(EncTest, GdalWrittenCellWithOtherFactors)
{
    const QJsonObject g = json(testutil::fixture("enc/GB4GDAL1.gdal.json"));
    ASSERT_TRUE(encload(testutil::fixture("enc/GB4GDAL1.000")));
    EXPECT_EQ(enc::letzterBericht().comf, 1000000);
    EXPECT_EQ(enc::letzterBericht().somf, 100);
    const auto obj = objekte("GB4GDAL1");
    // Returns the first object of the class, or nullptr if there is none. The fixture cell is
    // checked with one feature per class.
    auto objekt = [&](int klasse) -> const Objekt* {
        for (const auto& o : obj)
            if (o.satz.klasse() == klasse) return &o;
        return nullptr;
    };
    int geprueft = 0;
    for (const QJsonValue& v : g["features"].toArray()) {
        const QJsonObject f = v.toObject();
        const QString layer = f["layer"].toString();
        // The DSID feature only confirms the factor and is not counted in geprueft.
        if (layer == "DSID") {
            EXPECT_EQ(f["DSPM_COMF"].toInt(), 1000000);
            continue;
        }
        const QJsonArray p = f["points"].toArray();
        const int code = Klassen.at(layer);
        ++geprueft;
        if (layer == "SOUNDG") {
            const auto snd = vektoren("GB4GDAL1/Punkte3d.dat");
            // Index 0 is the header record, so the sounding points start at index 1, hence the i +
            // 1.
            ASSERT_EQ(snd.size(), std::size_t(p.size()) + 1);
            for (int i = 0; i < p.size(); ++i) {
                const QJsonArray q = p[i].toArray();
                EXPECT_EQ(snd[std::size_t(i + 1)].a, e7(q[0].toDouble()));
                EXPECT_EQ(snd[std::size_t(i + 1)].b, e7(q[1].toDouble()));
                EXPECT_EQ(snd[std::size_t(i + 1)].c, int32_t(std::llround(q[2].toDouble() * 1e4)));
            }
        } else if (layer == "DEPCNT") {
            const auto lin = vektoren("GB4GDAL1/Linien.dat");
            std::vector<TEncVektorSatz> linie;
            // The records of art 8 and 9 are taken in file order as the contour's vertices. The
            // check assumes they belong to this DEPCNT feature.
            for (const auto& l : lin)
                if (l.art == 8 || l.art == 9) linie.push_back(l);
            ASSERT_GE(linie.size(), std::size_t(p.size()));
            for (int i = 0; i < p.size(); ++i) {
                EXPECT_EQ(linie[std::size_t(i)].a, e7(p[i].toArray()[0].toDouble())) << i;
                EXPECT_EQ(linie[std::size_t(i)].b, e7(p[i].toArray()[1].toDouble())) << i;
                // Each vertex record carries the contour value in tenths.
                EXPECT_EQ(linie[std::size_t(i)].c, std::lround(f["VALDCO"].toDouble() * 10));
            }
        } else if (layer == "M_COVR") {
            const QJsonArray e = f["extent_lon_lat"].toArray();
            const auto kat = katalog();
            ASSERT_EQ(kat.size(), 1u);
            EXPECT_EQ(kat[0].west(), e7(e[0].toDouble()));
            EXPECT_EQ(kat[0].sued(), e7(e[1].toDouble()));
            EXPECT_EQ(kat[0].ost(), e7(e[2].toDouble()));
            EXPECT_EQ(kat[0].nord(), e7(e[3].toDouble()));
        } else {
            const Objekt* o = objekt(code);
            ASSERT_NE(o, nullptr) << layer.toStdString();
            EXPECT_EQ(o->satz.breite(), e7(p[0].toArray()[0].toDouble())) << layer.toStdString();
            EXPECT_EQ(o->satz.laenge(), e7(p[0].toArray()[1].toDouble())) << layer.toStdString();
            if (f.contains("OBJNAM")) EXPECT_EQ(o->text(316), f["OBJNAM"].toString().toLatin1());
            if (f.contains("VALSOU")) EXPECT_EQ(o->satz.int28(), std::lround(f["VALSOU"].toDouble() * 10));
            if (f.contains("HEIGHT"))
                EXPECT_EQ(platform::getU16(o->text(75).constData() + 12), std::lround(f["HEIGHT"].toDouble() * 10));
        }
    }
    // Six features besides DSID, each taking exactly one branch above.
    EXPECT_EQ(geprueft, 6);
}

TEST_F(EncTest, ConvertAndDumpTools)
{
    QProcess konv;
    // Converts the fixture cell into a new cache folder under the fixture's temporary directory
    // and then dumps that folder with the second tool.
    konv.start(testutil::tool("encconvert"), {testutil::fixture("enc/GB4GDAL1.000"), tmp.path() + "/toolcache"});
    ASSERT_TRUE(konv.waitForFinished(testutil::kProzessGrenze));
    EXPECT_EQ(konv.exitCode(), 0);
    EXPECT_TRUE(konv.readAllStandardOutput().contains("converted=1"));
    QProcess dump;
    dump.start(testutil::tool("encdump"), {tmp.path() + "/toolcache"});
    ASSERT_TRUE(dump.waitForFinished(testutil::kProzessGrenze));
    const QByteArray text = dump.readAllStandardOutput();
    // The catalogue line prints the bounds with seven decimals, the precision of the 1e-7 degree
    // units.
    EXPECT_TRUE(text.contains("CAT GB4GDAL1 S=54.2500000 W=10.0000000 N=54.5000000 E=10.3000000 date=20190702 band=1")) << text.constData();
    EXPECT_TRUE(text.contains("OBJ class=75 cat=1")) << text.constData();
    EXPECT_TRUE(text.contains("  316 \"Fixture Light\""));
    // A sounding is printed as lat, lon and depth, the depth with four decimals to match its 1e-4
    // units.
    EXPECT_TRUE(text.contains("  54.3100000 10.1100000 3.2500"));
    EXPECT_TRUE(text.contains("LINE class=43 value=0 flag=0 id=20"));
}

} // namespace
