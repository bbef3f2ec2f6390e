// Shared pieces of the chart's point symbols.
#include "enc/encsymbole.h"

#include "enc/enckern.h"
#include "enc/enczeichnen.h"
#include "mapview/kartenzustand.h"
#include "platform/canvas.h"
#include "platform/cp1252.h"

#include <QPoint>
#include <QVector>
#include <cmath>
#include <initializer_list>

using platform::BrushStyle;
using platform::Canvas;
using platform::PenStyle;
using platform::TColor;

namespace {

constexpr double Pi = 3.14159265358979323846;
constexpr TColor Grau = 0x808080;
constexpr TColor Silber = 0xC0C0C0;

// Offset from the object pixel; every shape table below is written in these.
struct V {
    int x, y;
};

// Shifts each offset by the object pixel: at (100, 50) the offset {-5, 0} becomes (95, 50).
QVector<QPoint> punkte(int32_t x, int32_t y, std::initializer_list<V> l)
{
    QVector<QPoint> p;
    p.reserve(int(l.size()));
    for (const V& v : l) p.append(QPoint(x + v.x, y + v.y));
    return p;
}

void linie(Canvas& c, int32_t x, int32_t y, V a, V b)
{
    c.moveTo(x + a.x, y + a.y);
    c.lineTo(x + b.x, y + b.y);
}

// Leaves the brush solid, so any later polygon is filled until someone clears the style, as
// signalkasten does.
void fuellung(Canvas& c, TColor f)
{
    c.brush().color = f;
    c.brush().style = BrushStyle::Solid;
}

int rund(double v) { return int(std::nearbyint(v)); }

} // namespace

