// The position sources with real peers: UDP datagrams on loopback, a
// pseudo-terminal as the serial port, a position file.
#include "quellentest.h"

#include "mapview/einstellungen.h"
#include "navigation/gpxspur.h"
#include "navigation/navanzeige.h"
#include "navigation/neuerfix.h"
#include "navigation/quellen.h"
#include "platform/ordner.h"
#include "tests/common/testutil.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <QUdpSocket>
#include <gtest/gtest.h>
#include <atomic>
#include <thread>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <pty.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {


// Runs the event loop until `fertig` holds. The datagrams, the pseudo-
// terminal and the position file come from outside the event loop, from the
// system, which a busy machine may hold back for long: the wait is bounded
// as every wait for another process is.
template <class F>
bool warte(F fertig)
{
    QElapsedTimer t;
    t.start();
    while (!fertig()) {
        if (t.elapsed() > testutil::kProzessGrenze)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(1);
    }
    return true;
}

struct Punkt {
    QString zeit;
    double lat, lon;
};

QList<Punkt> gpxPunkte(const QString& datei)
{
    QFile f(datei);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << datei.toStdString();
    const QString text = QString::fromUtf8(f.readAll());
    static const QRegularExpression re("<trkpt lat=\"([^\"]+)\" lon=\"([^\"]+)\">\\s*<time>([^<]+)</time>");
    QList<Punkt> p;
    for (auto it = re.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        p << Punkt{m.captured(3), m.captured(1).toDouble(), m.captured(2).toDouble()};
    }
    return p;
}

QList<QByteArray> logZeilen(const QString& pfad)
{
    QFile f(pfad);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    QList<QByteArray> z;
    for (QByteArray l : f.readAll().split('\n')) {
        l = l.trimmed();
        if (!l.isEmpty())
            z << l + "\r\n";
    }
    return z;
}

class Quellen : public navtest::QuellenTest {
protected:
    static QStringList aufnahmen()
    {
        return QDir(platform::ordner().Trackordner).entryList({"*.gpx"}, QDir::Files);
    }
    // Hands the log to `senden` line by line; after each line a timer tick
    // handles what the parser took.
    template <class F>
    void speise(const QList<QByteArray>& zeilen, F senden)
    {
        auto& q = navigation::NavQuellen::instanz();
        for (const QByteArray& z : zeilen) {
            const quint64 vorher = q.zeilenGesamt();
            senden(z);
            ASSERT_TRUE(warte([&] {
                navigation::navTick(nullptr);
                return q.zeilenGesamt() > vorher;
            })) << z.toStdString();
        }
    }
};

TEST_F(Quellen, UdpDatagramsMoveTheOwnShip)
{
    // port 0: the system picks a free port and the feed keeps it bound
    Einst.Com = 101;
    Einst.Udpport = 0;
    startnavigation();
    ASSERT_TRUE(meldungen.isEmpty()) << meldungen.join("; ").toStdString();
    ASSERT_TRUE(navigation::NavQuellen::instanz().udpAktiv());
    const quint16 port = navigation::NavQuellen::instanz().udpPort();
    ASSERT_NE(port, 0);

    // One datagram with several sentences: none is lost.
    QUdpSocket sender;
    const QByteArray d = navtest::satz("GPVTG,054.7,T,034.4,M,005.5,N,010.2,K") + "\r\n" +
                         navtest::satz("GPGGA,101010,5000.000,N,00800.000,E,1,08,0.9,545.4,M,46.9,M,,") + "\r\n" +
                         navtest::satz("GPRMC,101011,A,5001.000,N,00801.000,E,6.0,90.0,010611,,") + "\r\n";
    const quint64 vorher = navigation::NavQuellen::instanz().zeilenGesamt();
    sender.writeDatagram(d, QHostAddress::LocalHost, port);
    ASSERT_TRUE(warte([&] { return navigation::NavQuellen::instanz().zeilenGesamt() >= vorher + 3; }));
    EXPECT_NEAR(Schiff.Hochwertsh, 50 + 1.0 / 60, 1e-9);
    EXPECT_NEAR(Schiff.Rechtswertsh, 8 + 1.0 / 60, 1e-9);
    EXPECT_EQ(Schiff.GpsSekunde, 11);
    EXPECT_TRUE(Schiff.NeuePosition);
    navigation::navTick(nullptr);
    EXPECT_FALSE(Schiff.NeuePosition);
    EXPECT_EQ(Schiff.LetzteSekunde, 11);

    stopnavigation();
    EXPECT_FALSE(navigation::NavQuellen::instanz().udpAktiv());
}

