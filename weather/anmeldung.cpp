/*
 * Registers two map layers with the shared layer list: one holding a current pass and a wind pass,
 * and one holding the weather pass, each pass switched by its own flag in Ebenen. It also
 * subscribes the tide calendar to the project-setup message. It fills the 'G', 'W' and 'X' entries
 * of the object display table, which forward a picked object to the grid-point or weather window.
 */
#include "weather/anmeldung.h"

#include "mapview/ebene.h"
#include "mapview/einstellungen.h"
#include "mapview/meldungen.h"
#include "mapview/objektregister.h"
#include "weather/gitter.h"
#include "weather/gridform.h"
#include "weather/tidekalform.h"
#include "weather/wetterform.h"
#include "weather/wetterebene.h"

namespace weather {

void ebenenAnmelden()
{
    using mapview::Durchgang;
    using mapview::Platz;
    mapview::Ebenenliste& l = mapview::kartenebenen();
    // The two passes share one layer, but each has its own switch, so current and wind can be
    // shown apart.
    l.registriere(std::make_shared<mapview::Ebene>(
        "Stroemung und Wind",
        std::vector<Durchgang>{
            {"strom", Platz::Strom, [] { return Ebenen.StromEin != 0; }, [](Leinwand& c) { ::zeichnestrom(c); }},
            {"wind", Platz::Wind, [] { return Ebenen.WindEin != 0; }, [](Leinwand& c) { ::zeichnewind(c); }},
        }));
    l.registriere(std::make_shared<mapview::Ebene>(
        "Wetter", std::vector<Durchgang>{{"wetter", Platz::Wetter, [] { return Ebenen.WetterEin != 0; },
                                          [](Leinwand& c) { ::zeichnewetter(c); }}}));
    // The tide calendar follows the project's time difference.
    mapview::abonniere<mapview::Meldung::ProjektEingerichtet>("weather: tide calendar", [](const bool&) {
        // The window may not exist when the message arrives, so the call is skipped then.
        if (TidekalForm)
            TidekalForm->settidekal(Einst.Zeitdifferenz);
    });
    // A click on a grid cell or a station shows it in its window.
    auto& anzeigen = objektanzeigen();
    // art carries kind and grid number and spalte and reihe the cell, as stored by the grid
    // drawing; x and y go in as the clicked pixel and may be moved to the grid point.
    anzeigen['G'] = [](int32_t art, int32_t spalte, int32_t reihe, int32_t& x, int32_t& y) {
        if (GridForm)
            GridForm->zeichnegridpoint(art, spalte, reihe, x, y);
    };
    // Only the first number is used for a station; the grid column and row are ignored.
    anzeigen['W'] = [](int32_t i, int32_t, int32_t, int32_t& x, int32_t& y) {
        if (WetterForm)
            WetterForm->showsynop(i, x, y);
    };
    anzeigen['X'] = [](int32_t i, int32_t, int32_t, int32_t& x, int32_t& y) {
        if (WetterForm)
            WetterForm->showmetar(i, x, y);
    };
}

} // namespace weather
