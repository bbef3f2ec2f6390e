#pragma once
// Value texts of the panels, lists, labels and GPX files: zero-padded
// integers, fixed-width numbers, courses, speeds, distances, depths, durations
// and the map scale, in the units chosen by `Einheiten` (0 nautical, any other
// value metric). All texts are 8-bit Windows-1252 (the degree sign is the byte
// 0xB0) and are cut to their capacity (15 bytes unless noted); the routines
// keep no state and never fail.
#include "coords/einheiten.h"

#include <QByteArray>
#include <QString>
#include <cstdint>

// Distances below this value (in the unit in use) are written in metres.
extern double DistanzSchwelle;

QByteArray formatzahl2(int64_t n);   // "05", "2024"; capacity 7
QByteArray formatzahl4(int64_t n);   // "0005"; capacity 7
QByteArray formatzahl6(int64_t n);   // "     5"; capacity 7
QByteArray formatzahl8(int64_t n);   // "       5"
QByteArray formatreal31(double x);   // Str(x:3:1)
QByteArray formatreal97(double x);   // Str(x:9:7)
QByteArray formatreal75(double x);   // Str(x:7:5)

// '0'..'9' -> 0..9, 'A'..'W' -> 10..32, anything else -> -1.
int getzeichenwert(char c);

QByteArray formatkurs(double radians);    // "090°"; 2π and anything rounding to it give "360°"
QByteArray formatkurs1(double radians);   // "090.0°"
QByteArray formatgeschw(double knots);    // " 5kn" / " 9kmh"
QByteArray formatgeschw1(double knots);   // " 5.3kn", " 123kn"
QByteArray formatdistanz(double nm);      // "  926m", "1.50nm", "12.3nm", " 150nm", "1.85km"
QByteArray formattiefe(double metres);    // " 5.3m", " 123m"
QByteArray formatwassertiefe(int32_t code); // depth code in decimetres: "5.3m", "123m", "Land"
QByteArray formatzeitdauer(double seconds); // "01:02:03 s"
QByteArray formatmasstab(double denominator); // "1:5 000", "1:30 000 000"

// Texts stored in the fixed records of the working files: at most 255 bytes,
// a few character entities, two-byte UTF-8 sequences decoded, three- and
// four-byte sequences dropped; every other byte is Windows-1252.
QString decodedattext(const QByteArray& text);

namespace coords {
// Cuts an 8-bit text to the capacity of its length-prefixed string.
inline QByteArray kappe(QByteArray s, int capacity)
{
    if (s.size() > capacity)
        s.truncate(capacity);
    return s;
}
} // namespace coords
