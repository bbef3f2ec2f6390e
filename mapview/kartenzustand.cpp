#include "mapview/kartenzustand.h"

#include <algorithm>
#include <array>
#include <vector>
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

// Rounds to the nearest integer, halves to the even neighbour, as
// nearbyint does in the default rounding mode: adding and taking away
// 1.5 * 2^52 leaves a double of at most 2^51 rounded to an integer (the
// sum has no bits below the units), without a call into the maths library.
constexpr double Runden = 6755399441055744.0;
int32_t pixelwert(double v)
{
    v = std::clamp(v, -1000000.0, 1000000.0);
    return int32_t((v + Runden) - Runden);
}

// The pixel of a value `v` known within `marge` of the one the direct
// formula computes, false where the two could round apart. The rounded
// value jumps only at the halves inside the clamp, so a value beyond the
// clamp is as far from the nearest jump as the clamp's end. (The final
// products and sums of a pixel value round by less than 1e-6 pixel while
// the value stays below 4e9.)
bool sicherGerundet(double v, double marge, int32_t& pixel)
{
    const double vc = std::clamp(v, -1000000.0, 1000000.0);
    const double r = (vc + Runden) - Runden;
    if (!(0.5 - std::fabs(vc - r) > marge))
        return false;
    pixel = int32_t(r);
    return true;
}

// The Mercator ordinate without a sine and a logarithm per position: the
// latitudes -85..85 degrees are cut into spans of 2^18 units of
// 1/10,000,000 degree (about 0.026 degree), and each span holds the Taylor
// polynomial of degree four of the ordinate around its middle. A value from
// the polynomial lies within `marge` degree of the one the direct formula
// computes; it is used only where that cannot change the rounded pixel, so
// every pixel equals the one of the direct formula.
//
// Bounds, in degrees of ordinate at the span's farthest latitude phi:
// - the remainder of the series, m5(phi) / 120 * h^5 with the fifth
//   derivative sec(phi) (5 + 28 tan^2 + 24 tan^4) and the half width h;
// - the computed ordinate of the direct formula, and the span's computed
//   middle value, each within 1e-12 (1 + sec^2) of the true one: the sine
//   is off by about an ulp, which the logarithm multiplies by sec^2; the
//   remaining roundings (the radian conversion, the quotient, the
//   logarithm, the scaling to degrees, the position converted from units or
//   degrees) stay below 1e-13 (1 + sec^2), ten times less;
// - the evaluation of the polynomial in doubles, below 1e-13.
constexpr int SpannenBits = 18;
constexpr int32_t Grenze = 850000000; // 85 degrees in units
constexpr int SpannenAnzahl = int((2 * int64_t(Grenze) + (1 << SpannenBits) - 1) >> SpannenBits);

struct Spanne {
    double m, c1, c2, c3, c4; // middle value and coefficients per unit
    double marge;             // degree
    int32_t mitte;            // latitude of the middle, units
};

struct Ordinatentafel {
    std::array<Spanne, SpannenAnzahl> spannen;
    double mSued, mNord; // the ordinates of -85 and 85 degrees
    Ordinatentafel()
    {
        mSued = mercatorordinate(-85.0);
        mNord = mercatorordinate(85.0);
        constexpr double s = 1e-7 * Pi / 180; // radians per unit
        for (int i = 0; i < SpannenAnzahl; ++i) {
            Spanne& e = spannen[std::size_t(i)];
            const int64_t anfang = (int64_t(i) << SpannenBits) - Grenze;
            const int64_t ende = std::min<int64_t>(anfang + (1 << SpannenBits), Grenze);
            e.mitte = int32_t(anfang + (1 << (SpannenBits - 1)));
            const double phi = double(e.mitte) * s;
            const double sec = 1 / std::cos(phi), tan = std::tan(phi), t2 = tan * tan;
            e.m = mercatorordinate(double(e.mitte) / 10000000.0);
            e.c1 = 1e-7 * sec;
            e.c2 = 1e-7 * sec * tan / 2 * s;
            e.c3 = 1e-7 * sec * (1 + 2 * t2) / 6 * s * s;
            e.c4 = 1e-7 * sec * tan * (5 + 6 * t2) / 24 * s * s * s;
            const double phim = std::max(std::fabs(double(anfang)), std::fabs(double(ende))) * s;
            const double h = double(1 << (SpannenBits - 1)) * s;
            const double secm = 1 / std::cos(phim), tm2 = std::tan(phim) * std::tan(phim);
            const double rest = secm * (5 + 28 * tm2 + 24 * tm2 * tm2) / 120 * std::pow(h, 5) * 180 / Pi;
            e.marge = 2 * rest + 2 * 1e-12 * (1 + secm * secm) + 1e-13;
        }
    }
};

