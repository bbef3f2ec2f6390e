// The drawing rules of the chart's point objects, one per object class:
// aids to navigation, lights, dangers and natural features, buildings and
// harbour facilities, area and route labels with the text objects, and the
// military, ice and inland classes. Every coordinate is an offset from the
// object pixel; P1..P4 are the palette's Farbe1..Farbe4. The rules are a table
// (Regeln below) of steps run by a small interpreter; where a rule is logic
// beyond a check of one value, its step is a member function of Symbol.
#include "enc/encpunkte.h"

#include "enc/enckern.h"
#include "enc/encsymbole.h"
#include "enc/enczeichnen.h"
#include "mapview/kartenzustand.h"
#include "platform/canvas.h"
#include "platform/cp1252.h"

#include <QPoint>
#include <QVector>
#include <cmath>
#include <algorithm>
#include <array>
#include <initializer_list>
#include <vector>

using platform::BrushStyle;
using platform::Canvas;
using platform::PenStyle;
using platform::TColor;
using platform::rgb;

namespace {

// Fixed colours used whatever the palette is; farbwert maps the Farbe values of the rule table
// either to these or to the palette's colours.
constexpr TColor Schwarz = rgb(0x000000);
constexpr TColor Grau = rgb(0x808080);
constexpr TColor Silber = rgb(0xC0C0C0);
constexpr TColor Rot = rgb(0xFF0000);
constexpr TColor Gelb = rgb(0xFFFF00);
constexpr TColor Blau = rgb(0x0000FF);
constexpr TColor Marine = rgb(0x000080);
constexpr TColor Hellgruen = rgb(0x00FF00);
constexpr TColor Aqua = rgb(0x00FFFF);
constexpr TColor Dunkelgruen = rgb(0x008000);

// An offset in pixels from the object pixel; the offset helpers of Symbol add x and y to it before
// calling the canvas.
struct V {
    int x, y;
};

struct Schritt;

// The symbol of one object: canvas, pixel and record, with the drawing
// steps the class rules are written in.
class Symbol {
public:
    // Keeps references to the canvas and the object record, so a Symbol may live only while both
    // do; zeichneSymbol builds one per call and drops it at once.
    Symbol(Canvas& c, const enc::EncPunktobjekt& o) : c(c), o(o), x(o.x), y(o.y) {}

    Canvas& c;
    const enc::EncPunktobjekt& o;
    int32_t x, y;

    // The record fields the rules test: byte 8, byte 9, word 6 and the 28-bit value, all read
    // through the object's satz.
    int b8() const { return o.satz.byte8(); }
    int b9() const { return o.satz.byte9(); }
    int w6() const { return o.satz.wort6(); }
    int32_t i28() const { return o.satz.int28(); }
    // The low four bits of byte 10, so always 0..15; the rules that index EncFarbtabelle with it
    // first bound it to 13.
    int farbe1() const { return o.satz.byte10() & 15; }
    bool texte() const { return enc::darstellung().TexteAn != 0; }
    // The palette's colours P1..P4.
    static TColor P1() { return enc::darstellung().Farbe1; }
    static TColor P2() { return enc::darstellung().Farbe2; }
    static TColor P3() { return enc::darstellung().Farbe3; }
    static TColor P4() { return enc::darstellung().Farbe4; }

    // Turns an offset into an absolute canvas point.
    QPoint p(V v) const { return QPoint(x + v.x, y + v.y); }
    template <class Punkte>
    QVector<QPoint> liste(const Punkte& l) const
    {
        // Reserving the size up front avoids regrowth; the point order is kept, which matters for
        // polylines and polygons.
        QVector<QPoint> r;
        r.reserve(int(l.size()));
        for (const V& v : l) r.append(p(v));
        return r;
    }
    // The point at angle a and radius r around the object pixel, as computed by enc::polarpunkt;
    // the result is absolute, not an offset, so callers subtract the origin when they need an
    // offset (see widerhaken).
    QPoint polar(double a, double r) const
    {
        int32_t px = 0, py = 0;
        enc::polarpunkt(x, y, a, r, px, py);
        return QPoint(px, py);
    }

    // These setters change the canvas state itself, so a colour, brush or pen style set by one
    // step stays in force for all later steps of the same rule until another step changes it.
    void stift(TColor f) { c.pen().color = f; }
    void schrift(TColor f) { c.font().color = f; }
    void fuellung(TColor f)
    {
        c.brush().color = f;
        c.brush().style = BrushStyle::Solid;
    }
    void klar() { c.brush().style = BrushStyle::Clear; }
    void gestrichelt() { c.pen().style = PenStyle::Dash; }
    void gepunktet() { c.pen().style = PenStyle::Dot; }
    void durchgehend() { c.pen().style = PenStyle::Solid; }
    // The conspicuity pen: P2 unless the object is visually conspicuous.
    void auffaelligkeit()
    {
        // Bit 0 of byte 9 set leaves the current pen untouched; clear, it turns the pen colour to
        // P2, leaving style and width as they are.
        if (!(b9() & 1)) stift(P2());
    }

    // The vector overloads serve the steps of the rule table, the initializer-list ones the rules
    // written in code.
    void polylinie(std::initializer_list<V> l) { c.polyline(liste(l)); }
    void polygon(std::initializer_list<V> l) { c.polygon(liste(l)); }
    void polylinie(const std::vector<V>& l) { c.polyline(liste(l)); }
    void polygon(const std::vector<V>& l) { c.polygon(liste(l)); }
    // Box corners are offsets passed to the canvas as given, so a box from -7 to 8 spans 15 px in
    // canvas coordinates.
    void ellipse(int l, int t, int r, int b) { c.ellipse(x + l, y + t, x + r, y + b); }
    void rechteck(int l, int t, int r, int b) { c.rectangle(x + l, y + t, x + r, y + b); }
    // a–b–c...: a move to the first point and lines to the others.
    void linie(std::initializer_list<V> l) { linie(l.begin(), l.end()); }
    void linie(const std::vector<V>& l) { linie(l.data(), l.data() + l.size()); }
    // An empty range draws nothing, and one point only moves the pen position; the canvas's
    // current position is left at the last point.
    void linie(const V* anfang, const V* ende)
    {
        bool erster = true;
        for (const V* v = anfang; v != ende; ++v) {
            if (erster) c.moveTo(x + v->x, y + v->y);
            else c.lineTo(x + v->x, y + v->y);
            erster = false;
        }
    }
    // Takes absolute points, unlike the offset helpers, because its callers work with polar
    // results.
    void strecke(QPoint a, QPoint b)
    {
        c.moveTo(a.x(), a.y());
        c.lineTo(b.x(), b.y());
    }
    // s and e are the offsets of the two rays that bound the arc; the canvas decides from them
    // where the arc starts and stops on the ellipse of the box.
    void bogen(int l, int t, int r, int b, V s, V e)
    {
        c.arc(x + l, y + t, x + r, y + b, x + s.x, y + s.y, x + e.x, y + e.y);
    }
    void text(int dx, int dy, const QString& t) { c.textOut(x + dx, y + dy, t); }
    // Object names are stored in CP1252 and converted before drawing.
    QString name() const { return platform::fromCp1252(o.name); }
    void name(int dx, int dy) { text(dx, dy, name()); }
    // Texts placed by their right edge `abstand` pixels left of the object.
    void nameLinks(int abstand, int dy)
    {
        const QString t = name();
        // Example: a name 30 px wide with abstand 12 starts at -42 and so ends 12 px left of the
        // object pixel.
        text(-c.textWidth(t) - abstand, dy, t);
    }
    // Halving is integer division: a text 31 px wide starts at -15.
    void zentriert(int dy, const QString& t) { text(-(c.textWidth(t) / 2), dy, t); }
    void kreischen() { enc::kreischen(c, x, y); }
    void markenname() { encmarkenname(c, x, y, o.name); }
    // The mark colour: colour code c of the colour pair when it lies in
    // von..13, otherwise the substitute.
    void markenfarbe(int von, TColor ersatz)
    {
        // With von 1 and code 0 the substitute is used; with von 0, code 0 indexes entry 0 of
        // EncFarbtabelle. Codes 14 and 15 always take the substitute.
        const int f = farbe1();
        fuellung(f >= von && f <= 13 ? EncFarbtabelle[std::size_t(f)] : ersatz);
    }
    // The barb pair at b for direction r.
    void widerhaken(QPoint b, double r)
    {
        // polar returns absolute points, so subtracting the object pixel o0 turns the two 10 px
        // points at r-150 and r+150 into offsets, which are then moved to b; both barbs end at b,
        // forming a head that points along r.
        const QPoint o0(x, y);
        strecke(b + (polar(r - 150, 10) - o0), b);
        strecke(b + (polar(r + 150, 10) - o0), b);
    }
    // Depth figure of a depth in 0.1 m: whole metres at (-4, -8), the tenths
    // small beside them.
    void tiefenzahl(int32_t v)
    {
        // Trace for 57: s is "57", d is "7", and s becomes "5"; "5" is drawn at (-4,-8) and a 7 pt
        // "7" follows at its right edge, 5 px lower. For 30 the small digit is skipped; for a
        // single digit such as 5, s is empty and only the small 5 is drawn.
        QString s = QString::number(v);
        const QString d = s.right(1);
        s.chop(1);
        text(-4, -8, s);
        if (d != QLatin1String("0")) {
            const int w = c.textWidth(s);
            // The font size is set back to 8 after the small digit, because the canvas keeps it
            // for the texts that follow.
            c.font().size = 7;
            text(w - 4, -3, d);
            c.font().size = 8;
        }
    }
    bool gefegt() const
    {
        // Either half of byte 10 equal to 6 counts, so the code is found whether it is the first
        // or the second of the pair.
        const int t = o.satz.byte10();
        return (t & 15) == 6 || ((t >> 4) & 15) == 6;
    }

    void meldepunkt();
    void licht();
    void gefahr();
    void wrack();
    void gebaeude();
    void hafenanlage();
    void landmarke();
    void stroemung(bool gezeit);
    void sperrgebiet();
    void textobjekt();
    void kontakt();
    void flaeche(int klasse);
    void flaeche();
    void tiefenlinie();
    void landhoehe();
    void liegeplatz();
    void landregion();
    void produktion();
    void verkehrssignal();
    void warnsignal();
    void silo();
    void kleinboot();
    void luftraum();
    void uebungsluftraum();
    void routenabschnitt();
    void schicht();
    void risiko();
    void richtungspfeil();
    void eispfeil();

