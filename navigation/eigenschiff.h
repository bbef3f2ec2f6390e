#pragma once
// The own ship on the map picture: its symbol (drawn inverted over the
// finished picture, so that drawing it again erases it), the trail of
// positions and the target marker of the course window.
#include <QPoint>
#include <cstdint>

namespace platform { class Canvas; }

// The figure currently drawn inverted on the map picture.
struct TSchiffFigur {
    int32_t SchiffForm = 0; // 0 none, 1 small cross, 2 cross to scale, 3 circle + vector, 4 hull + vector
    QPoint Mitte, Spitze, Widerhaken1, Widerhaken2, Stummel;
    QPoint P1, P2, P3, P4;
    int32_t Kreuz = 0; // half size of the cross of form 2
};
extern TSchiffFigur SchiffFigur;

struct TSpurPunkt {
    double Breite = 0, Laenge = 0;
};
constexpr int SpurGroesse = 16384;
extern TSpurPunkt SpurPuffer[SpurGroesse];
extern int32_t SpurPos; // slot written next; -1: nothing stored yet

// Empties the trail (creation of the map window).
void spurLeeren();

// Draws the own-ship symbol on the screen map picture (erasing the previous
// figure), records the position in the trail and updates the depth panel.
// Without a map picture only the trail and the depth panel are updated.
void zeichneschiff();
// The same on the canvas of the screen map picture (end of a screen redraw).
void zeichneschiff(platform::Canvas& c);

// The trail as dots (a layer of the full redraw).
void zeichnespur(platform::Canvas& c);
// The target marker (a layer of the full redraw).
void zeichneziel(platform::Canvas& c);

// A full redraw starts from a fresh picture: no figure is on it any more.
void vergissSchiff();
