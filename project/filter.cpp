/*
 * Turns filter rows into the layer tree and moves the tree's state to and from the layer switches.
 * filterload takes rows from a filter file or the built-in table and probes which data files and
 * OSM categories exist. It sets the data switches, builds the visible nodes with baueFilterbaum,
 * hands them to filterziel, then switches off the layers of rows drawn as off boxes. Every reader
 * splits a conditions text with leseBedingungen into letters and number items. filterget writes
 * node pictures into Ebenen and Einst, and filterset mirrors them back. The rows in use and the
 * last probed data live in function-local statics shared by all calls.
 */
#include "project/filter.h"

#include "mapview/dienste.h"
#include "mapview/einstellungen.h"
#include "platform/cp1252.h"
#include "platform/ordner.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <algorithm>

namespace project {

namespace {

// Same format as a filter file. The first line is a header that every walk skips, since the loops
// start at 1. The empty strings are separators that baueFilterbaum drops because their level is
// not a whole number. A group row starting with Y is read by baueFilterbaum for visibility, while
// filterget stops at its Y and writes nothing for it.
const char* const kStandardzeilen[] = {
    "Level;Status (Schalterindex);Text;Funktion",
    "0;0;Basis;",
    "1;4;Gradnetz;B=1",
    "1;3;UTM-Grid;B=2",
    "1;4;Hinweise;B=3",
    "1;3;Name;B=4",
    "1;3;Beschreibung;B=5",
    "1;3;Wetter;B=6",
    "1;3;Wind;B=7",
    "1;3;AIS;B=8",
    "1;3;AIS-Namen;B=9",
    "1;4;Track;B=10",
    "",
    "0;0;ENC;E=x",
    "1;7;None;E=0",
    "1;8;Base;E=1",
    "1;7;Standard;E=2",
    "1;7;Detailed;E=3",
    "1;7;Sounding;E=4",
    "1;3;Licht;E=11",
    "1;4;Text;E=12",
    "1;3;TTW;E=13",
    "1;0;Tiefe;E=x",
    "2;8;---;E=51",
    "2;7;2m;E=102",
    "2;7;3m;E=103",
    "2;7;5m;E=105",
    "2;7;7m;E=107",
    "2;7;10m;E=110",
    "2;7;15m;E=115",
    "2;7;20m;E=120",
    "2;7;30m;E=130",
    "2;7;50m;E=150",
    "2;7;Bathy;E=52",
    "",
    "0;4;Hintergrund;Y=1;D=1;S=1;M=1;T=1",
    "1;4;Default;D=1",
    "1;4;Sat./Luft;S=1",
    "1;4;Karten;M=1",
    "1;4;Transparent;X=1",
    "",
    "0;4;Punkte;Y=1;F=1;I=1;P=1;V=1",
    "1;4;Fotos;F=1",
    "1;4;Info;I=1",
    "1;4;POI;P=1",
    "1;4;Videos;V=1",
    "",
    "0;4;Linien;Y=1;R=1;T=1",
    "1;4;Routen;R=1",
    "1;4;Tracks;T=1",
    "",
    "0;4;OSM;Y=1;O=1-158",
    "",
    "1;4;Verkehr;Y=1;O=1-29",
    "2;4;Autobahn;O=2,16",
    "2;4;Schnellstr.;O=3,16",
    "2;4;Bundesstr.;O=4",
    "2;4;Hauptstr.;O=5",
    "2;4;Nebenstr.;O=1,6,7",
    "2;4;Wohngegend;O=8,10",
    "2;4;Wege;O=9,11,15,18",
    "2;4;Fusswege;O=12",
    "2;4;Radwege;O=14",
    "2;4;Reitwege;O=13",
    "2;4;Zeichen;O=20",
    "2;4;Blitzer;O=21",
    "2;4;Planung/Bau;O=22",
    "2;4;Bus;O=19",
    "2;4;Transport;O=23,24,29",
    "2;4;Parken;O=17,25",
    "2;4;Verkauf/Reparatur;O=26,27",
    "2;4;Barrieren;O=28",
    "",
    "1;4;Gewässer;Y=1;O=150-158",
    "2;4;Küste;O=150",
    "2;4;Flüsse;O=151",
    "2;4;Bäche;O=152",
    "2;4;Buchten;O=153",
    "2;4;Seen;O=154",
    "2;4;Quelle;O=155",
    "2;4;Wehr;O=156",
    "2;4;Trocken;O=157",
    "2;4;Seezeichen;O=158",
    "",
    "1;4;Bahn;Y=1;O=40-49",
    "2;4;Strecken;O=41",
    "2;4;Einsch.;O=42",
    "2;4;Tram;O=43",
    "2;4;Mini;O=44",
    "2;4;Ungenutzt;O=45",
    "2;4;Station;O=46",
    "2;4;Technik;O=40,47",
    "2;4;Übergänge;O=48",
    "2;4;Gelände;O=49",
    "",
    "1;4;Luft;Y=1;O=51-55",
    "2;4;Wege;O=51",
    "2;4;Heli;O=52",
    "2;4;Terminal;O=53",
    "2;4;Control;O=54",
    "2;4;Navi;O=55",
    "",
    "1;4;Einrichtungen;Y=1;O=80-99,118,121-123,133,134",
    "2;4;Botschaft;O=96",
    "2;4;Essen/Trinken;O=90,91",
    "2;4;Bildung;O=92",
    "2;4;Finanzen;O=93",
    "2;4;Gesundheit;O=94",
    "2;4;Kultur;O=95",
    "2;4;Religion;O=97",
    "2;4;Öffentlich;O=98",
    "2;4;Parks;O=81",
    "2;4;Fitness;O=82",
    "2;4;Spielplatz;O=84",
    "2;4;Freizeit;O=80,83,85-88",
    "2;4;Erwachsene;O=89",
    "2;4;Unterkunft;O=121",
    "2;4;Tourismus;O=122",
    "2;4;Historie;O=123,133,134",
    "2;4;Weiteres;O=99",
    "2;4;Notfall;O=118",
    "",
    "1;4;Geschäfte;Y=1;O=100-117",
    "2;4;Lebensmittel;O=101",
    "2;4;Shopping;O=102",
    "2;4;Second hand;O=103",
    "2;4;Schönheit;O=104",
    "2;4;Einrichtung;O=105",
    "2;4;Elektronik;O=106",
    "2;4;Outdoor;O=108",
    "2;4;Musik;O=109",
    "2;4;Schreibwaren;O=110",
    "2;4;Weitere Läden;O=100,111,113",
    "2;4;Geschlossen;O=112",
    "2;4;Automaten;O=115",
    "2;4;Büros;O=116",
    "2;4;Handwerk;O=117",
    "",
    "1;4;Land;Y=1;O=125-132",
    "2;4;Urban;O=126",
    "2;4;Industrie;O=127",
    "2;4;Landwirtschaft;O=128",
    "2;4;Natur;O=129-132",
    "2;4;Militär;O=125",
    "",
    "1;4;Energie;Y=1;O=61-65",
    "2;4;Kraftwerk;O=61",
    "2;4;Leitungen;O=62",
    "2;4;Masten;O=63",
    "2;4;Verteilung;O=64",
    "2;4;Wind/Solar;O=65",
    "",
    "1;4;Weitere;Y=1;O=39,71-79,135-145",
    "2;4;Gebäude;O=71",
    "2;4;Industrie;O=72",
    "2;4;Hafen;O=39",
    "2;4;Wasservers.;O=73",
    "2;4;Masten;O=74",
    "2;4;Messtationen;O=75",
    "2;4;Weiteres;O=76",
    "2;4;Videoüberw.;O=77",
    "",
    "2;4;Grenzen;O=135-139",
    "2;4;Namen;O=140-142",
    "2;4;Adressen;O=143-145",
    "",
    "1;4;Wintersport;Y=1;O=57-59",
    "2;4;Lifte;O=57",
    "2;4;Anlagen;O=58",
    "2;4;Pisten;O=59",
    "",
};

// Leading digits of a text as a number; none: 0. Capped so that a long run
// of digits cannot overflow (anything that large is out of every range).
long long fuehrendeZahl(const QString& s)
{
    // Only digits from the start count: "12a" gives 12, "x" (as in "E=x") gives 0, and a negative
    // sign stops at once, so the result is never negative.
    long long v = 0;
    for (QChar c : s) {
        if (c < u'0' || c > u'9')
            break;
        // The clamp is applied at every digit, so once v reaches 1000000000 the next step computes
        // at most about 10^10 before it is cut back again.
        v = std::min<long long>(v * 10 + (c.unicode() - u'0'), 1000000000LL);
    }
    return v;
}

// A whole number field (blanks around allowed).
bool ganzzahl(const QString& s, int& wert)
{
    bool ok = false;
    wert = s.trimmed().toInt(&ok);
    // A blank field gives false, so separator rows and rows with a missing level or switch never
    // become nodes.
    return ok && !s.trimmed().isEmpty();
}

bool datei(const QString& ordner, const char* name)
{
    // The folder is joined to the name as text, so it has to end in a separator. Only an existing
    // regular file counts; a folder of that name does not.
    return QFileInfo(ordner + QString::fromLatin1(name)).isFile();
}

// Splits a row into level, switch, caption and the rest after the third ";".
struct Zeile {
    QString ebene, schalter, text, bedingungen;
};
// Only the first three ";" split. "0;4;Punkte;Y=1;F=1" gives level "0", switch "4", caption
// "Punkte" and conditions "Y=1;F=1". A row with fewer separators leaves the later fields empty:
// "abc" gives only level "abc".
Zeile zerlege(const QString& z)
{
    Zeile r;
    const int p1 = z.indexOf(u';');
    if (p1 < 0) {
        r.ebene = z;
        return r;
    }
    r.ebene = z.left(p1);
    const int p2 = z.indexOf(u';', p1 + 1);
    if (p2 < 0) {
        r.schalter = z.mid(p1 + 1);
        return r;
    }
    r.schalter = z.mid(p1 + 1, p2 - p1 - 1);
    const int p3 = z.indexOf(u';', p2 + 1);
    if (p3 < 0) {
        r.text = z.mid(p2 + 1);
        return r;
    }
    r.text = z.mid(p2 + 1, p3 - p2 - 1);
    r.bedingungen = z.mid(p3 + 1);
    return r;
}

// The range is clipped to 0..159, so `k` must hold 160 entries. A range with a greater than b
// finds nothing and returns false.
bool irgendeineKategorie(const uint8_t* k, long long a, long long b)
{
    for (long long i = std::max(0LL, a); i <= b && i < 160; ++i)
        if (k[i])
            return true;
    return false;
}

} // namespace

const QStringList& standardFilterzeilen()
{
    // Built once on first use. The literals are UTF-8, which keeps the umlauts in captions such as
    // "Gewässer".
    static const QStringList zeilen = [] {
        QStringList l;
        for (const char* z : kStandardzeilen)
            l << QString::fromUtf8(z);
        return l;
    }();
    return zeilen;
}

QStringList& filterzeilen()
{
    // A mutable copy that starts as the built-in rows. filterload replaces it only when a file was
    // read, so a failed read keeps the rows from before.
    static QStringList zeilen = standardFilterzeilen();
    return zeilen;
}

bool leseFilterdatei(const QString& pfad, QStringList& zeilen)
{
    QFile f(pfad);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    // A filter list is a few kilobytes; anything beyond a megabyte is not one.
    const QByteArray roh = f.read(1 << 20);
    QString text;
    // The byte-order mark decides the encoding and is stripped; without one the bytes are taken as
    // Windows-1252.
    if (roh.startsWith("\xEF\xBB\xBF")) {
        text = QString::fromUtf8(roh.mid(3));
    } else if (roh.startsWith("\xFF\xFE") || roh.startsWith("\xFE\xFF")) {
        QStringDecoder dec(roh.startsWith("\xFF\xFE") ? QStringConverter::Utf16LE : QStringConverter::Utf16BE);
        text = dec.decode(roh.mid(2));
    } else {
        text = platform::fromCp1252(roh);
    }
    // "\r\n" is replaced first so that it gives one line break, not two; a lone "\r" then also
    // ends a line.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    zeilen = text.split(u'\n');
    // A final line break leaves one empty element, which is dropped: "a\nb\n" gives ["a", "b"].
    // Only one is removed, so a second empty line stays.
    if (!zeilen.isEmpty() && zeilen.last().isEmpty())
        zeilen.removeLast();
    return true;
}

Filterwert leseFilterwert(const QString& item)
{
    Filterwert w;
    // Only the first "-" splits. "85-88" gives a range 85..88; "16" gives a = 16 with no range.
    // "x-y" gives a range 0..0.
    const int strich = item.indexOf(u'-');
    if (strich < 0) {
        w.a = fuehrendeZahl(item);
        return w;
    }
    w.bereich = true;
    w.a = fuehrendeZahl(item.left(strich));
    w.b = fuehrendeZahl(item.mid(strich + 1, 8));
    return w;
}

std::vector<Filterbedingung> leseBedingungen(const QString& text, bool* abbruch)
{
    std::vector<Filterbedingung> r;
    if (abbruch)
        *abbruch = false;
    QString rest = text;
    // A text of two characters or fewer ends the walk without abbruch, so a bare "B=" is no
    // condition. "Y=1;O=1-29" gives Y with [1] and O with the range 1..29. A leading blank, as in
    // " B=1", sets abbruch, because its second character is not "=".
    while (rest.size() > 2) {
        if (rest.at(1) != u'=') {
            if (abbruch)
                *abbruch = true;
            break;
        }
        Filterbedingung b;
        b.buchstabe = rest.at(0);
        rest = rest.mid(2);
        const int p = rest.indexOf(u';');
        const QString items = p < 0 ? rest : rest.left(p);
        // Without a further ";" this was the last condition. A trailing ";" leaves an empty rest,
        // which ends the loop.
        rest = p < 0 ? QString() : rest.mid(p + 1);
        for (const QString& item : items.split(u','))
            b.werte.push_back(leseFilterwert(item));
        r.push_back(std::move(b));
    }
    return r;
}

Filterdaten filterdatenLesen()
{
    const platform::Ordner& o = platform::ordner();
    Filterdaten d;
    d.enc = datei(o.EncOrdner, "Catalog.dat");
    d.bild2 = datei(o.Datenordner, "Bildrahmen2.dat");
    d.bild3 = datei(o.Datenordner, "Bildrahmen3.dat");
    d.poi = datei(o.Datenordner, "Poi.dat");
    d.foto = datei(o.Datenordner, "Foto.dat");
    d.video = datei(o.Datenordner, "Video.dat");
    d.info = datei(o.Datenordner, "Info.dat");
    d.route = datei(o.Datenordner, "Route.dat");
    d.track = datei(o.Datenordner, "Track.dat");
    QFile f(o.OsmOrdner + QStringLiteral("Osmfilter.osx"));
    if (f.open(QIODevice::ReadOnly)) {
        // Category bytes are taken only when the file yields all 160 bytes; a shorter file leaves
        // every category absent.
        const QByteArray k = f.read(160);
        if (k.size() == 160)
            for (int i = 0; i < 160; ++i)
                d.kategorien[i] = k[i] != 0;
    }
    d.osm = Dienste.osmok();
    return d;
}

void setzeDatenschalter(const Filterdaten& d)
{
    TEbenenSchalter& e = Ebenen;
    // Every category is cleared first, so without an OSM cache all of them stay off.
    std::fill(std::begin(e.OsmKategorieAn), std::end(e.OsmKategorieAn), uint8_t(0));
    e.Bild1Ein = 1;
    e.Bild2Ein = d.bild2;
    e.Bild3Ein = d.bild3;
    e.PoiEin = d.poi;
    e.FotoEin = d.foto;
    e.VideoEin = d.video;
    e.InfoEin = d.info;
    e.RouteEin = d.route;
    e.TrackEin = d.track;
    Dienste.encsetzellfilter(true, true, true, true, true, true, true);
    e.OsmVorhanden = d.osm;
    // Index 0 is never switched on; categories run from 1 to 159.
    if (d.osm)
        for (int i = 1; i < 160; ++i)
            e.OsmKategorieAn[i] = 1;
}

std::vector<Filterknoten> baueFilterbaum(const QStringList& zeilen, const Filterdaten& d)
{
    std::vector<Filterknoten> knoten;
    // Indexed by level; a row hangs under the entry one level above its own. Only levels 0..4 are
    // recorded.
    int letzter[5] = {-1, -1, -1, -1, -1}; // last node of level 0..4
    for (int zi = 1; zi < zeilen.size(); ++zi) {
        const Zeile z = zerlege(zeilen.at(zi));
        int ebene = 0, schalter = 0;
        if (!ganzzahl(z.ebene, ebene) || !ganzzahl(z.schalter, schalter))
            continue;
        // Pictures outside the image list show none.
        const int bild = (schalter > 0 && schalter <= kBildRadioAn) ? schalter : kBildKeins;

        // A conditions field too short to hold "X=n" shows the row, so "0;0;Basis;" is visible.
        // Otherwise the row stays hidden until a condition below makes it visible.
        bool sichtbar = z.bedingungen.size() < 3;
        bool abbruch = false;
        for (const Filterbedingung& b : leseBedingungen(z.bedingungen, &abbruch)) {
            const char16_t l = b.buchstabe.unicode();
            for (const Filterwert& w : b.werte) {
                const long long a = w.a;
                switch (l) {
                // D needs only a value of 1 or more. S, M, F, I, P, V, R and T also need their
                // data file.
                case u'D': if (a >= 1) sichtbar = true; break;
                case u'S': if (a >= 1 && d.bild2) sichtbar = true; break;
                case u'M': if (a >= 1 && d.bild3) sichtbar = true; break;
                case u'F': if (a >= 1 && d.foto) sichtbar = true; break;
                case u'I': if (a >= 1 && d.info) sichtbar = true; break;
                case u'P': if (a >= 1 && d.poi) sichtbar = true; break;
                case u'V': if (a >= 1 && d.video) sichtbar = true; break;
                case u'R': if (a >= 1 && d.route) sichtbar = true; break;
                case u'T': if (a >= 1 && d.track) sichtbar = true; break;
                // This is an assignment, not an "or": the last E item decides, and it depends only
                // on the chart catalogue.
                case u'E': sichtbar = d.enc; break;
                case u'O':
                    // A single number above 159 shows the row whenever there is an OSM filter. A
                    // range shows it only when both ends lie within 0..159 and any category in it
                    // occurs: "O=1-158" with category 5 present is visible.
                    if (!w.bereich) {
                        if (a > 159 || d.kategorien[a])
                            sichtbar = true;
                    } else if (a <= 159 && w.b <= 159 && irgendeineKategorie(d.kategorien, a, w.b)) {
                        sichtbar = true;
                    }
                    break;
                case u'Y': break;
                default: sichtbar = true; break; // B, X and unknown letters
                }
            }
        }
        // A conditions text that cannot be walked shows the row rather than hiding it.
        if (abbruch)
            sichtbar = true;
        // The first row that passes the number check is always shown, so the tree has a root.
        if (knoten.empty())
            sichtbar = true;
        if (!sichtbar)
            continue;

        Filterknoten k;
        k.bild = bild;
        k.text = z.text;
        k.bedingungen = z.bedingungen;
        // A level-0 row starts a new top branch. Deeper levels keep their last index until a row
        // of that level replaces it.
        if (knoten.empty() || ebene == 0) {
            k.eltern = -1;
            letzter[0] = int(knoten.size());
        } else {
            // A level outside 0..4 (say 7) is treated as 5. It hangs under the last level-4 node,
            // and it is not recorded, so nothing can hang under it.
            const int e = (ebene >= 1 && ebene <= 4) ? ebene : 5;
            const int eltern = letzter[e - 1];
            // A row with no node to hang under is left out.
            if (eltern < 0)
                continue;
            k.eltern = eltern;
            if (e <= 4)
                letzter[e] = int(knoten.size());
        }
        knoten.push_back(std::move(k));
    }
    return knoten;
}

void filterAbschalten(const QStringList& zeilen)
{
    TEbenenSchalter& e = Ebenen;
    for (int zi = 1; zi < zeilen.size(); ++zi) {
        const QString& roh = zeilen.at(zi);
        // The third character is tested directly; with a one-digit level it is the first digit of
        // the switch field, and 3 is kBildBoxAus. Shorter rows, such as the empty separators, are
        // passed over.
        if (roh.size() < 3 || roh.at(2) != u'3')
            continue;
        const Zeile z = zerlege(roh);
        for (const Filterbedingung& b : leseBedingungen(z.bedingungen)) {
            for (const Filterwert& w : b.werte) {
                const long long a = w.a;
                uint8_t* ziel = nullptr;
                switch (b.buchstabe.unicode()) {
                case u'D': ziel = &e.Bild1Ein; break;
                case u'S': ziel = &e.Bild2Ein; break;
                case u'M': ziel = &e.Bild3Ein; break;
                case u'F': ziel = &e.FotoEin; break;
                case u'I': ziel = &e.InfoEin; break;
                case u'P': ziel = &e.PoiEin; break;
                case u'V': ziel = &e.VideoEin; break;
                case u'R': ziel = &e.RouteEin; break;
                case u'T': ziel = &e.TrackEin; break;
                case u'O':
                    if (w.bereich) {
                        if (a <= 159 && w.b <= 159)
                            for (long long i = a; i <= w.b; ++i)
                                e.OsmKategorieAn[i] = 0;
                    } else if (a < 160) {
                        e.OsmKategorieAn[a] = 0;
                    }
                    break;
                default: break;
                }
                // A value of 0 switches nothing off, so "F=0" on an off row leaves the photo
                // switch as it is. O items are handled in the switch above instead.
                if (ziel && a >= 1)
                    *ziel = 0;
            }
        }
    }
}

Filterziel& filterziel()
{
    // Until the main window sets it, the built tree is dropped.
    static Filterziel ziel = [](const std::vector<Filterknoten>&) {};
    return ziel;
}

namespace {
// The data present when the tree was last built.
Filterdaten& letzteFilterdaten()
{
    static Filterdaten d;
    return d;
}
} // namespace

// The comparison uses the defaulted operator==, so one changed category byte out of 160 counts as
// a change.
bool datenartenGeaendert() { return !(filterdatenLesen() == letzteFilterdaten()); }

void filterload(const QString& datei)
{
    // An empty argument means "Filter.csv" as found by platform::findeProgrammdatei. If that
    // cannot be found or read, the rows in use stay unchanged.
    const QString pfad = datei.isEmpty() ? platform::findeProgrammdatei(QStringLiteral("Filter.csv")) : datei;
    QStringList zeilen;
    if (!pfad.isEmpty() && leseFilterdatei(pfad, zeilen))
        filterzeilen() = zeilen;
    const Filterdaten d = filterdatenLesen();
    // The probe is stored before the tree is built, so that datenartenGeaendert compares against
    // this build.
    letzteFilterdaten() = d;
    setzeDatenschalter(d);
    filterziel()(baueFilterbaum(filterzeilen(), d));
    // This must come after setzeDatenschalter. The data switches are first set from what exists,
    // and only then do rows drawn as off boxes take their layers back off; swapped, the off rows
    // would be switched on again.
    filterAbschalten(filterzeilen());
}

// ---------------------------------------------------------------------------

void filterklick(std::vector<int>& bilder, const std::vector<int>& eltern, int n)
{
    const int anzahl = int(bilder.size());
    // A tree of only the root has nothing to toggle.
    if (anzahl < 2)
        return;
    // An index outside the tree falls back to the root, whose built-in row has no picture, so
    // nothing changes.
    if (n < 1 || n >= anzahl)
        n = 0;
    const int bild = bilder[n];
    if (bild == kBildBoxAus || bild == kBildBoxAn) {
        const int neu = bild == kBildBoxAus ? kBildBoxAn : kBildBoxAus;
        bilder[n] = neu;
        // Children, grandchildren and great-grandchildren with a tick box.
        for (int k = n + 1; k < anzahl; ++k) {
            int p = k < int(eltern.size()) ? eltern[k] : -1;
            bool darunter = false;
            // The walk goes up at most three parents. A node four levels below `n` is not reached,
            // and nor is a node whose chain passes a parent of -1. Only nodes after `n` are
            // checked, because parents come before their children in display order.
            for (int tiefe = 0; tiefe < 3 && p >= 0; ++tiefe) {
                if (p == n) {
                    darunter = true;
                    break;
                }
                p = p < int(eltern.size()) ? eltern[p] : -1;
            }
            // Only nodes that carry a box take the new state. Radio rows and caption-only rows
            // under the node keep their pictures.
            if (darunter && (bilder[k] == kBildBoxAus || bilder[k] == kBildBoxAn))
                bilder[k] = neu;
        }
    } else if (bild == kBildRadioAus || bild == kBildRadioAn) {
        // A radio group is the unbroken run of neighbours with picture 7 or 8, since anything
        // above 8 was made kBildKeins when the tree was built. In the built-in list, clicking
        // "Standard" turns "None", "Base", "Detailed" and "Sounding" to kBildRadioAus. The run
        // stops at the "ENC" row above (picture 0) and at "Licht" below (picture 3). The run never
        // goes past node 1, so the root is never touched.
        for (int k = n - 1; k >= 1 && bilder[k] >= kBildRadioAus; --k)
            bilder[k] = kBildRadioAus;
        for (int k = n + 1; k < anzahl && bilder[k] >= kBildRadioAus; ++k)
            bilder[k] = kBildRadioAus;
        bilder[n] = kBildRadioAn;
    }
}

void filterget(const std::vector<int>& bilder, const QStringList& zeilen)
{
    const int n = std::min<int>(int(bilder.size()), int(zeilen.size()));
    // Does nothing until ProgrammBereit is 1.
    if (ProgrammBereit != 1 || n < 2)
        return;
    TEbenenSchalter& e = Ebenen;
    // Every category starts off, so only categories named by rows that are on end up on.
    std::fill(std::begin(e.OsmKategorieAn), std::end(e.OsmKategorieAn), uint8_t(0));
    // B items 1..15 collect here and are moved to the switches after the walk; index 0 is never
    // read.
    uint8_t basis[16] = {};
    for (int j = 1; j < n; ++j) {
        // Pictures 0..2 carry no switch. Of the rest, only 4 (box on) and 8 (radio on) count as
        // on, so 5 and 6 count as off.
        if (bilder[j] <= 2)
            continue;
        const uint8_t an = (bilder[j] == kBildBoxAn || bilder[j] == kBildRadioAn) ? 1 : 0;
        // The j-th text is read as the conditions of node j. The rows are walked in order, so a
        // later row overrides an earlier one: "Autobahn O=2,16" and then "Schnellstr. O=3,16"
        // leave category 16 in the state of "Schnellstr.".
        for (const Filterbedingung& b : leseBedingungen(zeilen.at(j))) {
            const char16_t l = b.buchstabe.unicode();
            // A group row starts with Y. Stopping here keeps its wide range, such as "O=1-158",
            // from overriding the rows of its children.
            if (l == u'Y')
                break;
            if (l == u'E') {
                // Only the first item counts, and it is never negative.
                const long long a = b.werte.empty() ? 0 : b.werte.front().a;
                if (a >= 0 && a <= 4) {
                    // Chart category and depth are radio choices, so they are written only by the
                    // row that is on; a row that is off does not reset them.
                    if (an) Einst.S57Cat = int32_t(a);
                } else if (a == 11) {
                    Einst.S57Light = an;
                } else if (a == 12) {
                    Einst.S57Text = an;
                } else if (a == 13) {
                    e.TtwEin = an;
                } else if (a == 51 || a == 52) {
                    if (an) {
                        Einst.S57Depth = 0;
                        Einst.S57Bathy = a == 52;
                        Einst.Savedepth = 0;
                    }
                } else if (a >= 100 && a <= 9999) {
                    if (an) {
                        Einst.S57Depth = 1;
                        Einst.S57Bathy = 0;
                        // The number carries an offset of 100: "E=110" sets a safety depth of 10.
                        Einst.Savedepth = int32_t(a - 100);
                    }
                }
                // An E row's items are done; they are not read again by the letter switch below.
                continue;
            }
            for (const Filterwert& w : b.werte) {
                switch (l) {
                case u'B':
                    if (!w.bereich) {
                        // A single B number of 16 or more sets all of 1..15. A range counts only
                        // when both ends are at most 15; otherwise it is ignored.
                        if (w.a >= 16)
                            std::fill(basis + 1, basis + 16, an);
                        else
                            basis[w.a] = an;
                    } else if (w.a <= 15 && w.b <= 15) {
                        for (long long i = w.a; i <= w.b; ++i)
                            basis[i] = an;
                    }
                    break;
                case u'D': e.Bild1Ein = an; break;
                case u'S': e.Bild2Ein = an; break;
                case u'M': e.Bild3Ein = an; break;
                case u'X': Einst.Transparent = an; break;
                case u'F': e.FotoEin = an; break;
                case u'I': e.InfoEin = an; break;
                case u'P': e.PoiEin = an; break;
                case u'V': e.VideoEin = an; break;
                case u'R': e.RouteEin = an; break;
                case u'T': e.TrackEin = an; break;
                case u'O':
                    if (!w.bereich) {
                        // A single number of 160 or more sets categories 1..159 and leaves 0
                        // unchanged. A range counts only when both ends lie below 160.
                        if (w.a < 160)
                            e.OsmKategorieAn[w.a] = an;
                        else
                            std::fill(e.OsmKategorieAn + 1, e.OsmKategorieAn + 160, an);
                    } else if (w.a < 160 && w.b < 160) {
                        for (long long i = w.a; i <= w.b; ++i)
                            e.OsmKategorieAn[i] = an;
                    }
                    break;
                default: break;
                }
            }
        }
    }
    Einst.Grad = basis[1];
    Einst.Utmgrid = basis[2];
    e.HinweiseEin = basis[3];
    e.Beschriftung1 = basis[4];
    e.Beschriftung2 = basis[5];
    e.WetterEin = basis[6];
    e.WindEin = basis[7];
    e.AisEin = basis[8];
    // The chart service gets the final settings once, after every row has been read.
    Dienste.encsettext(Einst.S57Text);
    Dienste.encsetlicht(Einst.S57Light);
    Dienste.encsetttw(e.TtwEin);
    // OSM stays on only while at least one category from 1..159 is on.
    e.OsmVorhanden = irgendeineKategorie(e.OsmKategorieAn, 1, 159) ? 1 : 0;
}

void filterset(std::vector<int>& bilder, const QStringList& zeilen)
{
    const int n = std::min<int>(int(bilder.size()), int(zeilen.size()));
    if (n < 2)
        return;
    const TEbenenSchalter& e = Ebenen;
    for (int j = 1; j < n; ++j) {
        // Only F, E and O conditions are mirrored back. A row that names none of them keeps its
        // picture.
        bool genannt = false, an = false;
        for (const Filterbedingung& b : leseBedingungen(zeilen.at(j))) {
            const char16_t l = b.buchstabe.unicode();
            if (l == u'F') {
                genannt = true;
                if (e.FotoEin == 1)
                    an = true;
            } else if (l == u'E' && !b.werte.empty()) {
                // The chart rows show what the chart is drawn with (category,
                // lights, texts, safety depth), so that the first click in the
                // tree, which reads every row back, changes nothing else.
                const long long a = b.werte.front().a;
                if ((a >= 0 && a <= 4) || (a >= 11 && a <= 13) || a == 51 || a == 52 || (a >= 100 && a <= 9999)) {
                    genannt = true;
                    // `an` is assigned here, while F and O only ever set it. For a row that names
                    // several of these, the last E condition decides, unless a later F or O turns
                    // it on.
                    if (a <= 4) an = Einst.S57Cat == a;
                    else if (a == 11) an = Einst.S57Light != 0;
                    else if (a == 12) an = Einst.S57Text != 0;
                    else if (a == 13) an = e.TtwEin != 0;
                    else if (a == 51) an = Einst.Savedepth == 0 && Einst.S57Bathy == 0;
                    else if (a == 52) an = Einst.Savedepth == 0 && Einst.S57Bathy != 0;
                    else an = Einst.Savedepth == a - 100 && Einst.S57Bathy == 0;
                }
            } else if (l == u'O') {
                genannt = true;
                for (const Filterwert& w : b.werte) {
                    if (!w.bereich) {
                        // A single number of 160 or more stands for the whole list and is on when
                        // any category from 1..159 is on.
                        if (w.a < 160 ? e.OsmKategorieAn[w.a] != 0 : irgendeineKategorie(e.OsmKategorieAn, 1, 159))
                            an = true;
                    } else if (w.a < 160 && w.b < 160 && irgendeineKategorie(e.OsmKategorieAn, w.a, w.b)) {
                        an = true;
                    }
                }
            }
        }
        if (!genannt)
            continue;
        int& bild = bilder[j];
        // Only box and radio pictures are flipped; a caption-only node keeps its picture.
        if (an) {
            if (bild == kBildBoxAus) bild = kBildBoxAn;
            else if (bild == kBildRadioAus) bild = kBildRadioAn;
        } else {
            if (bild == kBildBoxAn) bild = kBildBoxAus;
            else if (bild == kBildRadioAn) bild = kBildRadioAus;
        }
    }
}

} // namespace project
