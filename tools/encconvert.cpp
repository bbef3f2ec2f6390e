// encconvert: converts an S-57 cell, an exchange-set folder or a cell list
// (.039/.040) into a chart cache folder, exactly as the program's import does.
//   encconvert [--window] CELL.000|FOLDER/|LIST.039 CACHEFOLDER
// With --window the import window shows the cell name, the activity picture,
// the folder progress and the Cancel button while it converts: that is
// encconvertfenster beside this program, which takes over the call. Without
// it, this program needs no window library and starts quickly.
#include "tools/encconvert.h"

#include <QCoreApplication>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <malloc.h>
#include <string_view>
#include <sys/mman.h>
#include <unistd.h>

namespace {

// A conversion builds its tables and cache streams in some tens of
// megabytes that it fills once. Taken from the system a page at a time,
// every first touch of a 4 KB page costs a trap into the kernel, which
// takes longer than converting what the page holds. So the heap grows in
// one large step, marked for 2 MB pages, and keeps what is freed for the
// next cell; buffers of any size stay on it (no mapping of their own that
// starts cold again at every growth).
void heapVorbereiten()
{
    constexpr std::size_t MB = 1024 * 1024;
    constexpr std::size_t Vorrat = 64 * MB;
    mallopt(M_MMAP_THRESHOLD, int(32 * MB)); // the highest the C library takes
    mallopt(M_TRIM_THRESHOLD, int(1024 * MB));
    mallopt(M_TOP_PAD, int(Vorrat));
    char* vorher = static_cast<char*>(sbrk(0));
    // more than the heap has left: it grows now (volatile, so that the
    // compiler keeps the pair)
    void* volatile p = std::malloc(MB);
    char* nachher = static_cast<char*>(sbrk(0));
    std::free(p);
    if (nachher == reinterpret_cast<char*>(-1) || nachher <= vorher) return;
    const auto anfang = (reinterpret_cast<std::uintptr_t>(vorher) + 2 * MB - 1) & ~std::uintptr_t(2 * MB - 1);
    const auto ende = reinterpret_cast<std::uintptr_t>(nachher) & ~std::uintptr_t(2 * MB - 1);
    if (ende > anfang) madvise(reinterpret_cast<void*>(anfang), ende - anfang, MADV_HUGEPAGE);
    // The pages below the first 2 MB boundary, which the heap hands out
    // first, are filled in one call rather than by a trap each.
#ifdef MADV_POPULATE_WRITE
    const auto kopf = (reinterpret_cast<std::uintptr_t>(vorher) + 4095) & ~std::uintptr_t(4095);
    if (anfang > kopf) madvise(reinterpret_cast<void*>(kopf), std::min<std::uintptr_t>(anfang, ende) - kopf, MADV_POPULATE_WRITE);
#endif
}

} // namespace

int main(int argc, char** argv)
{
    if (werkzeug::hilfeGefragt(argc, argv))
        return werkzeug::hilfe(werkzeug::EncconvertBenutzung);
    heapVorbereiten();
    bool fenster = false;
    for (int i = 1; i < argc; ++i) fenster = fenster || std::string_view(argv[i]) == "--window";
    if (!fenster) {
        // Converting needs no application object (files, texts and the
        // clock work without one); leaving it out saves its start-up.
        QStringList argumente;
        for (int i = 0; i < argc; ++i) argumente << QString::fromLocal8Bit(argv[i]);
        return werkzeug::encconvert(argumente, {});
    }
    // the window program lies beside this one
    QCoreApplication app(argc, argv);
    const QByteArray fensterprogramm =
        QFile::encodeName(QCoreApplication::applicationDirPath() + QStringLiteral("/encconvertfenster"));
    argv[0] = const_cast<char*>(fensterprogramm.constData());
    ::execv(fensterprogramm.constData(), argv);
    std::fprintf(stderr, "encconvert: %s: %s\n", fensterprogramm.constData(), std::strerror(errno));
    return 1;
}
