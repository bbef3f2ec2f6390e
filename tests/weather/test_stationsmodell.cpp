// The station model and its symbols: wind barbs, cloud cover, the figures
// around the circle and the weather, cloud and tendency symbols, drawn for
// real reports (the Romanian bulletin of synop2bufr and pymetdecoder's
// cases) and checked by pixel probes at the places the plot fixes.
#include "tests/common/testutil.h"
#include "tests/weather/wettertest.h"
#include "weather/synop.h"
#include "weather/wetterebene.h"
#include "weather/wettersymbole.h"

#include <QJsonDocument>
#include <algorithm>
#include <QJsonObject>
#include <cmath>
#include <numbers>
#include <vector>

using namespace wettertest;
using platform::TColor;

namespace {

// FarbeBlau differs from the fixed blue of the wind barb in these tests, so
// a probe tells the barb from the other symbols.
constexpr TColor Blau2 = platform::rgbToTColor(0, 0, 200);
constexpr TColor Rot2 = platform::rgbToTColor(200, 0, 0);

class Stationsmodell : public Wetterkarte {
protected:
    void SetUp() override
    {
        Wetterkarte::SetUp();
        Farben.FarbeBlau = Blau2;
        Farben.FarbeRot = Rot2;
        c->pen().width = 1;
        c->brush().style = platform::BrushStyle::Clear;
    }
    TColor px(int x, int y) const { return c->pixel(x, y); }
    // Any pixel of colour `f` in the 3 x 3 block around (x, y).
    bool nahe(int x, int y, TColor f) const
    {
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                if (c->pixel(x + dx, y + dy) == f)
                    return true;
        return false;
    }
    int zaehle(TColor f) const
    {
        int n = 0;
        for (int y = 0; y < bild.height(); ++y)
            for (int x = 0; x < bild.width(); ++x)
                n += c->pixel(x, y) == f;
        return n;
    }
    // The point r pixels out along the shaft of a wind from dd (tens of degrees).
    static QPoint schaft(int x, int y, int dd, double r)
    {
        const double d = dd * std::numbers::pi / 18;
        return QPoint(x + int(std::lround(r * std::sin(d))), y - int(std::lround(r * std::cos(d))));
    }
    // Checks the wind barb of (dd, ff) drawn at (x, y).
    void pruefeFahne(int x, int y, int dd, int ff)
    {
        SCOPED_TRACE(testing::Message() << "dd " << dd << " ff " << ff);
        if (ff == 0) {
            EXPECT_EQ(px(x, y - 7), platform::clBlue); // the calm ring
            EXPECT_EQ(px(x + 7, y), platform::clBlue);
            return;
        }
        if (dd == 99 || ff >= 120 || dd < 0 || dd > 36)
            return;
        // The shaft runs from 5 to 20 pixels out towards the wind's origin,
        // nothing of the barb lies on the other side.
        for (double r : {7.0, 12.0, 18.0}) {
            const QPoint p = schaft(x, y, dd, r);
            EXPECT_TRUE(nahe(p.x(), p.y(), platform::clBlue)) << r;
            const QPoint q = schaft(x, y, dd, -r - 2);
            EXPECT_FALSE(nahe(q.x(), q.y(), platform::clBlue)) << -r;
        }
    }
    // The report with its wind speed made missing ("//"), so that the plot
    // has no barb; empty when no group gives that.
    static QByteArray ohneWind(const QByteArray& b)
    {
        const TSynopWerte w = parsesynop(b);
        QList<QByteArray> g = b.split(' ');
        for (int k = 1; k < g.size(); ++k) {
            if (g[k].size() != 5)
                continue;
            QList<QByteArray> h = g;
            h[k] = h[k].left(3) + "//";
            const QByteArray neu = h.join(' ');
            const TSynopWerte v = parsesynop(neu);
            if (v.ff == SynopFehlt && v.N == w.N && v.dd == w.dd && v.TTT == w.TTT && v.PPPP == w.PPPP)
                return neu;
        }
        return {};
    }
    // The interior of the pennant of (dd) at (x, y): the centroid of its corners.
    static QPoint wimpel(int x, int y, int dd)
    {
        const double d = dd * std::numbers::pi / 18, v = d + std::numbers::pi / 2;
        const double ex = 20 * std::sin(d), ey = -20 * std::cos(d);
        const double fx = ex + 10 * std::sin(v), fy = ey - 10 * std::cos(v);
        const double gx = 10 * std::sin(d), gy = -10 * std::cos(d);
        return QPoint(x + int(std::lround((ex + fx + gx) / 3)), y + int(std::lround((ey + fy + gy) / 3)));
    }
};

// The reports of a bulletin as records: "YYGGi IIiii ...=".
QList<QByteArray> bulletin(const QString& pfad)
{
    QList<QByteArray> r;
    QFile f(pfad);
    if (!f.open(QIODevice::ReadOnly))
        return r;
    const QByteArray text = f.readAll();
    const qsizetype aaxx = text.indexOf("AAXX ");
    if (aaxx < 0)
        return r;
    const QByteArray yyggi = text.mid(aaxx + 5, 5);
    for (const QByteArray& b : text.mid(text.indexOf('\n', aaxx) + 1).split('=')) {
        const QByteArray g = b.simplified();
        if (!g.isEmpty() && g.toUpper() != "NNNN")
            r.append(yyggi + " " + g + "=");
    }
    return r;
}

// pymetdecoder's SYNOP cases without their "AAXX"/"BBXX" word.
QList<QByteArray> pymetdecoderFaelle()
{
    QList<QByteArray> r;
    QFile f(testutil::testdata("weather/pymetdecoder/synop_cases.jsonl"));
    if (!f.open(QIODevice::ReadOnly))
        return r;
    while (!f.atEnd()) {
        const QByteArray z = f.readLine().trimmed();
        if (z.isEmpty())
            continue;
        QByteArray b = QJsonDocument::fromJson(z).object().value("report").toString().toLatin1();
        if (b.startsWith("AAXX ") || b.startsWith("BBXX "))
            b = b.mid(5);
        r.append(b.endsWith('=') ? b : b + "=");
    }
    return r;
}

} // namespace

