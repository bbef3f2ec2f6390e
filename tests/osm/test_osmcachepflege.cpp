// One set per source in the OSM cache: converting a source again replaces
// its earlier set, reclaims its attribute and highlight records, and moves
// the record numbers of the sets after it, so that the cache equals one
// built afresh from the same sources in the new order.
#include "osmtesthilfe.h"

#include "osm/osmcachepflege.h"

#include <QDir>
#include <QFileInfo>

#include <sys/resource.h>

using namespace osm;
using namespace osmtest;

namespace {

QByteArray tag(const QByteArray& k, const QByteArray& v)
{
    return "    <tag k=\"" + k + "\" v=\"" + v + "\"/>\n";
}

// Nodes of a small square and a named way over them, a bench and a closed
// way (an area): each source gives texts, "li " runs and point headers.
QByteArray quelle(int nr, int wege)
{
    QByteArray b;
    const double lat = 54 + nr * 0.1;
    for (int i = 1; i <= 4; ++i)
        b += "  <node id=\"" + QByteArray::number(i) + "\" lat=\"" + QByteArray::number(lat + (i > 2) * 0.01, 'f', 7)
            + "\" lon=\"" + QByteArray::number(10 + (i == 2 || i == 3) * 0.01, 'f', 7) + "\"/>\n";
    b += "  <node id=\"5\" lat=\"" + QByteArray::number(lat, 'f', 7) + "\" lon=\"10.005\">\n" + tag("amenity", "bench")
        + "  </node>\n";
    for (int w = 0; w < wege; ++w)
        b += "  <way id=\"" + QByteArray::number(10 + w) + "\">\n    <nd ref=\"1\"/>\n    <nd ref=\"2\"/>\n    <nd ref=\"3\"/>\n"
            + tag("highway", "residential") + tag("name", "Weg " + QByteArray::number(nr * 100 + w)) + "  </way>\n";
    b += "  <way id=\"30\">\n    <nd ref=\"1\"/>\n    <nd ref=\"2\"/>\n    <nd ref=\"3\"/>\n    <nd ref=\"4\"/>\n"
         "    <nd ref=\"1\"/>\n"
        + tag("landuse", "forest") + "  </way>\n";
    return osmDatei(b);
}

// Every file of a cache folder by name (the lock file aside).
std::map<QString, QByteArray> inhalt(const QString& ordner)
{
    std::map<QString, QByteArray> m;
    for (const QFileInfo& fi : QDir(ordner).entryInfoList(QDir::Files))
        if (fi.fileName() != QLatin1String("Cache.lock"))
            m[fi.fileName()] = lies(fi.absoluteFilePath());
    return m;
}

} // namespace

TEST(OsmCachepflege, ConvertingASourceAgainGivesTheCacheOfAFreshConversion)
{
    QTemporaryDir tmp;
    const QString cache = tmp.path() + "/cache/";
    const QString a = tmp.path() + "/src/a.osm", b = tmp.path() + "/src/b.osm", c = tmp.path() + "/other/c.osm";
    schreibe(a, quelle(1, 2));
    schreibe(b, quelle(2, 3));
    schreibe(c, quelle(3, 1));
    for (const QString& q : {a, b, c})
        ASSERT_TRUE(osmconvert(q, cache).ok);
    const qint64 attrsVorher = QFileInfo(cache + OsmAttrsDatei).size();

    // b changes (another size and time, so another cache name); a is
    // converted again unchanged, as the tool does.
    schreibe(b, quelle(2, 5));
    QFile(b).setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime);
    ASSERT_TRUE(osmconvert(b, cache).ok);
    ASSERT_TRUE(osmconvert(a, cache).ok);
    ASSERT_TRUE(osmconvert(a, cache).ok);

    // The same sources converted afresh in the order they now stand in.
    const QString frisch = tmp.path() + "/frisch/";
    for (const QString& q : {c, b, a})
        ASSERT_TRUE(osmconvert(q, frisch).ok);

    auto ist = inhalt(cache), soll = inhalt(frisch);
    // the category filter keeps what every conversion found (b's first
    // version had the same categories, so it is equal here too)
    ASSERT_EQ(ist.size(), soll.size()) << "one set per source";
    for (const auto& [name, daten] : soll) {
        ASSERT_TRUE(ist.count(name)) << name.toStdString();
        EXPECT_TRUE(ist[name] == daten) << name.toStdString() << " differs from a fresh conversion";
    }
    EXPECT_EQ(leseCatalog(ist[OsmCatalogDatei]).size(), 3u);
    EXPECT_LT(QFileInfo(cache + OsmAttrsDatei).size(), attrsVorher + 2 * 32 * 20)
        << "the records of the replaced sets are reclaimed";
}

