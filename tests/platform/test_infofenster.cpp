// The message window between processes: frames, checks, sending and posting
// from a second process (the infosend tool) and from a raw socket.
#include "platform/infofenster.h"
#include "tests/common/testutil.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalSocket>
#include <QProcess>

#include <atomic>
#include <thread>
#include <vector>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using namespace platform;

namespace {

// Runs the event loop until `done` or the time is up.
template <class F>
bool warteBis(F done, int ms = 5000)
{
    // Polls the condition while handling events in 20 ms slices, so an InfoServer on this thread
    // keeps accepting and answering connections while the test waits.
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // Checks once more after the loop, so a condition met during the last slice still counts as
    // success.
    return done();
}

// Runs infosend with `args` while this process keeps handling events.
int infosend(const QStringList& args)
{
    QProcess p;
    p.start(testutil::tool("infosend"), QStringList{"--warten", QString::number(testutil::kProzessGrenze)} + args);
    if (!p.waitForStarted(testutil::kProzessGrenze)) return -1;
    // Polling here instead of calling p.waitForFinished keeps this thread's event loop running, so
    // the server in this process can take infosend's connection and answer it.
    warteBis([&] { return p.state() == QProcess::NotRunning; }, testutil::kProzessGrenze);
    // -1 means the tool never started and -2 that it did not exit normally. Otherwise its own exit
    // code is returned, which the tests expect as 0 for accepted, 1 for nobody listening and 2 for
    // dropped.
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
}

// Writes raw bytes to the server from another thread; returns the answer byte or -1.
int rohSenden(const QString& titel, const QByteArray& bytes)
{
    // -2 means the thread is still working, -3 that no connection was made and -1 that no answer
    // byte came. Any other value is the answer byte itself.
    std::atomic<int> antwort{-2};
    // The socket's waitFor calls block, so they run on their own thread while the main thread
    // spins the event loop for the server.
    std::thread th([&] {
        QLocalSocket s;
        s.connectToServer(infoServerName(titel));
        if (!s.waitForConnected(testutil::kProzessGrenze)) { antwort = -3; return; }
        s.write(bytes);
        s.waitForBytesWritten(testutil::kProzessGrenze);
        if (s.waitForReadyRead(testutil::kProzessGrenze) && s.bytesAvailable() > 0) {
            char c = 0;
            s.read(&c, 1);
            antwort = c;
        } else {
            antwort = -1;
        }
    });
    warteBis([&] { return antwort != -2; }, testutil::kProzessGrenze);
    // If warteBis timed out, the join still waits until the thread's own timeouts have ended.
    th.join();
    return antwort;
}

struct Empfang {
    std::vector<InfoNachricht> nachrichten;
    InfoServer::Empfaenger empfaenger()
    {
        // The handler captures this, so an Empfang must outlive the server it is given to; the
        // tests declare it before the server for that reason.
        return [this](const InfoNachricht& n) {
            nachrichten.push_back(n);
            return true;
        };
    }
};

} // namespace

TEST(Infofenster, CaptionIsInfoAndTheProgramFilesBaseName)
{
    const std::pair<const char*, const char*> cases[] = {
        {"/usr/bin/Pelagor", "Info Pelagor"},
        {"/opt/pelagor/Pelagor.exe", "Info Pelagor"},
        {"Karte.exe", "Info Karte"},
        {"/home/u/bin/Karte", "Info Karte"}, // no extension: nothing cut off
        {"/opt/my.prog.bin", "Info my.prog"},
    };
    // The caption is "Info " plus the base name with only its last extension cut off, so
    // "/opt/my.prog.bin" gives "Info my.prog".
    for (auto [datei, titel] : cases) EXPECT_EQ(infoFensterTitel(datei), titel) << datei;
    // The socket is private to the user: runtime folder and user id in its name.
    const QString name = infoServerName("Info Pelagor");
    EXPECT_TRUE(name.contains(QString::number(getuid())));
    EXPECT_NE(name, infoServerName("Info Karte"));
}

TEST(Infofenster, FrameChecks)
{
    auto rahmen = [](int32_t m, int32_t w, int32_t l) { return infoRahmen({m, w, l}); };
    struct Case {
        QByteArray bytes;
        bool gueltig;
        const char* was;
    };
    // Every frame is three 32-bit values, so 12 bytes exactly; 11 or 13 bytes fail however valid
    // their content.
    const Case cases[] = {
        {rahmen(0x8190, 99, 0), true, "bring to front"},
        {rahmen(0x8190, 102, 0), true, "unknown code is the handler's matter"},
        {rahmen(0x8191, 54500000, 10250000), true, "position"},
        {rahmen(0x8191, -90000000, -180000000), true, "south-west limits"},
        {rahmen(0x8191, 90000000, 180000000), true, "north-east limits"},
        {rahmen(0x8191, 90000001, 0), false, "latitude beyond 90"},
        {rahmen(0x8191, 0, -180000001), false, "longitude beyond -180"},
        {rahmen(0x8192, 0, 0), false, "unknown message"},
        {rahmen(0x0012, 0, 0), false, "quit message of the download program"},
        {rahmen(0x8190, 99, 0).left(11), false, "short"},
        {rahmen(0x8190, 99, 0) + QByteArray(1, '\0'), false, "long"},
    };
    for (const Case& k : cases) {
        InfoNachricht n;
        EXPECT_EQ(pruefeInfoRahmen(k.bytes, n), k.gueltig) << k.was;
    }
    // Little-endian on the wire.
    const QByteArray b = rahmen(0x8191, -33900000, 1);
    // Each value is written as four little-endian bytes: 0x8191 becomes 91 81 00 00, -33900000
    // (0xFDFABA20) becomes 20 ba fa fd, and 1 becomes 01 00 00 00.
    EXPECT_EQ(b.toHex(), QByteArray("9181000020bafafd01000000"));
    InfoNachricht n;
    ASSERT_TRUE(pruefeInfoRahmen(b, n));
    EXPECT_EQ(n.wParam, -33900000);
}

