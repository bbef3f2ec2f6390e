#pragma once
// World files of the editor: six lines (degrees per pixel in x, two rotation
// terms, degrees per pixel in y, longitude and latitude of the picture's
// top-left corner, its outer edge), CR LF, locale-free numbers.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace gerfa {

// The frame in degrees: top and bottom latitude, left and right longitude.
struct Rahmen {
    double oben = 0, links = 0, unten = 0, rechts = 0;
};

// The values read from a world file (defaults for lines that are missing).
struct WeltWerte {
    double A = 1;  // line 1: degrees of longitude per pixel
    double E = -1; // line 4: degrees of latitude per pixel
    double C = 0;  // line 5: longitude of the top-left corner
    double F = 0;  // line 6: latitude of the top-left corner
};

// The six lines for a frame and a picture size.
QByteArray weltdateiText(const Rahmen& r, int breite, int hoehe);

// Reads the text of a world file: up to six lines; lines 2 and 3 are
// skipped; missing lines keep their defaults and empty lines read as 0. A
// line 1, 4, 5 or 6 that is not a finite decimal number, with at most a unit
// after it (platform/lagepruefung.h: "0x1p3", "nan", "0,001" hold none), fails
// with `fehler` set.
bool leseWeltdateiText(const QByteArray& text, WeltWerte& w, QString* fehler = nullptr);
// The same from a file; a file that cannot be read fails with `fehler` set.
bool leseWeltdatei(const QString& pfad, WeltWerte& w, QString* fehler = nullptr);

// The frame that a world file gives to a picture of the given size.
Rahmen rahmenAus(const WeltWerte& w, int breite, int hoehe);

// The frame as the edge fields show it. The world file's corner must be one
// that both programs read (platform::weltEckeMoeglich: latitude within ±90°,
// longitude within ±360°), and every edge must lie within what the fields
// hold (kantentext.h: latitudes to 90°, longitudes to 199°59.999'). A frame
// past that in longitude is shown 360° further west or east when it fits
// there: a world file of 200° E to 201° E (the 0-360° convention) shows as
// 160° W to 159° W. Nothing when the fields cannot show the frame (a world
// file in metres, say, or a frame wider than the fields reach).
std::optional<Rahmen> rahmenInFeldern(const Rahmen& r);

// World-file names of a picture, in the order they are looked for; the first
// is the name of a new world file, the last ".wld", the name GDAL writes.
// Never the picture's own name.
QStringList weltdateiNamen(const QString& bildPfad);
// The existing world file of a picture (names compared without regard to
// case, first name of the list first); empty when there is none.
QString findeWeltdatei(const QString& bildPfad);

} // namespace gerfa
