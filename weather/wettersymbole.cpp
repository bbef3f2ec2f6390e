#include "weather/wettersymbole.h"

#include "mapview/einstellungen.h"
#include "platform/canvas.h"

#include <cmath>
#include <initializer_list>
#include <numbers>
#include <vector>

namespace {

using platform::BrushStyle;

// A point as (dx, dy) from the anchor.
struct P {
    int dx, dy;
};
using Zug = std::initializer_list<P>;

// One polyline, shifted by (sx, sy) from the anchor (x, y).
void zug(Leinwand& c, int x, int y, Zug z, int sx = 0, int sy = 0)
{
    bool erster = true;
    for (const P& p : z) {
        if (erster)
            c.moveTo(x + sx + p.dx, y + sy + p.dy);
        else
            c.lineTo(x + sx + p.dx, y + sy + p.dy);
        erster = false;
    }
}

void ellipse(Leinwand& c, int x, int y, P a, P b) { c.ellipse(x + a.dx, y + a.dy, x + b.dx, y + b.dy); }
void bogen(Leinwand& c, int x, int y, P a, P b, P r, P s)
{
    c.arc(x + a.dx, y + a.dy, x + b.dx, y + b.dy, x + r.dx, y + r.dy, x + s.dx, y + s.dy);
}
void sehne(Leinwand& c, int x, int y, P a, P b, P r, P s)
{
    c.chord(x + a.dx, y + a.dy, x + b.dx, y + b.dy, x + r.dx, y + r.dy, x + s.dx, y + s.dy);
}
void torte(Leinwand& c, int x, int y, P a, P b, P r, P s)
{
    c.pie(x + a.dx, y + a.dy, x + b.dx, y + b.dy, x + r.dx, y + r.dy, x + s.dx, y + s.dy);
}

// Rounded to the nearest integer, a half to the even neighbour.
int rund(double v) { return int(std::nearbyint(v)); }

// --- recurring elements of the weather symbols, each at offset (sx, sy) ------

void punkt(Leinwand& c, int x, int y, int sx, int sy)
{
    zug(c, x, y, {{-1, -1}, {1, -1}, {1, 0}, {-1, 0}, {-1, 1}, {2, 1}}, sx, sy);
}
void komma(Leinwand& c, int x, int y, int sx, int sy)
{
    zug(c, x, y, {{-1, -1}, {-1, 1}, {0, 1}, {0, -1}, {1, -1}, {1, 4}}, sx, sy);
}
void stern(Leinwand& c, int x, int y, int sx, int sy)
{
    zug(c, x, y, {{-2, -2}, {3, 3}}, sx, sy);
    zug(c, x, y, {{-3, 0}, {4, 0}}, sx, sy);
    zug(c, x, y, {{2, -2}, {-3, 3}}, sx, sy);
}
// The shower triangle, point down, its top edge at dy -2.
void dreieck(Leinwand& c, int x, int y, int sx, int sy)
{
    zug(c, x, y, {{0, 6}, {-3, -2}, {3, -2}, {0, 6}}, sx, sy);
}
// A small upright triangle (hail, snow pellets, ice pellets).
void kleinesDreieck(Leinwand& c, int x, int y, int sx, int sy, bool gefuellt)
{
    zug(c, x, y, {{0, -2}, {-2, 2}, {2, 2}, {0, -2}}, sx, sy);
    if (gefuellt)
        zug(c, x, y, {{0, 0}, {0, 2}}, sx, sy), zug(c, x, y, {{-1, 1}, {2, 1}}, sx, sy);
}
// The three lines of fog.
void nebel(Leinwand& c, int x, int y, int sx, int sy)
{
    zug(c, x, y, {{-4, -3}, {5, -3}}, sx, sy);
    zug(c, x, y, {{-4, 0}, {5, 0}}, sx, sy);
    zug(c, x, y, {{-4, 3}, {5, 3}}, sx, sy);
}
// The thunderstorm sign (a flag with the lightning arrow).
void gewitter(Leinwand& c, int x, int y, int sx, int sy)
{
    zug(c, x, y, {{-4, 5}, {-4, -5}, {4, -5}, {0, 0}, {4, 5}, {3, 5}, {4, 4}, {4, 5}}, sx, sy);
}
// The "S" of dust and sand.
void staub(Leinwand& c, int x, int y, int sx, int sy)
{
    zug(c, x, y, {{3, -4}, {-2, -4}, {-3, -3}, {-3, -1}, {-2, 0}, {2, 0}, {3, 1}, {3, 3}, {2, 4}, {-4, 4}}, sx, sy);
}
// The freezing sign: a wave under the element.
void gefrierend(Leinwand& c, int x, int y, int sx, int sy)
{
    zug(c, x, y, {{-6, 2}, {-4, 0}, {-2, 0}, {2, 4}, {4, 4}, {6, 2}}, sx, sy);
}
// The bracket of the past-hour codes 20 to 29 and 91 to 94.
void klammer(Leinwand& c, int x, int y) { zug(c, x, y, {{2, -5}, {4, -5}, {4, 5}, {1, 5}}); }
// Horizontal arrow to the right (dust and sand storms, drifting snow).
void pfeilRechts(Leinwand& c, int x, int y, int sy)
{
    zug(c, x, y, {{-7, 0}, {7, 0}, {4, -3}}, 0, sy);
    zug(c, x, y, {{7, 0}, {4, 3}}, 0, sy);
}

// Rain, drizzle and snow in their intensity patterns: 1 one element, 2 side
// by side, 3 above each other, 4 three in a triangle, 5 three above each
// other, 6 four in a diamond.
template <typename F>
void muster(int art, F element)
{
    switch (art) {
    case 1: element(0, 0); break;
    case 2: element(-3, 0); element(3, 0); break;
    case 3: element(0, -3); element(0, 3); break;
    case 4: element(0, -4); element(-3, 2); element(3, 2); break;
    case 5: element(0, -6); element(0, 0); element(0, 6); break;
    case 6: element(0, -6); element(-3, 0); element(3, 0); element(0, 6); break;
    default: break;
    }
}

void symbol(Leinwand& c, int x, int y, int ww)
{
    auto P_ = [&](int sx, int sy) { punkt(c, x, y, sx, sy); };
    auto K_ = [&](int sx, int sy) { komma(c, x, y, sx, sy); };
    auto S_ = [&](int sx, int sy) { stern(c, x, y, sx, sy); };
    switch (ww) {
    // Cloud development, haze, smoke, dust.
    case 1:
        ellipse(c, x, y, {-5, -5}, {6, 6});
        zug(c, x, y, {{0, 6}, {0, 8}});
        break;
    case 2:
        ellipse(c, x, y, {-5, -5}, {6, 6});
        zug(c, x, y, {{-8, 0}, {-5, 0}});
        zug(c, x, y, {{6, 0}, {9, 0}});
        break;
    case 3:
        ellipse(c, x, y, {-5, -5}, {6, 6});
        zug(c, x, y, {{0, -8}, {0, -5}});
        break;
    case 4: zug(c, x, y, {{0, 8}, {0, -2}, {2, -4}, {0, -6}, {2, -8}}); break;
    case 5:
        ellipse(c, x, y, {-5, -3}, {1, 4});
        ellipse(c, x, y, {0, -3}, {6, 4});
        break;
    case 6: staub(c, x, y, 0, 0); break;
    case 7:
        staub(c, x, y, 0, 0);
        zug(c, x, y, {{0, -7}, {0, 8}});
        break;
    case 8:
        staub(c, x, y, 0, 0);
        zug(c, x, y, {{-5, -6}, {-3, -8}});
        zug(c, x, y, {{3, 6}, {5, 8}});
        break;
    case 9:
        staub(c, x, y, 0, 0);
        zug(c, x, y, {{-5, -5}, {-7, -3}, {-7, 3}, {-5, 5}});
        zug(c, x, y, {{5, -5}, {7, -3}, {7, 3}, {5, 5}});
        break;
    // Mist, shallow fog, lightning, precipitation in sight, squalls, funnels.
    case 10:
        zug(c, x, y, {{-4, -1}, {5, -1}});
        zug(c, x, y, {{-4, 2}, {5, 2}});
        break;
    case 11:
        zug(c, x, y, {{-4, -1}, {-1, -1}});
        zug(c, x, y, {{2, -1}, {5, -1}});
        zug(c, x, y, {{-4, 2}, {5, 2}});
        break;
    case 12:
        zug(c, x, y, {{-4, -1}, {5, -1}});
        zug(c, x, y, {{-4, 2}, {5, 2}});
        zug(c, x, y, {{-2, 5}, {3, 5}});
        break;
    case 13: zug(c, x, y, {{-3, -6}, {2, -1}, {-2, 1}, {3, 6}, {3, 3}}), zug(c, x, y, {{3, 6}, {0, 6}}); break;
    case 14:
        P_(0, -3);
        zug(c, x, y, {{-3, 2}, {-1, 4}, {2, 4}, {4, 2}});
        break;
    case 15:
        P_(0, 0);
        zug(c, x, y, {{-6, -4}, {-4, -2}, {-4, 2}, {-6, 4}});
        zug(c, x, y, {{6, -4}, {4, -2}, {4, 2}, {6, 4}});
        break;
    case 16:
        P_(0, 0);
        zug(c, x, y, {{-4, -4}, {-6, -2}, {-6, 2}, {-4, 4}});
        zug(c, x, y, {{4, -4}, {6, -2}, {6, 2}, {4, 4}});
        break;
    case 17: gewitter(c, x, y, 0, 0); break;
    case 18: zug(c, x, y, {{-4, -5}, {0, 5}, {4, -5}}); break;
    case 19:
        zug(c, x, y, {{-3, -6}, {-1, -2}, {-1, 2}, {-3, 6}});
        zug(c, x, y, {{3, -6}, {1, -2}, {1, 2}, {3, 6}});
        break;
    // Phenomena of the past hour, not at the time of observation.
    case 20: K_(-3, 0); klammer(c, x, y); break;
    case 21: P_(-3, 0); klammer(c, x, y); break;
    case 22: S_(-4, 0); klammer(c, x, y); break;
    case 23: P_(-3, -4); S_(-4, 3); klammer(c, x, y); break;
    case 24: P_(-3, -2); gefrierend(c, x, y, -2, 2); klammer(c, x, y); break;
    case 25: P_(-3, -6); dreieck(c, x, y, -3, 0); klammer(c, x, y); break;
    case 26: S_(-3, -6); dreieck(c, x, y, -3, 0); klammer(c, x, y); break;
    case 27: kleinesDreieck(c, x, y, -3, -6, false); dreieck(c, x, y, -3, 0); klammer(c, x, y); break;
    case 28: nebel(c, x, y, -4, 0); klammer(c, x, y); break;
    case 29: gewitter(c, x, y, -4, 0); klammer(c, x, y); break;
    // Duststorm or sandstorm: decreased, unchanged, begun (30-32 slight, 33-35 severe).
    case 30: case 31: case 32: case 33: case 34: case 35:
        staub(c, x, y, 0, 0);
        pfeilRechts(c, x, y, 0);
        if (ww >= 33)
            zug(c, x, y, {{-7, 2}, {5, 2}});
        if (ww == 30 || ww == 33)
            zug(c, x, y, {{-8, -5}, {-8, 6}});
        if (ww == 32 || ww == 35)
            zug(c, x, y, {{8, -5}, {8, 6}});
        break;
    // Drifting (low) and blowing (high) snow.
    case 36:
        zug(c, x, y, {{0, -7}, {0, 7}, {-1, 6}, {2, 6}});
        zug(c, x, y, {{-7, 0}, {7, 0}, {6, 1}, {6, -2}});
        break;
    case 37:
        zug(c, x, y, {{0, -7}, {0, 7}, {-1, 6}, {2, 6}});
        zug(c, x, y, {{-7, 0}, {7, 0}, {6, 1}, {6, -2}});
        zug(c, x, y, {{-7, 2}, {5, 2}});
        break;
    case 38:
        zug(c, x, y, {{0, 7}, {0, -7}, {-1, -6}, {2, -6}});
        zug(c, x, y, {{-7, 0}, {7, 0}, {6, 1}, {6, -2}});
        break;
    case 39:
        zug(c, x, y, {{0, 7}, {0, -7}, {-1, -6}, {2, -6}});
        zug(c, x, y, {{-7, 0}, {7, 0}, {6, 1}, {6, -2}});
        zug(c, x, y, {{-7, -2}, {5, -2}});
        break;
    // Fog.
    case 40:
        nebel(c, x, y, 0, 0);
        zug(c, x, y, {{-6, -5}, {-8, -3}, {-8, 3}, {-6, 5}});
        zug(c, x, y, {{6, -5}, {8, -3}, {8, 3}, {6, 5}});
        break;
    case 41:
        zug(c, x, y, {{-4, -3}, {-1, -3}});
        zug(c, x, y, {{2, -3}, {5, -3}});
        zug(c, x, y, {{-4, 0}, {-1, 0}});
        zug(c, x, y, {{2, 0}, {5, 0}});
        zug(c, x, y, {{-4, 3}, {-1, 3}});
        zug(c, x, y, {{2, 3}, {5, 3}});
        break;
    case 42: case 43: case 44: case 45: case 46: case 47:
        if (ww % 2 == 0) { // sky visible: the top line broken
            zug(c, x, y, {{-4, -3}, {-1, -3}});
            zug(c, x, y, {{2, -3}, {5, -3}});
            zug(c, x, y, {{-4, 0}, {5, 0}});
            zug(c, x, y, {{-4, 3}, {5, 3}});
        } else {
            nebel(c, x, y, 0, 0);
        }
        if (ww <= 43) // become thinner
            zug(c, x, y, {{7, -5}, {7, 6}});
        if (ww >= 46) // begun or become thicker
            zug(c, x, y, {{-6, -5}, {-6, 6}});
        break;
    case 48:
        nebel(c, x, y, 0, 0);
        zug(c, x, y, {{-2, 3}, {0, 6}, {2, 3}});
        break;
    case 49:
        nebel(c, x, y, 0, 0);
        zug(c, x, y, {{-2, 3}, {0, 6}, {2, 3}});
        zug(c, x, y, {{0, -6}, {0, 3}});
        break;
    // Drizzle.
    case 50: case 51: case 52: case 53: case 54: case 55: muster(ww - 49, K_); break;
    case 56: K_(0, -3); gefrierend(c, x, y, 0, 3); break;
    case 57: K_(-3, -3); K_(3, -3); gefrierend(c, x, y, 0, 3); break;
    case 58: K_(0, -5); P_(0, 3); break;
    case 59: K_(0, -6); P_(0, 0); P_(0, 5); break;
    // Rain.
    case 60: case 61: case 62: case 63: case 64: case 65: muster(ww - 59, P_); break;
    case 66: P_(0, -3); gefrierend(c, x, y, 0, 3); break;
    case 67: P_(-3, -3); P_(3, -3); gefrierend(c, x, y, 0, 3); break;
    case 68: P_(0, -5); S_(0, 3); break;
    case 69: P_(-3, -5); P_(3, -5); S_(0, 3); break;
    // Snow and other solid precipitation.
    case 70: case 71: case 72: case 73: case 74: case 75: muster(ww - 69, S_); break;
    case 76:
        zug(c, x, y, {{-6, 0}, {7, 0}});
        zug(c, x, y, {{-4, -2}, {-6, 0}, {-4, 2}});
        zug(c, x, y, {{5, -2}, {7, 0}, {5, 2}});
        break;
    case 77:
        kleinesDreieck(c, x, y, 0, 0, false);
        zug(c, x, y, {{-5, 4}, {6, 4}});
        break;
    case 78:
        S_(0, 0);
        zug(c, x, y, {{-5, 5}, {6, 5}});
        break;
    case 79:
        zug(c, x, y, {{0, -5}, {-5, 4}, {5, 4}, {0, -5}});
        P_(0, 1);
        break;
    // Showers.
    case 80: dreieck(c, x, y, 0, 0); P_(0, -5); break;
    case 81: dreieck(c, x, y, 0, 2); P_(0, -3); P_(0, -7); break;
    case 82: dreieck(c, x, y, 0, 3); P_(0, -2); P_(-3, -6); P_(3, -6); break;
    case 83: dreieck(c, x, y, 0, 3); P_(0, -7); S_(0, -2); break;
    case 84: dreieck(c, x, y, 0, 3); P_(-3, -7); P_(3, -7); S_(0, -2); break;
    case 85: dreieck(c, x, y, 0, 2); S_(0, -4); break;
    case 86: dreieck(c, x, y, 0, 3); S_(-3, -4); S_(3, -4); break;
    case 87: dreieck(c, x, y, 0, 3); kleinesDreieck(c, x, y, 0, -4, false); break;
    case 88: dreieck(c, x, y, 0, 3); kleinesDreieck(c, x, y, -3, -4, false); kleinesDreieck(c, x, y, 3, -4, false); break;
    case 89: dreieck(c, x, y, 0, 3); kleinesDreieck(c, x, y, 0, -4, true); break;
    case 90: dreieck(c, x, y, 0, 3); kleinesDreieck(c, x, y, -3, -4, true); kleinesDreieck(c, x, y, 3, -4, true); break;
    // Thunderstorm during the past hour with precipitation now.
    case 91: gewitter(c, x, y, -4, 3); P_(-3, -6); klammer(c, x, y); break;
    case 92: gewitter(c, x, y, -4, 3); P_(-6, -6); P_(-1, -6); klammer(c, x, y); break;
    case 93: gewitter(c, x, y, -4, 3); S_(-4, -6); klammer(c, x, y); break;
    case 94: gewitter(c, x, y, -4, 3); S_(-5, -6); S_(1, -6); klammer(c, x, y); break;
    // Thunderstorm at the time of observation.
    case 95:
        zug(c, x, y, {{-4, 7}, {-4, -3}, {4, -3}, {0, 2}, {4, 7}, {3, 7}, {4, 6}, {4, 7}});
        P_(0, -6);
        break;
    case 96:
        zug(c, x, y, {{-4, 7}, {-4, -3}, {4, -3}, {0, 2}, {4, 7}, {3, 7}, {4, 6}, {4, 7}});
        kleinesDreieck(c, x, y, 0, -6, false);
        break;
    case 97:
        zug(c, x, y, {{-4, 7}, {-4, -3}, {4, -3}, {0, 2}, {4, 7}, {3, 7}, {4, 6}, {4, 7}});
        zug(c, x, y, {{-4, -3}, {4, 1}});
        P_(0, -6);
        break;
    case 98:
        zug(c, x, y, {{-4, 7}, {-4, -3}, {4, -3}, {0, 2}, {4, 7}, {3, 7}, {4, 6}, {4, 7}});
        staub(c, x, y, 0, -5);
        break;
    case 99:
        zug(c, x, y, {{-4, 7}, {-4, -3}, {4, -3}, {0, 2}, {4, 7}, {3, 7}, {4, 6}, {4, 7}});
        zug(c, x, y, {{-4, -3}, {4, 1}});
        kleinesDreieck(c, x, y, 0, -6, true);
        break;
    default: break;
    }
}

} // namespace