namespace enc {

QByteArray markentext(const QByteArray& name)
{
    if (enc::darstellung().TexteAn || name.size() < 4) return name;
    // Scans back to the last byte at or below 32 (space or control) and keeps what follows: "Buoy
    // A 12" gives "12", and a name ending in a space gives an empty text.
    for (qsizetype i = name.size() - 1; i >= 0; --i)
        if (static_cast<unsigned char>(name[i]) <= 32) return name.mid(i + 1);
    return name;
}

TColor farbcode(int32_t code)
{
    // Any code below 0 or past the table end falls back to grey instead of indexing outside
    // EncFarbtabelle.
    return code >= 0 && code < int32_t(EncFarbtabelle.size()) ? EncFarbtabelle[std::size_t(code)] : Grau;
}

void polarpunkt(int32_t x, int32_t y, double a, double r, int32_t& px, int32_t& py)
{
    // Compass degrees become radians, and the map rotation Drehwinkel is subtracted so the point
    // turns with the chart.
    const double w = a * Pi / 180 - Karte.Drehwinkel;
    // Screen y grows downward, so north subtracts the cosine: with no rotation, a = 0 and r = 10
    // give (x, y-10), and a = 90 gives (x+10, y).
    px = x + rund(r * std::sin(w));
    py = y - rund(r * std::cos(w));
}

void beschraenkungen(Canvas& c, int32_t x, int32_t y, int32_t liste, int32_t absenkung)
{
    // Low byte holds the first value and the next byte the second: liste 773 gives 5 and 3. A zero
    // byte draws no mark.
    const int32_t erster = liste & 0xFF, zweiter = (liste >> 8) & 0xFF;
    y += absenkung;
    if (erster > 0) encbeschraenkung(c, x, y, erster);
    // The step is taken even when the first value is zero, so the second mark keeps its place 16
    // pixels right.
    x += 16;
    if (zweiter > 0) encbeschraenkung(c, x, y, zweiter);
}

void anker(Canvas& c, int32_t x, int32_t y)
{
    linie(c, x, y, {-4, -4}, {5, -4});
    c.polyline(punkte(x, y, {{0, -7}, {0, 4}, {7, 3}, {0, 8}, {-7, 3}, {0, 4}}));
}

// Leaves the brush solid in Farbe1 for whatever the caller draws next.
void tonnenkoerper(Canvas& c, int32_t x, int32_t y)
{
    fuellung(c, enc::darstellung().Farbe1);
    c.polygon(punkte(x, y, {{-5, 0}, {5, 0}, {7, 5}, {-7, 5}, {-5, 0}}));
}

// Pen and font colour stay Farbe4 afterwards. Only the font size returns to the baseline 8.
void infokasten(Canvas& c, int32_t x, int32_t y)
{
    c.pen().color = enc::darstellung().Farbe4;
    c.rectangle(x - 6, y - 6, x + 7, y + 7);
    c.font().color = enc::darstellung().Farbe4;
    c.font().size = 7;
    c.textOut(x, y - 5, QStringLiteral("i"));
    c.font().size = 8;
}

void warnzeichen(Canvas& c, int32_t x, int32_t y, TColor farbe)
{
    c.pen().color = farbe;
    c.font().color = farbe;
    c.textOut(x, y - 6, QStringLiteral("!"));
    c.ellipse(x - 7, y - 7, x + 8, y + 8);
}

// The brush is cleared right after the box so the "ss" and later shapes are not filled, while pen
// and font stay Farbe4.
void signalkasten(Canvas& c, int32_t x, int32_t y)
{
    fuellung(c, Silber);
    c.pen().color = enc::darstellung().Farbe4;
    c.polygon(punkte(x, y, {{-7, 4}, {-7, -5}, {7, -5}, {7, 4}, {-7, 4}}));
    c.brush().style = BrushStyle::Clear;
    c.font().color = enc::darstellung().Farbe4;
    c.textOut(x - 5, y - 8, QStringLiteral("ss"));
}

// Four triangles drawn as one polygon that returns to the centre between them. The grey solid
// brush stays set afterwards.
void kirchenkreuz(Canvas& c, int32_t x, int32_t y)
{
    fuellung(c, Grau);
    c.polygon(punkte(x, y, {{0, 0}, {-3, -6}, {3, -6}, {0, 0}, {6, -3}, {6, 3}, {0, 0}, {3, 6}, {-3, 6}, {0, 0},
                            {-6, 3}, {-6, -3}, {0, 0}}));
}

// Outline circle and mast first, then the hull and sails as 19 single strokes from the table
// below.
void segelboot(Canvas& c, int32_t x, int32_t y)
{
    c.pen().color = enc::darstellung().Farbe4;
    c.ellipse(x - 10, y - 10, x + 11, y + 11);
    linie(c, x, y, {0, -10}, {0, 11});
    static const V striche[][2] = {
        {{-7, 6}, {8, 6}},   {{-7, 7}, {8, 7}},   {{-6, 8}, {7, 8}},   {{-3, 9}, {4, 9}},   {{-7, -1}, {-7, 4}},
        {{-6, -3}, {-6, 6}}, {{-5, -4}, {-5, 5}}, {{-4, -5}, {-4, 5}}, {{-3, -6}, {-3, -1}}, {{-3, 3}, {-3, 5}},
        {{-2, -7}, {-2, -4}}, {{-3, 4}, {-1, 4}}, {{2, -8}, {2, 5}},   {{3, -5}, {3, 5}},   {{4, -3}, {4, 4}},
        {{5, -1}, {5, 4}},   {{6, 0}, {6, 3}},    {{7, 1}, {7, 4}},    {{6, 2}, {9, 2}}};
    for (const auto& s : striche) linie(c, x, y, s[0], s[1]);
}

// Filled or hollow according to the brush the caller left.
void mine(Canvas& c, int32_t x, int32_t y)
{
    c.polygon(punkte(x, y, {{-2, 5}, {-5, 2}, {-5, -2}, {-7, -4}, {-5, -6}, {-3, -4}, {-2, -5}, {-2, -8}, {2, -8},
                            {2, -5}, {3, -4}, {5, -6}, {7, -4}, {5, -2}, {5, 2}, {2, 5}}));
}

void fackel(Canvas& c, int32_t x, int32_t y)
{
    linie(c, x, y, {-3, 0}, {4, 0});
    c.polygon(punkte(x, y, {{-1, 0}, {-1, -12}, {0, -12}, {-2, -16}, {1, -20}, {3, -16}, {0, -12}, {1, -12}, {1, 0}}));
}

void windmotor(Canvas& c, int32_t x, int32_t y)
{
    linie(c, x, y, {0, -12}, {-4, -6});
    linie(c, x, y, {0, -12}, {-4, -18});
    linie(c, x, y, {0, -12}, {7, -12});
    linie(c, x, y, {-3, 0}, {4, 0});
    c.polygon(punkte(x, y, {{0, -12}, {0, 0}}));
}

namespace {
// Each pair is (angle offset in degrees, radius in pixels) run through polarpunkt, so the arrow
// turns with both `a` and the map rotation.
void pfeil(Canvas& c, int32_t x, int32_t y, double a, std::initializer_list<std::pair<double, double>> l)
{
    QVector<QPoint> p;
    for (const auto& [w, r] : l) {
        int32_t px = 0, py = 0;
        polarpunkt(x, y, a + w, r, px, py);
        p.append(QPoint(px, py));
    }
    c.polygon(p);
}
} // namespace

// Tip 28 pixels towards `a`, flanks at ±30° and 20 pixels, and a tail ending at ±160° and 18
// pixels. The last point repeats the tip to close the outline.
void einbahnpfeil(Canvas& c, int32_t x, int32_t y, double a)
{
    pfeil(c, x, y, a, {{0, 28}, {30, 20}, {20, 18}, {160, 18}, {-160, 18}, {-20, 18}, {-30, 20}, {0, 28}});
}

// Same as einbahnpfeil with a second tip 28 pixels at 180°, opposite the first.
void zweibahnpfeil(Canvas& c, int32_t x, int32_t y, double a)
{
    pfeil(c, x, y, a,
          {{0, 28}, {30, 20}, {20, 18}, {160, 18}, {150, 20}, {180, 28}, {-150, 20}, {-160, 18}, {-20, 18}, {-30, 20},
           {0, 28}});
}

void kreischen(Canvas& c, int32_t x, int32_t y) { c.ellipse(x - 3, y - 3, x + 4, y + 4); }

} // namespace enc

