// Memory of the large map buffers: zero, usable to its last byte, and a
// picture in it that is laid out and behaves as a picture of QImage's own.
#include "platform/grossspeicher.h"

#include <gtest/gtest.h>

#include <QPainter>

#include <sys/resource.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <fstream>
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

// The reserve serves requests of any size front first, each its own zero
// memory that goes back on its own, until it is used up; then requests get
// blocks of their own.
TEST(Grossspeicher, ReserveIsHandedOutInPiecesWhileItLasts)
{
    constexpr std::size_t M = std::size_t(1) << 20;
    platform::grossspeicherVorbereiten({}, 7 * M); // 8 MB in large pages
    std::vector<std::pair<platform::Grossspeicher, std::size_t>> teile;
    for (const std::size_t n : {3 * M + 1, 1 * M, std::size_t(1), 6 * M, 2 * M}) {
        teile.emplace_back(platform::nimmGrossspeicher(n), n);
        auto* b = static_cast<unsigned char*>(teile.back().first.get());
        ASSERT_TRUE(b) << n;
        EXPECT_EQ(b[0] | b[n / 2] | b[n - 1], 0) << n;
        std::memset(b, int(teile.size()), n);
    }
    // 4 MB, 2 MB and 2 MB from the reserve, one after the other; then it
    // has too little for 6 MB and none for 2 MB
    auto* anfang = static_cast<unsigned char*>(teile[0].first.get());
    EXPECT_EQ(static_cast<unsigned char*>(teile[1].first.get()), anfang + 4 * M);
    EXPECT_EQ(static_cast<unsigned char*>(teile[2].first.get()), anfang + 6 * M);
    for (const std::size_t i : {3, 4}) {
        auto* b = static_cast<unsigned char*>(teile[i].first.get());
        EXPECT_TRUE(b + teile[i].second <= anfang || b >= anfang + 8 * M) << i;
    }
    // every piece kept what was written to it; one given back leaves the others
    teile[1].first.reset();
    for (const std::size_t i : {0, 2, 3, 4}) {
        auto* b = static_cast<unsigned char*>(teile[i].first.get());
        EXPECT_EQ(b[0], i + 1);
        EXPECT_EQ(b[teile[i].second - 1], i + 1);
    }
}

// A reserve the system cannot lend at the start is left out: later requests
// ask the system themselves and get their memory.
TEST(Grossspeicher, WhatCannotBeMadeReadyIsAskedForLater)
{
    constexpr std::size_t M = std::size_t(1) << 20;
    long seiten = 0;
    std::ifstream("/proc/self/statm") >> seiten;
    ASSERT_GT(seiten, 0);
    rlimit alt{};
    ASSERT_EQ(getrlimit(RLIMIT_AS, &alt), 0);
    // room for the preparing thread, not for the reserve
    rlimit eng = alt;
    eng.rlim_cur = rlim_t(seiten) * rlim_t(sysconf(_SC_PAGESIZE)) + 24 * M;
    ASSERT_EQ(setrlimit(RLIMIT_AS, &eng), 0);
    platform::grossspeicherVorbereiten({}, 512 * M);
    platform::Grossspeicher s;
    EXPECT_NO_THROW(s = platform::nimmGrossspeicher(3 * M));
    setrlimit(RLIMIT_AS, &alt);
    ASSERT_TRUE(s);
    auto* b = static_cast<unsigned char*>(s.get());
    EXPECT_EQ(b[0] | b[3 * M - 1], 0);
}