TEST_F(Stationsmodell, WindBarbForms)
{
    // 310 degrees: the shaft points north-west of the station, the barbs
    // hang clockwise of it (towards north-east).
    zeichnewindfahne(*c, 100, 100, 31, 10);
    pruefeFahne(100, 100, 31, 10);
    const QPoint fuss = schaft(100, 100, 31, 20);
    EXPECT_TRUE(nahe(fuss.x() + 6, fuss.y() - 8, platform::clBlue)); // 10 px barb end along v
    EXPECT_FALSE(nahe(fuss.x() - 6, fuss.y() + 8, platform::clBlue));

    // 090 degrees at 10 kn: shaft to the right, the barb below it.
    zeichnewindfahne(*c, 300, 100, 9, 10);
    EXPECT_EQ(px(310, 100), platform::clBlue);
    EXPECT_EQ(px(290, 100), platform::clWhite);
    EXPECT_EQ(px(320, 105), platform::clBlue);
    EXPECT_EQ(px(320, 95), platform::clWhite);

    // Pennants: 55 kn has one pennant and a half barb, 10 kn none.
    zeichnewindfahne(*c, 100, 300, 31, 55);
    const QPoint w = wimpel(100, 300, 31);
    EXPECT_EQ(px(w.x(), w.y()), platform::clBlue);
    zeichnewindfahne(*c, 300, 300, 31, 10);
    const QPoint w2 = wimpel(300, 300, 31);
    EXPECT_EQ(px(w2.x(), w2.y()), platform::clWhite);
}

