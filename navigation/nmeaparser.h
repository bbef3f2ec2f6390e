#pragma once
// The sentence parser: one line from a position source updates the own-ship
// state (RMC, GGA, VTG and the fixed-column position lines) or goes to the
// AIS decoder (lines beginning with "!").
#include <QByteArray>

// One line (8-bit text; the first 127 characters count).
void parsenmea(const QByteArray& zeile);

namespace navigation {

enum class Zeilenart {
    Nichts,  // nothing recognised (or an NMEA sentence of another type)
    Rmc,
    Gga,
    Vtg,
    Ais,
    Mob,     // the man-overboard line
    LayoutA,
    LayoutB,
    LayoutC,
};

// parsenmea with the kind of line it recognised.
Zeilenart parsezeile(const QByteArray& zeile);

// The XOR check over the characters 2 .. length-3 against the last two
// characters read as a hexadecimal number.
bool pruefsummeOk(const QByteArray& zeile);

const char* artName(Zeilenart a);

} // namespace navigation
