#include "navtest.h"
#include "tests/common/testutil.h"
#include "tests/common/zufall.h"

#include "navigation/gpxspur.h"
#include "navigation/navanzeige.h"
#include "navigation/quellen.h"
#include "platform/ordner.h"
#include "quellentest.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QXmlStreamReader>
#include <gtest/gtest.h>
#include <cmath>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace {

QByteArray lies(const QString& pfad)
{
    QFile f(pfad);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class Gpx : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::initOrdner();
        QDir(ordner()).removeRecursively();
        QDir().mkpath(ordner());
        GpxTrackdatei = navigation::gpxKeineAufnahme();
        navtest::schiffZuruecksetzen();
    }
    static QString ordner() { return platform::ordner().Trackordner; }
    static QDateTime start() { return QDateTime(QDate(2024, 3, 23), QTime(12, 35, 40)); }
    static void fix(double lat, double lon, double kursGrad, double kn, int sekunde)
    {
        Schiff.Hochwertsh = lat;
        Schiff.Rechtswertsh = lon;
        Schiff.SchiffKurs = kursGrad * M_PI / 180.0;
        Schiff.SchiffGeschw = kn;
        Schiff.GpsJahr = 2024;
        Schiff.GpsMonat = 3;
        Schiff.GpsTag = 23;
        Schiff.GpsStunde = 11;
        Schiff.GpsMinute = 5;
        Schiff.GpsSekunde = int16_t(sekunde);
    }
};

TEST_F(Gpx, RecordingHasTheExactLayout)
{
    ASSERT_TRUE(navigation::gpxkopf(start()));
    EXPECT_EQ(GpxTrackdatei, ordner() + "Tr202403231235.gpx");
    fix(54.0833333, 12.5, 84.4, 22.4, 0);
    addgpxpunkt();
    fix(-5.5, -3.5, 10, 0.4, 10); // 0.4 kn: no description
    addgpxpunkt();
    fix(1, 2, 0, 0.41, 20); // 0.41 kn: speed 0.2
    addgpxpunkt();
    const QString datei = GpxTrackdatei;
    navigation::gpxfuss();
    EXPECT_EQ(GpxTrackdatei, ordner() + "Track.gpx");

    const QByteArray erwartet =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\" ?>\r\n"
        "<gpx xmlns=\"http://www.topografix.com/GPX/1/1\"\r\n"
        "     version=\"1.1\" creator=\"Pelagorix https://www.halvorix.de\"\r\n"
        "     xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"\r\n"
        "     xsi:schemaLocation=\"http://www.topografix.com/GPX/1/1 http://www.topografix.com/GPX/1/1/gpx.xsd\">\r\n"
        " <metadata>\r\n"
        "  <name>\"Tr202403231235.gpx\"</name>\r\n"
        " </metadata>\r\n"
        " <trk>\r\n"
        "  <trkseg>\r\n"
        "   <trkpt lat=\"54.0833333\" lon=\"12.5000000\">\r\n"
        "    <time>2024-03-23T11:05:00Z</time>\r\n"
        "    <desc>course=84.4 speed=11.2</desc>\r\n"
        "   </trkpt>\r\n"
        "   <trkpt lat=\"-5.5000000\" lon=\"-3.5000000\">\r\n"
        "    <time>2024-03-23T11:05:10Z</time>\r\n"
        "   </trkpt>\r\n"
        "   <trkpt lat=\"1.0000000\" lon=\"2.0000000\">\r\n"
        "    <time>2024-03-23T11:05:20Z</time>\r\n"
        "    <desc>course=0.0 speed=0.2</desc>\r\n"
        "   </trkpt>\r\n"
        "  </trkseg>\r\n"
        " </trk>\r\n"
        "</gpx>";
    EXPECT_EQ(lies(datei).toStdString(), erwartet.toStdString());
}

