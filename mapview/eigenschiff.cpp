/*
 * Draws the own ship onto the map picture as an inverted figure, which the next call erases by
 * inverting it again. It also keeps recent positions in a ring buffer as the trail, and draws the
 * trail and the target mark. zeichneschiff works out the look-ahead point from course, speed and
 * Vorausmin, erases the figure held in SchiffFigur and draws and stores a new one. It then stamps
 * a trail dot, records the position and updates the depth panel. Pixelmenge gathers a primitive's
 * pixels without duplicates, so each inversion is exactly undone by the next.
 */
#include "mapview/eigenschiff.h"

#include "mapview/kartenzustand.h"
#include "navigation/navanzeige.h"
#include "navigation/naveinstellungen.h"
#include "navigation/navtexte.h"
#include "navigation/neuerfix.h"
#include "navigation/schiffzustand.h"
#include "platform/zahlen.h"

#include <algorithm>
#include <cmath>
#include <vector>

// Must describe exactly the figure now inverted on the picture, because the next zeichneschiff
// inverts it again to remove it.
TSchiffFigur SchiffFigur;
TSpurPunkt SpurPuffer[SpurGroesse];
// -1 means nothing recorded yet; otherwise the index of the next slot to write.
int32_t SpurPos = -1;

namespace {

// Coordinates further out than this are clipped before they are rasterised.
constexpr int Grenze = 40000;

// Pixels of one drawn primitive; each pixel counts once, so an inverting
// primitive drawn twice restores the picture exactly.
class Pixelmenge {
public:
    // Widths below 1 are treated as 1.
    explicit Pixelmenge(int breite) : m_breite(std::max(1, breite)) {}

    void punkt(int x, int y)
    {
        if (m_breite == 1) {
            m_p.push_back(schluessel(x, y));
            return;
        }
        // Wider pens: a round tip of that diameter around the point.
        const double r = m_breite / 2.0;
        // Example for width 2: lo = -1 and hi = 0, offsets shifted by 0.5 give distance² 0.5 ≤
        // 2.25, so all four pixels of a 2 x 2 block are taken.
        const int lo = -(m_breite / 2), hi = (m_breite - 1) / 2;
        for (int dy = lo; dy <= hi; ++dy)
            for (int dx = lo; dx <= hi; ++dx) {
                const double mx = dx + (m_breite % 2 ? 0.0 : 0.5), my = dy + (m_breite % 2 ? 0.0 : 0.5);
                if (mx * mx + my * my <= r * r + 0.25)
                    m_p.push_back(schluessel(x + dx, y + dy));
            }
    }

    // Line from a to b, the end pixel b left out.
    void linie(QPoint a, QPoint b)
    {
        // A line with any end beyond Grenze is left out entirely.
        if (std::abs(a.x()) > Grenze || std::abs(a.y()) > Grenze || std::abs(b.x()) > Grenze ||
            std::abs(b.y()) > Grenze)
            return;
        int x = a.x(), y = a.y();
        // Bresenham stepping: dy is kept negative so one error term covers both axes.
        const int dx = std::abs(b.x() - x), dy = -std::abs(b.y() - y);
        const int sx = x < b.x() ? 1 : -1, sy = y < b.y() ? 1 : -1;
        int err = dx + dy;
        // The loop ends on reaching b before plotting it, so a line from a point to itself gives
        // no pixel. A line to (x, y+1) gives exactly one pen tip.
        while (!(x == b.x() && y == b.y())) {
            punkt(x, y);
            const int e2 = 2 * err;
            if (e2 >= dy) { err += dy; x += sx; }
            if (e2 <= dx) { err += dx; y += sy; }
        }
    }

    // Outline of the ellipse in the box (x1, y1)..(x2, y2), right and bottom
    // edge left out.
    void ellipse(int x1, int y1, int x2, int y2)
    {
        if (x2 - x1 < 1 || y2 - y1 < 1)
            return;
        // Centre and radii come from the half-open box. Example: box cx-5..cx+6 gives centre cx
        // and radius 5.
        const double cx = (x1 + x2 - 1) / 2.0, cy = (y1 + y2 - 1) / 2.0;
        const double rx = (x2 - x1 - 1) / 2.0, ry = (y2 - y1 - 1) / 2.0;
        // A box one pixel wide or high gives a zero radius and is drawn as a line.
        if (rx <= 0 || ry <= 0) {
            linie(QPoint(x1, y1), QPoint(x2, y2 - 1));
            return;
        }
        // Sampling both columns and rows leaves no gaps on the steep and the flat parts; pixels
        // found twice are merged before drawing.
        for (int x = x1; x < x2; ++x) {
            const double u = (x - cx) / rx;
            const double h = ry * std::sqrt(std::max(0.0, 1 - u * u));
            punkt(x, int(platform::roundEven(cy - h)));
            punkt(x, int(platform::roundEven(cy + h)));
        }
        for (int y = y1; y < y2; ++y) {
            const double v = (y - cy) / ry;
            const double w = rx * std::sqrt(std::max(0.0, 1 - v * v));
            punkt(int(platform::roundEven(cx - w)), y);
            punkt(int(platform::roundEven(cx + w)), y);
        }
    }

