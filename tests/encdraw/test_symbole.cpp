// Shared pieces of the point symbols, checked by where they put pixels.
#include "enc/enckern.h"
#include "encbild.h"

#include "enc/encsymbole.h"

using namespace encbild;

namespace {

class Symbole : public EncBildTest {
protected:
    // Bounding box of the pixels that are not white, relative to (x, y).
    QRect gezeichnet(int x, int y) const
    {
        int l = 10000, t = 10000, r = -10000, b = -10000;
        for (int i = 0; i < bild.width(); ++i)
            for (int j = 0; j < bild.height(); ++j)
                if (px(i, j) != rgb(0xFFFFFF)) {
                    l = std::min(l, i - x);
                    r = std::max(r, i - x);
                    t = std::min(t, j - y);
                    b = std::max(b, j - y);
                }
        return r < l ? QRect() : QRect(QPoint(l, t), QPoint(r, b));
    }
};

TEST_F(Symbole, BuoyLabelShowsTheLastWordWhileTextsAreOff)
{
    struct Fall {
        const char* name;
        bool texte;
        const char* text;
    } faelle[] = {{"Elbe 12", false, "12"}, {"Elbe 12", true, "Elbe 12"}, {"A1", false, "A1"},
                  {"A1", true, "A1"},       {"Elbe ", false, ""},         {"Nordsee", false, "Nordsee"}};
    for (const Fall& f : faelle) {
        encsettext(f.texte);
        EXPECT_EQ(enc::markentext(f.name), QByteArray(f.text)) << f.name << f.texte;
    }
    // the label ends 4 pixels left of the object
    encsettext(true);
    encmarkenname(c, 400, 300, "Elbe 12");
    const QRect r = gezeichnet(400, 300);
    ASSERT_FALSE(r.isNull());
    EXPECT_LE(r.right(), -4);
    EXPECT_GE(r.right(), -8);
    EXPECT_GE(r.top(), -18);
    EXPECT_LE(r.bottom(), -4);
}

TEST_F(Symbole, LightFlarePointsInScreenDirectionWhateverTheRotation)
{
    Karte.Drehwinkel = 1.0; // the flare is not turned with the map
    enclichtflamme(c, 400, 300, 135, 3);
    const QRect r = gezeichnet(400, 300);
    EXPECT_EQ(r.left(), 0);
    EXPECT_EQ(r.top(), 0);
    EXPECT_GE(r.right(), 10);
    EXPECT_GE(r.bottom(), 10);
    EXPECT_EQ(px(408, 308), rgb(0xFF0000)); // filled red (colour code 3)
    bild.fill(Qt::white);
    enclichtflamme(c, 400, 300, 0, 4);
    const QRect n = gezeichnet(400, 300);
    EXPECT_EQ(n.bottom(), 0);
    EXPECT_LE(n.top(), -18);
    Karte.Drehwinkel = 0;
}

TEST_F(Symbole, RestrictionMarks)
{
    const platform::TColor m = enc::darstellung().Farbe4;
    // 14: the no-entry circle with its bar
    encbeschraenkung(c, 400, 300, 14);
    EXPECT_EQ(px(397, 300), m);
    EXPECT_EQ(px(401, 300), m);
    EXPECT_EQ(gezeichnet(400, 300), QRect(QPoint(-7, -7), QPoint(6, 6)));
    EXPECT_EQ(c.pen().width, 1);
    // 8: the "!" mark in a circle one pixel larger, no bar
    bild.fill(Qt::white);
    encbeschraenkung(c, 400, 300, 8);
    EXPECT_EQ(gezeichnet(400, 300), QRect(QPoint(-7, -7), QPoint(7, 7)));
    EXPECT_NE(px(397, 300), m);
    // a list of 0 then 3: only the struck fish, 16 pixels right of the moved pixel
    bild.fill(Qt::white);
    enc::beschraenkungen(c, 400, 300, 3 << 8, 16);
    const QRect f = gezeichnet(416, 316);
    EXPECT_EQ(f.left(), -9);
    EXPECT_EQ(f.right(), 8);
    EXPECT_LE(f.top(), -7); // the stroke's round end may reach one pixel further
    EXPECT_GE(f.top(), -8);
}

TEST_F(Symbole, IceArrowsOnlyForTheirCodes)
{
    enceispfeil(c, 400, 300, 101);
    enceispfeil(c, 400, 300, 110);
    EXPECT_TRUE(gezeichnet(400, 300).isNull());
    enceispfeil(c, 400, 300, 103); // east
    const QRect r = gezeichnet(400, 300);
    EXPECT_EQ(r.left(), 7);
    EXPECT_EQ(r.right(), 20); // the head's tip
}

TEST_F(Symbole, RouteArrowTurnsWithTheMap)
{
    enc::einbahnpfeil(c, 400, 300, 90); // east: tip 28 pixels right
    EXPECT_EQ(gezeichnet(400, 300).right(), 28);
    bild.fill(Qt::white);
    Karte.Drehwinkel = 3.14159265358979323846 / 2; // course up with the map turned by 90 degrees
    enc::einbahnpfeil(c, 400, 300, 90);
    EXPECT_EQ(gezeichnet(400, 300).top(), -28);
    Karte.Drehwinkel = 0;
}

} // namespace
