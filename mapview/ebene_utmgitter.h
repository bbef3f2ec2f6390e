#pragma once
// The UTM and MGRS grid: zone and band boundaries, and by the scale either
// the zone labels or a grid of 100 km, 10 km, 1 km or 100 m lines in the
// zone and band of the map centre with MGRS references at the crossings.
#include <cstdint>

namespace platform { class Canvas; }

void zeichneutmgitter(platform::Canvas& c);

namespace mapview::utmgitter {
// The position of the grid point (easting, northing in metres, with the
// false easting and, south of the equator, the false northing) of a zone.
void gitterpunkt(int zone, bool sueden, double ost, double nord, double& lat, double& lon);
// Spacing of the fine grid at a scale step: 100000, 10000, 1000, 100, or 0
// for the steps that show the zone labels (0..10) or nothing more (35..38).
int32_t gitterweite(int32_t masstab);
} // namespace mapview::utmgitter