namespace weather {

int32_t wwSymbolcode(int32_t ww)
{
    if (ww < 100)
        return ww;
    struct Zeile {
        int32_t von, bis;
        std::initializer_list<int32_t> codes; // for von..bis in order, -1 none
    };
    static const Zeile tabelle[] = {
        {101, 105, {1, 2, 3, 4, 4}},
        {110, 118, {10, -1, 13, -1, -1, -1, -1, -1, 18}},
        {120, 129, {28, 21, 20, 21, 22, 24, 29, 36, 36, 38}},
        {130, 135, {45, 41, 43, 45, 47, 49}},
        {140, 148, {60, 61, 65, 61, 65, 71, -1, 66, 67}},
        {150, 158, {50, 51, 53, 55, 56, 57, 57, 58, 59}},
        {160, 168, {60, 61, 63, 65, 66, 66, 67, 68, 69}},
        {170, 178, {70, 71, 73, 75, 79, 79, 79, 77, 78}},
        {180, 189, {80, 80, 81, 81, 82, 85, 86, 86, -1, 89}},
        {190, 199, {17, 17, 95, 96, 17, 97, 99, -1, -1, 19}},
    };
    for (const Zeile& z : tabelle)
        if (ww >= z.von && ww <= z.bis)
            return *(z.codes.begin() + (ww - z.von));
    return -1;
}

} // namespace weather

