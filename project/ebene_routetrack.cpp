/*
 * Draws the route and track layers from their record files and the route editor's points, and
 * builds the route listing for a clicked route point. zeichneroute and zeichnetracks stream
 * TTrackSatz records through a TrackDateiLeser, turn each point into pixels with geotopixel, and
 * draw polylines and markers. Visible route points and track ticks are registered in
 * Objektregister under their record index for click handling. Text records after a point are
 * placed beside it by a Beschriftung, whose flags reset at each point. zeigeroutenpunkt rereads
 * the route file, lists it, and returns the pixel of the chosen point.
 */
#include "project/ebene_routetrack.h"

#include "coords/geostring.h"
#include "coords/wertetexte.h"
#include "mapview/dienste.h"
#include "mapview/ebene_gemeinsam.h"
#include "mapview/einstellungen.h"
#include "mapview/kartenzustand.h"
#include "mapview/objektregister.h"
#include "platform/canvas.h"
#include "platform/cp1252.h"
#include "platform/datumzeit.h"
#include "platform/zahlen.h"
#include "project/datensaetze.h"

#include <QFileInfo>
#include <QListWidget>
#include <cmath>
#include <vector>

namespace {

using namespace mapview::ebenen;

void einrichten(platform::Canvas& c, platform::TColor farbe)
{
    c.pen().mode = platform::PenMode::Copy;
    c.pen().style = platform::PenStyle::Solid;
    c.pen().width = Einst.Linienweite;
    c.pen().color = farbe;
    c.font().color = farbe;
    c.brush().style = platform::BrushStyle::Clear;
}

// The right and bottom bounds get +1 so the circle spans 2r+1 pixels centred on x, y: r = 2 at
// (10,10) gives the rectangle 8,8 to 13,13. The caller's brush style is restored afterwards.
void punktkreis(platform::Canvas& c, int x, int y, int r)
{
    const auto alt = c.brush().style;
    c.brush().style = platform::BrushStyle::Clear;
    c.ellipse(x - r, y - r, x + r + 1, y + r + 1);
    c.brush().style = alt;
}

// Labels of a point: one name per record, one comment and one description per point.
struct Beschriftung {
    bool kommentar = false, beschreibung = false;
    void neuerPunkt() { kommentar = beschreibung = false; }
    void schreibeText(platform::Canvas& c, const TTrackSatz& s, int x, int y)
    {
        // All text records up to the next point use that point's x, y, so either every label of a
        // point outside the picture is dropped or none is.
        if (!innen(x, y))
            return;
        const QString t = decodedattext(s.Text);
        // Name, comment and description stack 9 pixels apart to the right of the point. Every Name
        // record is written, but only the first comment and the first description per point are.
        if (s.Art == TTrackSatz::Name) {
            if (Ebenen.Beschriftung1)
                schreibe(c, x + 6, y - 16, t);
        } else if (s.Art == TTrackSatz::Kommentar) {
            if (Ebenen.Beschriftung2 && !kommentar) {
                schreibe(c, x + 6, y - 7, t);
                kommentar = true;
            }
        } else if (s.Art == TTrackSatz::Beschreibung) {
            if (Ebenen.Beschriftung2 && !beschreibung) {
                schreibe(c, x + 6, y + 2, t);
                beschreibung = true;
            }
        }
    }
};

QString zwei(int64_t n) { return QString::fromLatin1(formatzahl2(n)); }

// The circles and short lines of a route drawn so far, by where they lie on
// the picture. Everything of a route is drawn in one colour over what lies
// below, and with a pen wider than one pixel a figure leaves the pen pattern
// as it stands: one drawn again adds nothing (a long route passes the same
// pixels thousands of times). A text blends into what it covers: after one
// everything is drawn again.
class Gezeichnet {
public:
    Gezeichnet(int breite, int hoehe) : breite_(breite), hoehe_(hoehe) {}
    // the circle around x, y (a point inside the picture): false when drawn already
    bool kreis(int32_t x, int32_t y) { return neu(kreise_, std::size_t(y) * std::size_t(breite_) + std::size_t(x)); }
    // the line from a to b: false when drawn already (only lines of a few
    // pixels within the picture are kept)
    bool linie(int32_t ax, int32_t ay, int32_t bx, int32_t by)
    {
        const int32_t dx = bx - ax, dy = by - ay;
        // Lines starting outside the picture or stepping more than 2 pixels on either axis are not
        // tracked and always count as new, so they are always drawn.
        if (ax < 0 || ay < 0 || ax >= breite_ || ay >= hoehe_ || dx < -2 || dx > 2 || dy < -2 || dy > 2)
            return true;
        // Each start pixel has 25 slots, one for each offset in the 5×5 square. dx = 1 and dy = -1
        // give slot 1*5 + 3 = 8.
        return neu(linien_, (std::size_t(ay) * std::size_t(breite_) + std::size_t(ax)) * 25 + std::size_t((dy + 2) * 5 + dx + 2));
    }
    void vergessen()
    {
        kreise_.clear();
        linien_.clear();
    }

private:
    bool neu(std::vector<uint64_t>& bits, std::size_t i)
    {
        // Bitmaps are allocated at first use, 25 bits per pixel for lines and 1 for circles, plus
        // one word. An 800×600 picture takes 7501 words for circles and 187501 for lines. After
        // vergessen the next use allocates them again.
        if (bits.empty())
            bits.assign((&bits == &linien_ ? std::size_t(25) : std::size_t(1)) * std::size_t(breite_) * std::size_t(hoehe_) / 64 + 1, 0);
        uint64_t& wort = bits[i / 64];
        const uint64_t bit = uint64_t(1) << (i % 64);
        if (wort & bit)
            return false;
        wort |= bit;
        return true;
    }
    int breite_, hoehe_;
    std::vector<uint64_t> kreise_, linien_;
};

} // namespace

