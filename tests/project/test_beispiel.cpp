// The sample project, the default background and the record dump tool.
#include "projekttest.h"

#include "tests/common/testutil.h"

#include <QListWidget>
#include <QDeadlineTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <cmath>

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
    const QString projekt = testutil::quelle("samples/PelagorBeispiel.txt");
    ASSERT_TRUE(QFile::exists(projekt));
    Einst.Projekt = projekt;
    platform::ordner().Projektordner = testutil::quelle("samples/");
    form->loaddaten();
    EXPECT_EQ(form->ListBox->count(), 6); // a chart cell, an OSM extract, four GPX files
    EXPECT_EQ(Karte.Masstab, 20);
    EXPECT_NEAR(Karte.Hochwert, 38.75, 1e-12);
    EXPECT_NEAR(Karte.Rechtswert, -76.42, 1e-12);
    const auto track = project::leseTrackDatei(dat(project::TrackDat));
    const auto route = project::leseTrackDatei(dat(project::RouteDat));
    const auto poi = project::leseObjektDatei(dat(project::PoiDat));
    EXPECT_GT(track.size(), 500u);
    EXPECT_GT(route.size(), 50u);
    EXPECT_GT(poi.size(), 5u);

    // the dump tool prints one line per record
    QProcess p;
    p.start(testutil::tool("datdump"), {dat(project::TrackDat), dat(project::PoiDat)});
    ASSERT_TRUE(p.waitForFinished(testutil::kProzessGrenze));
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
    ASSERT_TRUE(fehl.waitForFinished(testutil::kProzessGrenze));
    EXPECT_EQ(fehl.exitCode(), 1);
}

// A route or track file of several pieces of the reader, the last one short:
// the dump ends with its last record.
TEST(Datdump, PrintsTheRecordsOfTheLastPiece)
{
    QTemporaryDir tmp;
    const QString pfad = tmp.filePath("Route.dat");
    const qint64 n = project::TrackDateiLeser::StueckSaetze;
    QFile f(pfad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    for (qint64 i = 0; i < 2 * n + 2; ++i)
        f.write(TTrackSatz::punkt(1, double(i) / 1000, 0).toBytes());
    f.write(TTrackSatz::textsatz(TTrackSatz::Name, "Ende").toBytes());
    f.close();
    QProcess p;
    p.start(testutil::tool("datdump"), {"-t", pfad});
    ASSERT_TRUE(p.waitForFinished(testutil::kProzessGrenze));
    EXPECT_EQ(p.exitCode(), 0);
    const QList<QByteArray> zeilen = p.readAllStandardOutput().trimmed().split('\n');
    ASSERT_EQ(zeilen.size(), 2 * n + 3);
    EXPECT_TRUE(zeilen[2 * n + 1].startsWith("#" + QByteArray::number(2 * n + 1) + " art=")) << zeilen[2 * n + 1].toStdString();
    EXPECT_TRUE(zeilen.last().endsWith("text=\"Ende\"")) << zeilen.last().toStdString();
}

} // namespace

