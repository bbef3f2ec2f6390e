// The depth probe, the hit grid of the drawn point objects and the display
// switches of the chart.
#include "enc/enczeichnen.h"

#include "enc/enckern.h"
#include "enc/encleser.h"
#include "enc/encsaetze.h"
#include "mapview/kartenzustand.h"
#include "platform/canvas.h"
#include "platform/cp1252.h"
#include "platform/ordner.h"

#include <QVector>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

using platform::Canvas;

namespace enc {
// Called by encsetttw once the switch is stored, so it runs with the new value.
void setzeFarbe4(); // enczeichnen.cpp
}

// --- Switches -------------------------------------------------------------------

void encsettext(bool an) { enc::darstellung().TexteAn = an ? 1 : 0; }
void encsetlicht(bool an) { enc::darstellung().LichterAn = an ? 1 : 0; }
void encsetttw(bool an)
{
    enc::darstellung().TtwAn = an ? 1 : 0;
    enc::setzeFarbe4();
}
// The seven flags land in Zellfilter in the order C, E, L, M, R, S, then everything after S,
// matching the indices zellfilterErlaubt reads.
void encsetzellfilter(bool c, bool e, bool l, bool m, bool r, bool s, bool t)
{
    enc::darstellung().Zellfilter = {uint8_t(c), uint8_t(e), uint8_t(l), uint8_t(m), uint8_t(r), uint8_t(s), uint8_t(t)};
}

namespace enc {

bool zellfilterErlaubt(const QByteArray& zelle)
{
    // The third byte of the cell name picks the filter, so "ABM1" checks filter[3]. Names longer
    // than 8 bytes count as 'Z' and use the last flag, and names of at most 2 bytes give 0 and
    // always pass.
    const unsigned char z = zelle.size() > 8 ? 'Z' : zelle.size() > 2 ? static_cast<unsigned char>(zelle[2]) : 0;
    // Digits and other bytes below 'A', and 'B', pass whatever the switches say.
    if (z < 'A' || z == 'B') return true;
    const auto& filter = darstellung().Zellfilter;
    switch (z) {
    case 'C': return filter[0] != 0;
    case 'E': return filter[1] != 0;
    case 'L': return filter[2] != 0;
    case 'M': return filter[3] != 0;
    case 'R': return filter[4] != 0;
    case 'S': return filter[5] != 0;
    // Letters above 'S' follow the last flag; unlisted letters below it, such as 'D' or 'N', never
    // pass.
    default: return z > 'S' && filter[6] != 0;
    }
}

// --- Hit grid -------------------------------------------------------------------

void leereTreffer() { treffer().leeren(); }

int32_t registriere(int32_t x, int32_t y, int32_t zelle, int32_t satz, int32_t klasse, int r)
{
    return treffer().registriere(x, y, zelle, satz, klasse, r);
}

} // namespace enc

int32_t encgetidx(int32_t x, int32_t y)
{
    return enc::treffer().idx(x, y);
}

QString encgethint(int32_t x, int32_t y)
{
    // Index 0 means no object was registered at that point, so there is no hint.
    const int32_t n = encgetidx(x, y);
    if (n == 0) return QString();
    return encgetklasse(enc::treffer().objekt(n).klasse);
}

int32_t encgetsatz(int32_t n, int32_t& zelle, int32_t& satz)
{
    // Out of range, both outputs are cleared and 0 is returned; otherwise zelle and satz come back
    // through the references and the result is the object's vorher field.
    if (n < 0 || n > 65535) {
        zelle = satz = 0;
        return 0;
    }
    const EncObjekt& o = enc::treffer().objekt(n);
    zelle = o.zelle;
    satz = o.satz;
    return o.vorher;
}

QString encgetdatei(int32_t zelle)
{
    // An unknown cell index gives an empty name, so the path becomes EncOrdner + "/Punkte.dat".
    const QByteArray name = zelle >= 0 && zelle < EncZellenAnzahl ? enc::zellwahl().Zellenliste[std::size_t(zelle)] : QByteArray();
    return platform::ordner().EncOrdner + platform::fromCp1252(name) + "/Punkte.dat";
}

// --- Depth probe ----------------------------------------------------------------