// Datagrams that come faster than they can be handled: the program's other
// work (timers, the window, the message channel) keeps its turns, and every
// datagram that was received is still read.
TEST_F(Quellen, UdpFloodLeavesTheEventLoopItsTurns)
{
    Einst.Com = 101;
    Einst.Udpport = 0;
    startnavigation();
    auto& q = navigation::NavQuellen::instanz();
    ASSERT_TRUE(q.udpAktiv());
    const quint16 port = q.udpPort();

    // A backlog of many turns' worth queues up while the program is busy
    // (here: not running its event loop). It is bounded by what the system
    // lets the socket hold, so the test asks for as much as surely fits.
    const int probe = ::socket(AF_INET, SOCK_DGRAM, 0);
    const int wunsch = 4 << 20;
    ::setsockopt(probe, SOL_SOCKET, SO_RCVBUF, &wunsch, sizeof wunsch);
    int puffer = 0;
    socklen_t laenge = sizeof puffer;
    ::getsockopt(probe, SOL_SOCKET, SO_RCVBUF, &puffer, &laenge);
    ::close(probe);
    const int gesendet = std::min(2000, puffer / 1500); // a small datagram takes well under 1.5 kB of the buffer
    if (gesendet < 600)
        GTEST_SKIP() << "the system's receive buffers hold too little for a backlog (" << puffer << " bytes)";

    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in ziel{};
    ziel.sin_family = AF_INET;
    ziel.sin_port = htons(port);
    ziel.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const QByteArray d = navtest::satz("GPRMC,101011,A,5001.000,N,00801.000,E,6.0,90.0,010611,,") + "\r\n";
    for (int i = 0; i < gesendet; ++i)
        ASSERT_EQ(::sendto(fd, d.constData(), size_t(d.size()), 0, reinterpret_cast<sockaddr*>(&ziel), sizeof ziel), d.size());
    ::close(fd);

    // A timer of the program's own takes its turn each time the event loop
    // comes round; it notes how many sentences were read between two turns.
    const quint64 vorher = q.zeilenGesamt();
    quint64 zuletzt = vorher, groessterSchritt = 0;
    int runden = 0;
    QTimer runde;
    runde.setInterval(0);
    QObject::connect(&runde, &QTimer::timeout, [&] {
        const quint64 jetzt = q.zeilenGesamt();
        groessterSchritt = std::max(groessterSchritt, jetzt - zuletzt);
        zuletzt = jetzt;
        ++runden;
    });
    runde.start();
    // every datagram of the backlog is read, none twice
    EXPECT_TRUE(warte([&] { return q.zeilenGesamt() >= vorher + quint64(gesendet); }))
        << q.zeilenGesamt() - vorher << " of " << gesendet;
    runde.stop();
    EXPECT_EQ(q.zeilenGesamt() - vorher, quint64(gesendet));
    // one turn reads a share of the backlog, never all of it: the timer came
    // round several times while it was read (one turn may hold both the
    // socket's announcement and the continuation of the last share)
    EXPECT_LE(groessterSchritt, 2 * 256u);
    // so the backlog took as many turns as shares of at most that size
    // cover it (what came after the last turn counted as one more)
    EXPECT_GE((runden + 1) * 2 * 256, gesendet) << runden << " turns";
    EXPECT_TRUE(q.udpAktiv());
    EXPECT_NEAR(Schiff.Hochwertsh, 50 + 1.0 / 60, 1e-9);
}

