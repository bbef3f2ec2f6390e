// libFuzzer target: any bytes as one SYNOP record, and every 160-byte slice
// of the input as a record of a weather file.
#include "weather/synop.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const char* d = reinterpret_cast<const char*>(data);
    parsesynop(d, size);
    for (size_t i = 0; i + 160 <= size; i += 160)
        parsesynop(d + i, 160);
    const TSynopWerte w = parsesynop(QByteArray(d, qsizetype(size)));
    formatsicht(w.VV);
    formatsicht3(w.VV);
    formattemperatur(w.TTT);
    formatdruck(w.PPPP);
    formathoehe(w.HwaHwa);
    return 0;
}
