/*
 * Changes the map view's scale and centre and scrolls it through the shared Karte, Maus and Schiff
 * state. The zoom, centre and scroll calls end in a redraw of the map window when one exists.
 * kopierekarte cuts the shown picture to the zoom box for copying. getboxmasstab tries scales on
 * the live projection and restores the scale afterwards. setmitte recentres and then converts the
 * mouse pixel again, so the mouse position matches the new view.
 */
#include "mapview/ansichtsteuerung.h"

#include "coords/geostring.h"
#include "mapview/ansicht.h"
#include "mapview/dienste.h"
#include "mapview/einstellungen.h"
#include "mapview/kartenform.h"
#include "mapview/kartenzustand.h"
#include "mapview/objektregister.h"
#include "mapview/schiffzustand.h"
#include "platform/cp1252.h"

#include <algorithm>

// The position of the playing video (written by the video window).
double VideoHochwert = 0;
double VideoRechtswert = 0;

namespace mapview::ansicht {

namespace {

void neuzeichnen()
{
    if (KartenForm)
        KartenForm->neuzeichnen();
}

// Panel 1 of the main window's status bar.
void setzePositionspanel(const QString& text)
{
    setzeStatusStandard(1, text);
}

void mittePixel(int32_t x, int32_t y)
{
    pixeltogeo(x, y, Karte.Hochwert, Karte.Rechtswert);
}

} // namespace

// Tries scales from the highest index, the one zoomplus counts towards, downwards, and returns the
// first whose projection keeps both box corners more than 10 pixels inside the map. It returns 0
// when no scale from 1 up fits. The scale and projection are restored, but the centre is left on
// the box middle.
int32_t getboxmasstab(double lat1, double lon1, double lat2, double lon2)
{
    const int32_t alt = Karte.Masstab;
    Karte.Hochwert = (lat1 + lat2) / 2;
    Karte.Rechtswert = (lon1 + lon2) / 2;
    const double nord = std::max(lat1, lat2), sued = std::min(lat1, lat2);
    const double west = std::min(lon1, lon2), ost = std::max(lon1, lon2);
    int32_t ergebnis = 0;
    for (int32_t m = MasstabAnzahl - 1; m > 0; --m) {
        Karte.Masstab = m;
        setprojektion();
        int32_t x1, y1, x2, y2;
        geotopixel(nord, west, x1, y1);
        geotopixel(sued, ost, x2, y2);
        if (y1 > 10 && y2 < Karte.KartenYMax - 10 && x1 > 10 && x2 < Karte.KartenXMax - 10) {
            ergebnis = m;
            break;
        }
    }
    Karte.Masstab = alt;
    setprojektion();
    return ergebnis;
}

void zoomplus()
{
    if (Maus.ZoomboxAktiv) {
        double lat1, lon1, lat2, lon2;
        pixeltogeo(Maus.Zoombox[0], Maus.Zoombox[1], lat1, lon1);
        pixeltogeo(Maus.Zoombox[2], Maus.Zoombox[3], lat2, lon2);
        // The box's scale applies, and through getboxmasstab the box's middle becomes the centre.
        Karte.Masstab = getboxmasstab(lat1, lon1, lat2, lon2);
    } else if (Karte.Masstab < MasstabAnzahl - 1) {
        ++Karte.Masstab;
    }
    neuzeichnen();
}

void zoomminus()
{
    // Unlike zoomplus, zoomminus and setmasstab both set ZoomZurueckMasstab to -1.
    Maus.ZoomZurueckMasstab = -1;
    if (Karte.Masstab > 0)
        --Karte.Masstab;
    neuzeichnen();
}

void setmasstab(int32_t step)
{
    Maus.ZoomZurueckMasstab = -1;
    // Callers pass 0..38; anything else would index past the scale table.
    Karte.Masstab = klemmeMasstab(step);
    neuzeichnen();
}

void setmitte(int32_t modus)
{
    const TSchiffZustand& s = Schiff;
    int32_t sx = 0, sy = 0;
    geotopixel(s.Hochwertsh, s.Rechtswertsh, sx, sy);
    const int32_t cx = Karte.KartenMitteX, cy = Karte.KartenMitteY;
    bool drehwinkel = true;
    auto aufSchiff = [&] {
        Karte.Hochwert = s.Hochwertsh;
        Karte.Rechtswert = s.Rechtswertsh;
    };
    switch (modus) {
    case 2: aufSchiff(); break;
    case 3:
        if (s.SchiffGeschw >= Einst.PfGeschw) {
            mittePixel(sx, sy - cy + 50);
            drehwinkel = false;
        } else {
            aufSchiff();
        }
        break;
    case 4:
        Karte.Hochwert = VideoHochwert;
        Karte.Rechtswert = VideoRechtswert;
        break;
    // The offset modes put the ship cy − 50 or cx − 50 pixels from the new centre: for 101 the
    // centre pixel is sy − cy + 50, so with cy = 300 the ship lies 250 pixels below it in y.
    case 101: mittePixel(sx, sy - cy + 50); drehwinkel = false; break;
    case 102: mittePixel(sx + cx - 50, sy - cy + 50); drehwinkel = false; break;
    case 103: mittePixel(sx + cx - 50, sy); drehwinkel = false; break;
    case 104: mittePixel(sx + cx - 50, sy + cy - 50); drehwinkel = false; break;
    case 105: mittePixel(sx, sy + cy - 50); drehwinkel = false; break;
    case 106: mittePixel(sx - cx + 50, sy + cy - 50); drehwinkel = false; break;
    case 107: mittePixel(sx - cx + 50, sy); drehwinkel = false; break;
    case 108: mittePixel(sx - cx + 50, sy - cy + 50); drehwinkel = false; break;
    default:
        Karte.Hochwert = Maus.MausHochwert;
        Karte.Rechtswert = Maus.MausRechtswert;
        break;
    }
    // Only the modes that centre on a point set LetzterDrehwinkel to 999; the offset modes, and
    // mode 3 at speed, leave it as it is.
    if (drehwinkel)
        Schiff.LetzterDrehwinkel = 999;
    neuzeichnen();
    setprojektion(); // as the redraw left it (also when there is no map window)
    pixeltogeo(Maus.MausX, Maus.MausY, Maus.MausHochwert, Maus.MausRechtswert);
    // Only modus ≤ 0 shows the mouse position in panel 1; every other mode empties the panel, even
    // one that took the default branch.
    setzePositionspanel(modus <= 0 ? platform::fromCp1252(makeposition(Maus.MausHochwert, Maus.MausRechtswert))
                                   : QString());
}

void scrollkarte(int32_t code)
{
    // The step is a tenth of the current scale's grid spacing, and codes 9..16 repeat 1..8 at 22
    // times that step: a grid spacing of 1 with code 10 moves Rechtswert by 2.2.
    double schritt = Masstabtabelle[klemmeMasstab(Karte.Masstab)].Gradnetz / 10.0;
    if (code > 8) {
        code -= 8;
        schritt *= 22;
    }
    double dh = 0, dr = 0;
    switch (code) {
    case 1: dh = schritt; dr = schritt; break;
    case 2: dr = schritt; break;
    case 3: dh = -schritt; dr = schritt; break;
    case 4: dh = -schritt; break;
    case 5: dh = -schritt; dr = -schritt; break;
    case 6: dr = -schritt; break;
    case 7: dh = schritt; dr = -schritt; break;
    case 8: dh = schritt; break;
    default: break;
    }
    // Hochwert stays within ±80, and Rechtswert wraps once into ±180: 179.9 + 0.2 becomes -179.9.
    Karte.Hochwert = std::clamp(Karte.Hochwert + dh, -80.0, 80.0);
    Karte.Rechtswert += dr;
    if (Karte.Rechtswert > 180)
        Karte.Rechtswert -= 360;
    else if (Karte.Rechtswert < -180)
        Karte.Rechtswert += 360;
    neuzeichnen();
}

QRect kopierbereich(const QImage& bild, bool zoomboxAktiv, const int32_t box[4])
{
    if (!zoomboxAktiv)
        return bild.rect();
    // A box still being dragged to the left or the top has its corners reversed.
    const int32_t x1 = std::min(box[0], box[2]), x2 = std::max(box[0], box[2]);
    const int32_t y1 = std::min(box[1], box[3]), y2 = std::max(box[1], box[3]);
    // The area lies strictly inside the box's frame: a box from x 10 to 20 gives left 11 and width
    // 8, and corners 2 or fewer pixels apart give an empty rectangle.
    const int32_t breite = x2 - x1 - 2, hoehe = y2 - y1 - 2;
    if (breite <= 0 || hoehe <= 0)
        return {};
    return QRect(x1 + 1, y1 + 1, breite, hoehe);
}

QImage kopierekarte(const QImage& bild, bool zoomboxAktiv, const int32_t box[4])
{
    const QRect r = kopierbereich(bild, zoomboxAktiv, box);
    if (r.isEmpty() || bild.isNull())
        return {};
    // A box that covers exactly the picture returns the picture unchanged.
    if (r == bild.rect())
        return bild;
    // Pixels outside the picture stay black in the copy.
    QImage kopie(r.size(), QImage::Format_RGB32);
    kopie.fill(Qt::black);
    const QRect innen = r.intersected(bild.rect());
    for (int y = innen.top(); y <= innen.bottom(); ++y) {
        const QRgb* quelle = reinterpret_cast<const QRgb*>(bild.constScanLine(y));
        QRgb* ziel = reinterpret_cast<QRgb*>(kopie.scanLine(y - r.top()));
        for (int x = innen.left(); x <= innen.right(); ++x)
            ziel[x - r.left()] = quelle[x];
    }
    return kopie;
}

} // namespace mapview::ansicht
