/*
 * Draws the graticule and the frame around the map picture, converting positions through
 * geotopixel with the current map state Karte. zeichnegradnetz switches to a polar drawing when
 * the centre lies beyond 80 degrees of latitude. Otherwise it draws labelled meridians at the
 * given spacing and parallels at the spacing of the scale table, each around the centre.
 * zeichnekartenrand draws the 5-pixel frame, adds ticks on it only north up and outside the polar
 * views, and fills the four corners.
 */
#include "mapview/ebene_gradnetz.h"

#include "coords/geostring.h"
#include "mapview/einstellungen.h"
#include "mapview/kartenzustand.h"
#include "platform/canvas.h"
#include "platform/cp1252.h"

#include <cmath>

namespace {

// Each of these converts a full position and keeps one coordinate; callers pass latitude 0 or
// longitude 0 when only the other axis matters.
int32_t px(double lat, double lon)
{
    int32_t x, y;
    geotopixel(lat, lon, x, y);
    return x;
}

int32_t py(double lat, double lon)
{
    int32_t x, y;
    geotopixel(lat, lon, x, y);
    return y;
}

void linie(platform::Canvas& c, int x1, int y1, int x2, int y2)
{
    c.moveTo(x1, y1);
    c.lineTo(x2, y2);
}

// Labels are cut to 15 characters of the position text for the current scale step, which is read
// as Windows-1252.
QString breitentext(double lat) { return platform::fromCp1252(makegradbreite(lat, Karte.Masstab).left(15)); }
QString laengentext(double lon) { return platform::fromCp1252(makegradlaenge(lon, Karte.Masstab).left(15)); }

double gradnetz() { return Masstabtabelle[klemmeMasstab(Karte.Masstab)].Gradnetz; }

// The parallels of a polar view as circles around the pole; `richtung` +1 north, -1 south.
void polar(platform::Canvas& c, int richtung)
{
    const int cx = Karte.KartenMitteX, cy = Karte.KartenMitteY;
    linie(c, 0, cy, Karte.KartenXMax, cy);
    linie(c, cx, 0, cx, Karte.KartenYMax);
    c.textOut(cx, 3, richtung > 0 ? QStringLiteral(" 180°") : QStringLiteral(" 0°"));
    c.textOut(cx, Karte.KartenYMax - 17, richtung > 0 ? QStringLiteral(" 0°") : QStringLiteral(" 180°"));
    c.textOut(3, cy, laengentext(-90));
    const QString t90 = laengentext(90);
    c.textOut(Karte.KartenXMax - c.textWidth(t90) - 4, cy, t90);
    // Circles every 10 degrees from the equator (k 0) to 80. The bounding box comes from the
    // points at longitudes -90 and 90 (left and right) and -180 and 0 (top and bottom), and each
    // circle is labelled where it crosses the two axes.
    for (int k = 0; k <= 8; ++k) {
        const double lat = richtung * 10.0 * k;
        c.ellipse(px(lat, -90), py(lat, -180), px(lat, 90), py(lat, 0));
        const QString t = breitentext(lat);
        c.textOut(cx, py(lat, -180), t);
        c.textOut(cx, py(lat, 0), t);
        c.textOut(px(lat, -90), cy, t);
        c.textOut(px(lat, 90), cy, t);
    }
    c.textOut(cx, cy, breitentext(richtung * 90.0));
}

} // namespace

void zeichnegradnetz(platform::Canvas& c, double breitengrenze, double gradschritt)
{
    if (Karte.Hochwert > 80) {
        polar(c, 1);
        return;
    }
    if (Karte.Hochwert < -80) {
        polar(c, -1);
        return;
    }
    // Meridians.
    double b = std::trunc(Karte.Rechtswert / gradschritt) * gradschritt;
    for (int i = -40; i <= 40; ++i) {
        const double lon = b + i * gradschritt;
        // The negated test also drops a NaN longitude.
        if (!(std::fabs(lon) < 181))
            continue;
        const QString t = laengentext(lon);
        const int x = px(0, lon);
        c.textOut(x, 3, t);
        c.textOut(x, Karte.KartenYMax - 17, t);
        linie(c, x, 5, x, Karte.KartenYMax - 5);
    }
    // Parallels, always at the undoubled spacing.
    const double g = gradnetz();
    b = std::trunc(Karte.Hochwert / g) * g;
    for (int i = -40; i <= 40; ++i) {
        const double lat = b + i * g;
        if (!(std::fabs(lat) < breitengrenze))
            continue;
        const QString t = breitentext(lat);
        const int y = py(lat, 0);
        c.textOut(3, y, t);
        c.textOut(Karte.KartenXMax - c.textWidth(t) - 4, y, t);
        linie(c, 5, y, Karte.KartenXMax - 4, y);
    }
}

void zeichnekartenrand(platform::Canvas& c, double breitengrenze, double gradschritt)
{
    const int xm = Karte.KartenXMax, ym = Karte.KartenYMax;
    c.rectangle(0, 0, 5, ym + 1);
    c.rectangle(xm - 4, 0, xm + 1, ym + 1);
    c.rectangle(0, 0, xm + 1, 5);
    c.rectangle(0, ym - 4, xm + 1, ym + 1);
    const platform::TColor vorne = c.pen().color;
    if (!Karte.KursOben && std::fabs(Karte.Hochwert) <= 80) {
        const double b = std::trunc(Karte.Rechtswert / gradschritt) * gradschritt;
        // A tick beside the picture changes no pixel (the pen's pattern,
        // which it would move on, starts afresh at the corners below).
        const int rand = std::max(c.pen().width, 1);
        auto laengsTick = [&](double lon) {
            if (!(std::fabs(lon) < 181))
                return;
            const int x = px(0, lon);
            if (x < -rand || x > xm + rand)
                return;
            linie(c, x, 1, x, 4);
            linie(c, x, ym - 3, x, ym);
        };
        c.pen().color = Farben.ClGrad;
        // Fine ticks at a tenth of the spacing, i -400..400, span the same range as the 81 main
        // ticks. They come first so the main ticks in the foreground colour cover them.
        for (int i = -400; i <= 400; ++i)
            laengsTick(b + i * gradschritt / 10);
        c.pen().color = Farben.Vordergrundfarbe;
        for (int i = -40; i <= 40; ++i)
            laengsTick(b + i * gradschritt);

        const double g = gradnetz();
        const double bb = std::trunc(Karte.Hochwert / g) * g;
        auto breitenTick = [&](double lat) {
            if (!(std::fabs(lat) < breitengrenze))
                return;
            const int y = py(lat, 0);
            if (y < -rand || y > ym + rand)
                return;
            linie(c, 1, y, 4, y);
            linie(c, xm - 3, y, xm, y);
        };
        c.pen().color = Farben.ClGrad;
        for (int i = -400; i <= 400; ++i)
            breitenTick(bb + i * g / 10);
        c.pen().color = Farben.Vordergrundfarbe;
        for (int i = -40; i <= 40; ++i)
            breitenTick(bb + i * g);
    } else {
        c.pen().color = vorne;
    }
    // The corners are filled with the background last, covering where the frame sides and any
    // ticks meet; afterwards the brush stays solid in the background colour.
    c.brush().style = platform::BrushStyle::Solid;
    c.brush().color = Farben.Hintergrundfarbe;
    c.rectangle(0, 0, 5, 5);
    c.rectangle(xm - 4, 0, xm + 1, 5);
    c.rectangle(0, ym - 4, 5, ym + 1);
    c.rectangle(xm - 4, ym - 4, xm + 1, ym + 1);
}