TEST_F(Gpx, ASecondStartInTheSameMinuteNeverOverwrites)
{
    ASSERT_TRUE(navigation::gpxkopf(start()));
    fix(54, 12, 0, 0, 0);
    addgpxpunkt();
    const QString erste = GpxTrackdatei;
    navigation::gpxfuss();
    const QByteArray ersterInhalt = lies(erste);

    ASSERT_TRUE(navigation::gpxkopf(start().addSecs(15)));
    EXPECT_EQ(GpxTrackdatei, ordner() + "Tr202403231235-2.gpx");
    navigation::gpxfuss();
    navigation::gpxfuss(); // a second stop writes nothing more
    ASSERT_TRUE(navigation::gpxkopf(start()));
    EXPECT_EQ(GpxTrackdatei, ordner() + "Tr202403231235-3.gpx");
    navigation::gpxfuss();

    EXPECT_EQ(lies(erste), ersterInhalt);
    EXPECT_TRUE(ersterInhalt.contains("<trkpt"));
    EXPECT_EQ(lies(ordner() + "Tr202403231235-2.gpx").count("</gpx>"), 1);
    EXPECT_FALSE(QFile::exists(ordner() + "Track.gpx"));
}

TEST_F(Gpx, APointWithoutARealDateHasNoTime)
{
    // A receiver that has sent no date yet (an RMC of an instrument system
    // without its date field) leaves day and month 0: no invalid time is written.
    ASSERT_TRUE(navigation::gpxkopf(start()));
    fix(54, 12, 0, 0, 0);
    Schiff.GpsJahr = 2000;
    Schiff.GpsMonat = 0;
    Schiff.GpsTag = 0;
    addgpxpunkt();
    fix(54, 12, 0, 0, 10);
    addgpxpunkt();
    const QString datei = GpxTrackdatei;
    navigation::gpxfuss();
    const QByteArray inhalt = lies(datei);
    EXPECT_EQ(inhalt.count("<trkpt"), 2);
    EXPECT_EQ(inhalt.count("<time>"), 1);
    EXPECT_FALSE(inhalt.contains("2000-00-00"));
    EXPECT_TRUE(inhalt.contains("<time>2024-03-23T11:05:10Z</time>"));
}

TEST_F(Gpx, NoRecordingNoWrites)
{
    // Points and footers without an open recording, or after its file was
    // removed, create no file.
    addgpxpunkt();
    navigation::gpxfuss();
    EXPECT_FALSE(QFile::exists(ordner() + "Track.gpx"));
    ASSERT_TRUE(navigation::gpxkopf(start()));
    const QString datei = GpxTrackdatei;
    QFile::remove(datei);
    addgpxpunkt();
    navigation::gpxfuss();
    EXPECT_FALSE(QFile::exists(datei));
    EXPECT_TRUE(QDir(ordner()).entryList(QDir::Files).isEmpty());

    // A tracks folder that cannot be written: no recording, no message.
    QDir(ordner()).removeRecursively();
    QFile sperre(ordner().chopped(1));
    ASSERT_TRUE(sperre.open(QIODevice::WriteOnly)); // a file where the folder should be
    sperre.close();
    EXPECT_FALSE(navigation::gpxkopf(start()));
    EXPECT_FALSE(navigation::gpxOffen());
    addgpxpunkt();
    QFile::remove(ordner().chopped(1));
}

TEST_F(Gpx, XmllintAcceptsTheRecording)
{
    const QString xmllint = QStandardPaths::findExecutable("xmllint");
    if (xmllint.isEmpty())
        GTEST_SKIP() << "xmllint not installed";
    ASSERT_TRUE(navigation::gpxkopf(start()));
    for (int i = 0; i < 3; ++i) {
        fix(54 + i * 0.001, 12, 45, 6, i * 10);
        addgpxpunkt();
    }
    const QString datei = GpxTrackdatei;
    navigation::gpxfuss();
    QProcess p;
    p.start(xmllint, {"--noout", datei});
    ASSERT_TRUE(p.waitForFinished(testutil::kProzessGrenze));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
}

