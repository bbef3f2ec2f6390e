#include "osm/osmtreffer.h"

#include "mapview/kartenzustand.h"
#include "osm/osmtext.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace osm {

namespace {

struct TrefferPuffer {
    TTrefferraster raster;
    // the entries below the counter, made as the redraw reaches them (the
    // room stays for the next redraw); one not made reads as empty
    std::vector<TOsmTreffer> liste;
    std::vector<QByteArray> hinweise;
    int32_t zaehler = 1;

    void eintragen(int32_t satz, int32_t vorher, const QByteArray& text)
    {
        const auto i = std::size_t(zaehler);
        if (liste.size() <= i) {
            liste.resize(i + 1);
            hinweise.resize(i + 1);
        }
        liste[i] = {satz, vorher};
        hinweise[i] = text.left(63);
        ++zaehler;
    }
};

TrefferPuffer& puffer()
{
    static TrefferPuffer p;
    return p;
}

// Every stamp lies well inside the picture, and only the screen redraw stamps.
bool stempelErlaubt(int32_t x, int32_t y)
{
    return x > 10 && x < Karte.KartenXMax - 10 && y > 10 && y < Karte.KartenYMax - 10 && Karte.Exportmodus == 0;
}

void stempel(int32_t x, int32_t y, int r, uint16_t wert)
{
    puffer().raster.stempel(x, y, r, wert);
}

bool leseBereich(int32_t x, int32_t y)
{
    return x >= 6 && x <= 1914 && y >= 6 && y <= 1074;
}

} // namespace

void treffercleanup()
{
    auto& p = puffer();
    p.raster.leeren();
    p.liste.clear();
    p.hinweise.clear();
    p.zaehler = 1;
}

int32_t osmtrefferzaehler()
{
    return puffer().zaehler;
}

uint16_t osmtrefferzelle(int32_t x, int32_t y)
{
    return puffer().raster.zelle(x, y);
}

void osmpunkttreffer(int32_t x, int32_t y, int32_t satz, const QByteArray& text)
{
    auto& p = puffer();
    if (!stempelErlaubt(x, y) || p.zaehler > PunktGrenze)
        return;
    const int32_t vorher = osmtrefferzelle(x, y);
    stempel(x, y, 3, uint16_t(p.zaehler));
    p.eintragen(satz, vorher, text);
}

void osmlinientreffer(int32_t x, int32_t y)
{
    auto& p = puffer();
    if (!stempelErlaubt(x, y) || p.zaehler > LinienGrenze)
        return;
    stempel(x, y, p.raster.zelle(x, y) == 0 ? 5 : 2, uint16_t(p.zaehler));
}

void osmlinientreffer(const QPoint* punkte, qsizetype zahl)
{
    auto& p = puffer();
    if (p.zaehler > LinienGrenze)
        return;
    const uint16_t wert = uint16_t(p.zaehler);
    // The last square stamped here: a vertex inside it, at least two cells
    // from its edge, finds its own cell stamped and would stamp the small
    // square, which lies within that one and so already holds the entry.
    int32_t qx = 0, qy = 0, qr = -1;
    constexpr qsizetype Voraus = 4; // the raster cell of a vertex a few on is fetched ahead
    for (qsizetype i = 0; i < zahl; ++i) {
        if (i + Voraus < zahl) {
            const QPoint v = punkte[i + Voraus];
            if (const uint16_t* z = p.raster.adresse(v.x(), v.y()))
                __builtin_prefetch(z);
        }
        const int32_t x = punkte[i].x(), y = punkte[i].y();
        if (!stempelErlaubt(x, y))
            continue;
        const bool imRaster = x < TrefferBreite && y < TrefferHoehe;
        if (imRaster && qr >= 2 && std::abs(x - qx) <= qr - 2 && std::abs(y - qy) <= qr - 2)
            continue;
        const int r = p.raster.zelle(x, y) == 0 ? 5 : 2;
        p.raster.stempel(x, y, r, wert);
        qx = x;
        qy = y;
        qr = r;
    }
}

void osmtreffereintrag(int32_t satz, const QByteArray& text)
{
    auto& p = puffer();
    if (p.zaehler >= 32768)
        return;
    p.eintragen(satz, 0, text);
}

void osmrahmentreffer(int32_t x, int32_t y)
{
    auto& p = puffer();
    if (!stempelErlaubt(x, y) || p.zaehler > LinienGrenze)
        return;
    stempel(x, y, 5, uint16_t(p.zaehler));
}

int32_t osmgetidx(int32_t x, int32_t y)
{
    if (!leseBereich(x, y))
        return 0;
    return osmtrefferzelle(x, y);
}

QString osmgethint(int32_t x, int32_t y)
{
    if (!leseBereich(x, y))
        return QString();
    const std::vector<QByteArray>& h = puffer().hinweise;
    const std::size_t i = osmtrefferzelle(x, y);
    return decodexmltext(i < h.size() ? h[i] : QByteArray());
}

void osmgetsatz(int32_t idx, int32_t& satz, int32_t& vorher)
{
    const std::vector<TOsmTreffer>& l = puffer().liste;
    if (idx < 0 || std::size_t(idx) >= l.size()) {
        satz = vorher = 0;
        return;
    }
    satz = l[size_t(idx)].Satz;
    vorher = l[size_t(idx)].Vorher;
}

void osmteilsichtbar(TOsmSichtbar& s, int32_t x, int32_t y)
{
    if (s.sichtbar)
        return;
    if (x > 10 && x < Karte.KartenXMax - 10 && y > 10 && y < Karte.KartenYMax - 10) {
        s.sichtbar = true;
        return;
    }
    if (x < 0)
        s.links = true;
    if (x > Karte.KartenXMax)
        s.rechts = true;
    if (y < 0)
        s.oben = true;
    if (y > Karte.KartenYMax)
        s.unten = true;
    s.sichtbar = (s.oben && s.unten) || (s.links && s.rechts);
}

} // namespace osm