// The program's own message box, before any test replaces it.
const navigation::Meldung standardMeldung = navigation::meldungsfunktion();

// A track that cannot be written (a full disk) is told without holding the
// feed: the fixes go on reaching the ship while the message stands, and the
// first fix after room has come back is recorded with the message still up.
// The fixes are handled by a timer as in the program, through its event loop.
TEST_F(Quellen, AFullDiskNeverHoldsTheFeedOrTheRecording)
{
    navigation::meldungsfunktion() = standardMeldung;
    // A modal box would hold everything until it is answered: it is noted and
    // closed, so that the test ends in any case.
    bool modal = false;
    QTimer wache;
    wache.setInterval(20);
    QObject::connect(&wache, &QTimer::timeout, [&] {
        if (QWidget* w = QApplication::activeModalWidget()) {
            modal = true;
            w->close();
        }
    });
    wache.start();

    Einst.Com = 101;
    Einst.Udpport = 0;
    startnavigation();
    auto& q = navigation::NavQuellen::instanz();
    ASSERT_TRUE(q.udpAktiv());
    ASSERT_TRUE(navigation::gpxOffen());
    const QString datei = GpxTrackdatei;
    QTimer takt; // the map window's navigation timer
    takt.setInterval(25);
    QObject::connect(&takt, &QTimer::timeout, [&takt] { navigation::navTick(&takt); });
    takt.start();

    QUdpSocket sender;
    auto fix = [&](int sekunde, int minute) {
        const QByteArray zeit = "1010" + QByteArray::number(sekunde).rightJustified(2, '0');
        const QByteArray breite = "50" + QByteArray::number(minute).rightJustified(2, '0') + ".000";
        sender.writeDatagram(navtest::satz("GPRMC," + zeit + ",A," + breite + ",N,00800.000,E,6.0,90.0,010611,,") + "\r\n",
                             QHostAddress::LocalHost, q.udpPort());
        return warte([&] { return Schiff.LetzteSekunde == sekunde; });
    };
    auto box = [] { return qobject_cast<QWidget*>(navigation::objekt("Hinweismeldung")); };
    auto punkte = [&] { return gpxPunkte(datei).size(); };

    ASSERT_TRUE(fix(0, 0));
    ASSERT_EQ(punkte(), 1);
    {
        testutil::Dateigrenze voll(QFileInfo(datei).size() + 40);
        ASSERT_TRUE(fix(10, 1)) << "the fix after the failed write was held";
        EXPECT_NEAR(Schiff.Hochwertsh, 50 + 1.0 / 60, 1e-9);
        EXPECT_TRUE(warte([&] { return box() && box()->isVisible(); }));
        EXPECT_FALSE(modal) << "a modal message held the feed";
        ASSERT_TRUE(fix(20, 2)) << "the fixes were held while the message stood";
        EXPECT_NEAR(Schiff.Hochwertsh, 50 + 2.0 / 60, 1e-9);
        EXPECT_EQ(punkte(), 1);
    }
    ASSERT_TRUE(fix(30, 3));
    EXPECT_EQ(punkte(), 4) << "the fixes held while the disk was full and the first after room came back";
    ASSERT_TRUE(box());
    EXPECT_TRUE(box()->isVisible()) << "the message should still stand";
    EXPECT_FALSE(box()->isModal());
    EXPECT_TRUE(box()->property("text").toString().contains(QString::fromUtf8("Spuraufzeichnung")));
    EXPECT_FALSE(modal) << "a modal message held the feed";
    // more messages while one stands are not stacked on it
    for (int i = 0; i < 50; ++i)
        navigation::meldungOhneWarten("noch einmal");
    QCoreApplication::processEvents();
    int boxen = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        boxen += w->isVisible() && w->inherits("QMessageBox");
    EXPECT_EQ(boxen, 1);
    box()->close();
    takt.stop();
}

