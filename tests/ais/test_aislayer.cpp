// The AIS layer, checked with pixel probes at positions from the projection.
#include <gtest/gtest.h>

#include <QImage>

#include "mapview/einstellungen.h"
#include "mapview/kartenzustand.h"
#include "mapview/objektregister.h"
#include "navigation/aislayer.h"
#include "platform/canvas.h"
#include "tests/ais/aisbau.h"

using namespace aistest;
using platform::TColor;

namespace {

constexpr TColor Gruen = platform::rgbToTColor(0, 128, 0);
constexpr TColor Weiss = platform::clWhite;

class AisEbene : public ::testing::Test {
protected:
    void SetUp() override
    {
        frisch();
        Karte = TKartenZustand{};
        Karte.Hochwert = 54.0;
        Karte.Rechtswert = 12.0;
        Karte.KartenXMax = 799;
        Karte.KartenYMax = 599;
        Karte.KartenMitteX = 400;
        Karte.KartenMitteY = 300;
        Karte.Masstab = 15;
        setprojektion();
        Farben = TKartenFarben{};
        Ebenen = TEbenenSchalter{};
        Einst.Vorausmin = 1;
        Objektregister.leeren();
        bild = QImage(800, 600, QImage::Format_RGB32);
        bild.fill(Qt::white);
    }
    void TearDown() override
    {
        frisch();
        Karte = TKartenZustand{};
        Objektregister.leeren();
    }
    // A target at lat/lon (degrees) with the given status, speed (0.1 kn),
    // course (0.1°) and heading; returns its pixel.
    QPoint ziel(int32_t mmsi, double lat, double lon, int status, int sog, int cog, int heading, int masse = 0)
    {
        TAisZiel z;
        z.Mmsi = mmsi;
        z.NavStatus = status;
        z.Sog = sog;
        z.Cog = cog;
        z.Heading = heading;
        z.Lat = int32_t(std::lround(lat * 600000));
        z.Lon = int32_t(std::lround(lon * 600000));
        z.Dimensions = masse;
        z.TimeToLive = 600;
        for (auto& frei : Ais.AisZiele)
            if (frei.Mmsi == 0) {
                frei = z;
                break;
            }
        int32_t x, y;
        geotopixel(lat, lon, x, y);
        return QPoint(x, y);
    }
    void zeichne()
    {
        platform::Canvas c(bild);
        zeichneaisziele(c);
    }
    TColor px(int x, int y) const { return platform::fromQRgb(bild.pixel(x, y)); }
    int gefaerbt(QRect r, TColor farbe) const
    {
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x) n += px(x, y) == farbe;
        return n;
    }
    QImage bild;
};

} // namespace

TEST_F(AisEbene, StatusColourAndSymbol)
{
    // Heading north: the triangle's tip lies 8 pixels above the position.
    const QPoint a = ziel(211000001, 54.0, 12.0, 1, 40, 0, 0);   // at anchor but 4 kn: green
    const QPoint b = ziel(211000002, 54.0, 11.9, 1, 20, 0, 0);   // at anchor, 2 kn: foreground
    const QPoint r = ziel(211000003, 53.95, 12.0, 2, 100, 0, 0); // not under command: red
    zeichne();
    EXPECT_EQ(px(a.x(), a.y() - 8), Gruen);
    EXPECT_EQ(px(b.x(), b.y() - 8), platform::clBlack);
    EXPECT_EQ(px(r.x(), r.y() - 8), platform::rgbToTColor(255, 0, 0));
    // Pen width 2: the tip's neighbour is coloured too.
    EXPECT_GT(gefaerbt(QRect(a.x() - 1, a.y() - 9, 3, 3), Gruen), 2);
}

