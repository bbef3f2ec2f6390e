#pragma once
// The KML reader behind importkml: the file is read as XML, whatever its line
// layout (one element a line, a whole placemark on one line, coordinate lists
// of any length). Placemarks are found in any Document or Folder; their
// points, line strings and gx:Track / gx:MultiTrack tracks are taken, also
// inside a MultiGeometry; polygons and what XML comments hold are not.
// Names and descriptions are kept in the file's own encoding.
#include "project/datensaetze.h"

class QIODevice;

namespace project {

// Appends the placemarks of `quelle`: points to `poi`, line strings to
// `route`, gx:Track tracks to `track`. A file that stops being well-formed
// keeps the placemarks completed before the fault. Points whose position
// cannot exist are left out; the result is their number.
int leseKml(QIODevice& quelle, SatzAnhaenger& poi, SatzAnhaenger& route, SatzAnhaenger& track);

} // namespace project
