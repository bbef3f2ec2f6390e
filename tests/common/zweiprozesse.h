#pragma once
// Two runs of one command-line tool at once on one shared cache folder.
#include "platform/dateisperre.h"
#include "tests/common/testutil.h"

#include <QProcess>
#include <QStringList>
#include <QThread>

namespace testutil {

// Starts the tool `werkzeug` twice, with `argumente[0]` and `argumente[1]`,
// while the test holds the lock of the cache folder `cache`, so that both are
// at work together once it lets go; checks that both wait for the lock and
// then end with status 0.
inline void zweiZugleich(const QString& werkzeug, const QStringList (&argumente)[2], const QString& cache)
{
    QProcess p[2];
    {
        const platform::Dateisperre halten(cache);
        ASSERT_TRUE(halten.gesperrt());
        for (int i = 0; i < 2; ++i) {
            p[i].setProcessChannelMode(QProcess::MergedChannels);
            p[i].start(tool(werkzeug), argumente[i]);
        }
        for (auto& q : p)
            ASSERT_TRUE(q.waitForStarted(10000));
        QThread::msleep(300);
        for (auto& q : p)
            EXPECT_EQ(q.state(), QProcess::Running) << "waits for the lock";
    }
    for (auto& q : p) {
        ASSERT_TRUE(q.waitForFinished(120000));
        EXPECT_EQ(q.exitCode(), 0) << q.readAll().constData();
    }
}

} // namespace testutil