// The latitudes of the track points, in file order.
QList<double> breiten(const QByteArray& inhalt)
{
    QXmlStreamReader r(inhalt);
    QList<double> b;
    while (!r.atEnd())
        if (r.readNext() == QXmlStreamReader::StartElement && r.name() == QLatin1String("trkpt"))
            b << r.attributes().value("lat").toDouble();
    return b;
}

// Number of track points of a well-formed file; -1 when it is not well-formed.
int punkteWohlgeformt(const QByteArray& inhalt)
{
    QXmlStreamReader r(inhalt);
    int n = 0;
    while (!r.atEnd())
        if (r.readNext() == QXmlStreamReader::StartElement && r.name() == QLatin1String("trkpt"))
            ++n;
    return r.hasError() ? -1 : n;
}

TEST_F(Gpx, FileIsWellFormedAfterEveryPoint)
{
    ASSERT_TRUE(navigation::gpxkopf(start()));
    const QString datei = GpxTrackdatei;
    EXPECT_EQ(punkteWohlgeformt(lies(datei)), 0);
    for (int i = 0; i < 4; ++i) {
        fix(54 + i * 0.001, 12, 45, 6, i * 10);
        addgpxpunkt();
        EXPECT_EQ(punkteWohlgeformt(lies(datei)), i + 1) << "after point " << i + 1;
    }
    navigation::gpxfuss();
    EXPECT_EQ(punkteWohlgeformt(lies(datei)), 4);
    EXPECT_EQ(lies(datei).count("</gpx>"), 1);

    // a recording written without its closing tags (an older version) gets
    // them with the next point
    ASSERT_TRUE(navigation::gpxkopf(start()));
    const QString alt = GpxTrackdatei;
    QByteArray ohne = lies(alt);
    ohne.chop(ohne.size() - ohne.indexOf("  </trkseg>"));
    {
        QFile f(alt);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(ohne);
    }
    addgpxpunkt();
    EXPECT_EQ(punkteWohlgeformt(lies(alt)), 1);
    navigation::gpxfuss();
    EXPECT_EQ(lies(alt).count("</gpx>"), 1);
}

// The recording file that a start at `t` makes in `ordner`.
QString aufnahmeVon(const QString& ordner, const QDateTime& t)
{
    return ordner + "Tr" + t.toString("yyyyMMddHHmm") + ".gpx";
}

// A child process that starts a recording at `t` and then writes points
// without end, each one further north; returns once its recording has begun.
pid_t schreibendesKind(const QDateTime& t)
{
    int rohr[2];
    if (::pipe(rohr) != 0)
        return -1;
    const pid_t kind = ::fork();
    if (kind == 0) {
        ::close(rohr[0]);
        navigation::gpxkopf(t);
        const char c = 'k';
        (void)!::write(rohr[1], &c, 1);
        for (int i = 0;; ++i) {
            Schiff.Hochwertsh = 54 + (i % 1000) * 0.0001;
            Schiff.Rechtswertsh = 12;
            Schiff.SchiffKurs = M_PI / 4;
            Schiff.SchiffGeschw = 6;
            Schiff.GpsSekunde = int16_t(i % 60);
            addgpxpunkt();
        }
    }
    ::close(rohr[1]);
    char c = 0;
    if (kind > 0 && ::read(rohr[0], &c, 1) != 1) {
        ::kill(kind, SIGKILL);
        ::waitpid(kind, nullptr, 0);
        ::close(rohr[0]);
        return -1;
    }
    ::close(rohr[0]);
    return kind;
}

// What the next start of the navigation (startnavigation, without a source
// here) does with the recordings in the tracks folder.
class GpxNaechsterStart : public navtest::QuellenTest {
protected:
    static QString ordner() { return platform::ordner().Trackordner; }
    static QDateTime start() { return QDateTime(QDate(2024, 3, 23), QTime(12, 35, 40)); }

