// The depth probe, the hit grid of the drawn point objects and the display
// switches of the chart.
#include "enc/enczeichnen.h"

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

uint8_t EncTexteAn = 1, EncLichterAn = 1, EncTtwAn = 0;
std::array<uint8_t, 7> EncZellfilter = {1, 1, 1, 1, 1, 1, 1};
int32_t EncObjektzahl = 1;
double EncProbeBreite = 0, EncProbeLaenge = 0;

namespace enc {
void setzeFarbe4(); // enczeichnen.cpp
}

namespace {

std::vector<uint16_t>& raster()
{
    static std::vector<uint16_t> r(std::size_t(EncRasterBreite) * EncRasterHoehe, 0);
    return r;
}

std::vector<EncObjekt>& objektliste()
{
    static std::vector<EncObjekt> l(65536);
    return l;
}

QImage& probebild()
{
    static QImage b = [] {
        QImage i(61, 61, QImage::Format_RGB32);
        i.fill(Qt::white);
        return i;
    }();
    return b;
}

} // namespace

// --- Switches -------------------------------------------------------------------

void encsettext(bool an) { EncTexteAn = an ? 1 : 0; }
void encsetlicht(bool an) { EncLichterAn = an ? 1 : 0; }
void encsetttw(bool an)
{
    EncTtwAn = an ? 1 : 0;
    enc::setzeFarbe4();
}
void encsetzellfilter(bool c, bool e, bool l, bool m, bool r, bool s, bool t)
{
    EncZellfilter = {uint8_t(c), uint8_t(e), uint8_t(l), uint8_t(m), uint8_t(r), uint8_t(s), uint8_t(t)};
}

namespace enc {

bool zellfilterErlaubt(const QByteArray& zelle)
{
    const unsigned char z = zelle.size() > 8 ? 'Z' : zelle.size() > 2 ? static_cast<unsigned char>(zelle[2]) : 0;
    if (z < 'A' || z == 'B') return true;
    switch (z) {
    case 'C': return EncZellfilter[0] != 0;
    case 'E': return EncZellfilter[1] != 0;
    case 'L': return EncZellfilter[2] != 0;
    case 'M': return EncZellfilter[3] != 0;
    case 'R': return EncZellfilter[4] != 0;
    case 'S': return EncZellfilter[5] != 0;
    default: return z > 'S' && EncZellfilter[6] != 0;
    }
}

// --- Hit grid -------------------------------------------------------------------

namespace {
// The squares stamped since the grid was last emptied, so that emptying it
// clears those alone; past a few thousand the whole grid is cleared.
struct Stempel {
    int32_t x, y, r;
};
constexpr std::size_t StempelGrenze = 8192;
std::vector<Stempel>& stempel()
{
    static std::vector<Stempel> s;
    return s;
}
bool g_rasterVoll = true; // unknown content: clear everything
} // namespace

void leereTreffer()
{
    auto& g = raster();
    if (g_rasterVoll) {
        std::fill(g.begin(), g.end(), uint16_t(0));
    } else {
        for (const Stempel& s : stempel())
            for (int32_t i = s.x - s.r; i <= s.x + s.r; ++i)
                std::fill_n(g.begin() + std::ptrdiff_t(std::size_t(i) * EncRasterHoehe + std::size_t(s.y - s.r)),
                            2 * s.r + 1, uint16_t(0));
    }
    stempel().clear();
    g_rasterVoll = false;
    // only entries up to the counter were ever written
    auto& l = objektliste();
    std::fill(l.begin(), l.begin() + std::clamp<int32_t>(EncObjektzahl + 1, 1, int32_t(l.size())), EncObjekt{});
    EncObjektzahl = 1;
}

int32_t registriere(int32_t x, int32_t y, int32_t zelle, int32_t satz, int32_t klasse, int r)
{
    int32_t vorher = 0;
    if (Karte.Exportmodus == 0 && x - r >= 0 && y - r >= 0 && x + r < EncRasterBreite && y + r < EncRasterHoehe) {
        auto& g = raster();
        vorher = g[std::size_t(x) * EncRasterHoehe + std::size_t(y)];
        for (int32_t i = x - r; i <= x + r; ++i)
            for (int32_t j = y - r; j <= y + r; ++j) g[std::size_t(i) * EncRasterHoehe + std::size_t(j)] = uint16_t(EncObjektzahl);
        if (stempel().size() < StempelGrenze) stempel().push_back({x, y, r});
        else g_rasterVoll = true;
    }
    objektliste()[std::size_t(EncObjektzahl)] = {zelle, satz, vorher, klasse};
    if (EncObjektzahl < 65535) ++EncObjektzahl;
    return vorher;
}

} // namespace enc

int32_t encgetidx(int32_t x, int32_t y)
{
    if (x < 0 || x >= EncRasterBreite || y < 0 || y >= EncRasterHoehe) return 0;
    return raster()[std::size_t(x) * EncRasterHoehe + std::size_t(y)];
}

QString encgethint(int32_t x, int32_t y)
{
    const int32_t n = encgetidx(x, y);
    if (n == 0) return QString();
    return encgetklasse(objektliste()[std::size_t(n)].klasse);
}

int32_t encgetsatz(int32_t n, int32_t& zelle, int32_t& satz)
{
    if (n < 0 || n > 65535) {
        zelle = satz = 0;
        return 0;
    }
    const EncObjekt& o = objektliste()[std::size_t(n)];
    zelle = o.zelle;
    satz = o.satz;
    return o.vorher;
}

QString encgetdatei(int32_t zelle)
{
    const QByteArray name = zelle >= 0 && zelle < EncZellenAnzahl ? EncZellenliste[std::size_t(zelle)] : QByteArray();
    return platform::ordner().EncOrdner + platform::fromCp1252(name) + "/Punkte.dat";
}

// --- Depth probe ----------------------------------------------------------------

namespace {

void probepunkt(int32_t lat, int32_t lon, int32_t& x, int32_t& y)
{
    const double fx = std::nearbyint((double(lon) / 10000000.0 - EncProbeLaenge) * Karte.CosFaktor * 50000.0) + 30;
    const double fy = 30 - std::nearbyint((double(lat) / 10000000.0 - EncProbeBreite) * 50000.0);
    auto grenze = [](double v) { return int32_t(std::isfinite(v) ? std::clamp(v, -32010.0, 32010.0) : 32010.0); };
    x = grenze(fx);
    y = grenze(fy);
}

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
                    innen = (minX < 0 && maxX > 61) || (minY < 0 && maxY > 61);
                }
            }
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

void encmaketiefe(double breite, double laenge)
{
    EncProbeBreite = breite;
    EncProbeLaenge = laenge;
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
            if (xw < 0 && xe > 61 && ys > 61 && yn < 0) gewaehlt = s.name();
        }
    }
    Canvas c(probebild());
    c.brush().style = platform::BrushStyle::Solid;
    c.brush().color = platform::clWhite;
    c.pen() = platform::Pen{};
    c.rectangle(0, 0, 61, 61);
    const char z = gewaehlt.size() > 2 ? gewaehlt[2] : '\0';
    if (z == 'B' || (z >= '5' && z <= '7')) {
        probeflaechen(c, gewaehlt, 1);
        probeflaechen(c, gewaehlt, 2);
    } else {
        probeflaechen(c, gewaehlt, 0);
    }
}

int32_t encgettiefe()
{
    Canvas c(probebild());
    return int32_t(c.pixel(30, 30) & 0xFFFFFF);
}

const QImage& enctiefenprobe() { return probebild(); }
