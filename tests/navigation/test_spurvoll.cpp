// The track recording on a disk that fills and frees while UDP fixes come
// in: no fix is lost, the points stand in the order of the fixes, and the
// file parses after every step.
#include "quellentest.h"

#include "navigation/gpxspur.h"
#include "navigation/neuerfix.h"
#include "tests/common/gpxpunkte.h"
#include "tests/common/testutil.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QTime>
#include <QUdpSocket>
#include <QXmlStreamReader>
#include <gtest/gtest.h>
#include <optional>

namespace {

class SpurVoll : public navtest::QuellenTest {
protected:
    void SetUp() override
    {
        QuellenTest::SetUp();
        alterHinweis = navigation::hinweisfunktion();
        navigation::hinweisfunktion() = [this](const QString& m) { hinweise << m; };
    }
    void TearDown() override
    {
        QuellenTest::TearDown();
        QCoreApplication::processEvents();
        navigation::hinweisfunktion() = alterHinweis;
    }

    // Sends fix number `i` (one each ten GPS seconds, so each is recorded) and
    // runs the navigation timer until the ship has it; its time text.
    QString sende(int i)
    {
        const int sekunde = (i % 6) * 10, minute = i / 6;
        const QByteArray zeit = "10" + QByteArray::number(minute).rightJustified(2, '0') +
                                QByteArray::number(sekunde).rightJustified(2, '0');
        const QByteArray breite = "50" + QByteArray::number(i % 60).rightJustified(2, '0') + ".000";
        sender.writeDatagram(navtest::satz("GPRMC," + zeit + ",A," + breite + ",N,00800.000,E,6.0,90.0,010611,,") + "\r\n",
                             QHostAddress::LocalHost, navigation::NavQuellen::instanz().udpPort());
        QElapsedTimer uhr;
        uhr.start();
        while (Schiff.LetzteSekunde != sekunde && uhr.elapsed() < testutil::kProzessGrenze) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            navigation::navTick(nullptr);
            QThread::msleep(1);
        }
        EXPECT_EQ(Schiff.LetzteSekunde, sekunde) << "fix " << i << " did not arrive";
        return QString::asprintf("2011-06-01T10:%02d:%02dZ", minute, sekunde);
    }

    // Runs the navigation timer, with no fix coming, until the clock's second
    // has changed twice: the timer has seen at least one new second meanwhile.
    static void ohneFix()
    {
        int wechsel = 0, letzte = QTime::currentTime().second();
        QElapsedTimer uhr;
        uhr.start();
        while (wechsel < 2 && uhr.elapsed() < testutil::kProzessGrenze) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            navigation::navTick(nullptr);
            QThread::msleep(5);
            if (const int s = QTime::currentTime().second(); s != letzte)
                ++wechsel, letzte = s;
        }
    }

    QUdpSocket sender;
    QStringList hinweise;
    navigation::Meldung alterHinweis;
};

