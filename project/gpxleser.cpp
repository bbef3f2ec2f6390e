/*
 * Reads GPX files and text position logs into the working files through SatzAnhaenger writers.
 * leseGpx passes each element from readxmlelement to a GpxLeser state machine. Start tags open a
 * track, route, segment or point and reset the values that belong to it. A text tag sets a pending
 * state that the next element's content fills. End tags write the point, its time record, the
 * segment end, or the name, comment and description followed by the end record. Waypoints are
 * appended to one of four object files chosen from their symbol. Points whose position cannot
 * exist are counted, and both readers return that count.
 */
#include "project/gpxleser.h"
#include "project/importgpx.h"

#include "coords/geostring.h"
#include "coords/xmldatei.h"
#include "platform/datumzeit.h"
#include "platform/lagepruefung.h"
#include "platform/ordner.h"
#include "platform/zahlen.h"
#include "project/datensaetze.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <vector>

namespace project {

double zahlVorn(const QByteArray& text)
{
    return platform::valVorn(text);
}

namespace {

int feld(const QByteArray& t, int von, int laenge)
{
    // 1-based columns; a field that is not a whole integer reads as -1
    int code = 0;
    const QByteArray f = t.mid(von - 1, laenge);
    // A field cut off by the end of the line reads as -1, which datumzeit then turns into "no
    // time".
    if (f.size() != laenge)
        return -1;
    const int v = platform::valInt(f, &code);
    return code == 0 ? v : -1;
}

double datumzeit(int jahr, int monat, int tag, int stunde, int minute, int sekunde)
{
    double d = 0;
    // A year below 1, an impossible date, or a time part out of range gives 0, which the writers
    // take as "no time". A second of 60 gives 0 as well.
    if (jahr < 1 || !platform::encodeDate(jahr, monat, tag, &d))
        return 0;
    if (stunde < 0 || stunde > 23 || minute < 0 || minute > 59 || sekunde < 0 || sekunde > 59)
        return 0;
    return d + platform::encodeTime(stunde, minute, sekunde);
}

} // namespace

bool logzeileLesen(const QByteArray& zeileIn, Logpunkt& p)
{
    QByteArray z = zeileIn;
    z.replace("\xC2\xB0", "\xB0"); // a log saved as UTF-8: columns count 8-bit characters
    z = z.left(255);
    // Without "> " at 0-based offsets 20 and 21 the line is not a log point at all.
    if (z.size() < 22 || z[20] != '>' || z[21] != ' ')
        return false;
    p = Logpunkt();
    // 1-based columns: day 1-2, month 4-5, year 7-10, hour 12-13, minute 15-16, second 18-19. The
    // characters between the fields are not checked.
    p.zeit = datumzeit(feld(z, 7, 4), feld(z, 4, 2), feld(z, 1, 2), feld(z, 12, 2), feld(z, 15, 2), feld(z, 18, 2));
    bool breiteMoeglich = false, laengeMoeglich = false;
    p.breite = parsemaske(z.mid(21, 13), &breiteMoeglich);
    p.laenge = parsemaske(z.mid(37, 13), &laengeMoeglich);
    p.moeglich = breiteMoeglich && laengeMoeglich && platform::lageMoeglich(p.breite, p.laenge);
    // -20000 marks "no altitude" here, in the GPX reader and in the track records.
    p.hoehe = -20000;
    // An "m" at offset 57 means a six-character altitude at 51. Removing its eight characters
    // moves course and speed to offsets 51 and 57, the same as in a line without an altitude.
    if (z.size() >= 58 && z[57] == 'm') {
        p.hoehe = zahlVorn(z.mid(51, 6));
        z.remove(51, 8);
    }
    // a course or speed that cannot be is left out (0), the point stays
    auto feldzahl = [&z](qsizetype von, qsizetype n) {
        const QByteArray f = z.mid(von, n);
        double v = 0;
        return platform::endlicheZahlMitEinheit(f, v) ? v : -1.0;
    };
    const double kurs = feldzahl(51, 5);
    p.kurs = platform::kursMoeglich(kurs) ? kurs * M_PI / 180.0 : 0;
    p.geschw = feldzahl(57, 5);
    // "km" is checked first because it also contains an "m". Only a unit at offset 50 or later
    // counts. km/h times 0.54 and m/s times 1.944 give knots: 10 km/h gives 5.4, and 10 m/s gives
    // 19.44.
    const qsizetype km = z.indexOf("km");
    const qsizetype m = z.indexOf('m');
    if (km >= 50)
        p.geschw *= 0.54;
    else if (m >= 50)
        p.geschw *= 1.944;
    if (!platform::geschwMoeglich(p.geschw))
        p.geschw = 0;
    // an unreadable position (both values 0) is no point at all
    if (std::fabs(p.breite) < 0.0001 && std::fabs(p.laenge) < 0.0001)
        return false;
    return true;
}

} // namespace project

