// Areas, lines and soundings of hand-made cell caches, checked with pixel
// probes at projected positions.
#include "enc/enckern.h"
#include "encbild.h"

#include <QRandomGenerator>

#include <functional>
#include <tuple>

using namespace encbild;

namespace {

const QByteArray Zelle = "XX3TEST1";

class Flaechen : public EncBildTest {
protected:
    void einFlaechenbild(uint16_t klasse, uint8_t schluessel, uint8_t flag = 0)
    {
        QByteArray d;
        flaeche(d, klasse, schluessel, rechteck(100, 80), 65535, flag);
        trenner(d, EncTrennerBasis);
        trenner(d, EncTrenner1);
        trenner(d, EncTrenner2);
        schreibe(Zelle + "/Flaechen.dat", d);
    }
};

TEST_F(Flaechen, DepthAreaColourFollowsPaletteAndSafetyDepth)
{
    struct Fall {
        int32_t savedepth;
        bool tag;
        uint8_t schluessel;
        uint32_t farbe;
    } faelle[] = {
        {0, true, 19, 0x80C0FF},     {0, false, 19, 0x202020},    {0, true, 1, 0xFFFFC0},
        {10, true, 19, 0x99FFFF},    {10, true, 20, 0xCCFFFF},    {10, false, 19, 0x303030},
        {10, false, 20, 0x080808},   {10, true, 9, 0x99E566},     {39, true, 48, 0x99FFFF},
        {39, true, 49, 0xCCFFFF},    {40, true, 57, 0x99FFFF},    {40, true, 58, 0xCCFFFF},
        {50, true, 58, 0x99FFFF},    {50, true, 59, 0xCCFFFF},    {10000, true, 60, 0x0080FF},
        {10000, false, 60, 0x444444}, {10000, true, 80, 0xFFFFFF}, {0, true, 8, 0xC0C0C0},
    };
    einFlaechenbild(42, 0);
    for (const Fall& f : faelle) {
        Einst.Savedepth = f.savedepth;
        encsetfarben(f.tag);
        einFlaechenbild(42, f.schluessel);
        bild.fill(Qt::magenta);
        encdrawflaechen(Zelle, c, 0, 1);
        EXPECT_EQ(px(pixel(0, 0)), rgb(f.farbe))
            << "safety depth " << f.savedepth << (f.tag ? " day" : " night") << " key " << int(f.schluessel);
    }
    // magenta of the palette follows the safety depth only
    Einst.Savedepth = 0;
    encsetfarben(true);
    EXPECT_EQ(enc::darstellung().Farbe4, rgb(0xFF00FF));
    Einst.Savedepth = 5;
    encsetttw(false);
    EXPECT_EQ(enc::darstellung().Farbe4, rgb(0xC000FF));
}

TEST_F(Flaechen, HatchedDepthAreaLeavesTheBackgroundBetweenItsLines)
{
    Einst.Savedepth = 0;
    einFlaechenbild(42, 19, 1); // area flag: cross hatch
    encdrawflaechen(Zelle, c, 0, 1);
    const int farbig = zaehle(380, 280, 420, 320, rgb(0x80C0FF));
    const int weiss = zaehle(380, 280, 420, 320, rgb(0xFFFFFF));
    EXPECT_GT(farbig, 0);
    EXPECT_GT(weiss, farbig);
}

TEST_F(Flaechen, ViewInsideALargeAreaIsFilled)
{
    QByteArray d;
    flaeche(d, 71, 1, rechteck(2000, 2000)); // land, all corners far outside the picture
    schreibe(Zelle + "/Flaechen.dat", d);
    encdrawflaechen(Zelle, c, 0, 1);
    EXPECT_EQ(px(400, 300), rgb(0xFFFFC0));
    EXPECT_EQ(px(10, 10), rgb(0xFFFFC0));
}

TEST_F(Flaechen, DisplayCategoryStopsAtItsSeparator)
{
    QByteArray d;
    flaeche(d, 42, 20, rechteck(20, 20, -200));  // base block
    trenner(d, EncTrennerBasis);
    flaeche(d, 71, 81, rechteck(20, 20, -100));  // category 1
    trenner(d, EncTrenner1);
    flaeche(d, 71, 82, rechteck(20, 20, 0));     // category 2
    trenner(d, EncTrenner2);
    flaeche(d, 71, 83, rechteck(20, 20, 100));   // category 3
    schreibe(Zelle + "/Flaechen.dat", d);
    const platform::TColor weiss = rgb(0xFFFFFF);
    for (int kat = 1; kat <= 3; ++kat) {
        bild.fill(Qt::white);
        encdrawflaechen(Zelle, c, 0, kat);
        EXPECT_NE(px(200, 300), weiss) << kat;
        EXPECT_NE(px(300, 300), weiss) << kat;
        EXPECT_EQ(px(400, 300) != weiss, kat >= 2) << kat;
        EXPECT_EQ(px(500, 300) != weiss, kat >= 3) << kat;
    }
}

TEST_F(Flaechen, ScaleLimitHidesAreasAtSmallerScales)
{
    QByteArray d;
    flaeche(d, 71, 1, rechteck(50, 50), 65535, 0, 50000);
    schreibe(Zelle + "/Flaechen.dat", d);
    encdrawflaechen(Zelle, c, 0, 3); // 1:100,000
    EXPECT_EQ(px(400, 300), rgb(0xFFFFFF));
    ansicht(0, 0, 22); // 1:50,000
    encdrawflaechen(Zelle, c, 0, 3);
    EXPECT_EQ(px(400, 300), rgb(0xFFFFC0));
}

TEST_F(Flaechen, CellLetterFilter)
{
    struct Fall {
        QByteArray zelle;
        std::array<bool, 7> schalter;
        bool gezeichnet;
    } faelle[] = {
        {"XXCAAAAA", {true, true, true, true, true, true, true}, true},
        {"XXCAAAAA", {false, true, true, true, true, true, true}, false},
        {"XXAAAAAA", {true, true, true, true, true, true, true}, false},
        {"XXBAAAAA", {false, false, false, false, false, false, false}, true},
        {"XX9AAAAA", {false, false, false, false, false, false, false}, true},
        {"XX3AAAAAA", {true, true, true, true, true, true, false}, false}, // 9 characters: purpose "Z"
        {"XX3AAAAAA", {false, false, false, false, false, false, true}, true},
    };
    for (const Fall& f : faelle) {
        QByteArray d;
        flaeche(d, 71, 1, rechteck(50, 50));
        schreibe(f.zelle + "/Flaechen.dat", d);
        const auto& s = f.schalter;
        encsetzellfilter(s[0], s[1], s[2], s[3], s[4], s[5], s[6]);
        bild.fill(Qt::white);
        encdrawflaechen(f.zelle, c, 0, 1);
        EXPECT_EQ(px(400, 300) == rgb(0xFFFFC0), f.gezeichnet) << f.zelle.constData();
    }
}

TEST_F(Flaechen, TerritorialSeaByItsSwitchAndCategory)
{
    QByteArray d;
    flaeche(d, 135, 84, rechteck(100, 80));
    schreibe(Zelle + "/Flaechen.dat", d);
    const platform::TColor blau = rgb(0x0000FF);
    // hatched blue with the switch on
    encsetttw(true);
    encdrawflaechen(Zelle, c, 0, 1);
    const int blaueLinien = zaehle(350, 250, 450, 350, blau);
    EXPECT_GT(blaueLinien, 100);
    EXPECT_LT(blaueLinien, 101 * 101 / 2);
    // off: only the outline in magenta at category 3, nothing at 1 and 2
    encsetttw(false);
    for (int kat = 1; kat <= 3; ++kat) {
        bild.fill(Qt::white);
        encdrawflaechen(Zelle, c, 0, kat);
        EXPECT_EQ(px(400, 300), rgb(0xFFFFFF)) << kat;
        EXPECT_EQ(px(300, 300) == enc::darstellung().Farbe4, kat == 3) << kat; // left edge of the box
    }
}

TEST_F(Flaechen, LinesByClass)
{
    QByteArray d;
    linie(d, 43, 50, {bei(-300, -100), bei(300, -100)});  // depth contour: grey
    linie(d, 302, 0, {bei(-300, 0), bei(300, 0)});         // coverage: never drawn
    linie(d, 106, 0, {bei(-300, 100), bei(300, 100)});     // railway: wide brown line with dashes
    trenner(d, EncTrenner1);
    linie(d, 145, 0, {bei(-300, 150), bei(300, 150)});    // category 2
    schreibe(Zelle + "/Linien.dat", d);
    encdrawlinien(Zelle, c, 1);
    EXPECT_EQ(px(400, 200), rgb(0x808080));
    EXPECT_EQ(zaehle(100, 300, 700, 300, rgb(0xFFFFFF)), 601);
    EXPECT_EQ(px(400, 399), enc::darstellung().Farbe2);
    EXPECT_GT(zaehle(100, 400, 700, 400, enc::darstellung().Farbe3), 100);
    EXPECT_EQ(zaehle(100, 450, 700, 450, rgb(0xFFFFFF)), 601);
    encdrawlinien(Zelle, c, 2);
    EXPECT_EQ(px(400, 450), enc::darstellung().Farbe4);
}

TEST_F(Flaechen, LinePensByClassTable)
{
    enum Stil { Voll, Strich, Punkt, Nichts };
    struct Fall {
        uint16_t klasse;
        uint8_t wert;
        platform::TColor farbe;
        Stil stil;
        int breite;
    } faelle[] = {
        {43, 0, rgb(0x808080), Voll, 1},    {10, 0, rgb(0x808080), Voll, 2},     {21, 0, rgb(0x808080), Strich, 1},
        {47, 0, rgb(0x808080), Punkt, 1},   {3, 0, enc::darstellung().Farbe4, Voll, 1},          {4, 0, enc::darstellung().Farbe4, Strich, 1},
        {22, 0, enc::darstellung().Farbe4, Punkt, 1},       {11, 0, enc::darstellung().Farbe2, Voll, 1},         {26, 0, enc::darstellung().Farbe2, Voll, 2},
        {97, 0, enc::darstellung().Farbe2, Strich, 1},      {98, 0, enc::darstellung().Farbe1, Voll, 1},         {159, 0, enc::darstellung().Farbe1, Voll, 2},
        {80, 0, enc::darstellung().Farbe1, Strich, 1},      {20539, 0, rgb(0xC0C0C0), Voll, 1},  {60, 0, rgb(0xC0C0C0), Strich, 1},
        {21006, 0, rgb(0x0000FF), Voll, 1}, {20496, 0, rgb(0x000080), Punkt, 1}, {20717, 0, rgb(0xFF0000), Punkt, 1},
        {23, 0, enctiefenfarbe(10), Voll, 1}, {114, 0, enctiefenfarbe(10), Voll, 2},
        {53, 2, enc::darstellung().Farbe1, Strich, 1},      {53, 1, enc::darstellung().Farbe4, Strich, 1},       {500, 3, rgb(0xFF0000), Voll, 1},
        {501, 14, rgb(0x808080), Voll, 1},  {20514, 14, rgb(0x008000), Voll, 1}, {20531, 16, rgb(0x808080), Punkt, 1},
        {302, 0, 0, Nichts, 1},             {400, 0, 0, Nichts, 1},              {164, 0, 0, Nichts, 1},
    };
    for (const Fall& f : faelle) {
        QByteArray d;
        linie(d, f.klasse, f.wert, {bei(-300, 0), bei(0, 0), bei(300, 0)});
        schreibe(Zelle + "/Linien.dat", d);
        bild.fill(Qt::white);
        encdrawlinien(Zelle, c, 1);
        const int n = zaehle(100, 300, 699, 300, f.farbe);
        const int weiss = zaehle(100, 299, 699, 301, rgb(0xFFFFFF));
        const std::string was = "class " + std::to_string(f.klasse) + " value " + std::to_string(f.wert);
        switch (f.stil) {
        case Nichts: EXPECT_EQ(weiss, 3 * 600) << was; continue;
        case Voll: EXPECT_EQ(n, 600) << was; break;
        case Strich: EXPECT_TRUE(n > 400 && n < 500) << was << ": " << n; break;
        case Punkt: EXPECT_TRUE(n > 250 && n < 350) << was << ": " << n; break;
        }
        const int daneben = 2 * 600 - (weiss - (600 - n));
        EXPECT_EQ(daneben > 0, f.breite > 1) << was;
    }
}

TEST_F(Flaechen, SoundingsWriteWholeMetresAndASmallDecimal)
{
    QByteArray d;
    TEncVektorSatz::kopf(129, 0, 0, 1, EncImmer).anhaengen(d);
    const Punkt a = bei(-200, 0), b = bei(0, 0), e = bei(200, 0), rand = bei(-396, 100);
    TEncVektorSatz{EncEckpunkt, g7(a.lat), g7(a.lon), 125000}.anhaengen(d);   // 12.5 m
    TEncVektorSatz{EncEckpunkt, g7(b.lat), g7(b.lon), 70000}.anhaengen(d);    // 7.0 m
    TEncVektorSatz{EncEckpunkt, g7(e.lat), g7(e.lon), -4000}.anhaengen(d);    // -0.4 m
    TEncVektorSatz{EncEckpunkt, g7(rand.lat), g7(rand.lon), 90000}.anhaengen(d); // 4 px from the edge
    schreibe(Zelle + "/Punkte3d.dat", d);
    schreibe("Catalog.dat", katalogsatz(Zelle, -0.05, -0.1, 0.05, 0.1));
    encmakecat();
    ASSERT_EQ(enc::zellwahl().Listenende, 0);
    encdrawtiefen(c, 0);
    const platform::TColor grau = rgb(0x808080);
    platform::Canvas mess(bild);
    auto breite = [&](const char* t) { return mess.textWidth(QString::fromLatin1(t)); };
    // whole metres from (x - 4, y - 6), the decimal from (x + w - 4, y - 1)
    const int w12 = breite("12"), w7 = breite("7"), wm0 = breite("-0");
    EXPECT_GT(zaehle(196, 294, 196 + w12 - 1, 303, grau), 5);
    EXPECT_GT(zaehle(196 + w12, 299, 196 + w12 + 6, 310, grau), 2);
    EXPECT_GT(zaehle(396, 294, 396 + w7 - 1, 303, grau), 3);
    EXPECT_EQ(zaehle(396 + w7, 294, 396 + w7 + 8, 312, grau), 0);
    EXPECT_GT(zaehle(596, 294, 596 + wm0 - 1, 303, grau), 3);
    EXPECT_GT(zaehle(596 + wm0, 299, 596 + wm0 + 6, 310, grau), 2);
    EXPECT_EQ(zaehle(0, 380, 30, 420, grau), 0);
    EXPECT_EQ(c.font().size, 8);
}

TEST_F(Flaechen, DrawPassesSplitTheMostDetailedGroup)
{
    ansicht(0, 0, 23); // 1:30,000
    const QByteArray grob = "XX3GROB1", fein = "XX5FEIN1";
    schreibe("Catalog.dat", katalogsatz(grob, -0.05, -0.1, 0.05, 0.1) + katalogsatz(fein, -0.05, -0.1, 0.05, 0.1));
    QByteArray g, f1, f2, f3, l;
    flaeche(g, 71, 1, rechteck(20, 20, -300));
    schreibe(grob + "/Flaechen.dat", g);
    linie(l, 43, 0, {bei(-300, 100), bei(-200, 100)});
    schreibe(grob + "/Linien.dat", l);
    flaeche(f1, 42, 20, rechteck(20, 20, -100));
    schreibe(fein + "/Flaechen1.dat", f1);
    flaeche(f2, 71, 1, rechteck(20, 20, 0));
    schreibe(fein + "/Flaechen2.dat", f2);
    trenner(f3, EncTrennerBasis);
    flaeche(f3, 57, 81, rechteck(20, 20, 100));
    schreibe(fein + "/Flaechen3.dat", f3);
    encmakecat();
    ASSERT_EQ(enc::zellwahl().Gruppenanfang, 1);
    const platform::TColor weiss = rgb(0xFFFFFF);

    encbasiseintrag(c, 1);
    EXPECT_NE(px(100, 300), weiss); // the coarse cell complete
    EXPECT_EQ(px(150, 400), rgb(0x808080));
    EXPECT_NE(px(300, 300), weiss); // group: file 1
    EXPECT_NE(px(400, 300), weiss); // group: file 2
    EXPECT_EQ(px(500, 300), weiss); // file 3 waits for its pass
    encflaechen3eintrag(c, 1);
    EXPECT_NE(px(500, 300), weiss);

    bild.fill(Qt::white);
    encbasiseintraghafen(c, 1);
    EXPECT_EQ(px(300, 300), weiss); // depth areas of the group come later, over the pictures
    EXPECT_NE(px(400, 300), weiss);
    encflaechen1eintrag(c, 1);
    EXPECT_NE(px(300, 300), weiss);
}

TEST_F(Flaechen, BrokenCacheFilesDrawNothingOutsideTheirShapes)
{
    QByteArray gut;
    flaeche(gut, 71, 1, rechteck(50, 50));
    schreibe("Catalog.dat", katalogsatz(Zelle, -0.05, -0.1, 0.05, 0.1));
    encmakecat();
    const QByteArray kaputt[] = {
        QByteArray(7, '\x01'),
        gut.left(gut.size() - 20),                 // end record torn off
        QByteArray(16, '\0') + gut.mid(16, 40),    // header with limit 0, torn vertex
        gut.mid(16),                               // vertices without a header
    };
    for (const QByteArray& k : kaputt) {
        schreibe(Zelle + "/Flaechen.dat", k);
        schreibe(Zelle + "/Linien.dat", k);
        schreibe(Zelle + "/Punkte3d.dat", k);
        schreibe(Zelle + "/Punkte.dat", k);
        bild.fill(Qt::white);
        encdrawflaechen(Zelle, c, 0, 3);
        encdrawlinien(Zelle, c, 3);
        encdrawpunkte(c, 0, 3);
        EXPECT_EQ(px(400, 300), rgb(0xFFFFFF));
    }
    // Random records: headers of drawn classes, vertices, ends and block
    // separators in any order, longer than the vertex buffer, every position
    // north of the view (up to the largest latitude a record holds): no
    // shape, line, sounding or symbol can reach the picture.
    const int32_t nordGrenze = g7(0.5);
    QRandomGenerator zufall(7);
    QByteArray r;
    while (r.size() < 16 * 130000) {
        const quint32 v = zufall.generate();
        const int32_t art = std::array<int32_t, 4>{EncKopf, EncEckpunkt, EncEnde, EncTrennerBasis + 1}[v % 4];
        if (art == EncKopf) {
            TEncVektorSatz::kopf(std::array<uint16_t, 3>{71, 42, 43}[(v >> 2) % 3], uint8_t(v >> 8), 0, 1, EncImmer)
                .anhaengen(r);
            continue;
        }
        const int32_t lat = nordGrenze + int32_t(zufall.generate() % quint32(INT32_MAX - nordGrenze));
        TEncVektorSatz{art, lat, int32_t(zufall.generate()), int32_t(zufall.generate())}.anhaengen(r);
    }
    schreibe(Zelle + "/Flaechen.dat", r);
    schreibe(Zelle + "/Linien.dat", r);
    schreibe(Zelle + "/Punkte3d.dat", r);
    schreibe(Zelle + "/Punkte.dat", r);
    bild.fill(Qt::white);
    encdrawflaechen(Zelle, c, 0, 3);
    encdrawlinien(Zelle, c, 3);
    encdrawtiefen(c, 0);
    encdrawpunkte(c, 0, 3);
    EXPECT_EQ(zaehle(0, 0, 799, 599, rgb(0xFFFFFF)), 800 * 600) << "random records north of the view drew into it";

    // One shape longer than the vertex buffer, a zigzag inside the box of
    // pixels (400, 300)-(420, 310): drawn there, and nowhere else.
    QByteArray lang;
    TEncVektorSatz::kopf(71, 1, 0, 1, EncImmer).anhaengen(lang);
    for (int i = 0; i < 125000; ++i) {
        const Punkt p = bei((i % 3) * 10, (i % 2) * 10);
        TEncVektorSatz{EncEckpunkt, g7(p.lat), g7(p.lon), 0}.anhaengen(lang);
    }
    TEncVektorSatz{EncEnde, 0, 0, 65535}.anhaengen(lang);
    schreibe(Zelle + "/Flaechen.dat", lang);
    schreibe(Zelle + "/Linien.dat", QByteArray());
    schreibe(Zelle + "/Punkte3d.dat", QByteArray());
    schreibe(Zelle + "/Punkte.dat", QByteArray());
    const int feld = zaehle(400, 300, 420, 310, rgb(0xFFFFFF));
    for (const bool alsLinie : {false, true}) {
        if (alsLinie) {
            schreibe(Zelle + "/Flaechen.dat", QByteArray());
            schreibe(Zelle + "/Linien.dat", lang);
        }
        bild.fill(Qt::white);
        encdrawflaechen(Zelle, c, 0, 3);
        encdrawlinien(Zelle, c, 3);
        const int drinnenWeiss = zaehle(397, 297, 423, 313, rgb(0xFFFFFF));
        EXPECT_LT(zaehle(400, 300, 420, 310, rgb(0xFFFFFF)), feld * 3 / 4) << alsLinie;
        EXPECT_EQ(zaehle(0, 0, 799, 599, rgb(0xFFFFFF)) - drinnenWeiss, 800 * 600 - 27 * 17) << alsLinie;
    }

    // A missing cell folder and a cell index beyond the list draw nothing.
    const QImage vorher = bild.copy();
    encdrawflaechen("XX3FEHLT", c, 0, 3);
    encdrawlinien("XX3FEHLT", c, 3);
    encdrawtiefen(c, 5);
    encdrawpunkte(c, 5, 3);
    EXPECT_EQ(bild, vorher);
}

} // namespace

