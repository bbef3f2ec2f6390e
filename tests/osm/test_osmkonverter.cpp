// The converter on small sources: layers, copies, labels, rings, texts,
// the shared files, and the faults of broken input.
#include "osmtesthilfe.h"
#include "tests/common/testutil.h"
#include "tests/common/zufall.h"

#include "osm/osmcachepflege.h"
#include "osm/osmkategorie.h"
#include "osm/osmtext.h"
#include "platform/bytecursor.h"
#include "platform/dateisperre.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <map>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

using namespace osm;
using namespace osmtest;

namespace {

QByteArray knoten(int64_t id, double lat, double lon, const QByteArray& tags = {})
{
    QByteArray k = "  <node id=\"" + QByteArray::number(id) + "\" lat=\"" + QByteArray::number(lat, 'f', 7)
        + "\" lon=\"" + QByteArray::number(lon, 'f', 7) + "\"";
    if (tags.isEmpty())
        return k + "/>\n";
    return k + ">\n" + tags + "  </node>\n";
}

QByteArray tag(const QByteArray& k, const QByteArray& v)
{
    return "    <tag k=\"" + k + "\" v=\"" + v + "\"/>\n";
}

QByteArray weg(int64_t id, std::initializer_list<int64_t> refs, const QByteArray& tags)
{
    QByteArray w = "  <way id=\"" + QByteArray::number(id) + "\">\n";
    for (int64_t r : refs)
        w += "    <nd ref=\"" + QByteArray::number(r) + "\"/>\n";
    return w + tags + "  </way>\n";
}

// Four nodes on a square: 1 (54.0, 10.0), 2 (54.0, 10.1), 3 (54.1, 10.1), 4 (54.1, 10.0).
QByteArray quadrat()
{
    return knoten(1, 54.0, 10.0) + knoten(2, 54.0, 10.1) + knoten(3, 54.1, 10.1) + knoten(4, 54.1, 10.0);
}

struct Objekt {
    TOsmSatz kopf;
    QByteArray name, zusatz, ref;
    std::vector<TOsmSatz> punkte;
    std::vector<int> ringenden;
};

// Splits a line or area file into its objects.
std::vector<Objekt> objekte(const std::vector<TOsmSatz>& s)
{
    std::vector<Objekt> v;
    for (const TOsmSatz& r : s) {
        if (r.Typ == Kopf) {
            v.push_back({});
            v.back().kopf = r;
        } else if (v.empty()) {
            continue;
        } else if (r.Typ == NameTeil) {
            v.back().name += r.Text;
        } else if (r.Typ == ZusatztextTeil) {
            v.back().zusatz += r.Text;
        } else if (r.Typ == RefTeil) {
            v.back().ref += r.Text;
        } else if (r.Typ == Punkt) {
            v.back().punkte.push_back(r);
        } else if (r.Typ == Ringende) {
            v.back().ringenden.push_back(r.Rolle);
        }
    }
    return v;
}

std::vector<QByteArray> attrTexte(const QByteArray& d)
{
    std::vector<QByteArray> v;
    for (const auto& t : leseAttrAlle(d))
        v.push_back(t.text);
    return v;
}

} // namespace

TEST(OsmKonverter, StrassenSchichtenUndKopien)
{
    // residential road: layer 6, casing copy (subtype + 50) in layer 1;
    // motorway bridge: 14 + 1 = 15, copies in 13 (+50) and 2 (+100, 10,001);
    // primary in a tunnel: layer 15, subtype 0, no copy.
    Lauf l;
    ASSERT_TRUE(l.konvertiere(quadrat()
                              + weg(10, {1, 2}, tag("highway", "residential"))
                              + weg(11, {2, 3}, tag("highway", "motorway") + tag("bridge", "yes"))
                              + weg(12, {3, 4}, tag("highway", "primary") + tag("tunnel", "yes")))
                    .ok) << l.erg.fehler.toStdString();
    const auto o = objekte(l.saetze(".osl"));
    // file order = layer order: 1 casing, 2 bridge low copy, 6 road, 13 bridge copy, 15 bridge + tunnel
    ASSERT_EQ(o.size(), 6u);
    auto k = [&](int i) { return std::make_tuple(int(o[std::size_t(i)].kopf.Kategorie), int(o[std::size_t(i)].kopf.Subtyp), o[std::size_t(i)].kopf.MaxMasstab); };
    EXPECT_EQ(k(0), std::make_tuple(8, 51, 50001));
    EXPECT_EQ(k(1), std::make_tuple(2, 101, 10001));
    EXPECT_EQ(k(2), std::make_tuple(8, 1, 50001));
    EXPECT_EQ(k(3), std::make_tuple(2, 51, 100000001));
    EXPECT_EQ(k(4), std::make_tuple(2, 1, 100000001));
    EXPECT_EQ(k(5), std::make_tuple(4, 0, 500001));
    EXPECT_EQ(o[0].punkte.size(), 2u);
    EXPECT_TRUE(o[0].zusatz.isEmpty()) << "copies carry no texts";
    EXPECT_EQ(o[2].zusatz, "Highway residential");
    EXPECT_TRUE(l.datei(".osa").isEmpty());
    EXPECT_TRUE(l.datei(".osp").isEmpty()) << "roads get no label position";
}

TEST(OsmKonverter, GeschlosseneWegeFlaechenUndBeschriftung)
{
    Lauf l;
    ASSERT_TRUE(l.konvertiere(quadrat()
                              + weg(20, {1, 2, 3, 4, 1}, tag("amenity", "parking") + tag("name", "Hafenparkplatz Nord"))
                              + weg(21, {1, 2, 3, 4}, tag("amenity", "parking"))
                              + weg(22, {1, 2, 3, 4, 1}, tag("building", "yes"))
                              + weg(23, {1, 2, 3, 4, 1}, tag("building", "yes") + tag("addr:housenumber", "7")))
                    .ok);
    const auto fl = objekte(l.saetze(".osa"));
    const auto li = objekte(l.saetze(".osl"));
    const auto pu = objekte(l.saetze(".osp"));
    // closed parking: area layer 5; open parking: line layer 5; buildings: area layer 14
    ASSERT_EQ(fl.size(), 3u);
    EXPECT_EQ(fl[0].kopf.Kategorie, 25);
    EXPECT_EQ(fl[0].name, "Hafenparkplatz Nord");
    EXPECT_EQ(fl[0].punkte.size(), 5u);
    EXPECT_EQ(fl[1].kopf.Kategorie, 71);
    EXPECT_EQ(fl[1].kopf.Subtyp, 1);
    EXPECT_EQ(fl[1].zusatz, "Building");
    EXPECT_EQ(fl[2].kopf.Kategorie, 71);
    EXPECT_EQ(fl[2].name, "7") << "the address stands in for the name";
    ASSERT_EQ(li.size(), 1u);
    EXPECT_EQ(li[0].kopf.Kategorie, 25);
    // labels: both parkings (centre of the points), and the building with a
    // ref, whose label header carries category 143
    ASSERT_EQ(pu.size(), 3u);
    EXPECT_EQ(pu[0].kopf.Kategorie, 143);
    EXPECT_EQ(pu[1].kopf.Kategorie, 25);
    ASSERT_EQ(pu[1].punkte.size(), 1u);
    // mean of 5 vertices 54.0, 54.0, 54.1, 54.1, 54.0 -> 54.04
    EXPECT_EQ(pu[1].punkte[0].Breite, 540400000);
    EXPECT_EQ(pu[1].punkte[0].Laenge, 100400000);
    EXPECT_EQ(pu[2].punkte[0].Breite, 540500000) << "open way: mean of its 4 vertices";
    EXPECT_EQ(pu[1].name, "Hafenparkplatz Nord");
}

