#pragma once
// Stand-ins for the view control (zoom, scroll, centre) used by the map
// window's keys, wheel, zoom box and edge cursors until the view-control
// code replaces the entries of the service table. Each ends in a redraw.
#include <cstdint>

namespace mapview {
// The largest scale step at which the box fits with more than 10 pixels to
// spare; the centre becomes the middle of the box.
int32_t getboxmasstab(double lat1, double lon1, double lat2, double lon2);
void zoomplusStandard();
void zoomminusStandard();
void setmasstabStandard(int32_t m);
void setmitteStandard(int32_t modus);
void scrollkarteStandard(int32_t code);
}
// Until the main window has its own status bar and scale box: a status bar of
// four panels ("StatusBar") and the text of "MasstabComboBox" when it exists.
#include <QString>
namespace mapview {
void setzeStatusStandard(int panel, const QString& text);
QString statusText(int panel);
void setzeMasstabTextStandard(const QString& text);
} // namespace mapview
