// The converter on real extracts, compared with osmium-tool: objects per
// category against the counts of the tags that define them, way vertices
// against osmium's node locations, multipolygon rings. The expected values
// come from tests/osm/osmium_counts.sh and osmium_vertices.sh.
#include "osmtesthilfe.h"

#include "tests/common/testutil.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTextStream>
#include <cmath>
#include <map>
#include <set>

using namespace osm;
using namespace osmtest;

namespace {

const char* const Dateien[] = {"monaco-port-hercule", "karlsruhe", "West-Oakland"};

// The extract as plain XML in `ordner` (the bz2 files are unpacked with bzcat).
QString entpackt(const QString& name, const QString& ordner)
{
    const QString osm = testutil::testdata("osm/" + name + ".osm");
    if (QFileInfo::exists(osm))
        return osm;
    QProcess p;
    p.start("bzcat", {testutil::testdata("osm/" + name + ".osm.bz2")});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    const QString ziel = ordner + "/" + name + ".osm";
    schreibe(ziel, p.readAllStandardOutput());
    return ziel;
}

struct Umgewandelt {
    QTemporaryDir tmp;
    std::map<QString, OsmKonvertErgebnis> erg;
    QString cache() const { return tmp.path() + "/cache/"; }
};

Umgewandelt& alle()
{
    static Umgewandelt u = [] {
        Umgewandelt u;
        for (const char* d : Dateien) {
            const QString pfad = entpackt(d, u.tmp.path());
            if (!pfad.isEmpty())
                u.erg[d] = osmconvert(pfad, u.cache());
        }
        return u;
    }();
    return u;
}

#define REQUIRE_EXTRAKTE()                                                                  \
    REQUIRE_TESTDATA("osm/karlsruhe.osm.bz2");                                              \
    if (QStandardPaths::findExecutable("bzcat").isEmpty())                                  \
        GTEST_SKIP() << "bzcat is needed to unpack the extracts";

} // namespace

TEST(OsmTestdaten, ExtrakteWerdenKonvertiert)
{
    REQUIRE_EXTRAKTE();
    // node, way and relation counts of osmium fileinfo
    const std::map<QString, std::array<int64_t, 3>> erwartet = {
        {"monaco-port-hercule", {5617, 815, 64}},
        {"karlsruhe", {1076, 45, 1}},
        {"West-Oakland", {446, 66, 23}},
    };
    for (const auto& [name, z] : erwartet) {
        const OsmKonvertErgebnis& e = alle().erg[name];
        ASSERT_TRUE(e.ok) << name.toStdString() << ": " << e.fehler.toStdString();
        EXPECT_EQ(e.knoten, z[0]) << name.toStdString();
        EXPECT_EQ(e.wege, z[1]) << name.toStdString();
        EXPECT_EQ(e.relationen, z[2]) << name.toStdString();
        EXPECT_EQ(e.verworfen, 0);
        EXPECT_FALSE(lies(alle().cache() + e.cachename + ".osp").isEmpty() && name != "karlsruhe");
    }
    const auto katalog = leseCatalog(lies(alle().cache() + OsmCatalogDatei));
    ASSERT_EQ(katalog.size(), 3u);
    // West-Oakland has bounds (minlon first); the others take the node box
    const auto wo = std::find_if(katalog.begin(), katalog.end(), [](const TOsmCatalogSatz& k) { return k.Name.startsWith("West-Oakland_"); });
    ASSERT_NE(wo, katalog.end());
    EXPECT_EQ(std::make_tuple(wo->MinBreite, wo->MaxBreite, wo->MinLaenge, wo->MaxLaenge),
              std::make_tuple(378061500, 378091400, -1223025800, -1222982500));
    const auto ka = std::find_if(katalog.begin(), katalog.end(), [](const TOsmCatalogSatz& k) { return k.Name.startsWith("karlsruhe_"); });
    ASSERT_NE(ka, katalog.end());
    // osmium's data bbox of karlsruhe: 8.2773142 48.9404699 8.5417299 49.0912838
    EXPECT_EQ(std::make_tuple(ka->MinBreite, ka->MaxBreite, ka->MinLaenge, ka->MaxLaenge),
              std::make_tuple(489404699, 490912838, 82773142, 85417299));
}

