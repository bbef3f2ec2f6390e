#include "navigation/navtexte.h"

#include "coords/wertetexte.h"
#include "mapview/dienste.h"
#include "platform/cp1252.h"
#include "platform/zahlen.h"

#include <cmath>

namespace navigation {


double zahlVorn(const QByteArray& t)
{
    int code = 0;
    double v = platform::val(t, &code);
    if (code == 0)
        return v;
    // Shorten to the part before the first character not taken, until it reads.
    QByteArray s = t;
    while (code > 1) {
        s = s.left(code - 1);
        v = platform::val(s, &code);
        if (code == 0)
            return v;
    }
    return 0;
}

int ganzzahl(const QByteArray& t, bool* ok)
{
    int code = 0;
    int v = platform::valInt(t, &code);
    if (ok)
        *ok = code == 0;
    return code == 0 ? v : 0;
}

double maskeZuGrad(const QByteArray& text)
{
    QByteArray s = text.left(15);
    if (s.isEmpty())
        return 1e-10;
    if (s[0] != '1')
        s[0] = ' ';
    if (s.size() >= 11 && !(s[10] >= '0' && s[10] <= '9'))
        s[10] = '0';
    int c1 = 0, c2 = 0;
    double g = platform::val(s.mid(0, 3), &c1);
    double m = platform::val(s.mid(4, 7), &c2);
    double v = (c1 == 0 && c2 == 0) ? g + m / 60.0 : 0.0;
    const bool ns = s.contains('N') || s.contains('S');
    if (ns && v > 91)
        v = 91;
    if (v > 181)
        v = 181;
    if (s.contains('S') || s.contains('W'))
        v = -v;
    if (v == 0)
        v = 1e-10;
    return v;
}

QString zahl2(int v)
{
    return QString::fromLatin1(formatzahl2(v));
}

QString breiteText(double lat)
{
    return Dienste.makebreite(lat);
}

QString laengeText(double lon)
{
    return Dienste.makelaenge(lon);
}

QString positionText(double lat, double lon)
{
    return Dienste.makeposition(lat, lon);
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
    return platform::fromCp1252(formatwassertiefe(int32_t(dm)));
}

} // namespace navigation
