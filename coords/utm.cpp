/*
 * Converts between geographic positions and UTM grid coordinates using the constants of Utm, and
 * writes a position as UTM or MGRS text. makeutm checks the position, sends the polar caps to
 * their UPS letter, normalises the longitude, picks the zone with utmZone and projects with
 * utmVorwaerts. It then lays the text out in fixed columns and passes it to mgrsAusUtmText when an
 * MGRS kind is asked for. utmtogeo is the inverse; it takes the hemisphere from its caller, not
 * from the northing.
 */
#include "coords/utm.h"

#include "coords/mgrs.h"
#include "platform/zahlen.h"

#include <algorithm>
#include <cmath>

namespace coords {

double normalisiereLaenge(double lon)
{
    // A NaN or infinite longitude gives 0 instead of spreading into the result.
    if (!std::isfinite(lon))
        return 0.0;
    // Only values outside the range are moved: 190 gives fmod(370, 360) = 10, then -170; -190
    // gives fmod(-10, 360) = -10, plus 360 is 350, then 170.
    if (lon >= 180.0 || lon < -180.0) {
        // fmod is exact, so even a huge value lands in [-180, 180)
        lon = std::fmod(lon + 180.0, 360.0);
        if (lon < 0)
            lon += 360.0;
        lon -= 180.0;
        // Adding 360 to a tiny negative remainder can round to exactly 360, which would end as
        // 180; that case becomes -180 to keep the range half-open.
        if (lon >= 180.0)
            lon = -180.0;
    }
    return lon;
}

int utmZone(double lat, double lon)
{
    // clamped as a double: an int conversion of a value out of range is undefined
    const double z = std::isfinite(lon) ? std::trunc((lon + 180.0) / 6.0) + 1 : 1;
    // Six-degree zones counted from 180 W: lon 13.4 gives trunc(193.4 / 6) + 1 = 33. A non-finite
    // longitude gives zone 1.
    int zone = int(std::clamp(z, 1.0, 60.0));
    // Between 56 and 64 N and 3 to 12 E the zone is 32, so 32V takes in the eastern half of 31V.
    if (lat >= 56 && lat < 64 && lon >= 3 && lon < 12)
        zone = 32;
    // From 72 N up to 84, zones 31, 33, 35 and 37 share 0 to 42 E, so the even zones 32, 34 and 36
    // never come out there.
    if (lat >= 72 && lat <= 84) { // band X, 84 included
        if (lon >= 0 && lon < 9)
            zone = 31;
        else if (lon >= 9 && lon < 21)
            zone = 33;
        else if (lon >= 21 && lon < 33)
            zone = 35;
        else if (lon >= 33 && lon < 42)
            zone = 37;
    }
    return zone;
}

// The zone is given, not derived, so a position can be projected into a neighbouring zone; dl is
// simply the offset from that zone's central meridian.
void utmVorwaerts(double lat, double lon, int zone, double& easting, double& northing)
{
    constexpr double a = Utm::a, e2 = Utm::e2, ep2 = Utm::ep2, k0 = Utm::k0;
    constexpr double e4 = e2 * e2, e6 = e4 * e2;
    const double phi = lat * Utm::degToRad;
    const double dl = (lon - zentralmeridian(zone)) * Utm::degToRad;
    const double s = std::sin(phi), c = std::cos(phi), t = std::tan(phi);
    const double N = a / std::sqrt(1.0 - e2 * s * s);
    const double T = t * t;
    const double C = ep2 * c * c;
    const double A = c * dl;
    // Meridian distance, Snyder 3-21.
    const double M = a * ((1 - e2 / 4 - 3 * e4 / 64 - 5 * e6 / 256) * phi -
                          (3 * e2 / 8 + 3 * e4 / 32 + 45 * e6 / 1024) * std::sin(2 * phi) +
                          (15 * e4 / 256 + 45 * e6 / 1024) * std::sin(4 * phi) -
                          (35 * e6 / 3072) * std::sin(6 * phi));
    const double A2 = A * A, A3 = A2 * A, A4 = A3 * A, A5 = A4 * A, A6 = A5 * A;
    // Snyder 8-9 and 8-10.
    easting = k0 * N * (A + (1 - T + C) * A3 / 6 + (5 - 18 * T + T * T + 72 * C - 58 * ep2) * A5 / 120) +
              Utm::falseEasting;
    northing = k0 * (M + N * t * (A2 / 2 + (5 - T + 9 * C + 4 * C * C) * A4 / 24 +
                                  (61 - 58 * T + T * T + 600 * C - 330 * ep2) * A6 / 720));
    // Only strictly negative latitudes get the southern false northing; latitude 0 itself gives
    // northing 0.
    if (lat < 0)
        northing += Utm::falseNorthingSouth;
}

} // namespace coords

