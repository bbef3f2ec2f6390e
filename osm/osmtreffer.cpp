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
    std::vector<TOsmTreffer> liste = std::vector<TOsmTreffer>(TrefferAnzahl);
    std::vector<QByteArray> hinweise = std::vector<QByteArray>(TrefferAnzahl);
    int32_t zaehler = 1;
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
    // Entries are only ever written at the counter: those up to it are all there is to empty.
    const size_t benutzt = std::min(size_t(std::max(p.zaehler, 0)) + 1, p.liste.size());
    std::fill(p.liste.begin(), p.liste.begin() + qsizetype(benutzt), TOsmTreffer());
    for (size_t i = 0; i < benutzt; ++i)
        p.hinweise[i].clear();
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
    p.liste[size_t(p.zaehler)] = {satz, vorher};
    p.hinweise[size_t(p.zaehler)] = text.left(63);
    ++p.zaehler;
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
    p.liste[size_t(p.zaehler)] = {satz, 0};
    p.hinweise[size_t(p.zaehler)] = text.left(63);
    ++p.zaehler;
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
    return decodexmltext(puffer().hinweise[osmtrefferzelle(x, y)]);
}

void osmgetsatz(int32_t idx, int32_t& satz, int32_t& vorher)
{
    if (idx < 0 || idx >= TrefferAnzahl) {
        satz = vorher = 0;
        return;
    }
    satz = puffer().liste[size_t(idx)].Satz;
    vorher = puffer().liste[size_t(idx)].Vorher;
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
