/*
 * Converts between degree values and the 12-character edge texts, and checks typed texts. kante
 * packs degrees and decimal minutes into one fixed-width number and then inserts the colon.
 * parsekante reads a text back by cutting it at fixed columns. pruefeKantentext checks the layout
 * column by column and only then uses parsekante for the range.
 */
#include "gerfa/kantentext.h"

#include "platform/lagepruefung.h"
#include "platform/zahlen.h"

#include <cmath>

namespace gerfa {

// What the fields hold lies within what a world file's corner may be.
static_assert(kLaengeGrenze <= platform::WeltLaengeGrenze);

// On failure `wert` keeps its old value, and only the return value tells the caller.
bool strengeZahl(const QByteArray& text, double& wert)
{
    int code = 0;
    const double v = platform::val(text, &code);
    if (code != 0 || !std::isfinite(v)) return false;
    wert = v;
    return true;
}

} // namespace gerfa

namespace {

constexpr int kMaxLaenge = 15;

QByteArray kante(double v, char positiv, char negativ)
{
    const char buchstabe = v < 0 ? negativ : positiv;
    const double a = std::fabs(v);
    double d = std::trunc(a);
    double f = a - d;
    // A fraction this close to 1 would print as 60.000 minutes, so it counts as the next whole
    // degree.
    if (f > 0.999999) {
        d += 1;
        f = 0;
    }
    // The number is degrees × 100 plus minutes: 54.5° gives d = 54 and f × 0.6 = 0.3, so 5430.000,
    // and the colon after the third character then makes " 54:30.000 N".
    QByteArray t = platform::strFixed((d + f * 0.6) * 100.0, 9, 3);
    // Minutes that round up to 60.000 carry into the next whole degree.
    if (t.size() >= 6 && t.endsWith("60.000")) {
        d += 1;
        t = platform::strFixed(d * 100.0, 9, 3);
    }
    // Blanks among the degree digits become zeros, so 5.5° reads " 05:30.000 N"; the first column
    // keeps its blank.
    for (int i = 1; i <= 3 && i < t.size(); ++i)
        if (t[i] == ' ') t[i] = '0';
    t.insert(std::min<qsizetype>(3, t.size()), ':');
    t += ' ';
    t += buchstabe;
    return t.left(kMaxLaenge);
}

} // namespace

double parsekante(const QByteArray& text)
{
    QByteArray s = text.left(kMaxLaenge);
    // Only a hundreds digit "1" survives; any other first character, "0" included, is blanked.
    if (!s.isEmpty() && s[0] != '1') s[0] = ' ';
    // The blank before the letter becomes a zero, so the minutes slice of " 54:30.000 N" is
    // "30.0000", with nothing after it for strengeZahl to reject.
    if (s.size() >= 11 && s[10] == ' ') s[10] = '0';
    double v = 0;
    double grad = 0, minuten = 0;
    if (gerfa::strengeZahl(s.left(3), grad) && gerfa::strengeZahl(s.mid(4, 7), minuten)) v = grad + minuten / 60.0;
    if (!std::isfinite(v)) v = 0;
    if (v > 91 && (s.contains('N') || s.contains('S'))) v = 91;
    // Longitudes as far as the fields show them (a frame past the date line).
    if (v > gerfa::kLaengeGrenze) v = gerfa::kLaengeGrenze;
    if (s.contains('S') || s.contains('W')) v = -v;
    if (v == 0) v = 1e-10;
    return v;
}

QByteArray makekantebreite(double grad) { return kante(grad, 'N', 'S'); }
QByteArray makekantelaenge(double grad) { return kante(grad, 'E', 'W'); }

QByteArray makedifftext(double v)
{
    QByteArray t = platform::strFixed(v * 100.0, 6, 3);
    if (!t.isEmpty() && t[0] == ' ') t[0] = '0';
    return t.left(kMaxLaenge);
}

QByteArray formatreal86(double x) { return platform::strFixed(x, 8, 6).left(kMaxLaenge); }
QByteArray formatreal119(double x) { return platform::strFixed(x, 11, 9).left(kMaxLaenge); }

namespace gerfa {

// Any layout fault gives Unvollstaendig, and only a well-formed text is read: " 95:00.000 N" reads
// as 91, which is past 90, so the result is Ausserhalb.
Kantenbefund pruefeKantentext(const QByteArray& t, bool breite)
{
    constexpr Kantenbefund nein = Kantenbefund::Unvollstaendig;
    if (t.size() != 12)
        return nein;
    auto ziffer = [&t](int i) { return t[i] >= '0' && t[i] <= '9'; };
    const char erstes = t[0];
    if (!(erstes == ' ' || (!breite && (erstes == '0' || erstes == '1'))))
        return nein;
    for (int i : {1, 2, 4, 5, 7, 8, 9})
        if (!ziffer(i))
            return nein;
    if (t[3] != ':' || t[6] != '.' || t[10] != ' ')
        return nein;
    if ((t[4] - '0') * 10 + (t[5] - '0') >= 60)
        return nein;
    const char b = t[11];
    if (!(breite ? (b == 'N' || b == 'S') : (b == 'E' || b == 'W')))
        return nein;
    // A complete text reads as its value (a latitude beyond 91° as 91).
    return std::fabs(parsekante(t)) > (breite ? kBreiteGrenze : kLaengeGrenze) ? Kantenbefund::Ausserhalb
                                                                                 : Kantenbefund::Gut;
}

} // namespace gerfa
