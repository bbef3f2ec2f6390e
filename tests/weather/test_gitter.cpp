// Current and wind grids: file names for the weather time, the bounded
// reader, the two layers (colours, barbs, thinning, registration) on the
// fixtures of tests/data/weather, and the value series of the grid-point
// window.
#include "coords/einheiten.h"
#include "tests/common/testutil.h"
#include "platform/dateistempel.h"
#include "platform/ordner.h"
#include "tests/weather/wettertest.h"
#include "weather/gitter.h"

#include <QBuffer>
#include <fcntl.h>
#include <sys/stat.h>
#include <cmath>
#include <numbers>

using namespace wettertest;
using platform::TColor;

namespace {

class Gitterkarte : public Wetterkarte {
protected:
    void SetUp() override
    {
        Wetterkarte::SetUp();
        Farben.FarbeBlau = platform::rgbToTColor(0, 0, 200);
        // Around the fixture grid (54.0..54.1 N, 11.85..12.15 E).
        Karte.Hochwert = 54.05;
        Karte.Rechtswert = 12.0;
        setzeZellbreite(40);
    }
    // The width in pixels of one column of the fixtures (0.1 degree).
    int32_t zellbreite() const
    {
        int32_t x0, y0, x1, y1;
        geotopixel(Karte.Hochwert, Karte.Rechtswert, x0, y0);
        geotopixel(Karte.Hochwert, Karte.Rechtswert + 0.1, x1, y1);
        return x1 - x0;
    }
    // The first scale step at which a column is at least `mindestens` wide.
    void setzeZellbreite(int32_t mindestens)
    {
        for (int m = 0; m < MasstabAnzahl; ++m) {
            Karte.Masstab = m;
            setprojektion();
            if (zellbreite() >= mindestens)
                return;
        }
    }
    void kopiere(const QString& name, const QString& als = {})
    {
        const QString von = testutil::fixture("weather/" + name);
        ASSERT_TRUE(QFile::exists(von)) << von.toStdString();
        ASSERT_TRUE(QFile::copy(von, weather::wetterdatei(als.isEmpty() ? name : als)));
    }
    static QPoint zelle(int r, int c)
    {
        int32_t x, y;
        geotopixel(54.1 - 0.05 * r, 11.85 + 0.1 * c, x, y);
        return QPoint(x, y);
    }
    static QPoint aus(QPoint p, double d, double grad)
    {
        const double a = grad * std::numbers::pi / 180;
        return QPoint(p.x() + int(std::lround(d * std::sin(a))), p.y() - int(std::lround(d * std::cos(a))));
    }
    bool nahe(QPoint p, TColor f) const
    {
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                if (c->pixel(p.x() + dx, p.y() + dy) == f)
                    return true;
        return false;
    }
    QString registriert(QPoint p) const
    {
        const int n = Objektregister.zelle(p.x(), p.y());
        return n ? Objektregister.PositListBox[n] : QString();
    }
    QString hinweis(QPoint p) const
    {
        const int n = Objektregister.zelle(p.x(), p.y());
        return n ? Objektregister.HintListBox[n] : QString();
    }
};

} // namespace

