#pragma once
// Universal Transverse Mercator on WGS 84.
//
// The projection uses the transverse Mercator series of Snyder, "Map
// Projections - A Working Manual" (USGS Professional Paper 1395, 1987),
// equations 8-9..8-10 forward and the footpoint series 3-26, 8-17..8-18
// inverse, with the constants below. Measured against GeographicLib's exact
// (Krueger) series over the whole grid, wide zones 32V and 31X..37X included:
// forward within 1.5 mm, inverse within 5 cm (largest at the 6 deg reach of
// the wide zones); tests/coords/test_geoconvert.cpp keeps the comparison.
#include <QByteArray>

namespace coords {

struct Utm {
    static constexpr double a = 6378137.0;   // semi-major axis, m
    static constexpr double e2 = 0.00669438; // first eccentricity squared
    static constexpr double ep2 = e2 / (1.0 - e2);
    static constexpr double k0 = 0.9996;
    static constexpr double falseEasting = 500000.0;
    static constexpr double falseNorthingSouth = 10000000.0;
    static constexpr double degToRad = 0.017453292519943295;
    static constexpr double radToDeg = 57.29577951308232;
};

// Central meridian of a zone 1..60, degrees.
inline double zentralmeridian(int zone) { return 6.0 * zone - 183.0; }

// Longitude taken into -180 <= lon < 180.
double normalisiereLaenge(double lon);

// The grid zone of a position, with the exceptions of south-west Norway
// (32V) and Svalbard (31X, 33X, 35X, 37X). The longitude must be normalised.
int utmZone(double lat, double lon);

// Forward projection into a given zone: easting with the false easting,
// northing with the false northing of the south for negative latitudes.
void utmVorwaerts(double lat, double lon, int zone, double& easting, double& northing);

} // namespace coords

// Latitude band letter C..X (latitudes clamped to -79..79, so 72..84 give X
// and everything below -72 gives C).
char getutmband(double lat);

// Inverse projection: easting and northing as written in a reference (with
// the false easting, and with the false northing when southern).
void utmtogeo(int zone, bool southern, double easting, double northing, double& lat, double& lon);

// Position as a grid text of at most 31 characters:
//   kind -1  UTM   " 33U 389685 5819905"
//   kind  0  MGRS square only   " 33U UU"
//   kind 1..5 MGRS with digit groups of 1..5 digits (10 km .. 1 m), each after a blank.
// Beyond the grid (south of -80, north of 84) only " A"/" B" or " Y"/" Z".
QByteArray makeutm(double lat, double lon, int kind);
