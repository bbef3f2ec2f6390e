#pragma once

#include <QImage>
#include <QSize>

class QImageReader;

namespace platform {

// Reads the reader's picture at the size `ziel`, smoothly scaled. Qt's smooth
// scaling keeps the format of a picture of 1 bit a pixel and dithers the
// result into its two colours (an orange picture comes out as a black and
// white hatch), so such pictures, and pictures of a colour table, are read
// whole and scaled in 32-bit colour; the others are scaled by the reader,
// which for JPEG decodes large pictures at the smaller size directly.
QImage bildInGroesse(QImageReader& leser, const QSize& ziel);
// The same for a picture already read.
QImage bildInGroesse(QImage bild, const QSize& ziel);

} // namespace platform
