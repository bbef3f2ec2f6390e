#pragma once
// Shared fixture of the chart drawing tests: a fresh chart cache folder, a
// plain view (equirectangular at the equator, so one degree is PixelProGrad
// pixels both ways) and writers for small hand-made caches.
#include "enc/enckern.h"
#include "enc/encimport.h"
#include "enc/encsaetze.h"
#include "enc/encvektordatei.h"
#include "enc/enczeichnen.h"
#include "mapview/einstellungen.h"
#include "mapview/kartenzustand.h"
#include "platform/canvas.h"
#include "platform/ordner.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace encbild {

// The real NOAA cell of the shared test data.
inline constexpr const char* Testzelle = "s57/US4MD81M/US4MD81M.000";

// Converts a cell of the shared test data into a fresh chart cache folder,
// which becomes the program's chart folder; nullptr (nothing converted) when
// the shared test data are absent. The caller deletes the folder.
inline QTemporaryDir* konvertiereInNeuenCache(const QString& zelle)
{
    if (!QFileInfo::exists(zelle))
        return nullptr;
    auto* ordner = new QTemporaryDir;
    platform::ordner().EncOrdner = ordner->path() + "/Enc_data/";
    QDir().mkpath(platform::ordner().EncOrdner);
    enc::importzustand().Sammelimport = 0;
    encload(zelle);
    return ordner;
}

using platform::rgb;

// 1e-7 degree.
inline int32_t g7(double grad) { return int32_t(grad * 1e7 + (grad < 0 ? -0.5 : 0.5)); }

struct Punkt {
    double lat, lon;
};

class EncBildTest : public ::testing::Test {
protected:
    QTemporaryDir tmp;
    QString cache;
    QImage bild{800, 600, QImage::Format_RGB32};
    platform::Canvas c{bild};

    void SetUp() override
    {
        cache = tmp.path() + "/Enc_data/";
        QDir().mkpath(cache);
        platform::ordner().EncOrdner = cache;
        Einst.S57Cat = 1;
        Einst.Savedepth = 0;
        // 1:100,000 -> 4,000 pixels per degree, centre (0, 0) at pixel (400, 300).
        ansicht(0, 0, 20);
        encsetfarben(true);
        encsettext(true);
        encsetlicht(true);
        encsetttw(false);
        encsetzellfilter(true, true, true, true, true, true, true);
        bild.fill(Qt::white);
    }
    void ansicht(double lat, double lon, int masstab, int breite = 800, int hoehe = 600)
    {
        Karte.KartenXMax = breite - 1;
        Karte.KartenYMax = hoehe - 1;
        Karte.KartenMitteX = breite / 2;
        Karte.KartenMitteY = hoehe / 2;
        Karte.Hochwert = lat;
        Karte.Rechtswert = lon;
        Karte.Masstab = masstab;
        Karte.Projektion = 1;
        Karte.KursOben = 0;
        Karte.Drehwinkel = 0;
        Karte.Exportmodus = 0;
        setprojektion();
    }
    // Pixel of a position in the current view.
    static QPoint pixel(double lat, double lon)
    {
        int32_t x = 0, y = 0;
        geotopixel(lat, lon, x, y);
        return {x, y};
    }
    // Position of a pixel offset from the centre (0, 0) at 1:100,000.
    static Punkt bei(int dx, int dy) { return {-dy / Karte.PixelProGrad, dx / Karte.PixelProGrad}; }

    void schreibe(const QString& rel, const QByteArray& daten)
    {
        QDir().mkpath(QFileInfo(cache + rel).path());
        QFile f(cache + rel);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(daten);
        // The redraw keeps the files it has read and knows them again by
        // inode, size and times; a file rewritten in place within the same
        // clock tick (as here, never by the program) looks unchanged.
        enc::vektordateienVergessen();
    }
    static QByteArray katalogsatz(const QByteArray& name, double s, double w, double n, double o, int32_t band = 3)
    {
        TCatalogSatz k;
        k.setName(name);
        k.setGrenzen(g7(s), g7(w), g7(n), g7(o));
        k.setKernelDatum(EncKernelDatumWert);
        k.setBand(band);
        return QByteArray(k.b.data(), 256);
    }
    static void flaeche(QByteArray& d, uint16_t klasse, uint8_t schluessel, const std::vector<Punkt>& pkt,
                        int32_t wert = 65535, uint8_t flag = 0, int32_t grenze = EncImmer)
    {
        TEncVektorSatz::kopf(klasse, schluessel, flag, 1, grenze).anhaengen(d);
        for (const Punkt& p : pkt) TEncVektorSatz{EncEckpunkt, g7(p.lat), g7(p.lon), 0}.anhaengen(d);
        // closing vertex, as the import writes it
        TEncVektorSatz{EncEckpunkt, g7(pkt.front().lat), g7(pkt.front().lon), 0}.anhaengen(d);
        TEncVektorSatz{EncEnde, 0, 0, wert}.anhaengen(d);
    }
    static void linie(QByteArray& d, uint16_t klasse, uint8_t wert, const std::vector<Punkt>& pkt, int32_t grenze = EncImmer)
    {
        TEncVektorSatz::kopf(klasse, wert, 0, 1, grenze).anhaengen(d);
        for (std::size_t i = 0; i + 1 < pkt.size(); ++i)
            TEncVektorSatz{EncEckpunkt, g7(pkt[i].lat), g7(pkt[i].lon), wert}.anhaengen(d);
        TEncVektorSatz{EncEnde, g7(pkt.back().lat), g7(pkt.back().lon), wert}.anhaengen(d);
    }
    static void trenner(QByteArray& d, int32_t code) { TEncVektorSatz{code, 0, 0, 0}.anhaengen(d); }
    // A rectangle around the centre, half sizes in pixels.
    static std::vector<Punkt> rechteck(int hx, int hy, int mx = 0, int my = 0)
    {
        return {bei(mx - hx, my - hy), bei(mx + hx, my - hy), bei(mx + hx, my + hy), bei(mx - hx, my + hy)};
    }
    static TEncPunktSatz objekt(uint16_t klasse, Punkt p, int32_t grenze = EncImmer)
    {
        TEncPunktSatz s;
        s.setCode(EncObjektcode);
        s.setKlasse(klasse);
        s.setMassstab(grenze);
        s.setBreite(g7(p.lat));
        s.setLaenge(g7(p.lon));
        return s;
    }
    static QByteArray punkte(const std::vector<TEncPunktSatz>& s)
    {
        QByteArray d;
        for (const auto& p : s) anhaengen(d, p);
        return d;
    }
    platform::TColor px(QPoint p) const { return c.pixel(p.x(), p.y()); }
    platform::TColor px(int x, int y) const { return c.pixel(x, y); }
    // Number of pixels of colour `f` in a box (inclusive bounds).
    int zaehle(int x1, int y1, int x2, int y2, platform::TColor f) const
    {
        int n = 0;
        for (int x = x1; x <= x2; ++x)
            for (int y = y1; y <= y2; ++y)
                if (c.pixel(x, y) == f) ++n;
        return n;
    }
};

} // namespace encbild