TEST(Gitter, FileNamesAndTexts)
{
    // 13:52 looks for the current of 13:00 but the wind of 13:52.
    EXPECT_EQ(weather::gridDateiname(GridArtStrom, 0, 20240307, 1352), "Curr00202403071300.dat");
    EXPECT_EQ(weather::gridDateiname(GridArtWind, 0, 20240307, 1352), "Wind00202403071352.dat");
    EXPECT_EQ(weather::gridDateiname(GridArtStrom, 31, 20240307, 1308), "Curr31202403071315.dat");
    struct Fall { int minute, strom; } faelle[] = {{0, 0},   {7, 0},   {8, 15},  {21, 15}, {22, 30},
                                                 {37, 30}, {38, 45}, {51, 45}, {52, 0},  {59, 0}};
    for (const Fall& f : faelle)
        EXPECT_EQ(weather::gridMinute(GridArtStrom, f.minute), f.strom) << f.minute;
    // The day-hour text ignores the minutes.
    EXPECT_EQ(weather::gridTagStunde(20240315, 1315), "15 13:00 ");
    // Thinning: 31 every cell, 30 every second, ..., 1 only currents.
    struct Duenn { int w, strom, wind; } d[] = {{31, 1, 1}, {30, 2, 2}, {16, 2, 2}, {15, 4, 4}, {8, 4, 4},
                                               {7, 8, 8},  {4, 8, 8},  {3, 16, 16}, {2, 16, 16}, {1, 32, 0},
                                               {0, 0, 0},  {-5, 0, 0}};
    for (const Duenn& x : d) {
        EXPECT_EQ(weather::gridAusduennung(GridArtStrom, x.w), x.strom) << x.w;
        EXPECT_EQ(weather::gridAusduennung(GridArtWind, x.w), x.wind) << x.w;
    }
    // Colours by speed step.
    EXPECT_EQ(weather::stromFarbe(0.49), platform::clBlack);
    EXPECT_EQ(weather::stromFarbe(0.5), platform::clNavy);
    EXPECT_EQ(weather::stromFarbe(1.0), platform::clBlue);
    EXPECT_EQ(weather::stromFarbe(1.5), platform::clTeal);
    EXPECT_EQ(weather::stromFarbe(2.0), platform::clLime);
    EXPECT_EQ(weather::stromFarbe(2.5), platform::rgbToTColor(192, 192, 0));
    EXPECT_EQ(weather::stromFarbe(3.0), platform::clRed);
    EXPECT_EQ(weather::stromFarbe(40.0), platform::clRed);
}

TEST(Gitter, ReaderRefusesUnsoundHeadersAndShortRows)
{
    TGridKopf k;
    k.LetzteZeile = 2;
    k.LetzteSpalte = 3;
    k.Breitenschritt = -0.5;
    k.Laengenschritt = 0.5;
    k.Breite0 = 540000000;
    QByteArray daten = weather::gridKopfBytes(k);
    ASSERT_EQ(daten.size(), 80);
    for (int i = 0; i < 8; ++i)
        daten += weather::gridZelleBytes({i * 100, i});
    {
        QBuffer b(&daten);
        b.open(QIODevice::ReadOnly);
        TGridKopf g;
        ASSERT_TRUE(weather::leseGridKopf(b, g));
        EXPECT_EQ(g.LetzteSpalte, 3);
        EXPECT_EQ(g.Breite0, 540000000);
        EXPECT_DOUBLE_EQ(g.Breitenschritt, -0.5);
    }
    // Headers that are refused.
    auto kopf = [](auto aendern) {
        TGridKopf g;
        g.LetzteZeile = 2;
        g.LetzteSpalte = 3;
        g.Breitenschritt = g.Laengenschritt = 0.1;
        aendern(g);
        QByteArray d = weather::gridKopfBytes(g);
        QBuffer b(&d);
        b.open(QIODevice::ReadOnly);
        TGridKopf r;
        return weather::leseGridKopf(b, r);
    };
    EXPECT_TRUE(kopf([](TGridKopf&) {}));
    EXPECT_TRUE(kopf([](TGridKopf& g) { g.LetzteSpalte = 1023; }));
    EXPECT_FALSE(kopf([](TGridKopf& g) { g.LetzteSpalte = 1024; }));
    EXPECT_FALSE(kopf([](TGridKopf& g) { g.LetzteSpalte = -1; }));
    EXPECT_FALSE(kopf([](TGridKopf& g) { g.LetzteZeile = -5; }));
    EXPECT_FALSE(kopf([](TGridKopf& g) { g.Breitenschritt = std::nan(""); }));
    EXPECT_FALSE(kopf([](TGridKopf& g) { g.Laengenschritt = INFINITY; }));
    QByteArray kurz = daten.left(79);
    QBuffer b(&kurz);
    b.open(QIODevice::ReadOnly);
    EXPECT_FALSE(weather::leseGridKopf(b, k));
}

