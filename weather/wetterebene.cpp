#include "weather/wetterebene.h"

#include "mapview/einstellungen.h"
#include "mapview/kartenzustand.h"
#include "mapview/objektregister.h"
#include "platform/canvas.h"
#include "platform/cp1252.h"
#include "weather/kalender.h"
#include "weather/synop.h"
#include "weather/wetterdateien.h"

#include <QFile>

namespace weather {

TStationsmaler Stationsmaler;

bool imRand(int32_t x, int32_t y)
{
    return x > 5 && x < Karte.KartenXMax - 5 && y > 5 && y < Karte.KartenYMax - 5;
}

void registriereMetar(int32_t x, int32_t y, int32_t i, const QByteArray& text)
{
    const QByteArray t = bisGleichheitszeichen(text);
    Objektregister.registriereObjekt('X', i, x, y, 7, platform::fromCp1252(t.endsWith('=') ? t : QByteArray()));
}

void registriereSynop(int32_t x, int32_t y, int32_t i, const QByteArray& satz)
{
    Objektregister.registriereObjekt('W', i, x, y, 11, platform::fromCp1252(synopHinweis(satz)));
}

namespace {

// The circle around a station: the ellipse in the box (x-5, y-5)..(x+6, y+6).
void stationskreis(Leinwand& c, int32_t x, int32_t y) { c.ellipse(x - 5, y - 5, x + 6, y + 6); }

// Reads the index file record by record and calls `zeichne` for every
// station inside the border whose report record the report file holds.
template <typename F>
void zeichneStationen(const QString& idxName, const QString& wetName, int groesse, F zeichne)
{
    QFile idx(wetterdatei(idxName));
    if (!idx.open(QIODevice::ReadOnly))
        return;
    QFile wet(wetterdatei(wetName));
    if (!wet.open(QIODevice::ReadOnly))
        return;
    TWetterIndexSatz s;
    for (int32_t i = 0; leseNaechstenIndexSatz(idx, s); ++i) {
        int32_t x, y;
        geotopixel(s.breiteGrad(), s.laengeGrad(), x, y);
        if (!imRand(x, y))
            continue;
        QByteArray satz;
        if (leseSatzAn(wet, i, groesse, satz))
            zeichne(x, y, i, satz);
    }
}

} // namespace
} // namespace weather

void zeichnemetar(Leinwand& c, int32_t x, int32_t y, int32_t i, const QByteArray& text)
{
    c.pen().color = text.startsWith('S') ? Farben.FarbeRot : Farben.FarbeBlau;
    weather::stationskreis(c, x, y);
    weather::registriereMetar(x, y, i, text);
}

void zeichnestation(Leinwand& c, int32_t x, int32_t y, int32_t i, const QByteArray& satz)
{
    c.pen().color = Farben.FarbeBlau;
    c.brush().style = platform::BrushStyle::Clear;
    weather::stationskreis(c, x, y);
    weather::registriereSynop(x, y, i, satz);
}

void zeichnewetter(Leinwand& c)
{
    using namespace weather;
    const QByteArray zeit = synopZeittext(KalenderDatum, KalenderZeit);

    if (metarAktuell(wetterdatei("Metar.wet"))) {
        c.brush().style = platform::BrushStyle::Clear;
        c.pen().width = 1;
        zeichneStationen("Metar.idx", "Metar.wet", MetarSatzGroesse,
                         [&](int32_t x, int32_t y, int32_t i, const QByteArray& satz) {
                             Stationsmaler.metar(c, x, y, i, metarText(satz));
                         });
    }

    c.pen().width = 1;
    const QString name = "Synop_" + QString::fromLatin1(zeit);
    zeichneStationen(name + ".idx", name + ".wet", SynopSatzGroesse,
                     [&](int32_t x, int32_t y, int32_t i, const QByteArray& satz) {
                         Stationsmaler.synop(c, x, y, i, satz);
                     });
    c.pen().width = 1;
}
