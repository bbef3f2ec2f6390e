#pragma once
// The sentence parser: one line from a position source updates the own-ship
// state (RMC, GGA, VTG and the fixed-column position lines) or goes to the
// AIS decoder (lines beginning with "!").
#include "mapview/meldungen.h"

#include <QByteArrayView>

// One line (8-bit text; the first 127 characters count).
void parsenmea(QByteArrayView zeile);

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
Zeilenart parsezeile(QByteArrayView zeile);

// The XOR check over the characters 2 .. length-3 against the last two
// characters read as a hexadecimal number.
bool pruefsummeOk(QByteArrayView zeile);

const char* artName(Zeilenart a);

} // namespace navigation

// The parser announces each line as it parses it (Meldung::NmeaZeile) and
// the magnetic variation of an RMC with its letter, at most 15 characters
// (Meldung::Missweisung); the navigation box shows them. Without a receiver,
// as in the command-line tools, it builds no texts. The views are valid
// during the notice only.