// A disk full as the recording starts (its header finds no room): once room
// has come back, the fixes held meanwhile and the later ones are recorded, in
// a file with its header.
TEST_F(Quellen, AFullDiskAtTheStartIsRecordedOnceThereIsRoom)
{
    QStringList hinweise;
    struct Zurueck {
        navigation::Meldung alt = navigation::hinweisfunktion();
        ~Zurueck() { navigation::hinweisfunktion() = alt; }
    } zurueck;
    navigation::hinweisfunktion() = [&](const QString& m) { hinweise << m; };
    Einst.Com = 101;
    Einst.Udpport = 0;
    auto& q = navigation::NavQuellen::instanz();
    QUdpSocket sender;
    auto fix = [&](int sekunde) {
        const QByteArray zeit = "1010" + QByteArray::number(sekunde).rightJustified(2, '0');
        sender.writeDatagram(navtest::satz("GPRMC," + zeit + ",A,5000.000,N,00800.000,E,6.0,90.0,010611,,") + "\r\n",
                             QHostAddress::LocalHost, q.udpPort());
        // bounded by the fix's arrival, as every wait for another process
        QElapsedTimer uhr;
        uhr.start();
        while (Schiff.LetzteSekunde != sekunde && uhr.elapsed() < testutil::kProzessGrenze) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            navigation::navTick(nullptr);
            QThread::msleep(1);
        }
        return Schiff.LetzteSekunde == sekunde;
    };
    {
        testutil::Dateigrenze voll(100);
        startnavigation();
        ASSERT_TRUE(q.udpAktiv());
        EXPECT_TRUE(navigation::gpxOffen());
        ASSERT_TRUE(fix(0));
        ASSERT_TRUE(fix(10));
        EXPECT_TRUE(aufnahmen().isEmpty());
    }
    ASSERT_TRUE(fix(20));
    ASSERT_TRUE(fix(30));
    ASSERT_EQ(aufnahmen().size(), 1) << "nothing was recorded after room came back";
    const QString datei = platform::ordner().Trackordner + aufnahmen()[0];
    stopnavigation();
    QFile f(datei);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray inhalt = f.readAll();
    EXPECT_TRUE(inhalt.startsWith("<?xml"));
    EXPECT_TRUE(inhalt.endsWith("</gpx>"));
    const QList<Punkt> p = gpxPunkte(datei);
    ASSERT_EQ(p.size(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(p[i].zeit, QString::asprintf("2011-06-01T10:10:%d0Z", i));
    QCoreApplication::processEvents();
    EXPECT_EQ(hinweise.size(), 1);
}

TEST_F(Quellen, UdpPortInUseIsReportedAndNothingStarts)
{
    QUdpSocket besetzt;
    ASSERT_TRUE(besetzt.bind(QHostAddress::AnyIPv4, 0, QAbstractSocket::DontShareAddress));
    Einst.Com = 101;
    Einst.Udpport = besetzt.localPort();
    startnavigation();
    ASSERT_EQ(meldungen.size(), 1);
    EXPECT_TRUE(meldungen[0].contains(QString::number(besetzt.localPort())));
    EXPECT_FALSE(navigation::NavQuellen::instanz().udpAktiv());
    EXPECT_TRUE(aufnahmen().isEmpty());
}

TEST_F(Quellen, SerialPortThatCannotOpen)
{
    const struct {
        int com;
        QString geraet, meldung;
    } faelle[] = {
        {5, "/dev/pelagor-gibt-es-nicht", "COM-Fehler /dev/pelagor-gibt-es-nicht"},
        {99, "", "COM-Fehler COM99"},
    };
    for (const auto& f : faelle) {
        meldungen.clear();
        Einst.Com = f.com;
        Einst.ComGeraet = f.geraet;
        startnavigation();
        EXPECT_EQ(meldungen, QStringList{f.meldung});
        EXPECT_EQ(Einst.Com, 0);
        EXPECT_TRUE(aufnahmen().isEmpty());
    }
}

TEST_F(Quellen, OffStartsNothing)
{
    Einst.Com = 0;
    startnavigation();
    EXPECT_TRUE(meldungen.isEmpty());
    EXPECT_TRUE(aufnahmen().isEmpty());
    EXPECT_FALSE(navigation::gpxOffen());
}

TEST_F(Quellen, PositionFileFollowsItsFirstLine)
{
    QTemporaryDir dir;
    const QString datei = dir.path() + "/pos.txt";
    auto schreibe = [&](const QByteArray& erste) {
        QFile f(datei);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(erste + "\r\n" + navtest::satz("GPRMC,000000,A,0100.000,S,00100.000,W,0,0,010101,,") + "\r\n");
    };
    Einst.Com = 102;
    Einst.Navdat = datei;
    startnavigation();
    navigation::navTick(nullptr); // no file yet: nothing happens
    EXPECT_EQ(Schiff.Hochwertsh, 11.0);

    schreibe(navtest::satz("GPRMC,120001,A,5400.000,N,01000.000,E,5.0,45.0,230324,,"));
    navigation::navTick(nullptr);
    EXPECT_NEAR(Schiff.Hochwertsh, 54.0, 1e-12);
    EXPECT_EQ(Schiff.LetzteSekunde, 1);
    EXPECT_FALSE(Schiff.NeuePosition);

    // The same line again: the fix waits (same GPS second), nothing is handled.
    navigation::navTick(nullptr);
    EXPECT_TRUE(Schiff.NeuePosition);

    schreibe(navtest::satz("GPRMC,120002,A,5400.500,N,01000.000,E,5.0,45.0,230324,,"));
    navigation::navTick(nullptr);
    EXPECT_NEAR(Schiff.Hochwertsh, 54.0 + 0.5 / 60, 1e-12);
    EXPECT_EQ(Schiff.LetzteSekunde, 2);
    EXPECT_FALSE(Schiff.NeuePosition);
}

TEST_F(Quellen, PositionFileThatCannotBeOpenedSlowsTheTimer)
{
    QTemporaryDir dir; // exists, but cannot be read as a file
    Einst.Com = 102;
    Einst.Navdat = dir.path();
    startnavigation();
    QTimer timer;
    timer.setInterval(125);
    navigation::navTick(&timer);
    EXPECT_GE(timer.interval(), 100);
    EXPECT_LE(timer.interval(), 149);
    EXPECT_TRUE(meldungen.isEmpty());
    timer.stop();
}

TEST_F(Quellen, SimulatorWindowFollowsTheSource)
{
    QWidget simulator;
    simulator.setObjectName("SimulForm");
    navigation::vergissControls();
    Einst.Com = 103;
    startnavigation();
    EXPECT_TRUE(simulator.isVisible());
    EXPECT_TRUE(navigation::gpxOffen()); // the simulator's fixes are recorded too
    stopnavigation();
    EXPECT_FALSE(simulator.isVisible());
    EXPECT_FALSE(navigation::gpxOffen());
    navigation::vergissControls();
}

// A receiver log through a source; returns the points of its recording.
class Empfaengerlog : public Quellen {
protected:
    QList<Punkt> aufzeichnen(const std::function<void(const QList<QByteArray>&)>& lauf, bool ohneAis = false)
    {
        QList<QByteArray> zeilen = logZeilen(testutil::testdata("nmea/gpsd/saab-r4.log"));
        if (ohneAis)
            zeilen.removeIf([](const QByteArray& z) { return z.startsWith('!'); });
        lauf(zeilen);
        const QString datei = GpxTrackdatei;
        stopnavigation();
        return gpxPunkte(datei);
    }
};

TEST_F(Empfaengerlog, UdpRecordingEqualsGpsdFixes)
{
    REQUIRE_TESTDATA("nmea/gpsd/saab-r4.log.chk");
    Einst.Com = 101;
    Einst.Udpport = 0; // the system picks a free port
    const QList<Punkt> punkte = aufzeichnen([&](const QList<QByteArray>& zeilen) {
        startnavigation();
        ASSERT_TRUE(navigation::gpxOffen());
        const quint16 port = navigation::NavQuellen::instanz().udpPort();
        QUdpSocket sender;
        speise(zeilen, [&](const QByteArray& z) { sender.writeDatagram(z, QHostAddress::LocalHost, port); });
    }, true); // gpsd's position reports come from the NMEA sentences; AIS own-ship reports carry only the second
    ASSERT_GE(punkte.size(), 2);

    // Every point is a fix that gpsd decoded at that time of day.
    QFile chk(testutil::testdata("nmea/gpsd/saab-r4.log.chk"));
    ASSERT_TRUE(chk.open(QIODevice::ReadOnly));
    QMap<QString, QJsonObject> tpv; // hh:mm:ss -> report with a position
    for (const QByteArray& z : chk.readAll().split('\n')) {
        const QJsonObject o = QJsonDocument::fromJson(z).object();
        if (o.value("class") == "TPV" && o.contains("lat"))
            tpv.insert(o.value("time").toString().mid(11, 8), o);
    }
    for (int i = 0; i < punkte.size(); ++i) {
        const Punkt& p = punkte[i];
        ASSERT_TRUE(tpv.contains(p.zeit.mid(11, 8))) << p.zeit.toStdString();
        const QJsonObject& o = tpv[p.zeit.mid(11, 8)];
        EXPECT_NEAR(p.lat, o.value("lat").toDouble(), 1.8e-6) << p.zeit.toStdString();
        EXPECT_NEAR(p.lon, o.value("lon").toDouble(), 1.8e-6) << p.zeit.toStdString();
        if (i > 0) { // the first fix (a GGA) comes before any date in the log
            EXPECT_EQ(p.zeit.left(10), o.value("time").toString().left(10));
        }
    }
    // One point per ten-second slot.
    for (int i = 1; i < punkte.size(); ++i)
        EXPECT_NE(punkte[i].zeit.mid(17, 1), punkte[i - 1].zeit.mid(17, 1));
}

TEST_F(Empfaengerlog, SerialPseudoTerminalGivesTheSameFixes)
{
    REQUIRE_TESTDATA("nmea/gpsd/saab-r4.log");
    int master = -1, slave = -1;
    char name[256] = {};
    ASSERT_EQ(openpty(&master, &slave, name, nullptr, nullptr), 0);

    Einst.Com = 1;
    Einst.ComGeraet = QString::fromLocal8Bit(name);
    Einst.Baud = 4800;
    const QList<Punkt> seriell = aufzeichnen([&](const QList<QByteArray>& zeilen) {
        startnavigation();
        ASSERT_TRUE(meldungen.isEmpty()) << meldungen.join("; ").toStdString();
        ASSERT_TRUE(navigation::NavQuellen::instanz().seriellOffen());
        // The first partial line after opening is never a sentence.
        speise({"\r\n"}, [&](const QByteArray& z) { ASSERT_EQ(::write(master, z.constData(), z.size()), z.size()); });
        speise(zeilen, [&](const QByteArray& z) { ASSERT_EQ(::write(master, z.constData(), z.size()), z.size()); });
    });
    ::close(slave);
    ::close(master);

    Einst = TEinstellungen{};
    navtest::schiffZuruecksetzen();
    Einst.Com = 101;
    Einst.Udpport = 0;
    const QList<Punkt> udp = aufzeichnen([&](const QList<QByteArray>& zeilen) {
        startnavigation();
        const quint16 port = navigation::NavQuellen::instanz().udpPort();
        QUdpSocket sender;
        speise(zeilen, [&](const QByteArray& z) { sender.writeDatagram(z, QHostAddress::LocalHost, port); });
    });
    ASSERT_GE(seriell.size(), 2);
    ASSERT_EQ(seriell.size(), udp.size());
    for (int i = 0; i < udp.size(); ++i) {
        EXPECT_EQ(seriell[i].zeit.mid(11), udp[i].zeit.mid(11));
        EXPECT_EQ(seriell[i].lat, udp[i].lat);
        EXPECT_EQ(seriell[i].lon, udp[i].lon);
    }
}

} // namespace
