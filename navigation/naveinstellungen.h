#pragma once
// The settings the navigation code reads (source, port, ship, colours,
// target). The map window owns the stored values; the navigation code reads
// them only through navEinstellungen(), the one place to switch over.
#include "platform/farbe.h"

#include <QString>
#include <cstdint>

namespace navigation {

struct NavEinstellungen {
    // Position source: 0 off, 1..99 serial port, 101 UDP, 102 position file, 103 simulator.
    int32_t Com = 0;
    uint32_t Baud = 4800;
    int32_t Udpport = 10110;
    QString Navdat;    // position file
    QString ComGeraet; // a serial device path that wins over Com's number
    // Own ship
    double Shiplng = 40, Shipbrt = 10;
    int32_t Shipscmin = 10000;
    int32_t Vorausmin = 1;
    int32_t PfGeschw = 3;
    int32_t PfWidth = 1;
    uint8_t Tiefecheck = 0;
    int32_t Savedepth = 10;
    int32_t Linienweite = 1;
    platform::TColor ClTrack = platform::clRed;
    platform::TColor ClZiel = platform::clRed;
    uint8_t GrSymbole = 0;
    // Target of the course window
    double Hochwertzi = 54.0833333, Rechtswertzi = 12.0833333;
};

NavEinstellungen& navEinstellungen();

// Clamps Com into its range (0..103, other values off).
int32_t klemmeCom(long long v);

} // namespace navigation
