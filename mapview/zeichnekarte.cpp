/*
 * Runs the full map redraw. The prologue pauses the update timer, shows the hourglass, resets
 * overlays, projection and graticule step, and empties the registry on screen. Then each layer
 * pass from Leeren to Messung draws with its own canvas set-up, and on screen the ship and video
 * symbols follow. Finally the timer state returns, the cursor is restored and a redrawn message
 * goes out.
 */
#include "mapview/zeichnekarte.h"

#include "mapview/ebene.h"
#include "mapview/einstellungen.h"
#include "mapview/meldungen.h"
#include "mapview/kartenform.h"
#include "mapview/kartenzustand.h"
#include "mapview/objektregister.h"
#include "mapview/schiffzustand.h"
#include "platform/bandzeichnung.h"
#include "platform/canvas.h"

#include <QApplication>
#include <QCursor>
#include <cmath>
#include <cstring>

double Gradschritt = 1;
double Breitengrenze = 85.1;

namespace mapview {

namespace {
bool sanduhrAn = false;
}

int32_t naechsterNeuzeichnenAbstand(bool aisEin, bool wetterEin, int32_t masstab)
{
    // With AIS on, the interval shrinks as the scale step rises: step 10 gives 120 s and step 30
    // gives 10 s, while steps above 32 return to 60 s. Without AIS it is 300 s with weather and
    // 3600 s otherwise.
    if (aisEin) {
        if (masstab <= 7)
            return 300;
        if (masstab <= 13)
            return 120;
        if (masstab <= 19)
            return 60;
        if (masstab <= 25)
            return 30;
        if (masstab <= 32)
            return 10;
        return 60;
    }
    return wetterEin ? 300 : 3600;
}

void zeigeSanduhr()
{
    // The flag makes repeated calls a no-op, so a single endeSanduhr undoes them. Without a
    // QApplication no cursor is set.
    if (sanduhrAn || !qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    sanduhrAn = true;
}

void endeSanduhr()
{
    if (!sanduhrAn)
        return;
    QApplication::restoreOverrideCursor();
    sanduhrAn = false;
}

} // namespace mapview

namespace {

using platform::BrushStyle;
using platform::PenMode;
using platform::PenStyle;

void schrift(Leinwand& c)
{
    c.font().name = QStringLiteral("Arial");
    c.font().size = 8;
    c.font().color = Farben.ClGrad;
    c.font().bold = c.font().italic = c.font().underline = c.font().strikeOut = false;
    c.font().orientation = 0;
}

void stift(Leinwand& c)
{
    c.pen().mode = PenMode::Copy;
    c.pen().style = PenStyle::Solid;
    c.pen().width = 1;
}

// The set-up before the graticule and again before the line layers.
void linienEinrichtung(Leinwand& c)
{
    stift(c);
    c.pen().color = Farben.ClGrad;
    c.brush().color = Farben.Hintergrundfarbe;
    c.brush().style = BrushStyle::Clear;
    schrift(c);
}

// The canvas set-up the redraw gives before the passes at a place.
void einrichten(Leinwand& c, mapview::Platz p)
{
    using mapview::Platz;
    switch (p) {
    case Platz::Bilder:
        stift(c);
        schrift(c);
        break;
    case Platz::Gradnetz:
    case Platz::Linien: linienEinrichtung(c); break;
    case Platz::Kartenrand:
        stift(c);
        c.pen().color = Farben.Vordergrundfarbe;
        c.brush().style = BrushStyle::Solid;
        c.brush().color = Farben.Hintergrundfarbe;
        schrift(c);
        break;
    default: break;
    }
}

} // namespace

void zeichnekarte(Leinwand& c)
{
    using mapview::Platz;
    const bool bildschirm = Karte.Exportmodus == 0;
    TDienste& d = Dienste;
    const mapview::Ebenenliste& liste = mapview::kartenebenen();

    // --- Prologue ---
    const int w = Karte.KartenXMax + 1, h = Karte.KartenYMax + 1;
    // The timer's earlier state is saved so it can be restored at the end; the timer stays off
    // while drawing.
    const bool updateLief = d.updateTimerLaeuft();
    d.setUpdateTimer(false);
    if (!Ebenen.OhneSanduhr)
        mapview::zeigeSanduhr();
    Karte.Drehwinkel = Karte.KursOben ? Schiff.SchiffKurs : 0;
    liste.zeichneAn(c, Platz::Zuruecksetzen);
    // -99 means no saved ring patch, since the new picture replaces whatever the ring covered.
    Maus.TrefferRingX = -99;
    Maus.TrefferRingY = -99;
    liste.zeichneAn(c, Platz::Vergessen);
    Maus.ZoomboxAktiv = 0;
    Maus.GummibandPunkte.Gezeichnet1 = 0;
    Maus.GummibandPunkte.Gezeichnet2 = 0;
    Maus.MessLinieAktiv = 0;
    Maus.MessSchlusslinie = 0;
    Maus.LinksGedrueckt = 0;
    Maus.RechtsGedrueckt = 0;
    if (Karte.Masstab < 1) {
        Karte.Hochwert = 0;
        Karte.Rechtswert = 0;
    }
    setprojektion();
    Breitengrenze = Karte.Projektion == 0 ? 85.1 : 90.1;
    Gradschritt = Masstabtabelle[klemmeMasstab(Karte.Masstab)].Gradnetz;
    // Above 50° latitude the graticule step doubles, for example from 1 to 2.
    if (std::fabs(Karte.Hochwert) > 50)
        Gradschritt *= 2;
    // In route mode the rubber band's points are reprojected into the new view and marked as not
    // yet drawn.
    if (KartenForm && KartenForm->kartenCursor() == crRoute) {
        auto& g = Maus.GummibandPunkte;
        geotopixel(g.Hochwert1, g.Rechtswert1, g.X1, g.Y1);
        geotopixel(g.Hochwert2, g.Rechtswert2, g.X2, g.Y2);
        g.MausX = g.X1;
        g.MausY = g.Y1;
        g.Gezeichnet1 = g.Gezeichnet2 = 0;
    }
    // The export keeps the screen's registry: hover and click go on finding
    // what the screen shows.
    if (bildschirm) {
        Objektregister.leeren();
        std::memset(Maus.Videosymbolliste, 0, sizeof(Maus.Videosymbolliste));
        Maus.Videosymbolzahl = 0;
    }

    {
        // Helper threads draw while the layers read, project and measure;
        // the picture is whole when this block ends.
        const platform::Bandzeichnung baender(c);
        stift(c);
        c.pen().color = platform::clBlack;
        c.brush().style = BrushStyle::Solid;
        c.brush().color = Farben.Hintergrundfarbe;
        schrift(c);
        c.rectangle(0, 0, w, h);

        // --- Layers ---
        for (int p = int(Platz::Leeren); p <= int(Platz::Messung); ++p) {
            einrichten(c, Platz(p));
            liste.zeichneAn(c, Platz(p));
        }

        // --- Epilogue ---
        c.brush().style = BrushStyle::Clear;
        // The brush is cleared first, and the ship and video symbols are drawn only on the screen
        // picture.
        if (bildschirm) {
            liste.zeichneAn(c, Platz::Schiff);
            liste.zeichneAn(c, Platz::Videosymbol);
        }
    }
    d.setUpdateTimer(updateLief);
    mapview::endeSanduhr();
    mapview::melde<mapview::Meldung::Neugezeichnet>();
}