namespace {

// An object of two rings under one header: at its second end the drawing
// buffer holds the first ring without its closing vertex and then the
// second; drawn as that buffer says, as a file with the same two shapes
// under headers of their own draws them.
TEST_F(Flaechen, SecondRingOfAnObjectDrawsTheBufferItFills)
{
    const std::vector<Punkt> a = rechteck(40, 30), b = rechteck(60, 20, 200, -150);
    auto ring = [](QByteArray& d, const std::vector<Punkt>& pkt) {
        for (const Punkt& p : pkt) TEncVektorSatz{EncEckpunkt, g7(p.lat), g7(p.lon), 0}.anhaengen(d);
        TEncVektorSatz{EncEckpunkt, g7(pkt.front().lat), g7(pkt.front().lon), 0}.anhaengen(d);
        TEncVektorSatz{EncEnde, 0, 0, 65535}.anhaengen(d);
    };
    QByteArray zwei;
    TEncVektorSatz::kopf(71, 1, 0, 1, EncImmer).anhaengen(zwei);
    ring(zwei, a);
    ring(zwei, b);
    std::vector<Punkt> beide(a); // what the buffer holds at the second end
    beide.insert(beide.end(), b.begin(), b.end());
    QByteArray getrennt;
    flaeche(getrennt, 71, 1, a);
    flaeche(getrennt, 71, 1, beide);
    schreibe(Zelle + "/Flaechen.dat", getrennt);
    encdrawflaechen(Zelle, c, 0, 3);
    const QImage erwartet = bild.copy();
    schreibe(Zelle + "/Flaechen.dat", zwei);
    bild.fill(Qt::white);
    encdrawflaechen(Zelle, c, 0, 3);
    EXPECT_EQ(bild, erwartet);
    // the second ring is there (its box lies at pixels 540..660 x 130..170)
    EXPECT_LT(zaehle(540, 130, 660, 170, rgb(0xFFFFFF)), 121 * 41 / 2);
}

} // namespace

