/*
 * Wraps the coords/ formatters, which return Windows-1252 bytes, and converts their results to
 * QString for the panels and the course window.
 */
#include "navigation/navtexte.h"

#include "coords/wertetexte.h"
#include "coords/geostring.h"
#include "platform/cp1252.h"
#include "platform/zahlen.h"

#include <cmath>

namespace navigation {


QString zahl2(int v)
{
    return QString::fromLatin1(formatzahl2(v));
}

QString breiteText(double lat)
{
    return platform::fromCp1252(makebreite(lat));
}

QString laengeText(double lon)
{
    return platform::fromCp1252(makelaenge(lon));
}

QString positionText(double lat, double lon)
{
    return platform::fromCp1252(makeposition(lat, lon));
}

QString kursText(double kursRad)
{
    return platform::fromCp1252(formatkurs(kursRad));
}

QString geschwText(double knoten)
{
    return platform::fromCp1252(formatgeschw(knoten));
}

QString distanzText(double sm)
{
    return platform::fromCp1252(formatdistanz(sm));
}

QString zeitdauerText(double sekunden)
{
    return platform::fromCp1252(formatzeitdauer(sekunden));
}

QString wassertiefeText(double dm)
{
    // No depth area under the point: no number at all, never a stale or raw value.
    if (!(dm >= 0) || dm > 100000)
        return "--";
    // The cast truncates toward zero, so 123.7 dm is formatted as 123.
    return platform::fromCp1252(formatwassertiefe(int32_t(dm)));
}

} // namespace navigation
