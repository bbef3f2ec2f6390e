#include "coords/mgrs.h"

#include "coords/utm.h"
#include "platform/zahlen.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace coords {

namespace {

constexpr char kZeilenAlphabet[] = "ABCDEFGHJKLMNPQRSTUV"; // A..V without I and O

int indexIn(const char* table, char c)
{
    if (c == '\0')
        return -1;
    const char* p = std::strchr(table, c);
    return p ? int(p - table) : -1;
}

// Slack for the band and zone checks: a reference names the cell of a point
// rounded to whole metres, so the cell may lie up to a metre past the band or
// zone of the point; the series add a few centimetres more.
constexpr double kToleranzMeter = 5.0;
constexpr double kMeterProGrad = 111000.0;

} // namespace

int bandIndex(char band)
{
    const int i = indexIn(UtmBuchstaben, band);
    return (i >= 2 && i <= 21) ? i : -1;
}

double bandSuedgrenze(int bandIdx) { return -80.0 + 8.0 * (bandIdx - 2); }
double bandNordgrenze(int bandIdx) { return bandIdx == 21 ? 84.0 : bandSuedgrenze(bandIdx) + 8.0; }

bool zonenBereich(int zone, int bandIdx, double& westen, double& osten)
{
    if (zone < 1 || zone > 60)
        return false;
    westen = zentralmeridian(zone) - 3.0;
    osten = zentralmeridian(zone) + 3.0;
    const char band = UtmBuchstaben[bandIdx];
    if (band == 'V') {
        if (zone == 31) osten = 3.0;
        if (zone == 32) westen = 3.0;
    } else if (band == 'X') {
        switch (zone) {
        case 31: westen = 0.0; osten = 9.0; break;
        case 33: westen = 9.0; osten = 21.0; break;
        case 35: westen = 21.0; osten = 33.0; break;
        case 37: westen = 33.0; osten = 42.0; break;
        case 32: case 34: case 36: return false;
        default: break;
        }
    }
    return true;
}

int mgrsSpaltenwert(char spalte)
{
    const int i = indexIn(UtmBuchstaben, spalte);
    return i < 0 ? 0 : i % 8 + 1;
}

bool mgrsSpalteInZone(char spalte, int zone)
{
    const int i = indexIn(UtmBuchstaben, spalte);
    return i >= 0 && zone >= 1 && i / 8 == (zone - 1) % 3;
}

int mgrsZeilenwert(char zeile, int zone)
{
    const int i = indexIn(kZeilenAlphabet, zeile);
    if (i < 0)
        return -1;
    return zone % 2 == 0 ? (i + 15) % 20 : i;
}

QByteArray mgrsAusUtmText(const QByteArray& utm, int kind)
{
    const int zone = platform::valInt(utm.mid(1, 2).trimmed());
    const char band = utm.size() > 3 ? utm[3] : ' ';
    const long long e = platform::valInt(utm.mid(5, 6).trimmed());
    const long long n = platform::valInt(utm.mid(12, 7).trimmed());

    int s = zone % 3;
    if (s == 0)
        s = 3;
    const long long spaltenIdx = e / 100000 + 8 * (s - 1) - 1;
    const char spalte = (spaltenIdx >= 0 && spaltenIdx < 24) ? UtmBuchstaben[spaltenIdx] : '?';
    const long long zeilenIdx = 10 * (2 * (zone % 2) + (n / 1000000) % 2) + (n / 100000) % 10;
    const char zeile = (zeilenIdx >= 0 && zeilenIdx < 40) ? MgrsZeilen[zeilenIdx] : '?';

    QByteArray text = " " + platform::strInt(zone, 2).replace(' ', '0') + band + " " + spalte + zeile;
    if (kind > 0) {
        const long long eRest = e % 100000, nRest = n % 100000;
        int stellen = 1;
        if (kind >= 2 && kind <= 5)
            stellen = kind;
        long long teiler = 1;
        for (int i = stellen; i < 5; ++i)
            teiler *= 10;
        text += " " + platform::strInt(eRest / teiler, stellen).replace(' ', '0') + " " +
                platform::strInt(nRest / teiler, stellen).replace(' ', '0');
    }
    return text;
}

