/*
 * Draws the weather station layer: zeichnewetter walks the METAR files, only while they are
 * current, and the SYNOP files of the weather time, pairing index record i with report record i.
 * Each station inside the border goes to the painters in Stationsmaler; the default ones draw a
 * circle or a station plot and register the station with Objektregister under its record number,
 * so hover and click can find its report again.
 */
#include "weather/wetterebene.h"

#include "coords/wertetexte.h"
#include "mapview/einstellungen.h"
#include "mapview/kartenzustand.h"
#include "mapview/objektregister.h"
#include "platform/canvas.h"
#include "platform/cp1252.h"
#include "weather/kalender.h"
#include "weather/synop.h"
#include "weather/wetterdateien.h"
#include "weather/wettersymbole.h"

#include <QFile>
#include <cmath>

namespace weather {

TStationsmaler Stationsmaler;

bool imRand(int32_t x, int32_t y)
{
    // The strict comparisons leave out a band at each edge: with KartenXMax 800, x = 5 and x = 795
    // are out, while 6 and 794 are in.
    return x > 5 && x < Karte.KartenXMax - 5 && y > 5 && y < Karte.KartenYMax - 5;
}

void registriereMetar(int32_t x, int32_t y, int32_t i, const QByteArray& text)
{
    const QByteArray t = bisGleichheitszeichen(text);
    // The hover text is set only when the cut text ends with "="; otherwise the station is still
    // registered, with an empty text.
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
    // i counts every index record, also those skipped outside the border, so it stays the record
    // number in the report file and in the registration.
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
    // A text starting with 'S' gets the red pen; the text arrives already cut by metarText.
    c.pen().color = text.startsWith('S') ? Farben.FarbeRot : Farben.FarbeBlau;
    weather::stationskreis(c, x, y);
    weather::registriereMetar(x, y, i, text);
}

namespace weather {

QString temperaturText(int32_t zehntel, bool mitWassertemperatur)
{
    // Example: 153 tenths gives " 15.3" with a sea temperature, else lround(15.3) = 15 as " 15";
    // -25 gives "-2.5", or -3, because lround rounds halves away from zero.
    if (mitWassertemperatur)
        return QString::asprintf("%4.1f", zehntel / 10.0);
    return QString::asprintf("%3d", int(std::lround(zehntel / 10.0)));
}

} // namespace weather

void zeichnestation(Leinwand& c, int32_t x, int32_t y, int32_t i, const QByteArray& satz)
{
    using platform::clBlue;
    using platform::clRed;
    // Missing values are told apart by their markers: -999 or less for the temperatures, negative
    // for ff, VV and ppp, zero or less for the cloud codes and PPPP.
    const TSynopWerte w = parsesynop(satz);
    c.pen().color = Farben.FarbeBlau;
    c.brush().style = platform::BrushStyle::Clear;
    weather::stationskreis(c, x, y);
    zeichnebedeckung(c, x, y, w.N);
    if (w.ff >= 0)
        zeichnewindfahne(c, x, y, w.dd, w.ff);
    if (w.VV >= 0) {
        c.font().color = Farben.FarbeRot;
        c.textOut(x - 30, y - 7, QString::fromLatin1(formatzahl2(w.VV)));
    }
    const bool wasser = w.TwTwTw > -999;
    if (w.TTT > -999) {
        c.font().color = w.TTT < 0 ? clBlue : clRed;
        c.textOut(x - 25, y - 18, weather::temperaturText(w.TTT, wasser));
    }
    if (w.TdTdTd > -999) {
        c.font().color = w.TdTdTd < 0 ? clBlue : clRed;
        c.textOut(x - 25, y + 4, weather::temperaturText(w.TdTdTd, wasser));
    }
    if (wasser) {
        c.font().color = platform::clNavy;
        c.textOut(x - 25, y + 14, weather::temperaturText(w.TwTwTw, true));
    }
    if (w.ww > 3)
        zeichneww(c, x - 12, y, w.ww);
    if (w.W1 > 2)
        zeichnewetterverlauf(c, x + 10, y + 10, w.W1);
    if (w.W2 > 2)
        zeichnewetterverlauf(c, x + 20, y + 10, w.W2);
    if (w.CL > 0)
        zeichnecl(c, x, y + 10, w.CL);
    if (w.CM > 0)
        zeichnecm(c, x, y - 10, w.CM);
    if (w.CH > 0)
        zeichnech(c, x, y - 20, w.CH);
    if (w.PPPP > 0) {
        c.font().color = Farben.FarbeBlau;
        // Only the last four digits are passed on: PPPP 10132 hands 132 to formatzahl4.
        c.textOut(x + 8, y - 18, QString::fromLatin1(formatzahl4(w.PPPP % 10000)));
    }
    zeichnetendenz(c, x + 28, y, w.a);
    if (w.ppp >= 0) {
        // The pressure change takes the pen colour that zeichnetendenz set, blue or red by
        // tendency, or the colour earlier parts left when a is outside 0..8.
        c.font().color = c.pen().color;
        c.textOut(x + 8, y - 7, QString::fromLatin1(formatzahl2(w.ppp)));
    }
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
