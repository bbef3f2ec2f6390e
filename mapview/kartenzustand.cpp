#include "mapview/kartenzustand.h"

#include <algorithm>
#include <array>
#include <cmath>

TKartenZustand Karte;

// Several pixel values are thirds stored with ten significant digits; the
// stored values are used, not the quotient.
const TMasstabEintrag Masstabtabelle[MasstabAnzahl] = {
    {200000000, 2, 30},
    {150000000, 2.666666667, 30},
    {100000000, 4, 30},
    {75000000, 5.333333334, 20},
    {50000000, 8, 15},
    {30000000, 13.33333334, 10},
    {20000000, 20, 5},
    {15000000, 26.66666667, 5},
    {10000000, 40, 2},
    {7500000, 53.33333334, 2},
    {5000000, 80, 1},
    {3000000, 133.3333334, 1},
    {2000000, 200, 0.5},
    {1500000, 266.6666667, 0.5},
    {1000000, 400, 0.3333333334},
    {750000, 533.3333333, 0.25},
    {500000, 800, 0.1666666667},
    {300000, 1333.333333, 0.08333333334},
    {200000, 2000, 0.06666666667},
    {150000, 2666.666667, 0.03333333334},
    {100000, 4000, 0.03333333334},
    {75000, 5333.333333, 0.01666666667},
    {50000, 8000, 0.01666666667},
    {30000, 13333.33333, 0.008333333334},
    {20000, 20000, 0.006666666667},
    {15000, 26666.66667, 0.003333333334},
    {10000, 40000, 0.003333333334},
    {7500, 53333.33333, 0.001666666667},
    {5000, 80000, 0.001666666667},
    {3000, 133333.3333, 0.0008333333334},
    {2000, 200000, 0.0006666666667},
    {1500, 266666.6667, 0.0003333333334},
    {1000, 400000, 0.0003333333334},
    {750, 533333.3333, 0.0001666666667},
    {500, 800000, 0.0001666666667},
    {300, 1333333.333, 0.0000833333334},
    {200, 2000000, 0.0000666666667},
    {150, 2666666.667, 0.0000333333334},
    {100, 4000000, 0.0000333333334},
};

namespace {
constexpr double Pi = 3.141592653589793;

double artanh(double x) { return 0.5 * std::log((1 + x) / (1 - x)); }

// Mercator ordinate (degrees) of a latitude; latitudes beyond 85 degrees
// count as 85.
double mercatorordinate(double lat)
{
    const double la = std::clamp(lat, -85.0, 85.0);
    return artanh(std::sin(la * Pi / 180)) * 180 / Pi;
}

// The same for a latitude in 1/10,000,000 degree, through a table of the
// latitudes met last: the vertices of a chart repeat their latitudes (edges
// shared by areas and lines, a shape tested and then drawn), and the
// ordinate costs a sine and a logarithm. Each slot starts out holding
// latitude 0.
struct Ordinate {
    int32_t lat;
    double m;
};
constexpr int OrdinatenBits = 14;
std::array<Ordinate, 1u << OrdinatenBits> ordinatentabelle = [] {
    std::array<Ordinate, 1u << OrdinatenBits> t{};
    const double m0 = mercatorordinate(0.0);
    for (Ordinate& e : t) e = {0, m0};
    return t;
}();

inline uint32_t ordinatenplatz(int32_t lat) { return (uint32_t(lat) * 2654435761u) >> (32 - OrdinatenBits); }

double mercatorordinate(int32_t lat)
{
    Ordinate& e = ordinatentabelle[ordinatenplatz(lat)];
    if (e.lat != lat) e = {lat, mercatorordinate(double(lat) / 10000000.0)};
    return e.m;
}

// Rounds to the nearest integer, halves to the even neighbour, as
// nearbyint does in the default rounding mode: adding and taking away
// 1.5 * 2^52 leaves a double of at most 2^51 rounded to an integer (the
// sum has no bits below the units), without a call into the maths library.
int32_t pixelwert(double v)
{
    v = std::clamp(v, -1000000.0, 1000000.0);
    constexpr double Runden = 6755399441055744.0;
    return int32_t((v + Runden) - Runden);
}
} // namespace

int32_t klemmeMasstab(long long m) { return int32_t(std::clamp<long long>(m, 0, MasstabAnzahl - 1)); }
int32_t klemmeProjektion(long long p) { return int32_t(std::clamp<long long>(p, 0, 2)); }

