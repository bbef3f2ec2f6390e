#pragma once
// Registers the layers of the working files (the raster pictures; routes,
// tracks, points, photos and videos) with the map, and their click displays
// in the map window's service table. Called once at start, before the first
// redraw.
namespace project {
void ebenenAnmelden();
} // namespace project
