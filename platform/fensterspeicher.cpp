#include "platform/fensterspeicher.h"

#include <QBackingStore>
#include <QImage>
#include <QWidget>

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

namespace platform {

void fensterspeicherBereitstellen(QWidget* fenster)
{
#ifdef MADV_POPULATE_WRITE
    if (!fenster || !fenster->isWindow() || !fenster->isVisible())
        return;
    QBackingStore* speicher = fenster->backingStore();
    if (!speicher)
        return;
    // The same size the first paint asks for: it then keeps this buffer.
    if (speicher->size() != fenster->size())
        speicher->resize(fenster->size());
    QPaintDevice* geraet = speicher->paintDevice();
    if (!geraet || geraet->devType() != QInternal::Image)
        return;
    const auto* bild = static_cast<const QImage*>(geraet);
    if (bild->isNull())
        return;
    // The whole pages inside the picture's bytes; no byte is written.
    const auto seite = std::uintptr_t(sysconf(_SC_PAGESIZE));
    const auto anfang = reinterpret_cast<std::uintptr_t>(bild->constBits());
    const std::uintptr_t von = (anfang + seite - 1) & ~(seite - 1);
    const std::uintptr_t bis = (anfang + std::uintptr_t(bild->sizeInBytes())) & ~(seite - 1);
    if (bis > von)
        madvise(reinterpret_cast<void*>(von), bis - von, MADV_POPULATE_WRITE); // a request: refused, nothing changes
#else
    (void)fenster;
#endif
}

} // namespace platform
