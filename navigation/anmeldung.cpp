#include "navigation/anmeldung.h"

#include "mapview/dienste.h"
#include "mapview/ebene.h"
#include "mapview/einstellungen.h"
#include "navigation/aislayer.h"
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
    // The target marker is drawn while the course window, where the target
    // is set, is open.
    Dienste.zielAnzeigen = [] { return KursForm && KursForm->isVisible(); };
    // The own ship: its trail and target marker in the picture; the ship
    // itself inverted over the finished screen picture while a position
    // source is set.
    mapview::kartenebenen().registriere(std::make_shared<mapview::Ebene>(
        "Eigenes Schiff",
        std::vector<mapview::Durchgang>{
            {"vergissschiff", mapview::Platz::Vergessen, nullptr, [](Leinwand&) { vergissSchiff(); }},
            {"spur", mapview::Platz::Spur, nullptr, [](Leinwand& c) { ::zeichnespur(c); }},
            {"ziel", mapview::Platz::Ziel, [] { return Dienste.zielAnzeigen(); },
             [](Leinwand& c) { ::zeichneziel(c); }},
            {"schiff", mapview::Platz::Schiff, [] { return Einst.Com > 0; },
             [](Leinwand& c) { ::zeichneschiff(c); }},
        }));
    aisebeneAnmelden();
    // The navigation box shows what the parser reads while it is open.
    Mitleser& m = mitleser();
    m.offen = [] { return istSichtbar("NavGroupBox"); };
    m.zeile = [](QByteArrayView z) { setzeText("NavStringEdit", QString::fromLatin1(z)); };
    m.missweisung = [](QByteArrayView t) { setzeText("MagvarEdit", QString::fromLatin1(t)); };
}

} // namespace navigation
