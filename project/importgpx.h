#pragma once
// GPX files and position logs into the working files: routes to Route.dat,
// tracks to Track.dat, waypoints to Poi.dat, Info.dat, Foto.dat or Video.dat
// by their symbol. A file whose extension is not ".gpx" is read as a
// position log of man-overboard lines and becomes one track.
#include <QByteArray>
#include <QString>

// Appends the contents of one GPX file (or position log) to the working files.
void importgpx(const QString& path);
// Imports every GPX file of the folder of `path`, in descending
// case-insensitive name order; true when the folder held one.
bool importgpxordner(const QString& path);
// A GPX or EXIF time text ("2021-06-30T14:05:09Z", "2021:06:30 14:05:09")
// as a date-time: the fixed fields year 1-4, month 6-7, day 9-10, hour 12-13,
// minute 15-16, second 18-19; fractions are ignored, an explicit zone offset
// ("+02:00") is taken back to UTC. 0 when the fields form no valid time.
double parsegpxzeit(const QByteArray& text);

namespace project {
// Largest GPX, KML or position-log file that is imported (256 MiB): the
// reading runs on the window's thread, and a larger file (a recording of
// years, a wrong file) would freeze the window for many seconds.
inline constexpr qint64 ImportMaxGroesse = 256LL * 1024 * 1024;
// False, after a message naming the file and the limit (once for the file
// as it is, project/meldung.h), when the file is larger than ImportMaxGroesse.
bool importGroesseErlaubt(const QString& path);
// The longest number at the start of a text (blanks skipped, "." decimal
// point, optional exponent); 0 when it does not begin with one.
double zahlVorn(const QByteArray& text);
// After an import that left out `ausgelassen` points of the file `path`
// because their position cannot exist: a message saying so (none for 0;
// once for the file as it is, project/meldung.h).
void meldeUnmoeglicheLagen(int ausgelassen, const QString& path);
// The position-log reading of one line: false when the line is skipped.
// `moeglich` false when its position cannot exist (platform/lagepruefung.h:
// minutes above 60, beyond ±90° or ±180°); course and speed that cannot
// be read as 0.
struct Logpunkt {
    double zeit = 0, breite = 0, laenge = 0, hoehe = -20000, kurs = 0, geschw = 0;
    bool moeglich = true;
};
bool logzeileLesen(const QByteArray& zeile, Logpunkt& p);
} // namespace project