TEST(OsmTestdaten, ObjekteJeKategorieWieOsmium)
{
    REQUIRE_EXTRAKTE();
    QFile f(testutil::fixture("osm/expected_counts.txt"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    int verglichen = 0;
    while (!f.atEnd()) {
        const QList<QByteArray> t = f.readLine().trimmed().split(' ');
        if (t.size() < 6)
            continue;
        const OsmKonvertErgebnis& e = alle().erg[QString::fromLatin1(t[0])];
        ASSERT_TRUE(e.ok);
        const int kat = t[1].toInt();
        // compare the kinds of element that the expression names (n, w, r)
        QByteArray arten;
        for (qsizetype i = 5; i < t.size(); ++i)
            arten += t[i].left(t[i].indexOf('/'));
        const char* namen = "nwr";
        for (int a = 0; a < 3; ++a) {
            if (!arten.contains(namen[a]))
                continue;
            EXPECT_EQ(e.proKategorieArt[std::size_t(a)][std::size_t(kat)], t[2 + a].toLongLong())
                << t[0].constData() << " category " << kat << " kind " << namen[a];
            ++verglichen;
        }
    }
    EXPECT_GT(verglichen, 100);
}

TEST(OsmTestdaten, WegpunkteWieOsmium)
{
    REQUIRE_EXTRAKTE();
    // every highlight run of the cache is one way's (or relation's) vertex
    // list; each sampled way that became an object must be among them
    std::set<std::vector<int32_t>> laeufe;
    const QByteArray heli = lies(alle().cache() + OsmHeliDatei);
    for (const auto& t : leseAttrAlle(lies(alle().cache() + OsmAttrsDatei))) {
        if (!t.text.startsWith("li "))
            continue;
        std::vector<int32_t> v;
        for (const auto& [b, l] : leseHeliLauf(heli, t.text.mid(3).toLongLong())) {
            v.push_back(b);
            v.push_back(l);
        }
        laeufe.insert(v);
    }
    QFile f(testutil::fixture("osm/expected_vertices.txt"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    int gefunden = 0, geprueft = 0;
    while (!f.atEnd()) {
        const QList<QByteArray> t = f.readLine().trimmed().split(' ');
        if (t.size() < 4)
            continue;
        std::vector<int32_t> v;
        for (qsizetype i = 2; i < t.size(); ++i)
            v.push_back(int32_t(std::llround(t[i].toDouble() * 1e7)));
        ++geprueft;
        if (laeufe.count(v))
            ++gefunden;
    }
    EXPECT_GT(geprueft, 100);
    // the sample holds a few ways that give no object (e.g. highway=no)
    EXPECT_GE(gefunden, geprueft * 9 / 10) << gefunden << " of " << geprueft;
}

TEST(OsmTestdaten, MultipolygoneWerdenRinge)
{
    REQUIRE_EXTRAKTE();
    const OsmKonvertErgebnis& e = alle().erg["monaco-port-hercule"];
    ASSERT_TRUE(e.ok);
    // osmium: 11 relations of type multipolygon; 6 of them carry a category
    // (college, marina x2, beach, building, place of worship) and have
    // member ways in the extract
    EXPECT_EQ(e.multipolygone, 11);
    EXPECT_EQ(e.multipolygoneMitRingen, 6);
    int ringe = 0, geschlossen = 0;
    for (const char* endung : {".osa", ".osl"}) {
        const auto s = leseOsmSaetze(lies(alle().cache() + e.cachename + endung));
        std::vector<TOsmSatz> ring;
        for (const TOsmSatz& r : s) {
            if (r.Typ == Kopf || r.Typ == Objektende) {
                ring.clear();
            } else if (r.Typ == Punkt) {
                ring.push_back(r);
            } else if (r.Typ == Ringende) {
                ++ringe;
                if (ring.size() > 2 && ring.front().Breite == ring.back().Breite
                    && ring.front().Laenge == ring.back().Laenge)
                    ++geschlossen;
                ring.clear();
            }
        }
    }
    EXPECT_GE(ringe, 6);
    // the two marinas reach outside the extract: their rings stay open
    EXPECT_GE(geschlossen, ringe - 2);
}

TEST(OsmTestdaten, KleineBloeckeGebenDenselbenCache)
{
    // the monaco extract with working blocks small enough to spill hundreds
    // of times: the look-ups in spilled blocks must find what the blocks in
    // memory find
    REQUIRE_TESTDATA("osm/monaco-port-hercule.osm");
    const QString quelle = testutil::testdata("osm/monaco-port-hercule.osm");
    QTemporaryDir a, b;
    OsmKapazitaeten klein;
    klein.knotenBlock = 97;
    klein.refBlock = 61;
    klein.wegBlock = 13;
    const auto ea = osmconvert(quelle, a.path());
    const auto eb = osmconvert(quelle, b.path(), klein);
    ASSERT_TRUE(ea.ok && eb.ok);
    EXPECT_GT(eb.ringe, 10);
    for (const char* e : {".osp", ".osl", ".osa", ".osk"})
        EXPECT_EQ(lies(a.path() + "/" + ea.cachename + e), lies(b.path() + "/" + eb.cachename + e)) << e;
    for (const char* f : {OsmAttrsDatei, OsmHeliDatei, OsmFilterDatei})
        EXPECT_EQ(lies(a.path() + "/" + f), lies(b.path() + "/" + f)) << f;
}
