// Photos and videos placed by companion GPX files and by the track at their
// capture time: the track look-up, the companion files, the photo and video
// importers with the time-offset dialog replaced by a recorder.
#include "importtest.h"

#include "../common/testutil.h"
#include "platform/datumzeit.h"
#include "platform/medien.h"
#include "project/begleitgpx.h"
#include "project/importfoto.h"
#include "project/importvideo.h"

#include <QDateTime>
#include <unistd.h>

namespace {
using project::leseObjektDatei;

double zeit(int h, int m, int s) { return platform::encodeDateTime(2021, 6, 30, h, m, s); }

struct FotoVideo : ImportTest {
    void SetUp() override
    {
        ImportTest::SetUp();
        project::fotodiensteAnmelden();
        project::zeitdialog() = {};
        alteLaenge = project::videolaengeDienst();
    }
    void TearDown() override
    {
        project::zeitdialog() = {};
        project::videolaengeDienst() = alteLaenge;
        ImportTest::TearDown();
    }
    // Track.dat with fixes (time, lat, lon), one track.
    void track(std::initializer_list<std::tuple<double, double, double>> fixe)
    {
        project::SatzAnhaenger t(dat(project::TrackDat), TTrackSatz::Groesse);
        for (const auto& [z, lat, lon] : fixe) {
            t.schreibe(TTrackSatz::punkt(lat, lon, -20000));
            t.schreibe(TTrackSatz::zeitsatz(z, 0, 0));
        }
        t.schreibe(TTrackSatz::ende());
    }
    // The dialog answers with `antwort` (camera time shown: `gezeigt`).
    void dialog(bool ok, double antwort)
    {
        project::zeitdialog().frage = [this, ok, antwort](double vorschlag, double& gps) {
            gezeigt.push_back(vorschlag);
            gps = antwort;
            return ok;
        };
        project::zeitdialog().feinabstimmen = [this] { ++feinabstimmungen; };
    }
    std::vector<double> gezeigt;
    int feinabstimmungen = 0;
    std::function<qint64(const QString&)> alteLaenge;
};

TEST_F(FotoVideo, TrackPositionAtATime)
{
    // fixes 60 s apart; a second track later in the file but earlier in time
    track({{zeit(10, 0, 0), 54.0, 10.0}, {zeit(10, 1, 0), 54.1, 10.2}, {zeit(10, 2, 0), 54.2, 10.4}});
    struct Fall {
        const char* was;
        double t;
        bool ok;
        double lat, lon;
    };
    const Fall faelle[] = {
        {"exact fix", zeit(10, 1, 0), true, 54.1, 10.2},
        {"within 0.864 s", zeit(10, 1, 0) + 0.8 / 86400, true, 54.1, 10.2},
        {"halfway", zeit(10, 0, 30), true, 54.05, 10.1},
        {"1 min before the first", zeit(9, 59, 0), true, 54.0, 10.0},
        {"3 min before the first", zeit(9, 57, 0), false, 54.0, 10.0},
        {"1 min after the last", zeit(10, 3, 0), true, 54.2, 10.4},
        {"3 min after the last", zeit(10, 5, 0), false, 54.2, 10.4},
    };
    for (const Fall& f : faelle) {
        double lat = -1, lon = -1;
        EXPECT_EQ(project::gettrackposition(f.t, lat, lon), f.ok) << f.was;
        EXPECT_NEAR(lat, f.lat, 1e-9) << f.was;
        EXPECT_NEAR(lon, f.lon, 1e-9) << f.was;
    }
    QFile::remove(dat(project::TrackDat));
    double lat = 7, lon = 8;
    EXPECT_FALSE(project::gettrackposition(zeit(10, 0, 0), lat, lon));
    EXPECT_EQ(lat, 7);
    EXPECT_EQ(lon, 8);
}

TEST_F(FotoVideo, CompanionFilesAsWritten)
{
    track({{zeit(10, 0, 0), 54.12345, -3.5}});
    const QString foto = datei("Fotos/IMG_0001.jpg", "x");
    const QString gpx = project::begleitpfad(foto);
    EXPECT_EQ(gpx, tmp.filePath("Fotos/IMG_0001.gpx"));
    ASSERT_TRUE(project::schreibeFotoGpx(gpx, zeit(10, 0, 0)));
    EXPECT_EQ(lies(gpx), QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\" ?>\r\n"
                                    "<gpx version=\"1.1\" creator=\"Pelagor www.halvorix.de\">\r\n"
                                    " <wpt lat=\"54.12345\" lon=\"-3.50000\">\r\n"
                                    "  <time>2021-06-30T10:00:00Z</time>\r\n"
                                    "  <name>IMG_0001</name>\r\n"
                                    "  <sym>Foto</sym>\r\n"
                                    "  <link href=\"") +
                             gpx.toUtf8() +
                             "\">\r\n"
                             "   <text>IMG_0001.gpx</text>\r\n"
                             "  </link>\r\n"
                             " </wpt>\r\n"
                             "</gpx>");

