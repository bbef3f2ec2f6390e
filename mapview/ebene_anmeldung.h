#pragma once
// Hands the painters of the map's own layers (graticule, map border, UTM
// grid, moving video symbol) to the map window's service table. Called once
// at start, before the first redraw; the subsystems register their own
// layers (project::ebenenAnmelden for the working files).
namespace mapview {
void ebenenAnmelden();
} // namespace mapview
