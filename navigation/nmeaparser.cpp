#include "navigation/nmeaparser.h"

#include "mapview/schiffzustand.h"
#include "navigation/ais.h"
#include "navigation/navanzeige.h"
#include "navigation/navtexte.h"

#include <QDate>

#include <cmath>

namespace navigation {

namespace {

constexpr int MaxZeile = 127;
constexpr char Gradzeichen = char(0xB0);

int hexWert(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Character at a 1-based column, 0 beyond the end.
char spalte(const QByteArray& z, int col)
{
    return col >= 1 && col <= z.size() ? z[col - 1] : '\0';
}

// `n` characters from a 1-based column (fewer at the end of the line).
QByteArray ab(const QByteArray& z, int col, int n)
{
    return col >= 1 && col <= z.size() ? z.mid(col - 1, n) : QByteArray();
}

// The comma-separated fields of a sentence after its 7-character prefix.
class Felder {
public:
    explicit Felder(QByteArray rest) : m_rest(std::move(rest)) {}
    // The text up to the next comma; it is removed with the comma.
    QByteArray naechstes()
    {
        const qsizetype k = m_rest.indexOf(',');
        QByteArray f;
        if (k < 0) {
            f = m_rest;
            m_rest.clear();
        } else {
            f = m_rest.left(k);
            m_rest.remove(0, k + 1);
        }
        return f;
    }
    // The first character of the next field, without removing it.
    QByteArray ersterDesNaechsten() const { return m_rest.left(1).split(',').value(0); }
    qsizetype restLaenge() const { return m_rest.size(); }

private:
    QByteArray m_rest;
};

// Position text of an NMEA field: three degree characters, the minutes cut
// and padded with "0" to eight characters, the hemisphere letter. Degrees and
// minutes are split by the position of the decimal point, so a field written
// without its leading zeros ("1142.5722" for 11 degrees 42.5722 minutes) reads
// as it is meant; a field with more than three degree digits reads as a value
// no coordinate can have.
QByteArray nmeaPositionsText(const QByteArray& feld, const QByteArray& hemi)
{
    qsizetype punkt = feld.indexOf('.');
    if (punkt < 0)
        punkt = feld.size();
    const qsizetype gradStellen = qMax<qsizetype>(0, punkt - 2);
    QByteArray grad = feld.left(gradStellen);
    grad = grad.size() > 3 ? QByteArray("199") : grad.rightJustified(3, '0');
    QByteArray minuten = feld.mid(gradStellen);
    if (punkt == feld.size() && !feld.isEmpty())
        minuten += '.'; // whole minutes: "4807" is 48 degrees 7 minutes
    if (punkt < 2)
        minuten.prepend(QByteArray(2 - punkt, '0'));
    minuten = minuten.left(8);
    while (minuten.size() < 8)
        minuten += '0';
    return grad + minuten + hemi.left(1);
}

QByteArray breitenText(const QByteArray& feld, const QByteArray& hemi) { return nmeaPositionsText(feld, hemi); }
QByteArray laengenText(const QByteArray& feld, const QByteArray& hemi) { return nmeaPositionsText(feld, hemi); }

// A date field ddmmyy that names a real day.
bool gueltigesDatum(const QByteArray& datum, int& tag, int& monat, int& jahr)
{
    if (datum.size() < 6)
        return false;
    for (int i = 0; i < 6; ++i)
        if (datum[i] < '0' || datum[i] > '9')
            return false;
    tag = datum.mid(0, 2).toInt();
    monat = datum.mid(2, 2).toInt();
    jahr = datum.mid(4, 2).toInt() + 2000;
    return QDate(jahr, monat, tag).isValid();
}

// Position text of the fixed-column layouts: degrees, minutes, "00", hemisphere.
QByteArray spaltenText(const QByteArray& z, int gradCol, int minCol, int hemiCol)
{
    return ab(z, gradCol, 3) + ab(z, minCol, 6) + "00" + ab(z, hemiCol, 1);
}

// Sets the position from two texts without the degree sign (common step 5).
void nimmPosition(QByteArray breite, QByteArray laenge)
{
    breite.insert(qMin<qsizetype>(3, breite.size()), Gradzeichen);
    laenge.insert(qMin<qsizetype>(3, laenge.size()), Gradzeichen);
    Schiff.Hochwertsh = maskeZuGrad(breite.left(15));
    Schiff.Rechtswertsh = maskeZuGrad(laenge.left(15));
    Schiff.PositionFrische = 100;
    Schiff.NeuePosition = true;
}

// hh, mm, ss from three 1-based columns; `streng`: store a field only when
// it reads as an integer in full.
void setzeZeit(const QByteArray& h, const QByteArray& m, const QByteArray& s, bool streng)
{
    auto setze = [streng](const QByteArray& t, int16_t& ziel) {
        if (streng) {
            bool ok = false;
            const int v = ganzzahl(t, &ok);
            if (ok)
                ziel = int16_t(v);
        } else {
            ziel = int16_t(zahlVorn(t));
        }
    };
    setze(h, Schiff.GpsStunde);
    setze(m, Schiff.GpsMinute);
    setze(s, Schiff.GpsSekunde);
}

void setzeKursGeschwNmea(double kursGrad, double geschw)
{
    Schiff.SchiffGeschw = geschw;
    Schiff.SchiffKurs = geschw < 0.5 ? 0.0 : kursGrad * M_PI / 180.0;
}

Zeilenart rmc(Felder& f)
{
    const QByteArray zeit = f.naechstes();
    setzeZeit(zeit.mid(0, 2), zeit.mid(2, 2), zeit.mid(4, 2), true);
    const QByteArray status = f.naechstes();
    if (!status.startsWith('A'))
        return Zeilenart::Rmc;
    const QByteArray latF = f.naechstes();
    const QByteArray latH = f.naechstes();
    const QByteArray lonF = f.naechstes();
    const QByteArray lonH = f.naechstes();
    Schiff.SchiffGeschw = 0;
    Schiff.SchiffKurs = 0;
    const double geschw = zahlVorn(f.naechstes());
    const double kurs = zahlVorn(f.naechstes());
    const QByteArray datum = f.naechstes();
    // Some talkers (instrument systems, "II") send the RMC without a date:
    // the last valid date stays.
    int tag = 0, monat = 0, jahr = 0;
    if (gueltigesDatum(datum, tag, monat, jahr)) {
        Schiff.GpsTag = int16_t(tag);
        Schiff.GpsMonat = int16_t(monat);
        Schiff.GpsJahr = int16_t(jahr);
    }
    const QByteArray var = f.naechstes();
    if (istSichtbar("NavGroupBox")) {
        const QByteArray text = (var + " " + f.ersterDesNaechsten()).left(15);
        setzeText("MagvarEdit", QString::fromLatin1(text));
    }
    setzeKursGeschwNmea(kurs, geschw);
    nimmPosition(breitenText(latF, latH), laengenText(lonF, lonH));
    return Zeilenart::Rmc;
}

Zeilenart gga(Felder& f)
{
    if (f.restLaenge() <= 20)
        return Zeilenart::Nichts;
    const QByteArray zeit = f.naechstes();
    setzeZeit(zeit.mid(0, 2), zeit.mid(2, 2), zeit.mid(4, 2), false);
    const QByteArray latF = f.naechstes();
    const QByteArray latH = f.naechstes();
    const QByteArray lonF = f.naechstes();
    const QByteArray lonH = f.naechstes();
    const QByteArray fix = f.naechstes();
    if (!fix.isEmpty() && fix[0] > '0')
        nimmPosition(breitenText(latF, latH), laengenText(lonF, lonH));
    return Zeilenart::Gga;
}

Zeilenart vtg(Felder& f)
{
    Schiff.SchiffKurs = 0;
    Schiff.SchiffGeschw = 0;
    const double kurs = zahlVorn(f.naechstes());
    f.naechstes();
    f.naechstes();
    f.naechstes();
    const double geschw = zahlVorn(f.naechstes());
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

bool passt(const QByteArray& z, const Spaltenform& f)
{
    for (int c : f.doppelpunkt)
        if (spalte(z, c) != ':')
            return false;
    for (int c : f.punkt)
        if (spalte(z, c) != '.')
            return false;
    return true;
}

void setzeKursGeschwSpalten(const QByteArray& kurs, const QByteArray* geschw)
{
    Schiff.SchiffKurs = zahlVorn(kurs) * M_PI / 180.0;
    Schiff.SchiffGeschw = geschw ? zahlVorn(*geschw) : 0.0;
}

Zeilenart mobZeile(const QByteArray& z)
{
    setzeZeit(ab(z, 12, 2), ab(z, 15, 2), ab(z, 18, 2), false);
    QByteArray breite = ab(z, 22, 13);
    QByteArray laenge = ab(z, 38, 13);
    breite.remove(3, 1); // the line's own degree sign
    laenge.remove(3, 1);
    const QByteArray geschw = ab(z, 58, 5);
    setzeKursGeschwSpalten(ab(z, 52, 5), &geschw);
    // The line carries the speed in the unit it was written with; a metric
    // line ("kmh" after the number) is turned back into knots.
    if (z.mid(57).contains("kmh"))
        Schiff.SchiffGeschw /= 1.852;
    nimmPosition(breite, laenge);
    return Zeilenart::Mob;
}

Zeilenart spaltenZeile(const QByteArray& z, const Spaltenform& f)
{
    setzeZeit(ab(z, f.stunde, 2), ab(z, f.minute, 2), ab(z, f.sekunde, 2), false);
    const QByteArray geschw = f.geschwCol ? ab(z, f.geschwCol, f.geschwLen) : QByteArray();
    setzeKursGeschwSpalten(ab(z, f.kursCol, f.kursLen), f.geschwCol ? &geschw : nullptr);
    nimmPosition(spaltenText(z, f.latGrad, f.latMin, f.latHemi),
                 spaltenText(z, f.lonGrad, f.lonMin, f.lonHemi));
    return f.art;
}

} // namespace

bool pruefsummeOk(const QByteArray& z)
{
    const qsizetype n = z.size();
    int x = 0;
    if (n >= 5)
        for (qsizetype i = 1; i <= n - 4; ++i)
            x ^= uchar(z[i]);
    int wert = 0;
    for (qsizetype i = qMax<qsizetype>(0, n - 2); i < n; ++i) {
        const int h = hexWert(z[i]);
        if (h < 0)
            break;
        wert = wert * 16 + h;
    }
    return x == wert;
}

Zeilenart parsezeile(const QByteArray& zeile)
{
    const QByteArray z = zeile.left(MaxZeile);
    if (z.isEmpty())
        return Zeilenart::Nichts;
    if (istSichtbar("NavGroupBox"))
        setzeText("NavStringEdit", QString::fromLatin1(z));

    const bool pruef = pruefsummeOk(z);
    if (z[0] == '$' && pruef) {
        const QByteArray typ = z.mid(3, 4);
        Felder f(z.mid(7));
        if (typ == "RMC,")
            return rmc(f);
        if (typ == "GGA,")
            return gga(f);
        if (typ == "VTG,")
            return vtg(f);
        return Zeilenart::Nichts;
    }
    if (z[0] == '!' && pruef) {
        parseais(z);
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

void parsenmea(const QByteArray& zeile)
{
    navigation::parsezeile(zeile);
}