TEST(OsmKonverter, AttributeHeliUndSatzverweise)
{
    Lauf l;
    ASSERT_TRUE(l.konvertiere(quadrat()
                              + "  <node id=\"5\" timestamp=\"2014-03-02T10:00:00Z\" lat=\"54.05\" lon=\"10.05\">\n"
                              + tag("amenity", "bench") + tag("created_by", "x") + "  </node>\n"
                              + knoten(6, 54.06, 10.06, tag("fixme", "nothing here"))
                              + "  <way id=\"30\" timestamp=\"2015-01-01T00:00:00Z\">\n    <nd ref=\"1\"/>\n    <nd ref=\"2\"/>\n    <nd ref=\"99\"/>\n"
                              + tag("waterway", "river") + "  </way>\n")
                    .ok);
    const auto t = attrTexte(l.attrs());
    ASSERT_EQ(t.size(), 13u);
    EXPECT_EQ(t[0], "Open Street Map");
    EXPECT_EQ(t[1], "OSM: t");
    EXPECT_TRUE(t[2].startsWith("Date: 20"));
    EXPECT_EQ(t[3], "**");
    EXPECT_EQ(t[4], "Amenity: bench");
    EXPECT_EQ(t[5], "ll" + makebreite(54.05) + " / " + makelaenge(10.05));
    EXPECT_EQ(t[5].size(), 29);
    EXPECT_EQ(t[6], "Date: 2014-03-02");
    EXPECT_EQ(t[7], "**");
    EXPECT_EQ(t[8], "Fixme: nothing here") << "a node without category: its line, no **";
    EXPECT_EQ(t[9], "Waterway: river");
    EXPECT_EQ(t[10], "Date: 2015-01-01");
    EXPECT_EQ(t[11], "li 2");
    EXPECT_EQ(t[12], "**");
    ASSERT_EQ(l.katalog().size(), 1u);
    EXPECT_EQ(l.katalog()[0].Satz, 1);

    const auto p = l.saetze(".osp");
    ASSERT_FALSE(p.empty());
    EXPECT_EQ(p[0].Satz, 4) << "the point's header points at its first attribute record";
    const auto li = objekte(l.saetze(".osl"));
    ASSERT_EQ(li.size(), 1u);
    EXPECT_EQ(li[0].kopf.Satz, 9);
    EXPECT_EQ(li[0].punkte.size(), 2u) << "an unknown node gives no vertex";
    const auto lauf = leseHeliLauf(l.heli(), 2);
    ASSERT_EQ(lauf.size(), 2u);
    EXPECT_EQ(lauf[1], std::make_pair(540000000, 101000000));
    EXPECT_EQ(l.heli().size(), (2 + 4 + 2) * 4);

    const QByteArray f = l.filter();
    ASSERT_EQ(f.size(), 160);
    for (int i = 0; i < 160; ++i)
        EXPECT_EQ(f[i], char(i == 99 || i == 151 ? 1 : 0)) << i;
}

TEST(OsmKonverter, MultipolygonRinge)
{
    // outer ways A-B-C and C-D-A give one ring A B C C D A; an inner way
    // adds a second ring and lowers the draw layer by one
    const QByteArray q = quadrat() + knoten(7, 54.03, 10.03) + knoten(8, 54.03, 10.06) + knoten(9, 54.06, 10.06);
    const QByteArray wege = weg(40, {1, 2, 3}, {}) + weg(41, {3, 4, 1}, {}) + weg(42, {7, 8, 9, 7}, {});
    auto relation = [](const QByteArray& typ, bool innen) {
        QByteArray r = "  <relation id=\"50\">\n"
                       "    <member type=\"way\" ref=\"40\" role=\"outer\"/>\n"
                       "    <member role=\"outer\" ref=\"41\" type=\"way\"/>\n"
                       "    <member type=\"node\" ref=\"1\" role=\"outer\"/>\n"
                       "    <member type=\"way\" ref=\"999\" role=\"outer\"/>\n";
        if (innen)
            r += "    <member type=\"way\" ref=\"42\" role=\"inner\"/>\n";
        return r + tag("type", typ) + tag("landuse", "meadow") + "  </relation>\n";
    };
    Lauf a;
    ASSERT_TRUE(a.konvertiere(q + wege + relation("multipolygon", false)).ok);
    auto fl = objekte(a.saetze(".osa"));
    ASSERT_EQ(fl.size(), 1u);
    EXPECT_EQ(fl[0].kopf.Kategorie, 128);
    ASSERT_EQ(fl[0].ringenden, std::vector<int>{1});
    std::vector<int32_t> breiten, laengen;
    for (const auto& p : fl[0].punkte) {
        breiten.push_back(p.Breite);
        laengen.push_back(p.Laenge);
    }
    EXPECT_EQ(breiten, (std::vector<int32_t>{540000000, 540000000, 541000000, 541000000, 541000000, 540000000}));
    EXPECT_EQ(laengen, (std::vector<int32_t>{100000000, 101000000, 101000000, 101000000, 100000000, 100000000}));
    EXPECT_EQ(a.erg.ringe, 1);

    Lauf b;
    ASSERT_TRUE(b.konvertiere(q + wege + relation("multipolygon", true)).ok);
    fl = objekte(b.saetze(".osa"));
    ASSERT_EQ(fl.size(), 1u);
    EXPECT_EQ(fl[0].ringenden, (std::vector<int>{1, 2}));
    EXPECT_EQ(fl[0].punkte.size(), 6u + 4u);
    // one highlight run for all outer rings
    const auto t = attrTexte(b.attrs());
    EXPECT_EQ(std::count_if(t.begin(), t.end(), [](const QByteArray& s) { return s.startsWith("li "); }), 1);

    Lauf c;
    ASSERT_TRUE(c.konvertiere(q + wege + relation("route", false)).ok);
    EXPECT_TRUE(c.datei(".osa").isEmpty()) << "not a multipolygon: no object";
    EXPECT_TRUE(c.datei(".osl").isEmpty());
}