    // a video whose name needs escaping; the earlier name goes into a comment
    const QString video = datei("Video/Tom & Jerry.mpg", "x");
    ASSERT_TRUE(project::schreibeVideoGpx(video, zeit(10, 0, 0), "Tom & Jerry.avi"));
    const QByteArray v = lies(tmp.filePath("Video/Tom & Jerry.gpx"));
    EXPECT_TRUE(v.contains("  <name>Tom &amp; Jerry</name>\r\n  <cmt>Original FileName: Tom &amp; Jerry.avi</cmt>\r\n"
                           "  <sym>Video</sym>\r\n  <link href=\"Tom &amp; Jerry.mpg\">\r\n   <text>" +
                           video.toUtf8().replace("&", "&amp;") + "</text>"))
        << v.toStdString();
    EXPECT_TRUE(v.endsWith("</gpx>"));
    // read back as the importers read it: entities resolved
    project::Begleitdaten d;
    ASSERT_TRUE(project::leseBegleitGpx(tmp.filePath("Video/Tom & Jerry.gpx"), d));
    EXPECT_EQ(d.name, QString("Tom & Jerry"));
    EXPECT_DOUBLE_EQ(d.zeit, zeit(10, 0, 0));
    EXPECT_NEAR(d.breite, 54.12345, 1e-9);

    // no fix near the time: no file
    EXPECT_FALSE(project::schreibeFotoGpx(tmp.filePath("spaet.gpx"), zeit(12, 0, 0)));
    EXPECT_FALSE(QFile::exists(tmp.filePath("spaet.gpx")));
    // an existing file is only replaced by a complete one
    QFile::setPermissions(tmp.filePath("Fotos"), QFile::ReadOwner | QFile::ExeOwner);
    EXPECT_FALSE(project::schreibeFotoGpx(gpx, zeit(10, 0, 0)) && getuid() != 0);
    QFile::setPermissions(tmp.filePath("Fotos"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_TRUE(lies(gpx).endsWith("</gpx>"));
}

TEST_F(FotoVideo, PhotoFromExifIntoFotoDat)
{
    const QString foto = tmp.filePath("IMG_1234.JPG");
    ASSERT_TRUE(QFile::copy(testutil::fixture("exif/nord_ost_ii.jpg"), foto));
    ASSERT_TRUE(importbild(foto));
    const auto s = leseObjektDatei(dat(project::FotoDat));
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0].Nummer, 0);
    EXPECT_EQ(s[0].Art, 0);
    EXPECT_EQ(s[0].MaxNenner, 1000000000);
    EXPECT_DOUBLE_EQ(s[0].Breite, 54.5);
    EXPECT_DOUBLE_EQ(s[0].Laenge, 8.26);
    EXPECT_DOUBLE_EQ(s[0].Ost, 123.5);
    EXPECT_EQ(s[0].Hoehe, 0);
    EXPECT_DOUBLE_EQ(s[0].Zeit, platform::encodeDateTime(2021, 6, 30, 14, 5, 9));
    EXPECT_EQ(s[0].Name, QByteArray("IMG_1234"));
    EXPECT_EQ(s[0].Text, QByteArray());
    EXPECT_EQ(s[0].Datei, QFile::encodeName(foto));
    EXPECT_TRUE(gezeigt.empty());