    // Runs the steps of a class rule in order.
    void ausfuehren(const std::vector<Schritt>& schritte);
};

// --- Lights ---------------------------------------------------------------------

void Symbol::licht()
{
    // While lights are switched off in the display settings, nothing is drawn, not even the name.
    if (!enc::darstellung().LichterAn) return;
    const TEncPunktSatz& l = o.licht;
    if (texte()) nameLinks(12, -16);
    // The light colour code: 0 and codes above 13 become 13, and 1 becomes 6, so farbcode,
    // enclichtkreis and enclichtflamme always get a code in 2..13.
    int f = farbe1();
    if (f == 0 || f > 13) f = 13;
    if (f == 1) f = 6;
    // The light's fields come from its own record o.licht, not from o.satz: byte 4, byte 8, and
    // 16-bit values at byte offsets 12 to 20.
    const int kategorie = l.b[4] & 0xFF;
    const int sicht = l.b[8] & 0xFF;
    const int hoehe = platform::getU16(l.b.data() + 12);
    const int richtung = platform::getU16(l.b.data() + 14);
    const int s1 = platform::getU16(l.b.data() + 16), s2 = platform::getU16(l.b.data() + 18);
    // n scales both radii below; 0 falls back to 90 and values over 200 are capped, so n is always
    // 1..200.
    int n = platform::getU16(l.b.data() + 20);
    if (n == 0) n = 90;
    if (n > 200) n = 200;
    // Both radii are divided by the scale denominator, so they shrink as the chart zooms out.
    const double m = Karte.Masstabnenner;

    // Both sector limits in 1/100 degree up to 36000 mean a sector light. Example with n 90 and
    // denominator 50000: R is 90 × 66666.67 / 50000 = 120 px, and a limit of 4500 becomes 225
    // degrees after the 180 degree turn.
    if (s1 <= 36000 && s2 <= 36000) {
        const double R = n * 66666.666666 / m;
        // A radius of 16000 px or more draws nothing, not even the legs.
        if (R >= 16000) return;
        const double a1 = s1 / 100.0 + 180, a2 = s2 / 100.0 + 180;
        // The two sector legs are dashed lines from the object out to radius R; the pen stays
        // dashed for the grey arc below.
        gestrichelt();
        strecke(QPoint(x, y), polar(a1, R));
        strecke(QPoint(x, y), polar(a2, R));
        const double R2 = R / 2;
        const QPoint q1 = polar(a1, R2), q2 = polar(a2, R2);
        // When the two half-radius points lie within 2 px of each other, as when both limits are
        // equal, the arc is left out and only the legs remain.
        if (std::abs(q1.x() - q2.x()) <= 2 && std::abs(q1.y() - q2.y()) <= 2) return;
        // If either point lies far outside the drawing range, the rule also ends after the legs.
        for (int v : {q1.x(), q1.y(), q2.x(), q2.y()})
            if (v <= -4000 || v >= 5000) return;
        // sicht 3 or above 4 gives a thin grey arc; other values give a 2 px solid arc in the
        // light colour.
        if (sicht == 3 || sicht > 4) {
            stift(Grau);
        } else {
            durchgehend();
            stift(enc::farbcode(f));
            c.pen().width = 2;
        }
        // The arc lies on the circle of radius R/2, rounded, between the rays through q2 and q1;
        // the pen width is reset to 1 so that later drawing is not 2 px wide.
        const int r = int(std::nearbyint(R2));
        c.arc(x - r, y - r, x + r, y + r, q2.x(), q2.y(), q1.x(), q1.y());
        c.pen().width = 1;
        return;
    }
    // Categories 1 and 16: a richtung over 36000 draws a star and the light circle; otherwise a
    // dashed bearing line is drawn and the flame points along richtung + 180.
    if (kategorie == 1 || kategorie == 16) {
        if (richtung > 36000) {
            polylinie({{0, 2}, {-3, 4}, {-2, 1}, {-4, -1}, {-1, -1}, {0, -4}, {1, -1}, {4, -1}, {2, 1}, {3, 4}, {0, 2}});
            enclichtkreis(c, x, y, f);
        } else {
            // Integer division drops the hundredths, so 4599 gives 45 + 180 = 225 degrees. L uses
            // ten times the sector factor: with n 90 and denominator 500000 it is 120 px, and from
            // 16000 px on only the flame is drawn.
            const int a = richtung / 100 + 180;
            const double L = n * 666666.666666 / m;
            if (L < 16000) {
                gestrichelt();
                strecke(QPoint(x, y), polar(a, L));
            }
            enclichtflamme(c, x, y, a, f);
        }
        return;
    }
    // The remaining categories draw nothing within about 6 px of the map edge, whose extent comes
    // from Karte.
    if (x < 6 || x >= Karte.KartenXMax - 5 || y < 6 || y >= Karte.KartenYMax - 5) return;
    switch (kategorie) {
    case 4: case 5: case 6: case 12: case 13: case 19: enclichtkreis(c, x, y, f); break;
    case 8:
    case 11:
        stift(Gelb);
        polylinie({{0, -4}, {0, 3}, {-4, 3}, {-7, 0}, {-2, -4}, {2, -4}, {7, 0}, {4, 3}, {-2, 3}});
        linie({{-4, -3}, {-2, 5}});
        linie({{4, -3}, {2, 5}});
        break;
    case 9:
        stift(P4());
        polylinie({{-5, 3}, {-3, -3}, {-1, 3}, {1, -3}, {3, 3}, {5, -4}});
        break;
    // Other categories draw a light circle when hoehe is non-zero, otherwise a flame at a fixed
    // 135 degrees.
    default:
        if (hoehe != 0) enclichtkreis(c, x, y, f);
        else enclichtflamme(c, x, y, 135, f);
        break;
    }
}

// --- Dangers, depths and natural features -------------------------------------

void Symbol::gefahr()
{
    const int kat = b8();
    if (kat == 5) { // fish haven
        stift(Grau);
        gepunktet();
        ellipse(-11, -7, 12, 8);
        durchgehend();
        polylinie({{3, -3}, {3, 3}, {-1, 3}, {-7, -3}, {-7, 3}, {-1, -3}, {5, -3}, {6, -2}, {5, -1}, {6, -2}, {8, 0},
                   {8, 0}, {5, 3}, {3, 3}});
        return;
    }
    if (kat == 9) {
        linie({{0, -6}, {0, 8}});
        linie({{-3, -4}, {4, -4}});
        linie({{-5, 1}, {0, 5}, {6, 0}});
        linie({{-6, 1}, {0, 6}, {7, 0}});
        return;
    }
    // This is tested before the depth: bits 0..1 of word 6 equal to 2, or a negative value, give
    // the filled P4 symbol whatever the depth.
    if ((w6() & 3) == 2 || i28() < 0) { // shoaler than the surroundings, dries or no depth
        stift(P4());
        ellipse(-5, -5, 6, 6);
        fuellung(P4());
        // The four triangles are filled with P4 by the brush set just before them.
        polygon({{0, -2}, {-2, -4}, {2, -4}, {0, -2}});
        polygon({{2, 0}, {4, -2}, {4, 2}, {2, 0}});
        polygon({{0, 2}, {2, 4}, {-2, 4}, {0, 2}});
        polygon({{-2, 0}, {-4, 2}, {-4, -2}, {-2, 0}});
        return;
    }
    stift(Grau);
    schrift(Grau);
    // A zero depth draws a cross in a dotted circle instead of a figure, and the pen is left
    // dotted on return.
    if (i28() == 0) {
        linie({{-4, 0}, {5, 0}});
        linie({{0, -4}, {0, 5}});
        gepunktet();
        ellipse(-7, -7, 8, 8);
        return;
    }
    // Here i28 is positive, since negative and zero values returned above, so tiefenzahl always
    // gets at least one digit.
    tiefenzahl(i28());
    gepunktet();
    ellipse(-10, -8, 10, 8);
    // A swept danger gets a solid bracket under the figure; the pen is set back to solid because
    // the ellipse left it dotted.
    if (gefegt()) {
        durchgehend();
        polylinie({{-8, 2}, {-8, 8}, {9, 8}, {9, 1}});
    }
}

void Symbol::wrack()
{
    // Categories 4 and above draw the hull outline in P1 whatever the depth.
    const int kat = b8();
    if (kat >= 4) {
        stift(P1());
        polylinie({{-11, 0}, {-2, 0}, {-11, -9}, {1, -4}, {3, -11}, {4, -11}, {2, -3}, {11, 0}, {1, 0}});
        ellipse(-2, -2, 3, 3);
        return;
    }
    // Depths below 1, zero and negative included, give the plain wreck sign; categories 2 and 3
    // first add a dotted, aqua-filled ellipse, and the pen is set back to solid before the
    // strokes.
    if (i28() < 1) {
        if (kat == 2 || kat == 3) {
            gepunktet();
            fuellung(Aqua);
            ellipse(-7, -5, 8, 6);
            durchgehend();
        }
        linie({{-5, 0}, {6, 0}});
        linie({{-3, -2}, {-3, 3}});
        linie({{0, -3}, {0, 4}});
        linie({{3, -2}, {3, 3}});
        return;
    }
    // The remaining case is a positive depth: the figure in a dotted ellipse, with the swept
    // bracket as for dangers.
    stift(Grau);
    schrift(Grau);
    tiefenzahl(i28());
    gepunktet();
    ellipse(-10, -8, 11, 9);
    if (gefegt()) {
        durchgehend();
        polylinie({{-8, 2}, {-8, 8}, {9, 8}, {9, 1}});
    }
}

// --- Buildings, landmarks and harbour facilities ------------------------------

void Symbol::gebaeude()
{
    // The name comes first, then the conspicuity pen; the shapes below use that pen, except where
    // a case sets P1.
    if (texte()) name(5, -16);
    auffaelligkeit();
    switch (b8()) {
    case 2:
        fuellung(Silber);
        stift(P1());
        ellipse(-7, -8, 8, 9);
        linie({{0, -5}, {0, 6}});
        linie({{-2, -3}, {3, -3}});
        linie({{0, 5}, {-5, 3}});
        linie({{0, 5}, {5, 3}});
        break;
    case 3:
        fuellung(Silber);
        stift(P1());
        ellipse(-7, -7, 8, 8);
        linie({{-6, -2}, {7, -2}});
        linie({{-6, 2}, {7, 2}});
        break;
    case 4:
    case 5:
        fuellung(Silber);
        stift(P1());
        ellipse(-7, -7, 8, 8);
        linie({{-6, -2}, {-2, -2}, {-2, -7}});
        linie({{2, -6}, {2, -2}, {7, -2}});
        linie({{-6, 2}, {-2, 2}, {-2, 7}});
        linie({{2, 6}, {2, 2}, {7, 2}});
        break;
    case 20: enc::kirchenkreuz(c, x, y); break;
    case 26: polylinie({{0, 0}, {0, -6}, {-3, -8}, {0, -6}, {3, -8}, {0, -6}}); break;
    case 33: ellipse(-4, -4, 5, 5); break;
    default:
        // With word 6 above 98, an unlisted category draws nothing; below it, a 6 px square filled
        // with P3 is drawn.
        if (w6() > 98) break; // the label of a building area
        fuellung(P3());
        rechteck(-3, -3, 3, 3);
        break;
    }
}

void Symbol::hafenanlage()
{
    // The common base of several facilities: a 23 px silver disc with a black outline; each case
    // then changes the brush for its inner figure.
    auto scheibe = [&] {
        stift(Schwarz);
        fuellung(Silber);
        ellipse(-11, -11, 12, 12);
    };
    switch (b8()) {
    case 1:
        scheibe();
        // The brush is cleared before the text, and the font goes to 6 pt and back to 8
        // afterwards.
        klar();
        c.font().size = 6;
        schrift(Schwarz);
        text(-10, -5, QStringLiteral("RoRo"));
        c.font().size = 8;
        break;
    case 4:
        stift(P4());
        encfisch(c, x, y);
        ellipse(-11, -11, 12, 12);
        break;
    case 5: enc::segelboot(c, x, y); break;
    case 7:
        scheibe();
        fuellung(Grau);
        ellipse(-4, -8, 5, 0);
        ellipse(-9, 0, 0, 8);
        ellipse(1, 0, 10, 8);
        ellipse(-4, -8, 5, -3);
        ellipse(-9, 0, 0, 5);
        ellipse(1, 0, 10, 5);
        break;
    case 10:
        scheibe();
        fuellung(Rot);
        polygon({{-7, 2}, {-7, -3}, {-1, -9}, {4, -9}, {4, -4}, {-2, 2}, {-7, 2}});
        fuellung(Grau);
        polygon({{-2, 2}, {4, -4}, {9, -4}, {9, 1}, {3, 7}, {-2, 7}, {-2, 2}});
        fuellung(Gelb);
        rechteck(-7, 2, -1, 8);
        polylinie({{4, -9}, {-2, -3}, {-7, -3}});
        polylinie({{9, -4}, {3, 2}, {3, 7}});
        polylinie({{-2, -3}, {-2, 2}, {3, 2}});
        stift(Silber);
        linie({{-5, -1}, {-3, -1}});
        linie({{-5, 5}, {-3, 5}});
        linie({{0, 4}, {2, 4}});
        linie({{0, -3}, {3, -6}});
        linie({{5, 2}, {8, -1}});
        break;
    case 11:
        scheibe();
        fuellung(Schwarz);
        polygon({{0, -5}, {-4, 3}, {-8, -1}});
        polygon({{0, -5}, {4, 3}, {8, -1}});
        polylinie({{-8, -1}, {-8, -3}, {-1, -9}, {1, -9}, {8, -3}, {8, 0}});
        linie({{0, -11}, {0, -3}});
        stift(Grau);
        fuellung(Grau);
        polygon({{0, 2}, {6, 8}, {-6, 8}});
        break;
    // Unlisted categories show the info box.
    default: enc::infokasten(c, x, y); break;
    }
}

void Symbol::landmarke()
{
    if (texte()) name(5, -16);
    auffaelligkeit();
    const int funktion = w6();
    // Word 6 equal to 20 overrides byte 8: the church cross is drawn and the category is never
    // looked at.
    if (funktion == 20) {
        enc::kirchenkreuz(c, x, y);
        return;
    }
    // The radio waves above the mast; only categories 7 and 17 draw them, and only when word 6 is
    // 31.
    auto funkwellen = [&] {
        linie({{-3, -17}, {-4, -15}, {-4, -13}, {-2, -10}});
        linie({{-6, -18}, {-7, -15}, {-7, -13}, {-5, -9}});
        linie({{3, -17}, {4, -15}, {4, -13}, {2, -10}});
        linie({{6, -18}, {7, -15}, {7, -13}, {5, -9}});
    };
    switch (b8()) {
    case 1:
        ellipse(-4, -7, 4, 1);
        ellipse(-8, 0, 0, 8);
        ellipse(0, 0, 8, 8);
        break;
    case 2: linie({{-3, -3}, {-3, 3}, {4, 3}}); break;
    case 3:
        ellipse(-1, -14, 10, -10);
        linie({{-3, 0}, {4, 0}});
        polygon({{-2, 0}, {-2, -10}, {2, -10}, {2, 0}, {0, 0}});
        break;
    case 4:
        linie({{1, -7}, {4, -10}});
        linie({{-3, 0}, {4, 0}});
        polygon({{-1, 0}, {-1, -3}, {-3, -5}, {-3, -11}, {5, -3}, {1, -3}, {1, 0}});
        break;
    case 5:
        linie({{0, -5}, {0, 5}});
        linie({{-3, 5}, {4, 5}});
        polygon({{0, -4}, {4, -4}, {4, -1}, {0, -1}});
        break;
    case 6: enc::fackel(c, x, y); break;
    case 7:
        if (funktion == 31) funkwellen();
        linie({{-1, -9}, {2, -9}});
        linie({{-4, 0}, {5, 0}});
        polygon({{1, -7}, {-3, 0}, {0, -14}, {3, 0}});
        break;
    case 8:
    case 11:
    case 14:
        ellipse(-4, -4, 5, 5);
        linie({{0, 0}, {1, 0}});
        break;
    case 15: polygon({{-4, 0}, {-4, -6}, {-2, -9}, {2, -9}, {4, -6}, {4, 0}}); break;
    case 16:
        linie({{-4, 0}, {5, 0}});
        polygon({{0, -14}, {8, -12}, {0, -10}, {2, -8}, {2, 0}, {-2, 0}, {-2, -8}, {0, -10}, {-8, -12}});
        break;
    case 17:
        if (funktion == 31) funkwellen();
        linie({{-2, -11}, {3, -11}});
        linie({{-4, 0}, {5, 0}});
        polygon({{-3, 0}, {-2, -14}, {2, -14}, {3, 0}});
        break;
    case 18:
        linie({{-5, -10}, {6, 1}});
        linie({{-5, 0}, {6, -11}});
        ellipse(-3, -3, 4, 4);
        break;
    case 19: enc::windmotor(c, x, y); break;
    case 20:
        linie({{0, -6}, {0, 2}});
        linie({{-6, -12}, {-1, -8}, {-1, 2}});
        linie({{6, -12}, {1, -8}, {1, 2}});
        break;
    case 9:
    case 10:
    case 12:
    case 13:
        linie({{-2, -2}, {2, -6}});
        linie({{-2, -5}, {2, -9}});
        linie({{-2, -8}, {3, -13}});
        linie({{-4, 0}, {5, 0}});
        polygon({{0, -14}, {3, -12}, {3, -10}, {2, -8}, {2, 0}, {-2, 0}, {-2, -8}, {-3, -10}, {-3, -12}});
        break;
    // Unlisted categories draw a small grey-filled triangle.
    default:
        fuellung(Grau);
        polygon({{0, -8}, {3, 0}, {-3, 0}, {0, -8}});
        break;
    }
}

// --- Areas, routes, traffic and texts -----------------------------------------------

void Symbol::stroemung(bool gezeit)
{
    // The direction in degrees, from word 6 in 1/100 degree.
    const double r = w6() / 100.0;
    if (!gezeit) {
        // The non-tidal rate comes from byte 8 in 0.1 kn and is always shown (25 gives 2.5kn); the
        // tidal rate from the 28-bit value appears only while texts are on and the value is not
        // negative.
        text(7, -17, QString::number(b8() / 10.0, 'f', 1).rightJustified(3, u' ') + QStringLiteral("kn"));
    } else if (texte() && i28() >= 0) {
        text(7, -17, QString::number(i28() / 10.0, 'f', 1).rightJustified(3, u' ') + QStringLiteral("kn"));
    }
    stift(Grau);
    // t and h lie 15 px behind and ahead of the object, so the 30 px shaft is centred on it; the
    // head barbs sit at h, and the non-tidal stream also gets a barb pair at the tail, pointing
    // the same way.
    const QPoint t = polar(r - 180, 15), h = polar(r, 15);
    if (!gezeit) widerhaken(t, r);
    strecke(t, h);
    widerhaken(h, r);
}

void Symbol::sperrgebiet()
{
    stift(P4());
    schrift(P4());
    // py is the y of the restriction marks; after a two-line label it moves 20 px down, so the
    // marks come beneath the text.
    int32_t py = y;
    switch (b8()) {
    case 4:
        text(-14, -11, QStringLiteral("nature"));
        text(-18, 0, QStringLiteral("reserve"));
        py += 20;
        break;
    case 8:
        text(-24, -11, QStringLiteral("degaussing"));
        text(-12, 0, QStringLiteral("range"));
        py += 20;
        break;
    // Other categories show the info box only when the 28-bit value is 0; a value of 1 or more
    // draws the restriction marks at the object instead.
    default:
        if (i28() == 0) enc::infokasten(c, x, y);
        break;
    }
    if (i28() >= 1) enc::beschraenkungen(c, x, py, i28(), 0);
}

void Symbol::textobjekt()
{
    if (!texte()) return;
    // The text sits 2 px below the pixel when o.vorher is positive, otherwise 8 px above it.
    const int zeile = o.vorher > 0 ? 2 : -8;
    // Class 504 with word 6 equal to 1 starts the text at the pixel; all other text objects are
    // centred on it.
    if (o.klasse == 504 && w6() == 1) name(0, zeile);
    else zentriert(zeile, name());
}

void Symbol::flaeche(int k)
{
    // The direction in degrees, used by the arrows of classes 40, 41, 110, 148 and 152.
    const double r = w6() / 100.0;
    switch (k) {
    case 1:
        // Class 1 draws the centred name when texts are on and byte 8 is 1; failing that, a grey
        // circle for object category 3; otherwise nothing.
        if (texte() && b8() == 1) {
            zentriert(-10, name());
        } else if (o.kategorie == 3) {
            stift(Grau);
            kreischen();
        }
        break;
    case 20:
        if (b8() == 1) {
            stift(P4());
            polylinie({{-2, -7}, {-2, 2}, {2, -2}, {2, 7}, {-3, 4}});
            linie({{5, 4}, {2, 7}});
        } else {
            schrift(P4());
            text(-24, -6, QStringLiteral("cable area"));
        }
        // The restriction marks are always drawn, lowered by 16, whichever of the two figures came
        // before.
        enc::beschraenkungen(c, x, y, i28(), 16);
        break;
    case 36: stroemung(false); break;
    case 40: {
        stift(P4());
        // A value of 3 draws an arrowhead whose tip is the object pixel, pointing along r; 4 draws
        // two heads with tips 14 px out along r and r+180; any other value draws a plain diagonal
        // stroke.
        const int fluss = i28();
        if (fluss == 3) {
            c.polyline({polar(r - 150, 8), QPoint(x, y), polar(r + 150, 8)});
        } else if (fluss == 4) {
            c.polyline({polar(r - 30, 8), polar(r, 14), polar(r + 30, 8)});
            c.polyline({polar(r + 150, 8), polar(r + 180, 14), polar(r + 210, 8)});
        } else {
            linie({{-4, -4}, {5, 5}});
        }
        break;
    }
    case 41:
    case 152:
        stift(P4());
        // A diagonal-cross hatch brush in P4 fills the arrows or the circle.
        c.brush().color = P4();
        c.brush().style = BrushStyle::DiagCross;
        schrift(P4());
        if (b8() == 3) enc::einbahnpfeil(c, x, y, r);
        else if (b8() == 4) enc::zweibahnpfeil(c, x, y, r);
        else ellipse(-10, -10, 11, 11);
        // Only class 41 adds the DW label above the symbol.
        if (k == 41) text(-8, -30, QStringLiteral("DW"));
        break;
    case 44:
        stift(P4());
        schrift(P4());
        text(-5, -5, QStringLiteral("km ") + name());
        break;
    case 53:
        // Byte 8 equal to 2 gives a P1 circle; every other value gives a P4 one.
        stift(b8() == 2 ? P1() : P4());
        kreischen();
        break;
    case 55:
        stift(Grau);
        if (b8() == 1) {
            polylinie({{-6, -2}, {-6, 2}, {6, 2}, {6, -3}});
            linie({{-2, -2}, {-2, 2}});
            linie({{2, -2}, {2, 2}});
        } else {
            linie({{-4, -10}, {3, -3}});
            gepunktet();
            rechteck(-8, -3, 9, 5);
        }
        break;
    case 110:
        stift(P4());
        gepunktet();
        klar();
        enc::einbahnpfeil(c, x, y, r);
        break;
    case 112: sperrgebiet(); break;
    case 148:
        stift(P4());
        c.brush().color = P4();
        c.brush().style = BrushStyle::DiagCross;
        enc::einbahnpfeil(c, x, y, r);
        break;
    case 160: stroemung(true); break;
    case 500:
    case 501:
    case 502:
    case 503: {
        // Classes 500 and 501 draw nothing with texts off, while 502 and 503 still draw their
        // circle.
        const bool flaechig = k == 500 || k == 501;
        if (flaechig && !texte()) break;
        const int f = farbe1();
        // Colour codes 1..13 take the table colour; 0, 14 and 15 take grey.
        stift(f >= 1 && f <= 13 ? EncFarbtabelle[std::size_t(f)] : Grau);
        kreischen();
        if (texte()) name(4, -4);
        break;
    }
    case 504:
    case 22001: textobjekt(); break;
    case 21007: {
        if (!texte()) break;
        const int32_t v = i28();
        QString t = QStringLiteral("GMT");
        // QString::number keeps the minus sign, so -5 gives GMT-5h, 3 gives GMT+3h, and 0 gives
        // just GMT.
        if (v < 0) t += QString::number(v) + u'h';
        else if (v > 0) t += u'+' + QString::number(v) + u'h';
        zentriert(-4, t);
        break;
    }
    case 22011: {
        const int f = farbe1();
        // farbe1 never exceeds 15, so only the upper bound is tested: codes 0..13 index the table,
        // and 14 and 15 give grey.
        fuellung(f <= 13 ? EncFarbtabelle[std::size_t(f)] : Grau);
        ellipse(-5, -5, 5, 5);
        break;
    }
    default: break;
    }
}

// --- Military, ice and inland -------------------------------------------------------

void Symbol::kontakt()
{
    if (texte()) name(8, -11);
    // Byte 8 of 103 or 104, or any non-zero byte 9, gives a dark green fill; otherwise the fill is
    // red.
    const TColor fuell = (b8() == 103 || b8() == 104 || b9() != 0) ? Dunkelgruen : Rot;
    fuellung(fuell);
    // These helpers draw at the object pixel with the current pen and fill.
    auto mine = [&] { enc::mine(c, x, y); };
    auto achteck = [&] { polygon({{-2, 5}, {-5, 2}, {-5, -2}, {-2, -5}, {2, -5}, {5, -2}, {5, 2}, {2, 5}}); };
    switch (w6()) {
    case 86:
        linie({{0, -3}, {0, 4}});
        linie({{-3, 0}, {4, 0}});
        klar();
        ellipse(-7, -7, 8, 8);
        break;
    case 101: case 107: case 108: case 109: case 110:
        polygon({{0, 7}, {-2, 2}, {-7, 0}, {-2, -2}, {0, -7}, {2, -2}, {7, 0}, {2, 2}});
        break;
    case 102: case 105: case 501: case 508:
        polygon({{-2, 5}, {-6, 1}, {-8, 1}, {-8, -1}, {-5, -1}, {-5, -2}, {-7, -4}, {-5, -6}, {-3, -4}, {-2, -5}, {-2, -8},
                 {2, -8}, {2, -5}, {3, -4}, {5, -6}, {7, -4}, {5, -2}, {5, -1}, {8, -1}, {8, 1}, {6, 1}, {2, 5}});
        break;
    case 103: case 104: polygon({{0, 6}, {-6, 0}, {0, -6}, {6, 0}}); break;
    case 106:
        rechteck(-5, 5, 6, 8);
        achteck();
        break;
    case 153:
        linie({{0, -3}, {0, 4}});
        linie({{-3, 0}, {4, 0}});
        gepunktet();
        klar();
        ellipse(-7, -7, 8, 8);
        break;
    case 502: case 503: case 504:
        linie({{0, 5}, {0, 9}});
        linie({{-5, 9}, {6, 9}});
        mine();
        break;
    case 505: case 506: case 507:
        rechteck(-5, 5, 6, 8);
        mine();
        break;
    case 509:
        linie({{0, 5}, {0, 9}});
        linie({{-5, 9}, {6, 9}});
        achteck();
        break;
    case 510:
        // Case 510 draws a dotted line under the mine in the fill colour, then sets the pen back
        // to solid P1 for the mine itself.
        klar();
        stift(fuell);
        gepunktet();
        linie({{-7, 7}, {8, 7}});
        fuellung(fuell);
        durchgehend();
        stift(P1());
        mine();
        break;
    case 511:
        ellipse(-5, -5, 6, 6);
        stift(fuell);
        linie({{-9, 0}, {10, 0}});
        linie({{0, -9}, {0, 10}});
        break;
    default: polygon({{0, -6}, {5, 4}, {-5, 4}, {0, -6}}); break;
    }
    // A non-zero byte 9 crosses out whichever symbol was drawn, in solid P1.
    if (b9() != 0) {
        stift(P1());
        durchgehend();
        linie({{-10, -10}, {10, 10}});
        linie({{10, -10}, {-10, 10}});
    }
}

// Inclusive at both ends: zwischen(109, 109, 111) is true.
bool zwischen(int k, int a, int b) { return k >= a && k <= b; }

// --- Rules written in code ----------------------------------------------------------
// (the classes whose symbol depends on the record beyond a switch or two)

// A calling-in point: its channel, the ring and the arrow of its direction
// (both ways for the traffic flow 4).
void Symbol::meldepunkt()
{
    // Only the low seven bits are shown, so 200 shows 72.
    if (i28() > 0) text(-5, -7, QString::number(i28() & 127));
    ellipse(-9, -9, 10, 10);
    // A word 6 over 36000 means no direction: only the channel and the ring are drawn.
    if (w6() > 36000) return;
    const double a = w6() / 100.0;
    // The arrowhead's tip is 22 px out along a; its two arms run back to points 9 px out at a-80
    // and a+80.
    const QPoint s = polar(a, 22);
    strecke(s, polar(a - 80, 9));
    strecke(s, polar(a + 80, 9));
    // Byte 8 equal to 4 adds a second tip on the opposite side, 22 px out at a+180, joined to the
    // same two arm points.
    if (b8() == 4) {
        const QPoint g = polar(a + 180, 22);
        strecke(g, polar(a - 80, 9));
        strecke(g, polar(a + 80, 9));
    }
}

void Symbol::tiefenlinie()
{
    if (!texte()) return;
    schrift(Grau);
    // The value is padded to 3 characters before its last digit is split off: 5 gives "  5", so
    // two spaces are centred and the small 5 follows; 120 gives a centred "12" and no small digit,
    // since the last one is 0.
    QString t = QString::number(i28()).rightJustified(3, u' ');
    const QString d = t.right(1);
    t.chop(1);
    zentriert(-6, t);
    if (d != QLatin1String("0")) {
        const int w = c.textWidth(t);
        // As in tiefenzahl, the last digit is drawn at 7 pt and the size is set back to 8
        // afterwards.
        c.font().size = 7;
        text(w - 4, -1, d);
        c.font().size = 8;
    }
}

void Symbol::landhoehe()
{
    const int32_t v = i28();
    // Values are in tenths: 125 shows 12.5 and 120 shows 12.
    const QString t = v % 10 != 0 ? QString::number(v / 10.0, 'f', 1) : QString::number(v / 10);
    // Word 6 equal to 1 draws a small circle, with the figure unless the value is EncKeinWert;
    // otherwise only the centred figure is drawn, and only with texts on and a non-negative value.
    if (w6() == 1) {
        if (v != EncKeinWert) text(3, -14, t);
        ellipse(-3, -3, 3, 3);
    } else if (texte() && v >= 0) {
        zentriert(-6, t);
    }
}

void Symbol::liegeplatz()
{
    // A one-character name starts 4 px further right than a longer one.
    if (texte()) name(o.name.size() == 1 ? -3 : -7, -7);
    stift(P4());
    ellipse(-9, -9, 9, 9);
}

void Symbol::landregion()
{
    // With texts on, the centred name replaces the circle.
    if (texte()) zentriert(-6, name());
    else ellipse(-3, -3, 3, 3);
}

void Symbol::produktion()
{
    auffaelligkeit();
    // Byte 8 picks the figure; unlisted values draw a square filled with P2.
    switch (b8()) {
    case 1:
        polygon({{0, 0}, {3, -3}, {1, -5}, {3, -7}, {7, -3}, {7, -1}, {5, -1}, {4, -2}, {1, 1}, {5, 5}, {4, 6},
                 {0, 2}, {-4, 6}, {-5, 5}, {-1, 1}, {-4, -2}, {-5, -1}, {-7, -1}, {-7, -3}, {-3, -7}, {-1, -5},
                 {-3, -3}});
        break;
    case 5: enc::fackel(c, x, y); break;
    case 8: ellipse(-5, -5, 6, 6); break;
    case 9: enc::windmotor(c, x, y); break;
    default:
        fuellung(P2());
        rechteck(-3, -3, 4, 4);
        break;
    }
}

void Symbol::verkehrssignal()
{
    // Values 6 and 8 draw a signal board with one light filled in P1; all others draw the common
    // signal box.
    if (b8() == 6 || b8() == 8) {
        polylinie({{-3, 0}, {3, 0}, {0, 0}, {0, -8}, {-6, -8}, {-6, -14}, {6, -14}, {6, -8}, {0, -8}});
        ellipse(0, -13, 6, -7);
        fuellung(P1());
        ellipse(-5, -13, 1, -7);
    } else {
        enc::signalkasten(c, x, y);
    }
}

void Symbol::warnsignal()
{
    if (b8() == 12) {
        rechteck(-2, -13, 3, 1);
        linie({{1, -13}, {1, -8}});
        linie({{-1, -8}, {-1, -4}});
        linie({{1, -4}, {1, 1}});
    } else {
        enc::signalkasten(c, x, y);
    }
}

void Symbol::silo()
{
    if (texte()) name(5, -16);
    auffaelligkeit();
    // Byte 8 equal to 4 draws a tower shape; any other value draws a small ring.
    if (b8() == 4) {
        linie({{-4, 0}, {5, 0}});
        polylinie({{-3, 0}, {-2, -11}, {2, -11}, {3, 0}});
        rechteck(-3, -14, 4, -10);
    } else {
        ellipse(-4, -4, 5, 5);
    }
}

void Symbol::kleinboot()
{
    // Byte 8 in 1..6 gives the sailing boat; anything else gives the info box.
    if (b8() >= 1 && b8() <= 6) enc::segelboot(c, x, y);
    else enc::infokasten(c, x, y);
}

// Controlled airspace: a helicopter for categories 109..111, else an aircraft.
void Symbol::luftraum()
{
    stift(Blau);
    if (zwischen(b8(), 109, 111)) enchubschrauber(c, x, y);
    else encflugzeug(c, x, y);
}

void Symbol::uebungsluftraum()
{
    // Only byte 8 equal to 108 gives the helicopter, unlike the 109..111 range of luftraum.
    stift(Blau);
    if (b8() == 108) enchubschrauber(c, x, y);
    else encflugzeug(c, x, y);
}

void Symbol::routenabschnitt()
{
    if (texte()) name(4, -14);
    // The pen colour comes straight from byte 8 through enc::farbcode, with no range check such as
    // markenfarbe makes.
    stift(enc::farbcode(b8()));
    kreischen();
}

void Symbol::schicht()
{
    // Outside 101..159 the circle keeps whatever pen and brush the canvas holds.
    if (zwischen(b8(), 101, 159)) {
        fuellung(enc::encschichtfarbe(b8()));
        stift(P1());
    }
    kreischen();
}

// The warning sign takes its colour from byte 8 through enc::farbcode.
void Symbol::risiko() { enc::warnzeichen(c, x, y, enc::farbcode(b8())); }

// An arrow of the direction w6 (1/100 degree) with a tail, or a circle
// without a direction.
void Symbol::richtungspfeil()
{
    stift(P4());
    const int w = w6();
    if (w > 36000) {
        ellipse(-7, -7, 8, 8);
        return;
    }
    const double r = w / 100.0;
    // h is 28 px out along r; the shaft runs to the point mirrored through the object pixel, so it
    // is 56 px long and centred on the object, and the head lines run to points 20 px out at r-30
    // and r+30.
    const QPoint h = polar(r, 28);
    strecke(h, QPoint(x - (h.x() - x), y - (h.y() - y)));
    strecke(h, polar(r - 30, 20));
    strecke(h, polar(r + 30, 20));
}

// Byte 8 is passed to enceispfeil as it stands; the ice rules call this after drawing their star.
void Symbol::eispfeil() { enceispfeil(c, x, y, b8()); }

// Takes no argument so that it fits Codefunktion; the table sends every class of the area rule
// here, and the class picks the case.
void Symbol::flaeche() { flaeche(o.klasse); }

// --- Rules written as data -------------------------------------------------------

// The colours a rule names: the palette's four, the fixed ones, and the land
// colour of the depth rule.
enum class Farbe : uint8_t { P1, P2, P3, P4, Schwarz, Grau, Silber, Rot, Gelb, Blau, Marine, Hellgruen, Land };

// Maps a rule colour to its value at drawing time, so palette changes take effect without
// rebuilding the table; Land is the depth colour enctiefenfarbe(1).
TColor farbwert(Farbe f)
{
    const enc::TEncDarstellung& d = enc::darstellung();
    switch (f) {
    case Farbe::P1: return d.Farbe1;
    case Farbe::P2: return d.Farbe2;
    case Farbe::P3: return d.Farbe3;
    case Farbe::P4: return d.Farbe4;
    case Farbe::Schwarz: return Schwarz;
    case Farbe::Grau: return Grau;
    case Farbe::Silber: return Silber;
    case Farbe::Rot: return Rot;
    case Farbe::Gelb: return Gelb;
    case Farbe::Blau: return Blau;
    case Farbe::Marine: return Marine;
    case Farbe::Hellgruen: return Hellgruen;
    case Farbe::Land: return enctiefenfarbe(1);
    }
    // Reached only by a value outside the enumerators, which falls back to grey.
    return Grau;
}

// Each step carries one Op; the three gates end the step list they belong to, which inside a Wahl
// branch ends only that branch.
enum class Op : uint8_t {
    Stift, Schrift, Fuellung, Klar, // colours and brush
    Kreis,                          // the small circle
    Ellipse, Rechteck, Bogen,       // by their box (and the arc's two rays)
    Linie, Polylinie, Polygon,      // a–b–c..., open, closed and filled
    Name, NameMitTexten,            // the name at an offset (the second only while texts are on)
    NameLinks, NameLinksMitTexten,  // the name ending the given pixels left of the object
    Markenname,                     // the label of a buoy or beacon
    Markenfarbe,                    // fill: the colour code when it lies in value..13, else the colour
    ZentriertMitTexten,             // the name centred, while texts are on
    Text,                           // a fixed text
    Auffaellig,                     // P2 pen unless visually conspicuous
    Form,                           // a shape of encsymbole.h at the object
    Code,                           // a rule written in code
    NurWennW6, EndeWennW6,          // go on only when word 6 is / is not the value
    NurMitTexten,                   // go on only while texts are on
    Beschraenkungen,                // the restriction marks, lowered by the value
    Wahl,                           // the first branch whose values hold byte 8 (value 0) or word 6 (1)
};

// Classes as single codes and ranges.
struct Bereich {
    int von, bis;
    // Implicit from int, so a rule lists single codes as plain numbers and ranges as braced pairs
    // such as {20486, 20487}; both ends are included.
    Bereich(int k) : von(k), bis(k) {}
    Bereich(int a, int b) : von(a), bis(b) {}
};

struct Zweig;

using Formfunktion = void (*)(Canvas&, int32_t, int32_t);
using Codefunktion = void (Symbol::*)();

// Which fields matter depends on op: k holds a box, an offset, a gate value or a choice field;
// punkte holds points or an arc's two rays; text, form and code are read only by their own ops.
struct Schritt {
    Op op = Op::Klar;
    Farbe farbe = Farbe::P1;
    std::array<int, 4> k{};   // box, offset or value
    std::vector<V> punkte;    // points; an arc's start and end ray
    const char* text = nullptr;
    Formfunktion form = nullptr;
    Codefunktion code = nullptr;
    std::vector<Zweig> zweige; // of a choice
};

// A branch of a choice: its steps run for the listed values, or for any
// value when none is listed (the last branch).
struct Zweig {
    // Matched against the chosen field with enthaelt.
    std::vector<Bereich> werte;
    std::vector<Schritt> schritte;
};

// The base builder; the helpers below fill in the fields their op reads. The P1 default colour is
// ignored by ops that take no colour.
Schritt schritt(Op op, Farbe f = Farbe::P1, std::array<int, 4> k = {})
{
    Schritt s;
    s.op = op;
    s.farbe = f;
    s.k = k;
    return s;
}
// The points are moved into the step, so the list is not copied a second time.
Schritt mitPunkten(Op op, std::vector<V> p, std::array<int, 4> k = {})
{
    Schritt s = schritt(op, Farbe::P1, k);
    s.punkte = std::move(p);
    return s;
}

Schritt stift(Farbe f) { return schritt(Op::Stift, f); }
Schritt schrift(Farbe f) { return schritt(Op::Schrift, f); }
Schritt fuellung(Farbe f) { return schritt(Op::Fuellung, f); }
Schritt klar() { return schritt(Op::Klar); }
Schritt kreis() { return schritt(Op::Kreis); }
Schritt ellipse(int l, int t, int r, int b) { return schritt(Op::Ellipse, Farbe::P1, {l, t, r, b}); }
Schritt rechteck(int l, int t, int r, int b) { return schritt(Op::Rechteck, Farbe::P1, {l, t, r, b}); }
// The arc's rays travel in punkte and its box in k, which is what ausfuehren reads for Op::Bogen.
Schritt bogen(int l, int t, int r, int b, V s, V e) { return mitPunkten(Op::Bogen, {s, e}, {l, t, r, b}); }
Schritt linie(std::vector<V> p) { return mitPunkten(Op::Linie, std::move(p)); }
Schritt polylinie(std::vector<V> p) { return mitPunkten(Op::Polylinie, std::move(p)); }
Schritt polygon(std::vector<V> p) { return mitPunkten(Op::Polygon, std::move(p)); }
// name and nameT differ only in the texts gate: nameT draws only while texts are on.
Schritt name(int dx, int dy) { return schritt(Op::Name, Farbe::P1, {dx, dy}); }
Schritt nameT(int dx, int dy) { return schritt(Op::NameMitTexten, Farbe::P1, {dx, dy}); }
// The offset is stored in k[1]; k[0] stays 0 and is not read.
Schritt zentriertT(int dy) { return schritt(Op::ZentriertMitTexten, Farbe::P1, {0, dy}); }
Schritt text(int dx, int dy, const char* t)
{
    // Stores the pointer, not a copy; the table passes string literals, which live for the whole
    // program. ausfuehren converts the text as Latin-1.
    Schritt s = schritt(Op::Text, Farbe::P1, {dx, dy});
    s.text = t;
    return s;
}
Schritt auffaellig() { return schritt(Op::Auffaellig); }
Schritt form(Formfunktion f)
{
    Schritt s = schritt(Op::Form);
    s.form = f;
    return s;
}
Schritt code(Codefunktion f)
{
    Schritt s = schritt(Op::Code);
    s.code = f;
    return s;
}
// The gate value sits in k[0]; failing the test ends the remaining steps of the list.
Schritt nurWennW6(int w) { return schritt(Op::NurWennW6, Farbe::P1, {w}); }
Schritt endeWennW6(int w) { return schritt(Op::EndeWennW6, Farbe::P1, {w}); }
Schritt nurMitTexten() { return schritt(Op::NurMitTexten); }
Schritt beschraenkungen(int absenkung) { return schritt(Op::Beschraenkungen, Farbe::P1, {absenkung}); }
Schritt nameLinks(int abstand, int dy) { return schritt(Op::NameLinks, Farbe::P1, {abstand, dy}); }
Schritt nameLinksT(int abstand, int dy) { return schritt(Op::NameLinksMitTexten, Farbe::P1, {abstand, dy}); }
Schritt markenname() { return schritt(Op::Markenname); }
// The substitute colour goes into the step's farbe, and the lower code bound into k[0].
Schritt markenfarbe(int von, Farbe ersatz) { return schritt(Op::Markenfarbe, ersatz, {von}); }
// feld 0 chooses by byte 8 and any other value by word 6; nachB8 and nachW6 fix the field.
Schritt wahl(int feld, std::vector<Zweig> zweige)
{
    Schritt s = schritt(Op::Wahl, Farbe::P1, {feld});
    s.zweige = std::move(zweige);
    return s;
}
Schritt nachB8(std::vector<Zweig> zweige) { return wahl(0, std::move(zweige)); }
Schritt nachW6(std::vector<Zweig> zweige) { return wahl(1, std::move(zweige)); }

// Bounds are inclusive; an empty list matches nothing, which is why ausfuehren tests for the empty
// catch-all first.
bool enthaelt(const std::vector<Bereich>& werte, int v)
{
    for (const Bereich& b : werte)
        if (v >= b.von && v <= b.bis) return true;
    return false;
}

// An asterisk of one horizontal stroke and two diagonals in the current pen; its signature matches
// Formfunktion, so rules can use it through form().
void eisstern(Canvas& c, int32_t x, int32_t y)
{
    c.moveTo(x - 5, y);
    c.lineTo(x + 6, y);
    c.moveTo(x - 4, y - 4);
    c.lineTo(x + 5, y + 5);
    c.moveTo(x + 4, y - 4);
    c.lineTo(x - 5, y + 5);
}

// Fixes the colour to P4 so that enc::warnzeichen fits the three-argument Formfunktion.
void warnzeichenP4(Canvas& c, int32_t x, int32_t y) { enc::warnzeichen(c, x, y, Symbol::P4()); }

// Steps run in list order and share the canvas state they set; a failed gate returns from this
// call, skipping the rest of its own list only.
void Symbol::ausfuehren(const std::vector<Schritt>& schritte)
{
    for (const Schritt& s : schritte) {
        const auto& k = s.k;
        switch (s.op) {
        case Op::Stift: stift(farbwert(s.farbe)); break;
        case Op::Schrift: schrift(farbwert(s.farbe)); break;
        case Op::Fuellung: fuellung(farbwert(s.farbe)); break;
        case Op::Klar: klar(); break;
        case Op::Kreis: kreischen(); break;
        case Op::Ellipse: ellipse(k[0], k[1], k[2], k[3]); break;
        case Op::Rechteck: rechteck(k[0], k[1], k[2], k[3]); break;
        // Reads two points, which the bogen builder always supplies.
        case Op::Bogen: bogen(k[0], k[1], k[2], k[3], s.punkte[0], s.punkte[1]); break;
        case Op::Linie: linie(s.punkte); break;
        case Op::Polylinie: polylinie(s.punkte); break;
        case Op::Polygon: polygon(s.punkte); break;
        case Op::Name: name(k[0], k[1]); break;
        case Op::NameMitTexten:
            if (texte()) name(k[0], k[1]);
            break;
        case Op::ZentriertMitTexten:
            if (texte()) zentriert(k[1], name());
            break;
        case Op::Text: text(k[0], k[1], QString::fromLatin1(s.text)); break;
        case Op::Auffaellig: auffaelligkeit(); break;
        case Op::Form: s.form(c, x, y); break;
        // Calls the member rule on this same Symbol, so the rule sees the pen, brush and font set
        // by the earlier steps.
        case Op::Code: (this->*s.code)(); break;
        case Op::NurWennW6:
            if (w6() != k[0]) return;
            break;
        case Op::EndeWennW6:
            if (w6() == k[0]) return;
            break;
        case Op::NurMitTexten:
            if (!texte()) return;
            break;
        // The restriction marks get the object's 28-bit value and the step's lowering.
        case Op::Beschraenkungen: enc::beschraenkungen(c, x, y, i28(), k[0]); break;
        case Op::NameLinks: nameLinks(k[0], k[1]); break;
        case Op::NameLinksMitTexten:
            if (texte()) nameLinks(k[0], k[1]);
            break;
        case Op::Markenname: markenname(); break;
        case Op::Markenfarbe: markenfarbe(k[0], farbwert(s.farbe)); break;
        case Op::Wahl: {
            // k[0] of 0 picks byte 8; any other value picks word 6. Example: a byte 8 of 6 in the
            // rule of class 17 matches the branch {2, 4, 6, 8}. Only the first matching branch
            // runs; with no match and no catch-all nothing is drawn, and the outer steps go on in
            // either case.
            const int v = k[0] == 0 ? b8() : w6();
            for (const Zweig& z : s.zweige) {
                if (z.werte.empty() || enthaelt(z.werte, v)) {
                    ausfuehren(z.schritte);
                    break;
                }
            }
            break;
        }
        }
    }
}

// A class rule: the codes it covers and the steps they share.
struct Regel {
    std::vector<Bereich> klassen;
    std::vector<Schritt> schritte;
};

using F = Farbe;

// The post under a daymark's topmark.
const std::vector<V> Pfosten = {{0, 0}, {0, -8}, {-1, -8}, {-1, -8}, {-1, -6}, {1, -6}, {1, -9}};

// The symbol of every class (no steps: no symbol). A class is named once.
const std::vector<Regel> Regeln = {
    // buoys and beacons: shapes by category (byte 8) or topmark shape (word 6);
    // the cardinal beacon writes its name always whole
    {{5},
     {nameLinks(4, -18), fuellung(F::Gelb),
      nachB8({{{1}, {polygon({{0, 0}, {-3, 0}, {0, -6}, {3, 0}, {0, 0}, {3, 6}, {-3, 6}, {0, 0}})}},
              {{2},
               {polygon({{0, 0}, {0, -1}, {-3, -1}, {0, -7}, {3, -1}, {0, -1}, {0, 1}, {3, 1}, {0, 7}, {-3, 1}, {0, 1},
                         {0, 0}})}},
              {{3}, {polygon({{0, 0}, {-3, -6}, {3, -6}, {0, 0}, {3, 0}, {0, 6}, {-3, 0}, {0, 0}})}},
              {{4}, {polygon({{0, 0}, {-3, -6}, {3, -6}, {-3, 6}, {3, 6}, {0, 0}})}},
              {{}, {ellipse(-5, -5, 5, 5)}}})}},
    {{6}, {markenname(), fuellung(F::Rot), ellipse(-3, -6, 4, 1), ellipse(-3, 0, 4, 7)}},
    {{7}, {markenname(), markenfarbe(0, F::Gelb), rechteck(-2, -6, 3, 7)}},
    {{8}, {markenname(), markenfarbe(1, F::Schwarz), rechteck(-2, -6, 3, 7)}},
    {{9},
     {nachB8({{{18}, {polylinie({{-3, 0}, {3, 0}, {0, 0}, {0, -7}, {-5, -7}, {-5, -13}, {5, -13}, {5, -7}, {0, -7}})}},
              {{}, {markenname(), fuellung(F::Gelb), rechteck(-2, -6, 3, 7)}}})}},
    {{14},
     {markenname(), fuellung(F::Gelb),
      nachB8({{{1}, {polygon({{0, 0}, {-3, 0}, {3, -6}, {3, 0}, {0, 0}, {0, 6}, {-6, 6}, {0, 0}})}},
              {{2},
               {polygon({{0, 0}, {0, -1}, {-3, -1}, {3, -7}, {3, -1}, {0, -1}, {0, 1}, {3, 1}, {-3, 7}, {-3, 1}, {0, 1},
                         {0, 0}})}},
              {{3}, {polygon({{0, 0}, {0, -6}, {6, -6}, {0, 0}, {3, 0}, {-3, 6}, {-3, 0}, {0, 0}})}},
              {{4}, {polygon({{0, 0}, {0, -6}, {6, -6}, {0, 0}, {0, 6}, {-6, 6}, {0, 0}})}},
              {{}, {ellipse(-5, -5, 5, 5)}}})}},
    {{15},
     {markenname(), fuellung(F::Gelb),
      nachB8({{{1}, {form(enc::tonnenkoerper), linie({{0, 0}, {0, -5}})}}, {{}, {ellipse(-5, -5, 5, 5)}}})}},
    {{16}, {markenname(), fuellung(F::Rot), ellipse(-2, -6, 5, 1), ellipse(-4, 0, 3, 7)}},
    {{17},
     {markenname(), markenfarbe(0, F::Gelb),
      nachB8({{{2, 4, 6, 8}, {polygon({{-4, 0}, {4, -8}, {4, 0}, {-4, 0}})}},
              {{1, 3, 5, 7}, {polygon({{-4, 0}, {-3, -8}, {5, -8}, {4, 0}, {-4, 0}})}},
              {{}, {ellipse(-5, -5, 5, 5)}}})}},
    {{18}, {markenname(), markenfarbe(1, F::Rot), ellipse(-5, -5, 5, 5)}},
    {{19},
     {markenname(), markenfarbe(1, F::Gelb),
      nachB8({{{9}, {form(enc::tonnenkoerper), linie({{0, 0}, {0, -5}})}}, {{}, {ellipse(-5, -5, 5, 5)}}})}},
    {{39}, // daymark
     {stift(F::P4), nameLinks(4, -20),
      nachW6({{{1, 26}, {polylinie({{-2, 7}, {-2, -7}, {2, -7}, {2, 8}})}},
              {{24}, {polylinie(Pfosten), polylinie({{0, -19}, {8, -7}, {-8, -7}, {0, -19}})}},
              {{25}, {polylinie(Pfosten), polylinie({{0, -7}, {-8, -19}, {8, -19}, {0, -7}})}},
              {{}, {polylinie(Pfosten), rechteck(-6, -19, 7, -6)}}})}},
    // other aids
    {{58},
     {stift(F::P4), bogen(-8, -8, 9, 9, {-12, 0}, {1, 12}), bogen(-10, -10, 11, 11, {-12, 0}, {1, 12}),
      bogen(-12, -12, 13, 13, {-12, 0}, {1, 12})}},
    {{76},
     {nameLinksT(4, -17), fuellung(F::P1),
      polygon({{0, -2}, {-2, 0}, {0, 2}, {-3, 0}, {-3, 0}, {-12, 0}, {-8, 0}, {-13, -5}, {-7, -5}, {-4, -7}, {4, -7},
               {7, -5}, {13, -5}, {8, 0}, {12, 0}, {3, 0}, {0, 2}, {2, 0}, {0, -2}})}},
    {{77},
     {nameLinksT(0, -17), fuellung(F::P1),
      polygon({{0, -2}, {-2, 0}, {0, 2}, {-3, 0}, {-3, 0}, {-12, 0}, {-8, 0}, {-13, -5}, {0, -5}, {0, -12}, {0, -5},
               {13, -5}, {8, 0}, {12, 0}, {3, 0}, {0, 2}, {2, 0}, {0, -2}})}},
    {{84},
     {nachB8({{{1}, {fuellung(F::P2), ellipse(-3, -3, 3, 3)}},
              {{2}, {polygon({{0, -6}, {0, 4}, {-4, 4}, {-2, -4}, {2, -4}, {4, 4}, {0, 4}})}},
              {{6}, {stift(F::P4), kreis()}},
              {{7}, {ellipse(-2, -4, 2, 0), form(enc::tonnenkoerper)}},
              {{}, {fuellung(F::P2), stift(F::Grau), rechteck(-3, -3, 3, 3)}}})}},
    {{90}, {name(4, -16), fuellung(F::P1), stift(F::Silber), polygon({{0, -3}, {3, 0}, {0, 3}, {-3, 0}, {0, -3}})}},
    {{91},
     {nameT(6, -16), stift(F::P4), ellipse(-7, -7, 8, 8), fuellung(F::P4),
      polygon({{0, 6}, {-3, 0}, {0, -6}, {3, 0}, {0, 6}})}},
    {{101},
     {name(6, -16), stift(F::P4), kreis(), linie({{-3, 0}, {-7, 0}}), linie({{-3, -3}, {-6, -6}}),
      linie({{0, -3}, {0, -7}}), linie({{3, -3}, {6, -6}}), linie({{3, 0}, {7, 0}}), linie({{3, 3}, {6, 6}}),
      linie({{0, 3}, {0, 7}}), linie({{-3, 3}, {-6, 6}})}},
    {{102, 105}, {nameT(6, -16), stift(F::P4), ellipse(-7, -7, 8, 8)}},
    {{104}, {nameT(7, -17), stift(F::P4), schrift(F::P4), code(&Symbol::meldepunkt)}},
    {{113},
     {stift(F::P4), linie({{5, -8}, {5, 9}}), linie({{5, -6}, {12, -6}}), linie({{5, 0}, {12, 0}}),
      linie({{5, 6}, {12, 6}})}},
    // classes that are registered for hover and click but draw no symbol
    {{23, 24, 26, 30, 42, 46, 49, 51, 52, 60, 69, 79, 80, 103, 106, 114, 115, 116, 122, 126, 131, 132, 134, 143, 144,
      151, 302, 21006, 40112},
     {}},
    {{75}, {code(&Symbol::licht)}},
    // dangers, depths and natural features
    {{43}, {code(&Symbol::tiefenlinie)}},
    {{71}, {stift(F::Grau), fuellung(F::Land), ellipse(-2, -2, 3, 3)}},
    {{72}, {code(&Symbol::landhoehe)}},
    {{86, 153}, {code(&Symbol::gefahr)}},
    {{118},
     {stift(F::Grau),
      polylinie({{-16, 3}, {-14, 3}, {-10, -3}, {-6, 3}, {-4, 3}, {0, -3}, {4, 3}, {6, 3}, {10, -3}, {14, 3}, {17, 3}})}},
    {{121}, {schrift(F::Grau), name(-5, -8)}},
    {{127}, {stift(F::P2), ellipse(-10, -10, 11, 11)}},
    {{130}, {stift(F::Grau), bogen(-6, -6, 7, 7, {10, -1}, {-10, 0}), linie({{0, -5}, {0, 5}}), linie({{-3, 5}, {4, 5}})}},
    {{155}, {stift(F::Hellgruen), kreis()}},
    {{156}, {endeWennW6(2), stift(F::Grau), polylinie({{-12, 3}, {-6, -3}, {-4, 3}, {2, -3}, {4, 3}, {10, -3}, {12, 4}})}},
    {{157}, {endeWennW6(2), stift(F::Grau), kreis()}},
    {{158},
     {stift(F::Grau), linie({{-9, 0}, {9, 0}}), linie({{-8, -3}, {-4, 0}}), linie({{0, -3}, {4, 0}}),
      linie({{-4, 3}, {0, 0}}), linie({{4, 3}, {8, 0}})}},
    {{159}, {code(&Symbol::wrack)}},
    // buildings, landmarks and harbour facilities
    {{10}, {code(&Symbol::liegeplatz)}},
    {{11}, {stift(F::P3), ellipse(-3, -3, 3, 3), nameT(5, -16)}},
    {{12}, {code(&Symbol::gebaeude)}},
    {{13}, {nurWennW6(1), stift(F::P2), kreis(), zentriertT(1)}},
    {{29},
     {fuellung(F::Silber), stift(F::P4), polygon({{-7, 4}, {-7, -5}, {7, -5}, {7, 4}, {-7, 4}}), klar(), schrift(F::P4),
      text(-5, -8, "cg")}},
    // the small grey circle
    {{21, 25, 34, 37, 45, 47, 57, 62, 63, 65, 66, 85, 93, 94, 95, 107, 109, {20486, 20487}, 20489, 20499,
      {20502, 20507}, 20513, 20523, {20528, 20530}, 20533, 21484, 21486, 22010, 40106, 40107, 40117, 40123},
     {stift(F::Grau), kreis()}},
    {{35},
     {stift(F::P2), polylinie({{-3, 0}, {-1, 0}, {-1, -8}, {-6, -8}, {-6, -6}, {-6, -8}, {6, -8}, {6, -5}, {4, -5},
                               {6, -5}, {6, -8}, {1, -8}, {1, 0}, {3, 0}})}},
    {{38}, {stift(F::P3), kreis()}},
    {{59, 20520}, {nameT(5, -16), auffaellig(), fuellung(F::P3), rechteck(-3, -3, 3, 3)}},
    {{61},
     {stift(F::P4), ellipse(-6, -6, 7, 7), linie({{0, -6}, {0, 7}}), linie({{-5, -2}, {6, -2}}),
      linie({{-5, 2}, {6, 2}})}},
    {{64}, {code(&Symbol::hafenanlage)}},
    {{73}, {code(&Symbol::landregion)}},
    {{74}, {code(&Symbol::landmarke)}},
    {{87}, {nameT(4, -16), rechteck(-5, -5, 5, 5), fuellung(F::P1), ellipse(-2, -2, 2, 2)}},
    {{89, 40101, 40116}, {stift(F::P1), kreis()}},
    {{97}, {code(&Symbol::produktion)}},
    {{98},
     {name(6, -16), auffaellig(), linie({{-4, -10}, {5, -10}}), linie({{-5, -8}, {6, -8}}), linie({{-4, 0}, {5, 0}}),
      polygon({{1, -7}, {-3, 0}, {0, -14}, {3, 0}})}},
    {{111},
     {fuellung(F::P1), polygon({{0, -3}, {3, 0}, {0, 3}, {-3, 0}, {0, -3}}), linie({{-5, 0}, {6, 0}}),
      linie({{0, -5}, {0, 6}})}},
    {{117, 20488, 20491, 20498, 20522}, {stift(F::P2), kreis()}},
    {{123}, {code(&Symbol::verkehrssignal)}},
    {{124}, {code(&Symbol::warnsignal)}},
    {{125}, {code(&Symbol::silo)}},
    {{128}, {code(&Symbol::kleinboot)}},
    // areas, routes, traffic and texts
    {{1, 20, 36, 40, 41, 44, 53, 55, 110, 112, 148, 152, 160, {500, 504}, 21007, 22001, 22011},
     {code(&Symbol::flaeche)}},
    {{2}, {stift(F::P2), ellipse(-10, -10, 11, 11), form(encflugzeug)}},
    {{3}, {nameT(6, -10), stift(F::P4), form(enc::anker)}},
    {{4}, {stift(F::P4), form(enc::anker)}},
    {{22, 99, 108, 145, 146, 147, 149, 150, 161, 162, 20544, 22009}, {stift(F::P4), kreis()}},
    {{27, 88, 120}, {form(warnzeichenP4)}},
    {{28, 33}, {ellipse(-3, -3, 3, 3)}},
    {{31, 32, 50, 54, 119, 135}, {nurMitTexten(), schrift(F::Grau), zentriertT(-6)}},
    {{48}, {schrift(F::P4), text(-20, -11, "dumping"), text(-18, 0, "ground")}},
    {{56},
     {stift(F::Grau), polylinie({{3, -3}, {3, 3}, {-1, 3}, {-7, -3}, {-7, 3}, {-1, -3}, {5, -3}, {6, -2}, {5, -1},
                                 {6, -2}, {8, 0}, {8, 0}, {5, 3}, {3, 3}})}},
    {{67}, {schrift(F::P4), text(-24, -11, "incineration"), text(-12, 0, "area"), beschraenkungen(20)}},
    {{68}, {schrift(F::P4), text(-18, -11, "inshore"), text(-26, 0, "traffic zone"), beschraenkungen(20)}},
    {{78}, {stift(F::P4), fuellung(F::P4), polylinie({{0, 12}, {0, -12}, {-4, 0}, {0, 3}})}},
    {{81}, {schrift(F::P4), name(3, -17), stift(F::P4), fuellung(F::P4), polygon({{0, 12}, {0, -12}, {-4, 0}, {0, 3}})}},
    {{82},
     {stift(F::Grau),
      polylinie({{-11, -4}, {-11, -9}, {-4, -9}, {-4, -5}, {-4, -9}, {4, -9}, {4, -5}, {4, -9}, {11, -9}, {11, -4}}),
      polylinie({{-11, 4}, {-11, 9}, {-4, 9}, {-4, 5}, {-4, 9}, {4, 9}, {4, 5}, {4, 9}, {11, 9}, {11, 4}}),
      polylinie({{-8, 3}, {-8, -3}, {-1, 3}, {6, 3}, {9, 0}, {6, -3}, {-1, -3}, {-8, 3}}), linie({{4, -3}, {4, 3}}),
      linie({{6, -1}, {8, 1}}), beschraenkungen(16)}},
    {{83}, {schrift(F::P4), text(-18, -11, "military"), text(-18, 0, "practice")}},
    {{92}, {schrift(F::P4), text(-20, -6, "pipe area"), beschraenkungen(16)}},
    {{96},
     {stift(F::P4), schrift(F::P4), polygon({{0, -10}, {8, 7}, {-8, 7}, {0, -10}}), text(0, -6, "!"),
      beschraenkungen(16)}},
    {{133}, {form(encuboot)}},
    {{{136, 139}}, {stift(F::Grau), polylinie({{-10, 0}, {0, -10}, {10, 0}, {0, 10}, {-10, 0}})}},
    {{{140, 142}},
     {stift(F::Grau), linie({{-15, 0}, {16, 0}}), bogen(-12, -7, 1, 8, {5, 0}, {-12, 1}),
      bogen(0, -8, 13, 8, {-5, 0}, {12, 0})}},
    {{163}, {fuellung(F::P4), ellipse(-5, -5, 6, 6)}},
    {{400, 401}, {nurMitTexten(), ellipse(-3, -3, 4, 4), name(4, -4)}},
    // military, ice and inland
    {{20484}, {stift(F::Blau), form(encflugzeug)}},
    {{20485}, {stift(F::P4), form(encflugzeug)}},
    {{20493, 20512, 20718}, {code(&Symbol::kontakt)}},
    {{20494},
     {ellipse(-3, -3, 4, 4), linie({{0, -3}, {-9, 0}, {-1, 3}}), linie({{0, -3}, {9, 0}, {1, 3}}), nameT(5, -10)}},
    {{20495}, {code(&Symbol::luftraum)}},
    {{20496},
     {stift(F::Marine), linie({{0, -7}, {0, 4}}), linie({{-1, -7}, {-1, -4}}), linie({{1, -7}, {1, -4}}),
      linie({{-4, 0}, {0, -4}, {5, 1}}), linie({{-4, 7}, {0, 3}, {5, 8}})}},
    {{20500}, {form(encfisch)}},
    {{20501},
     {linie({{-5, -1}, {7, -1}}), linie({{-6, 1}, {5, 1}}), linie({{0, -4}, {-4, 5}}), linie({{4, -4}, {0, 5}}),
      nameT(5, -10)}},
    {{20508}, {stift(F::Grau), schrift(F::Grau), rechteck(-6, -6, 7, 7), text(0, -6, "i")}},
    {{20509}, {stift(F::P4), schrift(F::P4), rechteck(-6, -6, 7, 7), text(0, -6, "i")}},
    {{20510}, {stift(F::P1), fuellung(F::P4), form(enc::mine)}},
    {{20511}, {code(&Symbol::uebungsluftraum)}},
    {{20514}, {code(&Symbol::routenabschnitt)}},
    {{20515}, {nameT(6, -16), stift(F::P4), schrift(F::P4), ellipse(-7, -7, 8, 8), text(-2, -7, "R ")}},
    {{20517}, {code(&Symbol::schicht)}},
    {{20518}, {stift(F::P4), rechteck(-6, -6, 7, 7), schrift(F::P4), text(-2, -7, "S")}},
    {{20519},
     {nameT(5, -10), fuellung(F::Gelb), polygon({{7, 0}, {1, 3}, {-3, 3}, {-7, 2}, {-7, -2}, {-3, -3}, {1, -3}, {7, 0}})}},
    {{20524}, {nameT(5, -10), stift(F::P1), kreis()}},
    {{20525}, {linie({{-3, 0}, {4, 0}}), linie({{0, -3}, {0, 4}}), nameT(5, -10)}},
    {{20526}, {stift(F::P4), fuellung(F::P4), form(enc::mine)}},
    {{20527}, {stift(F::P2), fuellung(F::P2), form(enc::mine)}},
    {{20531}, {code(&Symbol::risiko)}},
    {{100, 20532}, {stift(F::P4), ellipse(-7, -7, 8, 8)}},
    {{20534, 20535, {20537, 20541}}, {stift(F::Silber), form(eisstern)}},
    {{20536, 20542},
     {stift(F::Silber), polylinie({{0, -11}, {10, 6}, {-10, 6}, {0, -11}}), form(eisstern), code(&Symbol::eispfeil)}},
    {{20543}, {stift(F::Silber), form(eisstern), code(&Symbol::eispfeil)}},
    {{20717},
     {nameT(6, -16), stift(F::P4), ellipse(-7, -7, 8, 8), linie({{-5, -5}, {6, 6}}), linie({{-5, 5}, {6, -6}})}},
    {{40001}, {linie({{0, -3}, {3, 0}, {0, 3}, {-3, 0}, {0, -3}}), nameT(5, -10)}},
    {{40103},
     {stift(F::Hellgruen), linie({{0, -5}, {0, 5}}), linie({{-2, -4}, {3, -4}}), linie({{-3, -2}, {4, -2}}),
      linie({{-2, 0}, {3, 0}}), linie({{-2, 5}, {3, 5}})}},
    {{40104}, {fuellung(F::P1), polygon({{-6, 2}, {-8, -3}, {8, -3}, {6, 2}}), linie({{-6, -3}, {-5, -6}, {5, -6}, {5, -2}})}},
    {{40109}, {code(&Symbol::richtungspfeil)}},
    {{40118}, {nurWennW6(1), stift(F::Blau), kreis()}},
    {{40119}, {nameT(1, -8)}},
};

// Every other class: a grey circle.
const std::vector<Schritt> Standardsymbol = {stift(F::Grau), ellipse(-3, -3, 4, 4)};

// The rule of each class, looked up by its code.
class Regelverzeichnis {
public:
    // Built once from Regeln; every range is expanded into one entry per code, so {20486, 20487}
    // yields two entries pointing at the same steps.
    Regelverzeichnis()
    {
        // The pointers refer into the const table Regeln, which is never changed, so they stay
        // valid for the life of the program.
        for (const Regel& r : Regeln)
            for (const Bereich& b : r.klassen)
                for (int k = b.von; k <= b.bis; ++k) eintraege_.push_back({k, &r.schritte});
        // Sorting by class lets schritte use a binary search; the order among duplicate codes is
        // not fixed, since std::sort is not stable.
        std::sort(eintraege_.begin(), eintraege_.end(),
                  [](const Eintrag& a, const Eintrag& b) { return a.klasse < b.klasse; });
    }
    const std::vector<Schritt>& schritte(int klasse) const
    {
        // A class found with an empty step list draws nothing, while a class not found at all gets
        // Standardsymbol, the grey circle.
        const auto i = std::lower_bound(eintraege_.begin(), eintraege_.end(), klasse,
                                        [](const Eintrag& e, int k) { return e.klasse < k; });
        return i != eintraege_.end() && i->klasse == klasse ? *i->schritte : Standardsymbol;
    }
    // Classes named by more than one rule (none).
    std::vector<int> doppelte() const
    {
        std::vector<int> d;
        // After the sort, duplicates are neighbours, so one pass finds them; a code named three
        // times is reported twice.
        for (std::size_t i = 1; i < eintraege_.size(); ++i)
            if (eintraege_[i].klasse == eintraege_[i - 1].klasse) d.push_back(eintraege_[i].klasse);
        return d;
    }

private:
    // A class code with a pointer to its rule's steps.
    struct Eintrag {
        int klasse;
        const std::vector<Schritt>* schritte;
    };
    std::vector<Eintrag> eintraege_;
};

const Regelverzeichnis& verzeichnis()
{
    // A function-local static: the directory is built on the first call and reused after that.
    static const Regelverzeichnis v;
    return v;
}

} // namespace

namespace enc {

void zeichneSymbol(Canvas& c, const EncPunktobjekt& o)
{
    // A fresh Symbol for each object, whose x and y come from the object's pixel; the steps of the
    // object's class are run on it.
    Symbol(c, o).ausfuehren(verzeichnis().schritte(o.klasse));
}

// Exposes the duplicate check, so callers can verify that every class is named only once.
std::vector<int> mehrfachBelegteKlassen() { return verzeichnis().doppelte(); }

} // namespace enc