TEST_F(Gitterkarte, FixtureFilesReadOnlyAsFarAsTheyHold)
{
    weather::TGridDatei d;
    ASSERT_TRUE(d.oeffne(testutil::fixture("weather/Curr00202403071245.dat")));
    std::vector<TGridZelle> z;
    ASSERT_TRUE(d.leseZeile(1, z));
    ASSERT_EQ(z.size(), 4u);
    EXPECT_EQ(z[2].Richtung, 4712); // 270 degrees
    EXPECT_EQ(z[2].Staerke, 1500);  // 3 kn
    EXPECT_FALSE(d.leseZeile(3, z));
    TGridZelle e;
    EXPECT_TRUE(d.leseZelle(2, 1, e));
    EXPECT_EQ(e.Staerke, -1);
    EXPECT_FALSE(d.leseZelle(0, 4, e));
    EXPECT_FALSE(d.leseZelle(-1, 0, e));

    // 50 rows announced, 2 held: row 2 is cut.
    ASSERT_TRUE(d.oeffne(testutil::fixture("weather/Curr01202403071245.dat")));
    EXPECT_TRUE(d.leseZeile(1, z));
    EXPECT_FALSE(d.leseZeile(2, z));
    EXPECT_FALSE(d.leseZelle(2, 0, e));
    EXPECT_FALSE(d.leseZeile(49, z));
    // 5000 columns, and a header cut short: refused.
    EXPECT_FALSE(d.oeffne(testutil::fixture("weather/Curr02202403071245.dat")));
    EXPECT_FALSE(d.oeffne(testutil::fixture("weather/Curr03202403071245.dat")));
}

TEST_F(Gitterkarte, CurrentArrowsAtTheirCells)
{
    kopiere("Curr00202403071245.dat");
    ASSERT_GT(zellbreite(), 30);
    zeichnestrom(*c);
    // Row by row the fixture's (direction, speed): the arrow tip 17 pixels
    // out in the speed colour, nothing on the opposite side.
    struct Z { int r, s; double grad, kn; } zellen[] = {
        {0, 0, 0, 0.3},   {0, 1, 45, 0.5},  {0, 2, 90, 1.0},  {0, 3, 135, 1.5}, {1, 0, 180, 2.0},
        {1, 1, 225, 2.5}, {1, 2, 270, 3.0}, {1, 3, 315, 4.2}, {2, 2, 30, 0.99}, {2, 3, 300, 1.2},
    };
    for (const Z& z : zellen) {
        SCOPED_TRACE(testing::Message() << z.r << "," << z.s);
        const QPoint p = zelle(z.r, z.s);
        const TColor f = weather::stromFarbe(z.kn);
        EXPECT_TRUE(nahe(aus(p, 10, z.grad), f));
        EXPECT_TRUE(nahe(aus(p, 17, z.grad), f));
        EXPECT_FALSE(nahe(aus(p, 10, z.grad + 180), f));
        EXPECT_EQ(c->pixel(p.x() - 1, p.y() + 1), f); // the 3 x 3 square
        EXPECT_EQ(registriert(p), TObjektregister::zeileGitter(2, z.s, z.r));
    }
    // 0.05 kn: nothing drawn, but registered; no value: neither.
    const QPoint leise = zelle(2, 0), ohne = zelle(2, 1);
    EXPECT_EQ(c->pixel(leise.x() - 1, leise.y() - 1), platform::clWhite);
    EXPECT_EQ(registriert(leise), TObjektregister::zeileGitter(2, 0, 2));
    EXPECT_EQ(c->pixel(ohne.x() - 1, ohne.y() - 1), platform::clWhite);
    EXPECT_EQ(registriert(ohne), QString());
    EXPECT_EQ(Objektregister.PositListBox.size(), 12); // line 0 + 11 cells
    // The hover text: day and hour of the weather time, course and speed.
    EXPECT_EQ(hinweis(zelle(0, 2)), QString::fromUtf8("07 12:00 090°  1.0kn"));
    EXPECT_EQ(Objektregister.PositListBox[3], "G       0     0     2     2     0");
}

