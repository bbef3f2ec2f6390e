#include "mapview/geofenster.h"

#include "mapview/kartenzustand.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double Pi = 3.141592653589793;
bool abgeschaltet = false;
} // namespace

void geofensterAbschalten(bool aus) { abgeschaltet = aus; }

TGeoFenster geofenster(int32_t rand)
{
    const TKartenZustand& k = Karte;
    TGeoFenster f;
    if (abgeschaltet) return f;
    if (std::fabs(k.Hochwert) > 80 || (k.KursOben && k.Projektion != 0)) return f;
    const double P = k.PixelProGrad;
    if (!(P > 0) || !(k.CosFaktor > 0)) return f;
    // Ordinates of the picture's top and bottom edge (plus the margin) in
    // the projection's own unit, and the longitudes of its left and right.
    const double oben = double(k.KartenMitteY + rand) / P;
    const double unten = double(k.KartenYMax - k.KartenMitteY + rand) / P;
    const double links = double(k.KartenMitteX + rand) / k.CosFaktor / P;
    const double rechts = double(k.KartenXMax - k.KartenMitteX + rand) / k.CosFaktor / P;
    double latN, latS;
    if (k.Projektion == 0) {
        // Mercator clamps latitudes to +-85 before projecting: a box that
        // reaches that far keeps everything beyond it.
        const double mN = k.ProjektionsUrsprung + oben, mS = k.ProjektionsUrsprung - unten;
        latN = std::atan(std::sinh(mN * Pi / 180)) * 180 / Pi;
        latS = std::atan(std::sinh(mS * Pi / 180)) * 180 / Pi;
        if (latN >= 84.9) latN = 1000;
        if (latS <= -84.9) latS = -1000;
    } else {
        latN = k.ProjektionsUrsprung + oben;
        latS = k.ProjektionsUrsprung - unten;
    }
    const double lonW = k.Rechtswert - links, lonO = k.Rechtswert + rechts;
    if (!std::isfinite(latN) || !std::isfinite(latS) || !std::isfinite(lonW) || !std::isfinite(lonO)) return f;
    // One part in ten thousand of slack against rounding at the edges.
    const double la = (latN - latS) * 1e-4 + 1e-6, lo = (lonO - lonW) * 1e-4 + 1e-6;
    auto ganz = [](double g) { return int64_t(std::floor(std::clamp(g, -1e4, 1e4) * 1e7)); };
    f.latMin = ganz(latS - la);
    f.latMax = ganz(latN + la) + 1;
    f.lonMin = ganz(lonW - lo);
    f.lonMax = ganz(lonO + lo) + 1;
    f.aktiv = true;
    return f;
}
