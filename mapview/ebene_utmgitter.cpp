/*
 * Draws the UTM zone and band boundaries and, when zoomed in, the metric grid of the centre's
 * zone. Boundaries are drawn as geographic lines in a north polar, a south polar and a normal
 * form, with the irregular zones from 56 to 84 degrees north. From scale step 11, a Gitter walks
 * eastings and northings row by row. It converts each crossing to pixels and joins it to the
 * crossing west of it and the one a row south. The rows and columns cover the picture, found by
 * sampling its edges in the centre's zone.
 */
#include "mapview/ebene_utmgitter.h"

#include "coords/utm.h"
#include "coords/wertetexte.h"
#include "mapview/kartenzustand.h"
#include "platform/canvas.h"
#include "platform/cp1252.h"

#include <QByteArray>
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace mapview::utmgitter {

void gitterpunkt(int zone, bool sueden, double ost, double nord, double& lat, double& lon)
{
    utmtogeo(zone, sueden, ost, nord, lat, lon);
}

int32_t gitterweite(int32_t masstab)
{
    if (masstab <= 10)
        return 0;
    if (masstab <= 13)
        return 100000;
    if (masstab <= 19)
        return 10000;
    if (masstab <= 26)
        return 1000;
    if (masstab <= 34)
        return 100;
    return 0;
}

} // namespace mapview::utmgitter

namespace {

// The largest number of grid columns or rows of one drawing (an 8000-pixel
// export at the 1 km grid needs about 230).
constexpr long long MaxLinien = 1200;

void linie(platform::Canvas& c, double lat1, double lon1, double lat2, double lon2)
{
    int32_t x1, y1, x2, y2;
    geotopixel(lat1, lon1, x1, y1);
    geotopixel(lat2, lon2, x2, y2);
    c.moveTo(x1, y1);
    c.lineTo(x2, y2);
}

void text(platform::Canvas& c, double lat, double lon, int dx, int dy, const QString& t)
{
    int32_t x, y;
    geotopixel(lat, lon, x, y);
    c.textOut(x + dx, y + dy, t);
}

// The zone number is s + 31, so s from -30 to 29 gives zones 1 to 60, followed by the band letter
// getutmband gives for lat.
QString zelle(int s, double lat) { return QString::fromLatin1(formatzahl2(s + 31)) + QChar(getutmband(lat)); }

// Zone boundaries from 56 to 84 degrees north (32V, 31X..37X); the same in
// both the polar and the normal views.
void nordzonen(platform::Canvas& c)
{
    // Between 56 and 64 the meridian at 6 degrees (i = 1) is left out and 3 degrees is drawn
    // instead. Between 72 and 84, those from 6 to 36 degrees (i 1..6) give way to 9, 21 and 33.
    for (int i = -30; i <= 30; ++i)
        if (i <= 0 || i >= 2)
            linie(c, 56, 6 * i, 64, 6 * i);
    linie(c, 56, 3, 64, 3);
    for (int i = -30; i <= 30; ++i)
        linie(c, 64, 6 * i, 72, 6 * i);
    for (int i = -30; i <= 30; ++i)
        if (i <= 0 || i >= 7)
            linie(c, 72, 6 * i, 84, 6 * i);
    for (double lon : {9.0, 21.0, 33.0})
        linie(c, 72, lon, 84, lon);
}

void ring(platform::Canvas& c, double lat)
{
    // A parallel drawn as 60 six-degree segments, so in a polar view it follows the circle through
    // their corners.
    for (int s = -30; s <= 29; ++s)
        linie(c, lat, 6 * s, lat, 6 * s + 6);
}

struct Gitter {
    platform::Canvas& c;
    int zone;
    bool sueden;
    QByteArray praefix;
    int art;         // label kind, -1 = no labels
    int xmin, xmax, ymin, ymax; // crossings inside these bounds are drawn
    std::vector<QPoint> reihe;   // the crossings one row further south
    QPoint vorher;

