// Measure window: leg lengths, totals and areas of clicked points, the
// polygon and line endings, the drawing on the map and the copied text.
#include "coords/einheiten.h"
#include "editors/gemeinsam.h"
#include "editors/messform.h"
#include "mapview/meldungen.h"
#include "kartenumgebung.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QListWidget>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <bit>
#include <cmath>
#include <vector>
#include <gtest/gtest.h>

namespace {

// Leg length in nautical miles, written out here from the chart rule: one
// minute of latitude is a mile, longitudes shrink with the mean latitude.
double meilen(double b1, double l1, double b2, double l2)
{
    const double db = b2 - b1, dl = (l2 - l1) * std::cos((b1 + b2) / 2 * M_PI / 180);
    return 60 * std::sqrt(db * db + dl * dl);
}

struct EinheitenWiederherstellen {
    int32_t alt = Einheiten;
    ~EinheitenWiederherstellen() { Einheiten = alt; }
};

TEST(FormatStrecke, UnitsAndMetresBelowOne)
{
    EinheitenWiederherstellen e;
    struct {
        int32_t einheiten;
        double sm;
        const char* text;
    } const faelle[] = {
        {0, 0, "      0 m"},      {0, 0.5, "    926 m"},   {0, 1, "    1.0 nm"},
        {0, 123.45, "  123.5 nm"}, {1, 2, "    3.7 km"}, {1, 0.5, "    926 m"},
        {1, 0.2, "    370 m"},
    };
    for (const auto& f : faelle) {
        Einheiten = f.einheiten;
        EXPECT_EQ(editors::formatstrecke(f.sm), QString::fromUtf8(f.text)) << f.sm;
    }
}

TEST(FormatFlaeche, DecimalsByMagnitudeAndSquareMetresBelowAHundredth)
{
    EinheitenWiederherstellen e;
    const double nm2 = 1.0 / 3600; // one square nautical mile in square degrees
    struct {
        int32_t einheiten;
        double flaeche;
        const char* text;
    } const faelle[] = {
        {0, 0, "      0 m²"},
        {0, 0.5 * nm2, "0.50000 nm²"},
        {0, 12.5 * nm2, "12.5000 nm²"},
        {0, 250 * nm2, "250.000 nm²"},
        {0, 2500 * nm2, "2500.00 nm²"},
        {0, 25000 * nm2, "25000.0 nm²"},
        {0, 250000 * nm2, " 250000 nm²"},
        {0, 0.005 * nm2, "  17150 m²"},
        {1, 1.0 / 12347.6544, "1.00000 km²"},
        {1, 0.005 / 12347.6544, "   5000 m²"},
    };
    for (const auto& f : faelle) {
        Einheiten = f.einheiten;
        EXPECT_EQ(editors::formatflaeche(f.flaeche), QString::fromUtf8(f.text)) << f.flaeche;
    }
}

// Areas of measurements whose first point lies at 0° longitude, as the
// window has always computed them: the same bits. Longitudes are taken from
// the first point's, which at 0° changes nothing.
TEST(MessFlaeche, MeasurementsBeginningAt0KeepTheirBits)
{
    struct Fall {
        std::vector<TMesspunkt> punkte;
        uint64_t bits;
    };
    const Fall faelle[] = {
        {{{0, 0}, {0, 1.0 / 60}, {1.0 / 60, 1.0 / 60}}, 0x3f223456789abcdf},
        {{{10, 0}, {30, 20}, {50, 5}}, 0x4073a4551e7d1dbc},
        {{{54.50, 0}, {54.52, 0.01}, {54.53, 0.06}, {54.49, 0.08}}, 0x3f528ccaaf604000},
        {{{-40, -0.0}, {-41, -3}, {-39, -2.5}, {-40, -0.0}}, 0x4000d3f624532da0},
    };
    for (const Fall& f : faelle) {
        const double a = editors::messflaeche(f.punkte.data(), int(f.punkte.size()));
        EXPECT_EQ(std::bit_cast<uint64_t>(a), f.bits) << a;
    }
}

// Polygons the window measures, as (latitude, longitude), each with its
// area on the WGS84 ellipsoid from GeographicLib's Planimeter
// (`Planimeter -p 3`, one vertex "lat lon" a line), square metres.
struct Vieleck {
    const char* was;
    std::vector<TMesspunkt> ecken;
    double planimeter;
};
const Vieleck Vielecke[] = {
    {"triangle 10N-50N", {{10, 0}, {30, 20}, {50, 5}}, 3875628020966},
    {"Kiel", {{54.50, 10.20}, {54.52, 10.21}, {54.53, 10.26}, {54.49, 10.28}}, 14058981},
    {"equator, 1 nm legs", {{0, 0}, {0, 1.0 / 60}, {1.0 / 60, 1.0 / 60}}, 1709593},
    {"Cape Town", {{-33.9, 18.4}, {-34.2, 18.45}, {-34.1, 18.9}, {-33.85, 18.7}, {-33.7, 18.5}}, 1435224379},
    {"Fiji, across 180", {{-17.0, -179.88}, {-16.8, 179.85}, {-17.1, 179.7}, {-17.3, 179.98}}, 1313655478},
    {"60N", {{60, 5}, {60.2, 5.1}, {60.1, 5.5}}, 278774018},
};

// `ecken` moved east by `um` degrees, the longitudes back in -180..180.
std::vector<TMesspunkt> verschoben(const std::vector<TMesspunkt>& ecken, double um)
{
    std::vector<TMesspunkt> v;
    for (const TMesspunkt& e : ecken) {
        double l = std::fmod(e.Laenge + um, 360.0);
        l = l > 180 ? l - 360 : l < -180 ? l + 360 : l;
        v.push_back({e.Breite, l});
    }
    return v;
}

const double Verschiebungen[] = {-170.5, -90, -3, 0.25, 45, 100, 170, 179.9, 359};

// Where a shape lies east or west does not change its area: the same
// polygon moved to other longitudes, across 180° among them, measures the
// same as where it was drawn.
TEST(MessFlaeche, APolygonMovedInLongitudeMeasuresTheSame)
{
    for (const Vieleck& v : Vielecke) {
        const double a = editors::messflaeche(v.ecken.data(), int(v.ecken.size()));
        ASSERT_GT(a, 0) << v.was;
        for (const double um : Verschiebungen) {
            const std::vector<TMesspunkt> w = verschoben(v.ecken, um);
            EXPECT_NEAR(editors::messflaeche(w.data(), int(w.size())), a, a * 1e-9) << v.was << " moved " << um;
        }
    }
}

// The window's flat rule (one minute of latitude a nautical mile, the
// longitude shrunk with the cosine of each vertex's latitude) against the
// geodesic area on the ellipsoid: a degree of latitude there is 110.6 to
// 111.7 km, not 111.12, and a degree of longitude up to 0.2 % longer than
// the rule's, so areas up to 60° agree within 1 %, wherever they lie.
TEST(MessFlaeche, AgreesWithTheEllipsoidalAreaWithinTheRulesError)
{
    const double m2JeQuadratgrad = 3600.0 * 1852 * 1852;
    for (const Vieleck& v : Vielecke) {
        for (const double um : Verschiebungen) {
            const std::vector<TMesspunkt> w = verschoben(v.ecken, um);
            const double m2 = editors::messflaeche(w.data(), int(w.size())) * m2JeQuadratgrad;
            EXPECT_NEAR(m2, v.planimeter, v.planimeter * 0.01) << v.was << " moved " << um;
        }
    }
}

// A polygon across 180° encloses what the same polygon does away from 180°:
// each is given as (latitude, longitude east of 180°) and measured once
// there and once moved 10° west, where no longitude wraps.
TEST(MessFlaeche, APolygonAcross180EnclosesWhatItDoesAwayFromIt)
{
    struct Fall {
        const char* was;
        std::vector<TMesspunkt> ecken; // longitude as an offset from 180°
        double nm2;                    // the area by hand, square nautical miles
    };
    const Fall faelle[] = {
        // legs of 12 nm east and north at the equator: 72 nm²
        {"equator", {{0, -0.1}, {0, 0.1}, {0.2, 0.1}}, 72},
        // a triangle at 52° N: legs in nm of (2.59, 3.6), (1.48, -4.8) and
        // (-4.06, 1.2) by the flat rule, 8.87 nm²
        {"52N", {{52.0, -0.05}, {52.06, 0.02}, {51.98, 0.06}}, 8.87},
        // four points, the first east of 180°, closed back to the first
        {"fiji", {{-17.0, 0.12}, {-16.8, -0.15}, {-17.1, -0.3}, {-17.3, -0.02}, {-17.0, 0.12}}, 0},
    };
    for (const Fall& f : faelle) {
        std::vector<TMesspunkt> quer, weg;
        for (const TMesspunkt& e : f.ecken) {
            quer.push_back({e.Breite, e.Laenge < 0 ? 180 + e.Laenge : -180 + e.Laenge});
            weg.push_back({e.Breite, 170 + e.Laenge});
        }
        const double a = editors::messflaeche(quer.data(), int(quer.size()));
        const double b = editors::messflaeche(weg.data(), int(weg.size()));
        EXPECT_NEAR(a, b, b * 1e-9) << f.was;
        if (f.nm2 > 0) {
            EXPECT_NEAR(a * 3600, f.nm2, f.nm2 * 0.01) << f.was;
        }
        EXPECT_GT(b, 0) << f.was;
    }
    // A first point west of 180° and the rest east of it, or the other way
    // round, give the same area.
    const TMesspunkt ost[] = {{0, 179.9}, {0, -179.9}, {0.2, -179.9}};
    const TMesspunkt west[] = {{0.2, -179.9}, {0, 179.9}, {0, -179.9}};
    EXPECT_NEAR(editors::messflaeche(ost, 3), editors::messflaeche(west, 3), 1e-12);
}

struct MessFormTest : KartenUmgebung {
    EinheitenWiederherstellen einheiten;
    TMessForm* f = nullptr;
    void SetUp() override
    {
        KartenUmgebung::SetUp();
        Einheiten = 0;
        MessForm = f = new TMessForm;
        f->anzeigen();
    }
    void TearDown() override
    {
        MessForm = nullptr;
        delete f;
        KartenUmgebung::TearDown();
    }
    QString zeile(int i) { return f->ListBox->item(i)->text(); }
    // A left click on the map picture, pressed and released.
    static void klickeKarte(int x, int y)
    {
        QMouseEvent ab(QEvent::MouseButtonPress, QPointF(x, y), QPointF(x, y), Qt::LeftButton, Qt::LeftButton,
                       Qt::NoModifier);
        QApplication::sendEvent(KartenForm->KartenImage, &ab);
        QMouseEvent auf(QEvent::MouseButtonRelease, QPointF(x, y), QPointF(x, y), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
        QApplication::sendEvent(KartenForm->KartenImage, &auf);
    }
};

TEST_F(MessFormTest, ClicksAddPointsWithLegLengthsTotalAndArea)
{
    EXPECT_EQ(KartenForm->kartenCursor(), crMess);
    EXPECT_EQ(f->EntfxLabel->text(), "      0 m");
    EXPECT_EQ(f->FlaechexLabel->text(), QString::fromUtf8("      0 m²"));

    // Three points at the equator: 1 nm east, then 1 nm north.
    const double m = 1.0 / 60;
    Karte.Hochwert = 0;
    Karte.Rechtswert = 0;
    KartenForm->neuzeichnen();
    f->setposition(0, 0);
    f->setposition(0, m);
    f->setposition(m, m);
    ASSERT_EQ(f->ListBox->count(), 3);
    EXPECT_EQ(zeile(0), editors::positionText(0, 0));
    EXPECT_EQ(zeile(1), editors::positionText(0, m) + "      1.0 nm");
    EXPECT_EQ(zeile(2), editors::positionText(m, m) + "      1.0 nm");
    EXPECT_EQ(f->EntfxLabel->text(), "    2.0 nm");
    EXPECT_EQ(f->FlaechexLabel->text(), QString::fromUtf8("0.50000 nm²"));
    // The rubber band starts at the last point.
    int32_t x, y;
    geotopixel(m, m, x, y);
    EXPECT_EQ(Maus.MessLinieAktiv, 1);
    EXPECT_EQ(Maus.MessLinie[0], x);
    EXPECT_EQ(Maus.MessLinie[1], y);
}

TEST_F(MessFormTest, ALegAcrossTheDateLineTakesTheShorterWay)
{
    f->setposition(0, 179.99);
    f->setposition(0, -179.99);
    ASSERT_EQ(f->ListBox->count(), 2);
    EXPECT_EQ(zeile(1).toStdString(), (editors::positionText(0, -179.99) + "      1.2 nm").toStdString());
    EXPECT_EQ(f->EntfxLabel->text().toStdString(), "    1.2 nm");
}

// Three clicks on a map centred on 180°, beginning on either side of it:
// the legs are drawn the short way beside the centre, none runs off to the
// edge, and the area is that of the same points away from 180°.
TEST_F(MessFormTest, AMeasurementAcross180IsDrawnAndMeasuredTheShortWay)
{
    Karte.Hochwert = 0;
    Karte.Rechtswert = 180;
    KartenForm->neuzeichnen();
    const int cx = Karte.KartenMitteX, cy = Karte.KartenMitteY;
    const platform::TColor gruen(0x008000);
    const platform::TColor links = pixel(cx - 150, cy), rechts = pixel(cx + 150, cy);
    const int reihen[2][3][2] = {
        {{cx - 20, cy}, {cx + 20, cy}, {cx + 20, cy - 20}}, // first west of 180°
        {{cx + 20, cy}, {cx - 20, cy}, {cx - 20, cy - 20}}, // first east of 180°
    };
    for (const auto& reihe : reihen) {
        f->ResetBitBtn->click();
        std::vector<TMesspunkt> weg;
        for (const auto& p : reihe) {
            klickeKarte(p[0], p[1]);
            double b, l;
            pixeltogeo(p[0], p[1], b, l);
            weg.push_back({b, l < 0 ? l + 350 : l - 10});
        }
        ASSERT_EQ(f->ListBox->count(), 3);
        EXPECT_LT(f->Messpunkte[0].Laenge * f->Messpunkte[1].Laenge, 0); // the points lie on both sides
        EXPECT_EQ(pixel(cx, cy), gruen);                       // the first leg, across 180°
        EXPECT_EQ(pixel(reihe[1][0], cy - 10), gruen);         // the second leg
        EXPECT_EQ(pixel(cx - 150, cy), links);                 // nothing to the edges
        EXPECT_EQ(pixel(cx + 150, cy), rechts);
        EXPECT_EQ(f->FlaechexLabel->text(), editors::formatflaeche(editors::messflaeche(weg.data(), 3)));
        // 2 x 20 pixels apart: a small triangle, not one around the earth
        EXPECT_LT(editors::messflaeche(f->Messpunkte, 3), 1.0);
    }
}

TEST_F(MessFormTest, PolygonClosesWithTheFirstPointAndKeepsTheArea)
{
    // Four clicks around a quadrilateral near Kiel.
    const double p[4][2] = {{54.50, 10.20}, {54.52, 10.21}, {54.53, 10.26}, {54.49, 10.28}};
    for (auto& q : p)
        f->setposition(q[0], q[1]);
    const QString offeneFlaeche = f->FlaechexLabel->text();

    f->setpolygon();
    ASSERT_EQ(f->ListBox->count(), 5);
    EXPECT_EQ(zeile(4), zeile(0) + "  " + editors::formatstrecke(meilen(p[3][0], p[3][1], p[0][0], p[0][1])));
    double summe = 0;
    for (int i = 0; i < 4; ++i)
        summe += meilen(p[i][0], p[i][1], p[(i + 1) % 4][0], p[(i + 1) % 4][1]);
    EXPECT_EQ(f->EntfxLabel->text(), editors::formatstrecke(summe));
    EXPECT_EQ(f->FlaechexLabel->text(), offeneFlaeche);
    // Independent shoelace on x = (lon - first lon) * cos(lat): the same area.
    double s = 0;
    for (int i = 0; i < 4; ++i) {
        const auto& a = p[i];
        const auto& b = p[(i + 1) % 4];
        s += (a[1] - p[0][1]) * std::cos(a[0] * M_PI / 180) * b[0] - (b[1] - p[0][1]) * std::cos(b[0] * M_PI / 180) * a[0];
    }
    EXPECT_EQ(f->FlaechexLabel->text(), editors::formatflaeche(std::fabs(s) / 2));
    EXPECT_EQ(KartenForm->kartenCursor(), crCross);

    // Finished: clicks and a second polygon add nothing.
    f->setpolygon();
    mapview::melde<mapview::Meldung::Kartentaste>({crMess, Qt::Key_Return}); // Enter on the map
    EXPECT_EQ(f->ListBox->count(), 5);
}

TEST_F(MessFormTest, LineEndsOnlyWithTwoPointsWhileMeasuring)
{
    f->setposition(54.5, 10.2);
    f->setpolyline();
    f->setpolygon();
    EXPECT_EQ(f->ListBox->count(), 1);
    EXPECT_EQ(KartenForm->kartenCursor(), crMess);
    f->setposition(54.51, 10.25);
    f->setpolyline();
    EXPECT_EQ(f->ListBox->count(), 2);
    EXPECT_EQ(KartenForm->kartenCursor(), crCross);
    // "Neu" starts again.
    f->ResetBitBtn->click();
    EXPECT_EQ(f->ListBox->count(), 0);
    EXPECT_EQ(KartenForm->kartenCursor(), crMess);
}

TEST_F(MessFormTest, MapClicksAndKeysReachTheWindow)
{
    // Two map clicks with the measure cursor, Escape ends as an open line.
    klickeKarte(300, 300);
    klickeKarte(500, 300);
    ASSERT_EQ(f->ListBox->count(), 2);
    double b0, l0, b1, l1;
    pixeltogeo(300, 300, b0, l0);
    pixeltogeo(500, 300, b1, l1);
    EXPECT_EQ(f->EntfxLabel->text(), editors::formatstrecke(meilen(b0, l0, b1, l1)));
    // The leg is drawn in green on the map.
    EXPECT_EQ(pixel(400, 300), platform::TColor(0x008000));
    KartenForm->FormKeyPress(Qt::Key_Escape);
    EXPECT_EQ(KartenForm->kartenCursor(), crCross);
    // The legs stay on the map after the redraw.
    EXPECT_EQ(pixel(400, 300), platform::TColor(0x008000));
    // Hiding the window clears the list and the map.
    f->hide();
    EXPECT_EQ(f->ListBox->count(), 0);
    EXPECT_NE(pixel(400, 300), platform::TColor(0x008000));
}

TEST_F(MessFormTest, InvertedClosingLegIsErasedByTheNextPoint)
{
    // Three points: the closing leg from the first to the last is inverted.
    int32_t xa, ya;
    double b[3], l[3];
    const int px[3][2] = {{200, 200}, {400, 200}, {400, 400}};
    for (int i = 0; i < 3; ++i)
        pixeltogeo(px[i][0], px[i][1], b[i], l[i]);
    const platform::TColor vorher = pixel(300, 300);
    for (int i = 0; i < 3; ++i)
        f->setposition(b[i], l[i]);
    geotopixel(b[0], l[0], xa, ya);
    EXPECT_EQ(Maus.MessSchlusslinie, 1);
    EXPECT_EQ(pixel(300, 300), vorher ^ 0x00FFFFFFu); // on the diagonal, inverted
    // A fourth point erases that diagonal and draws the new closing leg.
    double b3, l3;
    pixeltogeo(200, 400, b3, l3);
    f->setposition(b3, l3);
    EXPECT_EQ(pixel(300, 300), vorher);
    EXPECT_EQ(pixel(200, 300), vorher ^ 0x00FFFFFFu);
}

TEST_F(MessFormTest, PointLimitAndCopiedText)
{
    for (int i = 0; i < TMessForm::Punktgrenze + 1; ++i)
        f->setposition(54.5 + i * 1e-4, 10.25);
    EXPECT_EQ(f->ListBox->count(), TMessForm::Punktgrenze); // the 1,023rd click adds nothing
    f->setpolygon();
    EXPECT_EQ(f->ListBox->count(), TMessForm::Punktgrenze + 1);

    QApplication::clipboard()->clear();
    QKeyEvent kopie(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier);
    QApplication::sendEvent(f, &kopie);
    const QString t = QApplication::clipboard()->text();
    const QStringList z = t.split("\r\n");
    ASSERT_GE(z.size(), 3);
    EXPECT_EQ(z[0], "Entf.:" + f->EntfxLabel->text());
    EXPECT_EQ(z[1], QString::fromUtf8("Fläche:    ") + f->FlaechexLabel->text());
    EXPECT_EQ(z[2], zeile(0));
    EXPECT_TRUE(t.endsWith(zeile(TMessForm::Punktgrenze) + "\r\n"));
}

} // namespace
