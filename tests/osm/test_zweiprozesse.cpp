// Two processes converting into one OSM cache at once. The shared attribute,
// highlight and catalogue files are written by one at a time (the cache's
// lock), so the cache equals the two conversions made one after the other.
#include "osmtesthilfe.h"
#include "tests/common/testutil.h"
#include "tests/common/zweiprozesse.h"

#include <QProcess>

using namespace osm;
using namespace osmtest;

namespace {

// A source with many named ways, so that a conversion takes a while.
QByteArray grosseQuelle(int nr)
{
    QByteArray b;
    for (int i = 1; i <= 20000; ++i)
        b += "  <node id=\"" + QByteArray::number(i) + "\" lat=\"" + QByteArray::number(43.7 + nr * 0.1 + i * 1e-6, 'f', 7)
            + "\" lon=\"" + QByteArray::number(7.4 + (i % 100) * 1e-4, 'f', 7) + "\"/>\n";
    for (int w = 0; w < 4000; ++w) {
        b += "  <way id=\"" + QByteArray::number(w + 1) + "\">\n";
        for (int k = 0; k < 4; ++k)
            b += "    <nd ref=\"" + QByteArray::number(1 + (w * 5 + k) % 20000) + "\"/>\n";
        b += "    <tag k=\"highway\" v=\"residential\"/>\n    <tag k=\"name\" v=\"Strasse " + QByteArray::number(nr)
            + "-" + QByteArray::number(w) + "\"/>\n  </way>\n";
    }
    return osmDatei(b);
}

} // namespace

TEST(OsmZweiProzesse, TwoConversionsIntoOneCacheTakeTurns)
{
    QTemporaryDir tmp;
    const QString cache = tmp.path() + "/Osm_data/";
    const QString q[2] = {tmp.path() + "/a/a.osm", tmp.path() + "/b/b.osm"};
    for (int i = 0; i < 2; ++i)
        schreibe(q[i], grosseQuelle(i));
    QDir().mkpath(cache);
    ASSERT_NO_FATAL_FAILURE(
        testutil::zweiZugleich("osmconvert", {{"--cache", cache, q[0]}, {"--cache", cache, q[1]}}, cache));

    const auto k = leseCatalog(lies(cache + OsmCatalogDatei));
    ASSERT_EQ(k.size(), 2u);
    EXPECT_NE(k[0].Satz, k[1].Satz);
    const auto texte = leseAttrAlle(lies(cache + OsmAttrsDatei));
    std::map<int64_t, QByteArray> nachSatz;
    for (const auto& t : texte)
        nachSatz[t.satz] = t.text;
    QStringList namen;
    for (const auto& r : k)
        namen << QString::fromLatin1(nachSatz[r.Satz]);
    namen.sort();
    EXPECT_EQ(namen, QStringList({"OSM: a", "OSM: b"})) << "each record points at its own file block";

    // The same as the two made one after the other, in the order they ran.
    const bool aZuerst = nachSatz[k[0].Satz] == "OSM: a";
    const QString nacheinander = tmp.path() + "/nacheinander/";
    ASSERT_TRUE(osmconvert(q[aZuerst ? 0 : 1], nacheinander).ok);
    ASSERT_TRUE(osmconvert(q[aZuerst ? 1 : 0], nacheinander).ok);
    for (const char* n : {OsmCatalogDatei, OsmAttrsDatei, OsmHeliDatei, OsmFilterDatei})
        EXPECT_TRUE(lies(cache + n) == lies(nacheinander + n)) << n;
    for (const auto& r : k)
        for (const char* e : {".osp", ".osl", ".osa", ".osk"}) {
            const QString n = QString::fromLatin1(r.Name.chopped(4)) + e;
            EXPECT_TRUE(lies(cache + n) == lies(nacheinander + n)) << n.toStdString();
        }
}
