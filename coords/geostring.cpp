#include "coords/geostring.h"

#include "coords/mgrs.h"
#include "coords/utm.h"
#include "platform/zahlen.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <cmath>

using platform::strFixed;
using platform::strInt;

namespace coords {

double leseZahl(const QByteArray& text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    const qsizetype start = i;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        ++i;
    qsizetype ziffern = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') { ++i; ++ziffern; }
    if (i < text.size() && text[i] == '.') {
        qsizetype j = i + 1, nach = 0;
        while (j < text.size() && text[j] >= '0' && text[j] <= '9') { ++j; ++nach; }
        if (ziffern + nach > 0) { i = j; ziffern += nach; }
    }
    if (ziffern == 0)
        return 0.0;
    return platform::val(text.mid(start, i - start));
}

} // namespace coords

namespace {

constexpr char kGrad = '\xB0';

bool istZiffer(char c) { return c >= '0' && c <= '9'; }
bool istBuchstabe(char c) { return c >= 'A' && c <= 'Z'; }
// Characters below '-': blank, controls and ! " # $ % & ' ( ) * + ,
bool istRand(char c) { return static_cast<unsigned char>(c) < '-'; }

// Character at a 1-based position; '\0' past the end.
char zeichen(const QByteArray& s, qsizetype pos)
{
    return (pos >= 1 && pos <= s.size()) ? s[pos - 1] : '\0';
}

QByteArray ohneRand(const QByteArray& s)
{
    qsizetype a = 0, b = s.size();
    while (a < b && istRand(s[a]))
        ++a;
    while (b > a && istRand(s[b - 1]))
        --b;
    return s.mid(a, b - a);
}

// Upper case, the program's own prefixes removed, cut to 31 characters,
// trimmed, and a decimal comma between digits turned into a point.
QByteArray vorbereiten(const QByteArray& text)
{
    QByteArray t = text.toUpper(); // ASCII letters only
    qsizetype k = 0;
    while (k < t.size() && istRand(t[k]))
        ++k;
    const QByteArray rest = t.mid(k);
    if (rest.startsWith("LAT/LON:") || rest.startsWith("UTM/ZXY:"))
        t = rest.mid(8);
    t = ohneRand(t.left(31));
    for (qsizetype i = 1; i + 1 < t.size(); ++i)
        if (t[i] == ',' && istZiffer(t[i - 1]) && istZiffer(t[i + 1]))
            t[i] = '.';
    return t;
}

bool gueltig(double lat, double lon)
{
    return !(lat == 0 && lon == 0) && lat > -90.1 && lat < 90.1 && lon > -180.1 && lon < 180.1;
}

// --- UTM and MGRS -----------------------------------------------------------

// Latitude in the middle of a band: the provisional result of a grid text.
double bandMitte(char band)
{
    static constexpr std::pair<char, double> kMitte[] = {
        {'C', -76}, {'D', -68}, {'E', -60}, {'F', -52}, {'G', -44}, {'H', -36}, {'J', -28},
        {'K', -20}, {'L', -12}, {'M', -4},  {'N', 4},   {'P', 12},  {'Q', 20},  {'R', 28},
        {'S', 36},  {'T', 44},  {'U', 52},  {'V', 60},  {'W', 68},  {'X', 78}};
    for (const auto& [b, m] : kMitte)
        if (b == band)
            return m;
    return 0;
}

// The run of digits and points starting at or after `pos` (0-based), at most
// 15 characters kept; `pos` moves past it.
QByteArray zifferFolge(const QByteArray& s, qsizetype& pos)
{
    while (pos < s.size() && !istZiffer(s[pos]))
        ++pos;
    QByteArray run;
    while (pos < s.size() && (istZiffer(s[pos]) || s[pos] == '.')) {
        if (run.size() < 15)
            run.append(s[pos]);
        ++pos;
    }
    return run;
}

bool leseGitter(const QByteArray& p, bool mgrsForm, double& lat, double& lon)
{
    const int zone = (zeichen(p, 1) - '0') * 10 + (zeichen(p, 2) - '0');
    const char band = zeichen(p, 3);
    if (zone < 1 || zone > 60 || coords::bandIndex(band) < 0)
        return false; // zone 00 or above 60, band I or O
    const bool southern = band <= 'M';

    if (mgrsForm) {
        const bool vierterBuchstabe = istBuchstabe(zeichen(p, 4));
        const char spalte = vierterBuchstabe ? zeichen(p, 4) : zeichen(p, 5);
        const char zeile = vierterBuchstabe ? zeichen(p, 5) : zeichen(p, 6);
        const QByteArray rest = ohneRand(p.mid(vierterBuchstabe ? 5 : 6));
        QByteArray ost, nord;
        const qsizetype blank = rest.indexOf(' ');
        if (blank >= 0) {
            ost = rest.left(blank);
            nord = rest.mid(blank + 1).trimmed();
        } else {
            ost = rest.left(rest.size() / 2);
            nord = rest.mid(rest.size() / 2);
        }
        return coords::mgrsZuGeo(zone, band, spalte, zeile, ost, nord, lat, lon);
    }

    // Plain UTM: the band's middle on the central meridian unless both an
    // easting and a northing follow.
    lat = bandMitte(band);
    lon = coords::zentralmeridian(zone);
    qsizetype pos = 4;
    const QByteArray ost = zifferFolge(p, pos);
    if (ost.isEmpty())
        return gueltig(lat, lon);
    const QByteArray nord = zifferFolge(p, pos);
    if (nord.isEmpty())
        return gueltig(lat, lon);
    const double e = coords::leseZahl(ost), n = coords::leseZahl(nord);
    // Eastings and northings beyond the grid name no place of the zone: a
    // northing of 9,999,999 in the north would read as a point past the pole.
    if (e < 0 || e > 1000000 || n < 0 || n > 10000000) {
        lat = 0;
        lon = 0;
        return false;
    }
    utmtogeo(zone, southern, e, n, lat, lon);
    if (!(lat >= -80.5 && lat <= 84.5)) {
        lat = 0;
        lon = 0;
        return false;
    }
    return gueltig(lat, lon);
}

// The grid texts of the polar caps (" A", " B" south, " Y", " Z" north, as
// the grid writer gives them): the pole itself.
bool lesePolkappe(const QByteArray& p, double& lat, double& lon)
{
    if (p.size() != 1)
        return false;
    const char c = p[0];
    if (c != 'A' && c != 'B' && c != 'Y' && c != 'Z')
        return false;
    lat = c <= 'B' ? -90.0 : 90.0;
    lon = 0;
    return true;
}

// --- Box grid -----------------------------------------------------------------

struct Kasten { char buchstabe; double breite, laenge; };
// South-west corners of the 2 deg x 4 deg boxes.
constexpr std::array<Kasten, 23> Kastentabelle{{
    {'A', 64, 20}, {'B', 64, 24}, {'C', 62, 16}, {'D', 62, 20}, {'E', 60, 16}, {'F', 60, 20},
    {'G', 60, 24}, {'H', 60, 28}, {'I', 58, 8},  {'J', 58, 12}, {'K', 58, 16}, {'L', 58, 20},
    {'M', 58, 24}, {'N', 58, 28}, {'O', 56, 8},  {'P', 56, 12}, {'Q', 56, 16}, {'R', 56, 20},
    {'S', 56, 24}, {'T', 54, 8},  {'U', 54, 12}, {'V', 54, 16}, {'W', 54, 20},
}};

// The characters of a box reference after its letter that carry meaning.
QByteArray kastenZeichen(const QByteArray& p)
{
    QByteArray k;
    for (qsizetype i = 1; i < p.size(); ++i)
        if (istZiffer(p[i]) || (p[i] >= 'A' && p[i] <= 'D'))
            k.append(p[i]);
    return k;
}

// A box reference is its letter, then nothing but two row/column digit pairs,
// a quarter letter A-D and a quarter digit 1-4 (each level optional from the
// end), separated by blanks, '-', '/' or '.'. Anything else is no box reference.
bool hatKastenForm(const QByteArray& p)
{
    for (qsizetype i = 1; i < p.size(); ++i) {
        const char c = p[i];
        if (!(istZiffer(c) || (c >= 'A' && c <= 'D') || c == ' ' || c == '-' || c == '/' || c == '.'))
            return false;
    }
    const QByteArray k = kastenZeichen(p);
    const qsizetype n = k.size();
    if (n == 1 || n == 3 || n > 6)
        return false;
    for (qsizetype i = 0; i < std::min<qsizetype>(n, 4); ++i)
        if (!istZiffer(k[i]))
            return false;
    if (n >= 5 && !(k[4] >= 'A' && k[4] <= 'D'))
        return false;
    if (n == 6 && !(k[5] >= '1' && k[5] <= '4'))
        return false;
    return true;
}

bool leseKasten(const QByteArray& p, double& lat, double& lon)
{
    const char b = zeichen(p, 1);
    for (const Kasten& k : Kastentabelle) {
        if (k.buchstabe == b) {
            lat = k.breite;
            lon = k.laenge;
        }
    }
    double hoehe = 2.0, breite = 4.0;
    const QByteArray k = kastenZeichen(p);
    auto ziffer = [&](qsizetype i) { return istZiffer(k[i]) ? k[i] - '0' : 0; };
    qsizetype i = 0;
    if (k.size() - i >= 2) { // 20' rows from the north, 40' columns from the west
        lat += (5 - ziffer(i)) / 3.0;
        lon += ziffer(i + 1) / 1.5;
        hoehe = 1.0 / 3.0;
        breite = 2.0 / 3.0;
        i += 2;
        if (k.size() - i >= 2) { // 2' rows, 4' columns
            lat += (9 - ziffer(i)) / 30.0;
            lon += ziffer(i + 1) / 15.0;
            hoehe = 2.0 / 60.0;
            breite = 4.0 / 60.0;
            i += 2;
            if (k.size() - i >= 1 && k[i] >= 'A' && k[i] <= 'D') { // quarters of 1' x 2'
                const char q = k[i];
                if (q == 'A' || q == 'B') lat += 1.0 / 60.0;
                if (q == 'B' || q == 'C') lon += 2.0 / 60.0;
                hoehe = 1.0 / 60.0;
                breite = 2.0 / 60.0;
                ++i;
                if (k.size() - i >= 1 && k[i] >= '1' && k[i] <= '4') { // quarters of 0.5' x 1'
                    const char q2 = k[i];
                    if (q2 == '1' || q2 == '2') lat += 0.5 / 60.0;
                    if (q2 == '2' || q2 == '3') lon += 1.0 / 60.0;
                    hoehe = 0.5 / 60.0;
                    breite = 1.0 / 60.0;
                }
            }
        }
    }
    lat += hoehe / 2;
    lon += breite / 2;
    return gueltig(lat, lon);
}

// --- Degrees, minutes and seconds ---------------------------------------------

bool leseGrad(const QByteArray& p, double& lat, double& lon)
{
    QByteArray tok[6];
    int n = 0;
    qsizetype i = 0;
    auto tokenZeichen = [](char c) { return istZiffer(c) || c == '-' || c == '.'; };
    while (n < 6) {
        while (i < p.size() && !tokenZeichen(p[i]))
            ++i;
        if (i >= p.size())
            break;
        while (i < p.size() && tokenZeichen(p[i])) {
            if (tok[n].size() < 15)
                tok[n].append(p[i]);
            ++i;
        }
        ++n;
    }
    auto t = [&](int k) { return coords::leseZahl(tok[k]); };
    auto c60 = [](double x) { return x > 60 ? 60.0 : x; };
    auto c59 = [](double x) { return x > 59 ? 59.0 : x; };
    // A minus on the degrees applies to the whole coordinate: -54 30 is -54.5.
    auto koordinate = [&](int g, double minuten, double sekunden) {
        const double grad = t(g);
        const double betrag = std::fabs(grad) + minuten / 60.0 + sekunden / 3600.0;
        return std::signbit(grad) ? -betrag : betrag;
    };
    lat = 0;
    lon = 0;
    switch (n) {
    case 0: break;
    case 1: lat = t(0); break;
    case 2: lat = t(0); lon = t(1); break;
    case 3: lat = koordinate(0, c60(t(1)), 0); lon = t(2); break;
    case 4: lat = koordinate(0, c60(t(1)), 0); lon = koordinate(2, c60(t(3)), 0); break;
    case 5: lat = koordinate(0, c59(t(1)), c60(t(2))); lon = koordinate(3, c60(t(4)), 0); break;
    default: lat = koordinate(0, c59(t(1)), c60(t(2))); lon = koordinate(3, c59(t(4)), c60(t(5))); break;
    }

    const qsizetype s = p.indexOf('S');
    const qsizetype p1 = (s >= 0 ? s : p.indexOf('N')) + 1;
    qsizetype w = p.indexOf('W');
    if (w < 0) w = p.indexOf('E');
    if (w < 0) w = p.indexOf('O');
    const qsizetype p2 = w + 1;
    if (p2 > 0 && p1 > p2)
        std::swap(lat, lon);

    if (lat > 90) lat = 91;
    else if (lat < -90) lat = -91;
    if (lon > 360) lon = 361;
    else if (lon < -360) lon = -361;
    else if (lon > 180) lon -= 360;
    else if (lon < -180) lon = -180;

    if (p.contains('S')) lat = -lat;
    if (p.contains('W')) lon = -lon;
    return gueltig(lat, lon);
}

} // namespace

