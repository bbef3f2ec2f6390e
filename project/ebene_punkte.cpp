/*
 * Draws the four point files (POI, info, photo, video) and the point being edited, and shows an
 * object when it is clicked. One table row per kind gives its file, its symbols and their offsets,
 * and the extensions that count as an attached file. zeichneEbene reads the whole file and skips
 * objects out of scale or off the screen. It draws each remaining symbol with its labels and, on
 * screen, registers the object under its letter with its index in the file. The zeige functions
 * read that index back as a single record and show, open or play the object. For videos, the
 * symbol positions collected in Maus let a click stop the animation and redraw the still symbols.
 */
#include "project/ebene_punkte.h"

#include "coords/geostring.h"
#include "coords/wertetexte.h"
#include "mapview/dienste.h"
#include "mapview/ebene_gemeinsam.h"
#include "mapview/einstellungen.h"
#include "mapview/kartenzustand.h"
#include "mapview/objektregister.h"
#include "platform/canvas.h"
#include "platform/cp1252.h"
#include "project/datensaetze.h"

#include <QFileInfo>
#include <QStringList>
#include <QTimer>
#include <QVariant>
#include <algorithm>

namespace {

using namespace mapview::ebenen;

enum class Art { Poi, Info, Foto, Video };

struct Ebene {
    Art art;
    const char* datei;
    const char* symbolGross;
    const char* symbolKlein;
    // For example, a large POI symbol has its top-left corner at (x−5, y−18) and a small one at
    // (x−3, y−14).
    int gx, gy, kx, ky; // top-left of the symbol relative to the object's pixel
    QStringList endungen; // files that get " > " in the hover text
};

const Ebene& ebene(Art a)
{
    static const Ebene tabelle[] = {
        {Art::Poi, project::PoiDat, "Pingschwarz", "Pinkschwarz", -5, -18, -3, -14, {".BMP", ".JPG", ".JPEG"}},
        {Art::Info, project::InfoDat, "Infogschwarz", "Infokschwarz", -5, -18, -3, -14, {".BMP", ".JPG", ".JPEG"}},
        {Art::Foto, project::FotoDat, "Fotocamgschwarz", "Fotocamkschwarz", -11, -11, -7, -6,
         {".BMP", ".JPG", ".JPEG"}},
        {Art::Video, project::VideoDat, "Videocamgm0", "Videocamkm0", -11, -9, -7, -6,
         {".AVI", ".WMV", ".MPG", ".MPEG"}},
    };
    // The table is indexed by the enum value, so its rows must stay in the order of Art.
    return tabelle[int(a)];
}

QString ansi(const QByteArray& b) { return platform::fromCp1252(b); }

// The note of an object: the POI text may hold UTF-8 sequences.
QString notiz(Art a, const TObjektSatz& s) { return a == Art::Poi ? decodedattext(s.Text) : ansi(s.Text); }

void zeichneEbene(platform::Canvas& c, Art a)
{
    const Ebene& e = ebene(a);
    c.brush().style = platform::BrushStyle::Clear;
    // Video keeps the pen as it is. Only its font colour is set, to the foreground colour, once
    // the file is found to exist.
    if (a != Art::Video) {
        c.pen().style = platform::PenStyle::Solid;
        c.pen().width = 1;
        c.pen().color = platform::clBlack;
        c.font().color = platform::clBlack;
    }
    const QString pfad = project::arbeitsdatei(e.datei);
    if (!QFileInfo::exists(pfad))
        return;
    const auto saetze = project::leseObjektDatei(pfad);
    if (a == Art::Video)
        c.font().color = Farben.Vordergrundfarbe;
    const bool gross = Einst.GrSymbole != 0;
    const bool bildschirm = Karte.Exportmodus == 0;
    bool videoGezeichnet = false;
    for (size_t i = 0; i < saetze.size(); ++i) {
        const TObjektSatz& s = saetze[i];
        // An object is shown while the current denominator does not exceed its MaxNenner. For
        // example, MaxNenner 50000 shows at 1:25000 but not at 1:100000.
        if (!(double(s.MaxNenner) >= Karte.Masstabnenner))
            continue;
        int32_t x, y;
        geotopixel(s.Breite, s.Laenge, x, y);
        if (!innen(x, y))
            continue;
        // Only the first 31 bytes of the name are drawn and put into the hover text.
        const QString name = ansi(s.Name.left(31));
        const QString text = notiz(a, s);
        QString hinweis = name;
        if (!text.isEmpty())
            hinweis += "-" + text;
        const QString datei = pfadAusSatz(s.Datei);
        // The " > path" tail is added only for an existing file with one of the kind's extensions.
        if (!datei.isEmpty() && e.endungen.contains(endung(datei)) && dateiDa(datei))
            hinweis += " > " + datei;
        if (gross)
            zeichneSymbol(c, e.symbolGross, x + e.gx, y + e.gy);
        else
            zeichneSymbol(c, e.symbolKlein, x + e.kx, y + e.ky);
        if (Ebenen.Beschriftung1)
            schreibe(c, x + 9, y - 11, name);
        if (Ebenen.Beschriftung2)
            schreibe(c, x + 9, y - 2, text);
        // An export registers nothing and collects no video positions, so nothing of it becomes
        // clickable and the timer is left alone.
        if (!bildschirm)
            continue;
        // The record's own position in its file is its number: the click reads it back there.
        const int32_t nummer = int32_t(i);
        switch (a) {
        case Art::Poi: Objektregister.registrierePunkt('P', nummer, x, y, hinweis); break;
        case Art::Info: Objektregister.registrierePunkt('I', nummer, x, y, hinweis); break;
        case Art::Foto: Objektregister.registriereObjekt('F', nummer, x, y, 11, hinweis); break;
        case Art::Video:
            Objektregister.registriereObjekt('V', nummer, x, y, 11, hinweis);
            // At most 254 positions are kept; later video symbols are still drawn but not listed.
            if (Maus.Videosymbolzahl >= 0 && Maus.Videosymbolzahl < 254) {
                Maus.Videosymbolliste[Maus.Videosymbolzahl][0] = x;
                Maus.Videosymbolliste[Maus.Videosymbolzahl][1] = y;
                ++Maus.Videosymbolzahl;
            }
            videoGezeichnet = true;
            break;
        }
    }
    // The timer runs only when a video symbol was drawn on screen. It is stopped instead while a
    // video is visible.
    if (a == Art::Video && bildschirm && videoGezeichnet) {
        if (QTimer* t = symbolTimer()) {
            if (Dienste.videoSichtbar())
                t->stop();
            else
                t->start();
        }
    }
}

// Reads record `index` of a point file; false when it cannot be read.
bool leseSatz(const char* datei, int32_t index, TObjektSatz& s)
{
    if (index < 0)
        return false;
    return project::leseObjektSatz(project::arbeitsdatei(datei), index, s);
}

void zeigeObjekt(Art a, const char* titel, int32_t index, int32_t& x, int32_t& y)
{
    TObjektSatz s;
    if (!leseSatz(ebene(a).datei, index, s))
        return;
    Dienste.zeigetextbild(pfadAusSatz(s.Datei), ansi(s.Name), notiz(a, s), QString::fromLatin1(titel), s.Breite,
                          s.Laenge, s.Zeit);
    geotopixel(s.Breite, s.Laenge, x, y);
}

} // namespace

