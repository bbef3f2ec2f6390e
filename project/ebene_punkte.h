#pragma once
// The point layers: points of interest ("Poi.dat"), information points
// ("Info.dat"), photos ("Foto.dat") and videos ("Video.dat") drawn as
// symbols with up to two label lines and registered for hover and click;
// the waypoint being edited in the waypoint editor; and the click routines
// that show an object's content.
#include <QString>
#include <cstdint>

namespace platform { class Canvas; }

void zeichnepoi(platform::Canvas& c);
void zeichneinfo(platform::Canvas& c);
void zeichnefoto(platform::Canvas& c);
void zeichnevideopunkte(platform::Canvas& c);
// The waypoint of the waypoint editor (only while that window is shown; its
// kind, position, name and description come through the service table).
void zeichneeditpunkt(platform::Canvas& c);

// Click routines: `index` is the record of the object in its file; x, y are
// the clicked pixel on entry and the object's own pixel on return. A record
// that cannot be read (file gone, shorter than the index) does nothing and
// leaves x, y unchanged.
void zeigepoi(int32_t index, int32_t& x, int32_t& y);
void zeigeinfo(int32_t index, int32_t& x, int32_t& y);
void zeigefoto(int32_t index, int32_t& x, int32_t& y);
void zeigevideo(int32_t index, int32_t& x, int32_t& y);
