/*
 * Draws the own ship on the map picture with an inverting pen. SchiffFigur remembers the figure
 * now on the picture: each draw first repeats that figure to erase it, then draws and stores the
 * new one. vergissSchiff sets the stored form to 0, so the next erase draws nothing on a fresh
 * picture. Every draw call also records the position in the ring buffer SpurPuffer, which
 * zeichnespur paints as dots. It then updates the depth panel from the water depth at the
 * predicted position.
 */
#include "navigation/eigenschiff.h"

#include "mapview/ebene.h"
#include "mapview/einstellungen.h"
#include "mapview/kartenform.h"
#include "mapview/kartenzustand.h"
#include "mapview/schiffzustand.h"
#include "navigation/navanzeige.h"
#include "navigation/navtexte.h"
#include "navigation/neuerfix.h"
#include "platform/canvas.h"
#include "platform/zahlen.h"

#include <algorithm>
#include <cmath>

TSchiffFigur SchiffFigur;
TSpurPunkt SpurPuffer[SpurGroesse];
int32_t SpurPos = -1;

namespace {

// The point d pixels from p in screen direction t (radians clockwise from up).
QPoint richtung(QPoint p, double d, double t)
{
    // Screen y grows downward, so the cosine is subtracted. With d=15 and t=0 the point is 15
    // pixels straight up.
    return QPoint(p.x() + int(platform::roundEven(d * std::sin(t))),
                  p.y() - int(platform::roundEven(d * std::cos(t))));
}

void linie(platform::Canvas& c, QPoint a, QPoint b)
{
    c.moveTo(a.x(), a.y());
    c.lineTo(b.x(), b.y());
}

// Draws the figure `f` with the canvas's present pen; with the inverting pen
// drawing it twice restores the picture.
void figur(platform::Canvas& c, const TSchiffFigur& f)
{
    const int cx = f.Mitte.x(), cy = f.Mitte.y();
    auto vektor = [&] {
        linie(c, f.Spitze, f.Widerhaken1);
        linie(c, f.Spitze, f.Widerhaken2);
        linie(c, f.Spitze, f.Stummel);
    };
    // Form 0 draws nothing; that is what lets the erase step after vergissSchiff leave the fresh
    // picture untouched.
    switch (f.SchiffForm) {
    case 1:
        linie(c, QPoint(cx, cy - 4), QPoint(cx, cy + 5));
        linie(c, QPoint(cx - 4, cy), QPoint(cx + 5, cy));
        c.ellipse(cx - 5, cy - 5, cx + 6, cy + 6);
        break;
    case 2: {
        const int g = f.Kreuz;
        linie(c, QPoint(cx, cy - g), QPoint(cx, cy + g));
        linie(c, QPoint(cx - g, cy), QPoint(cx + g, cy));
        c.ellipse(cx - g, cy - g, cx + g + 1, cy + g + 1);
        break;
    }
    case 3:
        vektor();
        c.ellipse(cx - 5, cy - 5, cx + 6, cy + 6);
        break;
    case 4:
        // The hull is a closed outline from the bow point (Stummel) through P1 to P4 and back to
        // the bow.
        c.polyline({f.Stummel, f.P1, f.P2, f.P3, f.P4, f.Stummel});
        vektor();
        break;
    default:
        break;
    }
}

// The figure for the present own-ship state at pixel (x, y).
TSchiffFigur neueFigur(int x, int y, double theta, double latV, double lonV)
{
    const TEinstellungen& e = Einst;
    const TSchiffZustand& s = Schiff;
    const TKartenZustand& k = Karte;
    TSchiffFigur f;
    f.Mitte = QPoint(x, y);
    // The figure is drawn to scale when the scale denominator is at or below Shipscmin, that is,
    // when the map is zoomed in far enough.
    const bool zuMasstab = k.Masstabnenner <= e.Shipscmin;
    // Below PfGeschw only a cross is drawn, with no course vector.
    if (s.SchiffGeschw < e.PfGeschw) {
        if (!zuMasstab) {
            f.SchiffForm = 1;
        } else {
            f.SchiffForm = 2;
            f.Kreuz = int(platform::roundEven(k.TabellenPixelProGrad * e.Shipbrt / 222222.0));
        }
        return f;
    }
    int32_t tx = 0, ty = 0;
    geotopixel(latV, lonV, tx, ty);
    f.Spitze = QPoint(tx, ty);
    const double dx = double(tx) - x, dy = double(ty) - y;
    // When the predicted position lies within 15 pixels, a fixed 15-pixel stub in the heading
    // direction is drawn instead. Its barbs equal its tip, so they draw as zero-length lines.
    if (std::sqrt(dx * dx + dy * dy) < 15) {
        f.Spitze = richtung(f.Mitte, 15, theta);
        f.Widerhaken1 = f.Widerhaken2 = f.Spitze;
    } else {
        // The barbs lie 8 pixels from the tip at theta ± 2.5 radians, which points them back
        // toward the ship.
        f.Widerhaken1 = richtung(f.Spitze, 8, theta - 2.5);
        f.Widerhaken2 = richtung(f.Spitze, 8, theta + 2.5);
    }
    if (!zuMasstab) {
        f.Stummel = richtung(f.Mitte, 6, theta);
        f.SchiffForm = 3;
    } else {
        // kb scales the Shiplng and Shipbrt settings to pixels.
        const double kb = k.TabellenPixelProGrad / 222222.0;
        const double L = e.Shiplng, B = e.Shipbrt;
        // The outline reaches L ahead of the position (Stummel), B to each side (P1, P4), and L
        // astern with B to each side (P2, P3), at distance D and angle phi off the stern
        // direction. For example, L=40 and B=10 give phi ≈ 0.245 and D ≈ 41.2.
        const double phi = std::atan2(B, L), D = std::sqrt(B * B + L * L);
        f.Stummel = richtung(f.Mitte, kb * L, theta);
        f.P1 = richtung(f.Mitte, kb * B, theta + M_PI / 2);
        f.P2 = richtung(f.Mitte, kb * D, theta + M_PI - phi);
        f.P3 = richtung(f.Mitte, kb * D, theta + M_PI + phi);
        f.P4 = richtung(f.Mitte, kb * B, theta - M_PI / 2);
        f.SchiffForm = 4;
    }
    return f;
}

void tiefenpanel(double latV, double lonV)
{
    using namespace navigation;
    const TEinstellungen& e = Einst;
    if (!e.Tiefecheck) {
        zeige("TiefePanel", false);
        return;
    }
    double d = mapview::kartenebenen().wassertiefe(latV, lonV);
    setzeText("TiefePanel", wassertiefeText(d));
    // Depths this test rejects become -10: that covers 65535, values above 100000, and NaN and
    // negative values, which both fail d >= 0. After the division by ten this gives -1, so the
    // panel turns red unless Savedepth is at most -1.
    if (d == 65535 || d > 100000 || !(d >= 0))
        d = -10;
    // Red when the depth in tenths falls below the limit: for example, d=45 gives 4.5, which is
    // below a Savedepth of 5.
    setzeSchriftfarbe("TiefePanel", e.Savedepth > d / 10.0 ? platform::clRed : platform::clBlack);
    zeige("TiefePanel", true);
}

void zeichneschiffAuf(platform::Canvas* c)
{
    const TEinstellungen& e = Einst;
    const TSchiffZustand& s = Schiff;
    const double theta = s.SchiffKurs - Karte.Drehwinkel;
    // The predicted position lies Vorausmin minutes ahead along the course. Its longitude offset
    // is divided by the cosine of the latitude to turn a distance into degrees of longitude.
    const double v = s.SchiffGeschw * e.Vorausmin / 3600.0;
    const double latV = s.Hochwertsh + std::cos(s.SchiffKurs) * v;
    const double lonV = s.Rechtswertsh + std::sin(s.SchiffKurs) * v / std::cos(s.Hochwertsh * M_PI / 180.0);
    int32_t x = 0, y = 0;
    geotopixel(s.Hochwertsh, s.Rechtswertsh, x, y);

    // A position farther than 32000 pixels out is not drawn, but it is still recorded in the trail
    // and the depth panel is still updated.
    if (c && x > -32000 && x < 32000 && y > -32000 && y < 32000) {
        const platform::Pen alterStift = c->pen();
        const platform::BrushStyle alterPinsel = c->brush().style;
        c->brush().style = platform::BrushStyle::Clear;
        c->pen().width = std::max(1, e.PfWidth);
        c->pen().style = platform::PenStyle::Solid;
        c->pen().mode = platform::PenMode::Not;
        // With PenMode::Not, drawing the stored figure again restores the pixels it covered.
        figur(*c, SchiffFigur); // erases the previous figure
        const TSchiffFigur f = neueFigur(x, y, theta, latV, lonV);
        figur(*c, f);
        SchiffFigur = f;
        // The trail dot stays on the picture.
        c->pen().mode = platform::PenMode::Copy;
        c->pen().width = std::max(1, e.Linienweite);
        c->pen().color = Farben.ClTrack;
        linie(*c, QPoint(x, y), QPoint(x, y + 1));
        // The old pen comes back except for its width, which is set to 1.
        c->pen() = alterStift;
        c->pen().width = 1;
        c->brush().style = alterPinsel;
    }

    if (SpurPos < 0)
        SpurPos = 0;
    SpurPuffer[SpurPos] = {s.Hochwertsh, s.Rechtswertsh};
    // The ring wraps to slot 0 after SpurGroesse-1, overwriting the oldest point.
    SpurPos = SpurPos >= SpurGroesse - 1 ? 0 : SpurPos + 1;
    tiefenpanel(latV, lonV);
}

} // namespace

