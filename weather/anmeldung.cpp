#include "weather/anmeldung.h"

#include "mapview/ebene.h"
#include "mapview/einstellungen.h"
#include "weather/gitter.h"
#include "weather/wetterebene.h"

namespace weather {

void ebenenAnmelden()
{
    using mapview::Durchgang;
    using mapview::Platz;
    mapview::Ebenenliste& l = mapview::kartenebenen();
    l.registriere(std::make_shared<mapview::Ebene>(
        "Stroemung und Wind",
        std::vector<Durchgang>{
            {"strom", Platz::Strom, [] { return Ebenen.StromEin != 0; }, [](Leinwand& c) { ::zeichnestrom(c); }},
            {"wind", Platz::Wind, [] { return Ebenen.WindEin != 0; }, [](Leinwand& c) { ::zeichnewind(c); }},
        }));
    l.registriere(std::make_shared<mapview::Ebene>(
        "Wetter", std::vector<Durchgang>{{"wetter", Platz::Wetter, [] { return Ebenen.WetterEin != 0; },
                                          [](Leinwand& c) { ::zeichnewetter(c); }}}));
}

} // namespace weather
