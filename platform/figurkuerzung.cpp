#include "platform/figurkuerzung.h"

#include "platform/canvas.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>

namespace platform {

namespace {

constexpr int64_t Periode = Canvas::Musterperiode;
// A stretch counts as beyond a side when it lies this far beyond the clip;
// the polygon clipping cuts at the clip grown by two pixels.
constexpr int Abstand = 8;
constexpr int Zuwachs = 2;

enum Seite { Keine, Links, Rechts, Oben, Unten };

int64_t laenge(QPoint a, QPoint b)
{
    return std::max(std::llabs(int64_t(b.x()) - a.x()), std::llabs(int64_t(b.y()) - a.y()));
}

struct Rahmen {
    int64_t l, o, r, u; // the clip, inclusive
    // The side a vertex lies beyond, where a stretch of such vertices can
    // be shortened: beyond a later side only within the earlier ones' cut.
    Seite seite(QPoint p) const
    {
        const int64_t x = p.x(), y = p.y();
        if (x < l - Abstand) return Links;
        if (x < l - Zuwachs) return Keine;
        if (x > r + Abstand) return Rechts;
        if (x > r + Zuwachs) return Keine;
        if (y < o - Abstand) return Oben;
        if (y < o - Zuwachs) return Keine;
        if (y > u + Abstand) return Unten;
        return Keine;
    }
};

QPoint aussen(Seite s)
{
    switch (s) {
    case Links: return {-1, 0};
    case Rechts: return {1, 0};
    case Oben: return {0, -1};
    default: return {0, 1};
    }
}

// The detour from `f` to `e` beyond side `s` whose lines add `rest`
// (0 < rest < Periode) to the length of the straight line from `f` to `e`:
// both ends moved out by half of it, and for an odd rest one unit step that
// leaves the length of the line across unchanged. False where no such
// detour stays beyond the side.
bool umweg(QPoint f, QPoint e, Seite s, int64_t rest, const Rahmen& rahmen, QPoint* weg, int& zahl)
{
    const QPoint n = aussen(s);
    const int halb = int(rest / 2);
    const QPoint f2 = f + n * halb, e2 = e + n * halb;
    zahl = 0;
    if (halb > 0) weg[zahl++] = f2;
    if (rest % 2 != 0) {
        const int64_t quer = laenge(f, e);
        if (quer == 0) return false;
        static constexpr QPoint schritte[] = {{0, 1}, {0, -1}, {1, 0}, {-1, 0}};
        bool gefunden = false;
        for (QPoint u : {n, schritte[0], schritte[1], schritte[2], schritte[3]}) {
            const QPoint p = f2 + u;
            if (laenge(p, e2) == quer && rahmen.seite(p) == s) {
                weg[zahl++] = p;
                gefunden = true;
                break;
            }
        }
        if (!gefunden) return false;
    }
    if (halb > 0) weg[zahl++] = e2;
    for (int i = 0; i < zahl; ++i)
        if (rahmen.seite(weg[i]) != s) return false;
    return true;
}

} // namespace

Kuerzung kuerzung(const Canvas& c)
{
    return {c.pen().width, c.pen().mode, c.brush().style, c.clipRect(), c.width(), c.height()};
}

void kuerzeFigur(QVector<QPoint>& punkte, const Canvas& c, bool flaeche) { kuerzeFigur(punkte, kuerzung(c), flaeche); }

void kuerzeFigur(QVector<QPoint>& punkte, const Kuerzung& k, bool flaeche)
{
    const qsizetype n = punkte.size();
    if (n < 3 || k.stiftBreite > 1) return;
    if (flaeche && (k.modus != PenMode::Copy || (k.pinsel != BrushStyle::Solid && k.pinsel != BrushStyle::Clear)))
        return;
    QRect clip(0, 0, k.breite, k.hoehe);
    const Rect gesetzt = k.clip;
    if (!gesetzt.isEmpty()) clip = clip.intersected(gesetzt.toQRect());
    if (clip.isEmpty()) return;
    const Rahmen rahmen{clip.left(), clip.top(), clip.right(), clip.bottom()};

    QPoint* const a = punkte.data();
    qsizetype w = 0; // vertices kept, written over the front of the list
    uint64_t letzte = ~std::bit_cast<uint64_t>(a[0]); // the last kept vertex, as one number
    auto behalte = [&](QPoint q) {
        const uint64_t z = std::bit_cast<uint64_t>(q);
        if (z != letzte) {
            a[w++] = q;
            letzte = z;
        }
    };
    Seite s = rahmen.seite(a[0]); // the side of a[i]
    for (qsizetype i = 0; i < n;) {
        if (s == Keine) {
            behalte(a[i]);
            if (++i < n) s = rahmen.seite(a[i]);
            continue;
        }
        qsizetype j = i;
        Seite danach = Keine; // the side of a[j + 1]
        while (j + 1 < n) {
            danach = rahmen.seite(a[j + 1]);
            if (danach != s) break;
            ++j;
        }
        // At least three inner vertices: the detour of up to three never
        // makes the list longer, nor overtakes the vertices still to read.
        bool gekuerzt = false;
        if (j - i >= 4) {
            const QPoint f = a[i], e = a[j];
            int64_t strecke = 0;
            for (qsizetype k = i; k < j; ++k) strecke += laenge(a[k], a[k + 1]);
            const int64_t rest = (strecke - laenge(f, e)) % Periode;
            QPoint weg[3];
            int zahl = 0;
            if (rest == 0 || umweg(f, e, s, rest, rahmen, weg, zahl)) {
                behalte(f);
                for (int k = 0; k < zahl; ++k) behalte(weg[k]);
                behalte(e);
                gekuerzt = true;
            }
        }
        if (!gekuerzt)
            for (qsizetype k = i; k <= j; ++k) behalte(a[k]);
        i = j + 1;
        s = danach;
    }
    if (w < 2) a[w++] = a[0]; // a figure of one repeated vertex stays two
    punkte.resize(w);
}

} // namespace platform