TEST(OsmKonverter, PunktbloeckeNachKategorie)
{
    Lauf l;
    ASSERT_TRUE(l.konvertiere(knoten(1, 54, 10, tag("highway", "bus_stop"))        // block C
                              + knoten(2, 54, 10, tag("tourism", "museum"))        // block A
                              + knoten(3, 54, 10, tag("man_made", "lighthouse"))   // block B
                              + knoten(4, 54, 10, tag("amenity", "restaurant") + tag("tourism", "hotel"))
                              + knoten(5, 54, 10, tag("amenity", "embassy") + tag("name", "Embassy of Hong Kong")))
                    .ok);
    EXPECT_EQ(koepfe(l.saetze(".osp")),
              (std::vector<std::string>{"122/6", "121/108", "39/4", "19/1", "91/8", "96/852"}));
    EXPECT_EQ(l.filter()[121], char(1));
}

TEST(OsmKonverter, GrenzenMassstabUndBox)
{
    Lauf ohne;
    ASSERT_TRUE(ohne.konvertiere(knoten(1, 54.0, 10.5) + knoten(2, 54.5, 10.0)).ok);
    auto k = ohne.katalog();
    ASSERT_EQ(k.size(), 1u);
    EXPECT_EQ(std::make_tuple(k[0].MinBreite, k[0].MaxBreite, k[0].MinLaenge, k[0].MaxLaenge),
              std::make_tuple(540000000, 545000000, 100000000, 105000000));
    EXPECT_EQ(k[0].MasstabMin, 1000000);
    EXPECT_EQ(k[0].MasstabMax, 10);

    Lauf leer;
    ASSERT_TRUE(leer.konvertiere("").ok);
    k = leer.katalog();
    ASSERT_EQ(k.size(), 1u);
    EXPECT_EQ(std::make_tuple(k[0].MinBreite, k[0].MaxBreite, k[0].MinLaenge, k[0].MaxLaenge),
              std::make_tuple(900000000, -900000000, 1800000000, -1800000000));
    EXPECT_TRUE(leer.datei(".osa").isEmpty());

    // bounds read by name (minlon first, as Osmosis writes them); a second
    // bounds element with min >= max is ignored
    Lauf mit;
    ASSERT_TRUE(mit.konvertiere("  <bounds minlon=\"-122.30258\" minlat=\"37.80615\" maxlon=\"-122.29825\" maxlat=\"37.80914\"/>\n"
                                "  <bounds minlat=\"5\" minlon=\"5\" maxlat=\"4\" maxlon=\"6\"/>\n"
                                "  <scale min=\"5000000\" max=\"2000\"/>\n"
                                + knoten(1, 10, 10))
                    .ok);
    k = mit.katalog();
    EXPECT_EQ(std::make_tuple(k[0].MinBreite, k[0].MaxBreite, k[0].MinLaenge, k[0].MaxLaenge),
              std::make_tuple(378061500, 378091400, -1223025800, -1222982500));
    EXPECT_EQ(k[0].MasstabMin, 5000000);
    EXPECT_EQ(k[0].MasstabMax, 2000);
    for (const char* e : {".osa", ".osk"}) {
        const auto s = mit.saetze(e);
        ASSERT_EQ(s.size(), 2u) << e;
        EXPECT_EQ(s[0].Typ, GrenzeSW);
        EXPECT_EQ(s[0].Laenge, -1223025800);
        EXPECT_EQ(s[1].Typ, GrenzeNO);
        EXPECT_EQ(s[1].Breite, 378091400);
    }
}

TEST(OsmKonverter, EigeneZeilenUndKueste)
{
    // "<nw" vertices, a coastline (also to .osk with 100,000,000), a power
    // line whose maximum scale follows the file's <scale line
    Lauf l;
    ASSERT_TRUE(l.konvertiere("  <scale min=\"5000000\" max=\"10\"/>\n" + quadrat()
                              + "  <way id=\"60\">\n    <nw lat=\"54.0\" lon=\"10.0\"/>\n    <nw lon=\"10.2\" lat=\"54.2\"/>\n"
                              + tag("power", "line") + tag("voltage", "380000") + "  </way>\n"
                              + weg(61, {1, 2, 3}, tag("natural", "coastline")))
                    .ok);
    const auto li = objekte(l.saetze(".osl"));
    ASSERT_EQ(li.size(), 2u);
    EXPECT_EQ(li[0].kopf.Kategorie, 150) << "layer 7 before layer 11";
    EXPECT_EQ(li[0].kopf.MaxMasstab, 100001);
    EXPECT_EQ(li[1].kopf.Kategorie, 62);
    EXPECT_EQ(li[1].kopf.MaxMasstab, 5000001);
    EXPECT_EQ(li[1].punkte.size(), 2u);
    const auto ku = objekte(l.saetze(".osk"));
    ASSERT_EQ(ku.size(), 1u);
    EXPECT_EQ(ku[0].kopf.MaxMasstab, 100000000);
    EXPECT_EQ(ku[0].punkte.size(), 3u);
    EXPECT_EQ(l.katalog()[0].MaxBreite, 542000000) << "<nw positions widen the box";
}

TEST(OsmKonverter, AttributeInJederReihenfolgeUndSelbstschliessend)
{
    // uid after timestamp, user before lat, ref before role, a self-closing
    // way, several elements on one line, a tag line longer than 255
    const QByteArray langname(300, 'N');
    Lauf l;
    ASSERT_TRUE(l.konvertiere(
                    "  <node uid=\"5\" user=\"a\" lon=\"10.0\" timestamp=\"2010-01-01T00:00:00Z\" lat=\"54.0\" id=\"1\"/>\n"
                    "  <node lat='54.0' id='2' lon='10.1'/><node id=\"3\" lon=\"10.1\" lat=\"54.1\"/>\n"
                    "  <way id=\"70\"/>\n"
                    "  <way id=\"71\"><nd ref=\"1\"/><nd ref=\"2\"/><nd ref=\"3\"/><nd ref=\"1\"/>"
                    "<tag k=\"name\" v=\"" + langname + "\"/><tag k=\"leisure\" v=\"park\"/></way>\n"
                    "  <relation id=\"80\">\n    <member ref=\"71\" role=\"outer\" type=\"way\"/>\n    <member type=\"way\" ref=\"70\" role=\"outer\"/>\n"
                    + tag("type", "multipolygon") + tag("natural", "water") + "  </relation>\n")
                    .ok);
    EXPECT_EQ(l.erg.knoten, 3);
    EXPECT_EQ(l.erg.wege, 2);
    const auto fl = objekte(l.saetze(".osa"));
    ASSERT_EQ(fl.size(), 2u);
    EXPECT_EQ(fl[0].kopf.Kategorie, 81);
    EXPECT_EQ(fl[0].punkte.size(), 4u);
    EXPECT_EQ(fl[0].name, QByteArray(127, 'N'));
    EXPECT_EQ(fl[1].kopf.Kategorie, 154);
    EXPECT_EQ(fl[1].ringenden, std::vector<int>{1}) << "the way without nodes is skipped";
    const auto t = attrTexte(l.attrs());
    EXPECT_NE(std::find(t.begin(), t.end(), "Name: " + QByteArray(127, 'N')), t.end());
}