void encmarkenname(Canvas& c, int32_t x, int32_t y, const QByteArray& name)
{
    const QString t = platform::fromCp1252(enc::markentext(name));
    // Width is measured on the converted QString, so the text ends 4 pixels left of x whatever its
    // length.
    const int w = c.textWidth(t);
    c.textOut(x - w - 4, y - 18, t);
}

void enclichtflamme(Canvas& c, int32_t x, int32_t y, int32_t richtung, int32_t farbcode)
{
    // Unlike polarpunkt, no map rotation is applied here, so `richtung` must already be a screen
    // direction.
    const double A = richtung * Pi / 180;
    // q(d, r): a point r pixels out at A plus d radians. The flame spreads ±0.22 rad at 16 pixels
    // and ±0.08 rad at 19.
    auto q = [&](double d, double r) { return QPoint(x + rund(r * std::sin(A + d)), y - rund(r * std::cos(A + d))); };
    c.pen().style = PenStyle::Solid;
    c.pen().color = Grau;
    fuellung(c, enc::farbcode(farbcode));
    // Grey outline and a solid fill in the light colour, which stays the brush afterwards.
    c.polygon({QPoint(x, y), q(-0.22, 16), q(-0.08, 19), q(0.08, 19), q(0.22, 16), QPoint(x, y)});
}

void enclichtkreis(Canvas& c, int32_t x, int32_t y, int32_t farbcode)
{
    c.pen().style = PenStyle::Solid;
    c.pen().width = 2;
    c.pen().color = enc::farbcode(farbcode);
    c.ellipse(x - 15, y - 15, x + 16, y + 16);
    // The 2-pixel ring width is undone here, but the pen colour stays the light colour.
    c.pen().width = 1;
}

void encfisch(Canvas& c, int32_t x, int32_t y)
{
    c.pen().color = enc::darstellung().Farbe4;
    c.polyline(punkte(x, y, {{5, -1}, {6, -2}, {8, 0}, {8, 1}, {5, 4}, {-1, 4}, {-9, -2}, {-9, 3}, {-1, -3}, {5, -3}, {6, -2}}));
    linie(c, x, y, {3, -3}, {3, 4});
}

