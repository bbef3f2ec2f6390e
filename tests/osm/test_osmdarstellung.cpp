// Draw layer, area flag, label position and subtype of ways and relations by
// category, and the point blocks: the rule table read by its interpreter.
#include "osm/osmdarstellung.h"
#include "osm/osmzustand.h"

#include <gtest/gtest.h>

using namespace osm;

TEST(OsmDarstellung, TabelleIstLesbar)
{
    EXPECT_TRUE(osmdarstellungFehler().isEmpty()) << osmdarstellungFehler().join('\n').toStdString();
}

TEST(OsmDarstellung, RegelnJeKategorie)
{
    // Properties of the element: G building, A area=yes, T tunnel, B bridge,
    // R a ref, F started as an area (a way), P piste type with 200.
    struct Fall {
        int kat, sub;
        const char* eigenschaften;
        int ebene;
        bool flaeche, mitte, anfang;
        int subtyp;
    };
    const Fall faelle[] = {
        {2, 1, "F", 10, false, false, false, 1},
        {5, 2, "", 7, false, false, false, 2},
        {8, 1, "", 6, false, false, false, 1},
        {4, 1, "TB", 15, false, false, false, 0},  // a tunnel comes before a bridge
        {8, 3, "BF", 14, false, false, false, 3},
        {8, 1, "AF", 5, true, false, false, 1},
        {16, 1, "G", 5, true, true, false, 1},
        {24, 3, "F", 7, true, false, false, 3},    // keeps the area of a way
        {24, 3, "", 7, false, false, false, 3},
        {39, 3, "F", 11, false, true, false, 3},
        {39, 2, "", 11, false, false, false, 2},
        {43, 2, "T", 15, false, false, false, 0},
        {43, 2, "", 11, false, false, false, 2},
        {46, 3, "", 6, true, false, false, 3},
        {46, 1, "F", 6, false, true, false, 1},
        {51, 1, "F", 4, true, true, false, 1},
        {51, 2, "", 5, false, false, false, 2},
        {57, 4, "", 11, false, false, true, 4},
        {59, 2, "P", 3, false, false, false, 202},
        {71, 1, "F", 14, true, false, false, 1},
        {71, 1, "R", 14, false, true, false, 1},
        {76, 11, "F", 11, false, false, false, 11},
        {76, 1, "F", 11, true, false, false, 1},
        {82, 8, "G", 7, true, false, false, 8},
        {82, 8, "", 3, true, false, false, 8},
        {82, 9, "F", 1, false, false, false, 9},
        {82, 1, "", 1, true, true, false, 1},
        {125, 4, "", 3, true, false, false, 4},
        {125, 15, "F", 6, false, false, false, 15},
        {129, 2, "F", 1, false, false, false, 2},
        {134, 1, "F", 7, false, false, false, 1},
        {150, 1, "F", 7, true, false, false, 1},  // no rule: all as the element gave it
        {151, 1, "TF", 15, false, false, false, 0},
        {151, 1, "F", 11, true, false, false, 1},
        {0, 5, "F", 7, true, false, false, 5},
    };
    for (const Fall& f : faelle) {
        TOsmObjektZustand z;
        z.Subtyp = f.sub;
        const QByteArray e = f.eigenschaften;
        z.Gebaeude = e.contains('G');
        z.FlaecheJa = e.contains('A');
        z.Tunnel = e.contains('T');
        z.Bruecke = e.contains('B');
        if (e.contains('R'))
            z.Ref = "12";
        z.IstFlaeche = e.contains('F');
        z.Subtypzuschlag = e.contains('P') ? 200 : 0;
        const OsmDarstellung d = osmdarstellung(f.kat, z);
        const std::string fall = std::to_string(f.kat) + "/" + std::to_string(f.sub) + " " + f.eigenschaften;
        EXPECT_TRUE(d.schreiben) << fall;
        EXPECT_EQ(d.ebene, f.ebene) << fall;
        EXPECT_EQ(d.flaeche, f.flaeche) << fall;
        EXPECT_EQ(d.mitte, f.mitte) << fall;
        EXPECT_EQ(d.anfang, f.anfang) << fall;
        EXPECT_EQ(d.subtyp, f.subtyp) << fall;
    }
    for (int k : {140, 141, 142})
        EXPECT_FALSE(osmdarstellung(k, TOsmObjektZustand{}).schreiben) << k;
}

TEST(OsmDarstellung, Punktbloecke)
{
    const std::pair<int, int> faelle[] = {
        {1, 2}, {29, 2}, {30, 0}, {39, 1}, {59, 1}, {60, 0}, {70, 1}, {80, 0}, {90, 2}, {99, 2},
        {118, 2}, {121, 0}, {149, 0}, {150, 1}, {159, 1}, {0, 0}, {160, 0},
    };
    for (const auto& [k, block] : faelle)
        EXPECT_EQ(osmpunktblock(k), block) << k;
}
