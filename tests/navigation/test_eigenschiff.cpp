// The own ship over the finished map picture: forms, exact erasing, trail
// and target marker, depth panel.
#include "navtest.h"

#include "mapview/einstellungen.h"
#include "mapview/kartenform.h"
#include "mapview/kartenzustand.h"
#include "navigation/eigenschiff.h"
#include "navigation/navanzeige.h"
#include "platform/canvas.h"
#include "tests/common/ebenenhilfe.h"

#include <QLabel>
#include <gtest/gtest.h>
#include <cmath>

namespace {

constexpr double Grad = M_PI / 180.0;

// A picture with a different colour in every pixel region, so that any
// stray pixel shows.
QImage muster()
{
    QImage b(800, 600, QImage::Format_RGB32);
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x)
            b.setPixel(x, y, qRgb((x * 7) & 255, (y * 5) & 255, ((x + y) * 3) & 255));
    return b;
}

int unterschiede(const QImage& a, const QImage& b)
{
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            n += a.pixel(x, y) != b.pixel(x, y);
    return n;
}

class EigenSchiff : public ::testing::Test {
protected:
    void SetUp() override
    {
        Einst = TEinstellungen{};
        navtest::schiffZuruecksetzen();
        Karte = TKartenZustand{};
        Karte.Hochwert = 54;
        Karte.Rechtswert = 10;
        Karte.Masstab = 30; // 1:2000
        Karte.KartenXMax = 800;
        Karte.KartenYMax = 600;
        Karte.KartenMitteX = 400;
        Karte.KartenMitteY = 300;
        setprojektion();
        spurLeeren();
        vergissSchiff();
        bild = muster();
        KartenForm = &karte; // the ship is drawn onto the map window's picture
    }
    void TearDown() override { KartenForm = nullptr; }

    static void schiff(double lat, double lon, double kursGrad, double kn)
    {
        Schiff.Hochwertsh = lat;
        Schiff.Rechtswertsh = lon;
        Schiff.SchiffKurs = kursGrad * Grad;
        Schiff.SchiffGeschw = kn;
    }
    TKartenForm karte;
    QImage& bild = karte.KartenImage->Bild;
};

// A layer that holds one depth everywhere.
class Tiefenebene : public mapview::Ebene {
public:
    explicit Tiefenebene(double dm) : Ebene("Tiefentest", {}), dm_(dm) {}
    bool wassertiefe(double, double, double& tiefe) override
    {
        tiefe = dm_;
        return true;
    }

private:
    double dm_;
};

TEST_F(EigenSchiff, FormsBySpeedAndScale)
{
    const double nenner = Karte.Masstabnenner;
    const struct {
        double kn;
        int shipscmin;
        int form;
    } faelle[] = {
        {0, int(nenner) - 1, 1}, // slow, small scale: small cross
        {0, int(nenner), 2},     // slow, to scale (equal counts as to scale)
        {3, int(nenner) - 1, 3}, // at the vector speed: circle and vector
        {3, int(nenner), 4},     // hull to scale
    };
    for (const auto& f : faelle) {
        Einst.Shipscmin = f.shipscmin;
        Einst.PfGeschw = 3;
        bild = muster();
        vergissSchiff();
        schiff(54, 10, 45, f.kn);
        zeichneschiff();
        EXPECT_EQ(SchiffFigur.SchiffForm, f.form);
        EXPECT_GT(unterschiede(bild, muster()), 20) << f.form;
    }
    // Form 2: the half breadth in pixels.
    EXPECT_EQ(Einst.Shipbrt, 10);
    Einst.Shipscmin = int(nenner);
    schiff(54, 10, 0, 0);
    zeichneschiff();
    EXPECT_EQ(SchiffFigur.Kreuz, int(std::lround(Karte.TabellenPixelProGrad * 10 / 222222.0)));
}

TEST_F(EigenSchiff, DrawingAgainErasesExactly)
{
    for (int form = 1; form <= 4; ++form) {
        Einst.Shipscmin = int(Karte.Masstabnenner) - (form % 2 ? 1 : 0);
        const double kn = form <= 2 ? 0 : 8;
        // Ship at A, then at B: the picture equals a fresh drawing at B apart
        // from the trail dot left at A.
        bild = muster();
        vergissSchiff();
        schiff(54, 10, 30, kn);
        int32_t ax, ay;
        geotopixel(54, 10, ax, ay);
        zeichneschiff();
        zeichneschiff(); // the same fix twice leaves one figure
        schiff(54.0002, 10.0003, 200, kn);
        zeichneschiff();
        const QImage zweimal = bild;

        bild = muster();
        vergissSchiff();
        zeichneschiff();
        int abweichend = 0;
        for (int y = 0; y < 600; ++y)
            for (int x = 0; x < 800; ++x)
                if (zweimal.pixel(x, y) != bild.pixel(x, y)) {
                    ++abweichend;
                    EXPECT_TRUE(x == ax && y == ay) << "form " << form << " at " << x << "," << y;
                }
        EXPECT_LE(abweichend, 1) << "form " << form;
    }
}

