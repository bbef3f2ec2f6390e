/*
 * Turns the weather time into grid file names and draws the current and wind files found in the
 * weather folder. Each file's cells are thinned by their pixel width, projected onto the map and
 * drawn as a coloured arrow (current) or a barb symbol (wind). Each visited cell with a value is
 * registered with Objektregister under an id of grid number and kind. gridReihe later decodes that
 * id to collect one cell's values across the files of four days for the grid-point window, and
 * gridZeileZeit reads the weather time back out of a picked line.
 */
#include "weather/gitter.h"

#include "coords/wertetexte.h"
#include "mapview/einstellungen.h"
#include "mapview/kartenzustand.h"
#include "mapview/objektregister.h"
#include "platform/bytecursor.h"
#include "platform/canvas.h"
#include "platform/cp1252.h"
#include "platform/dateistempel.h"
#include "platform/ordner.h"
#include "weather/kalender.h"

#include <QDir>
#include <QSet>
#include <cmath>
#include <numbers>

namespace weather {

namespace {
// Rounded to the nearest integer, a half to the even neighbour.
int rund(double v) { return int(std::nearbyint(v)); }

// A point d pixels from (x, y) in direction a (radians, clockwise from up).
QPoint richtungspunkt(int x, int y, double d, double a)
{
    // Screen y grows downward, so the cosine is subtracted and a = 0 points up: d = 20, a = π/2
    // gives (x + 20, y).
    return QPoint(x + rund(d * std::sin(a)), y - rund(d * std::cos(a)));
}

void linie(Leinwand& c, QPoint a, QPoint b)
{
    c.moveTo(a.x(), a.y());
    c.lineTo(b.x(), b.y());
}
} // namespace

QString gridArtwort(int art)
{
    return art == GridArtStrom ? QStringLiteral("Curr") : art == GridArtWind ? QStringLiteral("Wind") : QString();
}

// Winds keep their minute; currents snap to quarters, e.g. 8..21 give 15 and 38..51 give 45.
int32_t gridMinute(int art, int32_t minute)
{
    if (art != GridArtStrom)
        return minute;
    if (minute <= 7)
        return 0;
    if (minute <= 21)
        return 15;
    if (minute <= 37)
        return 30;
    if (minute <= 51)
        return 45;
    return 0;
}

QString gridDateiname(int art, int nn, int32_t datum, int32_t zeit)
{
    // zeit is hhmm: a current at 1322 gives hour 13 and minute 30 in the stamp.
    const QByteArray stempel = formatzahl2(datum / 10000) + formatzahl2(datum / 100 % 100) + formatzahl2(datum % 100) +
                               formatzahl2(zeit / 100) + formatzahl2(gridMinute(art, zeit % 100));
    // Kind word, two-digit grid number, then the stamp.
    return gridArtwort(art) + QString::fromLatin1(formatzahl2(nn) + stempel) + ".dat";
}

QByteArray gridTagStunde(int32_t datum, int32_t zeit)
{
    // Day from datum and hour from zeit; the minutes are always written as 00.
    return formatzahl2(datum % 100) + " " + formatzahl2(zeit / 100) + ":00 ";
}

// A cell 10 pixels wide gives 4, so every fourth row and column is drawn; 1 pixel draws currents
// every 32nd cell and winds not at all; 0 or negative draws nothing.
int gridAusduennung(int art, int32_t w)
{
    if (w > 30)
        return 1;
    if (w >= 16)
        return 2;
    if (w >= 8)
        return 4;
    if (w >= 4)
        return 8;
    if (w >= 2)
        return 16;
    if (w == 1)
        return art == GridArtStrom ? 32 : 0;
    return 0;
}

// Half-knot bands: 1.3 kn gives trunc(2.6) = 2, clBlue; 3 kn and above are red, negative speeds
// black.
uint32_t stromFarbe(double knoten)
{
    static const platform::TColor farben[7] = {platform::clBlack, platform::clNavy, platform::clBlue,
                                               platform::clTeal,  platform::clLime, platform::rgbToTColor(192, 192, 0),
                                               platform::clRed};
    const double k = std::trunc(knoten * 2);
    return farben[k < 0 ? 0 : k > 6 ? 6 : int(k)];
}

void zeichnestromzelle(Leinwand& c, const TGridZellePixel& z, const QByteArray& tagStunde)
{
    c.brush().style = platform::BrushStyle::Clear;
    // Staerke is knots × 500 and Richtung radians × 1000, so Staerke 1000 is 2 kn.
    const double speed = z.wert.Staerke / 500.0;
    const double a = z.wert.Richtung / 1000.0;
    const int x = z.x, y = z.y;
    // Below 0.05 kn no arrow is drawn, but the cell is still registered below, so it stays
    // clickable.
    if (speed > 0.05) {
        c.pen().color = stromFarbe(speed);
        // A 20-pixel shaft toward the direction, with two 16-pixel head strokes 0.3 rad either
        // side of it.
        const QPoint spitze = richtungspunkt(x, y, 20, a);
        linie(c, QPoint(x, y), spitze);
        linie(c, spitze, richtungspunkt(x, y, 16, a - 0.3));
        linie(c, spitze, richtungspunkt(x, y, 16, a + 0.3));
        c.rectangle(x - 1, y - 1, x + 2, y + 2);
    }
    Objektregister.registriereGitter(z.id, z.spalte, z.zeile, x, y,
                                     platform::fromCp1252(tagStunde + formatkurs(a) + " " + formatgeschw1(speed)));
}

void zeichnewindzelle(Leinwand& c, const TGridZellePixel& z, const QByteArray& tagStunde)
{
    c.brush().style = platform::BrushStyle::Clear;
    const double speed = z.wert.Staerke / 500.0;
    const int S = rund(speed);
    const double a = z.wert.Richtung / 1000.0;
    const int x = z.x, y = z.y;
    c.rectangle(x - 1, y - 1, x + 2, y + 2);
    // S == 0 draws only a circle of radius about 7 around the cell; S == 99 draws a short
    // horizontal line with a cross near its end.
    if (S == 0) {
        c.ellipse(x - 7, y - 7, x + 8, y + 8);
    } else if (S == 99) {
        linie(c, QPoint(x, y), QPoint(x + 21, y));
        linie(c, QPoint(x + 12, y - 3), QPoint(x + 19, y + 4));
        linie(c, QPoint(x + 12, y + 3), QPoint(x + 19, y - 4));
    } else if (speed < 120) {
        const double p = a + std::numbers::pi / 2;
        const QPoint spitze = richtungspunkt(x, y, 20, a);
        linie(c, QPoint(x, y), spitze);
        // One barb per ten units, rounded: S = 23 gives n = 3, and the last barb is ((23 − 3) / 5)
        // % 2 × 5 + 5 = 5 pixels, so two full barbs and a half one.
        int n = (S + 7) / 10;
        QPoint basis(x, y);
        // From n = 5 on, a filled triangle at the tip stands for five barbs; the remaining barbs
        // start from a base moved 10 pixels back, so they sit below the triangle.
        if (n > 4) {
            const QPoint ecke = richtungspunkt(spitze.x(), spitze.y(), 10, p);
            // The triangle is filled in the pen colour and the brush is cleared again, so later
            // rectangles and circles stay outlines.
            c.brush().color = c.pen().color;
            c.brush().style = platform::BrushStyle::Solid;
            c.polygon({spitze, ecke, richtungspunkt(x, y, 10, a)});
            c.brush().style = platform::BrushStyle::Clear;
            n -= 5;
            basis = richtungspunkt(x, y, 10, a + std::numbers::pi);
        }
        for (int i = 1; i <= n; ++i) {
            // Barb i starts 23 − 3i pixels from the base along the shaft: 20 for the first, 17 for
            // the second.
            const QPoint start = richtungspunkt(basis.x(), basis.y(), 23 - 3 * i, a);
            const int laenge = i < n ? 10 : ((S - 3) / 5) % 2 * 5 + 5;
            linie(c, start, richtungspunkt(start.x(), start.y(), laenge, p));
        }
    }
    // Unlike the current text, this one has a space after the day and hour.
    Objektregister.registriereGitter(z.id, z.spalte, z.zeile, x, y,
                                     platform::fromCp1252(tagStunde + " " + formatkurs(a) + " " + formatgeschw1(speed)));
}

namespace {

// The names in the weather folder. Each redraw asks for every grid number
// of both kinds, nearly all missing, and opening a missing file costs more
// than the drawing of a grid: a listing is used again while the folder's
// times are those it was made at (a file added, removed or renamed in it
// changes them), and only when those times were already quiet then: a
// change within the clock tick of the one before leaves the times as they
// were, so a listing of a folder changed just now is made again next time.
QSet<QString> wetterdateien(const QString& ordner)
{
    // The cache is shared by both kinds and every redraw; it holds one folder only.
    static QString gelistet;
    static platform::Dateistempel stempel;
    static bool ruhig = false;
    static QSet<QString> namen;
    const platform::Dateistempel jetzt = platform::dateistempel(ordner); // before the listing
    // A missing folder gives an empty set and leaves the cache untouched.
    if (!jetzt.vorhanden)
        return {};
    if (ordner == gelistet && jetzt == stempel && ruhig)
        return namen;
    const QStringList liste = QDir(ordner).entryList(QDir::Files | QDir::Hidden | QDir::System);
    namen = QSet<QString>(liste.begin(), liste.end());
    gelistet = ordner;
    stempel = jetzt;
    ruhig = platform::dateistempelRuhig(jetzt, platform::dateiuhr());
    return namen;
}

// Draws every grid file of one kind for the weather time.
template <typename Zelle>
void zeichneGitter(Leinwand& c, int art, Zelle zeichneZelle)
{
    // The day and hour text is built once and shared by all files and cells.
    const QByteArray tagStunde = gridTagStunde(KalenderDatum, KalenderZeit);
    // One row buffer, reused for every row of every file.
    std::vector<TGridZelle> zeile;
    const QString ordner = platform::ordner().Wetterordner;
    const QSet<QString> vorhanden = wetterdateien(ordner);
    for (int nn = 0; nn < GridAnzahl; ++nn) {
        const QString name = gridDateiname(art, nn, KalenderDatum, KalenderZeit);
        TGridDatei datei;
        // The set check avoids opening files that are not there; oeffne also fails on a refused
        // header.
        if (!vorhanden.contains(name) || !datei.oeffne(ordner + name))
            continue;
        const TGridKopf& k = datei.kopf();
        int32_t x0, y0, x1, y1;
        // The cell width in pixels is the screen distance of one longitude step at the map's
        // reference coordinates; a width of 12 gives modulus 4.
        geotopixel(Karte.Hochwert, Karte.Rechtswert, x0, y0);
        geotopixel(Karte.Hochwert, Karte.Rechtswert + k.Laengenschritt, x1, y1);
        const int modul = gridAusduennung(art, x1 - x0);
        // A file is skipped when the map scale denominator exceeds its header's limit or the cells
        // are too dense to draw.
        if (Karte.Masstabnenner > k.Grenzmassstab || modul == 0)
            continue;
        for (int32_t r = 0; r <= k.LetzteZeile; ++r) {
            // Rows the file does not hold in full end the grid.
            if (!datei.leseZeile(r, zeile))
                break;
            if (r % modul != 0)
                continue;
            const double lat = gridBreite(k, r);
            for (int32_t s = 0; s <= k.LetzteSpalte; s += modul) {
                TGridZellePixel z;
                geotopixel(lat, gridLaenge(k, s), z.x, z.y);
                // Cells within 5 pixels of the map edge are left out.
                if (!(z.x > 5 && z.x < Karte.KartenXMax - 5 && z.y > 5 && z.y < Karte.KartenYMax - 5))
                    continue;
                // leseZeile sized the row to LetzteSpalte + 1 cells, so s is always in range.
                z.wert = zeile[size_t(s)];
                if (z.wert.Staerke < 0)
                    continue;
                z.spalte = s;
                z.zeile = r;
                // Decoded by gridReihe as art % 1000 and art / 1000: grid 7 of currents gives
                // 7002.
                z.id = nn * 1000 + art;
                zeichneZelle(c, z, tagStunde);
            }
        }
    }
}

} // namespace

TGridReihe gridReihe(int32_t art, int32_t spalte, int32_t zeile, const QDate& heute, int32_t datum, int32_t zeit)
{
    TGridReihe r;
    // An unknown kind or a grid number outside 0..31 returns the empty series, with Auswahl −1 and
    // no position.
    const int kind = art % 1000, nn = art / 1000;
    const QString wort = gridArtwort(kind);
    if (wort.isEmpty() || nn < 0 || nn >= GridAnzahl)
        return r;
    QStringList tage;
    for (int d = -1; d <= 2; ++d)
        tage << heute.addDays(d).toString(QStringLiteral("yyyyMMdd"));
    // The key uses zeit unrounded, so a line is selected only when a file name holds exactly this
    // date and time.
    const QString schluessel =
        QString::fromLatin1(formatzahl2(datum / 10000) + formatzahl2(datum / 100 % 100) + formatzahl2(datum % 100) +
                            formatzahl4(zeit));
    const QDir ordner(platform::ordner().Wetterordner);
    const QStringList namen = ordner.entryList({wort + QString::fromLatin1(formatzahl2(nn)) + "*.dat"},
                                               QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    // A name is kept once if it contains any of the four day strings; the break stops it being
    // added twice.
    for (const QString& n : namen)
        for (const QString& t : tage)
            if (n.contains(t)) {
                r.Dateien << n;
                break;
            }
    r.Dateien.sort();
    for (const QString& n : r.Dateien) {
        TGridDatei datei;
        if (!datei.oeffne(ordner.filePath(n)))
            continue;
        // The position comes from the last file opened, even when its cell has no value.
        r.PositionGelesen = true;
        r.Breite = gridBreite(datei.kopf(), zeile);
        r.Laenge = gridLaenge(datei.kopf(), spalte);
        TGridZelle z;
        // Files whose cell has no value or cannot be read stay in Dateien without a line, so an
        // index into Zeilen need not match Dateien.
        if (!datei.leseZelle(zeile, spalte, z) || z.Richtung <= GridOhneRichtung)
            continue;
        // The index of the line about to be appended; if several names match, the last one wins.
        if (n.contains(schluessel))
            r.Auswahl = int(r.Zeilen.size());
        // "Curr00202403071200.dat" -> "Curr 20240307 1200: "
        QString text = n.left(n.size() - 4);
        // This drops the two-digit grid number.
        text.remove(4, 2);
        text.insert(4, ' ');
        if (text.size() >= 13)
            text.insert(13, ' ');
        r.Zeilen << text + ": " + platform::fromCp1252(formatkurs(z.Richtung / 1000.0) + formatgeschw1(z.Staerke / 500.0));
    }
    return r;
}

bool gridZeileZeit(const QString& zeile, int& jahr, int& monat, int& tag, int& stunde, int& minute)
{
    // The kind word is skipped: "Curr 20240307 1200: …" gives year 2024, month 3, day 7, hour 12,
    // minute 0; a field that does not parse becomes 0.
    QString s = zeile.left(63).mid(4);
    if (s.startsWith(' '))
        s.remove(0, 1);
    bool ok = false;
    jahr = s.mid(0, 4).toInt(&ok);
    // The size check rejects a short year such as "202", which toInt would accept.
    if (!ok || s.size() < 4)
        return false;
    auto zahl = [&](int von, int n) {
        bool z = false;
        const int v = s.mid(von, n).trimmed().toInt(&z);
        return z ? v : 0;
    };
    monat = zahl(4, 2);
    tag = zahl(6, 2);
    stunde = zahl(9, 2);
    minute = zahl(11, 2);
    return true;
}

} // namespace weather

void zeichnestrom(Leinwand& c)
{
    // Pen width only; each current cell sets its own colour.
    c.pen().width = 1;
    weather::zeichneGitter(c, GridArtStrom, weather::zeichnestromzelle);
}

void zeichnewind(Leinwand& c)
{
    c.pen().width = 1;
    // Every wind cell is drawn in the one blue set here.
    c.pen().color = Farben.FarbeBlau;
    weather::zeichneGitter(c, GridArtWind, weather::zeichnewindzelle);
}