TEST(OsmKonverter, UngueltigeKoordinatenUndEbenen)
{
    Lauf l;
    ASSERT_TRUE(l.konvertiere(knoten(1, 54, 10) + knoten(2, 54, 10.1)
                              + "  <node id=\"3\" lat=\"91.0\" lon=\"10\"/>\n  <node id=\"4\" lat=\"54\" lon=\"-180.5\"/>\n"
                              + "  <node id=\"5\" lat=\"abc\" lon=\"10\">\n" + tag("amenity", "bench") + "  </node>\n"
                              + weg(90, {1, 3, 4, 2}, tag("highway", "service") + tag("layer", "99999999999") + tag("layer", "2147483647")))
                    .ok);
    EXPECT_EQ(l.erg.verworfen, 3);
    EXPECT_TRUE(l.datei(".osp").isEmpty());
    const auto li = objekte(l.saetze(".osl"));
    ASSERT_EQ(li.size(), 2u);
    EXPECT_EQ(li[1].punkte.size(), 2u);
    EXPECT_EQ(li[0].kopf.Subtyp, 51) << "layer clamped to 15, casing copy in 10";
    EXPECT_EQ(l.katalog()[0].MaxBreite, 540000000);
}

TEST(OsmKonverter, KoordinatenInJederSchreibweise)
{
    // latitude text, longitude text, the stored values in 1e-7 degree
    // (INT32_MIN: the node is dropped)
    struct Fall {
        const char *lat, *lon;
        int32_t b, l;
    };
    const Fall faelle[] = {
        {"43.7370125", "7.422028", 437370125, 74220280},
        {"-0.0000001", "-180", -1, -1800000000},
        {"90", "180.0000000", 900000000, 1800000000},
        {"90.0000001", "1", INT32_MIN, 0},
        {"1", "-180.0000001", INT32_MIN, 0},
        {"90.00000001", "1", INT32_MIN, 0},        // eight decimals, beyond 90
        {"12.345678949", "0.5", 123456789, 5000000}, // eight decimals, rounded
        {"+1.5", "043.25", 15000000, 432500000},
        {"1e1", " 2.5", 100000000, 25000000},
        {"-", "1", INT32_MIN, 0},
        {"1.2.3", "1", INT32_MIN, 0},
        {"1234", "1", INT32_MIN, 0},
    };
    QByteArray text;
    int64_t id = 1;
    for (const Fall& f : faelle)
        text += "  <node id=\"" + QByteArray::number(id++) + "\" lat=\"" + f.lat + "\" lon=\"" + f.lon + "\">\n"
                + tag("amenity", "bench") + "  </node>\n";
    Lauf l;
    ASSERT_TRUE(l.konvertiere(text).ok);
    std::vector<std::pair<int32_t, int32_t>> punkte;
    for (const TOsmSatz& s : l.saetze(".osp"))
        if (s.Typ == Punkt)
            punkte.emplace_back(s.Breite, s.Laenge);
    std::vector<std::pair<int32_t, int32_t>> erwartet;
    for (const Fall& f : faelle)
        if (f.b != INT32_MIN)
            erwartet.emplace_back(f.b, f.l);
    EXPECT_EQ(punkte, erwartet);
    EXPECT_EQ(l.erg.verworfen, int64_t(std::size(faelle) - erwartet.size()));
}

TEST(OsmKonverter, ZweiterLaufBehaeltFilterUndHaengtAn)
{
    QTemporaryDir tmp;
    const QString cache = tmp.path() + "/cache/";
    schreibe(tmp.path() + "/a/karte.osm", osmDatei(knoten(1, 54, 10, tag("amenity", "bench"))));
    schreibe(tmp.path() + "/b/karte.osm", osmDatei(knoten(1, 55, 11, tag("shop", "bakery"))));
    const auto e1 = osmconvert(tmp.path() + "/a/karte.osm", cache);
    const auto e2 = osmconvert(tmp.path() + "/b/karte.osm", cache);
    ASSERT_TRUE(e1.ok && e2.ok);
    EXPECT_NE(e1.cachename, e2.cachename) << "one base name in two folders: both convert";
    EXPECT_TRUE(QFileInfo::exists(cache + e1.cachename + ".osp"));
    EXPECT_TRUE(QFileInfo::exists(cache + e2.cachename + ".osp"));
    const QByteArray f = lies(cache + OsmFilterDatei);
    EXPECT_EQ(f[99], char(1));
    EXPECT_EQ(f[101], char(1));
    EXPECT_EQ(f[91], char(0));
    const auto k = leseCatalog(lies(cache + OsmCatalogDatei));
    ASSERT_EQ(k.size(), 2u);
    EXPECT_EQ(k[1].Satz, 1 + 3 + 3) << "second file block follows the first file's records";
    const auto t = leseAttrAlle(lies(cache + OsmAttrsDatei));
    EXPECT_EQ(t[std::size_t(k[1].Satz)].text, "OSM: karte");
}

TEST(OsmKonverter, AngefangenerSatzWirdAbgeschnitten)
{
    // a record half written by an interrupted run must not shift the
    // record numbers of everything appended later
    Lauf l;
    schreibe(l.cache() + OsmAttrsDatei, attrSatzKurz("Open Street Map") + QByteArray(10, 'x'));
    ASSERT_TRUE(l.konvertiere(knoten(1, 54, 10, tag("amenity", "bench"))).ok);
    EXPECT_EQ(l.attrs().size() % 32, 0);
    EXPECT_EQ(l.katalog()[0].Satz, 1);
}

TEST(OsmKonverter, OsmzipGibtDenselbenCache)
{
    QByteArray inhalt = quadrat() + weg(10, {1, 2, 3, 4, 1}, tag("leisure", "park") + tag("name", "Park"));
    for (int i = 0; i < 200; ++i)
        inhalt += knoten(100 + i, 54 + i * 0.001, 10, tag("amenity", "bench"));
    const QByteArray xml = osmDatei(inhalt);
    uLongf n = compressBound(uLong(xml.size()));
    QByteArray z(qsizetype(n), '\0');
    ASSERT_EQ(compress2(reinterpret_cast<Bytef*>(z.data()), &n, reinterpret_cast<const Bytef*>(xml.constData()), uLong(xml.size()), 9), Z_OK);
    z.resize(qsizetype(n));

    QTemporaryDir tmp;
    schreibe(tmp.path() + "/q/m.osm", xml);
    schreibe(tmp.path() + "/q/m.OSMZIP", z);
    const QDateTime t(QDate(2020, 5, 1), QTime(12, 0));
    for (const char* f : {"/q/m.osm", "/q/m.OSMZIP"}) {
        QFile d(tmp.path() + f);
        ASSERT_TRUE(d.open(QIODevice::ReadWrite));
        d.setFileTime(t, QFileDevice::FileModificationTime);
    }
    const auto a = osmconvert(tmp.path() + "/q/m.osm", tmp.path() + "/c1");
    const auto b = osmconvert(tmp.path() + "/q/m.OSMZIP", tmp.path() + "/c2");
    ASSERT_TRUE(a.ok);
    ASSERT_TRUE(b.ok) << b.fehler.toStdString();
    for (const char* e : {".osp", ".osl", ".osa", ".osk"})
        EXPECT_EQ(lies(tmp.path() + "/c1/" + a.cachename + e), lies(tmp.path() + "/c2/" + b.cachename + e)) << e;
    for (const char* f : {OsmAttrsDatei, OsmHeliDatei, OsmFilterDatei})
        EXPECT_EQ(lies(tmp.path() + "/c1/" + f), lies(tmp.path() + "/c2/" + f)) << f;
    EXPECT_FALSE(lies(tmp.path() + "/c1/" + a.cachename + ".osa").isEmpty());
    // no inflated copy stays: the packed source leaves the files the plain one leaves
    auto dateien = [&](const char* c, const QByteArray& cachename) {
        return QDir(tmp.path() + c).entryList(QDir::Files, QDir::Name).replaceInStrings(cachename, "*").join(' ').toStdString();
    };
    EXPECT_EQ(dateien("/c2", b.cachename), dateien("/c1", a.cachename));
}