TEST_F(EigenSchiff, VectorDirectionAndShortVector)
{
    // At 1:2000 a speed of 0.01 kn reaches less than 15 px: a 15 px vector
    // in the screen course, no arrowhead.
    Einst.PfGeschw = 0;
    Einst.Shipscmin = 0;
    schiff(54, 10, 90, 0.01);
    zeichneschiff();
    ASSERT_EQ(SchiffFigur.SchiffForm, 3);
    EXPECT_EQ(SchiffFigur.Spitze, SchiffFigur.Mitte + QPoint(15, 0));
    EXPECT_EQ(SchiffFigur.Widerhaken1, SchiffFigur.Spitze);
    EXPECT_EQ(SchiffFigur.Stummel, SchiffFigur.Mitte + QPoint(6, 0));

    // Course-up view: the symbol points up, the vector's tip is still the
    // dead-reckoned point of the true course.
    Karte.Drehwinkel = 90 * Grad;
    schiff(54, 10, 90, 5);
    zeichneschiff();
    EXPECT_EQ(SchiffFigur.Stummel, SchiffFigur.Mitte + QPoint(0, -6));
    int32_t tx, ty;
    geotopixel(54, 10 + 5.0 / 3600 / std::cos(54 * Grad), tx, ty);
    EXPECT_EQ(SchiffFigur.Spitze, QPoint(tx, ty));
}

TEST_F(EigenSchiff, FarOutsideLeavesTheFigureButRecordsTheTrail)
{
    schiff(54, 10, 0, 0);
    zeichneschiff();
    const TSchiffFigur vorher = SchiffFigur;
    const QImage gezeichnet = bild;
    schiff(-60, -170, 0, 0);
    zeichneschiff();
    EXPECT_EQ(SchiffFigur.Mitte, vorher.Mitte);
    EXPECT_EQ(unterschiede(bild, gezeichnet), 0);
    EXPECT_EQ(SpurPos, 2);
    EXPECT_EQ(SpurPuffer[1].Breite, -60);
}

TEST_F(EigenSchiff, TrailRingAndDots)
{
    platform::Canvas c(bild);
    zeichnespur(c); // empty trail: nothing
    EXPECT_EQ(unterschiede(bild, muster()), 0);

    Einst.Tiefecheck = 0;
    for (int i = 0; i < SpurGroesse + 1; ++i) {
        schiff(54 + i * 1e-7, 10, 0, 0);
        zeichneschiff(c); // on the canvas, as the redraw does
    }
    EXPECT_EQ(SpurPos, 1);
    EXPECT_DOUBLE_EQ(SpurPuffer[0].Breite, 54 + SpurGroesse * 1e-7); // the 16,385th overwrote slot 0

    spurLeeren();
    bild = muster();
    platform::Canvas c2(bild);
    schiff(0.0, 10, 0, 0); // on the equator: recorded, never drawn
    zeichneschiff(c2);
    schiff(54, 10, 0, 0);
    zeichneschiff(c2);
    bild = muster();
    platform::Canvas c3(bild);
    zeichnespur(c3);
    int32_t x, y;
    geotopixel(54, 10, x, y);
    EXPECT_EQ(bild.pixel(x, y) & 0xFFFFFF, platform::toQColor(Farben.ClTrack).rgb() & 0xFFFFFF);
    EXPECT_EQ(unterschiede(bild, muster()), 1);
}

TEST_F(EigenSchiff, TargetMarker)
{
    const struct {
        int dx, dy;
        bool gezeichnet;
    } faelle[] = {{0, 0, true}, {-394, 0, true}, {-395, 0, false}, {0, 294, true}, {0, 295, false}};
    for (const auto& f : faelle) {
        double lat, lon;
        pixeltogeo(400 + f.dx, 300 + f.dy, lat, lon);
        Einst.Hochwertzi = lat;
        Einst.Rechtswertzi = lon;
        int32_t x, y;
        geotopixel(lat, lon, x, y);
        bild = muster();
        platform::Canvas c(bild);
        zeichneziel(c);
        EXPECT_EQ(unterschiede(bild, muster()) > 0, f.gezeichnet) << x << "," << y;
        if (f.dx == 0 && f.dy == 0 && Einst.GrSymbole) {
            // Square of half size 7 with its diagonal, and the short horizontal.
            EXPECT_EQ(bild.pixel(x + 7, y - 7) & 0xFFFFFF, platform::toQColor(Farben.ClZiel).rgb() & 0xFFFFFF);
            EXPECT_EQ(bild.pixel(x - 7, y + 7) & 0xFFFFFF, platform::toQColor(Farben.ClZiel).rgb() & 0xFFFFFF);
            EXPECT_EQ(bild.pixel(x - 5, y) & 0xFFFFFF, platform::toQColor(Farben.ClZiel).rgb() & 0xFFFFFF);
            EXPECT_NE(bild.pixel(x + 6, y) & 0xFFFFFF, platform::toQColor(Farben.ClZiel).rgb() & 0xFFFFFF);
        }
    }
}

TEST_F(EigenSchiff, DepthPanel)
{
    QLabel panel;
    panel.setObjectName("TiefePanel");
    panel.show();
    navigation::vergissControls();
    Einst.Tiefecheck = 1;
    Einst.Savedepth = 10;
    const struct {
        double dm;
        QString text;
        bool rot;
    } faelle[] = {{200000, "--", true}, {65535, "Land", true}, {123, "12.3m", false}, {50, "5.0m", true}};
    const testutil::EbenenSicherung ebenen;
    mapview::kartenebenen().setzeAlle({});
    // No layer holds depths: none.
    schiff(54, 10, 0, 0);
    zeichneschiff();
    EXPECT_EQ(panel.text().trimmed(), "--");
    for (const auto& f : faelle) {
        mapview::kartenebenen().registriere(std::make_shared<Tiefenebene>(f.dm));
        schiff(54, 10, 0, 0);
        zeichneschiff();
        EXPECT_EQ(panel.text().trimmed(), f.text);
        EXPECT_EQ(panel.palette().color(QPalette::WindowText) == QColor(Qt::red), f.rot) << f.dm;
        EXPECT_TRUE(panel.isVisible());
    }
    Einst.Tiefecheck = 0;
    zeichneschiff();
    EXPECT_FALSE(panel.isVisible());
    navigation::vergissControls();
}

} // namespace