namespace {

bool nurZiffern(const QByteArray& s)
{
    return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Value of a digit group padded on the right to five digits, and the size of
// the cell it names in metres.
void gruppenwert(const QByteArray& teil, double& wert, double& zelle)
{
    wert = platform::val(teil.leftJustified(5, '0'));
    zelle = std::pow(10.0, 5 - teil.size());
}

} // namespace

bool mgrsZuGeo(int zone, char band, char spalte, char zeile, const QByteArray& ostTeil,
               const QByteArray& nordTeil, double& lat, double& lon)
{
    lat = 0;
    lon = 0;
    const int b = bandIndex(band);
    double westen = 0, osten = 0;
    if (b < 0 || !zonenBereich(zone, b, westen, osten))
        return false;
    if (!mgrsSpalteInZone(spalte, zone))
        return false;
    const int zeilenwert = mgrsZeilenwert(zeile, zone);
    if (zeilenwert < 0)
        return false;
    if (ostTeil.size() > 5 || nordTeil.size() > 5 || !nurZiffern(ostTeil) || !nurZiffern(nordTeil))
        return false;

    const bool southern = b <= bandIndex('M');
    double ostWert = 0, ostZelle = 0, nordWert = 0, nordZelle = 0;
    gruppenwert(ostTeil, ostWert, ostZelle);
    gruppenwert(nordTeil, nordWert, nordZelle);
    const double easting = mgrsSpaltenwert(spalte) * 100000.0 + ostWert;
    const double sued = bandSuedgrenze(b), nord = bandNordgrenze(b);

    // The row letter repeats every 2,000 km: take the cycle whose cell lies
    // nearest the band (inside it for every existing square).
    double besterAbstand = std::numeric_limits<double>::max();
    double besterNordwert = 0;
    double lonMin = 0, lonMax = 0;
    for (int zyklus = 0; zyklus < 5; ++zyklus) {
        const double northing = (zeilenwert + 20.0 * zyklus) * 100000.0 + nordWert;
        double latMin = 1e9, latMax = -1e9, lo1 = 1e9, lo2 = -1e9;
        bool moeglich = true;
        for (double de : {0.0, ostZelle}) {
            for (double dn : {0.0, nordZelle}) {
                double la = 0, lo = 0;
                utmtogeo(zone, southern, easting + de, northing + dn, la, lo);
                // The series hold only on the ellipsoid's own side: a cycle
                // that puts the cell near or past a pole is no candidate.
                if (!std::isfinite(la) || !std::isfinite(lo) || std::fabs(la) > 89.0 ||
                    std::fabs(lo - zentralmeridian(zone)) > 30.0)
                    moeglich = false;
                latMin = std::min(latMin, la);
                latMax = std::max(latMax, la);
                lo1 = std::min(lo1, lo);
                lo2 = std::max(lo2, lo);
            }
        }
        if (!moeglich)
            continue;
        const double abstand = std::max({0.0, sued - latMax, latMin - nord});
        if (abstand < besterAbstand) {
            besterAbstand = abstand;
            besterNordwert = northing;
            lonMin = lo1;
            lonMax = lo2;
        }
    }
    if (besterAbstand > kToleranzMeter / kMeterProGrad)
        return false; // the row letter does not exist in this band
    utmtogeo(zone, southern, easting, besterNordwert, lat, lon);
    const double lonToleranz = kToleranzMeter / (kMeterProGrad * std::max(std::cos(lat * Utm::degToRad), 0.05));
    if (lonMax < westen - lonToleranz || lonMin > osten + lonToleranz) {
        lat = 0;
        lon = 0;
        return false; // the column letter does not exist in this zone and band
    }
    return true;
}

} // namespace coords
