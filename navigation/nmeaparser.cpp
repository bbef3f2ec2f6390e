#include "navigation/nmeaparser.h"

#include "mapview/schiffzustand.h"
#include "navigation/ais.h"
#include "navigation/navtexte.h"
#include "platform/lagepruefung.h"

#include <cmath>
#include <string_view>

namespace navigation {

namespace {

// The parser works on views into the line: no field is copied.
using Text = std::string_view;

constexpr int MaxZeile = 127;
constexpr char Gradzeichen = char(0xB0);

QByteArrayView qv(Text t) { return QByteArrayView(t.data(), qsizetype(t.size())); }

int hexWert(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Character at a 1-based column, 0 beyond the end.
char spalte(Text z, int col)
{
    return col >= 1 && std::size_t(col) <= z.size() ? z[std::size_t(col - 1)] : '\0';
}

// `n` characters from a 0-based position (fewer at the end, none beyond it).
Text mitte(Text z, std::size_t pos, std::size_t n = Text::npos)
{
    return pos <= z.size() ? z.substr(pos, n) : Text();
}

// `n` characters from a 1-based column (fewer at the end of the line).
Text ab(Text z, int col, int n)
{
    return col >= 1 && std::size_t(col) <= z.size() ? z.substr(std::size_t(col - 1), std::size_t(n)) : Text();
}

bool beginntMit(Text t, char c) { return !t.empty() && t[0] == c; }

// A short text built on the stack (the position texts have at most 16
// characters); what does not fit is left out.
class Kurztext {
public:
    void dazu(char c)
    {
        if (m_n < sizeof m_z) m_z[m_n++] = c;
    }
    void dazu(Text t)
    {
        for (char c : t) dazu(c);
    }
    // Inserts at `pos` (at most the length).
    void einfuegen(std::size_t pos, char c)
    {
        if (m_n == sizeof m_z) return;
        pos = std::min(pos, m_n);
        for (std::size_t i = m_n; i > pos; --i) m_z[i] = m_z[i - 1];
        m_z[pos] = c;
        ++m_n;
    }
    // Removes the character at `pos`, nothing when there is none.
    void entferne(std::size_t pos)
    {
        if (pos >= m_n) return;
        for (std::size_t i = pos + 1; i < m_n; ++i) m_z[i - 1] = m_z[i];
        --m_n;
    }
    std::size_t laenge() const { return m_n; }
    Text text() const { return Text(m_z, m_n); }

private:
    char m_z[32];
    std::size_t m_n = 0;
};

// The comma-separated fields of a sentence after its 7-character prefix.
class Felder {
public:
    explicit Felder(Text rest) : m_rest(rest) {}
    // The text up to the next comma; it is removed with the comma.
    Text naechstes()
    {
        const std::size_t k = m_rest.find(',');
        Text f;
        if (k == Text::npos) {
            f = m_rest;
            m_rest = Text();
        } else {
            f = m_rest.substr(0, k);
            m_rest.remove_prefix(k + 1);
        }
        return f;
    }
    // The first character of the next field, without removing it.
    Text ersterDesNaechsten() const
    {
        return m_rest.empty() || m_rest[0] == ',' ? Text() : m_rest.substr(0, 1);
    }
    std::size_t restLaenge() const { return m_rest.size(); }

private:
    Text m_rest;
};

// Position text of an NMEA field: three degree characters, the minutes cut
// and padded with "0" to eight characters, the hemisphere letter. Degrees and
// minutes are split by the position of the decimal point, so a field written
// without its leading zeros ("1142.5722" for 11 degrees 42.5722 minutes) reads
// as it is meant; a field with more than three degree digits reads as a value
// no coordinate can have.
Kurztext nmeaPositionsText(Text feld, Text hemi)
{
    std::size_t punkt = feld.find('.');
    if (punkt == Text::npos)
        punkt = feld.size();
    const std::size_t gradStellen = punkt > 2 ? punkt - 2 : 0;
    Kurztext t;
    const Text grad = feld.substr(0, gradStellen);
    if (grad.size() > 3) {
        t.dazu("199");
    } else {
        for (std::size_t i = grad.size(); i < 3; ++i) t.dazu('0');
        t.dazu(grad);
    }
    // The minutes: "4807" (no point) is 48 degrees 7 minutes; a field with
    // fewer than two digits before its point gets leading zeros.
    Kurztext minuten;
    for (std::size_t i = punkt; i < 2; ++i) minuten.dazu('0');
    for (char c : feld.substr(gradStellen)) {
        if (minuten.laenge() == 8) break;
        minuten.dazu(c);
    }
    if (punkt == feld.size() && !feld.empty() && minuten.laenge() < 8)
        minuten.dazu('.');
    while (minuten.laenge() < 8)
        minuten.dazu('0');
    t.dazu(minuten.text());
    t.dazu(hemi.substr(0, 1));
    return t;
}

// A date field ddmmyy that names a real day.
bool gueltigesDatum(Text datum, int& tag, int& monat, int& jahr)
{
    if (datum.size() < 6)
        return false;
    for (int i = 0; i < 6; ++i)
        if (datum[std::size_t(i)] < '0' || datum[std::size_t(i)] > '9')
            return false;
    auto zwei = [&datum](std::size_t i) { return (datum[i] - '0') * 10 + (datum[i + 1] - '0'); };
    tag = zwei(0);
    monat = zwei(2);
    jahr = zwei(4) + 2000;
    if (monat < 1 || monat > 12 || tag < 1)
        return false;
    const bool schaltjahr = jahr % 4 == 0 && (jahr % 100 != 0 || jahr % 400 == 0);
    constexpr int tage[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return tag <= tage[monat - 1] + (monat == 2 && schaltjahr);
}

// Position text of the fixed-column layouts: degrees, minutes, "00", hemisphere.
Kurztext spaltenText(Text z, int gradCol, int minCol, int hemiCol)
{
    Kurztext t;
    t.dazu(ab(z, gradCol, 3));
    t.dazu(ab(z, minCol, 6));
    t.dazu("00");
    t.dazu(ab(z, hemiCol, 1));
    return t;
}

// Degrees of a position text without the degree sign; `moeglich` false when
// its degrees or minutes are no numbers or the minutes are above 60.
double grad(Kurztext t, bool& moeglich)
{
    t.einfuegen(3, Gradzeichen);
    return maskeZuGrad(qv(t.text().substr(0, 15)), &moeglich);
}

// A position from two texts without the degree sign (common step 5). A
// position that cannot exist (platform/lagepruefung.h) is none.
struct Position {
    double lat = 0, lon = 0;
    bool gueltig = false;
};

Position position(const Kurztext& breite, const Kurztext& laenge)
{
    Position p;
    bool breiteMoeglich = false, laengeMoeglich = false;
    p.lat = grad(breite, breiteMoeglich);
    p.lon = grad(laenge, laengeMoeglich);
    p.gueltig = breiteMoeglich && laengeMoeglich && platform::lageMoeglich(p.lat, p.lon);
    return p;
}

// An NMEA latitude or longitude field (degrees and minutes, dddmm.mmmm) as
// degrees: digits with at most one decimal point, else no value (-1). Empty
// fields, blanks, letters and signs are no position. The field's own
// degrees count, also where the position text keeps fewer of them.
double nmeaGrad(Text feld)
{
    double ganz = 0, bruch = 0, teiler = 1;
    bool ziffer = false, punkt = false;
    for (char c : feld) {
        if (c >= '0' && c <= '9') {
            ziffer = true;
            if (punkt)
                bruch += (c - '0') / (teiler *= 10);
            else
                ganz = ganz * 10 + (c - '0');
        } else if (c == '.' && !punkt) {
            punkt = true;
        } else {
            return -1;
        }
    }
    if (!ziffer)
        return -1;
    const double grad = std::floor(ganz / 100);
    double wert = 0;
    return platform::gradMinutenSekunden(grad, ganz - 100 * grad + bruch, 0, wert) ? wert : -1;
}

// The position of an RMC or GGA sentence: both fields numbers with minutes
// up to 60 (gpsd writes 4860.000 for 49°), and on the globe.
Position nmeaPosition(Text latF, Text latH, Text lonF, Text lonH)
{
    const double lat = nmeaGrad(latF), lon = nmeaGrad(lonF);
    if (lat < 0 || lon < 0 || !platform::lageMoeglich(lat, lon))
        return {};
    return position(nmeaPositionsText(latF, latH), nmeaPositionsText(lonF, lonH));
}

// Takes a valid position as the new fix.
void nimmPosition(const Position& p)
{
    if (!p.gueltig)
        return;
    Schiff.Hochwertsh = p.lat;
    Schiff.Rechtswertsh = p.lon;
    Schiff.PositionFrische = 100;
    Schiff.NeuePosition = true;
}

// hh, mm, ss from three 1-based columns; `streng`: store a field only when
// it reads as an integer in full.
void setzeZeit(Text h, Text m, Text s, bool streng)
{
    auto setze = [streng](Text t, int16_t& ziel) {
        if (streng) {
            bool ok = false;
            const int v = ganzzahl(qv(t), &ok);
            if (ok)
                ziel = int16_t(v);
        } else {
            ziel = int16_t(zahlVorn(qv(t)));
        }
    };
    setze(h, Schiff.GpsStunde);
    setze(m, Schiff.GpsMinute);
    setze(s, Schiff.GpsSekunde);
}

void setzeZeit(Text zeit, bool streng)
{
    setzeZeit(mitte(zeit, 0, 2), mitte(zeit, 2, 2), mitte(zeit, 4, 2), streng);
}

// A course (degrees) or speed (knots) field: its number, 0 when the field is
// empty or holds a value no course or speed can have ("1e308", "nan"), as
// the program's own panels and recording must never show one.
double kursFeld(Text t)
{
    double v = 0;
    return platform::endlicheZahlMitEinheit(t, v) && platform::kursMoeglich(v) ? v : 0.0;
}

double geschwFeld(Text t)
{
    double v = 0;
    return platform::endlicheZahlMitEinheit(t, v) && platform::geschwMoeglich(v) ? v : 0.0;
}

void setzeKursGeschwNmea(double kursGrad, double geschw)
{
    Schiff.SchiffGeschw = geschw;
    Schiff.SchiffKurs = geschw < 0.5 ? 0.0 : kursGrad * M_PI / 180.0;
}

Zeilenart rmc(Felder& f)
{
    setzeZeit(f.naechstes(), true);
    if (!beginntMit(f.naechstes(), 'A'))
        return Zeilenart::Rmc;
    const Text latF = f.naechstes();
    const Text latH = f.naechstes();
    const Text lonF = f.naechstes();
    const Text lonH = f.naechstes();
    // A valid status with a position that is no number or lies off the
    // globe is no fix either: only the time is kept, as for status "V".
    const Position pos = nmeaPosition(latF, latH, lonF, lonH);
    if (!pos.gueltig)
        return Zeilenart::Rmc;
    Schiff.SchiffGeschw = 0;
    Schiff.SchiffKurs = 0;
    const double geschw = geschwFeld(f.naechstes());
    const double kurs = kursFeld(f.naechstes());
    const Text datum = f.naechstes();
    // Some talkers (instrument systems, "II") send the RMC without a date:
    // the last valid date stays.
    int tag = 0, monat = 0, jahr = 0;
    if (gueltigesDatum(datum, tag, monat, jahr)) {
        Schiff.GpsTag = int16_t(tag);
        Schiff.GpsMonat = int16_t(monat);
        Schiff.GpsJahr = int16_t(jahr);
    }
    const Text var = f.naechstes();
    if (mapview::abonniert(mapview::Meldung::Missweisung)) {
        Kurztext text;
        text.dazu(var);
        text.dazu(' ');
        text.dazu(f.ersterDesNaechsten());
        mapview::melde<mapview::Meldung::Missweisung>(qv(text.text().substr(0, 15)));
    }
    setzeKursGeschwNmea(kurs, geschw);
    nimmPosition(pos);
    return Zeilenart::Rmc;
}

Zeilenart gga(Felder& f)
{
    if (f.restLaenge() <= 20)
        return Zeilenart::Nichts;
    setzeZeit(f.naechstes(), false);
    const Text latF = f.naechstes();
    const Text latH = f.naechstes();
    const Text lonF = f.naechstes();
    const Text lonH = f.naechstes();
    const Text fix = f.naechstes();
    if (!fix.empty() && fix[0] > '0')
        nimmPosition(nmeaPosition(latF, latH, lonF, lonH));
    return Zeilenart::Gga;
}

Zeilenart vtg(Felder& f)
{
    Schiff.SchiffKurs = 0;
    Schiff.SchiffGeschw = 0;
    const double kurs = kursFeld(f.naechstes());
    f.naechstes();
    f.naechstes();
    f.naechstes();
    const double geschw = geschwFeld(f.naechstes());
    setzeKursGeschwNmea(kurs, geschw);
    return Zeilenart::Vtg;
}

// One fixed-column layout: test characters and field columns.
struct Spaltenform {
    Zeilenart art;
    int doppelpunkt[2];
    int punkt[4];
    int stunde, minute, sekunde;
    int latGrad, latMin, latHemi;
    int lonGrad, lonMin, lonHemi;
    int kursCol, kursLen;
    int geschwCol, geschwLen; // 0: no speed, set to 0
};

constexpr Spaltenform Spaltenformen[] = {
    {Zeilenart::LayoutA, {3, 6}, {15, 18, 30, 33}, 1, 4, 7, 12, 16, 23, 27, 31, 38, 51, 5, 61, 4},
    {Zeilenart::LayoutB, {3, 6}, {64, 67, 77, 80}, 1, 4, 7, 61, 65, 72, 74, 78, 85, 53, 6, 0, 0},
    {Zeilenart::LayoutC, {10, 13}, {61, 64, 74, 77}, 8, 11, 14, 58, 62, 69, 71, 75, 82, 86, 6, 95, 4},
};

bool passt(Text z, const Spaltenform& f)
{
    for (int c : f.doppelpunkt)
        if (spalte(z, c) != ':')
            return false;
    for (int c : f.punkt)
        if (spalte(z, c) != '.')
            return false;
    return true;
}

void setzeKursGeschwSpalten(Text kurs, const Text* geschw)
{
    Schiff.SchiffKurs = kursFeld(kurs) * M_PI / 180.0;
    Schiff.SchiffGeschw = geschw ? geschwFeld(*geschw) : 0.0;
}

Zeilenart mobZeile(Text z)
{
    setzeZeit(ab(z, 12, 2), ab(z, 15, 2), ab(z, 18, 2), false);
    Kurztext breite, laenge;
    breite.dazu(ab(z, 22, 13));
    laenge.dazu(ab(z, 38, 13));
    breite.entferne(3); // the line's own degree sign
    laenge.entferne(3);
    const Text geschw = ab(z, 58, 5);
    setzeKursGeschwSpalten(ab(z, 52, 5), &geschw);
    // The line carries the speed in the unit it was written with; a metric
    // line ("kmh" after the number) is turned back into knots.
    if (mitte(z, 57).find("kmh") != Text::npos)
        Schiff.SchiffGeschw /= 1.852;
    nimmPosition(position(breite, laenge));
    return Zeilenart::Mob;
}

Zeilenart spaltenZeile(Text z, const Spaltenform& f)
{
    setzeZeit(ab(z, f.stunde, 2), ab(z, f.minute, 2), ab(z, f.sekunde, 2), false);
    const Text geschw = f.geschwCol ? ab(z, f.geschwCol, f.geschwLen) : Text();
    setzeKursGeschwSpalten(ab(z, f.kursCol, f.kursLen), f.geschwCol ? &geschw : nullptr);
    nimmPosition(position(spaltenText(z, f.latGrad, f.latMin, f.latHemi),
                          spaltenText(z, f.lonGrad, f.lonMin, f.lonHemi)));
    return f.art;
}

} // namespace

bool pruefsummeOk(QByteArrayView z)
{
    const qsizetype n = z.size();
    const char* p = z.data();
    unsigned x = 0;
    for (qsizetype i = 1; i <= n - 4; ++i)
        x ^= uchar(p[i]);
    int wert = 0;
    for (qsizetype i = qMax<qsizetype>(0, n - 2); i < n; ++i) {
        const int h = hexWert(p[i]);
        if (h < 0)
            break;
        wert = wert * 16 + h;
    }
    return int(x) == wert;
}

Zeilenart parsezeile(QByteArrayView zeile)
{
    const Text z(zeile.data(), std::size_t(qMin<qsizetype>(zeile.size(), MaxZeile)));
    if (z.empty())
        return Zeilenart::Nichts;
    if (mapview::abonniert(mapview::Meldung::NmeaZeile))
        mapview::melde<mapview::Meldung::NmeaZeile>(qv(z));

    const bool pruef = pruefsummeOk(qv(z));
    if (z[0] == '$' && pruef) {
        const Text typ = mitte(z, 3, 4);
        Felder f(mitte(z, 7));
        if (typ == "RMC,")
            return rmc(f);
        if (typ == "GGA,")
            return gga(f);
        if (typ == "VTG,")
            return vtg(f);
        return Zeilenart::Nichts;
    }
    if (z[0] == '!' && pruef) {
        parseais(qv(z));
        return Zeilenart::Ais;
    }
    if (spalte(z, 21) == '>')
        return mobZeile(z);
    for (const Spaltenform& f : Spaltenformen)
        if (passt(z, f))
            return spaltenZeile(z, f);
    return Zeilenart::Nichts;
}

const char* artName(Zeilenart a)
{
    switch (a) {
    case Zeilenart::Nichts: return "-";
    case Zeilenart::Rmc: return "RMC";
    case Zeilenart::Gga: return "GGA";
    case Zeilenart::Vtg: return "VTG";
    case Zeilenart::Ais: return "AIS";
    case Zeilenart::Mob: return "MOB";
    case Zeilenart::LayoutA: return "A";
    case Zeilenart::LayoutB: return "B";
    case Zeilenart::LayoutC: return "C";
    }
    return "-";
}

} // namespace navigation

void parsenmea(QByteArrayView zeile)
{
    navigation::parsezeile(zeile);
}