TEST_F(AisEbene, CircleWithoutHeadingAndSpeed)
{
    const QPoint s = ziel(211000001, 54.0, 12.0, 0, 4, 0, 511);    // 0.4 kn: circle, no vector
    const QPoint m = ziel(211000002, 54.0, 11.9, 0, 5, 900, 511);  // 0.5 kn: triangle east, vector
    zeichne();
    // The circle's box is x-5..x+5, y-5..y+5.
    EXPECT_EQ(px(s.x(), s.y() - 5), Gruen);
    EXPECT_EQ(px(s.x() - 5, s.y()), Gruen);
    EXPECT_EQ(px(s.x(), s.y() - 8), Weiss);
    EXPECT_EQ(gefaerbt(QRect(s.x() + 9, s.y() - 3, 20, 6), Gruen), 0);
    // The triangle points east; the short vector is drawn 20 pixels long.
    EXPECT_EQ(px(m.x() + 8, m.y()), Gruen);
    EXPECT_EQ(px(m.x() + 8 + 18, m.y()), Gruen);
    EXPECT_EQ(px(m.x() + 8 + 23, m.y()), Weiss);
}

TEST_F(AisEbene, HullOutlineAtLargeScales)
{
    // 200 m long (100 + 100), 20 m wide, heading north.
    const int masse = (100 << 21) | (100 << 12) | (10 << 6) | 10;
    for (int masstab : {22, 30}) {
        Karte.Masstab = masstab;
        setprojektion();
        Objektregister.leeren();
        bild.fill(Qt::white);
        Ais = TAisZustand{};
        const QPoint p = ziel(211000001, 54.0, 12.0, 0, 0, 0, 0, masse);
        zeichne();
        const double hl = Karte.TabellenPixelProGrad * 200 / 222222;
        SCOPED_TRACE(testing::Message() << "scale step " << masstab << " half length " << hl);
        if (hl > 15) {
            // The bow lies half a length ahead; the triangle's tip is not drawn.
            EXPECT_GT(gefaerbt(QRect(p.x() - 1, p.y() - int(hl) - 1, 3, 3), Gruen), 0);
            EXPECT_EQ(gefaerbt(QRect(p.x() - 1, p.y() - 9, 3, 2), Gruen), 0);
        } else {
            EXPECT_EQ(px(p.x(), p.y() - 8), Gruen);
        }
    }
}

TEST_F(AisEbene, RegistrationLabelsAndFlags)
{
    const QPoint a = ziel(211000001, 54.0, 12.0, 0, 100, 0, 0);
    Ais.AisZiele[0].ShipName.setze("Ever Diadem");
    Ais.AisZiele[0].ShipType = 70;
    // Within 5 pixels of the border: drawn, not registered.
    double lat, lon;
    pixeltogeo(3, 300, lat, lon);
    ziel(211000002, lat, lon, 0, 100, 0, 0);
    // Position not available: kept in the table, not drawn, not registered.
    ziel(211000003, 91.0, 181.0, 0, 100, 0, 0);
    zeichne();

    const uint16_t n = Objektregister.zelle(a.x(), a.y());
    ASSERT_GT(n, 0);
    EXPECT_EQ(Objektregister.PositListBox[n], "A       0     0     0");
    EXPECT_EQ(Objektregister.HintListBox[n], "Cargo ship Ever Diadem");
    EXPECT_EQ(Objektregister.zelle(a.x() + 5, a.y() + 5), n);
    EXPECT_EQ(Objektregister.zelle(3, 300), 0);
    EXPECT_EQ(Objektregister.Objektzaehler, 2);

    // Name flags in the target's colour; none without a colour entry stays
    // in the background colour.
    Ais.AisNamenfahnen = 1;
    Ais.AisFarben[3] = {211000001, platform::clYellow};
    Objektregister.leeren();
    bild.fill(Qt::white);
    zeichne();
    EXPECT_EQ(px(a.x() + 4, a.y() + 10), platform::clYellow); // the pole
    EXPECT_GT(gefaerbt(QRect(a.x() + 5, a.y(), 60, 12), platform::clYellow), 100);
    EXPECT_GT(gefaerbt(QRect(a.x() + 5, a.y(), 60, 12), platform::clBlack), 10);

    // "Class B" gets no flag.
    Ais.AisZiele[0].ShipName.setze("Class B");
    bild.fill(Qt::white);
    zeichne();
    EXPECT_EQ(gefaerbt(QRect(a.x() + 5, a.y(), 60, 12), platform::clYellow), 0);
    EXPECT_EQ(px(a.x() + 4, a.y() + 10), Weiss);

    // The export draws without registering.
    Karte.Exportmodus = 2;
    Objektregister.leeren();
    zeichne();
    EXPECT_EQ(Objektregister.zelle(a.x(), a.y()), 0);
}