bool parseposition(const QByteArray& text, double& lat, double& lon)
{
    lat = 0;
    lon = 0;
    const QByteArray p = vorbereiten(text);
    const char c1 = zeichen(p, 1), c2 = zeichen(p, 2), c3 = zeichen(p, 3);
    const char c4 = zeichen(p, 4), c5 = zeichen(p, 5), c6 = zeichen(p, 6);

    // Grid references: zone digits and a band letter; MGRS when the square
    // letters follow, which also marks a short reference ("33UUV", "33U UV 1 2").
    const bool mgrsForm = istBuchstabe(c5) && (istBuchstabe(c4) || istBuchstabe(c6));
    if (istZiffer(c1) && istZiffer(c2) && c3 >= 'C' && c3 <= 'X' && c6 != '.' &&
        (p.size() > 8 || mgrsForm)) {
        return leseGitter(p, mgrsForm, lat, lon);
    }

    if (lesePolkappe(p, lat, lon))
        return true;

    const bool kastenBuchstabe = (c1 >= 'A' && c1 <= 'V' && c1 != 'N' && c1 != 'S' && c1 != 'E') ||
                                 ((c1 == 'N' || c1 == 'S' || c1 == 'W' || c1 == 'E') && c2 == '-');
    if (kastenBuchstabe && hatKastenForm(p))
        return leseKasten(p, lat, lon);

    return leseGrad(p, lat, lon);
}

