#pragma once
// The full redraw of the map: every layer in its fixed order onto a canvas,
// the screen picture of the map window or the bitmap of the export.
#include "mapview/dienste.h"

#include <cstdint>

// Draws the whole map onto `leinwand` (drawing area 0..KartenXMax × 0..KartenYMax).
// A screen redraw (Exportmodus 0) also rebuilds the object registry, forgets
// every overlay drawn since the last redraw and sets the countdown to the
// next automatic redraw.
void zeichnekarte(Leinwand& leinwand);

// Arguments of the graticule painters, set by every redraw.
extern double Gradschritt;
extern double Breitengrenze;

namespace mapview {
// Seconds until the next automatic redraw, by the AIS and weather switches
// and the scale step.
int32_t naechsterNeuzeichnenAbstand(bool aisEin, bool wetterEin, int32_t masstab);
// Shows the hourglass over the whole program (once; nested calls do not stack).
void zeigeSanduhr();
// Back to the normal cursor.
void endeSanduhr();
} // namespace mapview