void zeichnewindfahne(Leinwand& c, int32_t x, int32_t y, int32_t dd, int32_t ff)
{
    c.pen().color = platform::clBlue;
    c.moveTo(x, y);
    if (ff == 0) {
        c.brush().style = BrushStyle::Clear;
        c.ellipse(x - 7, y - 7, x + 8, y + 8);
        return;
    }
    if (dd == 99) {
        zug(c, x, y, {{0, 0}, {21, 0}});
        zug(c, x, y, {{12, -3}, {19, 4}});
        zug(c, x, y, {{12, 3}, {19, -4}});
        return;
    }
    // A direction that is not reported (or not a code figure) gives no
    // shaft: it would point somewhere the report does not say.
    if (ff >= 120 || ff < 0 || dd < 0 || dd > 36)
        return;
    const double d = dd * std::numbers::pi / 18.0;
    const double su = std::sin(d), cu = -std::cos(d);
    const double sv = std::sin(d + std::numbers::pi / 2), cv = -std::cos(d + std::numbers::pi / 2);
    // A point r along the shaft (u) or the barb direction (v) from (bx, by).
    auto u = [&](int bx, int by, double r) { return QPoint(bx + rund(r * su), by + rund(r * cu)); };
    auto v = [&](QPoint b, double r) { return QPoint(b.x() + rund(r * sv), b.y() + rund(r * cv)); };
    const QPoint a = u(x, y, 5), e = u(x, y, 20);
    c.moveTo(a.x(), a.y());
    c.lineTo(e.x(), e.y());
    int n = (ff + 7) / 10;
    int x0 = x, y0 = y;
    if (n > 4) {
        const QPoint f = v(e, 10), g = u(x, y, 10);
        c.brush().color = platform::clBlue;
        c.brush().style = BrushStyle::Solid;
        c.polygon({e, f, g});
        c.brush().style = BrushStyle::Clear;
        n -= 5;
        x0 = x - rund(10 * std::sin(d));
        y0 = y + rund(10 * std::cos(d));
    }
    for (int i = 1; i <= n; ++i) {
        const QPoint b = u(x0, y0, 23 - 3 * i);
        const int laenge = i < n ? 10 : 5 + 5 * (((ff - 3) / 5) % 2);
        const QPoint t = v(b, laenge);
        c.moveTo(b.x(), b.y());
        c.lineTo(t.x(), t.y());
    }
    c.brush().style = BrushStyle::Clear;
}

