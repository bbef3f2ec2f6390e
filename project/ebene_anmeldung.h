#pragma once
// Hands the painters and click routines of the working-file layers (pictures,
// routes and tracks, points, photos and videos) to the map window's service
// table. Called once at start, before the first redraw.
namespace project {
void ebenenAnmelden();
} // namespace project
