#pragma once
// The reading half of the GPX import, without windows: GPX text read piece
// by piece (no XML parser, nesting plays no part) and position logs of
// man-overboard lines, appended to the working files.
#include <QIODevice>
#include <QString>

namespace project {

class SatzAnhaenger;

// Routes to `route`, tracks to `track`, each waypoint to Poi.dat, Info.dat,
// Foto.dat or Video.dat of Datenordner (opened and closed per waypoint).
// `gpxPfad` is the file's path: relative links are read against its folder.
// Points whose position cannot exist are left out; the result is their number.
int leseGpx(QIODevice& quelle, const QString& gpxPfad, SatzAnhaenger& route, SatzAnhaenger& track);
// One point and one time record per readable log line. Lines whose position
// cannot exist are left out; the result is their number.
int lesePositionslog(QIODevice& quelle, SatzAnhaenger& track);
// The value of attribute `name` in a start tag whose name ends at byte `ab`
// of `el` (any order, quoted with " or '); false when it is missing.
bool gpxAttribut(const QByteArray& el, qsizetype ab, const char* name, QByteArray& wert);
// The position of a point's start tag (name ending at byte `ab`): false when
// it cannot exist, a latitude or longitude missing, beyond ±90° or ±180°, or
// a number too large for a double.
bool gpxLage(const QByteArray& el, qsizetype ab, double& lat, double& lon);

} // namespace project