const Ordinatentafel& ordinatentafel()
{
    static const Ordinatentafel t;
    return t;
}

// The pixel row of a latitude in units, as pixelwert(my - (mercatorordinate
// - u) * P) gives it.
struct Zeilenrechner {
    const Ordinatentafel& t = ordinatentafel();
    double my, u, P;
    explicit Zeilenrechner(const TKartenZustand& k) : my(k.KartenMitteY), u(k.ProjektionsUrsprung), P(k.PixelProGrad) {}

    int32_t direkt(double lat) const { return pixelwert(my - (mercatorordinate(lat) - u) * P); }
    // The row from the polynomial of span `e` at distance `d` (units) from
    // its middle, false where it could differ from the direct one.
    bool ausSpanne(const Spanne& e, double d, int32_t& y) const
    {
        const double m = e.m + d * (e.c1 + d * (e.c2 + d * (e.c3 + d * e.c4)));
        const double v = my - (m - u) * P;
        return sicherGerundet(v, e.marge * P + 1e-6, y);
    }
    int32_t zeile(int32_t lat) const
    {
        if (lat <= -Grenze)
            return pixelwert(my - (t.mSued - u) * P);
        if (lat >= Grenze)
            return pixelwert(my - (t.mNord - u) * P);
        const Spanne& e = t.spannen[std::size_t(uint32_t(lat + Grenze) >> SpannenBits)];
        int32_t y;
        if (ausSpanne(e, double(lat - e.mitte), y))
            return y;
        return direkt(double(lat) / 10000000.0);
    }
    int32_t zeile(double lat) const
    {
        if (!(lat > -85.0))
            return pixelwert(my - (t.mSued - u) * P);
        if (!(lat < 85.0))
            return pixelwert(my - (t.mNord - u) * P);
        const double einheiten = lat * 10000000.0;
        const int64_t i = std::clamp<int64_t>(int64_t(einheiten + double(Grenze)) >> SpannenBits, 0, SpannenAnzahl - 1);
        const Spanne& e = t.spannen[std::size_t(i)];
        int32_t y;
        if (ausSpanne(e, einheiten - double(e.mitte), y))
            return y;
        return direkt(lat);
    }
};

// The pixel column of a longitude in units, as pixelwert(mx + (lon / 10^7
// - r) * c * P) gives it, without the division: as one product and sum,
// used where its difference to the direct formula cannot change the
// rounded pixel. Both lie within a few units of the last place of the
// largest term, (180 + |r|) c P + |mx| at most, of the true value; the
// margin allows ten times that.
struct Spaltenrechner {
    double mx, r, P, c, a, b, marge;
    explicit Spaltenrechner(const TKartenZustand& k)
        : mx(k.KartenMitteX), r(k.Rechtswert), P(k.PixelProGrad), c(k.CosFaktor)
    {
        a = mx - r * c * P;
        b = c * P * 1e-7;
        marge = 1e-14 * ((180 + std::fabs(r)) * std::fabs(c * P) + std::fabs(mx)) + 1e-6;
    }
    int32_t spalte(int32_t lon) const
    {
        int32_t x;
        if (sicherGerundet(a + double(lon) * b, marge, x))
            return x;
        return pixelwert(mx + (double(lon) / 10000000.0 - r) * c * P);
    }
};
} // namespace

