#pragma once
// The OSM download: the OpenStreetMap data of a box around the map centre
// from an Overpass API endpoint, stored as an ".osm" file in the user
// folder and added to the project. A cheap probe (the node identifiers of
// the box) comes first; while it answers 90,000 lines or more the box
// shrinks. The endpoint is the setting "OsmServer" (a host name, reached
// over HTTPS, or a whole base address), default "overpass-api.de".
#include <QByteArray>
#include <QString>

namespace project {

// "54.083", "0.100", "-0.050": three decimals, "." as decimal point.
QByteArray makeosmzahl(double x);
// "N54083" / "S33900", "E12083" / "W18400": the hemisphere and |x| x 1000.
QByteArray makeosmbreite(double breite);
QByteArray makeosmlaenge(double laenge);

// The base address of the endpoint from the settings.
QString osmServer();

// Limits of the two requests; tests make them small.
struct OsmDownloadGrenzen {
    qint64 probeMaxBytes = 32LL * 1024 * 1024;
    qint64 karteMaxBytes = 256LL * 1024 * 1024;
    int verbindenMs = 30000;
    int probeMs = 180000;
    int karteMs = 600000;
    int maxRunden = 20; // shrinking rounds before giving up
};
OsmDownloadGrenzen& osmDownloadGrenzen();

// The probe loop and the map request around (breite, laenge) with the
// start half-height `d`; writes Temp.osm and the result file into
// Benutzerordner. The HTTP status of the last request (200 = success; 0 when
// no usable answer came: no connection, time-out, too large, not OSM data).
int getosmdaten(double breite, double laenge, double d, QString* ergebnisdatei = nullptr);

} // namespace project