TEST_F(Gitterkarte, WindBarbsAtTheirCells)
{
    kopiere("Wind00202403071245.dat");
    zeichnewind(*c);
    const TColor b = Farben.FarbeBlau;
    auto p = [](int r, int s) { return zelle(r, s); };
    // Calm: the ring; every cell its square.
    EXPECT_EQ(c->pixel(p(0, 0).x(), p(0, 0).y() - 7), b);
    for (int r = 0; r < 3; ++r)
        for (int s = 0; s < 4; ++s)
            if (!(r == 2 && s == 3))
                EXPECT_EQ(c->pixel(p(r, s).x() - 1, p(r, s).y() - 1), b) << r << "," << s;
    // 90 degrees, 10 kn: staff to the right, one full barb below its end.
    const QPoint z = p(0, 3);
    EXPECT_EQ(c->pixel(z.x() + 10, z.y()), b);
    EXPECT_EQ(c->pixel(z.x() + 20, z.y() + 8), b);
    EXPECT_EQ(c->pixel(z.x() - 10, z.y()), platform::clWhite);
    // 5 kn: a half barb (5 pixels).
    const QPoint h = p(0, 2);
    EXPECT_EQ(c->pixel(h.x() + 20, h.y() + 3), b);
    EXPECT_EQ(c->pixel(h.x() + 20, h.y() + 8), platform::clWhite);
    // 310 degrees, 55 kn: staff north-west, the pennant filled.
    const QPoint w = p(1, 2);
    EXPECT_TRUE(nahe(aus(w, 15, 310), b));
    EXPECT_FALSE(nahe(aus(w, 15, 130), b));
    {
        const double a = 310 * std::numbers::pi / 180, q = a + std::numbers::pi / 2;
        const double ex = 20 * std::sin(a), ey = -20 * std::cos(a);
        const QPoint m(w.x() + int(std::lround((ex + ex + 10 * std::sin(q) + 10 * std::sin(a)) / 3)),
                       w.y() + int(std::lround((ey + ey - 10 * std::cos(q) - 10 * std::cos(a)) / 3)));
        EXPECT_EQ(c->pixel(m.x(), m.y()), b);
    }
    // 99 kn: the variable sign to the right whatever the direction.
    const QPoint v = p(1, 3);
    EXPECT_EQ(c->pixel(v.x() + 15, v.y()), b);
    // 120 kn: only the square.
    const QPoint s = p(2, 0);
    EXPECT_EQ(c->pixel(s.x(), s.y() - 10), platform::clWhite);
    EXPECT_EQ(c->pixel(s.x() + 10, s.y()), platform::clWhite);
    // Registration with the wind's own hover form.
    EXPECT_EQ(registriert(p(0, 3)), TObjektregister::zeileGitter(3, 3, 0));
    EXPECT_EQ(hinweis(p(0, 3)), QString::fromUtf8("07 12:00  090° 10.0kn"));
    EXPECT_EQ(registriert(p(2, 3)), QString());
}

TEST_F(Gitterkarte, ThinningScaleLimitAndExport)
{
    kopiere("Curr00202403071245.dat");
    // 16..30 pixels: only cells whose row and column are both even.
    setzeZellbreite(16);
    ASSERT_GE(zellbreite(), 16);
    ASSERT_LE(zellbreite(), 30);
    zeichnestrom(*c);
    for (int r = 0; r < 3; ++r)
        for (int s = 0; s < 4; ++s)
            EXPECT_EQ(registriert(zelle(r, s)).isEmpty(), r % 2 || s % 2) << r << "," << s;

    // A scale denominator above the grid's limit: nothing.
    Objektregister.leeren();
    setzeZellbreite(40);
    Karte.Masstabnenner = 20000000;
    zeichnestrom(*c);
    EXPECT_EQ(Objektregister.PositListBox.size(), 1);

    // The export draws without registering.
    setprojektion();
    bild.fill(Qt::white);
    Karte.Exportmodus = 4;
    zeichnestrom(*c);
    EXPECT_EQ(Objektregister.PositListBox.size(), 1);
    const QPoint p = zelle(0, 2);
    EXPECT_EQ(c->pixel(p.x() - 1, p.y() - 1), platform::clBlue);
}

