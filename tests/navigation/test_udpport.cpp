// Two programs of one user on one UDP port, end to end with the real program:
// the one that binds the port first keeps every fix of the feed; a further
// start of the navigation on that port (here this test process) says so and
// reads nothing from it; once the program has ended, the port is free at once.
#include "quellentest.h"

#include "mapview/einstellungen.h"
#include "navigation/gpxspur.h"
#include "navigation/navanzeige.h"
#include "navigation/neuerfix.h"
#include "navigation/quellen.h"
#include "platform/ordner.h"
#include "tests/common/testutil.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QSettings>
#include <QThread>
#include <QUdpSocket>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Runs the event loop and this process's navigation tick until `fertig`
// holds; the bound is generous, for a busy machine.
template <class F>
bool warteBis(F fertig, int ms = testutil::kProzessGrenze)
{
    QElapsedTimer uhr;
    uhr.start();
    while (!fertig()) {
        if (uhr.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        navigation::navTick(nullptr);
        QThread::msleep(2);
    }
    return true;
}

// The complete track points of every recording in the tracks folder.
QMap<QString, int> punkte()
{
    QMap<QString, int> m;
    const QDir ordner(platform::ordner().Trackordner);
    for (const QString& name : ordner.entryList({"Tr*.gpx"}, QDir::Files)) {
        QFile f(ordner.filePath(name));
        m[name] = f.open(QIODevice::ReadOnly) ? int(f.readAll().count("</trkpt>")) : 0;
    }
    return m;
}

int summe(const QMap<QString, int>& m)
{
    int n = 0;
    for (int v : m)
        n += v;
    return n;
}

// Fix `i` of the feed, each in a ten-second slot of its own, so that every
// handled fix is a track point.
QByteArray fix(int i)
{
    const QByteArray minute = QByteArray::number(i / 6 % 60).rightJustified(2, '0');
    const QByteArray sekunde = QByteArray::number(i % 6 * 10).rightJustified(2, '0');
    const QByteArray breite = "50" + QByteArray::number(i % 60).rightJustified(2, '0') + ".000";
    return navtest::satz("GPRMC,10" + minute + sekunde + ",A," + breite + ",N,00800.000,E,6.0,90.0,010611,,") + "\r\n";
}

// A free port: the system's choice for a moment.
quint16 freierPort()
{
    QUdpSocket s;
    return s.bind(QHostAddress::AnyIPv4, 0, QAbstractSocket::DontShareAddress) ? s.localPort() : 0;
}

class UdpPort : public navtest::QuellenTest {
protected:
    void TearDown() override
    {
        QuellenTest::TearDown();
        if (programm) {
            programm->kill();
            programm->waitForFinished(testutil::kProzessGrenze);
        }
    }
    std::unique_ptr<QProcess> programm;
};

TEST_F(UdpPort, TheFirstProgramKeepsEveryFixAndAFurtherOneSaysSo)
{
    const quint16 port = freierPort();
    ASSERT_NE(port, 0);
    {
        QSettings s(QSettings::IniFormat, QSettings::UserScope, "Halvorix", "Pelagor");
        s.setValue("Com", 101);
        s.setValue("Udpport", port);
    }

    // The program binds the port; its recording shows that it has.
    programm = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    programm->setProcessEnvironment(env);
    programm->setProcessChannelMode(QProcess::MergedChannels);
    programm->start(testutil::programm("Pelagor"), {});
    ASSERT_TRUE(programm->waitForStarted(testutil::kProzessGrenze));
    ASSERT_TRUE(warteBis([&] { return punkte().size() == 1 || programm->state() != QProcess::Running; }))
        << programm->readAll().toStdString();
    ASSERT_EQ(programm->state(), QProcess::Running) << programm->readAll().toStdString();
    const QString seine = punkte().firstKey();

    // A further start of the navigation on the same port is told, in a box
    // naming the port, and does not start: no recording, no listener.
    Einst.Com = 101;
    Einst.Udpport = port;
    startnavigation();
    auto& q = navigation::NavQuellen::instanz();
    EXPECT_EQ(meldungen.size(), 1) << "nothing was said";
    const QString meldung = meldungen.value(0);
    EXPECT_TRUE(meldung.contains("UDP-Port " + QString::number(port))) << meldung.toStdString();
    EXPECT_TRUE(meldung.contains(QString::fromUtf8("ihn hält das Programm „Pelagor“ (Prozess %1).")
                                     .arg(programm->processId())))
        << meldung.toStdString();
    EXPECT_FALSE(q.udpAktiv());
    EXPECT_FALSE(navigation::gpxOffen());
    EXPECT_EQ(punkte().keys().join(' ').toStdString(), seine.toStdString());

    // The feed, from a new sending port per datagram and then from one
    // socket: every fix is the first program's. (A fix that went elsewhere
    // would be recorded here.)
    constexpr int Einzeln = 20, AusEinem = 10;
    QUdpSocket einer;
    for (int i = 0; i < Einzeln + AusEinem; ++i) {
        if (i < Einzeln) {
            QUdpSocket neu;
            ASSERT_GT(neu.writeDatagram(fix(i), QHostAddress::LocalHost, port), 0);
        } else {
            ASSERT_GT(einer.writeDatagram(fix(i), QHostAddress::LocalHost, port), 0);
        }
        ASSERT_TRUE(warteBis([&] { return summe(punkte()) == i + 1; }))
            << "fix " << i << " was not recorded: " << summe(punkte()) << " points";
    }
    const QMap<QString, int> bekommen = punkte();
    EXPECT_EQ(bekommen.value(seine), Einzeln + AusEinem) << "the first program's share of the feed";
    EXPECT_EQ(bekommen.size(), 1) << "the feed was split";

    // Once the program has ended (here killed), the port is free at once.
    programm->kill();
    ASSERT_TRUE(programm->waitForFinished(testutil::kProzessGrenze));
    meldungen.clear();
    startnavigation();
    EXPECT_TRUE(meldungen.isEmpty()) << meldungen.value(0).toStdString();
    ASSERT_TRUE(q.udpAktiv());
    EXPECT_EQ(q.udpPort(), port);
    ASSERT_GT(einer.writeDatagram(fix(Einzeln + AusEinem), QHostAddress::LocalHost, port), 0);
    EXPECT_TRUE(warteBis([&] { return summe(punkte()) == Einzeln + AusEinem + 1; }));
    EXPECT_EQ(punkte().value(seine), Einzeln + AusEinem);
}

} // namespace
