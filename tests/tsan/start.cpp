// The first steps of the program's start under ThreadSanitizer (a program of
// its own, built with -fsanitize=thread; ctest runs it as "tsan_start"): the
// German locale, the index of the resources made on a thread of its own,
// Qt's translations, a look-up in the index. The index's thread is let run
// to its end before the translations load, unseen by ThreadSanitizer (no
// lock, no join: the thread's entry in /proc goes), so that whatever the
// later steps do to what that thread used (Qt's default locale, replaced
// unguarded) is reported as the race it is, however the threads happen to
// run; the report ends it with a failing status.
#include "platform/ressourcen.h"
#include "platform/uebersetzung.h"

#include <QCoreApplication>
#include <QDir>
#include <QLocale>

#include <chrono>
#include <cstdio>
#include <thread>

namespace {

// the threads of this process
int faeden()
{
    return int(QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}

} // namespace

int main(int argc, char** argv)
{
    platform::setzeGebietsschema();
    QCoreApplication app(argc, argv);
    // (ThreadSanitizer starts a thread of its own with the first other one)
    std::thread([] {}).join();
    const int vorher = faeden();
    platform::ressourcenVorbereiten();
    const auto ende = std::chrono::steady_clock::now() + std::chrono::minutes(3);
    while (faeden() > vorher && std::chrono::steady_clock::now() < ende)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    platform::ladeQtUebersetzung(app);
    // the index in use: taken here
    platform::ressourcenPfad("pin");
    if (QLocale().language() != QLocale::German) {
        std::fprintf(stderr, "the default locale is not German\n");
        return 1;
    }
    std::printf("start without a race\n");
    return 0;
}
