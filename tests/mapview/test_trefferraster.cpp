// The hit raster that the map's registry, the chart and the OSM layers keep:
// stamps clipped to the raster, and emptying that clears exactly what was
// stamped, round after round.
#include "mapview/trefferraster.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

constexpr int B = TTrefferraster::Breite, H = TTrefferraster::Hoehe;

TEST(Trefferraster, StampsAreClippedToTheRaster)
{
    struct Fall {
        int x0, y0, x1, y1;
        int px, py; // a cell that must hold the stamp
        int qx, qy; // a cell just beside it that must not
    };
    const Fall faelle[] = {
        {10, 20, 12, 22, 10, 20, 13, 20},           // inside, edges included
        {-5, -5, 2, 2, 0, 0, 3, 0},                 // over the top left corner
        {B - 3, H - 3, B + 4, H + 4, B - 1, H - 1, B - 4, H - 1}, // over the bottom right corner
        {500, -100, 500, 1500, 500, H - 1, 501, 0},  // a column through the whole height
    };
    for (const Fall& f : faelle) {
        TTrefferraster r;
        r.stempel(f.x0, f.y0, f.x1, f.y1, 7);
        EXPECT_EQ(r.zelle(f.px, f.py), 7) << f.x0 << "," << f.y0;
        EXPECT_EQ(r.zelle(f.qx, f.qy), 0) << f.x0 << "," << f.y0;
        r.leeren();
        EXPECT_EQ(r.zelle(f.px, f.py), 0) << f.x0 << "," << f.y0;
    }
    TTrefferraster r;
    EXPECT_EQ(r.zelle(5, 5), 0); // nothing stamped yet
    r.stempel(2000, 50, 2010, 60, 3); // wholly outside: nothing happens
    r.stempel(50, 50, 40, 60, 3);     // empty box
    EXPECT_EQ(r.adresse(5, 5), nullptr);
    r.stempel(5, 5, 1, 4);            // the square of radius 1
    EXPECT_EQ(r.zelle(4, 4), 4);
    EXPECT_EQ(r.zelle(6, 6), 4);
    EXPECT_EQ(r.zelle(7, 6), 0);
    EXPECT_EQ(r.zelle(-1, 5), 0);
    EXPECT_EQ(r.zelle(5, H), 0);
    ASSERT_NE(r.adresse(5, 5), nullptr);
    EXPECT_EQ(*r.adresse(5, 5), 4);
    EXPECT_EQ(r.adresse(B, 5), nullptr);
}

// Random boxes over several rounds, against a plain copy of the raster:
// after every round of stamps each cell holds the last stamp on it, and
// after emptying every cell is 0 again, whatever rows earlier rounds used.
TEST(Trefferraster, EmptyingClearsExactlyWhatWasStampedRoundAfterRound)
{
    std::mt19937 zufall(27);
    TTrefferraster r;
    std::vector<uint16_t> modell(std::size_t(B) * H, 0);
    for (int runde = 0; runde < 4; ++runde) {
        const int anzahl = runde == 2 ? 20000 : 300 * (runde + 1);
        for (int i = 0; i < anzahl; ++i) {
            const int x = int(zufall() % (B + 40)) - 20, y = int(zufall() % (H + 40)) - 20;
            const int w = int(zufall() % 12), h = int(zufall() % 12);
            const uint16_t wert = uint16_t(1 + i % 65535);
            r.stempel(x, y, x + w, y + h, wert);
            for (int i2 = std::max(x, 0); i2 <= std::min(x + w, B - 1); ++i2)
                for (int j = std::max(y, 0); j <= std::min(y + h, H - 1); ++j) modell[std::size_t(i2) * H + std::size_t(j)] = wert;
        }
        int falsch = 0;
        for (int x = 0; x < B; ++x)
            for (int y = 0; y < H; ++y) falsch += r.zelle(x, y) != modell[std::size_t(x) * H + std::size_t(y)];
        EXPECT_EQ(falsch, 0) << "round " << runde;
        r.leeren();
        std::fill(modell.begin(), modell.end(), uint16_t(0));
        int uebrig = 0;
        for (int x = 0; x < B; ++x)
            for (int y = 0; y < H; ++y) uebrig += r.zelle(x, y) != 0;
        EXPECT_EQ(uebrig, 0) << "round " << runde;
    }
}

} // namespace
