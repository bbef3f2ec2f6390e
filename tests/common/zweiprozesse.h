#pragma once
// Two runs of one command-line tool at once on one shared cache folder, and
// another process that holds the lock of a cache folder.
#include "platform/dateisperre.h"
#include "platform/ordner.h"
#include "tests/common/testutil.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStringList>

#include <csignal>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testutil {

// Whether the kernel lists process `pid` as waiting for a flock on the file
// of device `geraet` and inode `knoten` (a line "n: -> FLOCK ... pid
// maj:min:inode ..." of /proc/locks).
inline bool wartetAufFlock(qint64 pid, dev_t geraet, ino_t knoten)
{
    char datei[64];
    std::snprintf(datei, sizeof datei, "%02x:%02x:%lu", major(geraet), minor(geraet),
                  static_cast<unsigned long>(knoten));
    std::ifstream locks("/proc/locks");
    for (std::string zeile; std::getline(locks, zeile);) {
        std::istringstream w(zeile);
        std::string nr, pfeil, art, modus, richtung, p, wo;
        if (w >> nr >> pfeil >> art >> modus >> richtung >> p >> wo && pfeil == "->" && art == "FLOCK"
            && p == std::to_string(pid) && wo == datei)
            return true;
    }
    return false;
}

// Starts the tool `werkzeug` twice, with `argumente[0]` and `argumente[1]`,
// while the test holds the lock of the cache folder `cache`. Both must come
// to wait in the kernel for that lock (none may end while the test holds
// it); once the test lets go, both run, one after the other, and end with
// status 0. For programs that block on the lock (the command-line tools):
// a window program waits through its wait hook, trying without blocking.
inline void zweiZugleich(const QString& werkzeug, const QStringList (&argumente)[2], const QString& cache)
{
    QProcess p[2];
    {
        const platform::Dateisperre halten(cache);
        ASSERT_TRUE(halten.gesperrt());
        struct stat st {};
        const QByteArray sperrdatei =
            QFile::encodeName(platform::mitSchraegstrich(cache) + QString::fromLatin1(platform::SperrDateiname));
        ASSERT_EQ(::stat(sperrdatei.constData(), &st), 0) << sperrdatei.constData();
        for (int i = 0; i < 2; ++i) {
            p[i].setProcessChannelMode(QProcess::MergedChannels);
            p[i].start(tool(werkzeug), argumente[i]);
        }
        for (auto& q : p)
            ASSERT_TRUE(q.waitForStarted(testutil::kProzessGrenze));
        // Until both wait: a run that ends first did not wait for the lock.
        bool wartet[2] = {false, false};
        QElapsedTimer uhr;
        uhr.start();
        while (!(wartet[0] && wartet[1])) {
            for (int i = 0; i < 2; ++i) {
                if (!wartet[i])
                    wartet[i] = wartetAufFlock(p[i].processId(), st.st_dev, st.st_ino);
                ASSERT_EQ(p[i].state(), QProcess::Running)
                    << "run " << i << " ended while the cache was locked: " << p[i].readAll().constData();
            }
            ASSERT_LT(uhr.elapsed(), testutil::kProzessGrenze) << "the runs never waited for the lock";
            p[0].waitForFinished(5);
        }
    }
    for (auto& q : p) {
        ASSERT_TRUE(q.waitForFinished(testutil::kProzessGrenze));
        EXPECT_EQ(q.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(q.exitCode(), 0) << q.readAll().constData();
    }
}

// Another process that holds the lock of a cache folder while it lives.
struct FremdeSperre {
    pid_t pid = -1;
    bool haelt = false;
    explicit FremdeSperre(const QString& ordner)
    {
        QDir().mkpath(ordner);
        const QByteArray pfad =
            QFile::encodeName(platform::mitSchraegstrich(ordner) + QString::fromLatin1(platform::SperrDateiname));
        int rohr[2];
        if (::pipe(rohr) != 0)
            return;
        pid = ::fork();
        if (pid == 0) {
            const int fd = ::open(pfad.constData(), O_RDWR | O_CREAT, 0600);
            const char ja = fd >= 0 && ::flock(fd, LOCK_EX) == 0 ? 1 : 0;
            [[maybe_unused]] const auto n = ::write(rohr[1], &ja, 1);
            for (;;)
                ::pause();
        }
        ::close(rohr[1]);
        char ja = 0;
        haelt = pid > 0 && ::read(rohr[0], &ja, 1) == 1 && ja == 1;
        ::close(rohr[0]);
    }
    ~FremdeSperre() { freigeben(); }
    FremdeSperre(const FremdeSperre&) = delete;
    FremdeSperre& operator=(const FremdeSperre&) = delete;
    // The process ends, and with it its lock.
    void freigeben()
    {
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
        pid = -1;
    }
};


} // namespace testutil