void zeichnebedeckung(Leinwand& c, int32_t x, int32_t y, int32_t N)
{
    c.pen().color = Farben.FarbeBlau;
    c.brush().style = BrushStyle::Clear;
    ellipse(c, x, y, {-5, -5}, {6, 6});
    c.brush().color = Farben.FarbeBlau;
    c.brush().style = BrushStyle::Solid;
    switch (N) {
    case 0: break;
    case 1: zug(c, x, y, {{0, -5}, {0, 5}}); break;
    case 2: torte(c, x, y, {-5, -5}, {6, 6}, {6, 0}, {0, -6}); break;
    case 3:
        torte(c, x, y, {-5, -5}, {6, 6}, {6, 0}, {0, -6});
        zug(c, x, y, {{0, 0}, {0, 5}});
        break;
    case 4: torte(c, x, y, {-5, -5}, {6, 6}, {0, 6}, {0, -6}); break;
    case 5:
        torte(c, x, y, {-5, -5}, {6, 6}, {0, 6}, {0, -6});
        zug(c, x, y, {{0, 0}, {-5, 0}});
        break;
    case 6: torte(c, x, y, {-5, -5}, {6, 6}, {-6, 0}, {0, -6}); break;
    case 7:
        sehne(c, x, y, {-5, -5}, {6, 6}, {-2, -6}, {-2, 6});
        sehne(c, x, y, {-5, -5}, {6, 6}, {2, 6}, {2, -6});
        break;
    case 8: ellipse(c, x, y, {-5, -5}, {6, 6}); break;
    default:
        zug(c, x, y, {{-3, -3}, {4, 4}});
        zug(c, x, y, {{3, -3}, {-4, 4}});
        break;
    }
    c.brush().style = BrushStyle::Clear;
}