    // the second photo gets the next record number; "bild.jpeg" keeps its dot
    const QString bild = tmp.filePath("bild.jpeg");
    ASSERT_TRUE(QFile::copy(testutil::fixture("exif/sued_west_mm.jpg"), bild));
    ASSERT_TRUE(importbild(bild));
    const auto z = leseObjektDatei(dat(project::FotoDat));
    ASSERT_EQ(z.size(), 2u);
    EXPECT_EQ(z[1].Nummer, 1);
    EXPECT_EQ(z[1].Name, QByteArray("bild."));
    EXPECT_DOUBLE_EQ(z[1].Breite, -33.85675);
}

// A photo whose position exiftool wrote with seconds of 60 (54.05° N as
// 54° 2' 60"): placed from its EXIF block, so the time-offset dialog is not
// asked although Track.dat is there.
TEST_F(FotoVideo, PhotoWithSecondsOf60FromExiftoolNeedsNoDialog)
{
    if (exiftoolPfad().isEmpty())
        GTEST_SKIP() << "exiftool not installed (scripts/setup-debian.sh installs it)";
    const QString foto = tmp.filePath("f.jpg");
    ASSERT_TRUE(QFile::copy(testutil::fixture("exif/ohne_gps.jpg"), foto));
    QFile::setPermissions(foto, QFile::ReadOwner | QFile::WriteOwner);
    ASSERT_FALSE(exiftool({"-GPSLatitude=54.05", "-GPSLatitudeRef=N", "-GPSLongitude=12", "-GPSLongitudeRef=E",
                           "-DateTimeOriginal=2024:05:01 10:00:00", "-overwrite_original", foto})
                     .isEmpty());
    track({{zeit(10, 0, 0), 50.0, 7.0}});
    dialog(true, zeit(10, 0, 0));
    ASSERT_TRUE(importbild(foto));
    EXPECT_TRUE(gezeigt.empty()) << "the time-offset dialog was asked";
    const auto s = leseObjektDatei(dat(project::FotoDat));
    ASSERT_EQ(s.size(), 1u);
    EXPECT_NEAR(s[0].Breite, 54.05, 1e-9);
    EXPECT_NEAR(s[0].Laenge, 12.0, 1e-9);
    EXPECT_DOUBLE_EQ(s[0].Zeit, platform::encodeDateTime(2024, 5, 1, 10, 0, 0));
    EXPECT_FALSE(QFile::exists(tmp.filePath("f.gpx")));
}

