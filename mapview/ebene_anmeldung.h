#pragma once
// Registers the map's own layers (graticule, map border, UTM grid, search
// mark) with the layer list. Called once at start, before the first redraw;
// the subsystems register their own layers (project::ebenenAnmelden for the
// working files, editors::anmelden for the video symbol).
namespace mapview {
void ebenenAnmelden();
} // namespace mapview