void zeichneroute(platform::Canvas& c)
{
    einrichten(c, Farben.ClRoute);
    const QString pfad = project::arbeitsdatei(project::RouteDat);
    if (!QFileInfo::exists(pfad))
        return;
    // read as it is drawn: a route of millions of points stays on disk
    project::TrackDateiLeser leser(pfad);
    bool verbunden = false;
    // The last point was drawn with the line to it, and nothing since: a
    // point on its pixel would draw the same pixels again in the same colour.
    bool gezogen = false;
    const bool breit = c.pen().width > 1;
    Gezeichnet schon(Karte.KartenXMax + 1, Karte.KartenYMax + 1);
    Beschriftung b;
    int32_t x = 0, y = 0;
    TTrackSatz s;
    // i counts every record, not only points, so the registered index is the record's position in
    // the file.
    for (size_t i = 0; leser.naechster(s); ++i) {
        if (s.Art == TTrackSatz::Punkt) {
            int32_t px, py;
            geotopixel(s.breite(), s.laenge(), px, py);
            // A point clamped far outside is left out; the line goes on from the previous one.
            if (!(px > -1000000 && px < 1000000 && py > -1000000 && py < 1000000))
                continue;
            // gezogen holds only when the previous point was itself reached by a line. A point on
            // the same pixel then adds nothing and is not drawn.
            const bool wieder = gezogen && px == x && py == y;
            if (!wieder) {
                if (!verbunden)
                    c.moveTo(px, py);
                else if (!breit || schon.linie(x, y, px, py))
                    c.lineTo(px, py);
                else
                    c.moveTo(px, py);
            }
            x = px;
            y = py;
            if (innen(x, y)) {
                if (!wieder && (!breit || schon.kreis(x, y))) {
                    punktkreis(c, x, y, 2);
                    // Puts the pen back at the centre so the next lineTo starts from this point.
                    c.moveTo(x, y);
                }
                // Registration happens for repeated points too, so every visible record stays
                // clickable.
                Objektregister.registriereObjekt('R', int32_t(i), x, y, 7, QStringLiteral("Route"));
            }
            // gezogen takes verbunden before verbunden is set. The first point of a segment is
            // reached by moveTo, so it never counts as drawn with a line.
            gezogen = verbunden;
            verbunden = true;
            b.neuerPunkt();
        } else if (s.istText()) {
            b.schreibeText(c, s, x, y);
            gezogen = false;
            // A text blends into the figures below it, so everything drawn before it must be
            // allowed to be drawn again.
            schon.vergessen();
        } else {
            // Any other record breaks the polyline: the next point starts with a moveTo.
            verbunden = false;
            gezogen = false;
        }
    }
}