bool normiereLaenge(double& lon)
{
    if (!std::isfinite(lon))
        return false;
    lon = std::fmod(lon, 360.0);
    if (lon > 180)
        lon -= 360;
    else if (lon < -180)
        lon += 360;
    return true;
}

void setprojektion()
{
    TKartenZustand& k = Karte;
    k.Masstab = klemmeMasstab(k.Masstab);
    if (!std::isfinite(k.Hochwert))
        k.Hochwert = 0;
    if (!std::isfinite(k.Rechtswert))
        k.Rechtswert = 0;
    if (k.Rechtswert > 180)
        k.Rechtswert -= 360;
    else if (k.Rechtswert < -180)
        k.Rechtswert += 360;
    normiereLaenge(k.Rechtswert); // values of any size end in -180..180
    k.Masstabnenner = Masstabtabelle[k.Masstab].Nenner;
    k.TabellenPixelProGrad = Masstabtabelle[k.Masstab].PixelProGrad;

    if (std::fabs(k.Hochwert) > 80) { // polar view
        if (k.Masstab > 8) {
            k.Masstab = 8;
            k.Masstabnenner = Masstabtabelle[8].Nenner;
            k.TabellenPixelProGrad = Masstabtabelle[8].PixelProGrad;
        }
        k.Hochwert = k.Hochwert > 80 ? 90 : -90;
        k.Rechtswert = 0;
        k.PixelProGrad = k.TabellenPixelProGrad;
        k.CosFaktor = 1;
        return;
    }
    switch (k.Projektion) {
    case 1:
        k.PixelProGrad = k.TabellenPixelProGrad;
        k.ProjektionsUrsprung = k.Hochwert;
        k.CosFaktor = std::cos(k.Hochwert * Pi / 180);
        break;
    case 2:
        k.PixelProGrad = k.TabellenPixelProGrad;
        k.ProjektionsUrsprung = k.Hochwert;
        k.CosFaktor = std::cos(k.FesteBreite);
        break;
    case 0: {
        double phi = k.Hochwert * Pi / 180;
        k.PixelProGrad = k.Masstab <= 8 ? k.TabellenPixelProGrad : k.TabellenPixelProGrad * std::cos(phi);
        k.ProjektionsUrsprung = artanh(std::sin(phi)) * 180 / Pi;
        k.CosFaktor = 1;
        break;
    }
    default:
        break;
    }
}

void geotopixel(double lat, double lon, int32_t& x, int32_t& y)
{
    TKartenZustand& k = Karte;
    const double cx = k.KartenMitteX, cy = k.KartenMitteY, P = k.PixelProGrad;
    double fx, fy;
    if (!std::isfinite(lat) || !std::isfinite(lon)) {
        x = y = -1000000;
        return;
    }
    if (k.Hochwert > 80) {
        double l = lon * Pi / 180, r = (90 - lat) * P * 2;
        fx = cx + std::sin(l) * r;
        fy = cy + std::cos(l) * r;
    } else if (k.Hochwert < -80) {
        double l = lon * Pi / 180, r = (lat + 90) * P * 2;
        fx = cx + std::sin(l) * r;
        fy = cy - std::cos(l) * r;
    } else if (k.Projektion == 0) {
        k.Drehwinkel = 0;
        const double m = mercatorordinate(lat);
        fx = cx + (lon - k.Rechtswert) * k.CosFaktor * P;
        fy = cy - (m - k.ProjektionsUrsprung) * P;
    } else {
        double dx = (lon - k.Rechtswert) * k.CosFaktor * P;
        double dy = (lat - k.ProjektionsUrsprung) * P;
        if (k.KursOben) {
            double r = std::sqrt(dx * dx + dy * dy);
            if (r > 0.01) {
                double a = std::atan2(dx, dy) - k.Drehwinkel;
                dx = r * std::sin(a);
                dy = r * std::cos(a);
            } else {
                dx = dy = 0;
            }
        }
        fx = cx + dx;
        fy = cy - dy;
    }
    x = pixelwert(fx);
    y = pixelwert(fy);
}

void geointtopixel(int32_t lat, int32_t lon, int32_t& x, int32_t& y)
{
    TKartenZustand& k = Karte;
    if (k.Projektion != 0 || k.Hochwert > 80 || k.Hochwert < -80) {
        geotopixel(double(lat) / 10000000.0, double(lon) / 10000000.0, x, y);
        return;
    }
    // Mercator, as geotopixel computes it, with the ordinate of the
    // latitude taken from the table of those met before.
    k.Drehwinkel = 0;
    const double P = k.PixelProGrad;
    const double fx = k.KartenMitteX + (double(lon) / 10000000.0 - k.Rechtswert) * k.CosFaktor * P;
    const double fy = k.KartenMitteY - (mercatorordinate(lat) - k.ProjektionsUrsprung) * P;
    x = pixelwert(fx);
    y = pixelwert(fy);
}

