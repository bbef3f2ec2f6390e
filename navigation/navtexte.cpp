#include "navigation/navtexte.h"

#include "coords/einheiten.h"
#include "platform/zahlen.h"

#include <cmath>

namespace navigation {

namespace {

QString grad()
{
    return QString(QChar(0xB0));
}

// Degrees and minutes with three decimals, minutes never shown as 60.
void gradMinuten(double v, int& g, double& m)
{
    v = std::fabs(v);
    g = int(std::floor(v));
    m = (v - g) * 60.0;
    if (platform::roundEven(m * 1000.0) >= 60000) {
        ++g;
        m = 0;
    }
}
} // namespace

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
    QString s = QString::number(v);
    return s.size() < 2 ? "0" + s : s;
}

QString breiteText(double lat)
{
    int g; double m;
    gradMinuten(lat, g, m);
    QString s = " " + zahl2(g) + grad() + platform::strFixedQ(m, 6, 3).replace(' ', '0') + " " + (lat < 0 ? "S" : "N");
    return s;
}

QString laengeText(double lon)
{
    int g; double m;
    gradMinuten(lon, g, m);
    QString gs = QString::number(g);
    while (gs.size() < 3)
        gs = (gs.size() == 2 ? " " : "0") + gs;
    return gs + grad() + platform::strFixedQ(m, 6, 3).replace(' ', '0') + " " + (lon < 0 ? "W" : "E");
}

QString positionText(double lat, double lon)
{
    return breiteText(lat).trimmed() + "  " + laengeText(lon).trimmed();
}

QString kursText(double kursRad)
{
    double g = kursRad * 180.0 / M_PI;
    while (g < 0) g += 360;
    while (g >= 360) g -= 360;
    return platform::strFixedQ(g, 5, 1).trimmed() + grad();
}

QString geschwText(double knoten)
{
    if (Einheiten == 0)
        return platform::strFixedQ(knoten, 4, 1).trimmed() + " kn";
    return platform::strFixedQ(knoten * 1.852, 4, 1).trimmed() + " km/h";
}

QString distanzText(double sm)
{
    if (Einheiten == 0)
        return platform::strFixedQ(sm, 5, 2).trimmed() + " sm";
    return platform::strFixedQ(sm * 1.852, 5, 2).trimmed() + " km";
}

QString zeitdauerText(double sekunden)
{
    if (!std::isfinite(sekunden) || sekunden < 0)
        return "xx:xx:xx s";
    long long s = platform::roundEven(sekunden);
    const long long h = s / 3600;
    s %= 3600;
    return zahl2(int(h)) + ":" + zahl2(int(s / 60)) + ":" + zahl2(int(s % 60)) + " s";
}

QString wassertiefeText(double dm)
{
    if (dm == 65535)
        return "Land";
    if (dm > 100000)
        return "--";
    return platform::strFixedQ(dm / 10.0, 4, 1).trimmed() + "m";
}

} // namespace navigation
