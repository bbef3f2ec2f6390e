/*
 * Reads numbers from outside data and checks whether they can be positions, courses or speeds.
 * Text is trimmed of blanks at both ends and then given to val. A number is taken only when val
 * reports no error and the result is finite. The range checks either compare with fabs or are
 * written as ordered comparisons, so that NaN fails every one of them.
 */
#include "platform/lagepruefung.h"

#include "platform/zahlen.h"

#include <cmath>

namespace platform {

namespace {

bool istLeer(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool istZiffer(char c) { return c >= '0' && c <= '9'; }

// Only the ends are trimmed, so a blank inside a field ("1 2") still reaches val.
std::string_view ohneRaender(std::string_view t)
{
    while (!t.empty() && istLeer(t.front()))
        t.remove_prefix(1);
    while (!t.empty() && istLeer(t.back()))
        t.remove_suffix(1);
    return t;
}

// The end of the number at the start of `t` in val's grammar (sign, digits,
// point, digits, exponent); 0 when it begins with none.
std::size_t zahlEnde(std::string_view t)
{
    // ziffern counts the digits on both sides of the point together, so ".5" and "5." are numbers,
    // while "+", "." or "-." give 0.
    std::size_t i = 0, ziffern = 0;
    if (i < t.size() && (t[i] == '+' || t[i] == '-'))
        ++i;
    while (i < t.size() && istZiffer(t[i]))
        ++i, ++ziffern;
    if (i < t.size() && t[i] == '.') {
        ++i;
        while (i < t.size() && istZiffer(t[i]))
            ++i, ++ziffern;
    }
    if (ziffern == 0)
        return 0;
    // The exponent counts only when a digit follows it: in "5e" or "5e+" the number ends before
    // the 'e', and "12e3" ends after the 3.
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < t.size() && (t[j] == '+' || t[j] == '-'))
            ++j;
        const std::size_t e = j;
        while (j < t.size() && istZiffer(t[j]))
            ++j;
        if (j > e)
            i = j;
    }
    return i;
}

} // namespace

bool endlicheZahl(std::string_view text, double& wert)
{
    const std::string_view t = ohneRaender(text);
    if (t.empty())
        return false;
    int code = 0;
    const double v = val(t, &code);
    // A nonzero code from val, or an infinite result such as "1e400", returns false and leaves
    // wert unchanged.
    if (code != 0 || !std::isfinite(v))
        return false;
    wert = v;
    return true;
}

bool endlicheZahlMitEinheit(std::string_view text, double& wert)
{
    const std::string_view t = ohneRaender(text);
    const std::size_t ende = zahlEnde(t);
    if (ende == 0)
        return false;
    // what follows is a unit: no digit in it, and no "x" of a hexadecimal
    // number ("0x1p3")
    const std::string_view einheit = t.substr(ende);
    // For "0x1p3" the number ends after "0", and the unit "x1p3" is refused here before its digits
    // are checked.
    if (!einheit.empty() && (einheit.front() == 'x' || einheit.front() == 'X'))
        return false;
    for (char c : einheit)
        if (istZiffer(c))
            return false;
    // Only the number part is parsed again, so "5.3kn" gives 5.3.
    return endlicheZahl(t.substr(0, ende), wert);
}

bool breiteMoeglich(double grad) { return std::fabs(grad) <= 90; }   // false for NaN too
bool laengeMoeglich(double grad) { return std::fabs(grad) <= 180; }

bool lageMoeglich(double breite, double laenge) { return breiteMoeglich(breite) && laengeMoeglich(laenge); }

bool weltEckeMoeglich(double breite, double laenge)
{
    return breiteMoeglich(breite) && std::fabs(laenge) <= WeltLaengeGrenze; // false for NaN too
}

double laengeBei(double laenge, double bei)
{
    if (!std::isfinite(laenge) || !std::isfinite(bei))
        return laenge;
    // Adds whole turns: laenge 200 with bei -170 gives (-370)/360 ≈ -1.03, which rounds to -1, so
    // the result is -160.
    return laenge + 360.0 * std::nearbyint((bei - laenge) / 360.0);
}

bool lageLesen(std::string_view breite, std::string_view laenge, double& lat, double& lon)
{
    double b = 0, l = 0;
    // lat and lon stay untouched unless both texts parse and the pair is in range.
    if (!endlicheZahl(breite, b) || !endlicheZahl(laenge, l) || !lageMoeglich(b, l))
        return false;
    lat = b;
    lon = l;
    return true;
}

bool gradMinutenSekunden(double grad, double minuten, double sekunden, double& wert)
{
    // written so that NaN fails every comparison
    if (!(grad >= 0 && minuten >= 0 && minuten <= 60 && sekunden >= 0 && sekunden <= 60) || !std::isfinite(grad))
        return false;
    // 54°, 2', 60" gives 54 + 0.0333 + 0.0167 = 54.05.
    wert = grad + minuten / 60.0 + sekunden / 3600.0;
    return true;
}

bool kursMoeglich(double grad) { return grad >= 0 && grad <= 360; }

bool geschwMoeglich(double knoten) { return knoten >= 0 && knoten <= GeschwGrenze; }

} // namespace platform