TEST_F(Stationsmodell, WindBarbCounts)
{
    // From the east (shaft to the right): barbs hang below the shaft at
    // x + 20, 17, 14, 11 (x + 10, 7, 4, 1 after a pennant); a full barb
    // reaches y + 9, a half barb y + 4.
    struct Fall { int ff; std::vector<int> voll, halb; bool wimpel; } faelle[] = {
        {2, {}, {}, false},          {5, {}, {20}, false},     {10, {20}, {}, false},
        {15, {20}, {17}, false},     {40, {20, 17, 14, 11}, {}, false},
        {48, {}, {}, true},          {55, {}, {10}, true},     {65, {10}, {7}, true},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.ff);
        bild.fill(Qt::white);
        zeichnewindfahne(*c, 100, 100, 9, f.ff);
        for (int dx = 0; dx <= 22; ++dx) {
            const bool voll = std::count(f.voll.begin(), f.voll.end(), dx) > 0;
            const bool halb = std::count(f.halb.begin(), f.halb.end(), dx) > 0;
            if (f.wimpel && dx > 10)
                continue; // the pennant
            EXPECT_EQ(px(100 + dx, 108) == platform::clBlue, voll) << dx;
            EXPECT_EQ(px(100 + dx, 103) == platform::clBlue, voll || halb) << dx;
        }
        EXPECT_EQ(px(118, 102) == platform::clBlue, f.wimpel);
    }
    // Calm, variable and too strong.
    bild.fill(Qt::white);
    zeichnewindfahne(*c, 100, 100, 31, 0);
    EXPECT_EQ(px(100, 93), platform::clBlue);
    EXPECT_EQ(px(107, 100), platform::clBlue);
    zeichnewindfahne(*c, 300, 100, 99, 10);
    EXPECT_EQ(px(310, 100), platform::clBlue);
    EXPECT_EQ(px(312, 97), platform::clBlue);
    EXPECT_EQ(px(290, 100), platform::clWhite);
    const int vorher = zaehle(platform::clBlue);
    zeichnewindfahne(*c, 100, 300, 31, 120);
    EXPECT_EQ(zaehle(platform::clBlue), vorher);
}

TEST_F(Stationsmodell, CloudCoverFill)
{
    // Probes right (x+3), left (x-3), top-left (x-3, y-3), top-right, and
    // the centre line above and below.
    struct Fall { int N; bool rechts, links, obenlinks, obenrechts, kreuz; } faelle[] = {
        {0, false, false, false, false, false}, {2, false, false, false, true, false},
        {4, true, false, false, true, false},    {6, true, true, false, true, false},
        {8, true, true, true, true, false},      {9, false, false, false, false, true},
        {-1, false, false, false, false, true},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.N);
        bild.fill(Qt::white);
        zeichnebedeckung(*c, 100, 100, f.N);
        EXPECT_EQ(px(100, 95), Blau2); // the circle
        EXPECT_EQ(px(103, 102) == Blau2, f.rechts);
        EXPECT_EQ(px(97, 102) == Blau2, f.links);
        EXPECT_EQ(px(97, 97) == Blau2, f.obenlinks || f.kreuz);
        EXPECT_EQ(px(103, 97) == Blau2, f.obenrechts || f.kreuz);
        EXPECT_EQ(c->brush().style, platform::BrushStyle::Clear);
    }
    // N 7: filled but for the gap x-2..x+2.
    bild.fill(Qt::white);
    zeichnebedeckung(*c, 100, 100, 7);
    EXPECT_EQ(px(96, 100), Blau2);
    EXPECT_EQ(px(104, 100), Blau2);
    EXPECT_EQ(px(100, 100), platform::clWhite);
}