namespace {

// A redraw of an unchanged view draws a file's areas and lines from the
// list of the pass before; any change of what they depend on must draw them
// anew. Each change comes after a view whose list is made, and is drawn
// three times (seen, listed, drawn from the list): each must equal a pass
// over the file read afresh, with the same pen, brush and pen position left
// on the canvas.
TEST_F(Flaechen, RedrawsFromTheListEqualFreshPassesAfterEveryChange)
{
    // a long shape whose stretches run far beyond the picture
    std::vector<Punkt> lang;
    for (int i = 0; i < 400; ++i) lang.push_back(bei(-900 + (i % 40) * 45, (i / 40) * 120 - 600 + (i % 2) * 5));
    QByteArray d;
    flaeche(d, 42, 19, rechteck(300, 200));
    flaeche(d, 42, 3, rechteck(120, 90, -150, 60));
    flaeche(d, 135, 0, rechteck(80, 50, 150, -80));    // drawn by category and traffic switch
    flaeche(d, 20517, 0, rechteck(60, 60, 200, 120), 65535, 2); // a geological layer
    flaeche(d, 61, 0, rechteck(40, 30, -250, -150));  // wide pen
    flaeche(d, 147, 0, rechteck(70, 40, 0, 180));     // dashed pen
    flaeche(d, 46, 20, lang);
    flaeche(d, 95, 0, rechteck(500, 20, 0, 0));
    flaeche(d, 57, 0, rechteck(20, 20, 0, 250)); // in the picture's lowest rows
    flaeche(d, 71, 1, rechteck(30, 30, 100, 100), 65535, 0, 50000); // hidden beyond 1:50 000, the last header
    trenner(d, EncTrennerBasis);
    trenner(d, EncTrenner1);
    flaeche(d, 73, 1, rechteck(50, 50, -100, 100)); // from category 2 on
    trenner(d, EncTrenner2);
    schreibe(Zelle + "/Flaechen.dat", d);
    QByteArray l;
    linie(l, 1, 0, lang);
    linie(l, 21, 0, {bei(-300, -200), bei(250, 100), bei(-100, 250)}); // dashed
    linie(l, 47, 0, {bei(-390, 0), bei(390, 10)});                     // dotted
    linie(l, 106, 0, {bei(-200, 200), bei(300, -250)});                // railway
    linie(l, 10, 0, {bei(0, -290), bei(10, 290)});                     // wide
    linie(l, 98, 0, {bei(-50, 260), bei(50, 260)});                    // in the lowest rows
    linie(l, 3, 0, {bei(-100, 0), bei(100, 0)}, 50000);                // hidden beyond 1:50 000, the last
    trenner(l, EncTrennerBasis);
    trenner(l, EncTrenner1);
    linie(l, 11, 0, {bei(-300, 150), bei(300, 150)}); // from category 2 on, and the file's last record
    schreibe(Zelle + "/Linien.dat", l);

    bool linien = false;
    auto zeichne = [&](int32_t kat) {
        bild.fill(Qt::white);
        c.pen() = platform::Pen();
        c.brush() = platform::Brush();
        c.moveTo(0, 0);
        if (linien) encdrawlinien(Zelle, c, kat);
        else encdrawflaechen(Zelle, c, 0, kat);
        return std::make_tuple(bild.copy(), c.pen().color, c.pen().width, int(c.pen().style), c.brush().color,
                               int(c.brush().style), Karte.Drehwinkel, c.penPos());
    };
    struct Aenderung {
        const char* name;
        std::function<void()> tue;
        int32_t kat = 3;
    };
    const Aenderung aenderungen[] = {
        {"start", [] {}},
        {"one pixel east", [&] { ansicht(0, 1 / Karte.PixelProGrad, 20); }},
        {"scale step", [&] { ansicht(0, 0, 23); }},
        {"larger picture", [&] { ansicht(0, 0, 20, 810, 600); }},
        {"category", [] {}, 1},
        {"traffic separation", [] { encsetttw(true); }},
        {"night", [] { encsetfarben(false); }},
        {"safety depth", [] { Einst.Savedepth = 10; encsetfarben(true); }},
        {"picture of fewer rows", [&] { Karte.KartenYMax = 499; }},
        {"clip", [&] { c.setClipRect(platform::Rect(50, 40, 700, 500)); }},
        {"no clip", [&] { c.clearClip(); }},
        {"turned view left over", [&] { Karte.Drehwinkel = 0.25; }},
        {"back to the start", [&] {
             c.clearClip();
             encsetttw(false);
             ansicht(0, 0, 20);
         }},
    };
    for (const bool l : {false, true}) {
        for (const Aenderung& a : aenderungen) {
            linien = l;
            a.tue();
            const double dreh = Karte.Drehwinkel;
            const auto erst = zeichne(a.kat);
            for (int mal = 0; mal < 2; ++mal) {
                Karte.Drehwinkel = dreh;
                EXPECT_TRUE(zeichne(a.kat) == erst) << a.name << ", pass " << mal + 2 << (l ? ", lines" : ", areas");
            }
            Karte.Drehwinkel = dreh;
            enc::vektordateienVergessen(); // the file read afresh, no list
            EXPECT_TRUE(zeichne(a.kat) == erst) << a.name << ", fresh" << (l ? ", lines" : ", areas");
            // listed again in this view, for the next change to leave behind
            zeichne(a.kat);
            zeichne(a.kat);
        }
    }
}

} // namespace
