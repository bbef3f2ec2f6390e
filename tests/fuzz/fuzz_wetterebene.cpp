// libFuzzer target: any bytes as the files of the weather folder, read the
// way the map and the report window read them: the METAR, SYNOP and TAF
// index and report files drawn as the station layer, the report window's
// texts of the stations (with the station lists), and a current and a wind
// grid drawn as their layers and read as the grid-point series.
//
// Input: byte 0 picks the view; bytes 1-6 give the sizes of the METAR index,
// METAR reports, SYNOP index, SYNOP reports, TAF index and TAF reports (in
// units of 8, 32, 8, 32, 8 and 64 bytes); byte 7 times 8 is the size of the
// station lists; the rest is the grid file.
#include "mapview/einstellungen.h"
#include "mapview/kartenzustand.h"
#include "platform/canvas.h"
#include "platform/ordner.h"
#include "weather/gitter.h"
#include "weather/gitterdatei.h"
#include "weather/kalender.h"
#include "weather/wetterdateien.h"
#include "weather/wetterebene.h"
#include "weather/wettertexte.h"

#include <QDate>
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
    QFile f(pfad);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(daten);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    new QGuiApplication(*argc, *argv);
    ordner = new QTemporaryDir;
    platform::ordner().Wetterordner = ordner->path() + "/";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 8)
        return 0;
    const uint8_t wahl = data[0];
    QByteArray rest(reinterpret_cast<const char*>(data + 8), qsizetype(size - 8));
    auto nimm = [&rest](qsizetype n) {
        const QByteArray t = rest.left(n);
        rest.remove(0, t.size());
        return t;
    };
    const int einheit[8] = {0, 8, 32, 8, 32, 8, 64, 8};
    QByteArray teil[8];
    for (int i = 1; i < 8; ++i)
        teil[i] = nimm(qsizetype(data[i]) * einheit[i]);

    KalenderDatum = 20240315;
    KalenderZeit = 1200;
    using namespace weather;
    schreibe(wetterdatei("Metar.idx"), teil[1]);
    schreibe(wetterdatei("Metar.wet"), teil[2]);
    schreibe(wetterdatei(synopDateiname(KalenderDatum, KalenderZeit, ".idx")), teil[3]);
    schreibe(wetterdatei(synopDateiname(KalenderDatum, KalenderZeit, ".wet")), teil[4]);
    schreibe(wetterdatei("Taf.idx"), teil[5]);
    schreibe(wetterdatei("Taf.wet"), teil[6]);
    schreibe(wetterdatei("Synopstationen.txt"), teil[7]);
    schreibe(wetterdatei("Metarstationen.txt"), teil[7]);
    for (int art : {GridArtStrom, GridArtWind})
        schreibe(platform::ordner().Wetterordner + gridDateiname(art, 1, KalenderDatum, KalenderZeit), rest);

    static const int masstaebe[4] = {10, 5, 14, 2};
    Karte = TKartenZustand();
    Karte.Hochwert = (wahl & 0x08) ? 54.05 : 0;
    Karte.Rechtswert = (wahl & 0x08) ? 11.95 : 0;
    Karte.Masstab = masstaebe[(wahl >> 4) & 3];
    Karte.Projektion = (wahl & 0x40) ? 1 : 0;
    Karte.KursOben = 0;
    Karte.KartenXMax = 799;
    Karte.KartenYMax = 599;
    Karte.KartenMitteX = 400;
    Karte.KartenMitteY = 300;
    setprojektion();

    QImage bild(800, 600, QImage::Format_RGB32);
    bild.fill(Qt::white);
    {
        platform::Canvas c(bild);
        zeichnewetter(c);
        zeichnestrom(c);
        zeichnewind(c);
    }
    // the report window of the first stations
    for (int32_t i = -1; i < 4; ++i) {
        const TWetteranzeige s = synopAnzeige(i, KalenderDatum, KalenderZeit);
        const TWetteranzeige m = metarAnzeige(i);
        (void)s;
        (void)m;
    }
    (void)getsynopstation(teil[7].left(5));
    (void)getmetarstation(teil[7].left(4));
    (void)getsynopstation("10147");
    // the grid-point window
    const QDate heute(2024, 3, 15);
    for (int art : {GridArtStrom, GridArtWind})
        for (int32_t s : {0, 1, wahl & 15})
            (void)gridReihe(art + 1000, s, wahl >> 4, heute, KalenderDatum, KalenderZeit);
    return 0;
}
