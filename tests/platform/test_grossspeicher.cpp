// Memory of the large map buffers: zero, usable to its last byte, and a
// picture in it that is laid out and behaves as a picture of QImage's own.
#include "platform/grossspeicher.h"

#include <gtest/gtest.h>

#include <QPainter>

#include <cstdint>
#include <cstring>
#include <vector>

TEST(Grossspeicher, ZeroAndWritableToTheLastByte)
{
    for (const std::size_t n : {std::size_t(1), std::size_t(4096), std::size_t(2) << 20, std::size_t(1921) * 1081 * 2 + 3}) {
        platform::Grossspeicher s = platform::nimmGrossspeicher(n);
        ASSERT_TRUE(s) << n;
        auto* b = static_cast<unsigned char*>(s.get());
        for (const std::size_t i : {std::size_t(0), n / 2, n - 1})
            EXPECT_EQ(b[i], 0) << n << " at " << i;
        std::memset(b, 0xAB, n);
        EXPECT_EQ(b[n - 1], 0xAB) << n;
    }
}

TEST(Grossspeicher, PictureIsLaidOutAndDrawnLikeQImagesOwn)
{
    for (const auto [breite, hoehe] : {std::pair{1921, 1081}, std::pair{1, 1}, std::pair{641, 479}})
        for (const QImage::Format f : {QImage::Format_RGB32, QImage::Format_ARGB32}) {
            QImage bild = platform::grossesBild(breite, hoehe, f);
            const QImage eigen(breite, hoehe, f);
            ASSERT_EQ(bild.size(), eigen.size());
            EXPECT_EQ(bild.format(), f);
            EXPECT_EQ(bild.bytesPerLine(), eigen.bytesPerLine()) << breite;
            EXPECT_EQ(bild.pixel(breite - 1, hoehe - 1) & 0xFFFFFF, 0u);
            // drawn on, copied, then the original goes: the copy keeps its pixels
            bild.fill(Qt::white);
            {
                QPainter p(&bild);
                p.fillRect(0, 0, (breite + 1) / 2, 1, Qt::red);
            }
            QImage kopie = bild;
            bild = QImage();
            QImage erwartet(breite, hoehe, f);
            erwartet.fill(Qt::white);
            {
                QPainter p(&erwartet);
                p.fillRect(0, 0, (breite + 1) / 2, 1, Qt::red);
            }
            EXPECT_EQ(kopie, erwartet) << breite << "x" << hoehe;
        }
}

// Blocks made ready beside the caller are handed out once each, to a request
// of their size, zero; other sizes and later requests get blocks of their own.
TEST(Grossspeicher, PreparedBlocksGoOnceToRequestsOfTheirSize)
{
    const std::size_t gross = std::size_t(1921) * 1081 * 4 + 5, klein = 4096 * 3;
    platform::grossspeicherVorbereiten({gross, klein});
    platform::grossspeicherVorbereiten({gross}); // a second call adds nothing
    std::vector<platform::Grossspeicher> bloecke;
    for (const std::size_t n : {std::size_t(1000) << 10, gross, gross, klein, klein}) {
        bloecke.push_back(platform::nimmGrossspeicher(n));
        auto* b = static_cast<unsigned char*>(bloecke.back().get());
        EXPECT_EQ(b[0] | b[n / 2] | b[n - 1], 0) << n;
        std::memset(b, 0x5A, n);
    }
    for (std::size_t i = 0; i < bloecke.size(); ++i)
        for (std::size_t j = i + 1; j < bloecke.size(); ++j)
            EXPECT_NE(bloecke[i].get(), bloecke[j].get());
}