TEST(OsmCachepflege, ACutOffRenumberingClearsTheCache)
{
    QTemporaryDir tmp;
    const QString cache = tmp.path() + "/cache/";
    const QString a = tmp.path() + "/a.osm";
    schreibe(a, quelle(1, 1));
    const auto e = osmconvert(a, cache);
    ASSERT_TRUE(e.ok);
    // a renumbering that was cut off leaves its mark: nothing of the old
    // record numbers is trusted, the next conversion starts from empty
    schreibe(cache + OsmUmbauDatei, "x");
    schreibe(tmp.path() + "/b.osm", quelle(2, 1));
    ASSERT_TRUE(osmconvert(tmp.path() + "/b.osm", cache).ok);
    const auto k = leseCatalog(lies(cache + OsmCatalogDatei));
    ASSERT_EQ(k.size(), 1u);
    EXPECT_EQ(k[0].Satz, 1);
    EXPECT_FALSE(QFileInfo::exists(cache + e.cachename + ".osp"));
    EXPECT_FALSE(QFileInfo::exists(cache + OsmUmbauDatei));
}

// Putting back the kept state of a cache of many sets holds only a few files
// open at once: the state of three hundred sets (1,205 files) goes back
// within a limit of 64 descriptors for the whole process.
TEST(OsmCachepflege, TheKeptStateOfHundredsOfSetsGoesBackWithFewDescriptors)
{
    QTemporaryDir tmp;
    const QString cache = tmp.path() + "/cache/";
    ASSERT_TRUE(QDir().mkpath(cache));
    for (const char* n : {OsmCatalogDatei, OsmAttrsDatei, OsmHeliDatei, OsmFilterDatei, OsmQuellenDatei})
        schreibe(cache + n, QByteArray("vorher ") + n);
    for (int i = 0; i < 300; ++i)
        for (const char* e : Geometrieendungen)
            schreibe(cache + QStringLiteral("s%1").arg(i) + e, "Satz " + QByteArray::number(i) + e);
    const auto vorher = inhalt(cache);
    ASSERT_TRUE(osmVorherSichern(cache));
    // what a failed run leaves: sets taken out, shared files rewritten
    for (int i = 0; i < 300; i += 3)
        for (const char* e : Geometrieendungen)
            QFile::remove(cache + QStringLiteral("s%1").arg(i) + e);
    for (const char* n : {OsmAttrsDatei, OsmCatalogDatei}) {
        QFile::remove(cache + n); // (the kept one is a link to it)
        schreibe(cache + n, "nachher");
    }

    rlimit alt{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &alt), 0);
    rlimit eng = alt;
    eng.rlim_cur = 64;
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &eng), 0);
    const bool zurueck = osmVorherZurueck(cache);
    setrlimit(RLIMIT_NOFILE, &alt);
    EXPECT_TRUE(zurueck);
    EXPECT_TRUE(inhalt(cache) == vorher) << "the kept state back, nothing else";
    EXPECT_FALSE(QFileInfo::exists(cache + OsmVorherOrdner));
}