// --- Writing --------------------------------------------------------------------

namespace {

// Absolute value of a coordinate, kept to a range the degree fields can
// write (non-finite values are written as 0).
double betrag(double x)
{
    if (!std::isfinite(x))
        return 0;
    return std::min(std::fabs(x), 1e9);
}

QByteArray koordinatentext(double x, char plus, char minus)
{
    const char buchstabe = x < 0 ? minus : plus;
    const double v = betrag(x);
    long long g = platform::truncZ(v);
    long long m = platform::roundEven((v - double(g)) * 600000.0); // units of 0.0001'
    if (m > 599999) {
        m = 0;
        ++g;
    }
    QByteArray grad = strInt(g, 3);
    if (grad[1] == ' ')
        grad[1] = '0';
    QByteArray minuten = strFixed(double(m) / 10000.0, 6, 3);
    if (minuten[0] == ' ')
        minuten[0] = '0';
    return grad + kGrad + minuten + '\'' + buchstabe;
}

QByteArray maskentext(double x, char plus, char minus)
{
    const char buchstabe = x < 0 ? minus : plus;
    const double v = betrag(x);
    double g = std::trunc(v);
    double f = v - g;
    if (f > 0.999999) {
        g += 1;
        f = 0;
    }
    QByteArray s = strFixed((g + 0.6 * f) * 100.0, 9, 3);
    for (int i = 1; i <= 3 && i < s.size(); ++i)
        if (s[i] == ' ')
            s[i] = '0';
    s.insert(3, kGrad);
    return (s + ' ' + buchstabe).left(15);
}

QByteArray gradlabel(double x, int masstab, char plus, char minus)
{
    const char buchstabe = x < 0 ? minus : plus;
    const double v = betrag(x);
    const double g = std::trunc(v);
    const double f = (v - g) * 0.6;
    QByteArray s;
    if (masstab < 12)
        s = strFixed(g, 3, 0);
    else if (masstab <= 22)
        s = strFixed((g + f) * 100.0, 5, 0);
    else if (masstab <= 28)
        s = strFixed((g + f) * 100.0, 7, 1);
    else if (masstab <= 34)
        s = strFixed((g + f) * 100.0, 8, 2);
    else // lines closer than 0.01' apart: a third decimal keeps their labels apart
        s = strFixed((g + f) * 100.0, 9, 3);
    for (int i = 2; i <= 3 && i < s.size(); ++i)
        if (s[i] == ' ')
            s[i] = '0';
    if (s.size() >= 3)
        s.insert(3, kGrad);
    else
        s.append(kGrad);
    return (s + buchstabe).left(15);
}

} // namespace