void zeichneww(Leinwand& c, int32_t x, int32_t y, int32_t ww)
{
    c.pen().color = Farben.FarbeBlau;
    c.brush().style = BrushStyle::Clear;
    const int32_t code = weather::wwSymbolcode(ww);
    if (code >= 1 && code <= 99)
        symbol(c, x, y, code);
}

void zeichnewetterverlauf(Leinwand& c, int32_t x, int32_t y, int32_t W)
{
    c.pen().color = Farben.FarbeRot;
    c.brush().style = BrushStyle::Clear;
    switch (W) {
    case 4: nebel(c, x, y, 0, 0); break;
    case 5: zug(c, x, y, {{-1, -1}, {-1, 1}, {0, 1}, {0, -1}, {1, -1}, {1, 6}}); break;
    case 6: zug(c, x, y, {{-1, -1}, {-1, 1}, {0, 1}, {0, -1}, {1, -1}, {1, 2}}); break;
    case 7:
        zug(c, x, y, {{-2, -3}, {3, 4}});
        zug(c, x, y, {{-4, 0}, {5, 0}});
        zug(c, x, y, {{2, -3}, {-3, 4}});
        break;
    case 8: zug(c, x, y, {{0, 5}, {-4, -5}, {4, -5}, {0, 5}}); break;
    case 9: gewitter(c, x, y, 0, 0); break;
    default: break;
    }
}

