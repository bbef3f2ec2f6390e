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
void zug(Leinwand& c, int x, int y, const P* anfang, const P* ende, int sx, int sy)
{
    for (const P* p = anfang; p != ende; ++p) {
        if (p == anfang)
            c.moveTo(x + sx + p->dx, y + sy + p->dy);
        else
            c.lineTo(x + sx + p->dx, y + sy + p->dy);
    }
}
void zug(Leinwand& c, int x, int y, Zug z, int sx = 0, int sy = 0) { zug(c, x, y, z.begin(), z.end(), sx, sy); }
void zug(Leinwand& c, int x, int y, const std::vector<P>& z) { zug(c, x, y, z.data(), z.data() + z.size(), 0, 0); }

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
// Fog with the sky visible: the top line broken.
void nebelOffen(Leinwand& c, int x, int y)
{
    zug(c, x, y, {{-4, -3}, {-1, -3}});
    zug(c, x, y, {{2, -3}, {5, -3}});
    zug(c, x, y, {{-4, 0}, {5, 0}});
    zug(c, x, y, {{-4, 3}, {5, 3}});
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

// --- the present-weather symbols as rows of parts ---------------------------

enum class Art : uint8_t {
    Linie, Oval,                                   // through the points; in the box of two corners
    Punkt, Komma, Stern, Schauer, Hagel, HagelVoll, // the elements above at an offset
    Nebel, NebelOffen, Gewitter, Staub, Gefrierend,
    Klammer, Pfeil,                                // the bracket of the past hour; the arrow to the right
};

struct Teil {
    Art art;
    int sx = 0, sy = 0;
    std::vector<P> punkte;
};

// Legend of the rows: L line through the points, O ellipse in the box, and
// the elements at an offset: Pu dot, Ko comma, St star, Dr shower triangle,
// Kd small triangle (Kv filled), Ne fog, Nv fog with the sky visible (top
// line broken), Gw thunderstorm, Sa dust "S", Gf freezing wave; Kl the
// bracket of the past hour, Pf the arrow to the right.
Teil L(std::vector<P> p) { return {Art::Linie, 0, 0, std::move(p)}; }
Teil O(P a, P b) { return {Art::Oval, 0, 0, {a, b}}; }
Teil Pu(int sx, int sy) { return {Art::Punkt, sx, sy, {}}; }
Teil Ko(int sx, int sy) { return {Art::Komma, sx, sy, {}}; }
Teil St(int sx, int sy) { return {Art::Stern, sx, sy, {}}; }
Teil Dr(int sx, int sy) { return {Art::Schauer, sx, sy, {}}; }
Teil Kd(int sx, int sy) { return {Art::Hagel, sx, sy, {}}; }
Teil Kv(int sx, int sy) { return {Art::HagelVoll, sx, sy, {}}; }
Teil Ne(int sx, int sy) { return {Art::Nebel, sx, sy, {}}; }
Teil Nv() { return {Art::NebelOffen, 0, 0, {}}; }
Teil Gw(int sx, int sy) { return {Art::Gewitter, sx, sy, {}}; }
Teil Sa(int sx, int sy) { return {Art::Staub, sx, sy, {}}; }
Teil Gf(int sx, int sy) { return {Art::Gefrierend, sx, sy, {}}; }
Teil Kl() { return {Art::Klammer, 0, 0, {}}; }
Teil Pf() { return {Art::Pfeil, 0, 0, {}}; }

// Rain, drizzle and snow in their intensity patterns: 1 one element, 2 side
// by side, 3 above each other, 4 three in a triangle, 5 three above each
// other, 6 four in a diamond.
const std::vector<P> Musterlagen[6] = {
    {{0, 0}}, {{-3, 0}, {3, 0}}, {{0, -3}, {0, 3}}, {{0, -4}, {-3, 2}, {3, 2}}, {{0, -6}, {0, 0}, {0, 6}},
    {{0, -6}, {-3, 0}, {3, 0}, {0, 6}},
};
// The dots of rain in patterns 2 to 4 (ww 61 to 63) stand closer, their
// centres 2 pixels from the symbol's centre, one pixel between the dots.
const std::vector<P> Punktlagen[3] = {
    {{-2, 0}, {2, 0}}, {{0, -2}, {0, 2}}, {{0, -2}, {-2, 2}, {2, 2}},
};
std::vector<Teil> muster(Art element, int art)
{
    const bool dicht = element == Art::Punkt && art >= 2 && art <= 4;
    std::vector<Teil> t;
    for (const P& p : dicht ? Punktlagen[art - 2] : Musterlagen[art - 1])
        t.push_back({element, p.dx, p.dy, {}});
    return t;
}

// The flag of a thunderstorm at the time of observation.
const std::vector<P> Blitz = {{-4, 7}, {-4, -3}, {4, -3}, {0, 2}, {4, 7}, {3, 7}, {4, 6}, {4, 7}};
// The arrows of drifting (down) and blowing (up) snow.
const std::vector<P> SchneeAb = {{0, -7}, {0, 7}, {-1, 6}, {2, 6}};
const std::vector<P> SchneeAuf = {{0, 7}, {0, -7}, {-1, -6}, {2, -6}};
const std::vector<P> SchneeWind = {{-7, 0}, {7, 0}, {6, 1}, {6, -2}};

struct Zeichen {
    int ww;
    std::vector<Teil> teile;
};

// The symbol of each present-weather code 1..99 in drawing order.
const std::vector<Zeichen> Wetterzeichen = {
    // cloud development, haze, smoke, dust
    {1, {O({-5, -5}, {6, 6}), L({{0, 6}, {0, 8}})}},
    {2, {O({-5, -5}, {6, 6}), L({{-8, 0}, {-5, 0}}), L({{6, 0}, {9, 0}})}},
    {3, {O({-5, -5}, {6, 6}), L({{0, -8}, {0, -5}})}},
    {4, {L({{0, 8}, {0, -2}, {2, -4}, {0, -6}, {2, -8}})}},
    {5, {O({-5, -3}, {1, 4}), O({0, -3}, {6, 4})}},
    {6, {Sa(0, 0)}},
    {7, {Sa(0, 0), L({{0, -7}, {0, 8}})}},
    {8, {Sa(0, 0), L({{-5, -6}, {-3, -8}}), L({{3, 6}, {5, 8}})}},
    {9, {Sa(0, 0), L({{-5, -5}, {-7, -3}, {-7, 3}, {-5, 5}}), L({{5, -5}, {7, -3}, {7, 3}, {5, 5}})}},
    // mist, shallow fog, lightning, precipitation in sight, squalls, funnels
    {10, {L({{-4, -1}, {5, -1}}), L({{-4, 2}, {5, 2}})}},
    {11, {L({{-4, -1}, {-1, -1}}), L({{2, -1}, {5, -1}}), L({{-4, 2}, {5, 2}})}},
    {12, {L({{-4, -1}, {5, -1}}), L({{-4, 2}, {5, 2}}), L({{-2, 5}, {3, 5}})}},
    {13, {L({{-3, -6}, {2, -1}, {-2, 1}, {3, 6}, {3, 3}}), L({{3, 6}, {0, 6}})}},
    {14, {Pu(0, -3), L({{-3, 2}, {-1, 4}, {2, 4}, {4, 2}})}},
    {15, {Pu(0, 0), L({{-6, -4}, {-4, -2}, {-4, 2}, {-6, 4}}), L({{6, -4}, {4, -2}, {4, 2}, {6, 4}})}},
    {16, {Pu(0, 0), L({{-4, -4}, {-6, -2}, {-6, 2}, {-4, 4}}), L({{4, -4}, {6, -2}, {6, 2}, {4, 4}})}},
    {17, {Gw(0, 0)}},
    {18, {L({{-4, -5}, {0, 5}, {4, -5}})}},
    {19, {L({{-3, -6}, {-1, -2}, {-1, 2}, {-3, 6}}), L({{3, -6}, {1, -2}, {1, 2}, {3, 6}})}},
    // phenomena of the past hour, not at the time of observation
    {20, {Ko(-3, 0), Kl()}},
    {21, {Pu(-3, 0), Kl()}},
    {22, {St(-4, 0), Kl()}},
    {23, {Pu(-3, -4), St(-4, 3), Kl()}},
    {24, {Pu(-3, -2), Gf(-2, 2), Kl()}},
    {25, {Pu(-3, -6), Dr(-3, 0), Kl()}},
    {26, {St(-3, -6), Dr(-3, 0), Kl()}},
    {27, {Kd(-3, -6), Dr(-3, 0), Kl()}},
    {28, {Ne(-4, 0), Kl()}},
    {29, {Gw(-4, 0), Kl()}},
    // duststorm or sandstorm, slight (30-32) and severe (33-35): decreased,
    // unchanged, begun or increased
    {30, {Sa(0, 0), Pf(), L({{-8, -5}, {-8, 6}})}},
    {31, {Sa(0, 0), Pf()}},
    {32, {Sa(0, 0), Pf(), L({{8, -5}, {8, 6}})}},
    {33, {Sa(0, 0), Pf(), L({{-7, 2}, {5, 2}}), L({{-8, -5}, {-8, 6}})}},
    {34, {Sa(0, 0), Pf(), L({{-7, 2}, {5, 2}})}},
    {35, {Sa(0, 0), Pf(), L({{-7, 2}, {5, 2}}), L({{8, -5}, {8, 6}})}},
    // drifting (low) and blowing (high) snow
    {36, {L(SchneeAb), L(SchneeWind)}},
    {37, {L(SchneeAb), L(SchneeWind), L({{-7, 2}, {5, 2}})}},
    {38, {L(SchneeAuf), L(SchneeWind)}},
    {39, {L(SchneeAuf), L(SchneeWind), L({{-7, -2}, {5, -2}})}},
    // fog: at a distance, in patches, thinner (42-43), unchanged (44-45),
    // begun or thicker (46-47), sky visible at the even codes; rime
    {40, {Ne(0, 0), L({{-6, -5}, {-8, -3}, {-8, 3}, {-6, 5}}), L({{6, -5}, {8, -3}, {8, 3}, {6, 5}})}},
    {41,
     {L({{-4, -3}, {-1, -3}}), L({{2, -3}, {5, -3}}), L({{-4, 0}, {-1, 0}}), L({{2, 0}, {5, 0}}), L({{-4, 3}, {-1, 3}}),
      L({{2, 3}, {5, 3}})}},
    {42, {Nv(), L({{7, -5}, {7, 6}})}},
    {43, {Ne(0, 0), L({{7, -5}, {7, 6}})}},
    {44, {Nv()}},
    {45, {Ne(0, 0)}},
    {46, {Nv(), L({{-6, -5}, {-6, 6}})}},
    {47, {Ne(0, 0), L({{-6, -5}, {-6, 6}})}},
    {48, {Ne(0, 0), L({{-2, 3}, {0, 6}, {2, 3}})}},
    {49, {Ne(0, 0), L({{-2, 3}, {0, 6}, {2, 3}}), L({{0, -6}, {0, 3}})}},
    // drizzle
    {50, muster(Art::Komma, 1)},
    {51, muster(Art::Komma, 2)},
    {52, muster(Art::Komma, 3)},
    {53, muster(Art::Komma, 4)},
    {54, muster(Art::Komma, 5)},
    {55, muster(Art::Komma, 6)},
    {56, {Ko(0, -3), Gf(0, 3)}},
    {57, {Ko(-3, -3), Ko(3, -3), Gf(0, 3)}},
    {58, {Ko(0, -5), Pu(0, 3)}},
    {59, {Ko(0, -6), Pu(0, 0), Pu(0, 5)}},
    // rain
    {60, muster(Art::Punkt, 1)},
    {61, muster(Art::Punkt, 2)},
    {62, muster(Art::Punkt, 3)},
    {63, muster(Art::Punkt, 4)},
    {64, muster(Art::Punkt, 5)},
    {65, muster(Art::Punkt, 6)},
    {66, {Pu(0, -3), Gf(0, 3)}},
    {67, {Pu(-3, -3), Pu(3, -3), Gf(0, 3)}},
    {68, {Pu(0, -5), St(0, 3)}},
    {69, {Pu(-3, -5), Pu(3, -5), St(0, 3)}},
    // snow and other solid precipitation
    {70, muster(Art::Stern, 1)},
    {71, muster(Art::Stern, 2)},
    {72, muster(Art::Stern, 3)},
    {73, muster(Art::Stern, 4)},
    {74, muster(Art::Stern, 5)},
    {75, muster(Art::Stern, 6)},
    {76, {L({{-6, 0}, {7, 0}}), L({{-4, -2}, {-6, 0}, {-4, 2}}), L({{5, -2}, {7, 0}, {5, 2}})}},
    {77, {Kd(0, 0), L({{-5, 4}, {6, 4}})}},
    {78, {St(0, 0), L({{-5, 5}, {6, 5}})}},
    {79, {L({{0, -5}, {-5, 4}, {5, 4}, {0, -5}}), Pu(0, 1)}},
    // showers
    {80, {Dr(0, 0), Pu(0, -5)}},
    {81, {Dr(0, 2), Pu(0, -3), Pu(0, -7)}},
    {82, {Dr(0, 3), Pu(0, -2), Pu(-3, -6), Pu(3, -6)}},
    {83, {Dr(0, 3), Pu(0, -7), St(0, -2)}},
    {84, {Dr(0, 3), Pu(-3, -7), Pu(3, -7), St(0, -2)}},
    {85, {Dr(0, 2), St(0, -4)}},
    {86, {Dr(0, 3), St(-3, -4), St(3, -4)}},
    {87, {Dr(0, 3), Kd(0, -4)}},
    {88, {Dr(0, 3), Kd(-3, -4), Kd(3, -4)}},
    {89, {Dr(0, 3), Kv(0, -4)}},
    {90, {Dr(0, 3), Kv(-3, -4), Kv(3, -4)}},
    // thunderstorm during the past hour with precipitation now
    {91, {Gw(-4, 3), Pu(-3, -6), Kl()}},
    {92, {Gw(-4, 3), Pu(-6, -6), Pu(-1, -6), Kl()}},
    {93, {Gw(-4, 3), St(-4, -6), Kl()}},
    {94, {Gw(-4, 3), St(-5, -6), St(1, -6), Kl()}},
    // thunderstorm at the time of observation
    {95, {L(Blitz), Pu(0, -6)}},
    {96, {L(Blitz), Kd(0, -6)}},
    {97, {L(Blitz), L({{-4, -3}, {4, 1}}), Pu(0, -6)}},
    {98, {L(Blitz), Sa(0, -5)}},
    {99, {L(Blitz), L({{-4, -3}, {4, 1}}), Kv(0, -6)}},
};

void zeichneTeil(Leinwand& c, int x, int y, const Teil& t)
{
    const int sx = t.sx, sy = t.sy;
    switch (t.art) {
    case Art::Linie: zug(c, x, y, t.punkte); break;
    case Art::Oval: ellipse(c, x, y, t.punkte[0], t.punkte[1]); break;
    case Art::Punkt: punkt(c, x, y, sx, sy); break;
    case Art::Komma: komma(c, x, y, sx, sy); break;
    case Art::Stern: stern(c, x, y, sx, sy); break;
    case Art::Schauer: dreieck(c, x, y, sx, sy); break;
    case Art::Hagel: kleinesDreieck(c, x, y, sx, sy, false); break;
    case Art::HagelVoll: kleinesDreieck(c, x, y, sx, sy, true); break;
    case Art::Nebel: nebel(c, x, y, sx, sy); break;
    case Art::NebelOffen: nebelOffen(c, x, y); break;
    case Art::Gewitter: gewitter(c, x, y, sx, sy); break;
    case Art::Staub: staub(c, x, y, sx, sy); break;
    case Art::Gefrierend: gefrierend(c, x, y, sx, sy); break;
    case Art::Klammer: klammer(c, x, y); break;
    case Art::Pfeil: pfeilRechts(c, x, y, 0); break;
    }
}

void symbol(Leinwand& c, int x, int y, int ww)
{
    for (const Zeichen& z : Wetterzeichen)
        if (z.ww == ww)
            for (const Teil& t : z.teile)
                zeichneTeil(c, x, y, t);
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
