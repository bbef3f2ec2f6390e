// libFuzzer target: the EXIF reader on any bytes. Inputs that do not begin
// like a JPEG are tried again behind a JPEG start and an APP1 "Exif"
// segment header, so that the fuzzer reaches the TIFF directories quickly.
#include "project/exif.h"

#include <QByteArray>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray b(reinterpret_cast<const char*>(data), qsizetype(size));
    project::TExifDaten d;
    project::leseExif(b, d);
    QByteArray umhuellt("\xFF\xD8\xFF\xE1", 4);
    const qsizetype laenge = std::min<qsizetype>(b.size() + 8, 0xFFFF);
    umhuellt += char(laenge >> 8);
    umhuellt += char(laenge & 0xFF);
    umhuellt += QByteArray("Exif\0\0", 6);
    umhuellt += b;
    project::TExifDaten e;
    project::leseExif(umhuellt, e);
    (void)d.position();
    (void)e.position();
    return 0;
}
