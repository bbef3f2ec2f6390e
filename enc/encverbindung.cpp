// Hands the chart kernel's import to the project subsystem and the map: the
// project's ENC1/ENC lines and cell lists, the cache deletion of a project
// load, and the switch that shows freshly converted charts.
#include "enc/encverbindung.h"

#include "enc/encimport.h"
#include "mapview/dienste.h"
#include "mapview/einstellungen.h"
#include "project/nachbarn.h"

namespace enc {

void verbinden()
{
    project::Nachbarn& n = project::nachbarn();
    n.encload = [](const QString& p) { encload(p); };
    n.encloadall = [](const QString& p) { encloadall(p); };
    n.encloadliste = [](const QString& p) { encloadliste(p); };
    Dienste.encdel = [] { encdel(); };
    setzeNeueKarteHook([] {
        if (Einst.S57Cat == 0) Einst.S57Cat = 1;
    });
}

} // namespace enc
