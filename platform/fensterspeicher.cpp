#include "platform/fensterspeicher.h"

#include <QBackingStore>
#include <QEvent>
#include <QImage>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <system_error>
#include <thread>

namespace platform {

namespace {

// Provides the pages (of `seite` bytes) of [von, bis) beside the window's thread and reads one
// byte of each, which on some machines costs nearly as much again on the
// first access. Whatever could take the buffer away (the window's first
// paint, expose, resize or update, its end) waits for it first: until then
// the buffer stays as it is.
class Bereitstellung : public QObject {
public:
    // Throws std::system_error when no thread can be started.
    Bereitstellung(QWidget* fenster, std::uintptr_t von, std::uintptr_t bis, std::uintptr_t seite)
        : QObject(fenster), fenster_(fenster)
    {
        faden_ = std::thread([von, bis, seite] {
#ifdef MADV_POPULATE_WRITE
            madvise(reinterpret_cast<void*>(von), bis - von, MADV_POPULATE_WRITE); // a request: refused, nothing changes
#endif
            unsigned summe = 0;
            for (std::uintptr_t a = von; a < bis; a += seite)
                summe += *reinterpret_cast<const volatile unsigned char*>(a);
            (void)summe;
        });
        fenster->installEventFilter(this);
        if (QWindow* w = fenster->windowHandle()) {
            fensterGriff_ = w;
            w->installEventFilter(this);
        }
    }
    ~Bereitstellung() override { abwarten(); }

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::Expose:
        case QEvent::Resize:
        case QEvent::UpdateRequest:
        case QEvent::Paint:
        case QEvent::PlatformSurface:
        case QEvent::Hide:
            abwarten();
            deleteLater();
            break;
        default:
            break;
        }
        return false;
    }

private:
    void abwarten()
    {
        if (faden_.joinable())
            faden_.join();
        if (fenster_)
            fenster_->removeEventFilter(this);
        if (fensterGriff_)
            fensterGriff_->removeEventFilter(this);
    }

    QPointer<QWidget> fenster_;
    QPointer<QWindow> fensterGriff_;
    std::thread faden_;
};

} // namespace

void fensterspeicherBereitstellen(QWidget* fenster)
{
    if (!fenster || !fenster->isWindow() || !fenster->isVisible() || !fenster->windowHandle())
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
        try {
            new Bereitstellung(fenster, von, bis, seite);
        } catch (const std::system_error&) {
            // no thread to spare: the first paint provides the memory
        }
}

} // namespace platform
