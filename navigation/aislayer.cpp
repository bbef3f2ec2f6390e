/*
 * Draws the AIS targets as a map layer. aisebeneAnmelden registers a layer with a single pass that
 * runs while Ebenen.AisEin is set and calls zeichneaisziele. That function walks the 256-entry
 * table, skips free entries and entries without a position, converts each position to pixels and
 * passes targets within a margin around the map to zeichneaisziel. zeichneaisziel takes the pen
 * colour from the navigational status and draws a base-station mark, a circle, or a hull or
 * triangle along the heading with a course vector. It then labels the target and registers it as a
 * pickable object.
 */
#include "navigation/aislayer.h"

#include <cmath>
#include <numbers>

#include "mapview/dienste.h"
#include "mapview/ebene.h"
#include "mapview/einstellungen.h"
#include "mapview/kartenzustand.h"
#include "mapview/objektregister.h"
#include "navigation/ais.h"
#include "platform/canvas.h"
#include "platform/cp1252.h"

namespace {

constexpr double Pi = std::numbers::pi;

// Rounds in the current rounding mode (to nearest, ties to even, by default); every pixel
// coordinate here goes through it.
int nahe(double v) { return int(std::nearbyint(v)); }

struct Statusstift {
    platform::TColor farbe;
    int breite;
};

// Pen and font colour by navigational status.
Statusstift statusstift(int status)
{
    using platform::rgbToTColor;
    // Statuses 24 and 38/39 get a 1-pixel pen and all others 2; any status not listed uses the
    // foreground colour.
    switch (status) {
    case 0: case 8: return {rgbToTColor(0, 128, 0), 2};
    case 2: return {rgbToTColor(255, 0, 0), 2};
    case 3: case 4: case 7: return {rgbToTColor(64, 128, 0), 2};
    case 15: return {rgbToTColor(0, 64, 0), 2};
    case 24: return {Farben.Vordergrundfarbe, 1};
    case 38: case 39: return {rgbToTColor(0, 128, 0), 1};
    default: return {Farben.Vordergrundfarbe, 2};
    }
}

// Gives the point at distance r and angle phi, measured clockwise from screen up: phi 0 gives (cx,
// cy − r), and phi π/2 gives (cx + r, cy).
QPoint polar(double cx, double cy, double r, double phi)
{
    return QPoint(nahe(cx + r * std::sin(phi)), nahe(cy - r * std::cos(phi)));
}

void linie(platform::Canvas& c, QPoint a, QPoint b)
{
    c.moveTo(a.x(), a.y());
    c.lineTo(b.x(), b.y());
}

// Draws a closed, unfilled outline through the points; p must have at least one point.
void umriss(platform::Canvas& c, const QVector<QPoint>& p)
{
    c.moveTo(p[0].x(), p[0].y());
    for (int i = 1; i < p.size(); ++i) c.lineTo(p[i].x(), p[i].y());
    c.lineTo(p[0].x(), p[0].y());
}

} // namespace

