// Opening a project again keeps the chart and OSM caches when nothing has
// changed: no conversion runs, and the caches are those of a fresh opening.
// A changed source, another project or a change of the cache by anyone
// else converts again.
#include "projekttest.h"
#include "tests/common/testutil.h"
#include "tests/common/zweiprozesse.h"

#include "enc/encimport.h"
#include "enc/encverbindung.h"
#include "osm/osmform.h"
#include "osm/osmkonverter.h"
#include "platform/dateistempel.h"

#include "platform/dateisperre.h"

#include <QDirIterator>
#include <QListWidget>
#include <map>
#include <optional>

#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

QByteArray osmQuelle(const QByteArray& name)
{
    return "<?xml version='1.0' encoding='UTF-8'?>\n<osm version=\"0.6\">\n"
           "  <node id=\"1\" lat=\"54.0\" lon=\"10.0\"/>\n  <node id=\"2\" lat=\"54.01\" lon=\"10.01\"/>\n"
           "  <node id=\"3\" lat=\"54.02\" lon=\"10.0\">\n    <tag k=\"amenity\" v=\"bench\"/>\n  </node>\n"
           "  <way id=\"9\">\n    <nd ref=\"1\"/>\n    <nd ref=\"2\"/>\n    <tag k=\"highway\" v=\"residential\"/>\n"
           "    <tag k=\"name\" v=\"" + name + "\"/>\n  </way>\n</osm>\n";
}

// Every file below a cache folder with its content, and its identity on the
// file system (which a conversion changes even when it writes the same bytes).
struct Abbild {
    std::map<QString, QByteArray> inhalt;
    std::map<QString, platform::Dateistempel> stempel;
};
Abbild abbild(const QString& ordner)
{
    Abbild a;
    QDirIterator it(ordner, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString p = it.next();
        const QString rel = QDir(ordner).relativeFilePath(p);
        if (rel == "Cache.lock" || rel == "Osmstempel.osx" || rel == "Ladestempel.txt")
            continue;
        QFile f(p);
        f.open(QIODevice::ReadOnly);
        a.inhalt[rel] = f.readAll();
        a.stempel[rel] = platform::dateistempel(p);
    }
    return a;
}

struct CacheProjekt : ProjektTest {
    QString osm, zelle, projekt;
    void SetUp() override
    {
        ProjektTest::SetUp();
        enc::verbinden();
        osm::verbindeDienste();
        Dienste.osmdel();
        Dienste.encdel();
        osm = datei("karten/hafen.osm", osmQuelle("Hafenweg"));
        zelle = tmp.filePath("zellen/GB4GDAL1.000");
        QDir().mkpath(tmp.filePath("zellen"));
        ASSERT_TRUE(QFile::copy(testutil::fixture("enc/GB4GDAL1.000"), zelle));
        projekt = datei("p.txt", ("Osm1=" + osm + "\r\nEnc1=" + zelle + "\r\nMasstab=20\r\n").toUtf8());
        Einst.Projekt = projekt;
    }
    void TearDown() override
    {
        Dienste.osmdel();
        Dienste.encdel();
        ProjektTest::TearDown();
    }
    static QString osmOrdner() { return platform::ordner().OsmOrdner; }
    static QString encOrdner() { return platform::ordner().EncOrdner; }
};

TEST_F(CacheProjekt, AnUnchangedProjectKeepsItsCachesWithoutConverting)
{
    form->loaddaten();
    const Abbild osm1 = abbild(osmOrdner()), enc1 = abbild(encOrdner());
    ASSERT_TRUE(enc1.inhalt.count("GB4GDAL1/Punkte.dat"));
    ASSERT_TRUE(enc1.inhalt.count("Catalog.dat"));
    ASSERT_EQ(osm1.inhalt.count("Osmattrs.osx"), 1u);

    Einst.S57Cat = 0; // switched off meanwhile; the opening switches the charts on as a conversion does
    form->loaddaten();
    const Abbild osm2 = abbild(osmOrdner()), enc2 = abbild(encOrdner());
    EXPECT_EQ(osm2.inhalt, osm1.inhalt);
    EXPECT_EQ(enc2.inhalt, enc1.inhalt);
    EXPECT_TRUE(osm2.stempel == osm1.stempel) << "no OSM file was written again";
    EXPECT_TRUE(enc2.stempel == enc1.stempel) << "no chart file was written again";
    EXPECT_EQ(Einst.S57Cat, 1);
    EXPECT_EQ(form->ListBox->count(), 2) << "the project list is built as before";
}