void zeichnepoi(platform::Canvas& c) { zeichneEbene(c, Art::Poi); }
void zeichneinfo(platform::Canvas& c) { zeichneEbene(c, Art::Info); }
void zeichnefoto(platform::Canvas& c) { zeichneEbene(c, Art::Foto); }
void zeichnevideopunkte(platform::Canvas& c) { zeichneEbene(c, Art::Video); }

void zeichneeditpunkt(platform::Canvas& c)
{
    c.pen().style = platform::PenStyle::Solid;
    c.pen().width = 1;
    c.pen().color = platform::clBlue;
    c.brush().style = platform::BrushStyle::Clear;
    c.font().color = platform::clBlue;
    int art = 0;
    QString geopos, name, beschreibung;
    if (!Dienste.editpunkt(art, geopos, name, beschreibung))
        return;
    double lat = 0, lon = 0;
    // An unreadable text still gives the parser's values (0, 0).
    parseposition(platform::toCp1252(geopos), lat, lon);
    int32_t x, y;
    geotopixel(lat, lon, x, y);
    if (!innen(x, y))
        return;
    struct Symbol { const char *gross, *klein; int gx, gy, kx, ky; };
    static const Symbol symbole[] = {
        {"Editpunktg", "Editpunktk", -7, -7, -5, -5},
        {"Pingblau", "Pinkblau", -5, -18, -3, -14},
        {"Fotocamgblau", "Fotocamkblau", -11, -11, -7, -6},
        {"Videocamgblau", "Videocamkblau", -11, -9, -7, -6},
        {"Infogblau", "Infokblau", -5, -18, -3, -14},
    };
    // A kind outside 1..4 falls back to the plain edit-point symbol in row 0. Rows 1 to 4 are pin,
    // photo, video and info, in that order.
    const Symbol& sy = symbole[(art >= 1 && art <= 4) ? art : 0];
    if (Einst.GrSymbole)
        zeichneSymbol(c, sy.gross, x + sy.gx, y + sy.gy);
    else
        zeichneSymbol(c, sy.klein, x + sy.kx, y + sy.ky);
    if (Ebenen.Beschriftung1)
        schreibe(c, x + 9, y - 11, name);
    if (Ebenen.Beschriftung2)
        schreibe(c, x + 9, y - 2, beschreibung);
}