TEST_F(Stationsmodell, SymbolPaintersAndTheirPens)
{
    // The given strokes: ww 45 three fog lines, CL 6 one line of 15 pixels,
    // a 2 rising blue, a 7 falling red.
    zeichneww(*c, 100, 100, 45);
    for (int dy : {-3, 0, 3})
        for (int dx = -4; dx <= 4; ++dx)
            EXPECT_EQ(px(100 + dx, 100 + dy), Blau2) << dx << "," << dy;
    bild.fill(Qt::white);
    zeichnecl(*c, 100, 100, 6);
    EXPECT_EQ(zaehle(Blau2), 15);
    bild.fill(Qt::white);
    zeichnecl(*c, 100, 100, 7);
    EXPECT_EQ(zaehle(Blau2), 13);
    bild.fill(Qt::white);
    zeichnetendenz(*c, 100, 100, 2);
    EXPECT_EQ(px(96, 104), Blau2);
    EXPECT_EQ(px(104, 96), Blau2);
    zeichnetendenz(*c, 200, 100, 7);
    EXPECT_EQ(px(196, 96), Rot2);
    EXPECT_EQ(px(204, 104), Rot2);
    // a missing: nothing, the pen stays.
    c->pen().color = platform::clGreen;
    zeichnetendenz(*c, 300, 100, -1);
    zeichnetendenz(*c, 300, 100, 9);
    EXPECT_EQ(c->pen().color, platform::clGreen);
    // W 3 and automatic 10..19 draw nothing but set the pen red.
    bild.fill(Qt::white);
    zeichnewetterverlauf(*c, 100, 100, 3);
    zeichnewetterverlauf(*c, 100, 100, 15);
    EXPECT_EQ(zaehle(Rot2), 0);
    EXPECT_EQ(c->pen().color, Rot2);
    // ww: 4, 104 and 105 draw the same; 146 and 100 nothing.
    auto zeichen = [&](int ww) {
        bild.fill(Qt::white);
        zeichneww(*c, 100, 100, ww);
        return bild.copy(80, 80, 40, 40);
    };
    EXPECT_EQ(zeichen(104), zeichen(4));
    EXPECT_EQ(zeichen(105), zeichen(4));
    EXPECT_EQ(zeichen(146), zeichen(0));
    EXPECT_EQ(zeichen(100), zeichen(0));
    // Every symbol stays inside dx -8..8, dy -9..9 and every code 4..99 draws.
    for (int ww = 1; ww <= 99; ++ww) {
        bild.fill(Qt::white);
        zeichneww(*c, 100, 100, ww);
        int n = 0;
        for (int y = 80; y < 120; ++y)
            for (int x = 80; x < 120; ++x)
                if (px(x, y) != platform::clWhite) {
                    ++n;
                    EXPECT_TRUE(std::abs(x - 100) <= 8 && std::abs(y - 100) <= 9) << "ww " << ww << " at " << x - 100 << "," << y - 100;
                }
        EXPECT_GT(n, 0) << ww;
    }
    // Cloud and past-weather codes 1..9 all draw inside their box.
    for (auto maler : {zeichnecl, zeichnecm, zeichnech, zeichnewetterverlauf})
        for (int k = 1; k <= 9; ++k) {
            bild.fill(Qt::white);
            maler(*c, 100, 100, k);
            if (maler == zeichnewetterverlauf && k < 4)
                EXPECT_EQ(zaehle(Rot2), 0);
            else
                EXPECT_GT(zaehle(Blau2) + zaehle(Rot2), 0) << k;
        }
}

// Rain of ww 61 to 63 (and the automatic codes drawn as them): 3 x 3 dots
// with their centres 2 pixels from the anchor, nothing else painted.
TEST_F(Stationsmodell, RainDotsStandTwoPixelsFromTheCentre)
{
    struct Fall {
        int ww;
        std::vector<QPoint> mitten;
    };
    const Fall faelle[] = {
        {61, {{-2, 0}, {2, 0}}},           {141, {{-2, 0}, {2, 0}}}, {62, {{0, -2}, {0, 2}}},
        {63, {{0, -2}, {-2, 2}, {2, 2}}}, {162, {{0, -2}, {-2, 2}, {2, 2}}},
    };
    for (const Fall& f : faelle) {
        bild.fill(Qt::white);
        zeichneww(*c, 100, 100, f.ww);
        for (int dy = -9; dy <= 9; ++dy)
            for (int dx = -9; dx <= 9; ++dx) {
                const bool imPunkt = std::any_of(f.mitten.begin(), f.mitten.end(), [&](const QPoint& m) {
                    return std::abs(dx - m.x()) <= 1 && std::abs(dy - m.y()) <= 1;
                });
                EXPECT_EQ(px(100 + dx, 100 + dy), imPunkt ? Blau2 : platform::clWhite)
                    << "ww " << f.ww << " at " << dx << "," << dy;
            }
    }
}

