#pragma once
// The route and track layers: the routes of "Route.dat" and the tracks of
// "Track.dat" as polylines with point circles, time ticks and labels,
// registered for hover and click; the route being edited in the route
// editor; and the route listing shown when a route point is clicked.
#include <QByteArray>
#include <cstdint>

namespace platform { class Canvas; }

void zeichneroute(platform::Canvas& c);
// Draws only while TrackEin is set.
void zeichnetracks(platform::Canvas& c);
// The route of the route editor (only while that window is visible; read
// from the lines of its PunkteListBox).
void zeichneeditroute(platform::Canvas& c);
// Lists "Route.dat" in the route listing window, selects line `index` and
// returns in x, y the pixel of that route point. A file that cannot be read
// or an index beyond it does nothing.
void zeigeroutenpunkt(int32_t index, int32_t& x, int32_t& y);

namespace mapview::ebenen {
// One point line of the route editor: latitude, " /", longitude, and
// optionally three blanks and a name. The two numbers are the texts on each
// side of " /" (the longitude up to the next blank), so any width of either
// number reads. False when either is not a number.
bool leseEditroutenZeile(const QByteArray& zeile, double& lat, double& lon);
} // namespace mapview::ebenen