// x and y are the target's pixel, and index is its table slot, which goes to the object register.
void zeichneaisziel(platform::Canvas& c, const TAisZiel& z, int index, int32_t x, int32_t y)
{
    double sog = z.Sog / 10.0;
    // A speed above 1000 kn counts as stopped, so it produces neither a moving symbol nor a course
    // vector.
    if (sog > 1000) sog = 0;
    const double lat = ais::breite(z), lon = ais::laenge(z);
    const double cog = z.Cog / 10.0;
    const int heading = z.Heading;
    const uint32_t d = uint32_t(z.Dimensions);
    // Unpacks bow a (bits 21 and up), stern b (12..20), port cc (6..11) and starboard dd (0..5).
    // Example: Dimensions 0 gives a = b = 3 and cc = dd = 1, so l = 6 and w = 2 below.
    int a = int(d >> 21), b = int((d >> 12) & 0x1FF), cc = int((d >> 6) & 0x3F), dd = int(d & 0x3F);
    if (a < 3) a = 3;
    if (b < 3) b = 3;
    if (cc < 1) cc = 1;
    if (dd < 1) dd = 1;
    const QString name = platform::fromCp1252(z.ShipName.text().left(23));
    const QString typ = platform::fromCp1252(getschifftyp(z.ShipType, false).left(23));

    // 1. Status colour; a target "at anchor" that moves is drawn as under way.
    int status = z.NavStatus;
    if ((status == 1 || status == 5 || status == 6) && sog >= 3.0) status = 0;
    const Statusstift stift = statusstift(status);
    c.pen().color = stift.farbe;
    c.pen().width = stift.breite;
    c.pen().style = platform::PenStyle::Solid;
    c.pen().mode = platform::PenMode::Copy;
    c.font().color = stift.farbe;

    if (status == 24) {
        // 2. Base station.
        umriss(c, {QPoint(x - 3, y + 5), QPoint(x, y - 5), QPoint(x + 3, y + 5)});
        linie(c, QPoint(x - 3, y - 7), QPoint(x - 3, y - 2));
        linie(c, QPoint(x + 3, y - 7), QPoint(x + 3, y - 2));
    } else if (heading >= 360 && sog <= 0.4) {
        // 3. Not moving, no heading: a circle.
        c.ellipse(x - 5, y - 5, x + 6, y + 6);
    } else {
        // 4. Symbol along the heading (or the course without one).
        const double theta = (heading < 360 ? heading : cog) * Pi / 180.0 - Karte.Drehwinkel;
        // theta is the symbol's screen direction: the heading, or the course when the heading is
        // 360 or more, minus the map rotation. cosb scales east-west offsets by latitude and is
        // kept away from zero.
        double cosb = std::cos(lat * Pi / 180.0);
        if (std::fabs(cosb) < 1e-9) cosb = 1e-9;
        const double ppg = Karte.TabellenPixelProGrad;
        double l = a + b, w = cc + dd;
        QPoint p0;
        // The scaled hull is drawn only when its length term exceeds 15 pixels at the current
        // scale; otherwise a fixed 8-pixel triangle marks the target.
        if (ppg * l / 222222.0 > 15) {
            if (w >= l) w = l + 1;
            // The hull centre in the ship's frame, turned by the heading.
            double beta = 0, dist = 0;
            // The bow/stern and port/starboard differences give the hull centre's offset from the
            // reported position. Turning that offset by the heading gives the centre pixel (mx,
            // my).
            getpeilung(lat, lon, lat + (a - b) / 222240.0, lon + (dd - cc) / 222240.0 / cosb, beta, dist);
            const double beta2 = beta + theta + Karte.Drehwinkel;
            int32_t mx = 0, my = 0;
            geotopixel(lat + std::cos(beta2) * dist / 60.0, lon + std::sin(beta2) * dist / 60.0 / cosb, mx, my);
            const double hl = ppg * l / 222222.0, hw = ppg * w / 222222.0;
            const double r = std::sqrt(l * l + w * w) * ppg / 222222.0;
            const double alpha = std::atan(w / l);
            // Five points: the bow at hl ahead, the beam points at hw to either side, and the
            // stern corners at radius r, alpha either side of astern. The small circle marks the
            // reported position itself.
            const QVector<QPoint> p = {
                polar(mx, my, hl, theta), polar(mx, my, hw, theta + Pi / 2), polar(mx, my, r, theta - alpha + Pi),
                polar(mx, my, r, theta + alpha + Pi), polar(mx, my, hw, theta - Pi / 2),
            };
            c.ellipse(x - 2, y - 2, x + 3, y + 3);
            umriss(c, p);
            p0 = p[0];
        } else {
            // theta ± 2.5 radians puts the two rear corners about 143° either side of the tip.
            const QVector<QPoint> p = {polar(x, y, 8, theta), polar(x, y, 8, theta - 2.5), polar(x, y, 8, theta + 2.5)};
            umriss(c, p);
            p0 = p[0];
        }
        // 5. Course vector: where the target is after `Vorausmin` minutes.
        if (sog > 0.4) {
            // The vector starts at the symbol's tip p0 and follows the course, not the heading. g
            // is in degrees of latitude: for example, 12 kn over 10 minutes gives 0.0333°, i.e. 2
            // nm.
            const double gamma = cog * Pi / 180.0;
            const double g = sog * Einst.Vorausmin / 3600.0;
            double slat = 0, slon = 0;
            pixeltogeo(p0.x(), p0.y(), slat, slon);
            int32_t ex = 0, ey = 0;
            geotopixel(slat + std::cos(gamma) * g, slon + std::sin(gamma) * g / cosb, ex, ey);
            // A vector shorter than 15 pixels is replaced by a fixed 20-pixel one in the course
            // direction, so slow targets still show where they are going.
            if (std::hypot(double(ex - p0.x()), double(ey - p0.y())) < 15) {
                ex = p0.x() + nahe(20 * std::sin(gamma - Karte.Drehwinkel));
                ey = p0.y() - nahe(20 * std::cos(gamma - Karte.Drehwinkel));
            }
            linie(c, p0, QPoint(ex, ey));
        }
    }

    // 6. Labels and registration, away from the border only.
    if (!(x > 5 && x < Karte.KartenXMax - 5 && y > 5 && y < Karte.KartenYMax - 5)) return;
    if (Ais.AisNamenfahnen) {
        // Nameless targets and the name "Class B" get no flag. If an MMSI has more than one colour
        // entry, the last one wins, and the brush goes back to Clear so later outlines stay
        // unfilled.
        if (!name.isEmpty() && name != "Class B") {
            platform::TColor flagge = Farben.Hintergrundfarbe;
            for (const auto& f : Ais.AisFarben)
                if (f.Mmsi == z.Mmsi) flagge = f.Farbe;
            c.brush().style = platform::BrushStyle::Solid;
            c.brush().color = flagge;
            c.font().color = Farben.Vordergrundfarbe;
            c.pen().width = 1;
            c.pen().color = flagge;
            c.moveTo(x + 4, y);
            c.lineTo(x + 4, y + 14);
            c.textOut(x + 5, y, name);
            c.brush().style = platform::BrushStyle::Clear;
        }
    } else {
        if (Ebenen.Beschriftung1) c.textOut(x + 11, y - 11, name);
        if (Ebenen.Beschriftung2) c.textOut(x + 11, y - 2, typ);
    }
    // Registers the target only on the live map (Exportmodus 0), under kind 'A' with its table
    // index, its pixel and a text cut to 47 characters.
    if (Karte.Exportmodus == 0) Objektregister.registriereObjekt('A', index, x, y, 11, (typ + " " + name).left(47));
}

