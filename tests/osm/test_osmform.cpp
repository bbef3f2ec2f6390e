// Layer control: loading once, loading a folder, clearing and testing the
// cache, the start-up purge and the draw switches.
#include "osmtesthilfe.h"

#include "mapview/dienste.h"
#include "mapview/einstellungen.h"
#include "osm/osmcachepflege.h"
#include "osm/osmform.h"
#include "project/importtabelle.h"
#include "project/meldung.h"
#include "platform/ordner.h"

#include <QDateTime>
#include <QDirIterator>
#include <QLabel>
#include <QFileInfo>
#include <map>

using namespace osmtest;

namespace {

class OsmFormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::initOrdner();
        cache = platform::ordner().OsmOrdner;
        ASSERT_TRUE(QDir().mkpath(cache));
        osm::osmdel();
    }
    void TearDown() override { osm::osmdel(); }
    QStringList cachedateien() const
    {
        return QDir(cache).entryList({"*.os*"}, QDir::Files, QDir::Name);
    }
    QString cache;
    QTemporaryDir quellen;
};

QByteArray bank(double lat)
{
    return osmDatei("  <node id=\"1\" lat=\"" + QByteArray::number(lat) + "\" lon=\"10\">\n"
                    "    <tag k=\"amenity\" v=\"bench\"/>\n  </node>\n");
}

} // namespace

TEST_F(OsmFormTest, ZweimalLadenKonvertiertEinmal)
{
    const QString q = quellen.path() + "/hafen.osm";
    schreibe(q, bank(54));
    EXPECT_FALSE(osm::osmok());
    EXPECT_FALSE(osm::osmkonvertiert(q));
    ASSERT_TRUE(osm::osmload(q));
    EXPECT_TRUE(osm::osmok());
    EXPECT_TRUE(osm::osmkonvertiert(q));
    const QByteArray katalog = lies(cache + osm::OsmCatalogDatei);
    ASSERT_TRUE(osm::osmload(q));
    EXPECT_EQ(lies(cache + osm::OsmCatalogDatei), katalog) << "the second call converts nothing";

    osm::osmdel();
    EXPECT_FALSE(osm::osmok());
    EXPECT_TRUE(cachedateien().isEmpty());
}

// A cache left mixed (its mark stays when a set could not be put back) is
// cleared before a file of it is taken as converted: loading converts that
// file afresh, and the others when their lines are loaded.
TEST_F(OsmFormTest, LoadingClearsACacheLeftMixed)
{
    const QString a = quellen.path() + "/a.osm", b = quellen.path() + "/b.osm";
    schreibe(a, bank(54));
    schreibe(b, bank(55));
    ASSERT_TRUE(osm::osmload(a));
    ASSERT_TRUE(osm::osmload(b));
    schreibe(cache + osm::OsmUmbauDatei, "");
    schreibe(cache + osm::OsmCatalogDatei, QByteArray(300, 'x'));

    ASSERT_TRUE(osm::osmload(a));
    EXPECT_FALSE(QFileInfo::exists(cache + osm::OsmUmbauDatei));
    const auto k = osm::leseCatalog(lies(cache + osm::OsmCatalogDatei));
    ASSERT_EQ(k.size(), 1u);
    EXPECT_EQ(k[0].Satz, 1);
    EXPECT_TRUE(osm::osmkonvertiert(a));
    EXPECT_FALSE(osm::osmkonvertiert(b));
}