    // One recording, as the writer leaves it after each of its points
    // (zustand[k]: k points), made until the write of a point reaches over a
    // page boundary of the file and three points more; `ueber` is the number
    // of points before that write.
    std::vector<QByteArray> zustand;
    int ueber = 0;
    void aufnehmen()
    {
        ASSERT_TRUE(navigation::gpxkopf(start()));
        const QString datei = GpxTrackdatei;
        zustand = {lies(datei)};
        for (int i = 0; ueber == 0 || i < ueber + 4; ++i) {
            Schiff.Hochwertsh = 54 + i * 0.001;
            Schiff.Rechtswertsh = 12;
            Schiff.SchiffKurs = 1;
            Schiff.SchiffGeschw = i % 3 == 0 ? 0.2 : 6; // every third point without a description
            Schiff.GpsSekunde = int16_t(i % 60);
            addgpxpunkt();
            zustand.push_back(lies(datei));
            if (ueber == 0 && stelle(i) / 4096 != (zustand.back().size() - 1) / 4096)
                ueber = i;
        }
        navigation::gpxfuss();
        QFile::remove(datei);
    }
    // Where the point after the first `k` goes: where the closing tags stand.
    qsizetype stelle(int k) const { return zustand[k].size() - Fuss.size(); }
    // The file that a write from `k` to `m` points, cut at byte `schnitt`,
    // leaves: the new bytes before the cut, what stood there before after it.
    QByteArray geschnitten(int k, int m, qsizetype schnitt) const
    {
        return zustand[m].left(schnitt) + zustand[k].mid(schnitt);
    }
    // The recording with the points that such a write wrote whole.
    QByteArray ganzBis(int k, int m, qsizetype schnitt) const
    {
        while (m > k && stelle(m) > schnitt)
            --m;
        return zustand[m];
    }
    const QByteArray Fuss = "  </trkseg>\r\n </trk>\r\n</gpx>";
};

// A recording process killed at random moments while it writes points: the
// kill may cut the write of a point at a page boundary of the file and leave
// its end torn; what the next start of the navigation does with it leaves a
// well-formed file with every point that was written whole, none missing.
TEST_F(GpxNaechsterStart, AKilledRecordingIsCompletedWithEveryWholePoint)
{
    QRandomGenerator zufall(testutil::zufallsSeed());
    for (int lauf = 0; lauf < 8; ++lauf) {
        const QDateTime t = start().addSecs(60 * lauf);
        const QString datei = aufnahmeVon(ordner(), t);
        const pid_t kind = schreibendesKind(t);
        ASSERT_GT(kind, 0);
        // moments spread from the first points to some thousand of them
        const int us = 1000 + zufall.bounded(3000 * (lauf + 1));
        SCOPED_TRACE("run " + std::to_string(lauf) + ", killed after " + std::to_string(us) + " us");
        ::usleep(useconds_t(us));
        ::kill(kind, SIGKILL);
        ::waitpid(kind, nullptr, 0);
        const QByteArray hinterlassen = lies(datei);
        const int ganze = int(hinterlassen.count("   </trkpt>\r\n"));

        startnavigation();
        const QByteArray inhalt = lies(datei);
        EXPECT_EQ(punkteWohlgeformt(inhalt), ganze) << hinterlassen.right(120).toStdString();
        const QList<double> b = breiten(inhalt);
        for (int i = 0; i < b.size(); ++i)
            ASSERT_NEAR(b[i], 54 + (i % 1000) * 0.0001, 1e-9) << "point " << i;
        EXPECT_TRUE(inhalt.endsWith("  </trkseg>\r\n </trk>\r\n</gpx>"));
    }
}