// A packed source inflating beyond 256 MB is refused after reading, never
// after writing, what it inflates to: a disk with room for a few megabytes
// gives the limit's message, not a full disk's.
TEST(OsmKonverter, APackedSourceBeyond256MbIsRefusedWithoutWritingIt)
{
    QTemporaryDir tmp;
    QByteArray z;
    {
        // 257 MB of XML (a node, then blanks) packed to a few hundred KB
        z_stream zs{};
        ASSERT_EQ(deflateInit(&zs, 1), Z_OK);
        const QByteArray kopf = osmDatei(knoten(1, 54, 10, tag("amenity", "bench")));
        const QByteArray blanks(1 << 20, ' ');
        QByteArray aus(1 << 20, '\0');
        for (int i = 0; i <= 257; ++i) {
            const QByteArray& stueck = i == 0 ? kopf : blanks;
            zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(stueck.constData()));
            zs.avail_in = uInt(stueck.size());
            const int flush = i == 257 ? Z_FINISH : Z_NO_FLUSH;
            int rc = Z_OK;
            do {
                zs.next_out = reinterpret_cast<Bytef*>(aus.data());
                zs.avail_out = uInt(aus.size());
                rc = deflate(&zs, flush);
                z.append(aus.constData(), aus.size() - qsizetype(zs.avail_out));
            } while (zs.avail_out == 0 || (flush == Z_FINISH && rc != Z_STREAM_END));
        }
        deflateEnd(&zs);
    }
    schreibe(tmp.path() + "/q/gross.osmzip", z);
    ASSERT_LT(z.size(), 2 << 20);
    const QString cache = tmp.path() + "/cache/";
    OsmKonvertErgebnis e;
    {
        testutil::Dateigrenze grenze(4 << 20);
        e = osmconvert(tmp.path() + "/q/gross.osmzip", cache);
    }
    EXPECT_FALSE(e.ok);
    EXPECT_TRUE(e.fehler.contains(QString::fromUtf8("entpackt größer als 256 MB"))) << e.fehler.toStdString();
    qint64 geschrieben = 0;
    for (const QFileInfo& f : QDir(cache).entryInfoList(QDir::Files))
        geschrieben += f.size();
    EXPECT_LT(geschrieben, 4096) << "the cache holds what the refused source inflated to";
}

TEST(OsmKonverter, DefekteQuellenMeldenFehlerOhneCache)
{
    QTemporaryDir tmp;
    const QString cache = tmp.path() + "/cache/";
    schreibe(tmp.path() + "/kaputt.osmzip", "this is not zlib data at all");
    QByteArray xml = osmDatei(knoten(1, 54, 10, tag("amenity", "bench")));
    uLongf n = compressBound(uLong(xml.size()));
    QByteArray z(qsizetype(n), '\0');
    compress2(reinterpret_cast<Bytef*>(z.data()), &n, reinterpret_cast<const Bytef*>(xml.constData()), uLong(xml.size()), 9);
    schreibe(tmp.path() + "/halb.osmzip", z.left(qsizetype(n) / 2));

    for (const char* f : {"/kaputt.osmzip", "/halb.osmzip", "/fehlt.osm"}) {
        const auto e = osmconvert(tmp.path() + f, cache);
        EXPECT_FALSE(e.ok) << f;
        EXPECT_FALSE(e.fehler.isEmpty()) << f;
        EXPECT_FALSE(QFileInfo::exists(cache + e.cachename + ".osp")) << f << ": not counted as converted";
        EXPECT_FALSE(QFileInfo::exists(cache + OsmCatalogDatei)) << f;
    }

    // an .osmzip that inflates beyond the cap is refused
    {
        QByteArray gross = osmDatei(QByteArray(5000, ' '));
        uLongf m = compressBound(uLong(gross.size()));
        QByteArray zg(qsizetype(m), '\0');
        compress2(reinterpret_cast<Bytef*>(zg.data()), &m, reinterpret_cast<const Bytef*>(gross.constData()), uLong(gross.size()), 9);
        schreibe(tmp.path() + "/bombe.osmzip", zg.left(qsizetype(m)));
        OsmKapazitaeten k;
        k.zipGrenze = 4096;
        const auto e = osmconvert(tmp.path() + "/bombe.osmzip", cache, k);
        EXPECT_FALSE(e.ok);
        EXPECT_TRUE(e.fehler.contains(QString::fromUtf8("größer als"))) << e.fehler.toStdString();
        EXPECT_EQ(QDir(cache).entryList(QDir::Files), QStringList{platform::SperrDateiname})
            << "nothing of a refused source stays";
        k.zipGrenze = 8192;
        EXPECT_TRUE(osmconvert(tmp.path() + "/bombe.osmzip", cache, k).ok);
    }

}

QByteArray gepackt(const QByteArray& xml)
{
    uLongf n = compressBound(uLong(xml.size()));
    QByteArray z(qsizetype(n), '\0');
    compress2(reinterpret_cast<Bytef*>(z.data()), &n, reinterpret_cast<const Bytef*>(xml.constData()), uLong(xml.size()), 9);
    z.resize(qsizetype(n));
    return z;
}

