#pragma once
// What the waypoint and route editors share about their small GPX files:
// free file numbers, the first lines, escaping of texts and reading a file
// line by line.
#include <QByteArray>
#include <QList>
#include <QString>

namespace editors {

// "Pelagor" and the maker's host: the creator attribute of written files.
extern const char* const GpxErzeuger;

// Six digits with leading zeros (000042); larger numbers with all their digits.
QByteArray formatnummer6(long long n);
// The first free file name folder + prefix + six digits + ".gpx" (lowest
// number not taken, so deleted numbers are used again); `nummer` gets the digits.
QString freieDatei(const QString& ordner, const char* vorsatz, QByteArray* nummer = nullptr);

// A text as XML character data or attribute value: & < > " ' as entities;
// UTF-8 like the declaration line.
QByteArray xmlText(const QString& text);
// The reverse for what is read back: the five named entities and numeric
// ones; everything else stays.
QString xmlLesen(const QByteArray& text);

// The declaration and the opening gpx line, each ended by CR LF.
QByteArray gpxKopf();
// Writes a GPX file of the elements `inhalt` (head, elements, closing gpx
// line) without damaging an older file; false when nothing was written.
bool schreibeGpx(const QString& pfad, const QByteArray& inhalt);

// The name, cmt and desc lines of those texts that are not empty, each
// ended by CR LF.
QByteArray gpxTexte(const QString& name, const QString& cmt = {}, const QString& desc = {});

// A file's lines (LF or CR LF), each cut to its first 255 bytes. False when
// the file cannot be opened (or is larger than 16 MB).
bool leseZeilen(const QString& pfad, QList<QByteArray>& zeilen);

// The text after `schluessel` and the one character that opens the value,
// up to the next double quote (to the end when none): lat="54.1" -> 54.1.
// `ab` is moved behind the value. Empty when the key is missing.
QByteArray attributWert(const QByteArray& zeile, const char* schluessel, qsizetype& ab);
// The lat and lon attributes of a wpt or rtept line; returns the position
// behind the values. `moeglich` tells whether they form a position that can
// exist (platform/lagepruefung.h); when not, lat and lon are 0.
qsizetype leseLatLon(const QByteArray& zeile, double& lat, double& lon, bool* moeglich = nullptr);
// The text between the first ">" and the next "<" (to the end when none).
QByteArray elementText(const QByteArray& zeile);

} // namespace editors