// Values 1 and 2 draw a struck-through anchor, 3 to 6 a struck-through fish, 7 and 14 a circle
// with a bar, and any other value the "!" in a circle.
void encbeschraenkung(Canvas& c, int32_t x, int32_t y, int32_t v)
{
    c.pen().style = PenStyle::Solid;
    c.pen().color = enc::darstellung().Farbe4;
    c.pen().width = 1;
    if (v == 1 || v == 2) {
        enc::anker(c, x, y);
        c.pen().width = 2;
        linie(c, x, y, {-7, 7}, {7, -7});
    } else if (v >= 3 && v <= 6) {
        encfisch(c, x, y);
        c.pen().width = 2;
        linie(c, x, y, {-7, 7}, {7, -7});
    } else if (v == 7 || v == 14) {
        c.ellipse(x - 7, y - 7, x + 7, y + 7);
        c.pen().width = 2;
        linie(c, x, y, {-4, 0}, {3, 0});
    } else {
        c.font().color = enc::darstellung().Farbe4;
        c.textOut(x, y - 6, QStringLiteral("!"));
        c.ellipse(x - 7, y - 7, x + 8, y + 8);
    }
    // Each branch may end at width 2, so the width goes back to 1 here. The pen colour stays
    // Farbe4.
    c.pen().width = 1;
}

void encuboot(Canvas& c, int32_t x, int32_t y)
{
    c.pen().color = enc::darstellung().Farbe4;
    c.polyline(punkte(x, y, {{0, 0},   {0, -4},  {1, -5},   {3, -5},   {4, -4},   {6, -4},   {6, 0},   {12, 0},
                             {13, -1}, {17, -1}, {18, 0},   {18, 4},   {17, 4},   {16, 5},   {-9, 5},  {-10, 4},
                             {-14, 4}, {-15, 3}, {-17, 3},  {-17, 5},  {-19, 5},  {-19, 4},  {-18, 3}, {-18, 2},
                             {-19, 1}, {-19, 0}, {-17, 0},  {-17, 2},  {-15, 2},  {-14, 1},  {-10, 1}, {-9, 0},
                             {0, 0}}));
}

// Each entry holds the shaft from a to b and the head as the polyline s1, s2, s3, whose middle
// point equals b.
void enceispfeil(Canvas& c, int32_t x, int32_t y, int32_t code)
{
    struct Pfeil {
        V a, b, s1, s2, s3;
    };
    static const Pfeil pfeile[] = {
        {{6, -6}, {18, -18}, {11, -18}, {18, -18}, {18, -10}},     // 102 north-east
        {{7, 0}, {20, 0}, {15, -5}, {20, 0}, {14, 6}},             // 103 east
        {{6, 6}, {18, 18}, {11, 18}, {18, 18}, {18, 10}},          // 104 south-east
        {{0, 7}, {0, 20}, {-5, 15}, {0, 20}, {6, 14}},             // 105 south
        {{-6, 6}, {-18, 18}, {-11, 18}, {-18, 18}, {-18, 10}},     // 106 south-west
        {{-7, 0}, {-20, 0}, {-15, -5}, {-20, 0}, {-14, 6}},        // 107 west
        {{-6, -6}, {-18, -18}, {-11, -18}, {-18, -18}, {-18, -10}}, // 108 north-west
        {{0, -7}, {0, -20}, {-5, -15}, {0, -20}, {6, -14}},        // 109 north
    };
    // Guards the table index: only codes 102..109 map to entries 0..7, so 105 selects pfeile[3].
    if (code < 102 || code > 109) return;
    const Pfeil& p = pfeile[code - 102];
    linie(c, x, y, p.a, p.b);
    c.moveTo(x + p.s1.x, y + p.s1.y);
    c.lineTo(x + p.s2.x, y + p.s2.y);
    c.lineTo(x + p.s3.x, y + p.s3.y);
}

void encflugzeug(Canvas& c, int32_t x, int32_t y)
{
    // Drawn with whatever pen the caller left; this routine sets no colour.
    c.polyline(punkte(x, y, {{0, -8}, {2, -3}, {8, 0}, {0, 0}, {3, 6}, {-3, 6}, {0, 0}, {-8, 0}, {-2, -3}, {0, -8}}));
}

void enchubschrauber(Canvas& c, int32_t x, int32_t y)
{
    c.polyline(punkte(x, y, {{-10, -3}, {4, -3}, {-3, -3}, {-3, -1}, {-7, -1}, {-9, 1}, {-7, 3}, {0, 3}, {2, 1}, {5, 1},
                             {8, -2}, {7, -1}, {-3, -1}}));
    c.ellipse(x + 6, y - 4, x + 11, y + 1);
}
