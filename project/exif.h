#pragma once
// The GPS position, direction and capture time of a JPEG photo from its EXIF
// block (TIFF structure in the APP1 segment, either byte order). Every
// offset and count of the block is checked against the segment before use:
// a truncated or hostile block gives no position, never a read past its end.
// A value is taken only in the type and count its tag is written in
// (rationals without a zero denominator; a latitude or longitude stored as
// text is read as exiftool reads it), never made of another type's bytes.
#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <cstdint>

namespace project {

struct TExifDaten {
    double breite = 0, laenge = 0; // degrees, southern and western negative
    double hoehe = -10;            // GPSAltitude, metres
    double richtung = 0;           // GPSImgDirection, degrees
    double zeit = 0;               // DateTimeOriginal, else DateTime; 0 = none
    uint16_t breiteRef = ' ', laengeRef = ' '; // reference characters, upper-cased
    // False once a latitude or longitude entry held no value of its type and
    // count, or minutes or seconds above 60 or a part below 0
    // (platform/lagepruefung.h).
    bool lageGelesen = true;
    // True when latitude and longitude are set, both references valid and
    // the position one that can exist.
    bool position() const;
};

// Reads the EXIF block of a JPEG file: the APP1 "Exif" segment, found by
// walking the file's segments (or, where they cannot be walked, within its
// first 1026 bytes). False when there is no JPEG, no EXIF segment or no TIFF
// header; `d` keeps what was read.
bool leseExif(QIODevice& datei, TExifDaten& d);
// The same on a file's bytes.
bool leseExif(const QByteArray& datei, TExifDaten& d);

// Byte-order conversions of big-endian blocks, in place.
void swapword(uint16_t& w);
void swaplong(uint32_t& l);
void swapwordpair(uint32_t& l);

} // namespace project

// The EXIF position of a photo. The outputs are always set: lat, lon 0,
// alt -10 and direction 0 unless read; datetime the EXIF capture time, else
// the file's modification time (local). True when a GPS position was found.
bool readexif(const QString& path, double& lat, double& lon, double& alt, double& direction, double& datetime);