TEST_F(CacheProjekt, AChangedSourceOrCacheConvertsAgainAsAFreshOpeningWould)
{
    form->loaddaten();
    const Abbild enc1 = abbild(encOrdner());

    // the OSM source changes: its cache is converted again, from scratch
    QFile::remove(osm);
    datei("karten/hafen.osm", osmQuelle("Neuer Hafenweg, etwas laenger"));
    form->loaddaten();
    const Abbild osm2 = abbild(osmOrdner());
    const QString frisch = tmp.filePath("frisch/");
    ASSERT_TRUE(osm::osmconvert(osm, frisch).ok);
    EXPECT_EQ(osm2.inhalt, abbild(frisch).inhalt);
    EXPECT_TRUE(abbild(encOrdner()).stempel == enc1.stempel) << "the chart's sources did not change: it stays";

    // someone else writes into the OSM cache: the next opening converts again
    const Abbild vorher = abbild(osmOrdner());
    ASSERT_TRUE(osm::osmconvert(datei("anders.osm", osmQuelle("Fremd")), osmOrdner()).ok);
    form->loaddaten();
    const Abbild nachher = abbild(osmOrdner());
    EXPECT_EQ(nachher.inhalt, vorher.inhalt) << "only the project's source is in the cache";
    EXPECT_FALSE(nachher.stempel == vorher.stempel);

    // another project without the chart: the chart cache is cleared
    Einst.Projekt = datei("q.txt", ("Osm1=" + osm + "\r\n").toUtf8());
    form->loaddaten();
    EXPECT_FALSE(QFileInfo::exists(encOrdner() + "GB4GDAL1/Punkte.dat"));
    EXPECT_FALSE(QFileInfo::exists(encOrdner() + "Catalog.dat"));
}

// An opening in which an import had something to say keeps no stamp: the
// next one imports again (and says it again only once the file changed).
TEST_F(CacheProjekt, AnOpeningWithANoticeIsNotKept)
{
    const QString kaputt = datei("karten/kaputt.osm.bz2", QByteArray("BZh91AY&SY") + QByteArray(64, '\x17'));
    Einst.Projekt = datei("r.txt", ("Osm1=" + osm + "\r\nOsm1=" + kaputt + "\r\n").toUtf8());
    QStringList meldungen;
    project::meldungsfunktion() = [&meldungen](const QString& m) { meldungen << m; };
    form->loaddaten();
    ASSERT_EQ(meldungen.size(), 1);
    const Abbild vorher = abbild(osmOrdner());
    form->loaddaten();
    EXPECT_EQ(meldungen.size(), 1) << "the refused file, just as it was, is not told again";
    EXPECT_FALSE(abbild(osmOrdner()).stempel == vorher.stempel) << "the cache was converted again";
}