namespace {

// Maps a position in 1e-7 degrees onto the 61×61 probe picture, with the probe position at pixel
// (30,30) and 50000 pixels per degree. x is scaled by CosFaktor and y grows southward. For
// example, 2000 units north of the probe gives y = 30 − 10 = 20. Clamping keeps far or non-finite
// values inside int32_t.
void probepunkt(int32_t lat, int32_t lon, int32_t& x, int32_t& y)
{
    const enc::TEncTiefenprobe& probe = enc::tiefenprobe();
    const double fx = std::nearbyint((double(lon) / 10000000.0 - probe.Laenge) * Karte.CosFaktor * 50000.0) + 30;
    const double fy = 30 - std::nearbyint((double(lat) / 10000000.0 - probe.Breite) * 50000.0);
    auto grenze = [](double v) { return int32_t(std::isfinite(v) ? std::clamp(v, -32010.0, 32010.0) : 32010.0); };
    x = grenze(fx);
    y = grenze(fy);
}

// A header record starts a new area and carries its scale limit in c. Corner records collect
// points, and an end record fills the polygon in the colour given by its c, the depth, when the
// area reaches the probe window.
void probeflaechen(Canvas& c, const QByteArray& name, int datei)
{
    const char* f = datei == 1 ? "/Flaechen1.dat" : datei == 2 ? "/Flaechen2.dat" : "/Flaechen.dat";
    enc::Vektorleser l(platform::ordner().EncOrdner + platform::fromCp1252(name) + QLatin1String(f));
    if (!l.offen()) return;
    QVector<QPoint> p;
    p.reserve(1024);
    int32_t letzteArt = 0;
    double grenze = EncImmer;
    bool innen = false;
    int32_t minX = 61, maxX = 0, minY = 61, maxY = 0;
    while (const char* r = l.naechster()) {
        // The separator record itself is read, and the loop stops on the next pass.
        if (letzteArt >= EncTrennerBasis) break;
        const TEncVektorSatz s = TEncVektorSatz::lesen(r);
        letzteArt = s.art;
        if (s.art == EncKopf) {
            grenze = s.c;
            p.clear();
            innen = false;
            minX = minY = 61;
            maxX = maxY = 0;
            continue;
        }
        // Areas whose limit is below the current scale denominator are skipped up to the next
        // header.
        if (grenze < Karte.Masstabnenner) continue;
        if (s.art == EncEckpunkt) {
            int32_t x = 0, y = 0;
            probepunkt(s.a, s.b, x, y);
            if (!innen) {
                if (x > 0 && x < 61 && y > 0 && y < 61) {
                    innen = true;
                } else {
                    minX = std::min(minX, x);
                    maxX = std::max(maxX, x);
                    minY = std::min(minY, y);
                    maxY = std::max(maxY, y);
                    // Points all outside can still cover the window when they lie on both sides,
                    // e.g. minX −5 and maxX 70.
                    innen = (minX < 0 && maxX > 61) || (minY < 0 && maxY > 61);
                }
            }
            // At most 119999 points are kept; later ones overwrite the last.
            if (p.size() < 119999)
                p.append(QPoint(x, y));
            else
                p.last() = QPoint(x, y);
            continue;
        }
        if (s.art != EncEnde || !innen) continue;
        // A drying area keeps depth 0: the picture holds no negative values.
        const platform::TColor wert = platform::TColor(std::clamp<int32_t>(s.c, 0, 0xFFFFFF));
        c.brush().style = platform::BrushStyle::Solid;
        c.brush().color = wert;
        c.pen().color = wert;
        if (!p.isEmpty()) p.removeLast();
        c.polygon(p);
    }
}

} // namespace

// Must run before encgettiefe. It stores the probe position, takes the last catalog cell whose
// bounds enclose the whole 61×61 window, paints the picture white and draws that cell's areas onto
// it.
void encmaketiefe(double breite, double laenge)
{
    enc::tiefenprobe().Breite = breite;
    enc::tiefenprobe().Laenge = laenge;
    // If no cell matches, "XXX" stays; its third byte 'X' selects the plain Flaechen.dat branch.
    QByteArray gewaehlt = "XXX";
    {
        enc::Satzleser<256, 64> katalog(platform::ordner().EncOrdner + "Catalog.dat");
        if (!katalog.offen()) return;
        while (const char* r = katalog.naechster()) {
            TCatalogSatz s;
            std::memcpy(s.b.data(), r, 256);
            int32_t xw = 0, ys = 0, xe = 0, yn = 0;
            probepunkt(s.sued(), s.west(), xw, ys);
            probepunkt(s.nord(), s.ost(), xe, yn);
            // West edge left of the window, east edge right, south below, north above; later
            // matches replace earlier ones.
            if (xw < 0 && xe > 61 && ys > 61 && yn < 0) gewaehlt = s.name();
        }
    }
    Canvas c(enc::tiefenprobe().bild);
    c.brush().style = platform::BrushStyle::Solid;
    c.brush().color = platform::clWhite;
    c.pen() = platform::Pen{};
    // Where no area is drawn the centre stays white, and encgettiefe then returns the white value.
    c.rectangle(0, 0, 61, 61);
    const char z = gewaehlt.size() > 2 ? gewaehlt[2] : '\0';
    // Flaechen2 is drawn after Flaechen1, so its areas cover those beneath.
    if (z == 'B' || (z >= '5' && z <= '7')) {
        probeflaechen(c, gewaehlt, 1);
        probeflaechen(c, gewaehlt, 2);
    } else {
        probeflaechen(c, gewaehlt, 0);
    }
}

int32_t encgettiefe()
{
    Canvas c(enc::tiefenprobe().bild);
    // The depth is the colour of the centre pixel, low 24 bits only.
    return int32_t(c.pixel(30, 30) & 0xFFFFFF);
}

