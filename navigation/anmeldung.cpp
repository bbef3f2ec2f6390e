#include "navigation/anmeldung.h"

#include "mapview/dienste.h"
#include "mapview/ebene.h"
#include "mapview/einstellungen.h"
#include "mapview/kartenform.h"
#include "mapview/meldungen.h"
#include "mapview/objektregister.h"
#include "navigation/aisform.h"
#include "navigation/aislayer.h"
#include "navigation/eigenschiff.h"
#include "navigation/kursform.h"
#include "navigation/navanzeige.h"
#include "navigation/navtexte.h"
#include "navigation/neuerfix.h"
#include "navigation/nmeaparser.h"
#include "navigation/quellen.h"

namespace navigation {

void anmelden()
{
    Dienste.startnavigation = [] { ::startnavigation(); };
    Dienste.stopnavigation = [] { ::stopnavigation(); };
    mapview::abonniere<mapview::Meldung::Navigationstakt>("navigation: fix", [] { navTick(navTimer()); });
    // A click with the target cursor puts the position into the course window.
    mapview::abonniere<mapview::Meldung::Kartenwahl>("navigation: target cursor", [](const mapview::Kartenpunkt& p) {
        if (p.cursor == crZiel && KursForm)
            KursForm->setzeZiel(breiteText(p.lat), laengeText(p.lon));
    });
    // The own ship: its trail and target marker in the picture; the ship
    // itself inverted over the finished screen picture while a position
    // source is set.
    mapview::kartenebenen().registriere(std::make_shared<mapview::Ebene>(
        "Eigenes Schiff",
        std::vector<mapview::Durchgang>{
            {"vergissschiff", mapview::Platz::Vergessen, nullptr, [](Leinwand&) { vergissSchiff(); }},
            {"spur", mapview::Platz::Spur, nullptr, [](Leinwand& c) { ::zeichnespur(c); }},
            // the target marker while the course window, where the target is set, is open
            {"ziel", mapview::Platz::Ziel, [] { return KursForm && KursForm->isVisible(); },
             [](Leinwand& c) { ::zeichneziel(c); }},
            {"schiff", mapview::Platz::Schiff, [] { return Einst.Com > 0; },
             [](Leinwand& c) { ::zeichneschiff(c); }},
        }));
    aisebeneAnmelden();
    // A click on an AIS target shows it in the AIS window.
    objektanzeigen()['A'] = [](int32_t i, int32_t, int32_t, int32_t& x, int32_t& y) {
        if (AisForm)
            AisForm->zeichneais(i, x, y);
    };
    // The navigation box shows what the parser reads while it is open.
    mapview::abonniere<mapview::Meldung::NmeaZeile>("navigation: box", [](const QByteArrayView& z) {
        if (istSichtbar("NavGroupBox"))
            setzeText("NavStringEdit", QString::fromLatin1(z));
    });
    mapview::abonniere<mapview::Meldung::Missweisung>("navigation: box", [](const QByteArrayView& t) {
        if (istSichtbar("NavGroupBox"))
            setzeText("MagvarEdit", QString::fromLatin1(t));
    });
}

} // namespace navigation
