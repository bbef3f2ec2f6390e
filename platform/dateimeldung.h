#pragma once
// The messages an import shows about a data file (points left out, a damaged
// chart cell, an OSM file refused, a file too large) are told once for the
// file as it is: its path, identity on the file system, size and
// modification time. Importing it again while the program runs (a refresh
// of the project, its 2-minute watch, an editor's save, the project opened
// again) tells a message again only when the file changed since, so a box
// never comes back over the window the user types in for a file that is
// just as it was.
#include <QString>

namespace platform {

// True when `text` about the file `pfad` is to be shown now: the first time
// for this state of the file. A path that names nothing counts as one state.
bool dateimeldungNeu(const QString& pfad, const QString& text);

// Forgets every message told (a test's start).
void dateimeldungenVergessen();

} // namespace platform
