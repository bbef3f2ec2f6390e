// libFuzzer target: any bytes through the serial line assembler, the datagram
// splitter and the sentence parser (NMEA, fixed-column lines, AIS).
#include "navigation/nmeaparser.h"
#include "navigation/zeilen.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray b(reinterpret_cast<const char*>(data), qsizetype(size));
    navigation::Zeilensammler s;
    s.beginne(QByteArray());
    s.fuettere(b, [](const QByteArray& z) { parsenmea(z); });
    for (const QByteArray& z : navigation::teileDatagramm(b))
        parsenmea(z);
    parsenmea(b);
    return 0;
}
