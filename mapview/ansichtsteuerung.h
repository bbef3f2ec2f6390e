#pragma once
// View control: zoom, fixed scales, centring by mode (including the
// look-ahead follow modes of the fix handling) and scrolling. Every routine
// ends in a full redraw.
#include <QImage>
#include <QRect>
#include <cstdint>

// The position of the playing video, degrees (written by the video window;
// centre mode 4 centres on it).
extern double VideoHochwert;
extern double VideoRechtswert;

namespace mapview::ansicht {

// The largest scale step at which the box fits with more than 10 pixels to
// spare on every side (0 when none does); the centre becomes the middle of
// the box, the scale step of the view is kept.
int32_t getboxmasstab(double lat1, double lon1, double lat2, double lon2);
void zoomplus();
void zoomminus();
void setmasstab(int32_t step);
void setmitte(int32_t modus);
void scrollkarte(int32_t code);

// The part of the map picture a copy takes: the inside of a kept zoom box
// (its outline left out), corners taken in either order; the whole picture
// without a box. An empty rectangle copies nothing.
QRect kopierbereich(const QImage& bild, bool zoomboxAktiv, const int32_t box[4]);
// The copy of the map picture (null when there is nothing to copy).
QImage kopierekarte(const QImage& bild, bool zoomboxAktiv, const int32_t box[4]);

} // namespace mapview::ansicht