TEST_F(GpxNaechsterStart, TornRecordingsAreCutBackBehindTheirLastWholePoint)
{
    aufnehmen();
    const int k = ueber;
    const qsizetype p = stelle(k);
    const qsizetype punkt = stelle(k + 1) - p; // the length of point k + 1
    const qsizetype seite = (p / 4096 + 1) * 4096;
    ASSERT_GT(p + punkt + Fuss.size(), seite);
    struct Fall {
        const char* was;
        QByteArray kaputt, erwartet;
        QString datei = {}; // the file's name when it matters
    };
    auto schnitt = [&](const char* was, int m, qsizetype s) { return Fall{was, geschnitten(k, m, s), ganzBis(k, m, s)}; };
    // a recording without points, named `datei`
    auto leer = [&](const QString& datei) {
        return QByteArray(zustand[0]).replace("Tr202403231235.gpx", datei.toUtf8());
    };
    QByteArray mitLeere = zustand[k]; // a power loss: the page before the boundary as it was, the one after written
    mitLeere.append(seite - mitLeere.size(), '\0');
    mitLeere += zustand[k + 1].mid(seite);
    QByteArray ohneFuss = zustand[k];
    ohneFuss.chop(Fuss.size());
    const Fall faelle[] = {
        // a point's write cut at the page boundary, wherever it falls
        schnitt("at the page boundary", k + 1, seite),
        schnitt("inside the start tag, the old closing tags' end behind it", k + 1, p + 20),
        schnitt("after the start tag's line", k + 1, zustand[k + 1].indexOf("\r\n", p) + 2),
        schnitt("inside the end tag", k + 1, p + punkt - 5),
        schnitt("after the point, before its closing tags", k + 1, p + punkt),
        schnitt("inside the closing tags", k + 1, p + punkt + 12),
        // held points written in one go, cut in the third of them
        schnitt("in the third of three points", k + 3, stelle(k + 2) + 30),
        {"a page of zeros between the old end and the written page", mitLeere, zustand[k]},
        {"zeros after a cut point", zustand[k + 1].left(p + 30) + QByteArray(50, '\0'), zustand[k]},
        {"no closing tags (written so by an older version)", ohneFuss, zustand[k]},
        {"torn in the first point", zustand[1].left(stelle(0) + 25), zustand[0]},
        // its header cut short as the recording began
        {"empty", QByteArray(), leer("Tr202403231236.gpx"), "Tr202403231236.gpx"},
        {"the header's beginning", zustand[0].left(200), leer("Tr202403231237-2.gpx"), "Tr202403231237-2.gpx"},
    };
    QStringList namen;
    for (const Fall& f : faelle) {
        ASSERT_LT(punkteWohlgeformt(f.kaputt), 0) << f.was;
        namen << ordner() + (f.datei.isEmpty() ? QString("Tr20240323%1.gpx").arg(namen.size() + 1000) : f.datei);
        QFile d(namen.back());
        ASSERT_TRUE(d.open(QIODevice::WriteOnly));
        d.write(f.kaputt);
    }
    startnavigation();
    for (qsizetype i = 0; i < namen.size(); ++i) {
        const QByteArray inhalt = lies(namen[i]);
        EXPECT_EQ(inhalt.right(300).toStdString(), faelle[i].erwartet.right(300).toStdString()) << faelle[i].was;
        EXPECT_EQ(inhalt.size(), faelle[i].erwartet.size()) << faelle[i].was;
        EXPECT_GE(punkteWohlgeformt(inhalt), 0) << faelle[i].was;
    }
}

TEST_F(GpxNaechsterStart, FilesThatAreNoTornRecordingStayAsTheyAre)
{
    aufnehmen();
    const QByteArray ganz = zustand.back();
    QByteArray mitZeilenumbruch = ganz; // saved by an editor with other line ends
    mitZeilenumbruch.replace("\r\n", "\n");
    QByteArray mitHoehe = ganz; // changed by hand: a line the writer never writes
    mitHoehe.insert(mitHoehe.lastIndexOf("   </trkpt>"), "    <ele>3.5</ele>\r\n");
    QByteArray fremd = ganz; // another program's file, torn
    fremd.replace("Pelagorix", "Fremdling");
    fremd.chop(40);
    const std::pair<QString, QByteArray> faelle[] = {
        {"Tr202403231235.gpx", ganz},
        {"Tr202403231236.gpx", mitZeilenumbruch},
        {"Tr202403231237.gpx", mitHoehe},
        {"Tr202403231238.gpx", fremd},
        // empty, or the beginning of a header, under another name than a recording's
        {"Fahrt.gpx", QByteArray()},
        {"Tr2024.gpx", ganz.left(200)},
        {"Tr202403231239.gpx.gpx", ganz.left(200)},
    };
    for (const auto& [name, inhalt] : faelle) {
        QFile d(ordner() + name);
        ASSERT_TRUE(d.open(QIODevice::WriteOnly));
        d.write(inhalt);
    }
    startnavigation();
    for (const auto& [name, inhalt] : faelle)
        EXPECT_EQ(lies(ordner() + name), inhalt) << name.toStdString();
}