double parsegpxzeit(const QByteArray& text)
{
    // The fixed layout is "YYYY-MM-DDTHH:MM:SS", read column by column; the separators are not
    // checked.
    double t = project::datumzeit(project::feld(text, 1, 4), project::feld(text, 6, 2), project::feld(text, 9, 2),
                                  project::feld(text, 12, 2), project::feld(text, 15, 2),
                                  project::feld(text, 18, 2));
    if (t == 0)
        return 0;
    // an explicit zone offset after the seconds (and their fraction)
    qsizetype i = 19;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9')
            ++i;
    }
    // "+02:00", "+0200" and "+02" are all read as two hours; "Z" or no sign leaves the time as
    // written. Subtracting the offset gives UTC: "2021-06-01T12:00:00+02:00" yields 10:00. Hours
    // above 14 or minutes above 59 make the offset ignored.
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        const int vz = text[i] == '-' ? -1 : 1;
        const QByteArray rest = text.mid(i + 1, 5);
        int h = -1, mi = 0;
        if (rest.size() >= 2) {
            int c = 0;
            h = platform::valInt(rest.left(2), &c);
            if (c != 0)
                h = -1;
            const QByteArray mm = rest.size() >= 5 && rest[2] == ':' ? rest.mid(3, 2)
                                  : rest.size() >= 4 && rest[2] != ':' ? rest.mid(2, 2)
                                                                       : QByteArray("00");
            mi = platform::valInt(mm, &c);
            if (c != 0)
                mi = -1;
        }
        if (h >= 0 && h <= 14 && mi >= 0 && mi <= 59)
            t -= vz * (h * 60 + mi) / 1440.0;
    }
    return t;
}

