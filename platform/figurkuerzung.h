#pragma once
// Fewer vertices for the figures of a map, with the same pixels.
//
// A chart's areas and lines reach far beyond the picture: at a small scale
// many of their vertices fall onto one pixel, and long stretches run wholly
// beside the picture. The canvas clips and scans every vertex it is given;
// this drops those that cannot change a pixel before the canvas sees them.
#include <QPoint>
#include <QVector>

#include "platform/canvas.h"

namespace platform {

// Shortens `punkte`, the vertices of a polygon (`flaeche`) or a polyline
// about to be drawn on `c` with its current pen and brush, so that the
// canvas draws exactly the same pixels and leaves its pen pattern at the
// same place:
//  - a vertex equal to the one before it goes (at least two stay);
//  - a stretch of vertices that lies wholly beyond one side of the clip
//    keeps its first and last vertex; in between, a short detour beyond the
//    same side replaces it, as long as the stretch modulo the pattern's
//    period, so that the dashes of what follows fall where they fell.
// The polygon clipping that precedes a fill takes the sides left, right,
// top and bottom in this order: a stretch beyond a later side must lie
// within the earlier ones, so that it reaches that side's cut unchanged and
// its inner vertices give nothing there.
// Figures drawn with a wide pen, through a mask (hatch brushes, pen modes
// other than copying) or on an empty clip are left as they are.
void kuerzeFigur(QVector<QPoint>& punkte, const Canvas& c, bool flaeche);

// What of a canvas the shortening depends on: its pen's width and mode, its
// brush's style, its clip and its size. Figures shortened for one of these
// are shortened for every canvas that gives the same.
struct Kuerzung {
    int stiftBreite = 1;
    PenMode modus = PenMode::Copy;
    BrushStyle pinsel = BrushStyle::Solid;
    Rect clip;
    int breite = 0, hoehe = 0;
    bool operator==(const Kuerzung&) const = default;
};
Kuerzung kuerzung(const Canvas& c);
void kuerzeFigur(QVector<QPoint>& punkte, const Kuerzung& k, bool flaeche);

} // namespace platform
