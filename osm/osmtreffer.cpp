#include "osm/osmtreffer.h"

#include "mapview/kartenzustand.h"
#include "osm/osmtext.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace osm {

namespace {

struct TrefferPuffer {
    std::vector<uint16_t> raster = std::vector<uint16_t>(size_t(TrefferBreite) * TrefferHoehe, 0);
    std::vector<TOsmTreffer> liste = std::vector<TOsmTreffer>(TrefferAnzahl);
    std::vector<QByteArray> hinweise = std::vector<QByteArray>(TrefferAnzahl);
    int32_t zaehler = 1;
    int32_t spalteMin = TrefferBreite, spalteMax = -1; // raster columns stamped since the last clean-up
    // and in each of them the rows
    std::vector<int16_t> zeileMin = std::vector<int16_t>(TrefferBreite, int16_t(TrefferHoehe));
    std::vector<int16_t> zeileMax = std::vector<int16_t>(TrefferBreite, int16_t(-1));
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
    auto& p = puffer();
    const int32_t i0 = std::max(x - r, 0), i1 = std::min(x + r, TrefferBreite - 1);
    const int32_t j0 = std::max(y - r, 0), j1 = std::min(y + r, TrefferHoehe - 1);
    if (i0 > i1 || j0 > j1)
        return;
    for (int32_t i = i0; i <= i1; ++i) {
        uint16_t* const spalte = p.raster.data() + size_t(i) * TrefferHoehe;
        std::fill(spalte + j0, spalte + j1 + 1, wert);
        p.zeileMin[size_t(i)] = std::min(p.zeileMin[size_t(i)], int16_t(j0));
        p.zeileMax[size_t(i)] = std::max(p.zeileMax[size_t(i)], int16_t(j1));
    }
    p.spalteMin = std::min(p.spalteMin, i0);
    p.spalteMax = std::max(p.spalteMax, i1);
}

bool leseBereich(int32_t x, int32_t y)
{
    return x >= 6 && x <= 1914 && y >= 6 && y <= 1074;
}

} // namespace

void treffercleanup()
{
    auto& p = puffer();
    // Only what was written since the last clean-up: the stamped rows of the stamped columns,
    // and the entries below the counter (entries are only ever written at it).
    for (int32_t i = p.spalteMin; i <= p.spalteMax; ++i) {
        const int16_t j0 = p.zeileMin[size_t(i)], j1 = p.zeileMax[size_t(i)];
        if (j0 <= j1) {
            uint16_t* const spalte = p.raster.data() + size_t(i) * TrefferHoehe;
            std::fill(spalte + j0, spalte + j1 + 1, uint16_t(0));
        }
        p.zeileMin[size_t(i)] = int16_t(TrefferHoehe);
        p.zeileMax[size_t(i)] = -1;
    }
    p.spalteMin = TrefferBreite;
    p.spalteMax = -1;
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
    if (x < 0 || x >= TrefferBreite || y < 0 || y >= TrefferHoehe)
        return 0;
    return puffer().raster[size_t(x) * TrefferHoehe + size_t(y)];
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
    const bool frei = x >= TrefferBreite || y >= TrefferHoehe || p.raster[size_t(x) * TrefferHoehe + size_t(y)] == 0;
    stempel(x, y, frei ? 5 : 2, uint16_t(p.zaehler));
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
            if (v.x() >= 0 && v.x() < TrefferBreite && v.y() >= 0 && v.y() < TrefferHoehe)
                __builtin_prefetch(p.raster.data() + size_t(v.x()) * TrefferHoehe + size_t(v.y()));
        }
        const int32_t x = punkte[i].x(), y = punkte[i].y();
        if (!stempelErlaubt(x, y))
            continue;
        const bool imRaster = x < TrefferBreite && y < TrefferHoehe;
        if (imRaster && qr >= 2 && std::abs(x - qx) <= qr - 2 && std::abs(y - qy) <= qr - 2)
            continue;
        const int r = !imRaster || p.raster[size_t(x) * TrefferHoehe + size_t(y)] == 0 ? 5 : 2;
        stempel(x, y, r, wert);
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