TEST_F(Stationsmodell, AutomaticCodesMapToManualSymbols)
{
    struct Fall { int auto_, manuell; } faelle[] = {
        {101, 1}, {105, 4}, {110, 10}, {112, 13}, {118, 18}, {120, 28}, {129, 38}, {130, 45}, {135, 49},
        {140, 60}, {145, 71}, {147, 66}, {148, 67}, {150, 50}, {158, 59}, {160, 60}, {168, 69}, {170, 70},
        {177, 77}, {178, 78}, {180, 80}, {187, 86}, {189, 89}, {190, 17}, {196, 99}, {199, 19},
        {100, -1}, {106, -1}, {111, -1}, {119, -1}, {136, -1}, {146, -1}, {149, -1}, {159, -1},
        {169, -1}, {179, -1}, {188, -1}, {197, -1}, {198, -1}, {200, -1},
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(weather::wwSymbolcode(f.auto_), f.manuell) << f.auto_;
}

TEST_F(Stationsmodell, FiguresAroundTheCircle)
{
    // TTT -3 with a sea temperature: "-0.3" in blue; without: "  0"... and
    // 127 without one: " 13" in red; PPPP 10123 shows "0123".
    EXPECT_EQ(weather::temperaturText(-3, true), "-0.3");
    EXPECT_EQ(weather::temperaturText(32, true), " 3.2");
    EXPECT_EQ(weather::temperaturText(32, false), "  3");
    EXPECT_EQ(weather::temperaturText(127, false), " 13");

    // A ship report with sea temperature: Nddff 41820 (N 4, 180 deg, 20 kn),
    // TTT -0.3, dew point -1.2, sea 4.5, PPPP 1012.3, a 2 ppp 13.
    const QByteArray ship = "BBXX SHIP 07124 99540 70120 41/98 41820 11003 21012 40123 52013 222// 00045=";
    const TSynopWerte w = parsesynop(ship.mid(5));
    ASSERT_EQ(w.TTT, -3);
    ASSERT_EQ(w.TwTwTw, 45);
    ASSERT_EQ(w.PPPP, 10123);
    ASSERT_EQ(w.a, 2);
    zeichnestation(*c, 300, 240, 0, weather::berichtSatz(ship.mid(5), 160));
    auto farbeIn = [&](int x0, int y0, int x1, int y1, TColor f) {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (px(x, y) == f)
                    return true;
        return false;
    };
    EXPECT_TRUE(farbeIn(275, 222, 300, 236, platform::clBlue));  // TTT blue at (x-25, y-18)
    EXPECT_TRUE(farbeIn(275, 244, 300, 258, platform::clBlue));  // dew point blue
    EXPECT_TRUE(farbeIn(275, 254, 300, 268, platform::clNavy));  // sea temperature navy
    EXPECT_TRUE(farbeIn(308, 222, 335, 236, Blau2));             // pressure "0123"
    EXPECT_TRUE(farbeIn(308, 233, 325, 247, Blau2));             // ppp in the tendency colour
    EXPECT_EQ(px(303, 242), Blau2);                              // N 4: right half filled
    EXPECT_EQ(px(297, 242), platform::clWhite);
    EXPECT_EQ(Objektregister.PositListBox.size(), 2);
}

TEST_F(Stationsmodell, RealReportsPlotted)
{
    REQUIRE_TESTDATA("weather/synop2bufr/A_SMRO01YRBK211200_C_EDZW_20220321120500_12524785.txt");
    REQUIRE_TESTDATA("weather/pymetdecoder/synop_cases.jsonl");
    QList<QByteArray> berichte =
        bulletin(testutil::testdata("weather/synop2bufr/A_SMRO01YRBK211200_C_EDZW_20220321120500_12524785.txt"));
    ASSERT_GE(berichte.size(), 20);
    berichte += pymetdecoderFaelle();
    int fahnen = 0, bedeckungen = 0;
    for (const QByteArray& b : berichte) {
        SCOPED_TRACE(b.toStdString());
        const TSynopWerte w = parsesynop(b);
        bild.fill(Qt::white);
        Objektregister.leeren();
        zeichnestation(*c, 300, 240, 7, weather::berichtSatz(b, 160));
        EXPECT_EQ(Objektregister.PositListBox.size(), 2);
        EXPECT_EQ(Objektregister.zelle(300, 240), 1);
        EXPECT_EQ(c->brush().style, platform::BrushStyle::Clear);
        // Cloud cover: none, half or the whole circle filled.
        const bool rechts = px(303, 242) == Blau2, links = px(297, 242) == Blau2;
        switch (w.N) {
        case 0: EXPECT_FALSE(rechts || links); ++bedeckungen; break;
        case 4: EXPECT_TRUE(rechts && !links); ++bedeckungen; break;
        case 8: EXPECT_TRUE(rechts && links); ++bedeckungen; break;
        default: break;
        }
        // The barb: the pixels that the same report without a wind speed
        // does not have lie on the side the wind comes from and reach the
        // shaft's end.
        const QByteArray ohne = ohneWind(b);
        if (w.ff <= 2 || w.ff >= 43 || w.dd < 1 || w.dd > 36 || ohne.isEmpty())
            continue;
        const QImage mit = bild.copy();
        bild.fill(Qt::white);
        zeichnestation(*c, 300, 240, 7, weather::berichtSatz(ohne, 160));
        const double d = w.dd * std::numbers::pi / 18;
        int n = 0;
        for (int y = 200; y < 280; ++y)
            for (int x = 260; x < 340; ++x)
                if (mit.pixel(x, y) != bild.pixel(x, y)) {
                    ++n;
                    const double entlang = (x - 300) * std::sin(d) - (y - 240) * std::cos(d);
                    EXPECT_GE(entlang, 3.0) << "dd " << w.dd << " at " << x - 300 << "," << y - 240;
                }
        const QPoint ende = schaft(300, 240, w.dd, 18);
        bool amEnde = false;
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                amEnde |= (mit.pixel(ende.x() + dx, ende.y() + dy) & 0xffffff) == 0x0000ffu; // QRgb blue
        EXPECT_TRUE(amEnde) << "dd " << w.dd;
        EXPECT_GE(n, 8);
        ++fahnen;
    }
    EXPECT_GT(fahnen, 20);
    EXPECT_GT(bedeckungen, 5);
}

TEST_F(Stationsmodell, RomanianReportWithChangedWind)
{
    // A real report (15015) with its wind group set to 310 degrees and 55 kn
    // (iw 4, knots) and its cloud cover to 4 oktas: barb to the north-west,
    // one pennant, the right half of the circle filled. (Its air temperature
    // is left out: its figure is written over the pennant's place.)
    const QByteArray b = "21124 15015 02999 43155 21090 39765 42952 57020 60001 333 4/000 55310=";
    const TSynopWerte w = parsesynop(b);
    ASSERT_EQ(w.N, 4);
    ASSERT_EQ(w.dd, 31);
    ASSERT_EQ(w.ff, 55);
    zeichnestation(*c, 300, 240, 0, weather::berichtSatz(b, 160));
    pruefeFahne(300, 240, 31, 55);
    const QPoint p = wimpel(300, 240, 31);
    EXPECT_EQ(px(p.x(), p.y()), platform::clBlue);
    // The mirrored place (a pennant on the wrong side) stays empty.
    const QPoint q = wimpel(300, 240, 13);
    EXPECT_NE(px(q.x(), q.y()), platform::clBlue);
    EXPECT_EQ(px(303, 243), Blau2);
    EXPECT_EQ(px(297, 243), platform::clWhite);
}