namespace {

using project::SatzAnhaenger;

enum class Textzustand { Keiner, Ele, Name, Cmt, Desc, Time, Course, Speed, Sym, Link };

struct Texttag {
    const char* tag;
    Textzustand zustand;
};

// Matched against the whole element text, so these tags count only without attributes. A "<link>"
// with an href is taken by the href branch before this table is consulted.
const Texttag Texttags[] = {
    {"<ele>", Textzustand::Ele},           {"<name>", Textzustand::Name},
    {"<cmt>", Textzustand::Cmt},           {"<desc>", Textzustand::Desc},
    {"<time>", Textzustand::Time},         {"<course>", Textzustand::Course},
    {"<gpxx:course>", Textzustand::Course}, {"<nmea:course>", Textzustand::Course},
    {"<gpxtpx:course>", Textzustand::Course}, {"<speed>", Textzustand::Speed},
    {"<gpxx:speed>", Textzustand::Speed},  {"<nmea:speed>", Textzustand::Speed},
    {"<gpxtpx:speed>", Textzustand::Speed}, {"<sym>", Textzustand::Sym},
    {"<link>", Textzustand::Link},         {"<url>", Textzustand::Link},
};

// The kind of a waypoint from its symbol. The program's own symbols ("PoI",
// "Foto", "Video", "Info") and their usual spellings choose the file by
// their first word; the symbols of GPS devices ("Flag, Blue", "Medical
// Facility", "Man Overboard" ...) are points of interest, not photos or
// videos.
int symbolArt(const QByteArray& sym)
{
    // Only the first word counts, cut at a blank, ",", ";", "_" or "-": "Foto_2" gives 2 and
    // "Flag, Blue" gives 1. The kinds are 1 for a point of interest, 2 for a photo, 3 for a video
    // and 4 for info, as schreibeWegpunkt maps them to files.
    QByteArray wort = sym.trimmed().toUpper();
    for (qsizetype i = 0; i < wort.size(); ++i)
        if (wort[i] == ' ' || wort[i] == ',' || wort[i] == ';' || wort[i] == '_' || wort[i] == '-') {
            wort.truncate(i);
            break;
        }
    static const std::pair<const char*, int> Woerter[] = {
        {"FOTO", 2},  {"FOTOS", 2}, {"PHOTO", 2},       {"PHOTOS", 2}, {"VIDEO", 3},     {"VIDEOS", 3},
        {"MOVIE", 3}, {"FILM", 3},  {"INFO", 4},        {"INFOS", 4},  {"INFORMATION", 4}, {"TAFEL", 4},
        {"INFOTAFEL", 4},
    };
    for (const auto& [w, art] : Woerter)
        if (wort == w)
            return art;
    return 1;
}

bool istNamenszeichen(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == ':' ||
           c == '-' || c == '.';
}

// The value of attribute `name` in a start tag whose name ends at `ab`:
// found by name in any order, quoted with " or '. Line breaks inside the tag
// are gone already, so the attribute may follow the tag name directly.
bool attribut(const QByteArray& el, qsizetype ab, const char* name, QByteArray& wert)
{
    const QByteArray n(name);
    qsizetype i = ab;
    while ((i = el.indexOf(n, i)) >= 0) {
        // The character before the name must not belong to a name, so "lat" inside "xlat=" is not
        // taken for it.
        const bool grenze = i == ab || !istNamenszeichen(el[i - 1]);
        qsizetype j = i + n.size();
        while (j < el.size() && el[j] == ' ')
            ++j;
        if (grenze && j < el.size() && el[j] == '=') {
            ++j;
            while (j < el.size() && el[j] == ' ')
                ++j;
            if (j < el.size() && (el[j] == '"' || el[j] == '\'')) {
                const char q = el[j];
                const qsizetype e = el.indexOf(q, j + 1);
                // A value whose closing quote is missing runs to the end of the element.
                wert = el.mid(j + 1, e < 0 ? -1 : e - j - 1);
                return true;
            }
        }
        i += n.size();
    }
    return false;
}

} // namespace

namespace project {
bool gpxAttribut(const QByteArray& el, qsizetype ab, const char* name, QByteArray& wert)
{
    return attribut(el, ab, name, wert);
}
} // namespace project

namespace {

bool selbstschliessend(const QByteArray& el)
{
    QByteArray t = el;
    // Blanks before the end are ignored, so "<wpt lat=\"1\" lon=\"2\" / >" is self-closing as well
    // as "/>" directly.
    while (t.endsWith(' '))
        t.chop(1);
    return t.endsWith("/>");
}

QByteArray verknuepfung(const QByteArray& wert, const QString& gpxOrdner)
{
    const QByteArray kopf = wert.left(4).toUpper();
    if (kopf == "WWW.")
        return "http://" + wert;
    if (kopf.startsWith("HTTP"))
        return wert;
    QByteArray v = wert;
    if (v.startsWith("./") || v.startsWith(".\\"))
        v.remove(0, 2);
    const QString pfad = platform::loesePfad(gpxOrdner, QFile::decodeName(v));
    return QFile::encodeName(pfad);
}

// One instance reads one file. element() is called for every element in file order and dateiende()
// once at the end; the state between calls lives in the fields below.
class GpxLeser {
public:
    GpxLeser(SatzAnhaenger& route, SatzAnhaenger& track, const QString& gpxPfad)
        : route_(route), track_(track), ordner_(QFileInfo(gpxPfad).absolutePath())
    {
    }