    void invertiere(QImage& bild)
    {
        // Inverts RGB and forces alpha opaque, so inverting twice gives the original colour back.
        fuerJeden(bild, [](QRgb& p) { p = (~p & 0x00FFFFFF) | 0xFF000000; });
    }
    void setze(QImage& bild, QRgb farbe)
    {
        fuerJeden(bild, [farbe](QRgb& p) { p = farbe; });
    }

private:
    // y goes in the high half and x as unsigned in the low half, so negative coordinates survive
    // the unpacking.
    static long long schluessel(int x, int y) { return (static_cast<long long>(y) << 32) | uint32_t(x); }

    template <class F>
    void fuerJeden(QImage& bild, F f)
    {
        // Duplicates are dropped so overlapping pen tips invert a pixel only once.
        std::sort(m_p.begin(), m_p.end());
        m_p.erase(std::unique(m_p.begin(), m_p.end()), m_p.end());
        for (long long k : m_p) {
            const int y = int(k >> 32), x = int(int32_t(uint32_t(k & 0xFFFFFFFF)));
            if (x < 0 || y < 0 || x >= bild.width() || y >= bild.height())
                continue;
            // Reading the scan line as QRgb needs a 32-bit format, which bereiteBild ensures.
            f(reinterpret_cast<QRgb*>(bild.scanLine(y))[x]);
        }
        m_p.clear();
    }

    int m_breite;
    std::vector<long long> m_p;
};

// The point d pixels from p in screen direction t (radians clockwise from up).
QPoint richtung(QPoint p, double d, double t)
{
    // Screen y grows downward, so the cosine is subtracted: t = 0 points up.
    return QPoint(p.x() + int(platform::roundEven(d * std::sin(t))),
                  p.y() - int(platform::roundEven(d * std::cos(t))));
}

void bereiteBild(QImage& bild)
{
    if (bild.format() != QImage::Format_RGB32 && bild.format() != QImage::Format_ARGB32)
        bild = bild.convertToFormat(QImage::Format_RGB32);
}

// Draws (inverted) the figure of `f`; drawing it twice restores the picture.
void figur(QImage& bild, const TSchiffFigur& f, int breite)
{
    // Each call uses its own pixel set. Where two separate primitives share a pixel it is inverted
    // twice and shows unchanged, but the same happens on erasing.
    auto inv = [&](auto zeichne) {
        Pixelmenge m(breite);
        zeichne(m);
        m.invertiere(bild);
    };
    const int cx = f.Mitte.x(), cy = f.Mitte.y();
    auto vektor = [&] {
        inv([&](Pixelmenge& m) { m.linie(f.Spitze, f.Widerhaken1); });
        inv([&](Pixelmenge& m) { m.linie(f.Spitze, f.Widerhaken2); });
        inv([&](Pixelmenge& m) { m.linie(f.Spitze, f.Stummel); });
    };
    // Form 1 is a cross in a circle and form 2 the same sized by the beam; form 3 is the vector
    // with a small circle and form 4 the hull outline with the vector. Any other form draws
    // nothing.
    switch (f.SchiffForm) {
    case 1:
        inv([&](Pixelmenge& m) { m.linie(QPoint(cx, cy - 4), QPoint(cx, cy + 5)); });
        inv([&](Pixelmenge& m) { m.linie(QPoint(cx - 4, cy), QPoint(cx + 5, cy)); });
        inv([&](Pixelmenge& m) { m.ellipse(cx - 5, cy - 5, cx + 6, cy + 6); });
        break;
    case 2: {
        const int g = f.Kreuz;
        inv([&](Pixelmenge& m) { m.linie(QPoint(cx, cy - g), QPoint(cx, cy + g)); });
        inv([&](Pixelmenge& m) { m.linie(QPoint(cx - g, cy), QPoint(cx + g, cy)); });
        inv([&](Pixelmenge& m) { m.ellipse(cx - g, cy - g, cx + g + 1, cy + g + 1); });
        break;
    }
    case 3:
        vektor();
        inv([&](Pixelmenge& m) { m.ellipse(cx - 5, cy - 5, cx + 6, cy + 6); });
        break;
    case 4:
        inv([&](Pixelmenge& m) {
            m.linie(f.Stummel, f.P1);
            m.linie(f.P1, f.P2);
            m.linie(f.P2, f.P3);
            m.linie(f.P3, f.P4);
            m.linie(f.P4, f.Stummel);
        });
        vektor();
        break;
    default:
        break;
    }
}

void tiefenpanel(double latV, double lonV)
{
    using namespace navigation;
    const NavEinstellungen& e = navEinstellungen();
    if (!e.Tiefecheck) {
        zeige("TiefePanel", false);
        return;
    }
    const auto& a = kartenAnbindung();
    double d = a.wassertiefe ? a.wassertiefe(latV, lonV) : 200000.0;
    setzeText("TiefePanel", wassertiefeText(d));
    // 65535, anything above 100000, and the 200000 used without a depth source all become -10. The
    // comparison then sees -1, so any non-negative Savedepth turns the text red. Example: d = 35
    // gives 3.5, so Savedepth 4 shows red.
    if (d == 65535 || d > 100000)
        d = -10;
    setzeSchriftfarbe("TiefePanel", e.Savedepth > d / 10.0 ? platform::clRed : platform::clBlack);
    zeige("TiefePanel", true);
}

} // namespace