// A recording that another process of the program still writes (another
// instance) is not cut back while its end is torn for the moment of a write;
// once that process is gone, it is.
TEST_F(GpxNaechsterStart, ARecordingStillBeingWrittenIsLeftAlone)
{
    const QString datei = aufnahmeVon(ordner(), start());
    int rohr[2];
    ASSERT_EQ(::pipe(rohr), 0);
    const pid_t kind = ::fork();
    if (kind == 0) {
        navigation::gpxkopf(start());
        addgpxpunkt();
        const char c = 'k';
        (void)!::write(rohr[1], &c, 1);
        for (;;)
            ::pause();
    }
    ASSERT_GT(kind, 0);
    char c = 0;
    ASSERT_EQ(::read(rohr[0], &c, 1), 1);
    ::close(rohr[0]);
    ::close(rohr[1]);
    const QByteArray ganz = lies(datei);
    ASSERT_EQ(punkteWohlgeformt(ganz), 1);
    {
        // the end of the file as in the middle of the next point's write
        QFile f(datei);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.resize(ganz.size() - Fuss.size());
        f.seek(f.size());
        f.write("   <trkpt lat=\"54.01");
    }
    const QByteArray mittendrin = lies(datei);
    startnavigation();
    EXPECT_EQ(lies(datei), mittendrin);

    ::kill(kind, SIGKILL);
    ::waitpid(kind, nullptr, 0);
    startnavigation();
    EXPECT_EQ(lies(datei), ganz);
}

using testutil::Dateigrenze;

class GpxVoll : public Gpx {
protected:
    void SetUp() override
    {
        Gpx::SetUp();
        vorher = navigation::hinweisfunktion();
        navigation::hinweisfunktion() = [this](const QString& m) { meldungen << m; };
    }
    void TearDown() override
    {
        QCoreApplication::processEvents();
        // the program's own box again, for the tests that follow
        navigation::hinweisfunktion() = vorher;
    }
    navigation::Meldung vorher;
    // The messages shown once the event loop has come round.
    const QStringList& gezeigt()
    {
        QCoreApplication::processEvents();
        return meldungen;
    }
    QStringList meldungen;
};

TEST_F(GpxVoll, AWriteCutShortLeavesTheFileAsItWasAndIsToldOnce)
{
    ASSERT_TRUE(navigation::gpxkopf(start()));
    const QString datei = GpxTrackdatei;
    for (int i = 0; i < 3; ++i) {
        fix(54 + i * 0.001, 12, 45, 6, i * 10);
        addgpxpunkt();
    }
    const QByteArray vorher = lies(datei);
    ASSERT_EQ(punkteWohlgeformt(vorher), 3);
    {
        // room for a part of the next point only
        Dateigrenze voll(vorher.size() + 40);
        for (int i = 3; i < 6; ++i) {
            fix(54 + i * 0.001, 12, 45, 6, i * 10);
            addgpxpunkt();
            EXPECT_EQ(lies(datei), vorher) << "after the failed point " << i + 1;
            // told from the event loop, never while the point is written
            EXPECT_TRUE(meldungen.isEmpty());
        }
    }
    ASSERT_EQ(gezeigt().size(), 1);
    EXPECT_TRUE(meldungen[0].contains(QString::fromUtf8("Spuraufzeichnung"))) << meldungen[0].toStdString();
    EXPECT_TRUE(meldungen[0].contains(QFileInfo(datei).fileName()));

    // room again: the recording goes on in the same file, the held points
    // first
    fix(55, 12, 45, 6, 0);
    addgpxpunkt();
    navigation::gpxfuss();
    const QByteArray nachher = lies(datei);
    EXPECT_EQ(punkteWohlgeformt(nachher), 7);
    EXPECT_EQ(breiten(nachher), (QList<double>{54, 54.001, 54.002, 54.003, 54.004, 54.005, 55}));
    EXPECT_TRUE(nachher.startsWith(vorher.chopped(28)));
    EXPECT_EQ(gezeigt().size(), 1);
}

