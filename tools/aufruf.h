#pragma once
// How the command-line tools answer their callers: "--help" or "-h" anywhere
// prints the usage on standard output and ends with 0; a wrong call prints
// it on standard error and ends with 2.
#include "platform/dateisperre.h"

#include <QString>

#include <cstdio>
#include <cstring>

namespace werkzeug {

inline bool hilfeGefragt(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0)
            return true;
    return false;
}

inline int hilfe(const char* benutzung)
{
    std::fputs(benutzung, stdout);
    return 0;
}

inline int falscherAufruf(const char* benutzung)
{
    std::fputs(benutzung, stderr);
    return 2;
}

// The tools' message for a file they could not write.
inline QString nichtGeschrieben(const QString& pfad)
{
    return QString::fromUtf8("Fehler: %1 konnte nicht geschrieben werden (Datenträger voll oder nicht beschreibbar)")
        .arg(pfad);
}

// While another process holds the lock of a cache the tool writes, the tool
// says on standard error that it waits and for which folder ("NAME: ..."),
// as the program's box does, and then waits.
inline void wartenSagen(const char* name)
{
    platform::Dateisperre::setzeWartehinweis([name](const QString& ordner) {
        QString text = platform::Dateisperre::wartetext(ordner);
        text.replace(text.indexOf('\n'), 1, QStringLiteral(" "));
        text.replace('\n', QStringLiteral(". "));
        std::fprintf(stderr, "%s: %s\n", name, qPrintable(text));
        std::fflush(stderr);
    });
}

} // namespace werkzeug
