#include "mapview/dienste.h"

#include "coords/geostring.h"
#include "coords/wertetexte.h"
#include "mapview/ansicht.h"
#include "mapview/ansichtsteuerung.h"
#include "platform/cp1252.h"

#include <cmath>

TDienste Dienste;

TDienste::TDienste()
{
    zoomplus = [] { mapview::ansicht::zoomplus(); };
    zoomminus = [] { mapview::ansicht::zoomminus(); };
    setmasstab = [](int32_t m) { mapview::ansicht::setmasstab(m); };
    setmitte = [](int32_t modus) { mapview::ansicht::setmitte(modus); };
    scrollkarte = [](int32_t code) { mapview::ansicht::scrollkarte(code); };

    statusText = [](int panel, const QString& t) { mapview::setzeStatusStandard(panel, t); };

    makebreite = [](double lat) { return platform::fromCp1252(::makebreite(lat)); };
    makelaenge = [](double lon) { return platform::fromCp1252(::makelaenge(lon)); };
    makeposition = [](double lat, double lon) { return platform::fromCp1252(::makeposition(lat, lon)); };
    formatkurs = [](double rad) { return platform::fromCp1252(::formatkurs(rad)); };
    formatdistanz = [](double nm) { return platform::fromCp1252(::formatdistanz(nm)); };
    formatmasstab = [](double nenner) { return platform::fromCp1252(::formatmasstab(nenner)); };
}