// A source whose document ends before "</osm>" (cut inside an element, a
// tag or between elements) is refused as a whole, packed or not: nothing of
// it reaches the cache; so is one where anything but blanks and comments
// follows the root's end (a second copy glued on). The files are larger than
// the window at the end that is read before the conversion, so that the
// window must be the last bytes; blanks after the end, of any length, are
// not what the window must hold.
TEST(OsmKonverter, AbgeschnitteneQuellenWerdenAbgelehnt)
{
    QByteArray vorne;
    for (int i = 0; i < 200; ++i)
        vorne += knoten(100 + i, 53 + i * 0.001, 9);
    const QByteArray ganz = osmDatei(vorne + knoten(1, 54, 10, tag("amenity", "bench")) +
                                     knoten(2, 54, 10, tag("shop", "bakery")) + knoten(3, 54.1, 10.1));
    ASSERT_GT(ganz.indexOf("shop"), 2 * 4096);
    const QByteArray ohneEnde = ganz.left(ganz.indexOf("</osm>"));
    // blanks of every kind, longer than any window read at the end
    const QByteArray leer = QByteArray(5000, ' ') + QByteArray(3000, '\n') + QByteArray(70000, '\t') + "\r\n";
    enum Ergebnis { Ganz, Vorzeitig, Danach };
    const struct {
        const char* name;
        QByteArray inhalt;
        bool packen;
        Ergebnis soll;
    } faelle[] = {
        {"inside an element", ganz.left(ganz.indexOf("shop") + 2), false, Vorzeitig},
        {"inside a tag", ganz.left(ganz.indexOf("lon=\"10.1")), false, Vorzeitig},
        {"between elements", ohneEnde, false, Vorzeitig},
        {"inside the end tag", ganz.left(ganz.indexOf("</osm>") + 4), false, Vorzeitig},
        {"after the declaration", ganz.left(ganz.indexOf("<osm")), false, Vorzeitig},
        {"empty", QByteArray(), false, Vorzeitig},
        {"behind a comment", ohneEnde + "<!-- </osm> -->\n", false, Vorzeitig},
        {"packed, inside an element", ganz.left(ganz.indexOf("shop") + 2), true, Vorzeitig},
        {"packed, between elements", ohneEnde, true, Vorzeitig},
        {"between elements, long blanks behind it", ohneEnde + leer, false, Vorzeitig},
        {"packed, between elements, long blanks behind it", ohneEnde + leer, true, Vorzeitig},
        {"a second copy behind it", ganz + ganz, false, Danach},
        {"part of a copy and an end tag behind it", ganz + ohneEnde.mid(ganz.size() * 2 / 5) + "</osm>\n", false, Danach},
        {"text behind it", ganz + "Rest\n", false, Danach},
        {"text and long blanks behind it", ganz + "Rest" + leer, false, Danach},
        {"bytes behind it", ganz + QByteArray(3, '\0'), false, Danach},
        {"an instruction behind it", ganz + "<?ende?>\n", false, Danach},
        {"a comment not closed behind it", ganz + "<!-- Ende\n", false, Danach},
        {"packed, part of a copy and an end tag behind it", ganz + ohneEnde.mid(ganz.size() / 2) + "</osm>", true,
         Danach},
        {"whole", ganz, false, Ganz},
        {"whole, comments and blanks behind it", ganz + "<!-- Ende -->\n\t <!-- -->\r\n\n", false, Ganz},
        // (longer than the blocks the reader takes at a time)
        {"whole, a long comment and blanks behind it",
         ganz + "<!--" + QByteArray(600 << 10, 'x') + "-->" + QByteArray(300 << 10, ' ') + "<!-- -->", false, Ganz},
        {"whole, blanks in the end tag", ohneEnde + "</osm  >", false, Ganz},
        {"whole, long blanks behind it", ganz + leer, false, Ganz},
        {"whole, packed, long blanks behind it", ganz + leer, true, Ganz},
        {"whole, long blanks, a comment and long blanks behind it", ganz + leer + "<!-- Ende -->" + leer, false, Ganz},
        {"whole, packed", ganz, true, Ganz},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        QTemporaryDir tmp;
        const QString quelle = tmp.path() + (f.packen ? "/q.osmzip" : "/q.osm");
        schreibe(quelle, f.packen ? gepackt(f.inhalt) : f.inhalt);
        const QString cache = tmp.path() + "/cache/";
        const auto e = osmconvert(quelle, cache);
        if (f.soll == Ganz) {
            EXPECT_TRUE(e.ok) << e.fehler.toStdString();
            EXPECT_EQ(leseCatalog(lies(cache + OsmCatalogDatei)).size(), 1u);
            EXPECT_EQ(e.knoten, 203);
            continue;
        }
        EXPECT_FALSE(e.ok);
        EXPECT_EQ(e.fehler.toStdString(),
                  (quelle + QString::fromUtf8(f.soll == Vorzeitig
                                                  ? ": die Datei endet vorzeitig (ohne Abschluss </osm>), sie ist unvollständig"
                                                  : ": nach dem Abschluss </osm> folgen weitere Daten, die Datei ist "
                                                    "unvollständig oder beschädigt"))
                      .toStdString());
        EXPECT_EQ(QDir(cache).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{platform::SperrDateiname})
            << "nothing of a refused source stays";
    }
}

// A conversion that fails (here: an element longer than the reader takes)
// leaves the cache as it was: in a fresh cache nothing of it stays, no
// working or shared file; beside an earlier source, whose working files
// spilled, every file is as that conversion left it.
TEST(OsmKonverter, FailedConversionLeavesTheCacheAsItWas)
{
    QTemporaryDir tmp;
    const QString cache = tmp.path() + "/cache/";
    OsmKapazitaeten k;
    k.elementGrenze = 4096;
    k.knotenBlock = 7;
    k.refBlock = 5;
    k.wegBlock = 3;
    k.stromBlock = 16;
    QByteArray punkte;
    for (int i = 1; i <= 20; ++i)
        punkte += knoten(i, 54 + i * 0.001, 10, i % 4 == 0 ? tag("amenity", "bench") : QByteArray());
    const QByteArray wege = weg(100, {1, 2, 3, 4, 5, 6, 7, 8}, tag("highway", "residential")) +
                            weg(101, {9, 10, 11, 12, 9}, tag("landuse", "forest"));
    const QString gut = tmp.path() + "/gut.osm", lang = tmp.path() + "/lang.osm";
    schreibe(gut, osmDatei(punkte + wege));
    // (the reader takes a small file in one block: the element must reach
    // beyond the first block of 4 MB)
    schreibe(lang, osmDatei(punkte + wege + knoten(30, 54.1, 10.1, tag("name", QByteArray(5 << 20, 'x')))));
    auto inhalt = [&cache] {
        std::map<QString, QByteArray> d;
        for (const QFileInfo& fi : QDir(cache).entryInfoList(QDir::Files | QDir::Hidden)) {
            if (fi.fileName() == platform::SperrDateiname)
                continue;
            QFile f(fi.absoluteFilePath());
            f.open(QIODevice::ReadOnly);
            d[fi.fileName()] = f.readAll();
        }
        return d;
    };
    auto namen = [](const std::map<QString, QByteArray>& d) {
        QStringList n;
        for (const auto& [name, daten] : d)
            n << name;
        return n.join(' ').toStdString();
    };

    auto e = osmconvert(lang, cache, k);
    ASSERT_FALSE(e.ok);
    EXPECT_TRUE(e.fehler.contains(QString::fromUtf8("Element über"))) << e.fehler.toStdString();
    EXPECT_TRUE(inhalt().empty()) << namen(inhalt());

    ASSERT_TRUE(osmconvert(gut, cache, k).ok);
    const auto vorher = inhalt();
    ASSERT_FALSE(vorher.at(OsmNodDatei).isEmpty()) << "the node store spilled";
    e = osmconvert(lang, cache, k);
    ASSERT_FALSE(e.ok);
    const auto nachher = inhalt();
    EXPECT_EQ(namen(nachher), namen(vorher));
    EXPECT_TRUE(nachher == vorher);
    // and a run that takes the element converts as if the failed one had never been
    k.elementGrenze = OsmKapazitaeten{}.elementGrenze;
    EXPECT_TRUE(osmconvert(lang, cache, k).ok);
}