TEST_F(FotoVideo, PhotoFromCompanionThenFromTrack)
{
    // companion with two waypoints: the second counts, no dialog
    const QString foto = tmp.filePath("bild.jpg");
    ASSERT_TRUE(QFile::copy(testutil::fixture("exif/ohne_gps.jpg"), foto));
    datei("bild.gpx", "<gpx>\n<wpt lat=\"50.5\" lon=\"7.5\"></wpt>\n<wpt lon='8.25' lat='51.25'>\n</wpt></gpx>");
    track({{zeit(10, 0, 0), 54.0, 10.0}});
    dialog(true, zeit(10, 0, 0));
    double lat = 0, lon = 0;
    EXPECT_TRUE(fotoposition(foto, 0, lat, lon));
    EXPECT_DOUBLE_EQ(lat, 51.25);
    EXPECT_DOUBLE_EQ(lon, 8.25);
    EXPECT_TRUE(gezeigt.empty());

    // without a companion: the dialog opens with the EXIF capture time, and
    // OK writes the companion file for next time
    QFile::remove(tmp.filePath("bild.gpx"));
    track({{zeit(21, 29, 0), 54.5, 10.5}, {zeit(21, 31, 0), 55.0, 11.0}});
    dialog(true, zeit(21, 30, 0));
    ASSERT_TRUE(importbild(foto));
    ASSERT_EQ(gezeigt.size(), 1u);
    EXPECT_DOUBLE_EQ(gezeigt[0], platform::encodeDateTime(2020, 2, 29, 23, 59, 58));
    const auto s = leseObjektDatei(dat(project::FotoDat));
    ASSERT_EQ(s.size(), 1u);
    EXPECT_NEAR(s[0].Breite, 54.75, 1e-6);
    EXPECT_NEAR(s[0].Laenge, 10.75, 1e-6);
    EXPECT_TRUE(lies(tmp.filePath("bild.gpx")).contains("<wpt lat=\"54.75000\" lon=\"10.75000\">"));

    // cancelled, or no fix near the time: no position, no companion
    QFile::remove(tmp.filePath("bild.gpx"));
    dialog(false, zeit(21, 30, 0));
    EXPECT_FALSE(hatposition(foto));
    dialog(true, zeit(3, 0, 0));
    EXPECT_FALSE(hatposition(foto));
    EXPECT_FALSE(QFile::exists(tmp.filePath("bild.gpx")));
    // without Track.dat nothing is asked
    QFile::remove(dat(project::TrackDat));
    gezeigt.clear();
    EXPECT_FALSE(importbild(foto));
    EXPECT_TRUE(gezeigt.empty());
}

TEST_F(FotoVideo, VideoFromCompanionFile)
{
    const QString video = datei("fahrt.avi", "x");
    datei("fahrt.gpx", "<gpx>\n<wpt lat=\"54.5\" lon=\"10.25\">\n<time>2021-06-30T10:00:00Z</time>\n"
                       "<name>Eine sehr lange Fahrt auf der Ostsee 1234</name>\n</wpt>\n</gpx>");
    dialog(true, 0);
    QString pfad = video;
    ASSERT_TRUE(importvideo(pfad));
    EXPECT_EQ(pfad, video);
    EXPECT_TRUE(gezeigt.empty());
    EXPECT_EQ(feinabstimmungen, 0);
    const auto s = leseObjektDatei(dat(project::VideoDat));
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0].Art, -1);
    EXPECT_EQ(s[0].MaxNenner, 1000000);
    EXPECT_DOUBLE_EQ(s[0].Breite, 54.5);
    EXPECT_DOUBLE_EQ(s[0].Laenge, 10.25);
    EXPECT_DOUBLE_EQ(s[0].Zeit, zeit(10, 0, 0));
    EXPECT_EQ(s[0].Name, QByteArray("Eine sehr lange Fahrt auf der O"));
    EXPECT_EQ(s[0].Datei, QFile::encodeName(video));

    // a companion without a waypoint: nothing, the track is not tried
    track({{zeit(10, 0, 0), 54.0, 10.0}});
    datei("leer.gpx", "<gpx></gpx>");
    QString leer = datei("leer.avi", "x");
    EXPECT_FALSE(importvideo(leer));
    EXPECT_TRUE(gezeigt.empty());
}

