// libFuzzer target: any bytes as the OSM cache files of one converted file,
// read the way the map reads them: the catalogue (Osmcatalog.osx), the
// point, line, area and coastline files, drawn by every pass onto an
// offscreen picture, then hover over the hit buffer and a click that lists
// the object's attributes (Osmattrs.osx) and highlights its way (Osmheli.osx).
//
// Input: byte 0 picks the view; bytes 1-6 give the sizes of the catalogue,
// .osp, .osl, .osa, .osk and attribute parts (in units of 16 bytes); the rest
// is the way file. The catalogue part follows one valid record of the file.
#include "mapview/einstellungen.h"
#include "mapview/kartenzustand.h"
#include "osm/osmaform.h"
#include "osm/osmsatz.h"
#include "osm/osmtreffer.h"
#include "osm/osmzeichnen.h"
#include "platform/canvas.h"
#include "platform/ordner.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>

namespace {

QTemporaryDir* ordner = nullptr;
TOsmaForm* fenster = nullptr;

void schreibe(const QString& pfad, const QByteArray& daten)
{
    QFile f(pfad);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(daten);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    new QApplication(*argc, *argv);
    ordner = new QTemporaryDir;
    platform::ordner().OsmOrdner = ordner->path() + "/";
    fenster = new TOsmaForm;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 7)
        return 0;
    const uint8_t wahl = data[0];
    const QString o = platform::ordner().OsmOrdner;
    QByteArray rest(reinterpret_cast<const char*>(data + 7), qsizetype(size - 7));
    auto nimm = [&rest](qsizetype n) {
        const QByteArray t = rest.left(n);
        rest.remove(0, t.size());
        return t;
    };
    auto teil = [&](int i) { return nimm(qsizetype(data[i]) * 16); };

    osm::TOsmCatalogSatz k;
    k.Name = "f.osx";
    k.Satz = 0;
    k.MinBreite = 437000000;
    k.MaxBreite = 437500000;
    k.MinLaenge = 74000000;
    k.MaxLaenge = 74400000;
    schreibe(o + osm::OsmCatalogDatei, osm::schreibeCatalogSatz(k) + teil(1));
    schreibe(o + "f.osp", teil(2));
    schreibe(o + "f.osl", teil(3));
    schreibe(o + "f.osa", teil(4));
    schreibe(o + "f.osk", teil(5));
    schreibe(o + osm::OsmAttrsDatei, teil(6));
    schreibe(o + osm::OsmHeliDatei, rest);

    static const int masstaebe[4] = {26, 20, 32, 14};
    Karte = TKartenZustand();
    Karte.Hochwert = (wahl & 0x08) ? 43.735 : 43.713;
    Karte.Rechtswert = 7.42;
    Karte.Masstab = masstaebe[(wahl >> 4) & 3];
    Karte.Projektion = (wahl & 0x40) ? 1 : 0;
    Karte.KursOben = (wahl & 0x80) ? 1 : 0;
    Karte.KartenXMax = 799;
    Karte.KartenYMax = 599;
    Karte.KartenMitteX = 400;
    Karte.KartenMitteY = 300;
    setprojektion();
    Ebenen.OsmVorhanden = 1;
    Ebenen.OsmKategorieAn[0] = 0;
    for (int i = 1; i < 160; ++i)
        Ebenen.OsmKategorieAn[i] = (wahl & 0x04) ? uint8_t(i % 2) : 1;

    QImage bild(800, 600, QImage::Format_RGB32);
    bild.fill(Qt::white);
    {
        platform::Canvas c(bild);
        osm::osmclean();
        osm::osmmakecat();
        osm::osmwassereintrag(c);
        osm::osmareaseintrag(c);
        osm::osmlinieneintrag(c);
        osm::osmpunkteeintrag(c);
        osm::osmrahmeneintrag(c);
    }

    // hover over the picture; a click on the first object found
    int32_t geklickt = 0, kx = 0, ky = 0;
    for (int y = 0; y < 600; y += 29)
        for (int x = 0; x < 800; x += 31) {
            const int32_t idx = osm::osmgetidx(x, y);
            (void)osm::osmgethint(x, y);
            if (idx != 0 && geklickt == 0) {
                geklickt = idx;
                kx = x;
                ky = y;
            }
        }
    fenster->Zielbild = &bild;
    if (geklickt == 0)
        geklickt = 1 + (wahl & 3);
    fenster->osmanzeige(geklickt, kx, ky);
    fenster->osmres();
    fenster->hide();
    osm::osmclean();
    return 0;
}
