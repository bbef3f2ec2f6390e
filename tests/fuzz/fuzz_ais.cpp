// libFuzzer target: any bytes through the AIS decoder and the target table.
// Each input line is handed over as it stands (as the sentence parser does
// after the checksum) and once more as the payload of one- and two-part
// "!AIVDM" and "!AIVDO" sentences, so that the decoder sees arbitrary bits.
#include "navigation/ais.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray b(reinterpret_cast<const char*>(data), qsizetype(size));
    for (const QByteArray& z : b.split('\n')) {
        parseais(z);
        parseais("!AIVDM,1,1,,A," + z + ",0*00");
        parseais("!AIVDO,1,1,,A," + z + ",0*00");
        parseais("!AIVDM,2,1,3,B," + z + ",0*00");
        parseais("!AIVDM,2,2,3,B," + z + ",0*00");
    }
    aisaltern();
    for (const TAisZiel& z : Ais.AisZiele)
        if (z.Mmsi) (void)ais::beschreibe(z);
    return 0;
}