// The same for a source converted again after it changed: the run first
// takes out the earlier set (renumbering the sets after it), and when it
// then fails, that set and every file it touched are back as they were.
TEST(OsmKonverter, FailedReconversionKeepsTheEarlierSet)
{
    QByteArray punkte;
    for (int i = 1; i <= 20; ++i)
        punkte += knoten(i, 54 + i * 0.001, 10, i % 4 == 0 ? tag("amenity", "bench") : QByteArray());
    const QByteArray wege = weg(100, {1, 2, 3, 4, 5, 6, 7, 8}, tag("highway", "residential")) +
                            weg(101, {9, 10, 11, 12, 9}, tag("landuse", "forest"));
    QByteArray viele;
    for (int i = 1; i <= 20000; ++i)
        viele += knoten(i, 54 + i * 0.00001, 10, tag("amenity", "bench"));
    const struct {
        const char* name;
        QByteArray neu;      // the changed source
        bool dateigrenze;    // no file may grow beyond the largest of the cache
        QByteArray danach{}; // the source that then converts (empty: the same)
    } faelle[] = {
        {"an element longer than the reader takes",
         osmDatei(punkte + wege + knoten(30, 54.1, 10.1, tag("name", QByteArray(5 << 20, 'x')))), false},
        {"a file that cannot be written", osmDatei(viele), true},
        {"a source cut short", osmDatei(punkte + wege).left(osmDatei(punkte + wege).indexOf("</way>")), false,
         osmDatei(punkte)},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        QTemporaryDir tmp;
        const QString cache = tmp.path() + "/cache/";
        OsmKapazitaeten k;
        k.elementGrenze = 4096;
        const QString a = tmp.path() + "/a.osm", b = tmp.path() + "/b.osm";
        schreibe(a, osmDatei(punkte + wege));
        schreibe(b, osmDatei(knoten(1, 55, 11, tag("amenity", "bench")) + knoten(2, 55.01, 11.01) +
                             knoten(3, 55.02, 11) + weg(7, {1, 2, 3}, tag("highway", "track"))));
        ASSERT_TRUE(osmconvert(a, cache, k).ok);
        ASSERT_TRUE(osmconvert(b, cache, k).ok);
        const auto vorher = testutil::ordnerinhalt(cache);
        qint64 groesste = 0;
        for (const auto& [name, daten] : vorher)
            groesste = std::max<qint64>(groesste, daten.size());

        schreibe(a, f.neu);
        QFile(a).setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime);
        {
            std::unique_ptr<testutil::Dateigrenze> grenze;
            if (f.dateigrenze)
                grenze = std::make_unique<testutil::Dateigrenze>(groesste + 1);
            const auto e = osmconvert(a, cache, k);
            ASSERT_FALSE(e.ok);
        }
        EXPECT_EQ(testutil::ordnerunterschiede(vorher, testutil::ordnerinhalt(cache)), "");

        // a run that succeeds then replaces the earlier set
        k.elementGrenze = OsmKapazitaeten{}.elementGrenze;
        if (!f.danach.isEmpty())
            schreibe(a, f.danach);
        const auto e = osmconvert(a, cache, k);
        ASSERT_TRUE(e.ok) << e.fehler.toStdString();
        EXPECT_EQ(leseCatalog(lies(cache + OsmCatalogDatei)).size(), 2u);
        EXPECT_FALSE(QFileInfo::exists(cache + OsmVorherOrdner));
    }
}

TEST(OsmKonverter, UeberlaufendeBloeckeGebenDasselbeErgebnis)
{
    // tiny blocks force every store to spill to its working file; the
    // cache must be the same as with blocks large enough to hold it all
    QByteArray inhalt;
    for (int i = 0; i < 60; ++i)
        inhalt += knoten(1000 + (i * 37) % 60, 54 + (i / 10) * 0.01, 10 + (i % 10) * 0.01); // ids out of order
    for (int w = 0; w < 12; ++w) {
        QByteArray nds;
        for (int j = 0; j < 5; ++j)
            nds += "    <nd ref=\"" + QByteArray::number(1000 + w * 5 + j) + "\"/>\n";
        nds += "    <nd ref=\"" + QByteArray::number(1000 + w * 5) + "\"/>\n";
        inhalt += "  <way id=\"" + QByteArray::number(500 + w) + "\">\n" + nds
            + (w % 3 == 0 ? tag("highway", "residential") : QByteArray()) + "  </way>\n";
    }
    inhalt += "  <relation id=\"9\">\n";
    for (int w = 1; w < 12; w += 3)
        inhalt += "    <member type=\"way\" ref=\"" + QByteArray::number(500 + w) + "\" role=\"outer\"/>\n";
    inhalt += tag("type", "multipolygon") + tag("landuse", "forest") + "  </relation>\n";

    Lauf gross, klein;
    ASSERT_TRUE(gross.konvertiere(inhalt).ok);
    OsmKapazitaeten k;
    k.knotenBlock = 7;
    k.refBlock = 5;
    k.wegBlock = 3;
    k.stromBlock = 16; // every object's geometry goes to the working file
    ASSERT_TRUE(klein.konvertiere(inhalt, "t.osm", k).ok);
    for (const char* e : {".osp", ".osl", ".osa", ".osk"})
        EXPECT_EQ(gross.datei(e), klein.datei(e)) << e;
    EXPECT_EQ(gross.attrs(), klein.attrs());
    EXPECT_EQ(gross.heli(), klein.heli());
    EXPECT_EQ(objekte(klein.saetze(".osa")).back().ringenden.size(), 4u);

    // working files: full blocks plus the partial block written once
    EXPECT_EQ(lies(klein.cache() + OsmNodDatei).size(), 9 * 7 * 16);   // 60 nodes -> 8 full + 1 partial
    EXPECT_EQ(lies(klein.cache() + OsmWayDatei).size(), 5 * 3 * 24);   // 12 ways -> 4 full + the (empty) partial one
    EXPECT_EQ(lies(klein.cache() + OsmNolDatei).size(), 15 * 5 * 8);   // 72 refs -> 14 full + 1 partial
    const QByteArray nod = lies(gross.cache() + OsmNodDatei);
    EXPECT_TRUE(nod.isEmpty()) << "nothing spills while one block holds everything";
    EXPECT_FALSE(QFileInfo::exists(klein.cache() + OsmGeoDatei)) << "the geometry working file is removed";
}

namespace {

// A source with many tagged nodes, so that a conversion takes a while.
QByteArray vieleKnoten(int n, double breite)
{
    QByteArray b;
    for (int i = 0; i < n; ++i)
        b += knoten(i + 1, breite + (i % 100) * 0.001, 10 + (i / 100) * 0.001,
                    tag("amenity", "bench") + tag("name", "Bank " + QByteArray::number(i)));
    return osmDatei(b);
}

} // namespace

