// libFuzzer target: an arbitrary byte string read as an S-57 cell through the
// ISO 8211 reader and the whole cell conversion (decoding, spatial tables,
// geometry, area streams). Must never crash, hang or read out of bounds.
#include "enc/enckonvert.h"

#include <QBuffer>
#include <QByteArray>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static enc::EncKonverter* k = new enc::EncKonverter;
    QByteArray b = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    QBuffer dev(&b);
    dev.open(QIODevice::ReadOnly);
    // alternate purpose characters so that both area-file layouts are built
    k->beginne(size % 2 ? QStringLiteral("US4FUZZ") : QStringLiteral("DE5FUZZ"));
    auto e = k->lese(&dev);
    if (!e.abgelehnt) {
        auto d = k->abschliessen();
        (void)d;
        (void)k->katalogwerte(QStringLiteral("US4FUZZ"));
    }
    return 0;
}