namespace {

// The pixel row of a latitude near the view's centre without the sine and
// logarithm: a polynomial of degree four around the centre gives a value
// within `marge` of the one the direct projection computes (the remainder
// of the series and the rounding errors of both computations, each bounded
// generously). Only where that value lies farther than `marge` from the
// middle between two rows is its row taken; else, and beyond `dmax` from the
// centre, the row is computed directly.
struct Breitenreihe {
    double hochwert = NAN, ursprung = NAN, pixelProGrad = NAN;
    int32_t mitteY = 0;
    int32_t lat0 = 0;
    int64_t dmax = -1;
    double a = 0, c1 = 0, c2 = 0, c3 = 0, c4 = 0, marge = 1;

    void einstellen(const TKartenZustand& k)
    {
        hochwert = k.Hochwert;
        ursprung = k.ProjektionsUrsprung;
        pixelProGrad = k.PixelProGrad;
        mitteY = k.KartenMitteY;
        dmax = -1;
        const double P = k.PixelProGrad;
        if (!(std::fabs(k.Hochwert) < 80) || !(P > 0) || !std::isfinite(P))
            return;
        lat0 = int32_t(std::lround(k.Hochwert * 1e7));
        const double phi0 = double(lat0) / 10000000.0 * Pi / 180;
        const double sec = 1 / std::cos(phi0), tan = std::tan(phi0), t2 = tan * tan;
        constexpr double s = 1e-7 * Pi / 180; // radians per unit of latitude
        const double f = P * 180 / Pi;
        c1 = f * sec * s;
        c2 = f * sec * tan / 2 * s * s;
        c3 = f * sec * (1 + 2 * t2) / 6 * s * s * s;
        c4 = f * sec * tan * (5 + 6 * t2) / 24 * s * s * s * s;
        a = double(k.KartenMitteY) - (mercatorordinate(double(lat0) / 10000000.0) - k.ProjektionsUrsprung) * P;
        // The widest reach (at most one degree) whose remainder stays below
        // 1e-7 pixel, bounded with the largest latitude of the reach.
        double h = 1.0 * Pi / 180;
        for (int i = 0; i < 60; ++i, h *= 0.8) {
            const double phim = std::fabs(phi0) + h;
            if (phim > 84.0 * Pi / 180)
                continue;
            const double secm = 1 / std::cos(phim), tm2 = std::tan(phim) * std::tan(phim);
            const double rest = f * secm * (5 + 28 * tm2 + 24 * tm2 * tm2) / 120 * std::pow(h, 5);
            if (rest > 1e-7)
                continue;
            // The computed ordinates are within 1e-12 * (1 + sec^2) degree of
            // the true ones (ten times what their chain of roundings can lose).
            const double fehler = 1e-12 * (1 + secm * secm) * P;
            marge = rest + 2 * fehler + 1e-6;
            dmax = int64_t(h / s);
            return;
        }
    }
    bool passt(const TKartenZustand& k) const
    {
        return k.Hochwert == hochwert && k.ProjektionsUrsprung == ursprung && k.PixelProGrad == pixelProGrad &&
               k.KartenMitteY == mitteY;
    }
    // The row of `lat`, false when it is to be computed directly.
    bool zeile(int32_t lat, int32_t& y) const
    {
        const int64_t d = int64_t(lat) - lat0;
        if (d > dmax || d < -dmax)
            return false;
        const double dd = double(d);
        const double v = a - dd * (c1 + dd * (c2 + dd * (c3 + dd * c4)));
        if (!(std::fabs(v) < 999000.0))
            return false;
        constexpr double Runden = 6755399441055744.0;
        const double r = (v + Runden) - Runden;
        if (0.5 - std::fabs(v - r) <= marge)
            return false;
        y = int32_t(r);
        return true;
    }
};

Breitenreihe breitenreihe;

} // namespace