// Conversions killed at moments spread over their whole run, each followed
// by a clean run of the same source: the cache is then exactly what two
// clean runs give, with one catalogue record per source and no attribute or
// highlight records of the killed run left behind.
TEST(OsmKonverter, GetoeteteLaeufeHinterlassenNichts)
{
    QTemporaryDir tmp;
    const QString a = tmp.path() + "/src/a.osm", b = tmp.path() + "/src/b.osm";
    schreibe(a, vieleKnoten(300, 54));
    schreibe(b, vieleKnoten(6000, 55));
    const QString sauber = tmp.path() + "/sauber/";
    QElapsedTimer uhr;
    ASSERT_TRUE(osmconvert(a, sauber).ok);
    uhr.start();
    ASSERT_TRUE(osmconvert(b, sauber).ok);
    const qint64 dauerUs = std::max<qint64>(uhr.nsecsElapsed() / 1000, 2000);

    QRandomGenerator zufall(testutil::zufallsSeed());
    for (int lauf = 0; lauf < 10; ++lauf) {
        const QString cache = tmp.path() + "/c" + QString::number(lauf) + "/";
        ASSERT_TRUE(osmconvert(a, cache).ok);
        // one or two killed runs of b before the clean one; as the program
        // does, only a source without its points file converts (a killed run
        // may have finished it)
        for (int mal = 0; mal < 1 + lauf % 2; ++mal) {
            if (QFileInfo::exists(cache + osmCachename(b) + ".osp"))
                break;
            const pid_t kind = ::fork();
            if (kind == 0) {
                osmconvert(b, cache);
                ::_exit(0);
            }
            // a moment in the lauf-th tenth of a clean run's time
            const qint64 us = dauerUs * lauf / 10 + zufall.bounded(qint64(dauerUs / 10));
            SCOPED_TRACE("killed after " + std::to_string(us) + " us");
            ::usleep(useconds_t(us));
            ::kill(kind, SIGKILL);
            ::waitpid(kind, nullptr, 0);
        }
        // as the program does: only a source without its points file converts
        if (!QFileInfo::exists(cache + osmCachename(b) + ".osp")) {
            const auto e = osmconvert(b, cache);
            ASSERT_TRUE(e.ok) << e.fehler.toStdString();
        }
        const auto k = leseCatalog(lies(cache + OsmCatalogDatei));
        ASSERT_EQ(k.size(), 2u) << "run " << lauf;
        EXPECT_NE(k[0].Name, k[1].Name);
        for (const char* f : {OsmAttrsDatei, OsmHeliDatei, OsmCatalogDatei})
            EXPECT_EQ(lies(cache + f), lies(sauber + f)) << f << ", run " << lauf;
    }
}

// The states a kill leaves at its exact moments: the catalogue record
// written but not the points file, and attribute records of a run that never
// got to its catalogue record.
TEST(OsmKonverter, UnfertigeLaeufeWerdenZurueckgenommen)
{
    Lauf l;
    ASSERT_TRUE(l.konvertiere(knoten(1, 54, 10, tag("amenity", "bench")), "a.osm").ok);
    const QByteArray attrsA = l.attrs(), heliA = l.heli();
    const QByteArray katA = lies(l.cache() + OsmCatalogDatei);

    // b converted, then its points file removed: as if killed just before it
    ASSERT_TRUE(l.konvertiere(knoten(1, 55, 11, tag("shop", "bakery")), "b.osm").ok);
    const QByteArray attrsAB = l.attrs();
    QFile::remove(l.cache() + l.erg.cachename + ".osp");
    schreibe(l.cache() + OsmLaufDatei, l.erg.cachename + "\n" + QByteArray::number(attrsA.size()) + "\n" +
                                           QByteArray::number(heliA.size()) + "\n");
    ASSERT_TRUE(l.konvertiere(knoten(1, 55, 11, tag("shop", "bakery")), "b.osm").ok);
    EXPECT_EQ(l.katalog().size(), 2u);
    EXPECT_EQ(l.attrs(), attrsAB) << "the dead records of the first run are gone";

    // a catalogue record whose source never finished is dropped by the next run
    QFile::remove(l.cache() + l.erg.cachename + ".osp");
    ASSERT_TRUE(l.konvertiere(knoten(1, 56, 12, tag("shop", "bakery")), "c.osm").ok);
    const auto k = l.katalog();
    ASSERT_EQ(k.size(), 2u);
    EXPECT_EQ(k[0].Name, leseCatalog(katA)[0].Name);
    EXPECT_EQ(k[1].Name, l.erg.cachename + ".osx");
}

// A packed source is never inflated onto the disk: it converts where its
// inflated content would not fit, and a failed conversion leaves no copy of
// it behind either.
TEST(OsmKonverter, FailedConversionOfAnOsmzipRemovesItsInflatedCopy)
{
    QTemporaryDir tmp;
    QByteArray xml = osmDatei(knoten(1, 54, 10, tag("amenity", "bench")) + QByteArray(20000, ' '));
    uLongf n = compressBound(uLong(xml.size()));
    QByteArray z(qsizetype(n), '\0');
    compress2(reinterpret_cast<Bytef*>(z.data()), &n, reinterpret_cast<const Bytef*>(xml.constData()), uLong(xml.size()), 9);
    z.resize(qsizetype(n));
    schreibe(tmp.path() + "/q/m.osmzip", z);

    // a disk with no room for the inflated content: the source converts
    // all the same, and nothing of its inflated content is on the disk
    const QString knapp = tmp.path() + "/knapp/";
    QDir().mkpath(knapp);
    OsmKonvertErgebnis e;
    {
        testutil::Dateigrenze grenze(xml.size() / 2);
        e = osmconvert(tmp.path() + "/q/m.osmzip", knapp);
    }
    EXPECT_TRUE(e.ok) << e.fehler.toStdString();
    for (const QFileInfo& f : QDir(knapp).entryInfoList(QDir::Files))
        EXPECT_LT(f.size(), xml.size() / 2) << f.fileName().toStdString();
    EXPECT_FALSE(QFileInfo::exists(knapp + "Temp.osm"));

    // the conversion fails after the source was read (a shared file
    // that cannot be written)
    const QString gesperrt = tmp.path() + "/gesperrt/";
    QDir().mkpath(gesperrt + OsmAttrsDatei);
    e = osmconvert(tmp.path() + "/q/m.osmzip", gesperrt);
    EXPECT_FALSE(e.ok);
    EXPECT_TRUE(e.fehler.contains(OsmAttrsDatei)) << e.fehler.toStdString();
    EXPECT_EQ(QDir(gesperrt).entryList(QDir::Files), QStringList{platform::SperrDateiname});

    // a conversion that works keeps nothing but the cache files
    const QString gut = tmp.path() + "/gut/";
    ASSERT_TRUE(osmconvert(tmp.path() + "/q/m.osmzip", gut).ok);
    EXPECT_FALSE(QFileInfo::exists(gut + "Temp.osm"));
}
