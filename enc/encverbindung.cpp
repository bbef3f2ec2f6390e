// Hands the chart kernel's import to the project subsystem and the map: the
// project's ENC1/ENC lines and cell lists, the cache deletion of a project
// load, the switch that shows freshly converted charts, the draw passes of
// the map redraw, the hit grid look-ups and the depth probe under the ship.
#include "enc/encverbindung.h"

#include "enc/encimport.h"
#include "enc/enczeichnen.h"
#include "enc/ecdisaform.h"
#include "mapview/dienste.h"
#include "mapview/ebene.h"
#include "mapview/einstellungen.h"
#include "mapview/meldungen.h"
#include "project/importtabelle.h"

namespace enc {

namespace {

using mapview::Platz;

// The chart draws at display categories 1..3 (4: soundings only).
bool kategorie() { return Einst.S57Cat > 0 && Einst.S57Cat < 4; }
// Harbour depths: the depth areas go over the level-2 pictures.
bool hafen() { return Einst.Hafenwassertiefe && Ebenen.Bild2Ein; }

// The chart: its passes in the redraw, the hit grid of its points.
class Seekartenebene : public mapview::Ebene {
public:
    Seekartenebene()
        : Ebene("Seekarte",
                {
                    {"encres", Platz::Zuruecksetzen, nullptr, [](Leinwand&) { encres(); }},
                    {"encmakecat", Platz::Grundflaechen, nullptr, [](Leinwand&) { encmakecat(); }},
                    {"encbasishafen", Platz::Grundflaechen, [] { return kategorie() && hafen(); },
                     [](Leinwand& c) { encbasiseintraghafen(c, Einst.S57Cat); }},
                    {"encbasis", Platz::Grundflaechen, [] { return kategorie() && !hafen(); },
                     [](Leinwand& c) { encbasiseintrag(c, Einst.S57Cat); }},
                    {"encflaechen1", Platz::Hafenflaechen, [] { return hafen() && kategorie(); },
                     [](Leinwand& c) { encflaechen1eintrag(c, Einst.S57Cat); }},
                    {"encflaechen3", Platz::Flaechen, kategorie,
                     [](Leinwand& c) { encflaechen3eintrag(c, Einst.S57Cat); }},
                    {"enclinien", Platz::Linien, kategorie, [](Leinwand& c) { enclinieneintrag(c, Einst.S57Cat); }},
                    {"encpunkte", Platz::Punkte, kategorie, [](Leinwand& c) { encpunkteeintrag(c, Einst.S57Cat); }},
                    {"enctiefen", Platz::Punkte, [] { return Einst.S57Cat == 4; },
                     [](Leinwand& c) { enctiefeneintrag(c); }},
                })
    {
    }
    QString hinweis(int32_t x, int32_t y) override { return encgethint(x, y); }
    int32_t treffer(int32_t x, int32_t y) override { return encgetidx(x, y); }
    void zeige(int32_t i, int32_t& x, int32_t& y) override { encanzeige(i, x, y); }
    // The depth probe beside the own ship.
    bool wassertiefe(double lat, double lon, double& tiefe) override
    {
        encmaketiefe(lat, lon);
        tiefe = double(encgettiefe());
        return true;
    }
};

} // namespace

void verbinden()
{
    using project::Quellart;
    // an import that had something to say is announced (a project opened
    // again then converts again, and says it again once the file changed)
    auto gemeldet = [](void (*f)(const QString&)) {
        return [f](QString& p) {
            f(p);
            if (!letzteMeldungen().isEmpty())
                mapview::melde<mapview::Meldung::ImportGemeldet>();
            return true;
        };
    };
    project::registriereImporter(Quellart::Enc, gemeldet([](const QString& p) { encload(p); }));
    project::registriereImporter(Quellart::EncAlle, gemeldet(encloadall));
    project::registriereImporter(Quellart::EncListe, gemeldet(encloadliste));
    Dienste.encdel = [] { encdel(); };
    mapview::abonniere<mapview::Meldung::KarteKonvertiert>("enc: chart layer on", [] {
        if (Einst.S57Cat == 0) Einst.S57Cat = 1;
    });
    verbindeZeichnen();
}

void verbindeZeichnen()
{
    TDienste& d = Dienste;
    mapview::kartenebenen().registriere(std::make_shared<Seekartenebene>());
    d.encres = [] { encres(); };
    d.encsetfarben = [](bool tag) { encsetfarben(tag); };
    d.encsetlicht = [](bool an) { encsetlicht(an); };
    d.encsettext = [](bool an) { encsettext(an); };
    d.encsetttw = [](bool an) { encsetttw(an); };
    d.encsetzellfilter = [](bool c, bool e, bool l, bool m, bool r, bool s, bool t) {
        encsetzellfilter(c, e, l, m, r, s, t);
    };
}

} // namespace enc
