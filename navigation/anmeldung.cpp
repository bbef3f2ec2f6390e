#include "navigation/anmeldung.h"

#include "mapview/dienste.h"
#include "mapview/eigenschiff.h"
#include "navigation/quellen.h"

namespace navigation {

void anmelden()
{
    Dienste.startnavigation = [] { ::startnavigation(); };
    Dienste.stopnavigation = [] { ::stopnavigation(); };
    Dienste.zeichneschiff = [](Leinwand& c) { ::zeichneschiff(c); };
    Dienste.zeichnespur = [](Leinwand& c) { ::zeichnespur(c); };
    Dienste.zeichneziel = [](Leinwand& c) { ::zeichneziel(c); };
    Dienste.vergissUeberlagerungen.push_back([] { vergissSchiff(); });
}

} // namespace navigation
