#pragma once
// A picture of random opaque pixels, the same for the same seed.
#include <QImage>
#include <QRandomGenerator>

inline QImage rauschbild(int w, int h, quint32 seed)
{
    QImage img(w, h, QImage::Format_RGB32);
    QRandomGenerator g(seed);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) img.setPixel(x, y, 0xFF000000u | (g.generate() & 0xFFFFFFu));
    return img;
}
