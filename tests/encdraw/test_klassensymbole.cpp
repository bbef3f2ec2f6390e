// The drawing rules of the point object classes, checked by the pixels they
// put around the object: colours of marks and lights, light sectors and legs,
// dangers and wrecks, buildings, area labels and the military classes.
#include "enc/enckern.h"
#include "encbild.h"

#include "enc/encpunkte.h"
#include "enc/encsymbole.h"

#include <cstring>

using namespace encbild;

namespace {

constexpr platform::TColor Weiss = rgb(0xFFFFFF);
constexpr platform::TColor Rot = rgb(0xFF0000);
constexpr platform::TColor Gruen = rgb(0x00FF00);
constexpr platform::TColor Gelb = rgb(0xFFFF00);
constexpr platform::TColor Grau = rgb(0x808080);
constexpr platform::TColor Aqua = rgb(0x00FFFF);
constexpr platform::TColor Dunkelgruen = rgb(0x008000);

class Klassensymbole : public EncBildTest {
protected:
    enc::EncPunktobjekt o;

    void SetUp() override
    {
        EncBildTest::SetUp();
        Einst.Savedepth = 10;
        encsetfarben(true);
        o = enc::EncPunktobjekt{};
        o.x = 400;
        o.y = 300;
    }
    // An object record of the class with its class values.
    void objekt(int klasse, int b8 = 0, int w6 = 0, int32_t i28 = 0, int b10 = 0, int b9 = 0)
    {
        o.klasse = klasse;
        o.satz = TEncPunktSatz{};
        o.satz.setKlasse(uint16_t(klasse));
        o.satz.setByte(8, uint8_t(b8));
        o.satz.setByte(9, uint8_t(b9));
        o.satz.setByte(10, uint8_t(b10));
        o.satz.setWort6(uint16_t(w6));
        o.satz.setInt28(i28);
    }
    // A light record: category, visibility, height, orientation, sectors, range.
    void licht(int kategorie, int sicht, int hoehe, int richtung, int s1, int s2, int reichweite)
    {
        o.licht = TEncPunktSatz{};
        o.licht.setCode(EncLichtcode);
        o.licht.setByte(4, uint8_t(kategorie));
        o.licht.setByte(8, uint8_t(sicht));
        auto wort = [&](int off, int v) { platform::putU16(o.licht.b.data() + off, uint16_t(v)); };
        wort(12, hoehe);
        wort(14, richtung);
        wort(16, s1);
        wort(18, s2);
        wort(20, reichweite);
    }
    void zeichne()
    {
        bild.fill(Qt::white);
        enc::setzeObjektzustand(c);
        enc::zeichneSymbol(c, o);
    }
    // Pixels of colour f in the box around the object (offsets, inclusive).
    int um(int l, int t, int r, int b, platform::TColor f) const { return zaehle(o.x + l, o.y + t, o.x + r, o.y + b, f); }
    int gezeichnet() const { return bild.width() * bild.height() - zaehle(0, 0, bild.width() - 1, bild.height() - 1, Weiss); }
};

TEST_F(Klassensymbole, MarksTakeTheirChartedColour)
{
    struct Fall {
        int klasse, kategorie, farbpaar;
        platform::TColor farbe;
        const char* was;
    } faelle[] = {
        {17, 1, 3, Rot, "red lateral can"},
        {17, 2, 4, Gruen, "green lateral cone"},
        {17, 1, 0, EncFarbtabelle[0], "lateral buoy without colour: colour code 0"},
        {17, 1, 14, Gelb, "lateral buoy, colour outside the table: yellow"},
        {18, 0, 0, Rot, "safe-water buoy without colour"},
        {8, 0, 0, rgb(0x000000), "safe-water beacon without colour"},
        {7, 2, 3, Rot, "red lateral beacon"},
        {7, 1, 4 | (1 << 4), Gruen, "green lateral beacon, the second colour plays no part"},
        {16, 0, 0, Rot, "isolated danger buoy"},
        {14, 1, 0, Gelb, "north cardinal buoy"},
    };
    for (const Fall& f : faelle) {
        objekt(f.klasse, f.kategorie, 0, 0, f.farbpaar);
        zeichne();
        EXPECT_GE(um(-6, -9, 6, 7, f.farbe), 6) << f.was;
    }
    // the lateral can's body lies above the object pixel, the cone slants to the right
    objekt(17, 1, 0, 0, 3);
    zeichne();
    EXPECT_EQ(px(o.x, o.y - 4), Rot);
    EXPECT_EQ(px(o.x, o.y + 3), Weiss);
    objekt(17, 2, 0, 0, 4);
    zeichne();
    EXPECT_EQ(px(o.x + 3, o.y - 2), Gruen);
    EXPECT_EQ(px(o.x - 3, o.y - 6), Weiss);
    // a special-purpose buoy of category 9: the black buoy body with its mast
    objekt(19, 9, 0, 0, 0);
    zeichne();
    EXPECT_EQ(px(o.x, o.y + 2), enc::darstellung().Farbe1);
    EXPECT_EQ(px(o.x, o.y - 3), enc::darstellung().Farbe1);
}

TEST_F(Klassensymbole, CardinalBeaconKeepsItsWholeNameWhileTheBuoyShortensIt)
{
    encsettext(false);
    o.name = "Nord 3";
    objekt(5, 1);
    zeichne();
    const int bake = um(-60, -18, -4, -5, enc::darstellung().Farbe1);
    objekt(14, 1);
    zeichne();
    const int tonne = um(-60, -18, -4, -5, enc::darstellung().Farbe1);
    EXPECT_GT(bake, tonne + 10); // "Nord 3" against "3"
    EXPECT_GT(tonne, 0);
}

TEST_F(Klassensymbole, SectorLightDrawsLegsAndAnArcInItsColour)
{
    // 1:100,000, limits 90 and 180 degrees, 10 nautical miles: R = 66.67 pixels
    ASSERT_NEAR(Karte.Masstabnenner, 100000, 1);
    objekt(75, 0, 0, 0, 3);
    licht(0, 0, 0, EncKeinWinkel, 9000, 18000, 100);
    zeichne();
    // dashed legs towards 270 (west) and 360 (north), 67 pixels long
    EXPECT_GT(um(-67, 0, -40, 0, enc::darstellung().Farbe1), 10);
    EXPECT_GT(um(0, -67, 0, -40, enc::darstellung().Farbe1), 10);
    EXPECT_EQ(um(-70, 0, -68, 0, enc::darstellung().Farbe1), 0);
    // the arc of radius 33 in the upper-left quarter, solid red and two pixels wide
    EXPECT_GT(um(-35, -35, -1, -1, Rot), 40);
    EXPECT_EQ(um(0, 0, 40, 40, Rot), 0);
    EXPECT_EQ(um(-40, 1, 0, 40, Rot), 0);

    // a faint light: the arc is grey
    licht(0, 3, 0, EncKeinWinkel, 9000, 18000, 100);
    zeichne();
    EXPECT_EQ(um(-35, -35, -1, -1, Rot), 0);
    EXPECT_GT(um(-35, -35, -1, -1, Grau), 10);

    // a sector of one degree: only the legs
    licht(0, 0, 0, EncKeinWinkel, 9000, 9100, 100);
    zeichne();
    EXPECT_EQ(um(-80, -80, 80, 80, Rot), 0);
    EXPECT_GT(gezeichnet(), 20);

    // lights off: nothing at all
    encsetlicht(false);
    licht(0, 0, 0, EncKeinWinkel, 9000, 18000, 100);
    zeichne();
    EXPECT_EQ(gezeichnet(), 0);
    encsetlicht(true);

    // at 1:400 the radius exceeds 16,000 pixels: nothing, not even the legs
    int stufe = 0;
    while (stufe + 1 < MasstabAnzahl && Masstabtabelle[stufe].Nenner > 400) ++stufe;
    ansicht(0, 0, stufe);
    ASSERT_LE(Karte.Masstabnenner, 400);
    licht(0, 0, 0, EncKeinWinkel, 9000, 18000, 200);
    zeichne();
    EXPECT_EQ(gezeichnet(), 0);
}

TEST_F(Klassensymbole, LightsWithoutSectors)
{
    // white light with a height: the 31-pixel circle in yellow (colour code 6)
    objekt(75, 0, 0, 0, 1);
    licht(0, 0, 46, EncKeinWinkel, EncKeinWinkel, EncKeinWinkel, 0);
    zeichne();
    EXPECT_EQ(px(o.x + 15, o.y), Gelb);
    EXPECT_EQ(px(o.x - 15, o.y), Gelb);
    EXPECT_EQ(px(o.x, o.y), Weiss);
    // without a height: the flare towards the lower right; without colour code 13
    objekt(75, 0, 0, 0, 0);
    licht(0, 0, 0, EncKeinWinkel, EncKeinWinkel, EncKeinWinkel, 0);
    zeichne();
    EXPECT_EQ(px(o.x + 8, o.y + 8), rgb(0xFF00FF));
    EXPECT_EQ(um(-20, -20, 0, -2, rgb(0xFF00FF)), 0);
    // directional light, orientation 12.5 degrees: flare and a long dashed leg towards 192
    objekt(75, 0, 0, 0, 4);
    licht(1, 0, 0, 1250, EncKeinWinkel, EncKeinWinkel, 10); // 1 nm: L = 66.7 pixels
    zeichne();
    EXPECT_GT(um(-6, 8, 1, 18, Gruen), 5);
    EXPECT_GT(um(-16, 40, -6, 66, enc::darstellung().Farbe1), 5);
    // an all-round light outside the picture draws nothing, a sector light reaches in
    objekt(75, 0, 0, 0, 3);
    o.x = -300;
    licht(0, 0, 46, EncKeinWinkel, EncKeinWinkel, EncKeinWinkel, 0);
    zeichne();
    EXPECT_EQ(gezeichnet(), 0);
    // legs north and south, the arc of radius 67 on the east side reaches in
    licht(0, 0, 0, EncKeinWinkel, 18000, 36000, 200);
    o.x = -40;
    zeichne();
    EXPECT_GT(zaehle(0, 0, 40, 599, Rot), 10);
}

TEST_F(Klassensymbole, DangersAndWrecks)
{
    const platform::TColor p4 = enc::darstellung().Farbe4;
    // obstruction 2.3 m, exposition 1: grey figure in a dotted ring; exposition 2: the danger mark
    objekt(86, 0, 1, 23);
    zeichne();
    EXPECT_GT(um(-10, -8, 10, 8, Grau), 10);
    EXPECT_EQ(um(-10, -8, 10, 8, p4), 0);
    objekt(86, 0, 2, 23);
    zeichne();
    EXPECT_GT(um(-5, -5, 5, 5, p4), 20);
    // a rock without depth: danger mark; with depth 0 the grey cross
    objekt(153, 0, 0, EncKeinWert);
    zeichne();
    EXPECT_EQ(px(o.x + 3, o.y), p4);
    objekt(153, 0, 0, 0);
    zeichne();
    EXPECT_EQ(px(o.x + 3, o.y), Grau);
    EXPECT_EQ(um(-7, -7, 7, 7, p4), 0);
    // wreck of category 2 without depth: aqua; of category 1 the lines alone; 5 the hull
    objekt(159, 2, 0, EncKeinWert);
    zeichne();
    EXPECT_GT(um(-7, -5, 7, 5, Aqua), 20);
    objekt(159, 1, 0, EncKeinWert);
    zeichne();
    EXPECT_EQ(um(-7, -5, 7, 5, Aqua), 0);
    EXPECT_EQ(px(o.x, o.y), enc::darstellung().Farbe1);
    objekt(159, 5, 0, EncKeinWert);
    zeichne();
    EXPECT_EQ(px(o.x - 5, o.y), enc::darstellung().Farbe1);
    EXPECT_EQ(px(o.x + 3, o.y - 10), enc::darstellung().Farbe1);
    // swept obstruction with the technique list 2,6: the bracket below the figure
    objekt(86, 0, 1, 23, 2 | (6 << 4));
    zeichne();
    EXPECT_EQ(px(o.x - 8, o.y + 5), Grau);
    objekt(86, 0, 1, 23, 2);
    zeichne();
    EXPECT_NE(px(o.x - 8, o.y + 5), Grau);
}

TEST_F(Klassensymbole, LandmarksAndBuildings)
{
    // a chimney: conspicuous in P1, plain in P2
    objekt(74, 3, 0, 0, 0, 1);
    zeichne();
    EXPECT_GT(um(-3, -14, 10, 0, enc::darstellung().Farbe1), 10);
    objekt(74, 3, 0, 0, 0, 0);
    zeichne();
    EXPECT_EQ(um(-3, -14, 10, 0, enc::darstellung().Farbe1), 0);
    EXPECT_GT(um(-3, -14, 10, 0, enc::darstellung().Farbe2), 10);
    // tower with function 31: radio waves above; function 20: the church cross instead
    objekt(74, 17, 31, 0, 0, 1);
    zeichne();
    EXPECT_GT(um(-7, -18, 7, -15, enc::darstellung().Farbe1), 2);
    objekt(74, 17, 20, 0, 0, 1);
    zeichne();
    EXPECT_EQ(px(o.x, o.y - 4), Grau);
    EXPECT_EQ(um(-7, -18, 7, -15, enc::darstellung().Farbe1), 0);
    // a building drawn for an area draws nothing but its name; as a point a P3 square
    encsettext(false);
    objekt(12, 0, 100);
    zeichne();
    EXPECT_EQ(gezeichnet(), 0);
    objekt(12, 0, 1);
    zeichne();
    EXPECT_EQ(px(o.x, o.y), enc::darstellung().Farbe3);
    // a harbour facility of an unknown category: the information box in P4
    objekt(64, 99);
    zeichne();
    EXPECT_EQ(px(o.x - 6, o.y), enc::darstellung().Farbe4);
    EXPECT_EQ(px(o.x + 6, o.y + 6), enc::darstellung().Farbe4);
}

TEST_F(Klassensymbole, AreaLabelsRoutesAndTexts)
{
    // a cable area with restrictions 1,7: the struck anchor 16 pixels lower, the
    // no-entry circle 16 pixels to the right of it
    objekt(20, 0, 0, 1 | (7 << 8));
    zeichne();
    EXPECT_GT(um(-7, 9, 7, 24, enc::darstellung().Farbe4), 10);
    EXPECT_GT(um(9, 9, 23, 23, enc::darstellung().Farbe4), 10);
    // restricted area of category 1 with restriction 14: the no-entry circle at the object
    objekt(112, 1, 0, 14);
    zeichne();
    EXPECT_EQ(px(o.x - 7, o.y), enc::darstellung().Farbe4);
    // a national administration area: nothing at category 1 or 2, a grey circle at 3
    encsettext(true);
    objekt(1, 2);
    o.kategorie = 2;
    zeichne();
    EXPECT_EQ(gezeichnet(), 0);
    o.kategorie = 3;
    zeichne();
    EXPECT_EQ(px(o.x - 3, o.y), Grau);
    // a text object at an already stamped pixel is written below the object
    o.name = "Severn River";
    objekt(504, 0, 2);
    o.vorher = 0;
    zeichne();
    EXPECT_GT(um(-60, -8, 60, -1, enc::darstellung().Farbe1), 5);
    EXPECT_EQ(um(-60, 3, 60, 20, enc::darstellung().Farbe1), 0);
    o.vorher = 17;
    zeichne();
    EXPECT_EQ(um(-60, -8, 60, -1, enc::darstellung().Farbe1), 0);
    EXPECT_GT(um(-60, 3, 60, 20, enc::darstellung().Farbe1), 5);
    // deep water route part, two-way at 45 degrees: hatched arrow along NE-SW
    objekt(41, 4, 4500);
    zeichne();
    EXPECT_GT(um(10, -25, 25, -10, enc::darstellung().Farbe4), 5);
    EXPECT_GT(um(-25, 10, -10, 25, enc::darstellung().Farbe4), 5);
    EXPECT_EQ(um(10, 10, 25, 25, enc::darstellung().Farbe4), 0);
}

TEST_F(Klassensymbole, ContactsIceAndDefaults)
{
    // a mine on a short post: red; with a second classification dark green and crossed
    objekt(20512, 1, 502);
    zeichne();
    EXPECT_GT(um(-5, -8, 5, 5, Rot), 20);
    EXPECT_EQ(px(o.x, o.y + 8), enc::darstellung().Farbe1);
    objekt(20512, 1, 502, 0, 0, 107);
    zeichne();
    EXPECT_EQ(um(-5, -8, 5, 5, Rot), 0);
    EXPECT_GT(um(-5, -8, 5, 5, Dunkelgruen), 10);
    EXPECT_EQ(px(o.x + 9, o.y + 9), enc::darstellung().Farbe1);
    // iceberg with direction 105: the arrow points down; with 101 none
    objekt(20542, 105);
    zeichne();
    EXPECT_EQ(px(o.x, o.y + 15), rgb(0xC0C0C0));
    objekt(20542, 101);
    zeichne();
    EXPECT_EQ(px(o.x, o.y + 15), Weiss);
    // a class without a rule: the grey default circle; a class without symbol: nothing
    objekt(70);
    zeichne();
    EXPECT_EQ(px(o.x - 3, o.y), Grau);
    objekt(23);
    zeichne();
    EXPECT_EQ(gezeichnet(), 0);
    // inland maritime object at orientation 0: a 56-pixel vertical line
    objekt(40109, 0, 0);
    zeichne();
    EXPECT_EQ(px(o.x, o.y - 27), enc::darstellung().Farbe4);
    EXPECT_EQ(px(o.x, o.y + 27), enc::darstellung().Farbe4);
    EXPECT_EQ(px(o.x + 1, o.y + 20), Weiss);
}

// Each class has one rule in the symbol table: a class named twice would
// draw by whichever rule the look-up happened to find.
TEST(Klassenregeln, EveryClassIsNamedByOneRuleOnly)
{
    EXPECT_EQ(enc::mehrfachBelegteKlassen(), std::vector<int>{});
}

} // namespace
