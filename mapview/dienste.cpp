#include "mapview/dienste.h"

#include "coords/wertetexte.h"
#include "mapview/ansicht.h"
#include "platform/cp1252.h"

#include <cmath>

TDienste Dienste;

namespace {

// Plain texts used until the value-text routines are connected.
QString gradMinuten(double wert, int stellen, char plus, char minus)
{
    const char h = wert < 0 ? minus : plus;
    double a = std::fabs(wert);
    int grad = int(a);
    double min = (a - grad) * 60.0;
    if (min >= 59.9995) {
        min = 0;
        ++grad;
    }
    return QStringLiteral("%1°%2'%3")
        .arg(grad, stellen, 10, QChar('0'))
        .arg(min, 6, 'f', 3, QChar('0'))
        .arg(QChar(h));
}

} // namespace

TDienste::TDienste()
{
    zoomplus = [] { mapview::zoomplusStandard(); };
    zoomminus = [] { mapview::zoomminusStandard(); };
    setmasstab = [](int32_t m) { mapview::setmasstabStandard(m); };
    setmitte = [](int32_t modus) { mapview::setmitteStandard(modus); };
    scrollkarte = [](int32_t code) { mapview::scrollkarteStandard(code); };

    masstabText = [](const QString& t) { mapview::setzeMasstabTextStandard(t); };
    statusText = [](int panel, const QString& t) { mapview::setzeStatusStandard(panel, t); };

    makebreite = [](double lat) { return gradMinuten(lat, 2, 'N', 'S'); };
    makelaenge = [](double lon) { return gradMinuten(lon, 3, 'E', 'W'); };
    makeposition = [this](double lat, double lon) { return makebreite(lat) + " / " + makelaenge(lon); };
    formatkurs = [](double rad) { return platform::fromCp1252(::formatkurs(rad)); };
    formatdistanz = [](double nm) { return platform::fromCp1252(::formatdistanz(nm)); };
    formatmasstab = [](double nenner) { return platform::fromCp1252(::formatmasstab(nenner)); };
}