namespace {
void clSehne1(Leinwand& c, int x, int y) { sehne(c, x, y, {-5, -1}, {6, 10}, {10, 4}, {-10, 4}); }
void clBogen2(Leinwand& c, int x, int y) { bogen(c, x, y, {-3, -4}, {4, 3}, {3, 0}, {-3, 1}); }
void cmBogen1(Leinwand& c, int x, int y) { bogen(c, x, y, {-5, -3}, {1, 4}, {-10, 0}, {10, -1}); }
void cmBogen2(Leinwand& c, int x, int y) { bogen(c, x, y, {0, -3}, {6, 4}, {-10, 0}, {10, -1}); }
} // namespace

void zeichnecl(Leinwand& c, int32_t x, int32_t y, int32_t CL)
{
    c.pen().color = Farben.FarbeBlau;
    c.brush().style = BrushStyle::Clear;
    switch (CL) {
    case 1: clSehne1(c, x, y); break;
    case 2: clSehne1(c, x, y); clBogen2(c, x, y); break;
    case 3:
        clSehne1(c, x, y);
        clBogen2(c, x, y);
        zug(c, x, y, {{0, -4}, {0, 3}});
        break;
    case 4:
        bogen(c, x, y, {-5, -5}, {6, 6}, {10, 0}, {-10, 0});
        bogen(c, x, y, {-3, -3}, {4, 4}, {-10, 0}, {10, 0});
        zug(c, x, y, {{-7, 0}, {-3, 0}});
        zug(c, x, y, {{3, 0}, {8, 0}});
        break;
    case 5:
        bogen(c, x, y, {-3, -3}, {4, 4}, {-10, 0}, {10, 0});
        zug(c, x, y, {{-7, 0}, {-3, 0}});
        zug(c, x, y, {{3, 0}, {8, 0}});
        break;
    case 6: zug(c, x, y, {{-7, 0}, {8, 0}}); break;
    case 7:
        zug(c, x, y, {{-7, 0}, {-3, 0}});
        zug(c, x, y, {{-2, 0}, {3, 0}});
        zug(c, x, y, {{4, 0}, {8, 0}});
        break;
    case 8:
        bogen(c, x, y, {-3, -7}, {4, 0}, {-10, -9}, {10, -9});
        zug(c, x, y, {{-7, -5}, {-3, -5}});
        zug(c, x, y, {{3, -5}, {8, -5}});
        sehne(c, x, y, {-5, 1}, {6, 12}, {10, 7}, {-10, 7});
        break;
    case 9:
        clSehne1(c, x, y);
        zug(c, x, y, {{-3, -1}, {-5, -4}, {5, -4}, {2, 0}});
        break;
    default: break;
    }
}

