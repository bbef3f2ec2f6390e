// The lock through which processes take turns on a shared cache folder:
// another process that holds it keeps this one out (or waiting) until it
// lets go, a nested lock within one process does not block itself, and the
// deletions by mask leave the lock file alone.
#include "platform/dateisperre.h"
#include "platform/ordner.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

using platform::Dateisperre;

namespace {

// A second process that takes the lock on `ordner` with a flock of its own
// (waiting for it, or only trying), says through a pipe whether it has it and
// holds it until the parent writes a byte.
struct Fremdprozess {
    pid_t pid = -1;
    int zuKind[2]{-1, -1};
    int vonKind[2]{-1, -1};

    explicit Fremdprozess(const QString& ordner, bool warten = true)
    {
        if (::pipe(zuKind) != 0 || ::pipe(vonKind) != 0)
            return;
        const QByteArray pfad = QFile::encodeName(platform::mitSchraegstrich(ordner) + platform::SperrDateiname);
        QDir().mkpath(ordner);
        pid = ::fork();
        if (pid == 0) {
            const int fd = ::open(pfad.constData(), O_RDWR | O_CREAT, 0600);
            const bool hat = fd >= 0 && ::flock(fd, LOCK_EX | (warten ? 0 : LOCK_NB)) == 0;
            const char c = hat ? '1' : '0';
            (void)!::write(vonKind[1], &c, 1);
            char x;
            (void)!::read(zuKind[0], &x, 1);
            ::_exit(0);
        }
    }
    bool haelt()
    {
        char c = 0;
        return pid > 0 && ::read(vonKind[0], &c, 1) == 1 && c == '1';
    }
    void loslassen()
    {
        if (pid <= 0)
            return;
        const char c = 'x';
        (void)!::write(zuKind[1], &c, 1);
        int st = 0;
        ::waitpid(pid, &st, 0);
        pid = -1;
    }
    ~Fremdprozess()
    {
        loslassen();
        for (int fd : {zuKind[0], zuKind[1], vonKind[0], vonKind[1]})
            if (fd >= 0)
                ::close(fd);
    }
};

struct HakenZuruecksetzen {
    ~HakenZuruecksetzen() { Dateisperre::setzeWarten({}); }
};

} // namespace

TEST(Dateisperre, AnotherProcessKeepsTheFolderUntilItLetsGo)
{
    QTemporaryDir tmp;
    const QString ordner = tmp.path() + "/Osm_data/";
    Fremdprozess fremd(ordner);
    ASSERT_TRUE(fremd.haelt());

    EXPECT_FALSE(Dateisperre(ordner, Dateisperre::NurVersuch{}).gesperrt());

    // A window program waits through its hook: it is asked while the other
    // holds the lock, and giving up leaves the lock untaken.
    HakenZuruecksetzen zurueck;
    int gefragt = 0;
    Dateisperre::setzeWarten([&](const QString& o, const std::function<bool()>& versuche) {
        EXPECT_EQ(o, platform::mitSchraegstrich(QDir::cleanPath(ordner)));
        for (int i = 0; i < 3; ++i, ++gefragt)
            if (versuche())
                return true;
        return false;
    });
    {
        Dateisperre s(ordner);
        EXPECT_FALSE(s.gesperrt());
        EXPECT_EQ(gefragt, 3);
    }

    // Once the other process has let go, the waiting one gets the lock.
    gefragt = 0;
    Dateisperre::setzeWarten([&](const QString&, const std::function<bool()>& versuche) {
        ++gefragt;
        fremd.loslassen();
        return versuche();
    });
    Dateisperre s(ordner);
    EXPECT_TRUE(s.gesperrt());
    EXPECT_EQ(gefragt, 1);
}

// Within a wait span a wait given up is not offered again: the later locks
// of the span, of the same folder or another, only try (a free folder is
// still taken). Once the outermost span has ended, the next lock waits again.
TEST(Dateisperre, AWaitGivenUpHoldsForTheRestOfItsSpan)
{
    QTemporaryDir tmp;
    const QString enc = tmp.path() + "/Enc_data/", osm = tmp.path() + "/Osm_data/", frei = tmp.path() + "/Frei/";
    Fremdprozess fremdEnc(enc), fremdOsm(osm);
    ASSERT_TRUE(fremdEnc.haelt());
    ASSERT_TRUE(fremdOsm.haelt());
    HakenZuruecksetzen zurueck;
    QStringList gefragt;
    Dateisperre::setzeWarten([&](const QString& o, const std::function<bool()>&) {
        gefragt << QDir(o).dirName();
        return false; // "Abbrechen"
    });
    {
        const Dateisperre::Wartebereich aussen;
        EXPECT_FALSE(Dateisperre(enc).gesperrt());
        {
            const Dateisperre::Wartebereich innen;
            EXPECT_FALSE(Dateisperre(enc).gesperrt());
            EXPECT_FALSE(Dateisperre(osm).gesperrt());
        }
        EXPECT_FALSE(Dateisperre(osm).gesperrt());
        EXPECT_TRUE(Dateisperre(frei).gesperrt()) << "a free folder is still taken";
        EXPECT_EQ(gefragt, QStringList{"Enc_data"});
    }
    EXPECT_FALSE(Dateisperre(osm).gesperrt());
    EXPECT_EQ(gefragt, (QStringList{"Enc_data", "Osm_data"})) << "after the span the wait is offered again";
    // without a span every wait is offered
    EXPECT_FALSE(Dateisperre(osm).gesperrt());
    EXPECT_EQ(gefragt.size(), 3);
}

TEST(Dateisperre, NestedLocksInOneProcessCountAndTheLastOneLetsGo)
{
    QTemporaryDir tmp;
    const QString ordner = tmp.path() + "/Enc_data";
    auto aussen = std::make_unique<Dateisperre>(ordner);
    ASSERT_TRUE(aussen->gesperrt());
    {
        Dateisperre innen(ordner + "/"); // the same folder written otherwise
        EXPECT_TRUE(innen.gesperrt());
    }
    // still held after the inner one ended: another process is kept out
    EXPECT_FALSE(Fremdprozess(ordner, false).haelt());
    aussen.reset();
    EXPECT_TRUE(Fremdprozess(ordner, false).haelt()) << "free once the outer lock ends";
}

TEST(Dateisperre, DeletingTheCacheByMaskKeepsTheLockFile)
{
    // The deletion is allowed only in the program's own folders.
    const QString osm = platform::ordner().OsmOrdner;
    ASSERT_FALSE(osm.isEmpty());
    QDir().mkpath(osm);
    Dateisperre s(osm);
    ASSERT_TRUE(s.gesperrt());
    QFile f(osm + "Osmattrs.osx");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    platform::loescheMitMaske(osm, "*");
    EXPECT_FALSE(QFile::exists(osm + "Osmattrs.osx"));
    EXPECT_TRUE(QFile::exists(osm + platform::SperrDateiname));
}