void zeichneaisziele(platform::Canvas& c)
{
    // A clear brush leaves the circles and outlines unfilled.
    c.brush().style = platform::BrushStyle::Clear;
    for (int i = 0; i < AisZielAnzahl; ++i) {
        const TAisZiel& z = Ais.AisZiele[std::size_t(i)];
        // Targets without a position ("not available", 91° / 181°) stay in
        // the table and the list but have no place on the map.
        if (z.Mmsi <= 0 || !ais::positionBekannt(z)) continue;
        int32_t x = 0, y = 0;
        geotopixel(ais::breite(z), ais::laenge(z), x, y);
        // A margin of 1000 pixels left and right and 800 above and below lets the symbols and
        // course vectors of targets just off the map reach into view.
        if (x > -1000 && x < Karte.KartenXMax + 1000 && y > -800 && y < Karte.KartenYMax + 800)
            zeichneaisziel(c, z, i, x, y);
    }
}

namespace navigation {
void aisebeneAnmelden()
{
    // The lambda reads Ebenen.AisEin each time the pass is considered, so switching the layer on
    // or off needs no new registration.
    mapview::kartenebenen().registriere(std::make_shared<mapview::Ebene>(
        "AIS", std::vector<mapview::Durchgang>{{"ais", mapview::Platz::Ais, [] { return Ebenen.AisEin != 0; },
                                       [](platform::Canvas& c) { zeichneaisziele(c); }}}));
}
} // namespace navigation
