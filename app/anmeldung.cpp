#include "app/anmeldung.h"

#include "app/hilfeform.h"
#include "app/legendeform.h"
#include "app/pelagorform.h"
#include "editors/anmeldung.h"
#include "enc/encverbindung.h"
#include "mapview/dienste.h"
#include "mapview/ebene_anmeldung.h"
#include "mapview/kartenform.h"
#include "navigation/anmeldung.h"
#include "osm/osmform.h"
#include "platform/sicheroeffnen.h"
#include "project/ebene_anmeldung.h"
#include "project/filter.h"
#include "project/importfoto.h"
#include "project/projektform.h"
#include "weather/anmeldung.h"

#include <QLabel>

namespace app {

void subsystemeAnmelden()
{
    // In the order of the subsystems at start: position sources and the own
    // ship, the map's own layers and view control, the working files, the
    // tool windows' services, weather, OSM, the chart. Layers that draw at
    // the same place draw in this order (the OSM window's highlight goes
    // before the chart's when a redraw starts).
    navigation::anmelden();
    mapview::ebenenAnmelden();
    project::ebenenAnmelden();
    editors::anmelden();
    project::fotodiensteAnmelden();
    project::projektdiensteAnmelden();
    weather::ebenenAnmelden();
    osm::verbindeDienste();
    enc::verbinden();
    // The layer tree is filled again (into the main window once it exists).
    Dienste.filterload = [](const QString& datei) { project::filterload(datei); };
    // The help of every window goes to the program's one help window, while
    // there is one.
    Dienste.showhilfe = [](int32_t thema) {
        if (HilfeForm)
            HilfeForm->ShowHilfe(thema);
    };
    Dienste.loadhilfetext = [](const QString& datei) {
        if (HilfeForm)
            loadhilfetext(datei);
    };
    // A file or web link named by a record goes to the desktop only through
    // the safe-opening rule.
    Dienste.oeffne = [](const QString& ziel) { return platform::oeffneSicher(ziel); };
    // The chart window's mark is drawn on the map window's picture.
    Dienste.markenBild = []() -> QImage* {
        if (KartenForm && KartenForm->KartenImage)
            return &KartenForm->KartenImage->Bild;
        return nullptr;
    };
    Dienste.markenBildZeigen = [] {
        if (KartenForm && KartenForm->KartenImage)
            KartenForm->KartenImage->update();
    };
    // The map window's hover text over elevation pictures, while the legend
    // that names the colour bands is there.
    Dienste.farbhoehentext = [](uint32_t c) { return LegendeForm ? ::farbhoehentext(c) : QString(); };
    // The main window's copy command and its position panel.
    Dienste.kopieren = [] { app::kopiereAktivesFenster(); };
    Dienste.lalopanelSichtbar = [] {
        return PelagorForm && PelagorForm->LaLoPanel && PelagorForm->LaLoPanel->isVisible();
    };
}

} // namespace app
