#pragma once
// The sentence parser: one line from a position source updates the own-ship
// state (RMC, GGA, VTG and the fixed-column position lines) or goes to the
// AIS decoder (lines beginning with "!").
#include <QByteArrayView>
#include <functional>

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

// The navigation box shows the line last received and the magnetic
// variation of the last RMC while it is open. The window side fills these
// in (navigation::anmelden); without them, as in the command-line tools, the
// parser builds no texts for it. The views are valid during the call only.
struct Mitleser {
    std::function<bool()> offen;
    std::function<void(QByteArrayView)> zeile;       // the line as it is parsed
    std::function<void(QByteArrayView)> missweisung; // variation and its letter, at most 15 characters
};
Mitleser& mitleser();

const char* artName(Zeilenart a);

} // namespace navigation
