#pragma once
// The AIS target layer: every target of the AIS table with a symbol in its
// status colour, the hull outline when the vessel is large on screen, a course
// vector, labels or name flags, and a registry entry for hover and click.
#include <QString>
#include <cstdint>

namespace platform { class Canvas; }
struct TAisZiel;

// Draws all targets onto the map picture or the export bitmap.
void zeichneaisziele(platform::Canvas& c);
// Draws one target (table index `index`) at its pixel (x, y).
void zeichneaisziel(platform::Canvas& c, const TAisZiel& z, int index, int32_t x, int32_t y);

namespace navigation {
// Registers the AIS layer with the map (part of navigation::anmelden).
void aisebeneAnmelden();
} // namespace navigation