// What failed runs left goes before a file counts as converted: a points
// file that a failed deletion left without its catalogue record (here under
// the very name the next file's set gets), the files of a set that never got
// its points file, and temporary and second names of the cache's files.
TEST_F(OsmFormTest, LoadingTakesOutWhatFailedRunsLeft)
{
    const QString a = quellen.path() + "/a.osm", b = quellen.path() + "/b.osm";
    schreibe(a, bank(54));
    schreibe(b, bank(55));
    ASSERT_TRUE(osm::osmload(a));
    const QString bName = QFile::decodeName(osm::osmCachename(b));
    const QDateTime frueher = QDateTime::currentDateTime().addSecs(-3600);
    const QStringList reste{bName + ".osp", "c_0000abcd.osl", "c_0000abcd.osa", "Osmattrs.osx.Ab12Cd",
                            "Osmheli.osx.vorher", bName + ".osl.x9Y8z7"};
    for (const QString& n : reste) {
        schreibe(cache + n, QByteArray(32, '\x7f'));
        QFile f(cache + n);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(frueher, QFileDevice::FileModificationTime));
    }
    // a file of the user's with a temporary name stays: it is no cache file
    schreibe(cache + "Notiz.txt.Ab12Cd", "x");

    ASSERT_TRUE(osm::osmload(b));
    const auto k = osm::leseCatalog(lies(cache + osm::OsmCatalogDatei));
    ASSERT_EQ(k.size(), 2u) << "b was converted, not taken from the left-over points file";
    EXPECT_EQ(k[1].Name, osm::osmCachename(b) + ".osx");
    EXPECT_FALSE(osm::leseOsmSaetze(lies(cache + bName + ".osp")).empty());
    for (const QString& n : reste.mid(1))
        EXPECT_FALSE(QFileInfo::exists(cache + n)) << n.toStdString();
    EXPECT_TRUE(QFileInfo::exists(cache + "Notiz.txt.Ab12Cd"));
    QFile::remove(cache + "Notiz.txt.Ab12Cd");
    EXPECT_TRUE(osm::osmkonvertiert(a));
}

TEST_F(OsmFormTest, MitFensterUndFehlermeldung)
{
    TOsmForm form;
    // the start connects the project import and the map to the OSM layer
    osm::verbindeDienste();
    const QString ueberProjekt = quellen.path() + "/projekt.osm";
    schreibe(ueberProjekt, bank(53));
    project::importiereDatei(project::Quellart::Osm, ueberProjekt);
    EXPECT_TRUE(osm::osmkonvertiert(ueberProjekt));
    EXPECT_TRUE(Dienste.osmok());
    Dienste.osmdel();
    EXPECT_FALSE(Dienste.osmok());

    EXPECT_EQ(form.windowTitle(), "Open Street Map");
    const QString q = quellen.path() + "/Reede.osm";
    schreibe(q, bank(54));
    EXPECT_TRUE(form.osmload(q));
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.DateinamenLabel->text(), "Reede.osm");
    QString fehler;
    EXPECT_FALSE(form.osmload(quellen.path() + "/nicht-da.osm", &fehler));
    EXPECT_FALSE(fehler.isEmpty());
}

TEST_F(OsmFormTest, RefusedProjectFileIsToldInTheWindow)
{
    // A file the converter cannot read (a bzip2 file named in a project line)
    // is refused with a message the user sees, not only on standard error.
    QStringList meldungen;
    const auto alt = project::meldungsfunktion();
    project::meldungsfunktion() = [&](const QString& t) { meldungen << t; };
    const QString q = quellen.path() + "/monaco.osm.bz2";
    schreibe(q, QByteArray("BZh91AY&SY") + QByteArray(64, '\x17'));
    osm::osmload(q); // as the project line's import calls it
    EXPECT_FALSE(osm::osmkonvertiert(q));
    ASSERT_EQ(meldungen.size(), 1);
    EXPECT_TRUE(meldungen[0].contains("monaco.osm.bz2")) << meldungen[0].toStdString();
    // A caller that asks for the reason gets it and no message box.
    QString fehler;
    EXPECT_FALSE(osm::osmload(q, &fehler));
    EXPECT_FALSE(fehler.isEmpty());
    EXPECT_EQ(meldungen.size(), 1);
    project::meldungsfunktion() = alt;
}

