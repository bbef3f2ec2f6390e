// The sample project, the default background and the record dump tool.
#include "projekttest.h"

#include "tests/common/testutil.h"

#include <QListWidget>
#include <QProcess>

namespace {

struct Beispiel : ProjektTest {};

TEST_F(Beispiel, DefaultBackgroundIsImportedOnceAndKept)
{
    form->loaddefault();
    const auto r = project::leseObjektDatei(dat("Bildrahmen1.dat"));
    ASSERT_EQ(r.size(), 1u);
    const TObjektSatz& s = r[0];
    EXPECT_EQ(s.Nummer, 0);
    EXPECT_EQ(s.Art, 1);
    EXPECT_NEAR(s.Nord, 80.0, 1e-9);
    EXPECT_NEAR(s.Breite, -80.0, 1e-9);
    EXPECT_NEAR(s.Laenge, -180.0, 1e-9);
    EXPECT_NEAR(s.Ost, 180.0, 1e-9);
    EXPECT_EQ(s.MaxNenner, 640000000);          // 160° x 4,000,000
    EXPECT_EQ(s.MinNenner, 10075567);           // 160° x 100,000,000 / 1588 rows
    const QString bmp = platform::ordner().Datenordner + "DEFAULT_Welt.bmp";
    EXPECT_EQ(s.Name, QByteArray("DEFAULT_Welt.bmp"));
    EXPECT_EQ(s.Datei, bmp.toUtf8());
    const QImage bild(bmp);
    EXPECT_EQ(bild.size(), QSize(2048, 1588));
    EXPECT_EQ(lies(bmp).mid(28, 2), QByteArray("\x18\x00", 2)) << "24 bits per pixel";

    form->loaddefault(); // present already: nothing more
    EXPECT_EQ(project::leseObjektDatei(dat("Bildrahmen1.dat")).size(), 1u);
    form->datdel();
    EXPECT_TRUE(QFile::exists(dat("Bildrahmen1.dat")));
    form->alldel();
    form->loaddefault();
    EXPECT_EQ(project::leseObjektDatei(dat("Bildrahmen1.dat")).size(), 1u);
}

TEST_F(Beispiel, SampleProjectImportsAndDumps)
{
    const QString projekt = QStringLiteral(PELAGOR_SOURCE_DIR) + "/samples/Beispiel.txt";
    ASSERT_TRUE(QFile::exists(projekt));
    Einst.Projekt = projekt;
    platform::ordner().Projektordner = QStringLiteral(PELAGOR_SOURCE_DIR) + "/samples/";
    form->loaddaten();
    EXPECT_EQ(form->ListBox->count(), 3);
    EXPECT_EQ(Karte.Masstab, 16);
    EXPECT_NEAR(Karte.Hochwert, 45.54, 1e-12);
    const auto track = project::leseTrackDatei(dat(project::TrackDat));
    const auto route = project::leseTrackDatei(dat(project::RouteDat));
    const auto poi = project::leseObjektDatei(dat(project::PoiDat));
    EXPECT_GT(track.size(), 500u);
    EXPECT_GT(route.size(), 50u);
    EXPECT_GT(poi.size(), 5u);

    // the dump tool prints one line per record
    QProcess p;
    p.start(testutil::tool("datdump"), {dat(project::TrackDat), dat(project::PoiDat)});
    ASSERT_TRUE(p.waitForFinished(20000));
    EXPECT_EQ(p.exitCode(), 0);
    const QList<QByteArray> zeilen = p.readAllStandardOutput().split('\n');
    int tracks = 0, pois = 0;
    QByteArray ersterPunkt, ersteZeit, ersterPoi;
    for (const QByteArray& z : zeilen) {
        if (z.contains(" art=") && z.contains(" lat=") && !z.contains(" nr="))
            ++tracks, ersterPunkt = ersterPunkt.isEmpty() ? z : ersterPunkt;
        if (z.contains(" zeit=") && !z.contains(" nr=") && ersteZeit.isEmpty())
            ersteZeit = z;
        if (z.contains(" nr="))
            ++pois, ersterPoi = ersterPoi.isEmpty() ? z : ersterPoi;
    }
    EXPECT_EQ(pois, int(poi.size()));
    EXPECT_EQ(ersterPoi, "#0 nr=0 art=1 max=1000000 min=0 lat=45.380593557 lon=14.144484317 nord=0 ost=0 "
                         "ele=-20000 zeit=0 name=\"001\" text=\"02-OCT-10 16:01:13-02-OCT-10 16:01:13\" datei=\"\"")
        << ersterPoi.toStdString();
    EXPECT_TRUE(ersterPunkt.startsWith("#")) << ersterPunkt.toStdString();
    EXPECT_TRUE(ersteZeit.contains("T")) << ersteZeit.toStdString();

    QProcess fehl;
    fehl.start(testutil::tool("datdump"), {tmp.filePath("fehlt.dat")});
    ASSERT_TRUE(fehl.waitForFinished(20000));
    EXPECT_EQ(fehl.exitCode(), 1);
}

} // namespace