namespace {

// Pictures placed by their world file (the importer used until the full
// picture import is wired in).
TEST_F(Beispiel, WorldFilePicturesBecomeFrames)
{
    struct Fall {
        const char* name;
        const char* welt;   // world file name
        QByteArray inhalt;  // its lines
        int ebene;
        double sued, ost;
        int32_t max, min;
    };
    const Fall faelle[] = {
        {"luft.png", "luft.pgw", "0.0001\n0\n0\n-0.0001\n8.0\n54.0\n", 2, 53.95, 8.1, 200000, 10000},
        {"KARTE_m.jpeg", "KARTE_m.JGW", "10\n0\n0\n-10\n8.0\n54.0\n", 3, 54.0 - 5000 / 111120.0,
         8.0 + 10000 / std::cos(54.0 * M_PI / 180) / 111120.0, 179986, 8999},
    };
    for (const Fall& f : faelle) {
        QImage img(1000, 500, QImage::Format_RGB32);
        img.fill(Qt::red);
        ASSERT_TRUE(img.save(tmp.filePath(f.name)));
        datei(f.welt, f.inhalt);
        EXPECT_TRUE(project::importiereDatei(project::Quellart::Bild, tmp.filePath(f.name)));
        const auto r = project::leseObjektDatei(dat(qPrintable(project::bildrahmenDat(f.ebene))));
        ASSERT_EQ(r.size(), 1u) << f.name;
        EXPECT_EQ(r[0].Art, f.ebene);
        EXPECT_NEAR(r[0].Breite, f.sued, 1e-9) << f.name;
        EXPECT_NEAR(r[0].Ost, f.ost, 1e-9) << f.name;
        EXPECT_EQ(r[0].Nord, 54.0);
        EXPECT_EQ(r[0].Laenge, 8.0);
        EXPECT_EQ(r[0].MaxNenner, f.max) << f.name;
        EXPECT_EQ(r[0].MinNenner, f.min) << f.name;
        const QString bmp = platform::ordner().Datenordner + QFileInfo(f.name).completeBaseName() + ".bmp";
        EXPECT_EQ(r[0].Datei, bmp.toUtf8());
        EXPECT_EQ(QImage(bmp).size(), QSize(1000, 500));
    }
    // a world file with a decimal comma is no world file: nothing is written,
    // and the line stays in the project until the photo import decides
    datei("komma.png");
    QImage(10, 10, QImage::Format_RGB32).save(tmp.filePath("komma.png"));
    datei("komma.pgw", "0,0001\n0\n0\n-0,0001\n8.0\n54.0\n");
    form->adddaten("Image1=komma.png");
    EXPECT_EQ(form->ListBox->count(), 1);
    EXPECT_EQ(project::leseObjektDatei(dat("Bildrahmen2.dat")).size(), 1u) << "only luft.png";
}

} // namespace

namespace {

// The program started as the README's run command starts it: the sample
// project is imported into the working files of the user's data folder.
TEST_F(Beispiel, ProgramOpensTheSampleProject)
{
    const QString programm = testutil::programm("Pelagor");
    ASSERT_TRUE(QFile::exists(programm));
    const QString projekt = testutil::quelle("samples/PelagorBeispiel.txt");
    const QString home = tmp.filePath("home");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    testutil::eigenesHeim(env, home);
    env.insert("QT_QPA_PLATFORM", "offscreen");
    // The program says when its start, the import of the project included,
    // is over.
    env.insert("QT_LOGGING_RULES", "pelagor.start.info=true");
    QProcess p;
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(programm, {projekt});
    ASSERT_TRUE(p.waitForStarted(testutil::kProzessGrenze));
    const QString daten = home + "/.local/share/Halvorix/Pelagor/";
    // A bound for a start that never ends; far beyond the import's time.
    const QDeadlineTimer frist(std::chrono::minutes(2));
    QByteArray ausgabe;
    while (!ausgabe.contains("start finished") && p.state() == QProcess::Running && !frist.hasExpired()) {
        p.waitForReadyRead(int(std::max<qint64>(1, frist.remainingTime())));
        ausgabe += p.readAll();
    }
    const bool beendet = ausgabe.contains("start finished");
    p.terminate();
    if (!p.waitForFinished(testutil::kProzessGrenze)) {
        p.kill();
        p.waitForFinished(testutil::kProzessGrenze);
    }
    ASSERT_TRUE(beendet) << "the program's start did not end: " << ausgabe.toStdString();
    // the same project imported here gives the same working files
    Einst.Projekt = projekt;
    platform::ordner().Projektordner = testutil::quelle("samples/");
    form->loaddaten();
    for (const char* n : {"Track.dat", "Route.dat", "Poi.dat"}) {
        const QByteArray dort = lies(daten + n);
        EXPECT_FALSE(dort.isEmpty()) << n;
        EXPECT_EQ(dort, lies(dat(n))) << n;
    }
    EXPECT_EQ(QFileInfo(daten + "Bildrahmen1.dat").size(), 512) << "the default background";
}

} // namespace