    // One crossing of column `spalte`; the first row only fills the buffer.
    void kreuzung(size_t spalte, double ost, double nord, bool startreihe)
    {
        double lat, lon;
        mapview::utmgitter::gitterpunkt(zone, sueden, ost, nord, lat, lon);
        int32_t x, y;
        geotopixel(lat, lon, x, y);
        // The stored points of the row below and of the previous column are kept even when outside
        // the bounds, so a segment can run in from beyond the picture; only crossings within the
        // bounds are drawn to.
        if (!startreihe && x > xmin && x < xmax && y > ymin && y < ymax) {
            c.moveTo(reihe[spalte].x(), reihe[spalte].y());
            c.lineTo(x, y);
            if (art >= 0) {
                const QByteArray t = makeutm(lat, lon, art);
                // A label is written only when its first four characters match the centre's zone
                // and band, so crossings in neighbouring zones or bands go unlabelled.
                if (t.left(4) == praefix)
                    c.textOut(x, y - 20, platform::fromCp1252(t));
            }
            if (spalte > 0) {
                c.moveTo(vorher.x(), vorher.y());
                c.lineTo(x, y);
            }
        }
        reihe[spalte] = QPoint(x, y);
        vorher = QPoint(x, y);
    }
};

// Easting and northing range of the picture in the centre's zone, from
// points along its edges.
bool bildbereich(int zone, bool sueden, double& emin, double& emax, double& nmin, double& nmax)
{
    emin = nmin = std::numeric_limits<double>::max();
    emax = nmax = -std::numeric_limits<double>::max();
    const int schritte = 16;
    for (int k = 0; k <= schritte; ++k) {
        const int xs = int((long long)Karte.KartenXMax * k / schritte);
        const int ys = int((long long)Karte.KartenYMax * k / schritte);
        const QPoint punkte[] = {{xs, 0}, {xs, Karte.KartenYMax}, {0, ys}, {Karte.KartenXMax, ys}};
        for (const QPoint& p : punkte) {
            double lat, lon;
            pixeltogeo(p.x(), p.y(), lat, lon);
            if (!std::isfinite(lat) || !std::isfinite(lon))
                continue;
            lat = std::clamp(lat, -89.9, 89.9);
            double e, n;
            coords::utmVorwaerts(lat, coords::normalisiereLaenge(lon), zone, e, n);
            // Points across the equator from the centre are shifted by the southern false
            // northing, so northings stay continuous in the centre's hemisphere.
            if (sueden && lat >= 0)
                n += coords::Utm::falseNorthingSouth;
            else if (!sueden && lat < 0)
                n -= coords::Utm::falseNorthingSouth;
            if (!std::isfinite(e) || !std::isfinite(n))
                continue;
            emin = std::min(emin, e);
            emax = std::max(emax, e);
            nmin = std::min(nmin, n);
            nmax = std::max(nmax, n);
        }
    }
    return emin <= emax && nmin <= nmax;
}

} // namespace

