// The first steps of the program's start, as main() takes them, under
// ThreadSanitizer (a program of its own, built with -fsanitize=thread; ctest
// runs it as "tsan_start"): the German locale, the index of the resources
// made on a thread of its own beside the creation of the application, Qt's
// translations, a look-up in the index. A race between them (Qt's default
// locale replaced while the index's thread makes a locale of it) ends it
// with ThreadSanitizer's report and a failing status.
#include "platform/ressourcen.h"
#include "platform/uebersetzung.h"

#include <QCoreApplication>
#include <QLocale>

#include <cstdio>

int main(int argc, char** argv)
{
    platform::setzeGebietsschema();
    platform::ressourcenVorbereiten();
    QCoreApplication app(argc, argv);
    platform::ladeQtUebersetzung(app);
    // the index in use: made beside the start, taken here
    platform::ressourcenPfad("pin");
    if (QLocale().language() != QLocale::German) {
        std::fprintf(stderr, "the default locale is not German\n");
        return 1;
    }
    std::printf("start without a race\n");
    return 0;
}