TEST_F(GpxVoll, ATornEndIsCutBackAtTheNextPoint)
{
    // A file that a crash left in the middle of a point (or without its
    // closing tags): the next point follows the last complete one.
    ASSERT_TRUE(navigation::gpxkopf(start()));
    const QString datei = GpxTrackdatei;
    fix(54, 12, 45, 6, 0);
    addgpxpunkt();
    const QByteArray ganz = lies(datei);
    const QByteArray ohneFuss = ganz.left(ganz.indexOf("  </trkseg>"));
    const QByteArray faelle[] = {
        ohneFuss + "   <trkpt lat=\"54.00", // torn inside a point
        ohneFuss + "   <trkpt lat=\"54.0010000\" lon=\"12.0000000\">\r\n    <time>", // torn after a line
        ganz.left(ganz.size() - 5), // torn inside the closing tags
        ganz.left(ganz.indexOf("   <trkpt")) + "   <tr", // torn in the first point
    };
    for (const QByteArray& kaputt : faelle) {
        {
            QFile f(datei);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(kaputt);
        }
        fix(55, 13, 45, 6, 10);
        addgpxpunkt();
        const QByteArray repariert = lies(datei);
        EXPECT_GE(punkteWohlgeformt(repariert), 1) << kaputt.right(40).toStdString();
        EXPECT_TRUE(repariert.contains("<trkpt lat=\"55.0000000\" lon=\"13.0000000\">"));
        EXPECT_EQ(repariert.count("<trkpt"), repariert.count("</trkpt>"));
    }
    EXPECT_TRUE(gezeigt().isEmpty());
}

// A disk full at the start of a recording: its header is written with the
// first point for which there is room again, and the recording goes on.
TEST_F(GpxVoll, AHeaderWithoutRoomFollowsWithTheFirstPointThatHasRoom)
{
    {
        Dateigrenze voll(100);
        EXPECT_FALSE(navigation::gpxkopf(start()));
        EXPECT_TRUE(navigation::gpxOffen()) << "the recording must go on";
        // points while the disk stays full: no file, nothing cut short
        for (int i = 0; i < 3; ++i) {
            fix(54 + i * 0.001, 12, 45, 6, i * 10);
            addgpxpunkt();
            EXPECT_TRUE(QDir(ordner()).entryList(QDir::Files).isEmpty()) << "after point " << i + 1;
        }
    }
    EXPECT_EQ(gezeigt().size(), 1);
    EXPECT_TRUE(meldungen.value(0).contains("Tr202403231235.gpx")) << meldungen.value(0).toStdString();

    fix(55, 13, 45, 6, 30);
    addgpxpunkt();
    fix(55.001, 13, 45, 6, 40);
    addgpxpunkt();
    EXPECT_EQ(GpxTrackdatei.toStdString(), (ordner() + "Tr202403231235.gpx").toStdString());
    const QString datei = GpxTrackdatei;
    navigation::gpxfuss();
    const QByteArray inhalt = lies(datei);
    EXPECT_EQ(punkteWohlgeformt(inhalt), 5);
    EXPECT_EQ(breiten(inhalt), (QList<double>{54, 54.001, 54.002, 55, 55.001})) << "the held points come first";
    EXPECT_TRUE(inhalt.startsWith("<?xml version=\"1.0\""));
    EXPECT_TRUE(inhalt.contains("<name>\"Tr202403231235.gpx\"</name>"));
    EXPECT_TRUE(inhalt.contains("<trkpt lat=\"55.0000000\" lon=\"13.0000000\">"));
    EXPECT_EQ(inhalt.count("</gpx>"), 1);
    EXPECT_EQ(QDir(ordner()).entryList(QDir::Files).join(' ').toStdString(), "Tr202403231235.gpx");
    EXPECT_EQ(gezeigt().size(), 1);

    // A name taken meanwhile is not overwritten; a stop before there was room
    // leaves no file, and the next recording has nothing of the held-back one.
    {
        Dateigrenze voll(100);
        EXPECT_FALSE(navigation::gpxkopf(start()));
    }
    EXPECT_EQ(GpxTrackdatei.toStdString(), (ordner() + "Tr202403231235-2.gpx").toStdString());
    QFile fremd(ordner() + "Tr202403231235-2.gpx");
    ASSERT_TRUE(fremd.open(QIODevice::WriteOnly));
    fremd.write("fremd");
    fremd.close();
    fix(56, 14, 45, 6, 50);
    addgpxpunkt();
    EXPECT_EQ(lies(ordner() + "Tr202403231235-2.gpx"), "fremd");
    EXPECT_EQ(GpxTrackdatei.toStdString(), (ordner() + "Tr202403231235-3.gpx").toStdString());
    EXPECT_EQ(punkteWohlgeformt(lies(GpxTrackdatei)), 1);
    navigation::gpxfuss();
    {
        Dateigrenze voll(100);
        EXPECT_FALSE(navigation::gpxkopf(start().addSecs(60)));
    }
    navigation::gpxfuss();
    EXPECT_FALSE(navigation::gpxOffen());
    addgpxpunkt();
    EXPECT_FALSE(QFile::exists(ordner() + "Tr202403231236.gpx"));
    EXPECT_FALSE(QFile::exists(ordner() + "Track.gpx"));
    EXPECT_EQ(lies(datei), inhalt);
}

} // namespace

