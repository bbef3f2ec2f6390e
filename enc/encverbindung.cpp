// Hands the chart kernel's import to the project subsystem and the map: the
// project's ENC1/ENC lines and cell lists, the cache deletion of a project
// load, the switch that shows freshly converted charts, the draw passes of
// the map redraw, the hit grid look-ups and the depth probe under the ship.
#include "enc/encverbindung.h"

#include "enc/encimport.h"
#include "enc/enczeichnen.h"
#include "enc/ecdisaform.h"
#include "mapview/dienste.h"
#include "mapview/einstellungen.h"
#include "navigation/neuerfix.h"
#include "project/nachbarn.h"

namespace enc {

void verbinden()
{
    project::Nachbarn& n = project::nachbarn();
    // an import that had something to say is counted (a project opened
    // again must then convert again, to say it again)
    auto gezaehlt = [](void (*f)(const QString&)) {
        return [f](const QString& p) {
            f(p);
            if (!letzteMeldungen().isEmpty()) ++project::nachbarn().importMeldungen;
        };
    };
    n.encload = gezaehlt([](const QString& p) { encload(p); });
    n.encloadall = gezaehlt(encloadall);
    n.encloadliste = gezaehlt(encloadliste);
    Dienste.encdel = [] { encdel(); };
    setzeNeueKarteHook([] {
        if (Einst.S57Cat == 0) Einst.S57Cat = 1;
        ++project::nachbarn().encKonvertiert;
    });
    verbindeZeichnen();
}

void verbindeZeichnen()
{
    TDienste& d = Dienste;
    d.encmakecat = [] { encmakecat(); };
    d.encbasiseintrag = [](Leinwand& c, int32_t k) { encbasiseintrag(c, k); };
    d.encbasiseintraghafen = [](Leinwand& c, int32_t k) { encbasiseintraghafen(c, k); };
    d.encflaechen1eintrag = [](Leinwand& c, int32_t k) { encflaechen1eintrag(c, k); };
    d.encflaechen3eintrag = [](Leinwand& c, int32_t k) { encflaechen3eintrag(c, k); };
    d.enclinieneintrag = [](Leinwand& c, int32_t k) { enclinieneintrag(c, k); };
    d.encpunkteeintrag = [](Leinwand& c, int32_t k) { encpunkteeintrag(c, k); };
    d.enctiefeneintrag = [](Leinwand& c) { enctiefeneintrag(c); };
    d.encgetidx = [](int32_t x, int32_t y) { return encgetidx(x, y); };
    d.encgethint = [](int32_t x, int32_t y) { return encgethint(x, y); };
    d.encanzeige = [](int32_t i, int32_t& x, int32_t& y) { encanzeige(i, x, y); };
    d.encres = [] { encres(); };
    d.encsetfarben = [](bool tag) { encsetfarben(tag); };
    d.encsetlicht = [](bool an) { encsetlicht(an); };
    d.encsettext = [](bool an) { encsettext(an); };
    d.encsetttw = [](bool an) { encsetttw(an); };
    d.encsetzellfilter = [](bool c, bool e, bool l, bool m, bool r, bool s, bool t) {
        encsetzellfilter(c, e, l, m, r, s, t);
    };
    navigation::kartenAnbindung().wassertiefe = [](double lat, double lon) {
        encmaketiefe(lat, lon);
        return double(encgettiefe());
    };
}

} // namespace enc
