#pragma once
// Position texts: reading free text and mask fields, writing the one
// notation of the program (degrees and decimal minutes with hemisphere
// letters), the mask layout and the graticule labels. Texts are 8-bit
// Windows-1252; the degree sign is the byte 0xB0; columns count bytes.
// UTM and MGRS texts: coords/utm.h.
#include <QByteArray>
#include <QByteArrayView>

// Reads a position typed into a field or composed by the program: UTM
// ("33U 389685 5819905"), MGRS ("33U UU 89685 19905", "33UUU8919"), the box
// grid of 54-66 N / 8-32 E ("K 23 45 B 2"), or one to six numbers of degrees,
// minutes and seconds with N/S/E/W/O letters ("54 05.000 N 12 05.000 E").
// The program's own prefixes "Lat/Lon:" and "UTM/zxy:" are skipped. Both
// outputs are always written (0 when nothing is read); the result tells
// whether the position is usable.
bool parseposition(const QByteArray& text, double& lat, double& lon);

// One coordinate from the mask layout DDD°MM.mmm H (as makebreite and
// makelaenge write it); negative for S and W; 1e-10 for an empty or
// incomplete field; 91 or 181 for values no latitude or longitude can have.
// `moeglich`, when given, tells whether degrees and minutes read as numbers
// and the minutes are at most 60 (see platform/lagepruefung.h; makebreite
// itself writes 60.000 just below a whole degree): a reader of
// outside data leaves the coordinate out otherwise.
double parsemaske(QByteArrayView text, bool* moeglich = nullptr);

// " 54°05.000'N /  12°05.000'E": 27 characters, degrees and minutes to 0.001'.
QByteArray makeposition(double lat, double lon);
QByteArray makeprefix();                                // "Lat/Lon:"
QByteArray makepositiontext(double lat, double lon);    // makeprefix + makeposition
QByteArray makepositionzeile(double lat, double lon);   // makepositiontext + CR LF

// 12-character mask layout: " 54°05.000 N", "123°30.000 E".
QByteArray makebreite(double lat);
QByteArray makelaenge(double lon);

// Graticule labels, their precision by scale index (0..38): " 54°N",
// " 54°30N", " 54°30.0N", " 54°30.00N", from index 35 (lines closer than
// 0.01' apart) " 54°30.000N".
QByteArray makegradbreite(double lat, int masstab);
QByteArray makegradlaenge(double lon, int masstab);

QByteArray makenull2(int n); // "07"
QByteArray makenull3(int n); // "007"

// The notation of all position texts: 0, degrees and decimal minutes.
int getgeoformat();

namespace coords {
// The longest leading decimal number of a text (blanks skipped, optional
// sign, digits, optional point and digits); 0 when there is none.
double leseZahl(const QByteArray& text);
} // namespace coords
