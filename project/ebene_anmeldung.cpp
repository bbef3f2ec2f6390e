/*
 * Registers two layers with the map's layer list and the click displays of the working files'
 * objects. Each pass has a name, a slot, an optional condition and a drawing function. The picture
 * layer has four passes for levels 1 to 3. The working-file layer stops the video symbol timer,
 * then has passes for routes, tracks, the edited route, points, info, photos, videos and the
 * edited point. The click displays are keyed by the same letters the point drawing uses when it
 * registers objects.
 */
#include "project/ebene_anmeldung.h"

#include "mapview/dienste.h"
#include "mapview/ebene.h"
#include "mapview/objektregister.h"
#include "mapview/ebene_gemeinsam.h"
#include "mapview/einstellungen.h"
#include "mapview/kartenzustand.h"
#include "project/ebene_bilder.h"
#include "project/ebene_punkte.h"
#include "project/ebene_routetrack.h"

#include <QTimer>
#include <cmath>

namespace project {

namespace {

using mapview::Durchgang;
using mapview::Platz;

// Raster pictures of levels 1..3 are drawn north up only.
bool nordOben() { return !Karte.KursOben; }

// A screen redraw stops the video symbols' animation of the last picture;
// the video pass starts it again when it draws video symbols.
void stoppeSymboltimer()
{
    // Only screen drawing (Exportmodus 0) touches the timer, so an export leaves a running
    // animation as it is.
    if (Karte.Exportmodus == 0)
        if (QTimer* t = mapview::ebenen::symbolTimer())
            t->stop();
}

} // namespace

void ebenenAnmelden()
{
    mapview::Ebenenliste& l = mapview::kartenebenen();
    // Levels 1 to 3 are drawn only north up. Level 3 has a second pass at Platz::Bilder3 that
    // ignores the orientation and is skipped when the absolute value of Karte.Hochwert is 80 or
    // more.
    l.registriere(std::make_shared<mapview::Ebene>(
        "Bilder",
        std::vector<Durchgang>{
            {"bilder1", Platz::Bilder, [] { return Ebenen.Bild1Ein && nordOben(); },
             [](Leinwand& c) { zeichnebilder(c, 1); }},
            {"bilder2", Platz::Bilder, [] { return Ebenen.Bild2Ein && nordOben(); },
             [](Leinwand& c) { zeichnebilder(c, 2); }},
            {"bilder3", Platz::Bilder, [] { return Ebenen.Bild3Ein && nordOben(); },
             [](Leinwand& c) { zeichnebilder(c, 3); }},
            // Level 3 once more, over the chart's depth areas, in either view.
            {"bilder3", Platz::Bilder3, [] { return Ebenen.Bild3Ein && std::fabs(Karte.Hochwert) < 80; },
             [](Leinwand& c) { zeichnebilder(c, 3); }},
        }));
    l.registriere(std::make_shared<mapview::Ebene>(
        "Arbeitsdateien",
        std::vector<Durchgang>{
            {"symboltimer", Platz::Zuruecksetzen, nullptr, [](Leinwand&) { stoppeSymboltimer(); }},
            {"route", Platz::Route, [] { return Ebenen.RouteEin != 0; }, [](Leinwand& c) { zeichneroute(c); }},
            {"tracks", Platz::Tracks, nullptr, [](Leinwand& c) { zeichnetracks(c); }},
            {"editroute", Platz::Editroute, nullptr, [](Leinwand& c) { zeichneeditroute(c); }},
            {"poi", Platz::Poi, [] { return Ebenen.PoiEin != 0; }, [](Leinwand& c) { zeichnepoi(c); }},
            {"info", Platz::Info, [] { return Ebenen.InfoEin != 0; }, [](Leinwand& c) { zeichneinfo(c); }},
            {"foto", Platz::Foto, [] { return Ebenen.FotoEin != 0; }, [](Leinwand& c) { zeichnefoto(c); }},
            {"video", Platz::Videopunkte, [] { return Ebenen.VideoEin != 0; },
             [](Leinwand& c) { zeichnevideopunkte(c); }},
            {"editpunkt", Platz::Editpunkt, nullptr, [](Leinwand& c) { zeichneeditpunkt(c); }},
        }));
    // What a click on a working file's object shows.
    auto& anzeigen = objektanzeigen();
    // The two middle arguments are ignored. The handlers behind 'P', 'I', 'F' and 'V' read the
    // record by its index and write its pixel position into x and y.
    anzeigen['P'] = [](int32_t i, int32_t, int32_t, int32_t& x, int32_t& y) { ::zeigepoi(i, x, y); };
    anzeigen['I'] = [](int32_t i, int32_t, int32_t, int32_t& x, int32_t& y) { ::zeigeinfo(i, x, y); };
    anzeigen['F'] = [](int32_t i, int32_t, int32_t, int32_t& x, int32_t& y) { ::zeigefoto(i, x, y); };
    anzeigen['V'] = [](int32_t i, int32_t, int32_t, int32_t& x, int32_t& y) { ::zeigevideo(i, x, y); };
    anzeigen['R'] = [](int32_t i, int32_t, int32_t, int32_t& x, int32_t& y) { ::zeigeroutenpunkt(i, x, y); };
}

} // namespace project
