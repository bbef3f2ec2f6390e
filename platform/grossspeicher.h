#pragma once
// Memory for the few large buffers of the map (the screen picture, the hit
// rasters: megabytes each, alive for the whole run). Taken from the system
// directly, zero-filled, and in 2 MB pages where the system lends them on
// request: the first touch of a fresh megabyte in 4 KB pages costs a few
// milliseconds on some machines (one fault per page), in large pages far
// less, and memory that is already zero need not be written to be zero.
#include <QImage>

#include <cstddef>
#include <memory>
#include <vector>

namespace platform {

struct Grossspeicherfreigabe {
    std::size_t laenge = 0; // as taken: whole large pages
    void operator()(void* p) const;
};
using Grossspeicher = std::unique_ptr<void, Grossspeicherfreigabe>;

// `laenge` bytes, all zero; throws std::bad_alloc when the system has none.
// A block made ready by grossspeicherVorbereiten of the same size (in large
// pages) is handed out first, once; else the front of the reserve made
// ready there, while it holds enough.
Grossspeicher nimmGrossspeicher(std::size_t laenge);

// Takes a block for each of `laengen`, and a reserve of `reserve` bytes, and
// has the system provide their pages, beside the caller (a thread of its
// own), for the start to find them ready instead of waiting for the pages
// itself. Does nothing when called before.
void grossspeicherVorbereiten(std::vector<std::size_t> laengen, std::size_t reserve = 0);

// A picture of `breite` × `hoehe` (> 0) in a 32-bit `format` in such memory,
// laid out as QImage lays out its own; its pixels are zero.
QImage grossesBild(int breite, int hoehe, QImage::Format format);

} // namespace platform
