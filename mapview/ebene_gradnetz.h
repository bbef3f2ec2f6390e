#pragma once
// The graticule: lines of latitude and longitude with their labels, and the
// 5-pixel frame of the map picture with ticks at every line and every tenth
// of the spacing. In the polar views the graticule is the two axes through
// the pole and a circle every 10 degrees of latitude.
namespace platform { class Canvas; }

// `breitengrenze`: parallels are drawn while |latitude| is below it (85.1 in
// Mercator, else 90.1); `gradschritt`: the spacing of the meridians.
void zeichnegradnetz(platform::Canvas& c, double breitengrenze, double gradschritt);
void zeichnekartenrand(platform::Canvas& c, double breitengrenze, double gradschritt);
