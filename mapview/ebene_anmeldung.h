#pragma once
// Hands the painters and click routines of the working-file layers, the
// graticule, the UTM grid and the video symbol to the map window's service
// table. Called once at start, before the first redraw.
namespace mapview {
void ebenenAnmelden();
} // namespace mapview
