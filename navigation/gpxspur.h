#pragma once
// The GPX 1.1 recording of the own track in the tracks folder. The file is
// opened and closed for every write and ends with its closing tags after
// every point, so a crash leaves a well-formed file.
#include <QDateTime>
#include <QString>

// Full path of the recording being written; Trackordner + "Track.gpx" when
// none is open (nothing is ever written under that name).
extern QString GpxTrackdatei;

// Appends one track point (own position, GPS time, course and speed).
void addgpxpunkt();

namespace navigation {

// Name of the recording file for a start at local time `t`: "Tr" +
// yyyymmddhhmm + ".gpx"; when a file of that name exists already, a suffix
// "-2", "-3" ... before ".gpx", so an earlier recording is never overwritten.
QString gpxDateiname(const QString& ordner, const QDateTime& t);

// Creates the recording file and writes the header; false when it cannot be
// created (the navigation runs on without a recording) or when the header
// finds no room (a full disk): that is said once, the recording counts as
// open, and its file with the header comes with the first point for which
// there is room again.
bool gpxkopf(const QDateTime& lokaleZeit = QDateTime::currentDateTime());
// Appends the footer when a recording is open; afterwards no recording is open.
void gpxfuss();
bool gpxOffen();
QString gpxKeineAufnahme(); // Trackordner + "Track.gpx"

} // namespace navigation
