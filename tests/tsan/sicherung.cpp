// The syncs of a set of files under ThreadSanitizer (a program of its own;
// ctest runs it as "tsan_sicherung"): platform/ordner.cpp, whose pool of
// threads syncs the files and folders of a cache's set, compiled with
// -fsanitize=thread, the rest linked as it is. Sets of open files, of files
// named by their paths and of folders, from one to some hundred entries,
// with a name that cannot be opened among them (the failure every thread
// may meet), are synced many times: on the processors as they are, and
// with the process held on one processor. A race report ends it with a
// failing status (TSAN_OPTIONS, see tests/CMakeLists.txt).
#include "platform/ordner.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>
#include <sched.h>
#include <vector>

namespace {

// One round of sets of every size; false when a result is not the one due.
bool runde(const QString& ordner, std::vector<std::unique_ptr<QFile>>& offen, const QStringList& namen)
{
    for (std::size_t n : {std::size_t(1), std::size_t(2), std::size_t(5), std::size_t(64), offen.size()}) {
        std::vector<QFileDevice*> dateien;
        for (std::size_t i = 0; i < n; ++i) {
            offen[i]->write("x");
            dateien.push_back(offen[i].get());
        }
        const QStringList benannt = namen.mid(0, qsizetype(n));
        if (!platform::aufDenDatentraeger(dateien, benannt, {ordner, ordner + "/a", ordner + "/b"}).isEmpty())
            return false;
        // a name that cannot be opened: it is the one named as failed
        const QString fehlt = ordner + "/fehlt";
        if (platform::aufDenDatentraeger(dateien, benannt + QStringList{fehlt}, {ordner}) != fehlt)
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir tmp;
    const QString o = tmp.path();
    QDir().mkpath(o + "/a");
    QDir().mkpath(o + "/b");
    std::vector<std::unique_ptr<QFile>> offen;
    QStringList namen;
    for (int i = 0; i < 300; ++i) {
        offen.push_back(std::make_unique<QFile>(o + QStringLiteral("/offen%1").arg(i)));
        if (!offen.back()->open(QIODevice::WriteOnly)) {
            std::fprintf(stderr, "cannot make the files\n");
            return 1;
        }
        const QString name = o + QStringLiteral("/benannt%1").arg(i);
        QFile f(name);
        if (!f.open(QIODevice::WriteOnly) || f.write("y") != 1) {
            std::fprintf(stderr, "cannot make the files\n");
            return 1;
        }
        namen << name;
    }
    for (int i = 0; i < 10; ++i)
        if (!runde(o, offen, namen)) {
            std::fprintf(stderr, "a sync gave a wrong result\n");
            return 1;
        }
    // all threads on one processor: each loses it anywhere in its work
    cpu_set_t einer;
    CPU_ZERO(&einer);
    CPU_SET(0, &einer);
    if (sched_setaffinity(0, sizeof einer, &einer) == 0)
        for (int i = 0; i < 10; ++i)
            if (!runde(o, offen, namen)) {
                std::fprintf(stderr, "a sync gave a wrong result on one processor\n");
                return 1;
            }
    std::printf("syncs without a race\n");
    return 0;
}