void zeichnecm(Leinwand& c, int32_t x, int32_t y, int32_t CM)
{
    c.pen().color = Farben.FarbeBlau;
    c.brush().style = BrushStyle::Clear;
    switch (CM) {
    case 1: zug(c, x, y, {{3, -5}, {-5, 3}, {6, 3}}); break;
    case 2:
        zug(c, x, y, {{3, -5}, {-5, 3}, {6, 3}});
        zug(c, x, y, {{4, -3}, {-2, 3}});
        break;
    case 3: cmBogen1(c, x, y); cmBogen2(c, x, y); break;
    case 4: cmBogen1(c, x, y); zug(c, x, y, {{5, -5}, {-5, 0}}); break;
    case 5:
        cmBogen1(c, x, y);
        cmBogen2(c, x, y);
        zug(c, x, y, {{5, -5}, {-5, 0}});
        break;
    case 6:
        bogen(c, x, y, {-5, -7}, {1, 0}, {-10, -4}, {10, -5});
        bogen(c, x, y, {0, -7}, {6, 0}, {-10, -4}, {10, -5});
        bogen(c, x, y, {-5, -1}, {6, 10}, {10, 4}, {-10, 7});
        break;
    case 7:
        cmBogen1(c, x, y);
        cmBogen2(c, x, y);
        zug(c, x, y, {{5, -5}, {-5, 0}, {6, 0}});
        break;
    case 8:
        bogen(c, x, y, {-3, -7}, {4, 0}, {-10, -9}, {10, -9});
        zug(c, x, y, {{-3, -5}, {-3, 6}});
        zug(c, x, y, {{3, -5}, {3, 6}});
        break;
    case 9:
        cmBogen1(c, x, y);
        bogen(c, x, y, {-7, -5}, {3, 6}, {-10, 0}, {10, -1});
        zug(c, x, y, {{5, -5}, {-5, 0}});
        break;
    default: break;
    }
}

