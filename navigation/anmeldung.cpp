#include "navigation/anmeldung.h"

#include "mapview/dienste.h"
#include "navigation/eigenschiff.h"
#include "navigation/kursform.h"
#include "navigation/navanzeige.h"
#include "navigation/neuerfix.h"
#include "navigation/nmeaparser.h"
#include "navigation/quellen.h"

namespace navigation {

void anmelden()
{
    Dienste.startnavigation = [] { ::startnavigation(); };
    Dienste.stopnavigation = [] { ::stopnavigation(); };
    Dienste.navtimer = [] { navigation::navTick(navigation::navTimer()); };
    Dienste.zeichneschiff = [](Leinwand& c) { ::zeichneschiff(c); };
    Dienste.zeichnespur = [](Leinwand& c) { ::zeichnespur(c); };
    Dienste.zeichneziel = [](Leinwand& c) { ::zeichneziel(c); };
    // The target marker is drawn while the course window, where the target
    // is set, is open.
    Dienste.zielAnzeigen = [] { return KursForm && KursForm->isVisible(); };
    Dienste.vergissUeberlagerungen.push_back([] { vergissSchiff(); });
    // The navigation box shows what the parser reads while it is open.
    Mitleser& m = mitleser();
    m.offen = [] { return istSichtbar("NavGroupBox"); };
    m.zeile = [](QByteArrayView z) { setzeText("NavStringEdit", QString::fromLatin1(z)); };
    m.missweisung = [](QByteArrayView t) { setzeText("MagvarEdit", QString::fromLatin1(t)); };
}

} // namespace navigation