// A disk full for longer than the held points reach: the last ones are kept,
// in order, and the older ones dropped, as the one message says; a stop
// while the disk is still full leaves the file as it was.
TEST_F(GpxVoll, OnlyTheLastPointsAreHeld)
{
    ASSERT_TRUE(navigation::gpxkopf(start()));
    const QString datei = GpxTrackdatei;
    fix(10, 12, 45, 6, 0);
    addgpxpunkt();
    const QByteArray vorher = lies(datei);
    const int n = navigation::GpxWartendMax + 5;
    {
        Dateigrenze voll(100);
        for (int i = 0; i < n; ++i) {
            fix(20 + i * 1e-4, 12, 45, 6, i % 60);
            addgpxpunkt();
        }
        EXPECT_EQ(lies(datei), vorher);
    }
    ASSERT_EQ(gezeigt().size(), 1);
    EXPECT_TRUE(meldungen[0].contains(
        QString::fromUtf8("Bis dahin werden höchstens die letzten 10.000 Punkte gehalten; ältere gehen verloren.")))
        << meldungen[0].toStdString();
    fix(30, 12, 45, 6, 0);
    addgpxpunkt();
    const QList<double> b = breiten(lies(datei));
    ASSERT_EQ(b.size(), 1 + navigation::GpxWartendMax + 1);
    EXPECT_EQ(b.front(), 10);
    for (int k = 0; k < navigation::GpxWartendMax; ++k)
        ASSERT_NEAR(b[1 + k], 20 + (k + 5) * 1e-4, 1e-9) << "point " << k;
    EXPECT_EQ(b.back(), 30);

    const QByteArray ganz = lies(datei);
    {
        Dateigrenze voll(100);
        fix(40, 12, 45, 6, 10);
        addgpxpunkt();
        navigation::gpxfuss();
    }
    EXPECT_EQ(lies(datei), ganz);
    // the point that found no room is not carried into the next recording
    ASSERT_TRUE(navigation::gpxkopf(start().addSecs(60)));
    fix(50, 12, 45, 6, 20);
    addgpxpunkt();
    EXPECT_EQ(breiten(lies(GpxTrackdatei)), QList<double>{50});
    navigation::gpxfuss();
}