char getutmband(double lat)
{
    // NaN is treated as the equator and gives band N.
    if (std::isnan(lat))
        lat = 0;
    if (lat < -79)
        lat = -79;
    if (lat > 79)
        lat = 79;
    // After clamping, lat / 8 + 12 lies in 2.125..21.875, so trunc acts as floor: 52.5 gives 18
    // (U), -0.5 gives 11 (M) and 79 gives 21 (X).
    return coords::UtmBuchstaben[int(std::trunc(lat / 8 + 12))];
}

void utmtogeo(int zone, bool southern, double easting, double northing, double& lat, double& lon)
{
    using coords::Utm;
    constexpr double a = Utm::a, e2 = Utm::e2, ep2 = Utm::ep2, k0 = Utm::k0;
    constexpr double e4 = e2 * e2, e6 = e4 * e2;
    const double x = easting - Utm::falseEasting;
    const double y = southern ? northing - Utm::falseNorthingSouth : northing;
    const double r = std::sqrt(1 - e2);
    const double e1 = (1 - r) / (1 + r);
    // mu is the rectifying latitude: y / k0 divided by the leading coefficient of the meridian
    // distance series in utmVorwaerts.
    const double mu = (y / k0) / (a * (1 - e2 / 4 - 3 * e4 / 64 - 5 * e6 / 256));
    // Footpoint latitude, Snyder 3-26 (the sin 8mu term, below 0.1 mm, is left out).
    const double phi1 = mu + (3 * e1 / 2 - 27 * e1 * e1 * e1 / 32) * std::sin(2 * mu) +
                        (21 * e1 * e1 / 16 - 55 * e1 * e1 * e1 * e1 / 32) * std::sin(4 * mu) +
                        (151 * e1 * e1 * e1 / 96) * std::sin(6 * mu);
    const double s = std::sin(phi1), c = std::cos(phi1), t = std::tan(phi1);
    const double w = 1 - e2 * s * s;
    const double N1 = a / std::sqrt(w);
    const double T1 = t * t;
    const double C1 = ep2 * c * c;
    const double R1 = a * (1 - e2) / (w * std::sqrt(w));
    const double D = x / (N1 * k0);
    const double D2 = D * D, D3 = D2 * D, D4 = D3 * D, D5 = D4 * D, D6 = D5 * D;
    // Snyder 8-17 and 8-18.
    const double phi = phi1 - (N1 * t / R1) *
                                  (D2 / 2 - (5 + 3 * T1 + 10 * C1 - 4 * C1 * C1 - 9 * ep2) * D4 / 24 +
                                   (61 + 90 * T1 + 298 * C1 + 45 * T1 * T1 - 252 * ep2 - 3 * C1 * C1) * D6 / 720);
    const double dl = (D - (1 + 2 * T1 + C1) * D3 / 6 +
                       (5 - 2 * C1 + 28 * T1 - 3 * C1 * C1 + 8 * ep2 + 24 * T1 * T1) * D5 / 120) / c;
    lat = phi * Utm::radToDeg;
    // The longitude is returned as central meridian plus offset and is not normalised.
    lon = coords::zentralmeridian(zone) + dl * Utm::radToDeg;
}

namespace {
constexpr double kGroessteLaenge = 100000.0;
}

QByteArray makeutm(double lat, double lon, int kind)
{
    // no position: not finite, latitude beyond the poles, or a longitude so far
    // out that it cannot come from a position (it would only be normalised)
    if (!std::isfinite(lat) || !std::isfinite(lon) || std::fabs(lat) > 90.0 || std::fabs(lon) > kGroessteLaenge)
        return QByteArray();
    // Polar caps: only the UPS letters (-80 and 84 themselves are UTM).
    if (lat < -80)
        return lon < 0 ? " A" : " B";
    if (lat > 84)
        return lon < 0 ? " Y" : " Z";
    // utmZone needs a normalised longitude: 190 becomes -170 and lands in zone 2.
    lon = coords::normalisiereLaenge(lon);
    const int zone = coords::utmZone(lat, lon);
    double easting = 0, northing = 0;
    coords::utmVorwaerts(lat, lon, zone, easting, northing);

    // A latitude just below 0 gives a northing a hair under 10,000,000, which rounds to eight
    // digits; it is written as seven nines instead.
    QByteArray nordText = platform::strFixed(northing, 0, 0);
    if (nordText == "10000000")
        nordText = "9999999"; // just south of the equator
    // Fixed columns: a two-digit zone with a leading zero, the band, and an easting six wide. This
    // puts the northing at byte 12, where mgrsAusUtmText reads it, as in " 33U 389685 5819905".
    QByteArray text = " " + platform::strInt(zone, 2).replace(' ', '0') + getutmband(lat) + " " +
                      platform::strFixed(easting, 6, 0) + " " + nordText;
    // A text of 12 bytes or fewer has no northing for mgrsAusUtmText to read, so it stays UTM; 31
    // bytes is the capacity of the result.
    if (kind < 0 || text.size() <= 12)
        return text.left(31);
    return coords::mgrsAusUtmText(text, kind).left(31);
}
