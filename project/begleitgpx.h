#pragma once
// Photos and videos placed by their capture time: the position at a GPS
// time from the recorded tracks (Track.dat), and the companion GPX file
// written beside the photo or video (same name, extension ".gpx") so that
// the next import reads the position from there and asks nothing.
#include <QByteArray>
#include <QString>
#include <functional>

namespace project {

// The position at GPS time `t` from Datenordner/Track.dat: a fix within
// 0.864 s, else the linear interpolation between the fix before and the
// first fix after t (in file order), else the nearest end. True when a fix
// lies within 2 minutes of t. lat and lon stay unchanged when the file is
// missing or holds no point; otherwise they are written also when false.
bool gettrackposition(double t, double& lat, double& lon);

// The companion file of a photo or video: its path with the extension
// replaced by ".gpx".
QString begleitpfad(const QString& pfad);

// Writes a photo's companion file `gpxpfad` for GPS time t (position from
// the track). False, and no file, when the track has no fix near t or the
// file cannot be written.
bool schreibeFotoGpx(const QString& gpxpfad, double t);
// Writes a video's companion file beside `videopfad`; `originalname` (the
// video's earlier file name, empty when none) goes into a comment line.
bool schreibeVideoGpx(const QString& videopfad, double t, const QString& originalname);

// What a companion file holds, as the importers read it: the position of
// its last waypoint and, once a waypoint was seen, the last time and name.
// A waypoint whose position cannot exist (see gpxLage) counts as none.
struct Begleitdaten {
    bool wegpunkt = false;
    double breite = 0, laenge = 0;
    double zeit = 0;     // 0 when none
    QString name;        // empty when none
};
// False when the file cannot be opened.
bool leseBegleitGpx(const QString& gpxpfad, Begleitdaten& d);

// The text of a companion file (exposed for tests): UTF-8, XML-escaped
// texts, CR LF line ends, no line end after "</gpx>".
QByteArray begleitGpxText(double lat, double lon, double t, const QString& name, const QString& original,
                          bool video, const QString& href, const QString& text);

// The time-offset dialog as the importers use it; the tool window registers
// itself here. Unset members mean: no dialog, nothing confirmed.
struct Zeitdialog {
    // Modal run: shows `vorschlag` (camera time) without the step buttons;
    // true on OK, with the GPS time of the fields in `gpszeit`.
    std::function<bool(double vorschlag, double& gpszeit)> frage;
    // The dialog's companion writers (time from its fields).
    std::function<bool(const QString& gpxpfad)> savefotogpx;
    std::function<bool(const QString& videopfad)> savevideogpx;
    // Shows the dialog without modality, with its step buttons, to move the
    // start time of the playing video.
    std::function<void()> feinabstimmen;
};
Zeitdialog& zeitdialog();

} // namespace project
