#include "platform/grossspeicher.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <future>
#include <mutex>
#include <new>
#include <system_error>
#include <vector>

namespace platform {

namespace {
constexpr std::size_t Grossseite = std::size_t(2) << 20;

std::size_t aufgerundet(std::size_t n) { return (n + Grossseite - 1) & ~(Grossseite - 1); }
} // namespace

void Grossspeicherfreigabe::operator()(void* p) const
{
    if (p)
        munmap(p, aufgerundet(laenge));
}

namespace {

Grossspeicher neuerGrossspeicher(std::size_t laenge)
{
    const std::size_t n = aufgerundet(std::max<std::size_t>(laenge, 1));
    // One large page more than asked, to start on a large page's border; the
    // ends that lie outside go back at once.
    void* roh = mmap(nullptr, n + Grossseite, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (roh == MAP_FAILED)
        throw std::bad_alloc();
    const auto a = reinterpret_cast<std::uintptr_t>(roh);
    const std::uintptr_t b = (a + Grossseite - 1) & ~std::uintptr_t(Grossseite - 1);
    if (b > a)
        munmap(roh, b - a);
    if (const std::size_t rest = Grossseite - (b - a))
        munmap(reinterpret_cast<void*>(b + n), rest);
    void* p = reinterpret_cast<void*>(b);
#ifdef MADV_HUGEPAGE
    madvise(p, n, MADV_HUGEPAGE); // a hint: without it the pages are small
#endif
    return Grossspeicher(p, Grossspeicherfreigabe{n});
}

struct Bereitgestellt {
    std::vector<Grossspeicher> bloecke;
    Grossspeicher reserve;
};

// The blocks and the reserve made ready beside the start, and those still
// being made.
struct Vorrat {
    std::mutex sperre;
    std::future<Bereitgestellt> kommend;
    std::vector<Grossspeicher> bereit;
    Grossspeicher reserve;
};

// A fresh block whose pages the system provides now.
Grossspeicher bereitgestellterGrossspeicher(std::size_t n)
{
    Grossspeicher s = neuerGrossspeicher(n);
    // a write to each page has the system provide it (zero-filled)
    volatile auto* b = static_cast<unsigned char*>(s.get());
    for (std::size_t i = 0; i < n; i += 4096)
        b[i] = 0;
    return s;
}

Vorrat& vorrat()
{
    static Vorrat v;
    return v;
}

} // namespace

void grossspeicherVorbereiten(std::vector<std::size_t> laengen, std::size_t reserve)
{
    Vorrat& v = vorrat();
    const std::lock_guard halten(v.sperre);
    if (v.kommend.valid())
        return;
    // Without a thread of its own nothing is made ready; requests then ask
    // the system as they come.
    try {
        v.kommend = std::async(std::launch::async, [laengen = std::move(laengen), reserve] {
            // What the system cannot lend now is left out: a request for it
            // later asks the system again.
            Bereitgestellt b;
            for (const std::size_t n : laengen)
                try {
                    b.bloecke.push_back(bereitgestellterGrossspeicher(n));
                } catch (const std::bad_alloc&) {
                }
            if (reserve)
                try {
                    b.reserve = bereitgestellterGrossspeicher(aufgerundet(reserve));
                } catch (const std::bad_alloc&) {
                }
            return b;
        });
    } catch (const std::system_error&) {
    }
}

Grossspeicher nimmGrossspeicher(std::size_t laenge)
{
    {
        Vorrat& v = vorrat();
        const std::lock_guard halten(v.sperre);
        if (v.kommend.valid()) {
            Bereitgestellt b = v.kommend.get();
            for (Grossspeicher& g : b.bloecke)
                v.bereit.push_back(std::move(g));
            v.reserve = std::move(b.reserve);
        }
        const std::size_t n = aufgerundet(std::max<std::size_t>(laenge, 1));
        const auto b = std::find_if(v.bereit.begin(), v.bereit.end(),
                                    [n](const Grossspeicher& g) { return g.get_deleter().laenge == n; });
        if (b != v.bereit.end()) {
            Grossspeicher s = std::move(*b);
            v.bereit.erase(b);
            return s;
        }
        // The front of the reserve: both parts begin and end on large pages
        // and go back to the system each on its own.
        if (v.reserve && v.reserve.get_deleter().laenge >= n) {
            const std::size_t rest = v.reserve.get_deleter().laenge - n;
            auto* p = static_cast<unsigned char*>(v.reserve.release());
            v.reserve = rest ? Grossspeicher(p + n, Grossspeicherfreigabe{rest}) : Grossspeicher();
            return Grossspeicher(p, Grossspeicherfreigabe{n});
        }
    }
    return neuerGrossspeicher(laenge);
}

QImage grossesBild(int breite, int hoehe, QImage::Format format)
{
    Q_ASSERT(QImage::toPixelFormat(format).bitsPerPixel() == 32);
    const qsizetype zeile = qsizetype(breite) * 4;
    Grossspeicher s = nimmGrossspeicher(std::size_t(zeile) * std::size_t(hoehe));
    auto* daten = static_cast<uchar*>(s.get());
    auto* halter = new Grossspeicher(std::move(s));
    return QImage(daten, breite, hoehe, zeile, format, [](void* h) { delete static_cast<Grossspeicher*>(h); }, halter);
}

} // namespace platform
