/*
 * Builds the display line of one S-57 attribute record: the catalogue name, " : " and the value,
 * formatted by the first rule that matches the code. Stored texts appear unchanged, measures get a
 * unit, angles a degree sign and code 216 a GMT offset. Codes 120 and 158 also return their file
 * name through the out parameters, and enumerated codes look up their value texts in the catalogue
 * lists.
 */
#include "enc/encattributkatalog.h"

#include <algorithm>
#include <initializer_list>

namespace enc {
namespace {

enum class Regel { Gespeichert, Einheit, Winkel, Zeitdifferenz, Bild, Text, Aufzaehlung, Ohne };

bool in(int32_t c, std::initializer_list<int> liste)
{
    return std::find(liste.begin(), liste.end(), c) != liste.end();
}

// Linear search of the enumerated table; the first entry with the code wins, nullptr when none has
// it.
const AufzaehlAttribut* aufzaehlung(int32_t c)
{
    for (int i = 0; i < aufzaehlAnzahl; ++i)
        if (aufzaehlAttribute[i].code == c) return &aufzaehlAttribute[i];
    return nullptr;
}

QString text(int nr) { return QString::fromLatin1(katalogEintrag(nr)); }

// Text of one list value (1..n or an extension value), empty when out of range.
QString listenwert(const AufzaehlAttribut& a, int32_t v)
{
    // Values 1..anzahl index from the list base, e.g. base 40 and value 3 give entry 43; extension
    // values count from 501, so 502 gives erweiterungBasis + 2.
    if (v >= 1 && v <= a.anzahl) return text(a.basis + v);
    if (a.erweiterungBis > 0 && v >= 501 && v <= a.erweiterungBis)
        return text(a.erweiterungBasis + v - 500);
    return {};
}

QString einheit(int32_t c)
{
    if (in(c, {5, 87, 88, 90, 95, 97, 98, 99, 100, 101, 127, 144, 174, 179, 180, 181, 182, 183, 184, 186}))
        return " m";
    if (c == 84) return " kn";
    if (in(c, {91, 177, 178})) return " nm";
    if (c == 106) return " t";
    if (c == 139) return " Hz";
    if (c == 142) return " s";
    if (in(c, {165, 173, 175})) return " '";
    return {};
}

bool gespeichert(int32_t c)
{
    return in(c, {1,   6,   77,  79,  80,  85,  86,  102, 110, 111, 116, 118, 119,
                  121, 122, 124, 126, 128, 130, 133, 141, 143, 147, 148, 151, 152,
                  157, 159, 160, 162, 164, 166, 167, 190, 191, 192, 199, 220});
}

}  // namespace
}  // namespace enc

QString encattributzeile(int32_t c, const QString& T, int32_t Zahl1, int32_t Zahl2, int32_t Zahl3,
                         int32_t Zahl4, QString& bilddatei, QString& textdatei)
{
    using namespace enc;
    // Codes outside 1..229 have no catalogue name, so their line starts with an empty name.
    const QString name = (c >= 1 && c <= 229) ? text(c) : QString();
    const QString vor = name + " : ";
    // The stored-text check runs before the unit check, so a code in both lists gets no unit.
    if (gespeichert(c)) return vor + T;
    if (QString e = einheit(c); !e.isEmpty()) return vor + T + e;
    if (in(c, {117, 136, 137, 176})) {
        if (T == "361") return name + " : unknow";
        return vor + T + QString::fromUtf8(" \u00B0");
    }
    if (c == 216) {
        if (Zahl1 < 0) return name + " : GMT " + T + " h";
        if (Zahl1 > 0) return name + " : GMT +" + T + " h";
        return name + " : GMT";
    }
    if (c == 120) {
        bilddatei = T;
        return vor + T;
    }
    if (c == 158) {
        textdatei = T;
        return vor + T;
    }
    if (const AufzaehlAttribut* a = aufzaehlung(c)) {
        QString w = listenwert(*a, Zahl1);
        if (w.isEmpty() && a->sondertexte) {
            // Both special ranges reach the same entries, e.g. 603 and 703 both give entry 2319.
            if (Zahl1 >= 601 && Zahl1 <= 604) w = text(2316 + Zahl1 - 600);
            else if (Zahl1 >= 701 && Zahl1 <= 704) w = text(2316 + Zahl1 - 700);
        }
        if (w.isEmpty()) w = "unknow";
        const int32_t weitere[3] = {Zahl2, Zahl3, Zahl4};
        // Extra values are shown only for 4 (Zahl2..Zahl4) or 2 (Zahl2); out-of-range extras are
        // dropped silently, not shown as "unknow".
        const int n = a->werte == 4 ? 3 : (a->werte == 2 ? 1 : 0);
        for (int i = 0; i < n; ++i) {
            const QString t = listenwert(*a, weitere[i]);
            if (!t.isEmpty()) w += "," + t;
        }
        return vor + w;
    }
    // A code that no rule matches also shows its number.
    return QString::number(c) + "  " + name + " : " + T;
}