void zeichnetracks(platform::Canvas& c)
{
    if (!Ebenen.TrackEin)
        return;
    einrichten(c, Farben.ClTrack);
    const QString pfad = project::arbeitsdatei(project::TrackDat);
    if (!QFileInfo::exists(pfad))
        return;
    project::TrackDateiLeser leser(pfad);
    bool verbunden = false;
    // The start value lies far away, so the first visible time record always gets a tick.
    int32_t tickX = 99999999, tickY = 99999999;
    int letzterTag = 0;
    long long abstand = 100;
    Beschriftung b;
    int32_t x = 0, y = 0;
    TTrackSatz s;
    for (size_t i = 0; leser.naechster(s); ++i) {
        if (s.Art == TTrackSatz::Punkt) {
            // A point record only sets x, y. The drawing happens at the following Zeitpunkt
            // record, which carries time, course and speed.
            geotopixel(s.breite(), s.laenge(), x, y);
        } else if (s.Art == TTrackSatz::Zeitpunkt) {
            int jahr = 0, monat = 0, tag = 0, stunde = 0, minute = 0, sekunde = 0;
            platform::decodeDate(s.zeit(), &jahr, &monat, &tag);
            platform::decodeTime(s.zeit(), &stunde, &minute, &sekunde);
            if (!(x > -2000000000 && x < 2000000000 && y > -2000000000 && y < 2000000000))
                continue;
            if (verbunden)
                c.lineTo(x, y);
            else
                c.moveTo(x, y);
            if (innen(x, y)) {
                // At most one tick per 50 pixels of track.
                const double dx = double(x) - tickX, dy = double(y) - tickY;
                const double d2 = dx * dx + dy * dy;
                // Example: last tick at (100,100), now (130,140): d2 = 2500 and abstand = 50,
                // which is not above 50, so no tick.
                if (d2 > 1) {
                    abstand = platform::roundEven(std::sqrt(d2));
                    if (abstand > 50) {
                        // The tick is three horizontal strokes, one each on rows y-1, y and y+1.
                        for (int k = -1; k <= 1; ++k) {
                            c.moveTo(x - 1, y + k);
                            c.lineTo(x + 2, y + k);
                        }
                        const QString datum = zwei(tag) + "." + zwei(monat) + "." + zwei(jahr);
                        const QString zeit = zwei(stunde) + ":" + zwei(minute) + ":" + zwei(sekunde);
                        if (Ebenen.Beschriftung1) {
                            // The date is written only when the day differs from the day at the
                            // last labelled tick.
                            if (tag != letzterTag)
                                schreibe(c, x + 3, y - 11, datum);
                            schreibe(c, x + 3, y - 2, zeit);
                            letzterTag = tag;
                        }
                        const QString hinweis =
                            jahr >= 1970 ? datum + "  " + zeit + "  " + platform::fromCp1252(formatkurs(s.kurs())) + " " +
                                               platform::fromCp1252(formatgeschw1(s.geschw()))
                                         : QStringLiteral("Track");
                        // Returns the pen to the point so the track continues from it after the
                        // tick strokes.
                        c.moveTo(x, y);
                        tickX = x;
                        tickY = y;
                        // The index is one below the Zeitpunkt record, which is the record before
                        // it.
                        Objektregister.registriereObjekt('T', int32_t(i) - 1, x, y, 7, hinweis);
                    }
                }
            }
            verbunden = true;
            b.neuerPunkt();
        } else if (s.istText()) {
            // abstand keeps the distance measured last (100 at the start). Labels are dropped
            // where that was 50 or less, unless the track is not yet connected.
            if (!verbunden || abstand > 50)
                b.schreibeText(c, s, x, y);
        } else {
            verbunden = false;
        }
    }
}