// The disk fills and frees seven times during the recording, with no room at
// all (the first write refused), with room for a part of a point, and with
// room for some of the held points only.
TEST_F(SpurVoll, EveryFixReachesTheRecordingInOrder)
{
    Einst.Com = 101;
    Einst.Udpport = 0;
    startnavigation();
    ASSERT_TRUE(navigation::NavQuellen::instanz().udpAktiv());
    ASSERT_TRUE(navigation::gpxOffen());
    const QString datei = GpxTrackdatei;

    struct Abschnitt {
        int fixe;      // fixes sent in this stretch
        qint64 platz;  // room beyond the file's size; < 0: no limit
    };
    const Abschnitt abschnitte[] = {
        {3, -1}, {4, 0},   {1, -1}, {5, 40},  {2, -1},  {3, 0},   {1, 300}, {1, 300},
        {2, -1}, {6, 140}, {1, -1}, {2, 0},   {2, 1000}, {1, -1}, {4, 20},  {1, -1},
    };
    QStringList gesendet;
    int geschrieben = 0;
    int i = 0;
    for (const Abschnitt& a : abschnitte) {
        std::optional<testutil::Dateigrenze> voll;
        if (a.platz >= 0)
            voll.emplace(QFileInfo(datei).size() + a.platz);
        for (int k = 0; k < a.fixe; ++k, ++i) {
            gesendet << sende(i);
            const auto zeiten = testutil::punktzeiten(datei);
            ASSERT_TRUE(zeiten) << "not well-formed after fix " << i;
            // the recorded points are the first fixes, in their order
            ASSERT_LE(zeiten->size(), gesendet.size());
            EXPECT_EQ(*zeiten, gesendet.mid(0, zeiten->size())) << "after fix " << i;
            EXPECT_GE(zeiten->size(), geschrieben) << "points went missing after fix " << i;
            geschrieben = int(zeiten->size());
            if (a.platz < 0) {
                EXPECT_EQ(geschrieben, gesendet.size()) << "held points not written when there was room, fix " << i;
            }
        }
    }
    EXPECT_EQ(testutil::punktzeiten(datei).value_or(QStringList()), gesendet);
    stopnavigation();
    EXPECT_EQ(testutil::punktzeiten(datei).value_or(QStringList()), gesendet);
    QFile f(datei);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().endsWith("</gpx>"));
    QCoreApplication::processEvents();
    EXPECT_EQ(hinweise.size(), 1) << "one message per recording";
}

// The fixes stop while points are held (the disk full since the recording's
// first point, or since its start, before its header); once there is room
// again the navigation timer writes them without another fix, and the file
// is well-formed at every step.
TEST_F(SpurVoll, HeldPointsAreWrittenWithoutANewFixOnceThereIsRoom)
{
    for (const bool vollAbStart : {false, true}) {
        SCOPED_TRACE(vollAbStart ? "full from the start" : "full after the first point");
        QDir(platform::ordner().Trackordner).removeRecursively();
        QDir().mkpath(platform::ordner().Trackordner);
        Einst.Com = 101;
        Einst.Udpport = 0;
        QStringList gesendet;
        std::optional<testutil::Dateigrenze> voll;
        if (vollAbStart)
            voll.emplace(100);
        startnavigation();
        ASSERT_TRUE(navigation::NavQuellen::instanz().udpAktiv());
        const QString datei = GpxTrackdatei;
        if (!vollAbStart) {
            gesendet << sende(0);
            voll.emplace(QFileInfo(datei).size());
        }
        for (int i = 1; i < 4; ++i)
            gesendet << sende(i);
        ohneFix(); // still full: nothing to write, nothing spoilt
        const qsizetype vorher = vollAbStart ? 0 : 1;
        if (vollAbStart) {
            EXPECT_FALSE(QFileInfo::exists(datei));
        } else {
            EXPECT_EQ(testutil::punktzeiten(datei).value_or(QStringList{"kaputt"}), gesendet.mid(0, vorher));
        }

        voll.reset(); // room again, and no fix comes
        ohneFix();
        EXPECT_EQ(testutil::punktzeiten(datei).value_or(QStringList{"kaputt"}), gesendet);
        QFile f(datei);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_TRUE(f.readAll().endsWith("</gpx>"));
        f.close();
        stopnavigation();
        EXPECT_EQ(testutil::punktzeiten(datei).value_or(QStringList{"kaputt"}), gesendet) << "nothing twice at the stop";
    }
}

// A disk full as the recording starts and until after the stop: the fixes held
// meanwhile come into a file of their own once there is room at the stop.
TEST_F(SpurVoll, FixesHeldUntilTheStopAreWrittenThen)
{
    Einst.Com = 101;
    Einst.Udpport = 0;
    QStringList gesendet;
    {
        testutil::Dateigrenze voll(100);
        startnavigation();
        ASSERT_TRUE(navigation::NavQuellen::instanz().udpAktiv());
        for (int i = 0; i < 4; ++i)
            gesendet << sende(i);
        EXPECT_TRUE(QDir(platform::ordner().Trackordner).entryList(QDir::Files).isEmpty());
    }
    const QString datei = GpxTrackdatei;
    stopnavigation();
    EXPECT_EQ(testutil::punktzeiten(datei).value_or(QStringList()), gesendet);
}

} // namespace