TEST_F(FotoVideo, VideoByTrackTimeKeepsTheUsersFile)
{
    const QString video = datei("fahrt.avi", "video bytes");
    QFile f(video);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(QDateTime(QDate(2021, 6, 30), QTime(12, 0, 0), Qt::LocalTime), QFileDevice::FileModificationTime));
    f.close();
    project::videolaengeDienst() = [](const QString&) { return qint64(60000); };
    EXPECT_DOUBLE_EQ(videostartzeit(video), zeit(11, 58, 58));

    track({{zeit(10, 58, 0), 54.0, 10.0}, {zeit(10, 59, 0), 54.2, 10.2}});
    dialog(true, zeit(10, 58, 30)); // camera one hour ahead
    QString pfad = video;
    ASSERT_TRUE(importvideo(pfad));
    ASSERT_EQ(gezeigt.size(), 1u);
    EXPECT_DOUBLE_EQ(gezeigt[0], zeit(11, 58, 58));
    // the file keeps its name and place: nothing renamed or moved
    EXPECT_EQ(pfad, video);
    EXPECT_EQ(lies(video), QByteArray("video bytes"));
    EXPECT_FALSE(QFile::exists(tmp.filePath("fahrt.mpg")));
    const auto s = leseObjektDatei(dat(project::VideoDat));
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0].Name, QByteArray("fahrt"));
    EXPECT_EQ(s[0].Datei, QFile::encodeName(video));
    EXPECT_DOUBLE_EQ(s[0].Zeit, zeit(10, 58, 30));
    EXPECT_NEAR(s[0].Breite, 54.1, 1e-9);
    // the companion is written and the dialog stays for fine-tuning
    const QByteArray gpx = lies(tmp.filePath("fahrt.gpx"));
    EXPECT_TRUE(gpx.contains("<time>2021-06-30T10:58:30Z</time>"));
    EXPECT_TRUE(gpx.contains("<link href=\"fahrt.avi\">"));
    EXPECT_FALSE(gpx.contains("<cmt>"));
    EXPECT_EQ(feinabstimmungen, 1);

    // a second import reads the companion and asks nothing
    gezeigt.clear();
    ASSERT_TRUE(importvideo(pfad));
    EXPECT_TRUE(gezeigt.empty());
    EXPECT_EQ(feinabstimmungen, 1);

    // cancelled: no record, no companion; an unmeasurable length proposes the file date
    QString zwei = datei("zwei.MPG", "x");
    QFile g(zwei);
    ASSERT_TRUE(g.open(QIODevice::ReadWrite));
    ASSERT_TRUE(g.setFileTime(QDateTime(QDate(2021, 6, 30), QTime(12, 0, 0), Qt::LocalTime), QFileDevice::FileModificationTime));
    g.close();
    project::videolaengeDienst() = [](const QString&) { return qint64(-1); };
    dialog(false, 0);
    EXPECT_FALSE(importvideo(zwei));
    EXPECT_DOUBLE_EQ(gezeigt.back(), zeit(12, 0, 0));
    EXPECT_FALSE(QFile::exists(tmp.filePath("zwei.gpx")));
    EXPECT_EQ(leseObjektDatei(dat(project::VideoDat)).size(), 2u);
    // neither companion nor Track.dat: nothing asked
    QFile::remove(dat(project::TrackDat));
    gezeigt.clear();
    EXPECT_FALSE(importvideo(zwei));
    EXPECT_TRUE(gezeigt.empty());
}

// The real media backend measures the committed test videos.
TEST_F(FotoVideo, VideoLengthFromTheMediaBackend)
{
    // a loaded machine may need long for the backend's first start
    const int warten = 60000;
    const qint64 l = platform::videolaenge(testutil::fixture("video/fahrt.avi"), warten);
    if (l < 0)
        GTEST_SKIP() << "no Qt media backend that reads MJPEG AVI";
    EXPECT_NEAR(double(l), 6000.0, 300.0);
    EXPECT_NEAR(double(platform::videolaenge(testutil::fixture("video/clip.mp4"), warten)), 6000.0, 300.0);
    EXPECT_EQ(platform::videolaenge(tmp.filePath("fehlt.avi"), warten), -1);
    EXPECT_EQ(platform::videolaenge(datei("kaputt.avi", "RIFF kaputt"), warten), -1);
}

} // namespace
