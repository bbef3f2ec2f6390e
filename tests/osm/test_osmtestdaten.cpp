// The converter on real extracts, compared with osmium-tool: objects per
// category against the counts of the tags that define them, way vertices
// against osmium's node locations, multipolygon rings. The expected values
// come from tests/osm/osmium_counts.sh and osmium_vertices.sh.
#include "osmtesthilfe.h"

#include "tests/common/testutil.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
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
    if (!p.waitForFinished(testutil::kProzessGrenze) || p.exitCode() != 0)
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

namespace {

// osmium fileinfo of an extract (expected_osmium/NAME.fileinfo.json).
QJsonObject osmiumInfo(const QString& name)
{
    const QString datei = QFileInfo::exists(testutil::testdata("osm/" + name + ".osm")) ? name + ".osm" : name + ".osm.bz2";
    return QJsonDocument::fromJson(lies(testutil::testdata("osm/expected_osmium/" + datei + ".fileinfo.json"))).object();
}

// A box of degrees [minlon, minlat, maxlon, maxlat] as the catalogue keeps it
// (1e-7 degrees): min latitude, max latitude, min longitude, max longitude.
std::tuple<int32_t, int32_t, int32_t, int32_t> katalogBox(const QJsonArray& b)
{
    const auto e7 = [](const QJsonValue& v) { return int32_t(std::llround(v.toDouble() * 1e7)); };
    return {e7(b[1]), e7(b[3]), e7(b[0]), e7(b[2])};
}

} // namespace

TEST(OsmTestdaten, ExtrakteWerdenKonvertiert)
{
    REQUIRE_EXTRAKTE();
    const auto katalog = leseCatalog(lies(alle().cache() + OsmCatalogDatei));
    ASSERT_EQ(katalog.size(), std::size(Dateien));
    for (const char* d : Dateien) {
        const QString name = QString::fromLatin1(d);
        const QJsonObject info = osmiumInfo(name);
        ASSERT_FALSE(info.isEmpty()) << d << ": no osmium fileinfo";
        const QJsonObject zahl = info["data"].toObject()["count"].toObject();
        const OsmKonvertErgebnis& e = alle().erg[name];
        ASSERT_TRUE(e.ok) << d << ": " << e.fehler.toStdString();
        // node, way and relation counts
        EXPECT_EQ(e.knoten, zahl["nodes"].toInteger()) << d;
        EXPECT_EQ(e.wege, zahl["ways"].toInteger()) << d;
        EXPECT_EQ(e.relationen, zahl["relations"].toInteger()) << d;
        EXPECT_EQ(e.verworfen, 0) << d;
        EXPECT_FALSE(lies(alle().cache() + e.cachename + ".osp").isEmpty() && name != "karlsruhe");
        // the catalogue box: the file's bounds where it has them, else the
        // box of its nodes
        const QJsonArray grenzen = info["header"].toObject()["boxes"].toArray();
        const QJsonArray box = grenzen.isEmpty() ? info["data"].toObject()["bbox"].toArray() : grenzen[0].toArray();
        ASSERT_EQ(box.size(), 4) << d;
        const auto k = std::find_if(katalog.begin(), katalog.end(),
                                    [&](const TOsmCatalogSatz& s) { return s.Name.startsWith(name.toUtf8() + "_"); });
        ASSERT_NE(k, katalog.end()) << d;
        EXPECT_EQ(std::make_tuple(k->MinBreite, k->MaxBreite, k->MinLaenge, k->MaxLaenge), katalogBox(box)) << d;
    }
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