    void element(const QByteArray& el)
    {
        if (el == "<trkseg>") {
            segmentOffen_ = true;
            return;
        }
        if (el == "<trk>" || el == "<rte>") {
            (el == "<trk>" ? trackOffen_ : routeOffen_) = true;
            hoehe_ = -20000;
            name_.clear(), kommentar_.clear(), beschreibung_.clear();
            return;
        }
        if (el.startsWith("<wpt")) {
            // 4 is the length of "<wpt", so the attribute search starts after the tag name.
            wegpunktMoeglich_ = project::gpxLage(el, 4, wegpunkt_.Breite, wegpunkt_.Laenge);
            wegpunktArt_ = 1;
            hoehe_ = -20000;
            name_.clear(), link_.clear(), kommentar_.clear(), beschreibung_.clear();
            imWegpunkt_ = true;
            // a waypoint's time is its own, never one read before it
            punktdaten_ = false;
            zeit_ = TTrackSatz::zeitsatz(0, 0, 0);
            if (selbstschliessend(el)) { // a waypoint without content is complete
                schreibeWegpunkt();
                imWegpunkt_ = false;
            }
            return;
        }
        if (el.startsWith("<rtept")) {
            punktMoeglich_ = project::gpxLage(el, 6, punkt_.W1, punkt_.W2);
            hoehe_ = -20000;
            if (selbstschliessend(el)) {
                // A point with no content is written at once, without an altitude and without a
                // time record.
                if (moeglich(punktMoeglich_))
                    route_.schreibe(TTrackSatz::punkt(punkt_.W1, punkt_.W2, -20000));
                routenpunktOffen_ = false;
            } else {
                routenpunktOffen_ = true;
            }
            return;
        }
        if (el.startsWith("<trkpt")) {
            punktMoeglich_ = project::gpxLage(el, 6, punkt_.W1, punkt_.W2);
            hoehe_ = -20000;
            punktdaten_ = false;
            zeit_ = TTrackSatz::zeitsatz(0, 0, 0);
            if (selbstschliessend(el)) {
                if (moeglich(punktMoeglich_))
                    track_.schreibe(TTrackSatz::punkt(punkt_.W1, punkt_.W2, -20000));
                trackpunktOffen_ = false;
            } else {
                trackpunktOffen_ = true;
            }
            return;
        }
        // Any other element that carries a double-quoted href sets the link of the current
        // waypoint.
        const qsizetype href = el.indexOf("href=\"");
        if (href >= 0) {
            const qsizetype ende = el.indexOf('"', href + 6);
            // the attribute is XML text: entities (&amp; ...) decoded, UTF-8 kept
            const QByteArray roh = el.mid(href + 6, ende < 0 ? -1 : ende - href - 6);
            link_ = verknuepfung(decodexmltext(roh).toUtf8(), ordner_);
            return;
        }
        for (const Texttag& t : Texttags)
            if (el == t.tag) {
                zustand_ = t.zustand;
                return;
            }
        const Textzustand z = zustand_;
        // A pending text state is used up by the next element, whatever that element is. An empty
        // "<name></name>" reaches inhalt with "</name>" and gives an empty name.
        zustand_ = Textzustand::Keiner;
        if (el == "</trkpt>") {
            if (trackpunktOffen_ && moeglich(punktMoeglich_)) {
                track_.schreibe(TTrackSatz::punkt(punkt_.W1, punkt_.W2, hoehe_));
                // The time record follows its point only when a time, course or speed was read for
                // that point.
                if (punktdaten_)
                    track_.schreibe(zeit_);
            }
            hoehe_ = -20000;
            punktdaten_ = trackpunktOffen_ = routenpunktOffen_ = imWegpunkt_ = false;
            return;
        }
        if (el == "</rtept>") {
            if (routenpunktOffen_ && moeglich(punktMoeglich_))
                route_.schreibe(TTrackSatz::punkt(punkt_.W1, punkt_.W2, hoehe_));
            hoehe_ = -20000;
            imWegpunkt_ = routenpunktOffen_ = trackpunktOffen_ = false;
            return;
        }
        if (el == "</wpt>") {
            // A self-closing waypoint was already written and imWegpunkt_ was cleared then, so it
            // is not written twice.
            if (imWegpunkt_)
                schreibeWegpunkt();
            wegpunktArt_ = 0;
            hoehe_ = -20000;
            name_.clear(), link_.clear(), kommentar_.clear(), beschreibung_.clear();
            punktdaten_ = trackpunktOffen_ = routenpunktOffen_ = imWegpunkt_ = false;
            return;
        }
        if (el == "</trkseg>") {
            segmentOffen_ = false;
            track_.schreibe(TTrackSatz::ende(TTrackSatz::Segmentende));
            punktdaten_ = trackpunktOffen_ = routenpunktOffen_ = imWegpunkt_ = false;
            return;
        }
        if (el == "</trk>" || el == "</rte>") {
            SatzAnhaenger& a = el == "</trk>" ? track_ : route_;
            (el == "</trk>" ? trackOffen_ : routeOffen_) = false;
            // Texts are written after the points, and the end record comes last.
            if (!name_.isEmpty())
                a.schreibe(TTrackSatz::textsatz(TTrackSatz::Name, name_));
            if (!kommentar_.isEmpty())
                a.schreibe(TTrackSatz::textsatz(TTrackSatz::Kommentar, kommentar_));
            if (!beschreibung_.isEmpty())
                a.schreibe(TTrackSatz::textsatz(TTrackSatz::Beschreibung, beschreibung_));
            a.schreibe(TTrackSatz::ende());
            name_.clear(), kommentar_.clear(), beschreibung_.clear();
            punktdaten_ = trackpunktOffen_ = routenpunktOffen_ = imWegpunkt_ = false;
            return;
        }
        if (z != Textzustand::Keiner)
            inhalt(z, el);
    }

