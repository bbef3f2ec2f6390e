// A recording killed while a point is written: the system ends a buffered
// write that a kill meets at a page boundary of the file, so the recording's
// end is torn (the new point up to the boundary, then what stood there
// before, or nothing). The kill is made to come at exactly that moment by a
// preloaded library (tests/common/schreibschnitt/). The next start of the
// program completes the recording with every point that was written whole.
// End to end with real processes of the program.
#include "tests/common/gpxpunkte.h"
#include "tests/common/testutil.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUdpSocket>
#include <gtest/gtest.h>

namespace {

const QByteArray Fuss = "  </trkseg>\r\n </trk>\r\n</gpx>";

template <class F>
bool warteBis(F fertig, int ms)
{
    QElapsedTimer t;
    t.start();
    while (!fertig() && t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return fertig();
}

QByteArray lies(const QString& pfad)
{
    QFile f(pfad);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A home folder of the program's own, with a UDP position source.
struct Heim {
    QTemporaryDir dir;
    quint16 port = 0;
    Heim()
    {
        QUdpSocket frei;
        frei.bind(QHostAddress::LocalHost, 0);
        port = frei.localPort();
        QDir().mkpath(dir.filePath(".config/Halvorix"));
        QFile ini(dir.filePath(".config/Halvorix/Pelagor.ini"));
        EXPECT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[General]\nCom=101\nUdpport=" + QByteArray::number(port) + "\n");
    }
    QString tracks() const { return dir.filePath("Documents/Pelagor/Tracks/"); }
    QStringList aufnahmen() const { return QDir(tracks()).entryList({"Tr*.gpx"}, QDir::Files, QDir::Name); }
    void starte(QProcess& p, const QString& schnitt = {}) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        testutil::eigenesHeim(env, dir.path());
        env.insert("QT_QPA_PLATFORM", "offscreen");
        if (!schnitt.isEmpty()) {
            testutil::vorladen(env, "schreibschnitt");
            env.insert("PELAGOR_SCHREIBSCHNITT", schnitt);
        }
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(testutil::programm("Pelagor"), {"/S800X600"});
    }
};

struct Beenden {
    QProcess& p;
    ~Beenden()
    {
        p.kill();
        p.waitForFinished(testutil::kProzessGrenze);
    }
};

TEST(SpurAbbruch, TheNextStartCompletesARecordingKilledInTheMiddleOfAWrite)
{
    const Heim heim;
    QProcess erster;
    const Beenden e1{erster};
    heim.starte(erster, "/Tracks/Tr");
    ASSERT_TRUE(warteBis([&] { return heim.aufnahmen().size() == 1; }, testutil::kProzessGrenze))
        << erster.readAll().toStdString();
    const QString datei = heim.tracks() + heim.aufnahmen().value(0);

    // One fix after the other, each one a point, until the write of a point
    // reaches over the first page boundary and the kill cuts it there.
    QUdpSocket sender;
    QStringList gesendet;
    for (int i = 0; i < 200 && erster.state() == QProcess::Running; ++i) {
        QString zeit;
        sender.writeDatagram(testutil::rmc(i, zeit), QHostAddress::LocalHost, heim.port);
        gesendet << zeit;
        // the point written whole, or the program gone
        ASSERT_TRUE(warteBis([&] { return erster.state() != QProcess::Running || testutil::punktzeiten(datei) == gesendet; },
                             testutil::kProzessGrenze))
            << "fix " << i << " was not recorded";
    }
    ASSERT_TRUE(warteBis([&] { return erster.state() == QProcess::NotRunning; }, testutil::kProzessGrenze));
    ASSERT_EQ(erster.exitStatus(), QProcess::CrashExit) << "the write was never cut";
    const QByteArray zerrissen = lies(datei);
    ASSERT_GT(gesendet.size(), 2);
    ASSERT_FALSE(testutil::punktzeiten(datei)) << "the cut left a well-formed file:\n" << zerrissen.right(200).toStdString();
    const QByteArray ganzBis = zerrissen.left(zerrissen.lastIndexOf("   </trkpt>\r\n") + 13);

    // The next start completes it before its own recording begins.
    QProcess zweiter;
    const Beenden e2{zweiter};
    heim.starte(zweiter);
    ASSERT_TRUE(warteBis([&] { return heim.aufnahmen().size() == 2; }, testutil::kProzessGrenze))
        << zweiter.readAll().toStdString();
    const QByteArray inhalt = lies(datei);
    EXPECT_EQ(testutil::punktzeiten(datei).value_or(QStringList{"kaputt"}).join(' ').toStdString(),
              gesendet.mid(0, gesendet.size() - 1).join(' ').toStdString());
    EXPECT_TRUE(inhalt == ganzBis + Fuss) << "its end: " << inhalt.right(200).toStdString();

    // GDAL, as a user's tool, reads every point without a complaint.
    const QString ogrinfo = QStandardPaths::findExecutable("ogrinfo");
    if (ogrinfo.isEmpty())
        GTEST_SKIP() << "ogrinfo not installed";
    QProcess o;
    o.setProcessChannelMode(QProcess::MergedChannels);
    o.start(ogrinfo, {"-ro", "-so", datei, "track_points"});
    ASSERT_TRUE(o.waitForFinished(testutil::kProzessGrenze));
    const QString aus = QString::fromUtf8(o.readAll());
    EXPECT_FALSE(aus.contains("ERROR")) << aus.toStdString();
    EXPECT_TRUE(aus.contains(QString("Feature Count: %1").arg(gesendet.size() - 1))) << aus.toStdString();
}

} // namespace
