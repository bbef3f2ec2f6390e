#include "mapview/dienste.h"

#include "mapview/ansicht.h"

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

    makebreite = [](double lat) { return gradMinuten(lat, 2, 'N', 'S'); };
    makelaenge = [](double lon) { return gradMinuten(lon, 3, 'E', 'W'); };
    makeposition = [this](double lat, double lon) { return makebreite(lat) + " / " + makelaenge(lon); };
    formatkurs = [](double rad) {
        double g = rad * 180.0 / M_PI;
        g = std::fmod(g, 360.0);
        if (g < 0)
            g += 360.0;
        return QStringLiteral("%1°").arg(int(std::lround(g)), 3, 10, QChar('0'));
    };
    formatdistanz = [](double nm) { return QString::number(nm, 'f', 2) + "nm"; };
    formatmasstab = [](double nenner) { return "1:" + QString::number(qint64(std::llround(nenner))); };
}