    // The end of the file inside a track or route (a recording cut off by a
    // crash): what is open is closed as its end tags would, so the next
    // file's track never continues this one. A point whose end tag never
    // came may be cut inside its position and is left out.
    void dateiende()
    {
        // Clearing the point flags first keeps a point whose end tag never came out of the output.
        trackpunktOffen_ = routenpunktOffen_ = imWegpunkt_ = false;
        if (segmentOffen_)
            element("</trkseg>");
        if (trackOffen_)
            element("</trk>");
        if (routeOffen_)
            element("</rte>");
    }

    // The points left out because their position cannot exist.
    int ausgelassen() const { return ausgelassen_; }

private:
    // Whether a point of this position is written; one that is not counts.
    bool moeglich(bool lage)
    {
        if (!lage)
            ++ausgelassen_;
        return lage;
    }

    // Texts inside a route or track point belong to the point, not to the
    // route or track around it.
    bool inPunkt() const { return trackpunktOffen_ || routenpunktOffen_; }

    void inhalt(Textzustand z, const QByteArray& el)
    {
        QByteArray c;
        // The content is the CDATA text, or else the text up to the next "<".
        if (el.startsWith("<![CDATA[")) {
            const qsizetype e = el.indexOf("]]>");
            c = el.mid(9, e < 0 ? -1 : e - 9);
        } else {
            const qsizetype lt = el.indexOf('<');
            c = lt < 0 ? el : el.left(lt);
        }
        // Texts enter the working files with their entities resolved once
        // (the editors write "&amp;", "&lt;" ...); CDATA is taken as it is.
        if (!el.startsWith("<![CDATA[") &&
            (z == Textzustand::Name || z == Textzustand::Cmt || z == Textzustand::Desc))
            c = coords::xmlentitaeten(c);
        // Kept to at most 127 bytes, after the entities were resolved.
        c = c.left(127);
        switch (z) {
        // An altitude is taken for whatever point is open; a start tag resets it to -20000.
        case Textzustand::Ele: hoehe_ = project::zahlVorn(c); break;
        case Textzustand::Name:
            if (!inPunkt())
                name_ = c;
            break;
        case Textzustand::Cmt:
            if (!inPunkt())
                kommentar_ = c;
            break;
        case Textzustand::Desc: {
            bool daten = false;
            // A description holding "course=" or "speed=" carries point data, not text.
            // "course=123.4" gives 123.4 degrees as about 2.154 radians. A speed in metres per
            // second times 1.944 gives knots.
            const qsizetype k = c.indexOf("course=");
            if (k >= 0) {
                daten = true;
                bool ok = false;
                const double v = strengeZahl(c.mid(k + 7, 6), &ok);
                if (ok && platform::kursMoeglich(v)) {
                    zeit_.W2 = v * M_PI / 180.0;
                    punktdaten_ = true;
                }
            }
            const qsizetype s = c.indexOf("speed=");
            if (s >= 0) {
                daten = true;
                bool ok = false;
                const double v = strengeZahl(c.mid(s + 6, 7), &ok);
                if (ok && platform::geschwMoeglich(v * 1.944)) {
                    zeit_.W3 = v * 1.944;
                    punktdaten_ = true;
                }
            }
            // A description holding either key is never kept as the text of the track or route,
            // even when its numbers could not be read.
            if (!daten && !inPunkt())
                beschreibung_ = c;
            break;
        }
        case Textzustand::Time:
            // A time that cannot be read gives 0, and the point still gets its time record.
            zeit_.W1 = parsegpxzeit(c.trimmed());
            punktdaten_ = true;
            break;
        case Textzustand::Course: {
            // a course or speed that cannot be is left out, the point stays
            double v = 0;
            if (platform::endlicheZahl(c, v) && platform::kursMoeglich(v)) {
                zeit_.W2 = v * M_PI / 180.0;
                punktdaten_ = true;
            }
            break;
        }
        case Textzustand::Speed: {
            double v = 0;
            if (platform::endlicheZahl(c, v) && platform::geschwMoeglich(v * 1.944)) {
                zeit_.W3 = v * 1.944;
                punktdaten_ = true;
            }
            break;
        }
        case Textzustand::Sym: wegpunktArt_ = symbolArt(c); break;
        case Textzustand::Link: link_ = c; break;
        case Textzustand::Keiner: break;
        }
    }