namespace mapview::ebenen {
bool leseEditroutenZeile(const QByteArray& zeile, double& lat, double& lon)
{
    const int trenner = int(zeile.indexOf(" /"));
    if (trenner < 0)
        return false;
    bool ok1 = false, ok2 = false;
    const QByteArray breite = zeile.left(trenner).trimmed();
    QByteArray laenge = zeile.mid(trenner + 2).trimmed();
    const int blank = int(laenge.indexOf(' '));
    if (blank >= 0)
        laenge.truncate(blank);
    lat = platform::toDouble(std::string_view(breite.constData(), size_t(breite.size())), &ok1);
    lon = platform::toDouble(std::string_view(laenge.constData(), size_t(laenge.size())), &ok2);
    return ok1 && ok2 && !breite.isEmpty() && !laenge.isEmpty();
}
} // namespace mapview::ebenen

void zeichneeditroute(platform::Canvas& c)
{
    einrichten(c, Farben.ClEditRoute);
    QStringList zeilen;
    int gewaehlt = -1;
    if (!Dienste.editroute(zeilen, gewaehlt))
        return;
    const int n = int(zeilen.size());
    bool erster = true;
    // The first and last lines of the list are never read as points.
    for (int i = 1; i <= n - 2; ++i) {
        double lat = 0, lon = 0;
        if (!leseEditroutenZeile(platform::toCp1252(zeilen[i]), lat, lon)) {
            // An unreadable line before any point ends the drawing. Later ones are skipped, and
            // the line joins the points around them.
            if (erster)
                return;
            continue;
        }
        int32_t x, y;
        geotopixel(lat, lon, x, y);
        if (innen(x, y)) {
            punktkreis(c, x, y, 2);
            if (i == gewaehlt)
                punktkreis(c, x, y, 4);
        }
        // Points outside the picture are still joined, so the line crosses the picture edge.
        if (erster)
            c.moveTo(x, y);
        else
            c.lineTo(x, y);
        erster = false;
    }
}

void zeigeroutenpunkt(int32_t index, int32_t& x, int32_t& y)
{
    const QString pfad = project::arbeitsdatei(project::RouteDat);
    if (!QFileInfo::exists(pfad))
        return;
    // The index must be below the record count of the file, taken from the size of one record.
    if (index < 0 || index >= project::satzzahl(pfad, TTrackSatz::Groesse))
        return;
    project::TrackDateiLeser leser(pfad);
    QStringList zeilen;
    QByteArray gewaehlt;
    TTrackSatz s;
    for (size_t i = 0; leser.naechster(s); ++i) {
        QByteArray zeile;
        QString text;
        switch (s.Art) {
        case TTrackSatz::Punkt:
            zeile = "Point    : " + makeposition(s.breite(), s.laenge()) + " ";
            if (s.hoehe() > -100)
                zeile += " / " + formattiefe(s.hoehe());
            text = platform::fromCp1252(zeile);
            break;
        case TTrackSatz::Name: text = "Name     : " + decodedattext(s.Text); break;
        case TTrackSatz::Kommentar: text = "Comment  : " + decodedattext(s.Text); break;
        case TTrackSatz::Beschreibung: text = "Descript : " + decodedattext(s.Text); break;
        default: break;
        }
        // Every record adds a line, empty for other kinds, so line numbers match record indices
        // and `index` selects the clicked record.
        zeilen.append(text);
        if (i == size_t(index))
            gewaehlt = zeile.isEmpty() ? platform::toCp1252(text) : zeile;
    }
    if (!Dienste.zeigeliste(QStringLiteral("Route"), zeilen, index))
        return;
    double lat = 0, lon = 0;
    // Skips the 11-character prefix and parses the next 31 characters. When parsing fails, x and y
    // keep the clicked pixel.
    if (parseposition(gewaehlt.mid(11, 31), lat, lon))
        geotopixel(lat, lon, x, y);
}
