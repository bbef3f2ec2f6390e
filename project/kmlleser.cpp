#include "project/kmlleser.h"

#include "coords/xmldatei.h"

#include "project/importgpx.h"

#include <QIODevice>
#include <vector>

namespace project {

namespace {

constexpr int Zeilenlaenge = 255; // text lines are read in lines of at most 255 characters
constexpr int Textkapazitaet = 127;
constexpr double KeineHoehe = -20000;

enum class Geometrie { Keine, Punkt, Linie, Track };

struct Koordinate {
    double laenge = 0, breite = 0, hoehe = 0;
};

// One line of an 8-bit text file: ends at LF, CR LF or a lone CR; a longer
// line is cut to its first 255 characters and the rest is skipped.
class Zeilenleser {
public:
    explicit Zeilenleser(QIODevice& f) : f_(f) {}
    bool lies(QByteArray& zeile)
    {
        zeile.clear();
        char c;
        bool gelesen = false;
        while (f_.getChar(&c)) {
            gelesen = true;
            if (c == '\n')
                return true;
            if (c == '\r') {
                char n;
                if (f_.peek(&n, 1) == 1 && n == '\n')
                    f_.getChar(&n);
                return true;
            }
            if (zeile.size() < Zeilenlaenge)
                zeile.append(c);
        }
        return gelesen;
    }

private:
    QIODevice& f_;
};

bool istZahlzeichen(char c)
{
    return (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.' || c == '/';
}

class KmlLeser {
public:
    KmlLeser(SatzAnhaenger& poi, SatzAnhaenger& route, SatzAnhaenger& track)
        : poi_(poi), route_(route), track_(track)
    {
    }

    void zeile(QByteArray z)
    {
        while (z.size() >= 3 && uchar(z[0]) <= ' ')
            z.remove(0, 1);

        // also a placemark with attributes (<Placemark id="tour">)
        if (z.contains("<Placemark>") || z.contains("<Placemark ")) {
            name_.clear();
            beschreibung_.clear();
            spurteile_ = 0;
            inPlacemark_ = true;
            return;
        }
        if (!inPlacemark_)
            return;
        if (z.contains("</name>")) {
            if (z.contains("<name>"))
                z.remove(0, 6);
            name_ = vorSchluss(z);
        } else if (z.contains("</description>")) {
            if (z.contains("<description>"))
                z.remove(0, 13);
            beschreibung_ = vorSchluss(z);
        } else if (z == "<Point>") {
            art_ = Geometrie::Punkt;
        } else if (z == "<LineString>") {
            koordinaten_.clear();
            zeiten_.clear();
            art_ = Geometrie::Linie;
        } else if (z == "<gx:Track>") {
            koordinaten_.clear();
            zeiten_.clear();
            if (art_ != Geometrie::Track)
                spurteile_ = 0;
            art_ = Geometrie::Track;
        } else if (z == "</gx:Track>") {
            // each track of a gx:MultiTrack is a segment of the one track
            if (art_ == Geometrie::Track)
                schreibeSpurteil();
        } else if (z == "<coordinates>") {
            koordOffen_ = true;
        } else if (z == "</Placemark>") {
            schreibePlacemark();
            art_ = Geometrie::Keine;
            inPlacemark_ = false;
            aktuell_.hoehe = KeineHoehe;
            name_.clear();
            beschreibung_.clear();
        } else if (z.contains("</coordinates>")) {
            // A tuple written on the line of its start tag
            // ("<coordinates>8.5,54.0,3</coordinates>", the common form of a
            // point) is read before the element closes.
            if (z.contains("<coordinates>"))
                tupel(z);
            koordOffen_ = false;
        } else if (z.contains("</when>")) {
            if (z.contains("<when>"))
                z.remove(0, 6);
            zeiten_.push_back(parsegpxzeit(z));
        } else if (z.contains("</gx:coord>")) {
            if (z.contains("<gx:coord>"))
                z.remove(0, 10);
            gxKoordinate(z);
        } else if (koordOffen_) {
            tupel(z);
        }
    }

private:
    // The text before the closing tag: CDATA unwrapped, otherwise entities
    // resolved once.
    static QByteArray vorSchluss(const QByteArray& z)
    {
        if (z.startsWith("<![CDATA[")) {
            const qsizetype e = z.indexOf("]]>");
            return z.mid(9, e < 0 ? z.indexOf("</") - 9 : e - 9).left(Textkapazitaet);
        }
        const qsizetype i = z.indexOf("</");
        return coords::xmlentitaeten(i < 0 ? z : z.left(i)).left(Textkapazitaet);
    }

    // A coordinate line: its first tuple becomes the current coordinate.
    // A line string takes every tuple of the line, in order: writers put a
    // whole line string on one line as often as one tuple per line.
    void tupel(QByteArray z)
    {
        if (z.contains("<coordinates>"))
            z.remove(0, 13);
        qsizetype i = 0;
        const qsizetype n = z.size();
        auto leer = [&] {
            while (i < n && uchar(z[i]) < 33)
                ++i;
        };
        auto zahl = [&] {
            const qsizetype von = i;
            while (i < n && istZahlzeichen(z[i]))
                ++i;
            return zahlVorn(z.mid(von, i - von));
        };
        auto einTupel = [&] {
            leer();
            const double laenge = zahl();
            if (i < n)
                ++i; // separator
            leer();
            const double breite = zahl();
            double hoehe = 0;
            if (i < n && z[i] == ',') {
                ++i;
                leer();
                hoehe = zahl();
            }
            aktuell_ = {laenge, breite, hoehe};
            gelesen_ = true;
            if (art_ == Geometrie::Linie)
                koordinaten_.push_back(aktuell_);
        };
        einTupel();
        if (art_ != Geometrie::Linie)
            return;
        for (;;) {
            // the rest of this tuple up to the blank, then the next tuple
            // when a number follows
            while (i < n && uchar(z[i]) >= 33)
                ++i;
            leer();
            if (i >= n || !istZahlzeichen(z[i]))
                return;
            einTupel();
        }
    }

    // "<gx:coord>lon lat alt</gx:coord>"
    void gxKoordinate(QByteArray z)
    {
        qsizetype blank = z.indexOf(' ');
        const double laenge = zahlVorn(blank < 0 ? z : z.left(blank));
        z.remove(0, blank < 0 ? z.size() : blank + 1);
        const qsizetype kleiner = z.indexOf('<');
        blank = z.indexOf(' ');
        double breite, hoehe = 0;
        if (blank >= 0) {
            breite = zahlVorn(z.left(blank));
            const qsizetype bis = kleiner > blank ? kleiner : z.size();
            hoehe = zahlVorn(z.mid(blank + 1, bis - blank - 1));
        } else {
            breite = zahlVorn(kleiner < 0 ? z : z.left(kleiner));
        }
        aktuell_ = {laenge, breite, hoehe};
        gelesen_ = true;
        koordinaten_.push_back(aktuell_);
    }

    void texteUndEnde(SatzAnhaenger& datei)
    {
        if (!name_.isEmpty())
            datei.schreibe(TTrackSatz::textsatz(TTrackSatz::Name, name_));
        if (!beschreibung_.isEmpty())
            datei.schreibe(TTrackSatz::textsatz(TTrackSatz::Kommentar, beschreibung_));
        datei.schreibe(TTrackSatz::ende());
    }

    // The points of one gx:Track with their times; a segment end before
    // every part but the first.
    void schreibeSpurteil()
    {
        const std::size_t n = std::min(koordinaten_.size(), zeiten_.size());
        if (n > 0) {
            if (spurteile_ > 0)
                track_.schreibe(TTrackSatz::ende(TTrackSatz::Segmentende));
            for (std::size_t i = 0; i < n; ++i) {
                const Koordinate& k = koordinaten_[i];
                track_.schreibe(TTrackSatz::punkt(k.breite, k.laenge, k.hoehe));
                track_.schreibe(TTrackSatz::zeitsatz(zeiten_[i], 0, 0));
            }
            ++spurteile_;
        }
        koordinaten_.clear();
        zeiten_.clear();
    }

    void schreibePlacemark()
    {
        switch (art_) {
        case Geometrie::Punkt: {
            // a point before any coordinate of the file has no position
            if (!gelesen_)
                return;
            TObjektSatz s;
            s.Nummer = int32_t(poi_.anzahl());
            s.Art = 1;
            s.MaxNenner = 1000000;
            s.Breite = aktuell_.breite;
            s.Laenge = aktuell_.laenge;
            s.Hoehe = aktuell_.hoehe;
            // The placemark's own name; "Punkt" for a placemark without one.
            s.Name = name_.isEmpty() ? QByteArray("Punkt") : name_.left(TObjektSatz::NameKap);
            s.Text = (beschreibung_.isEmpty() ? name_ : name_ + '-' + beschreibung_).left(Textkapazitaet);
            poi_.schreibe(s);
            break;
        }
        case Geometrie::Linie:
            // a line string without coordinates would only label the
            // previous route's end
            if (koordinaten_.empty())
                return;
            for (const Koordinate& k : koordinaten_)
                route_.schreibe(TTrackSatz::punkt(k.breite, k.laenge, k.hoehe));
            texteUndEnde(route_);
            break;
        case Geometrie::Track:
            schreibeSpurteil();
            if (spurteile_ == 0)
                return;
            texteUndEnde(track_);
            spurteile_ = 0;
            break;
        case Geometrie::Keine: break;
        }
    }

    SatzAnhaenger& poi_;
    SatzAnhaenger& route_;
    SatzAnhaenger& track_;
    bool inPlacemark_ = false;
    bool koordOffen_ = false;
    bool gelesen_ = false; // a coordinate has been read from the file
    int spurteile_ = 0;    // track parts of the placemark written so far
    Geometrie art_ = Geometrie::Keine;
    QByteArray name_, beschreibung_;
    Koordinate aktuell_;
    std::vector<Koordinate> koordinaten_;
    std::vector<double> zeiten_;
};

} // namespace

void leseKml(QIODevice& quelle, SatzAnhaenger& poi, SatzAnhaenger& route, SatzAnhaenger& track)
{
    KmlLeser leser(poi, route, track);
    Zeilenleser zeilen(quelle);
    QByteArray z;
    while (zeilen.lies(z))
        leser.zeile(z);
}

} // namespace project