QByteArray makeposition(double lat, double lon)
{
    return (koordinatentext(lat, 'N', 'S') + " / " + koordinatentext(lon, 'E', 'W')).left(31);
}

QByteArray makeprefix() { return "Lat/Lon:"; }

QByteArray makepositiontext(double lat, double lon) { return makeprefix() + makeposition(lat, lon); }

QByteArray makepositionzeile(double lat, double lon) { return makepositiontext(lat, lon) + "\r\n"; }

QByteArray makebreite(double lat) { return maskentext(lat, 'N', 'S'); }
QByteArray makelaenge(double lon) { return maskentext(lon, 'E', 'W'); }

QByteArray makegradbreite(double lat, int masstab) { return gradlabel(lat, masstab, 'N', 'S'); }
QByteArray makegradlaenge(double lon, int masstab) { return gradlabel(lon, masstab, 'E', 'W'); }

QByteArray makenull2(int n)
{
    QByteArray s = strInt(n, 2);
    if (s[0] == ' ')
        s[0] = '0';
    return s.left(15);
}

QByteArray makenull3(int n)
{
    QByteArray s = strInt(n, 3);
    for (int i = 0; i < 2; ++i)
        if (s[i] == ' ')
            s[i] = '0';
    return s.left(15);
}

int getgeoformat() { return 0; }
