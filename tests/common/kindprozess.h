#pragma once
// Runs another program from a ThreadSanitizer build.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

#include <cerrno>
#include <spawn.h>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace testutil {

// Runs `programm` with `argumente` and waits for it: whether it exits 0.
// Started with posix_spawn, not QProcess: under ThreadSanitizer the way Qt
// starts a child process leaves the tool's own bookkeeping of the parent
// disturbed, and it reports races afterwards between threads that are
// ordered (a release store and an acquire load in the first redraw after
// the drawing helpers start, for one).
inline bool ohneQtAusfuehren(const QString& programm, const QStringList& argumente)
{
    std::vector<QByteArray> texte{QFile::encodeName(programm)};
    for (const QString& a : argumente)
        texte.push_back(a.toLocal8Bit());
    std::vector<char*> zeiger;
    for (QByteArray& t : texte)
        zeiger.push_back(t.data());
    zeiger.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, zeiger[0], nullptr, nullptr, zeiger.data(), environ) != 0)
        return false;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR)
            return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace testutil