void geointtopixel(const TGeoInt* punkte, std::size_t zahl, TPixelPunkt* pixel)
{
    TKartenZustand& k = Karte;
    if (k.Projektion != 0 || k.Hochwert > 80 || k.Hochwert < -80) {
        for (std::size_t i = 0; i < zahl; ++i) {
            int32_t x, y;
            geointtopixel(punkte[i].lat, punkte[i].lon, x, y);
            pixel[i] = {x, y};
        }
        return;
    }
    // As above, point by point, the rows near the centre from the series;
    // for the others the table slot of a latitude a few points on is
    // fetched ahead, as the slots lie far apart.
    k.Drehwinkel = 0;
    if (!breitenreihe.passt(k))
        breitenreihe.einstellen(k);
    const Breitenreihe& reihe = breitenreihe;
    const double P = k.PixelProGrad, mx = k.KartenMitteX, my = k.KartenMitteY, r = k.Rechtswert,
                 c = k.CosFaktor, u = k.ProjektionsUrsprung;
    constexpr std::size_t Voraus = 8;
    for (std::size_t i = 0; i < zahl; ++i) {
        const double fx = mx + (double(punkte[i].lon) / 10000000.0 - r) * c * P;
        int32_t y;
        if (!reihe.zeile(punkte[i].lat, y)) {
            if (i + Voraus < zahl)
                __builtin_prefetch(&ordinatentabelle[ordinatenplatz(punkte[i + Voraus].lat)]);
            y = pixelwert(my - (mercatorordinate(punkte[i].lat) - u) * P);
        }
        pixel[i] = {pixelwert(fx), y};
    }
}

namespace {
double polwinkel(int32_t dx, int32_t dy)
{
    if (dx == 0 && dy == 0)
        return 0;
    if (dx == 0)
        return dy < 0 ? 2 * Pi : Pi;
    return std::atan2(double(dx), double(dy)) - Pi;
}
} // namespace

void pixeltogeo(int32_t x, int32_t y, double& lat, double& lon)
{
    const TKartenZustand& k = Karte;
    const int32_t cx = k.KartenMitteX, cy = k.KartenMitteY;
    const double P = k.PixelProGrad;
    if (k.Hochwert > 80) {
        int32_t dy = cy - y, dx = cx - x;
        double r = std::sqrt(double(dy) * dy + double(dx) * dx);
        lat = 90 - r / P / 2;
        lon = polwinkel(dx, dy) * 180 / Pi;
    } else if (k.Hochwert < -80) {
        int32_t dy = y - cy, dx = cx - x;
        double r = std::sqrt(double(dy) * dy + double(dx) * dx);
        lat = r / P / 2 - 90;
        lon = polwinkel(dx, dy) * 180 / Pi;
    } else if (k.Projektion == 0) {
        double m = k.ProjektionsUrsprung + double(cy - y) / P;
        lon = k.Rechtswert + double(x - cx) / k.CosFaktor / P;
        lat = std::atan(std::sinh(m * Pi / 180)) * 180 / Pi;
    } else {
        double dy = cy - y, dx = x - cx;
        if (k.KursOben) {
            double r = std::sqrt(dy * dy + dx * dx);
            if (r > 0.01) {
                double a = std::atan2(dx, dy) + k.Drehwinkel;
                dy = r * std::cos(a);
                dx = r * std::sin(a);
            } else {
                dx = dy = 0;
            }
        }
        lat = k.ProjektionsUrsprung + dy / P;
        lon = k.Rechtswert + dx / k.CosFaktor / P;
    }
    lat = std::clamp(lat, -90.0, 90.0);
    if (lon > 180)
        lon -= 360;
    else if (lon < -180)
        lon += 360;
}

void getpeilung(double lat1, double lon1, double lat2, double lon2, double& peilung, double& distanz)
{
    peilung = 0;
    distanz = 0;
    if (!(lat1 > -85 && lat1 < 85 && lat2 > -85 && lat2 < 85))
        return;
    if (!std::isfinite(lon1) || !std::isfinite(lon2))
        return;
    double c = std::cos((lat1 + lat2) * Pi / 360);
    double dphi = lat2 - lat1;
    double dl = (lon2 - lon1) * c;
    double d = std::sqrt(dphi * dphi + dl * dl) * 60;
    if (d <= 0.00001)
        return;
    double b;
    if (std::fabs(dl) < 0.00001)
        b = dphi < 0 ? Pi : 2 * Pi;
    else if (std::fabs(dphi) < 0.00001)
        b = dl < 0 ? 4.71238898038469 : Pi / 2;
    else {
        b = std::atan(dl / dphi);
        if (b < 0)
            b += Pi;
        if (dl < 0)
            b += Pi;
    }
    peilung = b;
    distanz = d;
}