TEST_F(Gitterkarte, BrokenFilesDrawWhatIsSoundAndLaterGridsOnTop)
{
    // Grid 01 holds rows 0 and 1 (half a row below grid 00), grid 02 claims
    // 5000 columns, grid 03 is cut in its header.
    kopiere("Curr01202403071245.dat");
    kopiere("Curr02202403071245.dat");
    kopiere("Curr03202403071245.dat");
    zeichnestrom(*c);
    EXPECT_EQ(Objektregister.PositListBox.size(), 9); // line 0 + 8 cells of grid 01
    EXPECT_EQ(Objektregister.PositListBox[1], TObjektregister::zeileGitter(1002, 0, 0));

    // Grid 00 and 31 on the same cells: 31 is drawn last, so its line is on top.
    Objektregister.leeren();
    kopiere("Curr00202403071245.dat");
    kopiere("Curr00202403071300.dat", "Curr31202403071245.dat");
    QFile::remove(weather::wetterdatei("Curr01202403071245.dat"));
    zeichnestrom(*c);
    EXPECT_EQ(registriert(zelle(0, 2)), TObjektregister::zeileGitter(31002, 2, 0));
}

TEST_F(Gitterkarte, WeatherTimeChoosesTheFiles)
{
    kopiere("Curr00202403071245.dat");
    kopiere("Curr00202403071300.dat");
    const QPoint p = zelle(0, 2); // 090 degrees at 12:45, 270 at 13:00
    zeichnestrom(*c);
    EXPECT_TRUE(nahe(aus(p, 15, 90), platform::clBlue));
    bild.fill(Qt::white);
    KalenderZeit = 1307; // quarter hour 13:00
    zeichnestrom(*c);
    EXPECT_TRUE(nahe(aus(p, 15, 270), platform::clBlue));
    EXPECT_FALSE(nahe(aus(p, 15, 90), platform::clBlue));
    bild.fill(Qt::white);
    KalenderZeit = 1200; // no file
    zeichnestrom(*c);
    EXPECT_FALSE(nahe(aus(p, 15, 270), platform::clBlue));
}

// The drawing keeps the list of the weather folder while the folder stays
// as it was. A grid file renamed into it or removed from it is drawn or
// left out at the next redraw, also when that comes after the folder has
// been quiet for longer than its times can hide a change.
TEST_F(Gitterkarte, FilesAddedOrRemovedAreSeenAfterTheFolderWasListed)
{
    // The folder's times are long past (the file clock an hour on), so its
    // listing is kept; each change below gives the folder a time of its own,
    // as the clock moving on between two changes does.
    platform::setzeDateiuhr([] { return platform::jetztNanosekunden() + 3600LL * 1000000000; });
    struct Uhrzurueck {
        ~Uhrzurueck() { platform::setzeDateiuhr({}); }
    } zurueck;
    int64_t ordnerzeit = 1000;
    auto geaendert = [&] {
        const struct timespec t[2] = {{ordnerzeit, 0}, {ordnerzeit, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(platform::ordner().Wetterordner).constData(), t, 0), 0);
        ++ordnerzeit;
    };
    kopiere("Curr00202403071245.dat");
    geaendert();
    const QPoint p = zelle(0, 2); // 090 degrees in grid 00
    zeichnestrom(*c);
    EXPECT_TRUE(nahe(aus(p, 15, 90), platform::clBlue));

    // Grid 31 (270 degrees on the same cell) comes in by a rename, the
    // way downloads arrive; it is drawn last, over grid 00.
    kopiere("Curr00202403071300.dat", "Zwischen.tmp");
    ASSERT_TRUE(QFile::rename(weather::wetterdatei("Zwischen.tmp"), weather::wetterdatei("Curr31202403071245.dat")));
    geaendert();
    bild.fill(Qt::white);
    zeichnestrom(*c);
    EXPECT_TRUE(nahe(aus(p, 15, 270), platform::clBlue));

    ASSERT_TRUE(QFile::remove(weather::wetterdatei("Curr31202403071245.dat")));
    ASSERT_TRUE(QFile::remove(weather::wetterdatei("Curr00202403071245.dat")));
    geaendert();
    bild.fill(Qt::white);
    zeichnestrom(*c);
    EXPECT_FALSE(nahe(aus(p, 15, 270), platform::clBlue));
    EXPECT_FALSE(nahe(aus(p, 15, 90), platform::clBlue));
}