void zeichnech(Leinwand& c, int32_t x, int32_t y, int32_t CH)
{
    c.pen().color = Farben.FarbeRot;
    c.brush().style = BrushStyle::Clear;
    switch (CH) {
    case 1: zug(c, x, y, {{-5, 0}, {5, 0}, {6, -1}, {6, -3}, {4, -5}}); break;
    case 2:
        zug(c, x, y, {{-5, 0}, {5, 0}, {6, -1}, {6, -3}, {4, -5}});
        zug(c, x, y, {{2, 0}, {3, -1}, {3, -3}, {1, -5}});
        break;
    case 3: zug(c, x, y, {{-5, 0}, {5, 0}, {6, 1}, {6, 3}, {4, 5}}); break;
    case 4: zug(c, x, y, {{-5, 7}, {5, -3}, {5, -5}, {2, -8}}); break;
    case 5: zug(c, x, y, {{5, 0}, {-5, 0}, {-3, -2}, {-3, -3}, {-6, -5}}); break;
    case 6: zug(c, x, y, {{-2, 7}, {-5, 7}, {5, -3}, {5, -5}, {2, -8}}); break;
    case 7: zug(c, x, y, {{-5, -4}, {-3, -3}, {-3, -2}, {-5, 0}, {5, 0}, {3, -2}, {3, -3}, {6, -5}}); break;
    case 8: zug(c, x, y, {{-5, 0}, {5, 0}, {3, -2}, {3, -3}, {6, -5}}); break;
    case 9:
        bogen(c, x, y, {-5, -1}, {1, 6}, {-10, 2}, {10, 1});
        bogen(c, x, y, {0, -1}, {6, 6}, {-10, 2}, {10, 1});
        zug(c, x, y, {{-5, 2}, {5, -3}, {5, -5}, {2, -8}});
        break;
    default: break;
    }
}

void zeichnetendenz(Leinwand& c, int32_t x, int32_t y, int32_t a)
{
    if (a < 0 || a > 8)
        return;
    c.pen().color = a <= 4 ? Farben.FarbeBlau : Farben.FarbeRot;
    c.brush().style = BrushStyle::Clear;
    switch (a) {
    case 0: zug(c, x, y, {{-4, 3}, {2, -3}, {5, 0}}); break;
    case 1: zug(c, x, y, {{-4, 3}, {1, -2}, {5, -2}}); break;
    case 2: zug(c, x, y, {{-4, 4}, {5, -5}}); break;
    case 3: zug(c, x, y, {{-4, 1}, {-2, 3}, {5, -4}}); break;
    case 4: zug(c, x, y, {{-4, 0}, {5, 0}}); break;
    case 5: zug(c, x, y, {{-4, -3}, {2, 3}, {5, 0}}); break;
    case 6: zug(c, x, y, {{-4, -3}, {1, 2}, {5, 2}}); break;
    case 7: zug(c, x, y, {{-4, -4}, {5, 5}}); break;
    case 8: zug(c, x, y, {{-4, -1}, {-2, -3}, {5, 4}}); break;
    default: break;
    }
}