void spurLeeren()
{
    SpurPos = -1;
    // Zeroed slots have Breite 0, which zeichnespur skips as empty.
    std::fill(std::begin(SpurPuffer), std::end(SpurPuffer), TSpurPunkt{});
}

void vergissSchiff()
{
    SchiffFigur.SchiffForm = 0;
}

void zeichneschiff()
{
    // The screen picture is used only when the map window and its image exist and the image holds
    // pixels.
    QImage* bild = KartenForm && KartenForm->KartenImage ? &KartenForm->KartenImage->Bild : nullptr;
    if (bild && !bild->isNull()) {
        platform::Canvas c(*bild);
        zeichneschiffAuf(&c);
        KartenForm->KartenImage->update(); // the picture changed outside a redraw
    } else {
        zeichneschiffAuf(nullptr);
    }
}

void zeichneschiff(platform::Canvas& c)
{
    zeichneschiffAuf(&c);
}

void zeichnespur(platform::Canvas& c)
{
    const TEinstellungen& e = Einst;
    c.pen().mode = platform::PenMode::Copy;
    c.pen().width = std::max(1, e.Linienweite);
    c.pen().color = Farben.ClTrack;
    // The pen is set up even when nothing is drawn.
    if (SpurPos < 0)
        return;
    for (const TSpurPunkt& p : SpurPuffer) {
        // Slots never written hold a Breite of 0 and are skipped.
        if (p.Breite == 0.0)
            continue;
        int32_t x = 0, y = 0;
        geotopixel(p.Breite, p.Laenge, x, y);
        // Dots within 5 pixels of the picture's edges are left out.
        if (x > 5 && x < Karte.KartenXMax - 5 && y > 5 && y < Karte.KartenYMax - 5)
            linie(c, QPoint(x, y), QPoint(x, y + 1));
    }
}

void zeichneziel(platform::Canvas& c)
{
    const TEinstellungen& e = Einst;
    int32_t x = 0, y = 0;
    geotopixel(e.Hochwertzi, e.Rechtswertzi, x, y);
    if (!(x > 5 && x < Karte.KartenXMax - 5 && y > 5 && y < Karte.KartenYMax - 5))
        return;
    c.pen().width = 1;
    c.pen().color = Farben.ClZiel;
    // The half size is 7 with large symbols and 5 otherwise. The path draws the square and one
    // diagonal, then a short horizontal bar through the centre.
    const int r = e.GrSymbole ? 7 : 5;
    c.moveTo(x + r, y - r);
    c.lineTo(x + r, y + r);
    c.lineTo(x - r, y + r);
    c.lineTo(x - r, y - r);
    c.lineTo(x + r, y - r);
    c.lineTo(x - r, y + r);
    if (e.GrSymbole)
        linie(c, QPoint(x - 5, y), QPoint(x + 6, y));
    else
        linie(c, QPoint(x - 3, y), QPoint(x + 4, y));
}