void zeichneutmgitter(platform::Canvas& c)
{
    c.pen().color = platform::clGreen;
    c.font().color = platform::clGreen;
    c.pen().width = 3;
    const double hw = Karte.Hochwert;

    // North polar view: meridians up to 56, the zone boundaries above, a ring at every band edge
    // to 72 and at 84, and a line across the pole. Labels sit in each cell's middle, 4 degrees
    // north and 3 east of its corner.
    if (hw > 80) {
        for (int i = -30; i <= 30; ++i)
            linie(c, 0, 6 * i, 56, 6 * i);
        nordzonen(c);
        for (int lat = 0; lat <= 72; lat += 8)
            ring(c, lat);
        ring(c, 84);
        linie(c, 84, 180, 84, 0);
        c.pen().width = 1;
        for (int lat = 0; lat <= 64; lat += 8)
            for (int s = -30; s <= 29; ++s)
                text(c, lat + 4, 6 * s + 3, -10, -6, zelle(s, lat));
        for (int s = -30; s <= 29; ++s)
            if (s <= 0 || s >= 6)
                text(c, 76, 6 * s + 3, -10, -6, zelle(s, 72));
        // 33X spans 9 to 21 degrees and 35X 21 to 33, so their labels go at 15 and 27 instead of
        // the regular zone middles.
        text(c, 76, 15, -10, -6, QStringLiteral("33X"));
        text(c, 76, 27, -10, -6, QStringLiteral("35X"));
        text(c, 87, -90, -10, -6, QStringLiteral("Y"));
        text(c, 87, 90, -10, -6, QStringLiteral("Z"));
        return;
    }
    if (hw < -80) {
        for (int i = -30; i <= 29; ++i)
            linie(c, 0, 6 * i, -80, 6 * i);
        for (int lat = -80; lat <= 0; lat += 8)
            ring(c, lat);
        linie(c, -80, 180, -80, 0);
        c.pen().width = 1;
        for (int lat = -80; lat <= -8; lat += 8)
            for (int s = -30; s <= 29; ++s)
                text(c, lat + 4, 6 * s + 3, -10, -6, zelle(s, lat));
        text(c, -87, -90, -10, -6, QStringLiteral("A"));
        text(c, -87, 90, -10, -6, QStringLiteral("B"));
        return;
    }

    // Normal views: zone and band boundaries.
    for (int i = -30; i <= 30; ++i)
        linie(c, -80, 6 * i, 56, 6 * i);
    nordzonen(c);
    for (int lat = -80; lat <= 72; lat += 8)
        linie(c, lat, -180, lat, 180);
    linie(c, 84, -180, 84, 180);
    c.pen().width = 1;

    const int32_t m = Karte.Masstab;
    if (m <= 10) {
        for (int lat = -80; lat <= 64; lat += 8)
            for (int s = -30; s <= 29; ++s)
                text(c, lat, 6 * s, 0, -20, " " + zelle(s, lat));
        for (int s = -30; s <= 29; ++s)
            if (s <= 0 || s >= 6)
                text(c, 72, 6 * s, 0, -20, " " + zelle(s, 72));
        text(c, 72, 9, 0, -20, QStringLiteral(" 33X"));
        text(c, 72, 21, 0, -20, QStringLiteral(" 35X"));
        return;
    }
    const int32_t weite = mapview::utmgitter::gitterweite(m);
    if (weite == 0)
        return;

    // The centre's zone and band; the grid is computed from its values directly.
    const double lon0 = coords::normalisiereLaenge(Karte.Rechtswert);
    const int zone = coords::utmZone(hw, lon0);
    const bool sueden = hw < 0;
    double ostM, nordM;
    coords::utmVorwaerts(hw, lon0, zone, ostM, nordM);

    // Crossings are drawn while within 1000 pixels of the picture; praefix holds the first four
    // characters of the centre's own UTM text.
    Gitter g{c, zone, sueden, makeutm(hw, Karte.Rechtswert, -1).left(4), -1, -1000, Karte.KartenXMax + 1000,
             -1000, Karte.KartenYMax + 1000, {}, {}};

    // 100 km grid: nine columns at eastings 100 to 900 km, and rows from northing 0 up to 9100 km
    // in steps of 100 km; the first row only fills the buffer.
    if (weite == 100000) {
        g.art = 0;
        g.reihe.assign(9, QPoint());
        for (int k = 0; k < 9; ++k)
            g.kreuzung(size_t(k), 100000.0 * (k + 1), 0, true);
        for (int r = 1; r <= 91; ++r)
            for (int k = 0; k < 9; ++k)
                g.kreuzung(size_t(k), 100000.0 * (k + 1), 100000.0 * r, false);
        return;
    }
    const int art = weite == 10000 ? 1 : weite == 1000 ? 2 : 3;
    const int32_t abMasstab = weite == 10000 ? 16 : weite == 1000 ? 22 : 29;
    // Labels appear only from step 16, 22 or 29 for the 10 km, 1 km and 100 m grids; below that
    // the lines are drawn unlabelled.
    g.art = m >= abMasstab ? art : -1;

    // Columns and rows: at least the 51 x 41 crossings around the centre,
    // widened to cover the whole picture (a large export included).
    const double S = weite;
    // Example: ostM 512345 with a 1 km grid gives e0 512 and columns 487 to 537. These are widened
    // to the picture's range plus one, but never beyond 600 either side of e0.
    long long e0 = (long long)std::floor(ostM / S), n0 = (long long)std::floor(nordM / S);
    long long k1 = e0 - 25, k2 = e0 + 25, r1 = n0 - 20, r2 = n0 + 20;
    double emin, emax, nmin, nmax;
    if (bildbereich(zone, sueden, emin, emax, nmin, nmax)) {
        k1 = std::max(std::min(k1, (long long)std::floor(emin / S) - 1), e0 - MaxLinien / 2);
        k2 = std::min(std::max(k2, (long long)std::ceil(emax / S) + 1), e0 + MaxLinien / 2);
        r1 = std::max(std::min(r1, (long long)std::floor(nmin / S) - 1), n0 - MaxLinien / 2);
        r2 = std::min(std::max(r2, (long long)std::ceil(nmax / S) + 1), n0 + MaxLinien / 2);
    }
    g.reihe.assign(size_t(k2 - k1 + 1), QPoint());
    for (long long k = k1; k <= k2; ++k)
        g.kreuzung(size_t(k - k1), double(k) * S, double(r1) * S, true);
    for (long long r = r1 + 1; r <= r2; ++r)
        for (long long k = k1; k <= k2; ++k)
            g.kreuzung(size_t(k - k1), double(k) * S, double(r) * S, false);
}
