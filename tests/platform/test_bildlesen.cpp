// Pictures read at a smaller size keep their colours, whatever the kind of
// picture: pictures of 1 bit a pixel and of a colour table included.
#include "platform/bildlesen.h"

#include <QBuffer>
#include <QImageReader>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QRgb kOrange = qRgb(255, 165, 0);

// A picture of one colour, orange, in the given format; the colour table of
// the formats that have one names white as its second colour.
QImage orangeBild(QImage::Format art)
{
    QImage b(600, 300, art);
    if (art == QImage::Format_Mono || art == QImage::Format_MonoLSB || art == QImage::Format_Indexed8) {
        b.setColorTable({kOrange, qRgb(255, 255, 255)});
        b.fill(0);
    } else {
        b.fill(kOrange);
    }
    return b;
}

bool fastGleich(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) <= 6 && std::abs(qGreen(a) - qGreen(b)) <= 6 &&
           std::abs(qBlue(a) - qBlue(b)) <= 6;
}

TEST(BildLesen, APictureReadSmallerKeepsItsColours)
{
    struct Fall {
        const char* name;
        QImage::Format art;
        const char* dateiart;
    };
    const Fall faelle[] = {
        {"1 bit PNG", QImage::Format_Mono, "PNG"},
        {"1 bit BMP", QImage::Format_Mono, "BMP"},
        {"colour table PNG", QImage::Format_Indexed8, "PNG"},
        {"colour table BMP", QImage::Format_Indexed8, "BMP"},
        {"RGB PNG", QImage::Format_RGB32, "PNG"},
        {"JPEG", QImage::Format_RGB32, "JPEG"},
    };
    QTemporaryDir ordner;
    ASSERT_TRUE(ordner.isValid());
    const QSize ziel(173, 130);
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        const QString pfad = ordner.filePath(QStringLiteral("bild.") + QString::fromLatin1(f.dateiart).toLower());
        ASSERT_TRUE(orangeBild(f.art).save(pfad, f.dateiart));
        QImageReader leser(pfad);
        const QImage bild = platform::bildInGroesse(leser, ziel);
        ASSERT_EQ(bild.size(), ziel);
        for (const QPoint p : {QPoint(0, 0), QPoint(1, 0), QPoint(86, 65), QPoint(172, 129)})
            EXPECT_TRUE(fastGleich(bild.pixel(p), kOrange)) << p.x() << "," << p.y() << ": " << std::hex << bild.pixel(p);

        // The same for a picture already in memory.
        const QImage klein = platform::bildInGroesse(orangeBild(f.art), ziel);
        ASSERT_EQ(klein.size(), ziel);
        EXPECT_TRUE(fastGleich(klein.pixel(86, 65), kOrange));
    }
}

} // namespace