void spurLeeren()
{
    SpurPos = -1;
    // Cleared entries have Breite 0, which zeichnespur skips.
    std::fill(std::begin(SpurPuffer), std::end(SpurPuffer), TSpurPunkt{});
}

void zeichneschiff()
{
    const auto& a = navigation::kartenAnbindung();
    // Without a picture the overload only records the trail and updates the panel.
    zeichneschiff(a.kartenBild ? a.kartenBild() : nullptr);
    if (a.bildGeaendert)
        a.bildGeaendert();
}

void zeichneschiff(QImage* bild)
{
    const auto& e = navigation::navEinstellungen();
    const TSchiffZustand& s = Schiff;
    const TKartenZustand& k = Karte;
    // Heading relative to the rotated map.
    const double theta = s.SchiffKurs - k.Drehwinkel;
    // Example: speed 10 and Vorausmin 6 give v = 60/3600. The east part is divided by
    // cos(latitude) to stretch it in longitude.
    const double v = s.SchiffGeschw * e.Vorausmin / 3600.0;
    const double latV = s.Hochwertsh + std::cos(s.SchiffKurs) * v;
    const double lonV = s.Rechtswertsh + std::sin(s.SchiffKurs) * v / std::cos(s.Hochwertsh * M_PI / 180.0);
    int32_t x = 0, y = 0;
    geotopixel(s.Hochwertsh, s.Rechtswertsh, x, y);

    // The figure and dot are drawn only on a usable picture with the position in pixel range; the
    // trail is recorded either way.
    if (bild && !bild->isNull() && x > -32000 && x < 32000 && y > -32000 && y < 32000) {
        bereiteBild(*bild);
        const int breite = std::clamp(e.PfWidth, 1, 2);
        // Inverting the stored figure again removes it before the new one is built.
        figur(*bild, SchiffFigur, breite); // erase the previous figure
        TSchiffFigur f;
        f.Mitte = QPoint(x, y);
        // Drawn to scale once the scale denominator is at or below Shipscmin.
        const bool zuMasstab = k.Masstabnenner <= e.Shipscmin;
        const double kb = k.TabellenPixelProGrad / 222222.0;
        if (s.SchiffGeschw < e.PfGeschw) {
            if (!zuMasstab) {
                f.SchiffForm = 1;
            } else {
                f.SchiffForm = 2;
                f.Kreuz = int(platform::roundEven(k.TabellenPixelProGrad * e.Shipbrt / 222222.0));
            }
        } else {
            int32_t tx = 0, ty = 0;
            geotopixel(latV, lonV, tx, ty);
            f.Spitze = QPoint(tx, ty);
            const double dx = double(tx) - x, dy = double(ty) - y;
            // A look-ahead point under 15 px away is replaced by a point 15 px along the heading.
            // Its barbs coincide with the tip, so those lines draw nothing.
            if (std::sqrt(dx * dx + dy * dy) < 15) {
                f.Spitze = richtung(f.Mitte, 15, theta);
                f.Widerhaken1 = f.Widerhaken2 = f.Spitze;
            } else {
                // Barbs 8 px from the tip at 2.5 rad either side of the heading, so they point
                // back.
                f.Widerhaken1 = richtung(f.Spitze, 8, theta - 2.5);
                f.Widerhaken2 = richtung(f.Spitze, 8, theta + 2.5);
            }
            if (!zuMasstab) {
                f.Stummel = richtung(f.Mitte, 6, theta);
                f.SchiffForm = 3;
            } else {
                const double L = e.Shiplng, B = e.Shipbrt;
                // The bow lies L ahead and the side points B abeam. The stern corners lie D away
                // at π ∓ phi, which is L astern and B to either side.
                const double phi = std::atan2(B, L), D = std::sqrt(B * B + L * L);
                f.Stummel = richtung(f.Mitte, kb * L, theta);
                f.P1 = richtung(f.Mitte, kb * B, theta + M_PI / 2);
                f.P2 = richtung(f.Mitte, kb * D, theta + M_PI - phi);
                f.P3 = richtung(f.Mitte, kb * D, theta + M_PI + phi);
                f.P4 = richtung(f.Mitte, kb * B, theta - M_PI / 2);
                f.SchiffForm = 4;
            }
        }
        figur(*bild, f, breite);
        // Stored so the next call can erase exactly this figure.
        SchiffFigur = f;
        // Trail dot, drawn to stay.
        Pixelmenge m(e.Linienweite);
        // A one-pixel line gives one pen tip. It is painted, not inverted, so it stays.
        m.linie(QPoint(x, y), QPoint(x, y + 1));
        m.setze(*bild, platform::toQColor(e.ClTrack).rgb());
    }

    if (SpurPos < 0)
        SpurPos = 0;
    SpurPuffer[SpurPos] = {s.Hochwertsh, s.Rechtswertsh};
    // After the last slot it wraps to 0 and overwrites the oldest position.
    SpurPos = SpurPos >= SpurGroesse - 1 ? 0 : SpurPos + 1;
    tiefenpanel(latV, lonV);
}