    static double strengeZahl(const QByteArray& roh, bool* ok)
    {
        QByteArray z;
        // Only digits, "." and "/" are kept, so "123.4 " followed by other text reads as 123.4.
        for (char ch : roh)
            if (ch == '.' || ch == '/' || (ch >= '0' && ch <= '9'))
                z += ch;
        int code = 0;
        const double v = platform::val(z, &code);
        *ok = code == 0 && std::isfinite(v);
        return v;
    }

    void schreibeWegpunkt()
    {
        // A waypoint with a position that cannot exist is counted and dropped, and its record is
        // cleared for the next one.
        if (!moeglich(wegpunktMoeglich_)) {
            wegpunkt_ = TObjektSatz();
            return;
        }
        const char* datei = wegpunktArt_ == 2   ? project::FotoDat
                            : wegpunktArt_ == 3 ? project::VideoDat
                            : wegpunktArt_ == 4 ? project::InfoDat
                                                : project::PoiDat;
        // The object file is opened for each waypoint and closed again after the write.
        SatzAnhaenger a(project::arbeitsdatei(QString::fromLatin1(datei)), TObjektSatz::Groesse);
        if (!a.offen())
            return;
        // The number comes from a.anzahl() read before this write.
        wegpunkt_.Nummer = int32_t(a.anzahl());
        wegpunkt_.Art = wegpunktArt_;
        wegpunkt_.MaxNenner = 1000000;
        wegpunkt_.Hoehe = hoehe_;
        wegpunkt_.Zeit = punktdaten_ ? zeit_.W1 : 0;
        wegpunkt_.Name = name_.left(TObjektSatz::NameKap);
        // The comment alone, or "comment-description" when there is a description, cut to the
        // record's capacity.
        wegpunkt_.Text = (beschreibung_.isEmpty() ? kommentar_ : kommentar_ + "-" + beschreibung_)
                             .left(TObjektSatz::TextKap);
        wegpunkt_.Datei = link_;
        a.schreibe(wegpunkt_);
        a.schliesse();
        wegpunkt_ = TObjektSatz();
    }