// A file that was converted and is then cut short (a download broken off)
// is refused with the reason in the program's message; its earlier set
// stays in the cache as it was.
TEST_F(OsmFormTest, CutFileIsToldAndTheEarlierSetStays)
{
    QStringList meldungen;
    const auto alt = project::meldungsfunktion();
    project::meldungsfunktion() = [&](const QString& t) { meldungen << t; };
    const QString q = quellen.path() + "/hafen.osm";
    // (larger than the window at the end that is read before the conversion,
    // cut in half too)
    QByteArray ganz;
    for (int i = 0; i < 200; ++i)
        ganz += "  <node id=\"" + QByteArray::number(i + 1) + "\" lat=\"54." + QByteArray::number(i) +
                "\" lon=\"10\">\n    <tag k=\"amenity\" v=\"bench\"/>\n  </node>\n";
    ASSERT_GT(osmDatei(ganz).size() / 2, 2 * 4096);
    schreibe(q, osmDatei(ganz));
    ASSERT_TRUE(osm::osmload(q));
    std::map<QString, QByteArray> vorher;
    for (const QString& n : cachedateien())
        vorher[n] = lies(cache + n);

    schreibe(q, osmDatei(ganz).left(osmDatei(ganz).size() / 2));
    QFile(q).setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime);
    EXPECT_FALSE(osm::osmload(q));
    EXPECT_FALSE(osm::osmkonvertiert(q));
    ASSERT_EQ(meldungen.size(), 1);
    EXPECT_EQ(meldungen[0].toStdString(),
              ("OSM-Datei nicht übernommen:\n" + q + ": die Datei endet vorzeitig (ohne Abschluss </osm>), sie ist unvollständig")
                  .toStdString());
    std::map<QString, QByteArray> nachher;
    for (const QString& n : cachedateien())
        nachher[n] = lies(cache + n);
    EXPECT_TRUE(nachher == vorher);
    project::meldungsfunktion() = alt;
}

TEST_F(OsmFormTest, OrdnerLadenOsmVorOsmzip)
{
    schreibe(quellen.path() + "/b.osmzip", qCompress(bank(55)).mid(4)); // qCompress: 4-byte size + zlib stream
    schreibe(quellen.path() + "/a.osm", bank(54));
    schreibe(quellen.path() + "/c.txt", "nothing");
    osm::osmloadall(quellen.path() + "/c.txt");
    const auto k = osm::leseCatalog(lies(cache + osm::OsmCatalogDatei));
    ASSERT_EQ(k.size(), 2u);
    EXPECT_TRUE(k[0].Name.startsWith("a_"));
    EXPECT_TRUE(k[1].Name.startsWith("b_"));
    EXPECT_EQ(k[1].MaxBreite, 550000000);
}

TEST_F(OsmFormTest, StartpruefungLoeschtAltenCache)
{
    struct Fall { QDate datum; bool geloescht; };
    const Fall faelle[] = {{QDate(2015, 8, 5), true}, {QDate(2015, 8, 6), false}};
    for (const Fall& f : faelle) {
        schreibe(quellen.path() + "/x.osm", bank(54));
        ASSERT_TRUE(osm::osmload(quellen.path() + "/x.osm"));
        QFile kat(cache + osm::OsmCatalogDatei);
        ASSERT_TRUE(kat.open(QIODevice::ReadWrite));
        ASSERT_TRUE(kat.setFileTime(QDateTime(f.datum, QTime(0, 0)), QFileDevice::FileModificationTime));
        kat.close();
        for (uint8_t& b : Ebenen.OsmKategorieAn)
            b = 0;
        Ebenen.OsmVorhanden = 0;

        osm::osmstartpruefung();
        EXPECT_EQ(osm::osmok(), !f.geloescht) << f.datum.toString().toStdString();
        EXPECT_EQ(cachedateien().isEmpty(), f.geloescht);
        EXPECT_EQ(Ebenen.OsmVorhanden, 1);
        EXPECT_EQ(Ebenen.OsmKategorieAn[0], 0);
        for (int i = 1; i < 160; ++i)
            EXPECT_EQ(Ebenen.OsmKategorieAn[i], 1);
        osm::osmdel();
    }
}

TEST_F(OsmFormTest, LoeschenNurImCacheOrdner)
{
    // osmdel deletes "*.os*" in OsmOrdner only: other files there and files
    // elsewhere stay
    schreibe(cache + "notiz.txt", "bleibt");
    schreibe(cache + "Temp.osm", "weg");
    schreibe(quellen.path() + "/quelle.osm", bank(54));
    osm::osmdel();
    EXPECT_TRUE(QFileInfo::exists(cache + "notiz.txt"));
    EXPECT_FALSE(QFileInfo::exists(cache + "Temp.osm"));
    EXPECT_TRUE(QFileInfo::exists(quellen.path() + "/quelle.osm"));
    QFile::remove(cache + "notiz.txt");
}
