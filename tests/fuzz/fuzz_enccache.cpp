// libFuzzer target: any bytes as the chart cache of one cell, read the way
// the map reads it: the catalogue (Catalog.dat), the point objects
// (Punkte.dat), lines (Linien.dat), areas (Flaechen*.dat) and soundings
// (Punkte3d.dat), drawn by every pass onto an offscreen picture, then the hit
// grid, the depth probe and the catalogue rebuild of a folder import.
//
// Input: byte 0 picks the view (scale, polar view, category, night palette,
// export, the cell's name); bytes 1-4 give the sizes of the catalogue, point,
// line and area parts (in units of 32, 32, 16 and 16 bytes); the rest is the
// sounding file. The catalogue part follows one valid record of the cell.
#include "enc/enckern.h"
#include "enc/encimport.h"
#include "enc/encsaetze.h"
#include "enc/enczeichnen.h"
#include "mapview/einstellungen.h"
#include "mapview/kartenzustand.h"
#include "platform/canvas.h"
#include "platform/ordner.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>

namespace {

QTemporaryDir* ordner = nullptr;

void schreibe(const QString& pfad, const QByteArray& daten)
{
    QDir().mkpath(pfad.left(pfad.lastIndexOf('/')));
    QFile f(pfad);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(daten);
}

int32_t g7(double grad) { return int32_t(grad * 1e7); }

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    new QGuiApplication(*argc, *argv);
    ordner = new QTemporaryDir;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 5)
        return 0;
    const uint8_t wahl = data[0];
    const QString cache = ordner->path() + "/Enc_data/";
    QDir(cache).removeRecursively();
    QDir().mkpath(cache);
    platform::ordner().EncOrdner = cache;

    const QByteArray zelle = (wahl & 0x80) ? "XX5FUZZ1" : "XX3FUZZ1";
    const qsizetype teile[4] = {qsizetype(data[1]) * 32, qsizetype(data[2]) * 32, qsizetype(data[3]) * 16,
                                qsizetype(data[4]) * 16};
    QByteArray rest(reinterpret_cast<const char*>(data + 5), qsizetype(size - 5));
    auto nimm = [&rest](qsizetype n) {
        const QByteArray t = rest.left(n);
        rest.remove(0, t.size());
        return t;
    };
    TCatalogSatz k;
    k.setName(zelle);
    k.setGrenzen(g7(-0.05), g7(-0.1), g7(0.05), g7(0.1));
    k.setKernelDatum(EncKernelDatumWert);
    k.setBand(3);
    schreibe(cache + "Catalog.dat", QByteArray(k.b.data(), 256) + nimm(teile[0]));
    const QString zellordner = cache + QString::fromLatin1(zelle) + "/";
    schreibe(zellordner + "Punkte.dat", nimm(teile[1]));
    schreibe(zellordner + "Linien.dat", nimm(teile[2]));
    const QByteArray flaechen = nimm(teile[3]);
    for (const char* n : {"Flaechen.dat", "Flaechen1.dat", "Flaechen2.dat", "Flaechen3.dat"})
        schreibe(zellordner + n, flaechen);
    schreibe(zellordner + "Punkte3d.dat", rest);

    // the view: 800 x 600 around (0, 0), or near the pole
    static const int masstaebe[4] = {20, 10, 25, 5};
    Karte.KartenXMax = 799;
    Karte.KartenYMax = 599;
    Karte.KartenMitteX = 400;
    Karte.KartenMitteY = 300;
    Karte.Hochwert = (wahl & 0x08) ? 85 : 0;
    Karte.Rechtswert = 0;
    Karte.Masstab = masstaebe[(wahl >> 4) & 3];
    Karte.Projektion = 1;
    Karte.KursOben = 0;
    Karte.Drehwinkel = 0;
    Karte.Exportmodus = (wahl & 0x40) ? 2 : 0;
    setprojektion();
    Einst.S57Cat = 1;
    encsetfarben(!(wahl & 0x04));
    encsettext(true);
    encsetlicht(true);
    encsetttw(wahl & 0x01);
    encsetzellfilter(true, true, true, true, true, true, true);

    QImage bild(800, 600, QImage::Format_RGB32);
    bild.fill(Qt::white);
    platform::Canvas c(bild);
    const int32_t kat = 1 + (wahl & 3) % 3;
    encmakecat();
    if (enc::zellwahl().Listenende < 0) {
        // the cell always takes part, whatever the catalogue says
        enc::zellwahl().Listenende = 0;
        enc::zellwahl().Zellenliste[0] = zelle;
    }
    encbasiseintrag(c, kat);
    encbasiseintraghafen(c, kat);
    encflaechen1eintrag(c, kat);
    encflaechen3eintrag(c, kat);
    enclinieneintrag(c, kat);
    encpunkteeintrag(c, kat);
    enctiefeneintrag(c);
    for (int32_t i = 0; i <= enc::zellwahl().Listenende && i < 4; ++i) {
        encdrawlinien(enc::zellwahl().Zellenliste[std::size_t(i)], c, kat);
        encdrawpunkte(c, i, kat);
        encdrawtiefen(c, i);
    }

    // hover and click on what was drawn
    for (int y = 0; y < 600; y += 37)
        for (int x = 0; x < 800; x += 41) {
            (void)encgetidx(x, y);
            (void)encgethint(x, y);
        }
    for (int32_t n = 0; n <= enc::treffer().Objektzahl + 1 && n < 64; ++n) {
        int32_t z = 0, s = 0;
        encgetsatz(n, z, s);
        (void)encgetdatei(z);
    }
    encmaketiefe(0, 0);
    (void)encgettiefe();
    encmaketiefe(0.01, -0.02);
    (void)encgettiefe();

    // a folder import without cells merges the catalogue it finds
    QDir().mkpath(ordner->path() + "/leer");
    encloadall(ordner->path() + "/leer/x.000");
    encmakecat();
    return 0;
}