namespace {
// Mercator away from the poles, for a view `k`: the pixels of positions in
// units.
void mercatorpixel(const TKartenZustand& k, const TGeoInt* punkte, std::size_t zahl, TPixelPunkt* pixel)
{
    const Zeilenrechner zeilen(k);
    const Spaltenrechner spalten(k);
    for (std::size_t i = 0; i < zahl; ++i)
        pixel[i] = {spalten.spalte(punkte[i].lon), zeilen.zeile(punkte[i].lat)};
}

// The turn of the course-up view as a cosine and sine of the angle, for a
// turn without an arc tangent, sine and cosine per position. Both ways the
// turned offsets lie within r * `fehler` of the true ones (r the distance
// from the centre): the arc tangent, the sine and the cosine are off by an
// ulp, the angle less the turn by half an ulp of its size, the root and
// the products by a few.
struct Drehung {
    double winkel = NAN, c = 1, s = 0, fehler = 0;
};

const Drehung& drehung(double winkel)
{
    static Drehung d;
    if (!(d.winkel == winkel)) {
        d = {winkel, std::cos(winkel), std::sin(winkel), 1e-14 + 5e-16 * std::fabs(winkel)};
    }
    return d;
}

// Sine and cosine of an angle in radians of at most two turns, from a table
// of steps of 1/128 and the series of the remaining part (its terms beyond
// the last one left out are below 1e-20); within 1e-15 of the true values,
// the library's within an ulp.
struct Winkeltafel {
    static constexpr int Schritte = 1 << 7; // per radian
    static constexpr int Weite = 13 * Schritte; // beyond two turns
    std::vector<double> sinus, kosinus;
    Winkeltafel() : sinus(2 * Weite + 1), kosinus(2 * Weite + 1)
    {
        for (int i = -Weite; i <= Weite; ++i) {
            sinus[std::size_t(i + Weite)] = std::sin(double(i) / Schritte);
            kosinus[std::size_t(i + Weite)] = std::cos(double(i) / Schritte);
        }
    }
    bool sincos(double l, double& s, double& c) const
    {
        if (!(std::fabs(l) < double(Weite - 1) / Schritte))
            return false;
        const int i = int(std::lround(l * Schritte));
        const double d = l - double(i) / Schritte, d2 = d * d;
        const double sd = d * (1 - d2 / 6 * (1 - d2 / 20)), cd = 1 - d2 / 2 * (1 - d2 / 12 * (1 - d2 / 30));
        const double si = sinus[std::size_t(i + Weite)], ci = kosinus[std::size_t(i + Weite)];
        s = si * cd + ci * sd;
        c = ci * cd - si * sd;
        return true;
    }
};

const Winkeltafel& winkeltafel()
{
    static const Winkeltafel t;
    return t;
}

// The polar views: the meridian of `lon` as a ray from the pole, `r` pixels
// out; `unten` for the south pole, where north points down.
void polpixel(double lon, double r, bool unten, int32_t& x, int32_t& y)
{
    const TKartenZustand& k = Karte;
    const double cx = k.KartenMitteX, cy = k.KartenMitteY;
    const double l = lon * Pi / 180;
    double s, c;
    if (winkeltafel().sincos(l, s, c)) {
        const double marge = std::fabs(r) * 4e-15 + 1e-6;
        if (sicherGerundet(cx + s * r, marge, x) && sicherGerundet(unten ? cy - c * r : cy + c * r, marge, y))
            return;
    }
    x = pixelwert(cx + std::sin(l) * r);
    y = pixelwert(unten ? cy - std::cos(l) * r : cy + std::cos(l) * r);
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
        polpixel(lon, (90 - lat) * P * 2, false, x, y);
        return;
    } else if (k.Hochwert < -80) {
        polpixel(lon, (lat + 90) * P * 2, true, x, y);
        return;
    } else if (k.Projektion == 0) {
        k.Drehwinkel = 0;
        x = pixelwert(cx + (lon - k.Rechtswert) * k.CosFaktor * P);
        y = Zeilenrechner(k).zeile(lat);
        return;
    } else {
        double dx = (lon - k.Rechtswert) * k.CosFaktor * P;
        double dy = (lat - k.ProjektionsUrsprung) * P;
        if (k.KursOben) {
            double r = std::sqrt(dx * dx + dy * dy);
            if (r > 0.01) {
                const Drehung& d = drehung(k.Drehwinkel);
                const double marge = r * d.fehler + 1e-6;
                if (sicherGerundet(cx + (dx * d.c - dy * d.s), marge, x) &&
                    sicherGerundet(cy - (dy * d.c + dx * d.s), marge, y))
                    return;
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
    // Mercator, as geotopixel computes it.
    k.Drehwinkel = 0;
    x = Spaltenrechner(k).spalte(lon);
    y = Zeilenrechner(k).zeile(lat);
}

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
    // As above, point by point.
    k.Drehwinkel = 0;
    mercatorpixel(k, punkte, zahl, pixel);
}

TProjektion::TProjektion() : k_(Karte)
{
    nebenlaeufig_ = k_.Projektion == 0 && k_.Hochwert <= 80 && k_.Hochwert >= -80;
}

void TProjektion::pixel(const TGeoInt* punkte, std::size_t zahl, TPixelPunkt* pixel) const
{
    mercatorpixel(k_, punkte, zahl, pixel);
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
    // the shorter way round: across 180° when that is nearer
    double dlon = lon2 - lon1;
    if (std::fabs(dlon) > 180)
        dlon = std::remainder(dlon, 360.0);
    double dl = dlon * c;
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