TEST_F(Gitterkarte, GridPointSeries)
{
    for (const char* n : {"Curr00202403061800.dat", "Curr00202403071245.dat", "Curr00202403071300.dat",
                          "Curr00202403071800.dat", "Curr00202403090600.dat", "Curr00202403100000.dat",
                          "Wind00202403071245.dat"})
        kopiere(n);
    // Today 7 March: 6 March to 9 March are listed, 10 March not; the 18:00
    // file has no direction at (column 2, row 1) and gives no line.
    const weather::TGridReihe r = weather::gridReihe(2, 2, 1, QDate(2024, 3, 7), 20240307, 1245);
    EXPECT_EQ(r.Dateien, QStringList({"Curr00202403061800.dat", "Curr00202403071245.dat", "Curr00202403071300.dat",
                                      "Curr00202403071800.dat", "Curr00202403090600.dat"}));
    ASSERT_EQ(r.Zeilen.size(), 4);
    EXPECT_EQ(r.Zeilen[0], QString::fromUtf8("Curr 20240306 1800: 270° 3.0kn"));
    EXPECT_EQ(r.Zeilen[1], QString::fromUtf8("Curr 20240307 1245: 270° 3.0kn"));
    EXPECT_EQ(r.Zeilen[2], QString::fromUtf8("Curr 20240307 1300: 090° 3.0kn"));
    EXPECT_EQ(r.Zeilen[3], QString::fromUtf8("Curr 20240309 0600: 090° 3.0kn"));
    EXPECT_EQ(r.Auswahl, 1);
    ASSERT_TRUE(r.PositionGelesen);
    EXPECT_NEAR(r.Breite, 54.05, 1e-9);
    EXPECT_NEAR(r.Laenge, 12.05, 1e-9);
    // No file of the weather time: nothing selected; wind of grid 00.
    EXPECT_EQ(weather::gridReihe(2, 2, 1, QDate(2024, 3, 7), 20240307, 1200).Auswahl, -1);
    const weather::TGridReihe w = weather::gridReihe(3, 3, 0, QDate(2024, 3, 8), 20240307, 1245);
    ASSERT_EQ(w.Zeilen.size(), 1);
    EXPECT_EQ(w.Zeilen[0], QString::fromUtf8("Wind 20240307 1245: 090°10.0kn"));
    // Outside the grid, another grid number or kind: no lines.
    EXPECT_TRUE(weather::gridReihe(2, 4, 1, QDate(2024, 3, 7), 20240307, 1245).Zeilen.isEmpty());
    EXPECT_TRUE(weather::gridReihe(2, 0, 3, QDate(2024, 3, 7), 20240307, 1245).Zeilen.isEmpty());
    EXPECT_TRUE(weather::gridReihe(1002, 0, 0, QDate(2024, 3, 7), 20240307, 1245).Dateien.isEmpty());
    EXPECT_TRUE(weather::gridReihe(5, 0, 0, QDate(2024, 3, 7), 20240307, 1245).Dateien.isEmpty());

    // km/h when the units setting asks for it.
    const int32_t einheitenAlt = Einheiten;
    Einheiten = 1;
    EXPECT_TRUE(weather::gridReihe(2, 2, 1, QDate(2024, 3, 7), 20240307, 1245).Zeilen[0].endsWith("kmh"));
    Einheiten = einheitenAlt;

    // Picking a line: the time after the kind word.
    int j, mo, t, h, mi;
    ASSERT_TRUE(weather::gridZeileZeit(r.Zeilen[3], j, mo, t, h, mi));
    EXPECT_EQ(j, 2024);
    EXPECT_EQ(mo, 3);
    EXPECT_EQ(t, 9);
    EXPECT_EQ(h, 6);
    EXPECT_EQ(mi, 0);
    EXPECT_FALSE(weather::gridZeileZeit("Curr abcd", j, mo, t, h, mi));
    EXPECT_FALSE(weather::gridZeileZeit("Cur", j, mo, t, h, mi));
}
