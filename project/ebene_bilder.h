#pragma once
// The picture layers: geo-referenced pictures of the three picture files
// ("Bildrahmen1.dat" background, "Bildrahmen2.dat" aerial and satellite
// pictures, "Bildrahmen3.dat" maps and elevation pictures), each stretched
// between its projected corners.
#include <cstdint>

namespace platform { class Canvas; }

// Draws every picture of level 1..3 whose scale range holds the current
// scale and whose frame reaches into the picture, at the copy of its frame
// (its longitudes ± 360°) whose middle lies nearest the view's centre. A
// missing file draws nothing; a missing or unreadable picture is skipped.
void zeichnebilder(platform::Canvas& c, int32_t ebene);
