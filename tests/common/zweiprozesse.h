#pragma once
// Two runs of one command-line tool at once on one shared cache folder.
#include "platform/dateisperre.h"
#include "platform/ordner.h"
#include "tests/common/testutil.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStringList>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/sysmacros.h>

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
            ASSERT_LT(uhr.elapsed(), 120000) << "the runs never waited for the lock";
            p[0].waitForFinished(5);
        }
    }
    for (auto& q : p) {
        ASSERT_TRUE(q.waitForFinished(testutil::kProzessGrenze));
        EXPECT_EQ(q.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(q.exitCode(), 0) << q.readAll().constData();
    }
}

} // namespace testutil