void zeigepoi(int32_t index, int32_t& x, int32_t& y) { zeigeObjekt(Art::Poi, "PoI", index, x, y); }
void zeigeinfo(int32_t index, int32_t& x, int32_t& y) { zeigeObjekt(Art::Info, "Info", index, x, y); }
void zeigefoto(int32_t index, int32_t& x, int32_t& y) { zeigeObjekt(Art::Foto, "Foto", index, x, y); }

void zeigevideo(int32_t index, int32_t& x, int32_t& y)
{
    TObjektSatz s;
    if (!leseSatz(project::VideoDat, index, s))
        return;
    const QString datei = pfadAusSatz(s.Datei);
    if (dateiDa(datei)) {
        // A negative Art plays the file from its Zeit, and any other value opens it. A missing
        // file whose path begins with "http" in any case is opened as an address. Otherwise
        // nothing is opened, but the position is still returned.
        if (s.Art < 0)
            Dienste.playvideofile(datei, s.Zeit);
        else
            Dienste.oeffne(datei);
    } else if (datei.left(4).toUpper() == "HTTP") {
        Dienste.oeffne(datei);
    }
    geotopixel(s.Breite, s.Laenge, x, y);
    QTimer* t = symbolTimer();
    // A click during the animation stops it, redraws each listed video symbol in its "m0" form on
    // the map canvas, and resets the phase to 0.
    if (t && t->isActive()) {
        t->stop();
        if (platform::Canvas* k = kartenLeinwand()) {
            const bool gross = Einst.GrSymbole != 0;
            // The clamp keeps a count outside 0..254 from reading past the position list.
            const int n = std::clamp(Maus.Videosymbolzahl, 0, 254);
            for (int i = 0; i < n; ++i) {
                const int vx = Maus.Videosymbolliste[i][0], vy = Maus.Videosymbolliste[i][1];
                if (gross)
                    zeichneSymbol(*k, "Videocamgm0", vx - 11, vy - 9);
                else
                    zeichneSymbol(*k, "Videocamkm0", vx - 7, vy - 6);
            }
        }
        Maus.Videosymbolphase = 0;
    }
}