// While another program writes into a cache, the opening waits; when the
// user gives the wait up, the project opens without what goes into that
// cache, is not asked again for it, and is told once what was left out.
TEST_F(CacheProjekt, AGivenUpWaitOpensWithoutThoseChartsAndSaysWhich)
{
    struct Fall {
        bool encGehalten, osmGehalten;
    };
    for (const Fall fall : {Fall{true, false}, Fall{false, true}, Fall{true, true}}) {
        SCOPED_TRACE(testing::Message() << "chart cache held " << fall.encGehalten << ", OSM cache held "
                                        << fall.osmGehalten);
        Dienste.osmdel();
        Dienste.encdel();
        std::optional<testutil::FremdeSperre> encFremd, osmFremd;
        if (fall.encGehalten)
            ASSERT_TRUE(encFremd.emplace(encOrdner()).haelt);
        if (fall.osmGehalten)
            ASSERT_TRUE(osmFremd.emplace(osmOrdner()).haelt);
        std::map<QString, int> gefragt;
        platform::Dateisperre::setzeWarten([&gefragt](const QString& ordner, const std::function<bool()>&) {
            ++gefragt[ordner];
            return false; // "Abbrechen"
        });
        QStringList meldungen;
        project::meldungsfunktion() = [&meldungen](const QString& m) { meldungen << m; };
        form->loaddaten();
        platform::Dateisperre::setzeWarten({});

        for (const auto& [ordner, n] : gefragt)
            EXPECT_EQ(n, 1) << "asked again to wait for " << ordner.toStdString();
        ASSERT_EQ(meldungen.size(), 1) << meldungen.join("\n|").toStdString();
        const QString& m = meldungen.first();
        EXPECT_TRUE(m.contains("abgebrochen")) << m.toStdString();
        EXPECT_EQ(m.contains(QDir::toNativeSeparators(zelle)), fall.encGehalten) << m.toStdString();
        EXPECT_EQ(m.contains(QDir::toNativeSeparators(osm)), fall.osmGehalten) << m.toStdString();
        // what could be had is there
        EXPECT_EQ(QFileInfo::exists(encOrdner() + "GB4GDAL1/Punkte.dat"), !fall.encGehalten);
        EXPECT_EQ(osm::osmkonvertiert(osm), !fall.osmGehalten);
    }
}

// A cache folder that cannot be made (here: a file stands where its parent
// should be) is named with the reason, by the opening of a project and by
// the chart and OSM imports alike; it is never taken for a wait given up.
TEST_F(CacheProjekt, ACacheFolderThatCannotBeMadeIsNamedWithItsReason)
{
    const QString imWeg = datei("imweg", "keine Ordner");
    platform::ordner().EncOrdner = imWeg + "/Enc_data/";
    platform::ordner().OsmOrdner = imWeg + "/Osm_data/";
    struct Anzeige : enc::EncAnzeige {
        QStringList meldungen;
        void zelleBeginnt(const QString&) override {}
        void aktivitaet(int) override {}
        void dateiFortschritt(int) override {}
        void abbruchFreigeben() override {}
        void zelleEndet() override {}
        void meldung(const QString& text) override { meldungen << text; }
    } encFenster;
    enc::setzeAnzeige(&encFenster);
    QStringList meldungen;
    project::meldungsfunktion() = [&meldungen](const QString& m) { meldungen << m; };
    auto nenntOrdner = [&](const QString& m, const QString& ordner) {
        return m.contains(QDir::toNativeSeparators(ordner)) && m.contains(QString::fromUtf8("ist eine Datei, kein Ordner")) &&
               !m.contains("abgebrochen");
    };

    form->loaddaten();
    ASSERT_EQ(meldungen.size(), 1) << meldungen.join("\n|").toStdString();
    EXPECT_TRUE(nenntOrdner(meldungen[0], platform::ordner().EncOrdner)) << meldungen[0].toStdString();
    EXPECT_TRUE(nenntOrdner(meldungen[0], platform::ordner().OsmOrdner)) << meldungen[0].toStdString();
    EXPECT_TRUE(meldungen[0].contains(QDir::toNativeSeparators(zelle))) << meldungen[0].toStdString();
    EXPECT_TRUE(meldungen[0].contains(QDir::toNativeSeparators(osm))) << meldungen[0].toStdString();
    EXPECT_TRUE(encFenster.meldungen.isEmpty());

    // the files added to the project one by one: each import window tells it
    meldungen.clear();
    form->datdel(); // the list forgets the lines, so that they are imported
    form->adddaten("Enc1=" + zelle);
    ASSERT_EQ(encFenster.meldungen.size(), 1);
    EXPECT_TRUE(nenntOrdner(encFenster.meldungen[0], platform::ordner().EncOrdner)) << encFenster.meldungen[0].toStdString();
    form->adddaten("Osm1=" + osm);
    ASSERT_EQ(meldungen.size(), 1);
    EXPECT_TRUE(nenntOrdner(meldungen[0], platform::ordner().OsmOrdner)) << meldungen[0].toStdString();
    EXPECT_TRUE(meldungen[0].contains(QDir::toNativeSeparators(osm))) << meldungen[0].toStdString();
    enc::setzeAnzeige(nullptr);
}

} // namespace
