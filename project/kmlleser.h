#pragma once
// The KML line reader behind importkml: one element per line, a small set of
// lines recognised by exact comparison or by a contained closing tag. Lines
// are read as 8-bit text of at most 255 characters (the rest of a longer line
// is skipped); texts are kept as the file's bytes.
#include "project/datensaetze.h"

class QIODevice;

namespace project {

// Appends the placemarks of `quelle`: points to `poi`, line strings to
// `route`, gx:Track tracks to `track`.
void leseKml(QIODevice& quelle, SatzAnhaenger& poi, SatzAnhaenger& route, SatzAnhaenger& track);

} // namespace project
