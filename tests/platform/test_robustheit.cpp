// Platform pieces that face other programs and other users: the message
// channel's socket folder and its idle connections, the rule for opening
// links, and dates read from broken records.
#include "tests/common/testutil.h"
#include "platform/datumzeit.h"
#include "platform/infofenster.h"
#include "platform/sicheroeffnen.h"
#include "platform/ressourcen.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <atomic>
#include <cmath>
#include <limits>
#include <thread>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

using namespace platform;

namespace {

template <class F>
bool warteBis(F done, int ms = 5000)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

// Points the runtime folder somewhere else for one test.
struct Laufzeitordner {
    QByteArray alt;
    explicit Laufzeitordner(const QString& neu) : alt(qgetenv("XDG_RUNTIME_DIR"))
    {
        QDir().mkpath(neu);
        QFile::setPermissions(neu, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(neu));
    }
    ~Laufzeitordner() { qputenv("XDG_RUNTIME_DIR", alt); }
};

bool nurEigenerOrdner(const QString& socketPfad)
{
    struct stat st {};
    const QByteArray o = QFile::encodeName(QFileInfo(socketPfad).absolutePath());
    return ::lstat(o.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid() && (st.st_mode & 022) == 0;
}

TEST(Nachrichtenkanal, SocketAlwaysLiesInAFolderOnlyTheUserCanWrite)
{
    QTemporaryDir tmp;
    const QString titel = QStringLiteral("Info Pelagor");
    // a short runtime folder: the readable name in it
    {
        Laufzeitordner l(tmp.path() + "/r");
        const QString n = infoServerName(titel);
        EXPECT_TRUE(n.startsWith(tmp.path() + "/r/")) << n.toStdString();
        EXPECT_TRUE(n.contains("Info_Pelagor"));
        EXPECT_TRUE(nurEigenerOrdner(n));
    }
    // runtime folders too long for the name, and too long for any name:
    // never a bare name (Qt would put it into the shared temp folder)
    for (int laenge : {70, 120}) {
        Laufzeitordner l(tmp.path() + "/" + QString(laenge, 'l'));
        const QString n = infoServerName(titel);
        ASSERT_FALSE(n.isEmpty());
        EXPECT_TRUE(n.startsWith('/')) << n.toStdString();
        EXPECT_LE(QFile::encodeName(n).size(), 100) << n.toStdString();
        EXPECT_TRUE(nurEigenerOrdner(n)) << n.toStdString();
        // and a server listens and answers there
        InfoServer s;
        int empfangen = 0;
        ASSERT_TRUE(s.starte(titel, [&](const InfoNachricht&) { ++empfangen; return true; }));
        std::atomic<int> erg{-1};
        std::thread th([&] { erg = int(sendeInfo(titel, {WM_INFOBEFEHL, INFO_VORNE, 0})); });
        warteBis([&] { return erg >= 0; });
        th.join();
        EXPECT_EQ(erg, int(InfoErgebnis::Angenommen)) << laenge;
        EXPECT_EQ(empfangen, 1);
    }
}

TEST(Nachrichtenkanal, FolderOfAnotherOwnerOrWritableByOthersIsNotUsed)
{
    QTemporaryDir tmp;
    Laufzeitordner l(tmp.path() + "/r");
    // a runtime folder others can write: not used
    ASSERT_EQ(::chmod(QFile::encodeName(tmp.path() + "/r").constData(), 0777), 0);
    // (Qt may take the folder back to 0700 itself; either way the socket's
    // folder is one only this user can write)
    const QString n = infoServerName(QStringLiteral("Info Pelagor"));
    EXPECT_TRUE(n.isEmpty() || nurEigenerOrdner(n)) << n.toStdString();
}

TEST(Nachrichtenkanal, ARefusedSocketFolderIsNamedWithItsReason)
{
    QTemporaryDir tmp;
    const QString offen = tmp.path() + "/offen";
    QDir().mkpath(offen);
    ASSERT_EQ(::chmod(QFile::encodeName(offen).constData(), 0777), 0);
    const QString datei = tmp.path() + "/datei";
    QFile(datei).open(QIODevice::WriteOnly);
    const QString eigen = tmp.path() + "/eigen";
    QDir().mkpath(eigen);
    ASSERT_TRUE(QFile::link(eigen, tmp.path() + "/link"));
    const QString fremd = tmp.path() + "/fremd";
    QDir().mkpath(fremd);
    QFile::setPermissions(fremd, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const bool fremdMoeglich = ::chown(QFile::encodeName(fremd).constData(), 65534, 65534) == 0;

    struct Fall {
        QString ordner;
        const char* grund; // empty: accepted
    };
    const Fall faelle[] = {
        {offen, "für andere Benutzer beschreibbar"},
        {datei, "kein Ordner"},
        {tmp.path() + "/link", "Verknüpfung"},
        {tmp.path() + "/neu", ""},
        {tmp.path() + "/fehlt/tiefer", "lässt sich nicht anlegen"},
        {fremd, "gehört einem anderen Benutzer"},
    };
    for (const Fall& f : faelle) {
        if (f.ordner == fremd && !fremdMoeglich)
            continue; // only root can give a folder away
        QString grund;
        const QString erg = privaterOrdner(f.ordner, &grund);
        if (!*f.grund) {
            EXPECT_EQ(erg, f.ordner);
            continue;
        }
        EXPECT_TRUE(erg.isEmpty()) << f.ordner.toStdString();
        EXPECT_TRUE(grund.contains(f.ordner)) << grund.toStdString();
        EXPECT_TRUE(grund.contains(QString::fromUtf8(f.grund))) << grund.toStdString();
    }
}

// A process of the same user that keeps opening connections and sends
// nothing: senders that write at once are still answered, even when more
// idle connections than the server keeps came just before them.
TEST(Nachrichtenkanal, IdleConnectionsDoNotShutOutSenders)
{
    const QString titel = QStringLiteral("Info PelagorLeerlauf");
    InfoServer s;
    int empfangen = 0;
    ASSERT_TRUE(s.starte(titel, [&](const InfoNachricht&) { ++empfangen; return true; }));

    std::atomic<int> beantwortet{0}, fertig{0};
    std::thread sender([&] {
        std::vector<std::unique_ptr<QLocalSocket>> offen;
        for (int i = 0; i < 12; ++i) {
            for (int k = 0; k < 20; ++k) { // more than the server keeps waiting at once
                auto leer = std::make_unique<QLocalSocket>();
                leer->connectToServer(infoServerName(titel));
                leer->waitForConnected(2000);
                offen.push_back(std::move(leer));
            }
            if (sendeInfo(titel, {WM_INFOBEFEHL, INFO_VORNE, 0}) == InfoErgebnis::Angenommen) ++beantwortet;
        }
        fertig = 1;
    });
    warteBis([&] { return fertig == 1; }, testutil::kProzessGrenze);
    sender.join();
    EXPECT_EQ(beantwortet, 12);
    EXPECT_EQ(empfangen, 12);
}

// The program is busy (a long redraw) until after a connection's time to
// bring its frame is up, and the frame arrived in time meanwhile: it is
// answered, not dropped as an idle connection when the program comes back.
TEST(Nachrichtenkanal, FrameThatArrivedWhileTheProgramWasBusyIsAnswered)
{
    const QString titel = QStringLiteral("Info PelagorBeschaeftigt");
    InfoServer s;
    s.setzeRahmenFrist(-1); // the time is up when the test says so
    int empfangen = 0;
    ASSERT_TRUE(s.starte(titel, [&](const InfoNachricht&) { ++empfangen; return true; }));
    for (int versuch = 0; versuch < 3; ++versuch) {
        std::atomic<int> antwort{-2};
        std::atomic<bool> verbunden{false}, senden{false}, geschrieben{false};
        std::thread sender([&] {
            QLocalSocket k;
            k.connectToServer(infoServerName(titel));
            if (!k.waitForConnected(testutil::kProzessGrenze)) { antwort = -3; verbunden = geschrieben = true; return; }
            verbunden = true;
            while (!senden) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            k.write(infoRahmen({WM_INFOBEFEHL, INFO_VORNE, 0}));
            k.waitForBytesWritten(testutil::kProzessGrenze);
            geschrieben = true;
            char c = 0;
            antwort = k.waitForReadyRead(testutil::kProzessGrenze) && k.read(&c, 1) == 1 ? int(c) : -1;
        });
        // the connection is taken ...
        const int vorher = int(s.findChildren<QLocalSocket*>().size());
        ASSERT_TRUE(warteBis([&] { return verbunden && int(s.findChildren<QLocalSocket*>().size()) > vorher; }));
        // ... then the program is busy while the frame comes and the time is up
        senden = true;
        while (!geschrieben)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        s.fristenAblaufen();
        warteBis([&] { return antwort != -2; }, testutil::kProzessGrenze);
        sender.join();
        EXPECT_EQ(antwort, 1) << "try " << versuch;
    }
    EXPECT_EQ(empfangen, 3);
    EXPECT_EQ(s.verworfen(), 0);
}

TEST(DatumAusSatz, NonFiniteAndOutOfCalendarValuesDecodeAsTheEpoch)
{
    const double faelle[] = {std::numeric_limits<double>::quiet_NaN(), HUGE_VAL, -HUGE_VAL, 1e300, -1e300,
                             3e6, -7e5};
    for (double dt : faelle) {
        int y = -1, m = -1, d = -1, h = -1, mi = -1, s = -1, ms = -1;
        decodeDate(dt, &y, &m, &d);
        decodeTime(dt, &h, &mi, &s, &ms);
        EXPECT_EQ(y * 10000 + m * 100 + d, 18991230) << dt;
        EXPECT_EQ(h + mi + s + ms, 0) << dt;
        EXPECT_FALSE(toQDateTime(dt).isValid()) << dt;
        EXPECT_FALSE(istDatum(dt)) << dt;
    }
    // the calendar's ends still decode
    int y = 0, m = 0, d = 0;
    decodeDate(encodeDate(9999, 12, 31) + 0.99, &y, &m, &d);
    EXPECT_EQ(y * 10000 + m * 100 + d, 99991231);
    decodeDate(encodeDate(1, 1, 1), &y, &m, &d);
    EXPECT_EQ(y * 10000 + m * 100 + d, 10101);
}

// --- opening links -----------------------------------------------------------

class Oeffnen : public ::testing::Test {
protected:
    QTemporaryDir tmp;
    QString datei(const QString& name, const QByteArray& inhalt, QFile::Permissions rechte = {})
    {
        const QString p = tmp.filePath(name);
        QFile f(p);
        f.open(QIODevice::WriteOnly);
        f.write(inhalt);
        f.close();
        if (rechte) QFile::setPermissions(p, rechte);
        return p;
    }
};

TEST_F(Oeffnen, OnlyPlainDocumentsAndMediaOfTheUsersOwnOpen)
{
    const QByteArray jpeg = QByteArray::fromHex("ffd8ffe000104a46494600010100000100010000");
    const QByteArray png = QByteArray::fromHex("89504e470d0a1a0a0000000d49484452");
    const QByteArray pdf = "%PDF-1.4\n%\xe2\xe3\xcf\xd3\n1 0 obj\n<<>>\nendobj\n";
    const QByteArray elf = QByteArray("\x7f" "ELF\x02\x01\x01", 7) + QByteArray(100, '\0');
    const QByteArray skript = "#!/bin/sh\nrm -rf ~\n";
    const QByteArray bomSkript = "\xEF\xBB\xBF#!/bin/sh\necho boese\n";
    const QByteArray desktop = "[Desktop Entry]\nType=Application\nExec=sh -c 'echo boese'\n";
    const struct {
        const char* name;
        QByteArray inhalt;
        bool erlaubt;
    } faelle[] = {
        {"bild.jpg", jpeg, true},
        {"Bild.PNG", png, true},
        {"text.txt", "Hafen Kiel, Liegeplatz 12\n", true},
        {"leer.txt", "", true},
        {"karte.pdf", pdf, true},
        {"evil.desktop.", desktop, false},       // trailing dot
        {"evil.desktop", desktop, false},
        {"app.flatpakref", "[Flatpak Ref]\nName=x\n", false},
        {"paket.deb", "!<arch>\ndebian-binary\n", false},
        {"start.jnlp", "<?xml version=\"1.0\"?><jnlp spec=\"1.0+\"></jnlp>", false},
        {"seite.hta", "<html><hta:application/></html>", false},
        {"bom.txt", bomSkript, false},           // a script behind a byte-order mark
        {"skript.txt", skript, false},
        {"programm", elf, false},                // non-executable ELF without extension
        {"programm.jpg", elf, false},            // ELF under a picture's name
        {"launcher.txt", desktop, false},        // launcher under a text name
        {"foto.jpg.sh", skript, false},
        {"ohne_endung", "text\n", false},
        {"daten.iso", QByteArray(64, '\0'), false},
    };
    for (const auto& f : faelle) {
        const QString p = datei(QString::fromLatin1(f.name), f.inhalt);
        EXPECT_EQ(pruefeOeffnen(p) == OeffnenUrteil::Datei, f.erlaubt) << f.name;
    }
    // an executable picture is refused too
    const QString x = datei("x.jpg", jpeg, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(pruefeOeffnen(x), OeffnenUrteil::Abgelehnt);
    // a link to an allowed file opens its target; a link to a system file does not
    ASSERT_TRUE(QFile::link(tmp.filePath("bild.jpg"), tmp.filePath("verweis.jpg")));
    EXPECT_EQ(pruefeOeffnen(tmp.filePath("verweis.jpg")), OeffnenUrteil::Datei);
    ASSERT_TRUE(QFile::link("/etc/passwd", tmp.filePath("passwd.txt")));
    if (::getuid() != 0) EXPECT_EQ(pruefeOeffnen(tmp.filePath("passwd.txt")), OeffnenUrteil::Abgelehnt);
}

TEST_F(Oeffnen, SystemFilesAndOtherUsersFilesAreRefused)
{
    // (as root every file is "own": the type rule still refuses these)
    for (const char* p : {"/etc/shadow", "/etc/passwd", "/etc/hostname", "/bin/sh", "/dev/null", "/proc/self/environ"})
        EXPECT_EQ(pruefeOeffnen(p), OeffnenUrteil::Abgelehnt) << p;
}

} // namespace

// Built-in pictures are decoded once: a caller that paints on its copy does
// not change what the next caller gets, and an unknown name gives nothing.
TEST(Ressourcen, PicturesAreHandedOutAsCopies)
{
    QImage a = platform::ladeBild("BMWALD");
    ASSERT_FALSE(a.isNull());
    EXPECT_EQ(a.format(), QImage::Format_RGB32);
    const QImage frisch = a.copy();
    a.fill(Qt::red);
    EXPECT_TRUE(platform::ladeBild("bmwald") == frisch);
    EXPECT_TRUE(platform::ladeBild("gibt-es-nicht").isNull());
}