void zeichnespur(QImage& bild)
{
    // Nothing is drawn while no position has been recorded.
    if (SpurPos < 0 || bild.isNull())
        return;
    bereiteBild(bild);
    const auto& e = navigation::navEinstellungen();
    Pixelmenge m(e.Linienweite);
    for (const TSpurPunkt& p : SpurPuffer) {
        if (p.Breite == 0.0)
            continue;
        int32_t x = 0, y = 0;
        geotopixel(p.Breite, p.Laenge, x, y);
        // Points within 5 px of the picture edge are left out.
        if (x > 5 && x < Karte.KartenXMax - 5 && y > 5 && y < Karte.KartenYMax - 5)
            m.linie(QPoint(x, y), QPoint(x, y + 1));
    }
    m.setze(bild, platform::toQColor(e.ClTrack).rgb());
}

void zeichneziel(QImage& bild)
{
    if (bild.isNull())
        return;
    const auto& e = navigation::navEinstellungen();
    int32_t x = 0, y = 0;
    geotopixel(e.Hochwertzi, e.Rechtswertzi, x, y);
    if (!(x > 5 && x < Karte.KartenXMax - 5 && y > 5 && y < Karte.KartenYMax - 5))
        return;
    bereiteBild(bild);
    const int r = e.GrSymbole ? 7 : 5;
    const QRgb farbe = platform::toQColor(e.ClZiel).rgb();
    Pixelmenge m(1);
    // Corner order: right-top, right-bottom, left-bottom, left-top, right-top, left-bottom. The
    // five lines make the square and one diagonal.
    const QPoint ecken[] = {{x + r, y - r}, {x + r, y + r}, {x - r, y + r}, {x - r, y - r}, {x + r, y - r}, {x - r, y + r}};
    for (int i = 0; i + 1 < 6; ++i)
        m.linie(ecken[i], ecken[i + 1]);
    // The end pixel is left out, so the bar covers x-5..x+5 (or x-3..x+3).
    if (e.GrSymbole)
        m.linie(QPoint(x - 5, y), QPoint(x + 6, y));
    else
        m.linie(QPoint(x - 3, y), QPoint(x + 4, y));
    m.setze(bild, farbe);
}
