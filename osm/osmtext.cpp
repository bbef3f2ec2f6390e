#include "osm/osmtext.h"

#include "platform/zahlen.h"

#include <cmath>
#include <cstring>

namespace osm {

namespace {

QByteArray koordinate(double v, char plus, char minus)
{
    const char buchstabe = v < 0 ? minus : plus;
    v = std::fabs(v);
    double g = std::floor(v);
    double f = v - g;
    if (f > 0.999999) {
        g += 1;
        f = 0;
    }
    QByteArray s = platform::strFixed((g + 0.6 * f) * 100.0, 9, 3);
    for (int i = 1; i <= 3 && i < s.size(); ++i)
        if (s[i] == ' ')
            s[i] = '0';
    s.insert(3, char(0xB0));
    s += ' ';
    s += buchstabe;
    return s;
}

} // namespace

QByteArray makebreite(double breite) { return koordinate(breite, 'N', 'S'); }
QByteArray makelaenge(double laenge) { return koordinate(laenge, 'E', 'W'); }

QByteArray formatzahl2(int zahl)
{
    QByteArray s = QByteArray::number(zahl);
    if (s.size() < 2)
        s.prepend('0');
    return s.left(7);
}

QString decodexmltext(const QByteArray& text)
{
    static const std::pair<const char*, char> Entitaeten[] = {
        {"#34;", '"'}, {"#35;", '#'}, {"#36;", '$'}, {"#37;", '%'}, {"#38;", '&'},
        {"#39;", '\''}, {"lt;", '<'}, {"gt;", '>'}, {"quot;", '"'}, {"apos;", '\''},
        {"amp;", '&'},
    };
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == '&') {
            bool ersetzt = false;
            for (const auto& [e, c] : Entitaeten) {
                const qsizetype n = qsizetype(std::strlen(e));
                if (text.mid(i + 1, n) == e) {
                    out += c;
                    i += n;
                    ersetzt = true;
                    break;
                }
            }
            if (ersetzt)
                continue;
        }
        out += text[i];
    }
    return QString::fromUtf8(out);
}

} // namespace osm
