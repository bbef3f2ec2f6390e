// Graticule lines and labels at the projected pixels, the doubled meridian
// spacing beyond 50 degrees, the frame with its ticks, and labels that stay
// apart at the finest scales.
#include "ebenentest.h"

#include "coords/geostring.h"
#include "mapview/ebene_gradnetz.h"

#include <set>

using namespace ebenentest;
using platform::clWhite;

namespace {
class Gradnetz : public Karte640 {
protected:
    void einrichten()
    {
        bild.fill(Qt::white);
        c->pen() = platform::Pen{};
        c->pen().color = Farben.ClGrad;
        c->brush().style = platform::BrushStyle::Clear;
        c->font().color = Farben.ClGrad;
    }
    double schritt() const
    {
        const double g = Masstabtabelle[Karte.Masstab].Gradnetz;
        return std::fabs(Karte.Hochwert) > 50 ? 2 * g : g;
    }
};
} // namespace

TEST_F(Gradnetz, LinesAtTheProjectedPixels)
{
    Farben.ClGrad = platform::clGray;
    for (int projektion : {0, 1}) {
        SCOPED_TRACE(projektion);
        ansicht(54.0833, 12.0833, 12, projektion); // spacing 0.5, meridians every 1 degree
        einrichten();
        zeichnegradnetz(*c, projektion == 0 ? 85.1 : 90.1, schritt());
        const int x12 = pixel(0, 12.0).x(), x125 = pixel(0, 12.5).x();
        const int y54 = pixel(54.0, 0).y(), y545 = pixel(54.5, 0).y();
        ASSERT_GT(x12, 30);
        ASSERT_LT(x125, 610);
        EXPECT_EQ(farbe(x12, 200), Farben.ClGrad);
        EXPECT_EQ(farbe(x125, 200), clWhite);   // beyond 50 degrees the meridians are twice as far apart
        EXPECT_EQ(farbe(300, y54), Farben.ClGrad);
        EXPECT_EQ(farbe(300, y545), Farben.ClGrad); // parallels keep the table's spacing
        EXPECT_EQ(farbe(x12 + 1, 200), clWhite);
        // Labels: at the top of each meridian and at the left of each parallel.
        EXPECT_GT(zaehle(QPoint(x12 + 15, 9), 8, Farben.ClGrad), 5);
        EXPECT_GT(zaehle(QPoint(15, y54 + 6), 6, Farben.ClGrad), 5);
    }
}

TEST_F(Gradnetz, ParallelsStopAtTheLatitudeLimit)
{
    ansicht(70.0, 0.0, 3, 0); // spacing 20 degrees; 85.1 in Mercator
    einrichten();
    zeichnegradnetz(*c, 85.1, schritt());
    const int y80 = pixel(80, 0).y();
    EXPECT_EQ(farbe(300, y80), Farben.ClGrad);
    ansicht(75.0, 0.0, 5, 1); // spacing 10 degrees, equirectangular: 90 is drawn
    einrichten();
    zeichnegradnetz(*c, 90.1, schritt());
    EXPECT_EQ(farbe(300, pixel(90, 0).y()), Farben.ClGrad);
    einrichten();
    zeichnegradnetz(*c, 85.1, schritt());
    EXPECT_EQ(farbe(300, pixel(90, 0).y()), clWhite);
}

TEST_F(Gradnetz, FrameAndTicks)
{
    ansicht(54.0833, 12.0833, 12, 0);
    bild.fill(QColor(128, 128, 128));
    c->pen() = platform::Pen{};
    c->pen().color = Farben.Vordergrundfarbe;
    c->brush().style = platform::BrushStyle::Solid;
    c->brush().color = Farben.Hintergrundfarbe;
    zeichnekartenrand(*c, 85.1, schritt());
    const int x12 = pixel(0, 12.0).x(), x121 = pixel(0, 12.1).x();
    EXPECT_EQ(farbe(x12, 2), Farben.Vordergrundfarbe);      // major tick
    EXPECT_EQ(farbe(x121, 2), Farben.ClGrad);               // tenth of the spacing
    EXPECT_EQ(farbe(x12, 477), Farben.Vordergrundfarbe);
    EXPECT_EQ(farbe(x121 + 3, 2), Farben.Hintergrundfarbe); // frame filled with the background
    EXPECT_EQ(farbe(2, pixel(54.0, 0).y()), Farben.Vordergrundfarbe);
    EXPECT_EQ(farbe(7, 200), platform::clGray);             // inside untouched
}

// At the finest steps the lines are closer than 0.01' apart: every line of
// the view keeps its own label.
TEST(GradnetzBeschriftung, NeighbouringLinesNeverShareALabel)
{
    for (int m = 23; m <= 38; ++m) {
        const double g = Masstabtabelle[m].Gradnetz;
        const double b = std::trunc(54.123456 / g) * g;
        std::set<QByteArray> breite, laenge;
        for (int i = -40; i <= 40; ++i) {
            breite.insert(makegradbreite(b + i * g, m));
            laenge.insert(makegradlaenge(-b - i * g, m));
        }
        EXPECT_EQ(breite.size(), 81u) << "scale step " << m;
        EXPECT_EQ(laenge.size(), 81u) << "scale step " << m;
    }
}