TEST(Infofenster, SecondProcessSendsAndPosts)
{
    const QString titel = "Info PelagorTest1";
    Empfang e;
    InfoServer server;
    ASSERT_TRUE(server.starte(titel, e.empfaenger()));

    // A plain send waits for the receiver's answer, so the message is already stored when infosend
    // returns.
    EXPECT_EQ(infosend({"--titel", titel, "0x8191", "54500000", "10250000"}), 0);
    ASSERT_EQ(e.nachrichten.size(), 1u);
    EXPECT_EQ(e.nachrichten[0].nachricht, WM_INFOPOSITION);
    EXPECT_EQ(e.nachrichten[0].wParam, 54500000);
    EXPECT_EQ(e.nachrichten[0].lParam, 10250000);

    EXPECT_EQ(infosend({"--titel", titel, "--post", "0x8190", "100"}), 0);
    // With --post the tool does not wait for handling, so the test waits until the second message
    // arrives.
    ASSERT_TRUE(warteBis([&] { return e.nachrichten.size() == 2; }));
    EXPECT_EQ(e.nachrichten[1].nachricht, WM_INFOBEFEHL);
    EXPECT_EQ(e.nachrichten[1].wParam, INFO_AKTUALISIEREN);

    // Out of range: dropped by the receiver, the sender learns it.
    EXPECT_EQ(infosend({"--titel", titel, "0x8191", "91000000", "0"}), 2);
    EXPECT_EQ(infosend({"--titel", titel, "0x8199", "1"}), 2);
    EXPECT_EQ(e.nachrichten.size(), 2u);
    // The two refused frames are counted by the server but never reach the handler.
    EXPECT_EQ(server.verworfen(), 2);

    // Nobody listens under another caption.
    EXPECT_EQ(infosend({"--titel", "Info Niemand", "0x8190", "99"}), 1);
    EXPECT_FALSE(infoFensterLaeuft("Info Niemand"));
    EXPECT_EQ(infosend({"--titel", titel, "0x8191", "1"}), 2);
}

TEST(Infofenster, RawFramesOfWrongLengthAreDropped)
{
    const QString titel = "Info PelagorTest2";
    Empfang e;
    InfoServer server;
    ASSERT_TRUE(server.starte(titel, e.empfaenger()));
    // An accepted frame is answered with the byte 1.
    EXPECT_EQ(rohSenden(titel, infoRahmen({WM_INFOBEFEHL, INFO_VORNE, 0})), 1);
    // A 16-byte write is answered with 0, and it is one of the two frames counted as dropped.
    EXPECT_EQ(rohSenden(titel, infoRahmen({WM_INFOBEFEHL, INFO_VORNE, 0}) + "xxxx"), 0);
    // A short frame: no answer; dropped when the time for it has passed.
    EXPECT_EQ(rohSenden(titel, QByteArray(8, '\1')), -1);
    EXPECT_TRUE(warteBis([&] { return server.verworfen() == 2; }));
    EXPECT_EQ(e.nachrichten.size(), 1u);
}

TEST(Infofenster, SocketLeftByAnEndedProgramIsReplacedALiveOneIsNot)
{
    const QString titel = "Info PelagorTest3";
    const QString name = infoServerName(titel);
    // A socket file nobody listens on, as a crashed program leaves it.
    {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        ASSERT_GE(fd, 0);
        sockaddr_un a{};
        a.sun_family = AF_UNIX;
        const QByteArray p = QFile::encodeName(name);
        ASSERT_LT(size_t(p.size()), sizeof(a.sun_path));
        std::memcpy(a.sun_path, p.constData(), size_t(p.size()));
        // Binding without listen and then closing leaves a socket file that refuses connections,
        // as a crashed program would leave it.
        ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof(a)), 0);
        ::close(fd);
    }
    ASSERT_TRUE(QFile::exists(name));
    Empfang e;
    InfoServer erster;
    // The first server replaces the dead socket file and starts with an empty reason.
    ASSERT_TRUE(erster.starte(titel, e.empfaenger()));
    EXPECT_TRUE(infoFensterLaeuft(titel));
    EXPECT_TRUE(erster.grund().isEmpty());
    InfoServer zweiter;
    // A second server under the same caption fails while the first one listens, and the first one
    // keeps answering afterwards.
    EXPECT_FALSE(zweiter.starte(titel, e.empfaenger()));
    EXPECT_TRUE(zweiter.grund().contains("andere laufende Instanz")) << zweiter.grund().toStdString();
    EXPECT_TRUE(erster.laeuft());
    EXPECT_EQ(rohSenden(titel, infoRahmen({WM_INFOBEFEHL, INFO_VORNE, 0})), 1);
}