    SatzAnhaenger& route_;
    SatzAnhaenger& track_;
    QString ordner_;
    // -20000 means no altitude has been read.
    double hoehe_ = -20000;
    QByteArray name_, kommentar_, beschreibung_, link_;
    int wegpunktArt_ = 0;
    // Shared by route and track points; only one point is open at a time.
    TTrackSatz punkt_ = TTrackSatz::punkt(0, 0, -20000);
    // W1 holds the time, W2 the course in radians and W3 the speed in knots.
    TTrackSatz zeit_ = TTrackSatz::zeitsatz(0, 0, 0);
    TObjektSatz wegpunkt_;
    bool trackpunktOffen_ = false, routenpunktOffen_ = false, imWegpunkt_ = false, punktdaten_ = false;
    bool trackOffen_ = false, routeOffen_ = false, segmentOffen_ = false;
    bool punktMoeglich_ = true, wegpunktMoeglich_ = true;
    int ausgelassen_ = 0;
    Textzustand zustand_ = Textzustand::Keiner;
};

} // namespace

namespace project {

bool gpxLage(const QByteArray& el, qsizetype ab, double& lat, double& lon)
{
    QByteArray b, l;
    // Both outputs are 0 whenever false is returned.
    lat = lon = 0;
    // a point without a latitude or without a longitude has no position:
    // it must not land at 0°
    return gpxAttribut(el, ab, "lat", b) && gpxAttribut(el, ab, "lon", l) &&
           platform::lageLesen(b, l, lat, lon);
}

int leseGpx(QIODevice& quelle, const QString& gpxPfad, SatzAnhaenger& route, SatzAnhaenger& track)
{
    GpxLeser leser(route, track, gpxPfad);
    QByteArray el;
    while (!quelle.atEnd()) {
        // Each element is read with a limit of 255, and every element, text included, goes to the
        // reader in file order.
        readxmlelement(quelle, el, 255);
        leser.element(el);
    }
    // Closes a track or route cut off at the end of the file, so the next file starts clean.
    leser.dateiende();
    return leser.ausgelassen();
}

int lesePositionslog(QIODevice& quelle, SatzAnhaenger& track)
{
    int ausgelassen = 0;
    // one buffer for all lines: a line longer than 64 KB is read in pieces
    std::vector<char> puffer((1 << 16) + 1);
    while (!quelle.atEnd()) {
        // readLine fills at most the buffer size less one byte. The pieces of a longer line are
        // each parsed as a line of their own, and a piece without "> " at offset 20 is dropped.
        const qint64 n = quelle.readLine(puffer.data(), qint64(puffer.size()));
        if (n < 0)
            break;
        QByteArray zeile(puffer.data(), qsizetype(n));
        while (zeile.endsWith('\n') || zeile.endsWith('\r'))
            zeile.chop(1);
        Logpunkt p;
        if (!logzeileLesen(zeile, p))
            continue;
        // A line that parses but whose position cannot exist is counted, not written.
        if (!p.moeglich) {
            ++ausgelassen;
            continue;
        }
        // Point and time record always come as a pair, even when the time is 0.
        track.schreibe(TTrackSatz::punkt(p.breite, p.laenge, p.hoehe));
        track.schreibe(TTrackSatz::zeitsatz(p.zeit, p.kurs, p.geschw));
    }
    return ausgelassen;
}

} // namespace project
