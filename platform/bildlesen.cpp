#include "platform/bildlesen.h"

#include <QImageReader>

namespace platform {

namespace {

bool mitFarbtabelle(QImage::Format f)
{
    return f == QImage::Format_Mono || f == QImage::Format_MonoLSB || f == QImage::Format_Indexed8;
}

} // namespace

QImage bildInGroesse(QImage bild, const QSize& ziel)
{
    if (bild.isNull() || bild.size() == ziel)
        return bild;
    if (mitFarbtabelle(bild.format()))
        bild = bild.convertToFormat(bild.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    return bild.scaled(ziel, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QImage bildInGroesse(QImageReader& leser, const QSize& ziel)
{
    if (!ziel.isValid() || ziel.isEmpty())
        return leser.read();
    // The format is known before the picture is decoded where the reader
    // can tell it; where it cannot, the picture is read whole.
    const QImage::Format art = leser.imageFormat();
    if (art != QImage::Format_Invalid && !mitFarbtabelle(art) && leser.size().isValid()) {
        leser.setScaledSize(ziel);
        return leser.read();
    }
    return bildInGroesse(leser.read(), ziel);
}

} // namespace platform
