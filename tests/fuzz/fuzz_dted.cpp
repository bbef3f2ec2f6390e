// libFuzzer target: the DTED and SRTM tile readers on any bytes, and the
// bitmap built from what they read.
#include "project/importhgt.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray b(reinterpret_cast<const char*>(data), qsizetype(size));
    project::Hoehenbild bild;
    if (project::dtedbild(b, '1', bild)) {
        if (bild.w < 1 || bild.h < 1 || bild.pixel.size() != size_t(bild.w) * size_t(bild.h))
            __builtin_trap();
        // The bitmap of the large pictures only costs time here.
        if (bild.pixel.size() <= (1u << 20)) {
            const QByteArray bmp = project::hoehenbmp(bild);
            if (bmp.size() != 1078 + qsizetype(bild.pixel.size()))
                __builtin_trap();
        }
    }
    // The first bytes name the SRTM tile, the rest are its samples.
    if (b.isEmpty() || (b[0] != 'N' && b[0] != 'S'))
        return 0;
    const QString name = QString::fromLatin1(b.left(11));
    if (project::srtmbild(name, b.mid(11), bild) && bild.pixel.size() != 1200u * 1200u)
        __builtin_trap();
    return 0;
}
