#pragma once
// The GPX 1.1 recording of the own track in the tracks folder. The file is
// opened and closed for every write and ends with its closing tags after
// every point. A crash, a kill or a power loss while a point is written can
// leave its end torn (the system cuts a write short at a page of the file);
// the next start of the navigation completes such a recording.
#include <QDateTime>
#include <QString>

// Full path of the recording being written; Trackordner + "Track.gpx" when
// none is open (nothing is ever written under that name).
extern QString GpxTrackdatei;

// Appends one track point (own position, GPS time, course and speed). A
// point that finds no room (a full disk) is held and written, in order
// before the later ones, as soon as there is room again: with the next
// point, at the next try of gpxNachtragen, or when the recording ends.
void addgpxpunkt();

namespace navigation {

// The most points held while the disk is full; beyond it the oldest go.
constexpr int GpxWartendMax = 10000;

// Name of the recording file for a start at local time `t`: "Tr" +
// yyyymmddhhmm + ".gpx"; when a file of that name exists already, a suffix
// "-2", "-3" ... before ".gpx", so an earlier recording is never overwritten.
QString gpxDateiname(const QString& ordner, const QDateTime& t);

// Creates the recording file and writes the header; false when it cannot be
// created (the navigation runs on without a recording) or when the header
// finds no room (a full disk): that is said once, the recording counts as
// open, and its file with the header and the points held meanwhile comes as
// soon as there is room again.
bool gpxkopf(const QDateTime& lokaleZeit = QDateTime::currentDateTime());
// Tries the points still held without a new fix (the navigation timer, once
// a second): a disk freed while no fix comes takes them there and then.
// Does nothing when no point is held.
void gpxNachtragen();
// Ends the recording: writes the points still held when there is room and
// makes sure of the closing tags; afterwards no recording is open. The end
// of the program ends the recording this way too (it stops the navigation).
void gpxfuss();
bool gpxOffen();
// Completes the recordings in the tracks folder that a crash, a kill or a
// power loss broke off while a point was written: a recording of this
// program whose end is torn is cut back behind its last complete point, and
// its closing tags follow there; no other point is lost. A recording whose
// header never reached the disk (a power loss as it began; the file named as
// the recordings are holds the header's beginning at most) gets its header
// and closing tags: a track without points. Left as they are:
// files that read as XML, files that are not recordings of this program,
// and recordings that a process still writes (another instance of the
// program). Run at every start of the navigation, before a new recording
// begins. The result is the number of recordings completed.
int gpxAbgebrocheneAbschliessen();
QString gpxKeineAufnahme(); // Trackordner + "Track.gpx"

} // namespace navigation
