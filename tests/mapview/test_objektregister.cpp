// The object registry: line layout, stamped squares, chains, the line cap.
#include "mapview/kartenzustand.h"
#include "mapview/objektregister.h"

#include <gtest/gtest.h>

namespace {

// Each test starts and ends with the shared global registry emptied and export mode off, because
// registering is refused while Karte.Exportmodus is nonzero and every test here uses the one
// global Objektregister.
struct RegisterTest : ::testing::Test {
    void SetUp() override
    {
        Karte.Exportmodus = 0;
        Objektregister.leeren();
    }
    void TearDown() override { Objektregister.leeren(); }
};

TEST_F(RegisterTest, LinesHaveTheirFixedColumns)
{
    // The letter is followed by a first number right-aligned in 8 characters and each further
    // number in 6, so "P" + "    1234" + "     7" gives the fixed columns.
    EXPECT_EQ(TObjektregister::zeilePunkt('P', 1234, 7), "P    1234     7");
    EXPECT_EQ(TObjektregister::zeileObjekt('A', 17), "A       0     0    17");
    EXPECT_EQ(TObjektregister::zeileGitter(102, 33, 4), "G       0     0   102    33     4");
    // A six-digit number fills its 6-character column exactly, so the line stays 1 + 8 + 6 + 6 =
    // 21 characters.
    EXPECT_EQ(TObjektregister::zeileObjekt('T', 123456).size(), 21);
}

TEST_F(RegisterTest, SquaresAreCentredAndChainsPointBelow)
{
    EXPECT_EQ(Objektregister.registrierePunkt('P', 10, 100, 200, "unten"), 1);
    EXPECT_EQ(Objektregister.registrierePunkt('I', 11, 100, 200, "oben"), 2);
    EXPECT_EQ(Objektregister.registriereObjekt('R', 5, 300, 300, 7, "Routenpunkt"), 3);
    // 11 x 11 around (100, 200), 7 x 7 around (300, 300)
    EXPECT_EQ(Objektregister.zelle(95, 195), 2);
    EXPECT_EQ(Objektregister.zelle(105, 205), 2);
    EXPECT_EQ(Objektregister.zelle(106, 200), 0);
    EXPECT_EQ(Objektregister.zelle(100, 194), 0);
    EXPECT_EQ(Objektregister.zelle(297, 303), 3);
    EXPECT_EQ(Objektregister.zelle(296, 300), 0);
    EXPECT_EQ(Objektregister.zelle(300, 304), 0);
    EXPECT_EQ(Objektregister.PositListBox[1], "P      10     0");
    // The last column of the 'I' line holds 1, the number of the line it was stamped over.
    EXPECT_EQ(Objektregister.PositListBox[2], "I      11     1"); // chained to the POI below
    EXPECT_EQ(Objektregister.HintListBox[2], "oben");
    EXPECT_EQ(Objektregister.Objektzaehler, 4);
}

TEST_F(RegisterTest, StampsNearTheRasterEdgeStayInside)
{
    EXPECT_EQ(Objektregister.registriereObjekt('A', 1, 0, 0, 11, "a"), 1);
    EXPECT_EQ(Objektregister.registriereObjekt('A', 2, 1920, 1080, 11, "b"), 2);
    // Stamps at the corners are clipped rather than refused; coordinates off the raster, negative
    // ones included, read 0.
    EXPECT_EQ(Objektregister.zelle(0, 0), 1);
    EXPECT_EQ(Objektregister.zelle(1920, 1080), 2);
    EXPECT_EQ(Objektregister.zelle(1921, 1080), 0);
    EXPECT_EQ(Objektregister.zelle(-1, 0), 0);
}

TEST_F(RegisterTest, RegistrationStopsAtTheLineCap)
{
    for (int i = 1; i <= ObjektzeilenGrenze; ++i)
        ASSERT_EQ(Objektregister.registriereObjekt('A', i, 10 + i % 1900, 10 + (i / 1900) * 20, 7, "x"), i);
    EXPECT_EQ(Objektregister.Objektzaehler, ObjektzeilenGrenze);
    const uint16_t vorher = Objektregister.zelle(500, 500);
    // A further object would share its number with the 32000th line: refused.
    EXPECT_EQ(Objektregister.registriereObjekt('A', 32001, 500, 500, 11, "zu viel"), 0);
    // The refused object leaves the cell as it was, and both lists keep exactly the header plus
    // ObjektzeilenGrenze lines, the last still "x".
    EXPECT_EQ(Objektregister.zelle(500, 500), vorher);
    EXPECT_EQ(Objektregister.PositListBox.size(), ObjektzeilenGrenze + 1);
    EXPECT_EQ(Objektregister.HintListBox.size(), ObjektzeilenGrenze + 1);
    EXPECT_EQ(Objektregister.HintListBox.last(), "x");
}

TEST_F(RegisterTest, ExportRegistersNothing)
{
    Karte.Exportmodus = 3;
    // With export mode 3 the point gets 0 and neither the raster nor the lists change: only the
    // header line remains.
    EXPECT_EQ(Objektregister.registrierePunkt('P', 1, 50, 50, "x"), 0);
    Karte.Exportmodus = 0;
    EXPECT_EQ(Objektregister.zelle(50, 50), 0);
    EXPECT_EQ(Objektregister.PositListBox.size(), 1);
}

} // namespace

// Emptying leaves no cell of the stamps before, whether there were a few
// or more than it keeps track of one by one.
TEST(Objektregister, EmptyingClearsEveryStampedCell)
{
    Karte.Exportmodus = 0;
    for (const int anzahl : {5, 6000}) {
        TObjektregister r;
        EXPECT_EQ(r.zelle(10, 10), 0); // nothing stamped yet
        r.leeren();
        // The coordinates run from -2 to 1922 and -2 to 1082, so some stamps hang over every edge
        // and get clipped.
        for (int i = 0; i < anzahl; ++i) r.registriereObjekt('A', i, (i * 13) % 1925 - 2, (i * 7) % 1085 - 2, 11, "x");
        // A stamp on the far corner makes sure the clipped edge cells are checked too.
        r.registriereObjekt('A', 0, 1920, 1080, 11, "Rand");
        ASSERT_NE(r.zelle(1920, 1080), 0);
        r.leeren();
        int uebrig = 0;
        // The whole raster is scanned, not only the cells that were stamped.
        for (int x = 0; x < TrefferrasterBreite; ++x)
            for (int y = 0; y < TrefferrasterHoehe; ++y) uebrig += r.zelle(x, y) != 0;
        EXPECT_EQ(uebrig, 0) << anzahl;
        // After emptying, numbering starts again at 1 and the cell takes the new stamp.
        EXPECT_EQ(r.registriereObjekt('A', 1, 50, 50, 7, "neu"), 1);
        EXPECT_EQ(r.zelle(50, 50), 1);
    }
}
