#include "project/kmlleser.h"

#include "platform/lagepruefung.h"
#include "project/importgpx.h"

#include <QIODevice>
#include <QRegularExpression>
#include <QStringEncoder>
#include <QXmlStreamReader>
#include <cstring>
#include <vector>

namespace project {

namespace {

constexpr int Textkapazitaet = 127;
constexpr double KeineHoehe = -20000;

struct Koordinate {
    double laenge = 0, breite = 0, hoehe = 0;
    bool leer = false;   // an empty gx:coord: no position at that time
    bool lesbar = true;  // false when the longitude or latitude is no finite decimal number
    // A position that can exist: written; else left out.
    bool moeglich() const { return !leer && lesbar && platform::lageMoeglich(breite, laenge); }
};

// The points and times of one gx:Track.
struct Spurteil {
    std::vector<Koordinate> punkte;
    std::vector<double> zeiten;
};

// The part of a name after its prefix: "gx:Track" -> "Track", so that
// prefixed elements ("kml:Placemark") are found whatever the prefix.
QStringView lokal(QStringView name)
{
    const qsizetype i = name.indexOf(u':');
    return i < 0 ? name : name.mid(i + 1);
}

// An entity the file uses without declaring it ("&nbsp;" in a description)
// stays as it is written instead of ending the reading.
class Entitaeten : public QXmlStreamEntityResolver {
public:
    QString resolveUndeclaredEntity(const QString& name) override { return QStringLiteral("&amp;") + name + u';'; }
};

// The tuples "longitude,latitude[,altitude]" of a coordinates element, any
// white space between tuples and after the commas. A token without a comma
// after its first field is no tuple and is passed over; a tuple whose
// longitude or latitude is no finite decimal number ("nan", "0x1p3", an
// empty field) has no position. An altitude that does not convert counts
// as its leading number or 0.
std::vector<Koordinate> tupel(const QByteArray& z)
{
    std::vector<Koordinate> ergebnis;
    const qsizetype n = z.size();
    qsizetype i = 0;
    auto leer = [&] {
        while (i < n && uchar(z[i]) < 33)
            ++i;
    };
    // a field runs to the next comma or white space
    auto feld = [&] {
        const qsizetype von = i;
        while (i < n && uchar(z[i]) >= 33 && z[i] != ',')
            ++i;
        return z.mid(von, i - von);
    };
    for (;;) {
        leer();
        if (i >= n)
            break;
        const QByteArray erstes = feld();
        if (i < n && z[i] == ',') {
            ++i;
            leer();
            const QByteArray zweites = feld();
            Koordinate k;
            k.lesbar = platform::endlicheZahl(erstes, k.laenge);
            k.lesbar = platform::endlicheZahl(zweites, k.breite) && k.lesbar;
            if (i < n && z[i] == ',') {
                ++i;
                leer();
                k.hoehe = zahlVorn(feld());
            }
            ergebnis.push_back(k);
        }
        // the rest of the token (a fourth value, a stray character)
        while (i < n && uchar(z[i]) >= 33)
            ++i;
    }
    return ergebnis;
}

// "<gx:coord>lon lat [alt]</gx:coord>"; one without a longitude and a
// latitude ("<gx:coord/>") is empty, one whose longitude or latitude is no
// finite decimal number ("nan nan 0") has no position.
Koordinate gxKoordinate(const QByteArray& z)
{
    const QByteArray s = z.simplified();
    const QList<QByteArray> teile = s.isEmpty() ? QList<QByteArray>() : s.split(' ');
    Koordinate k;
    if (teile.size() < 2) {
        k.leer = true;
        return k;
    }
    k.lesbar = platform::endlicheZahl(teile[0], k.laenge);
    k.lesbar = platform::endlicheZahl(teile[1], k.breite) && k.lesbar;
    k.hoehe = teile.size() > 2 ? zahlVorn(teile[2]) : 0;
    return k;
}

// The bytes of a UTF-8 file with every byte that is not part of a valid
// UTF-8 sequence taken as the Latin-1 character it would be in an 8-bit
// file (a name written by an older program): one stray byte would
// otherwise end the reading of the whole file.
class Utf8Ausbesserung : public QIODevice {
public:
    explicit Utf8Ausbesserung(QIODevice& quelle) : quelle_(quelle) { open(QIODevice::ReadOnly); }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char* ziel, qint64 max) override
    {
        while (fertig_.size() - gelesen_ < max && !ende_) {
            if (gelesen_ > 0) {
                fertig_.remove(0, gelesen_);
                gelesen_ = 0;
            }
            const QByteArray stueck = quelle_.read(1 << 16);
            if (stueck.isEmpty())
                ende_ = true;
            rest_ += stueck;
            bessereAus();
        }
        const qint64 n = std::min<qint64>(max, fertig_.size() - gelesen_);
        std::memcpy(ziel, fertig_.constData() + gelesen_, size_t(n));
        gelesen_ += n;
        return n == 0 && ende_ ? -1 : n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    // Moves the checked bytes of rest_ to fertig_; an incomplete sequence at
    // the end waits for the next piece unless the source has ended.
    void bessereAus()
    {
        const qsizetype n = rest_.size();
        qsizetype i = 0;
        while (i < n) {
            const uchar c = uchar(rest_[i]);
            const int laenge = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
            if (laenge > 1 && i + laenge > n && !ende_)
                break;
            bool gueltig = laenge > 0 && i + laenge <= n && (laenge == 1 || c >= 0xC2) && c <= 0xF4;
            for (int k = 1; gueltig && k < laenge; ++k)
                gueltig = (uchar(rest_[i + k]) & 0xC0) == 0x80;
            if (gueltig && laenge > 2) { // no overlong form, no surrogate, nothing beyond U+10FFFF
                const uchar d = uchar(rest_[i + 1]);
                gueltig = !(c == 0xE0 && d < 0xA0) && !(c == 0xED && d > 0x9F) && !(c == 0xF0 && d < 0x90) &&
                          !(c == 0xF4 && d > 0x8F);
            }
            if (gueltig) {
                fertig_.append(rest_.constData() + i, laenge);
                i += laenge;
            } else {
                fertig_.append(char(0xC0 | (c >> 6)));
                fertig_.append(char(0x80 | (c & 0x3F)));
                ++i;
            }
        }
        rest_.remove(0, i);
    }

    QIODevice& quelle_;
    QByteArray rest_, fertig_;
    qint64 gelesen_ = 0;
    bool ende_ = false;
};

// True when the file is UTF-8 by its declaration or for want of one.
bool istUtf8(QIODevice& quelle)
{
    const QByteArray anfang = quelle.peek(256);
    if (anfang.startsWith("\xFE\xFF") || anfang.startsWith("\xFF\xFE"))
        return false;
    const QRegularExpression deklaration(QStringLiteral(R"(^\s*<\?xml[^>]*encoding\s*=\s*["']([^"']+)["'])"));
    const QRegularExpressionMatch m = deklaration.match(QString::fromLatin1(anfang));
    return !m.hasMatch() || m.captured(1).compare(QStringLiteral("utf-8"), Qt::CaseInsensitive) == 0 ||
           m.captured(1).compare(QStringLiteral("utf8"), Qt::CaseInsensitive) == 0;
}

class KmlLeser {
public:
    KmlLeser(SatzAnhaenger& poi, SatzAnhaenger& route, SatzAnhaenger& track)
        : poi_(poi), route_(route), track_(track)
    {
    }

    void lies(QIODevice& quelle)
    {
        Utf8Ausbesserung ausgebessert(quelle);
        QXmlStreamReader x(istUtf8(quelle) ? static_cast<QIODevice*>(&ausgebessert) : &quelle);
        // KML files use the gx: prefix without always declaring it.
        x.setNamespaceProcessing(false);
        Entitaeten entitaeten;
        x.setEntityResolver(&entitaeten);
        while (!x.atEnd()) {
            switch (x.readNext()) {
            case QXmlStreamReader::StartDocument: kodierung(x.documentEncoding()); break;
            case QXmlStreamReader::StartElement: anfang(x); break;
            case QXmlStreamReader::EndElement: ende(lokal(x.name())); break;
            default: break;
            }
        }
        // a placemark cut off by the end of the file or a fault is not written
    }

    // The points left out because their position cannot exist.
    int ausgelassen() const { return ausgelassen_; }

private:
    bool in(QStringView name, std::size_t vonOben = 0) const
    {
        return pfad_.size() > vonOben && pfad_[pfad_.size() - 1 - vonOben] == name;
    }

    void kodierung(QStringView name)
    {
        if (!name.isEmpty()) {
            QStringEncoder e(name.toString().toLatin1().constData());
            if (e.isValid())
                kodierer_ = std::move(e);
        }
    }

    QByteArray bytes(const QString& s) { return QByteArray(kodierer_.encode(s)); }

    // The text of the element whose start was just read; its end is consumed.
    QString inhalt(QXmlStreamReader& x)
    {
        const QString t = x.readElementText(QXmlStreamReader::IncludeChildElements);
        pfad_.pop_back();
        return t;
    }

    // A name or description: in the file's encoding, line breaks as blanks.
    // Markup written into it without CDATA ("Some<br/>HTML<br/>content")
    // parts its texts by a blank, except the inline kinds that sit inside
    // words ("<b>fett</b>"), so that words do not run together.
    QByteArray text(QXmlStreamReader& x)
    {
        QString t;
        int tiefe = 0;
        while (!x.atEnd()) {
            const QXmlStreamReader::TokenType art = x.readNext();
            if (art == QXmlStreamReader::Characters || art == QXmlStreamReader::EntityReference) {
                t += x.text();
            } else if (art == QXmlStreamReader::StartElement || art == QXmlStreamReader::EndElement) {
                if (art == QXmlStreamReader::EndElement && tiefe-- == 0)
                    break;
                if (art == QXmlStreamReader::StartElement)
                    ++tiefe;
                if (!imWort(lokal(x.name())))
                    t += u' ';
            }
        }
        pfad_.pop_back();
        return bytes(t.simplified()).left(Textkapazitaet);
    }

    // HTML markup that changes the look of letters, not the flow of lines.
    static bool imWort(QStringView name)
    {
        static const char16_t* const Inline[] = {u"a",   u"abbr", u"b",     u"big",  u"code", u"em",
                                                  u"font", u"i",  u"small", u"span", u"strong", u"sub",
                                                  u"sup", u"tt",  u"u",     u"s",    u"mark"};
        for (const char16_t* n : Inline)
            if (name.compare(QStringView(n), Qt::CaseInsensitive) == 0)
                return true;
        return false;
    }

    void anfang(QXmlStreamReader& x)
    {
        const QStringView name = lokal(x.name());
        if (name == u"Placemark") {
            neuerPlacemark();
            inPlacemark_ = true;
        }
        pfad_.push_back(name.toString());
        if (!inPlacemark_)
            return;
        if (name == u"name" && in(u"Placemark", 1)) {
            name_ = text(x);
        } else if (name == u"description" && in(u"Placemark", 1)) {
            beschreibung_ = text(x);
        } else if (name == u"Track") {
            spurteile_.emplace_back();
        } else if (name == u"coordinates") {
            koordinaten(tupel(inhalt(x).toLatin1()));
        } else if (name == u"when" && in(u"Track", 1)) {
            spurteile_.back().zeiten.push_back(parsegpxzeit(inhalt(x).trimmed().toLatin1()));
        } else if (name == u"coord" && in(u"Track", 1)) {
            // an empty one keeps its place, so that its when is left out with it
            const Koordinate k = gxKoordinate(inhalt(x).toLatin1());
            if (!k.leer) {
                aktuell_ = k;
                gelesen_ = true;
            }
            spurteile_.back().punkte.push_back(k);
        }
    }

    // The tuples of a coordinates element: the first of a point, all of a
    // line string; those of a polygon's rings are not taken.
    void koordinaten(const std::vector<Koordinate>& k)
    {
        if (k.empty())
            return;
        if (in(u"Point")) {
            aktuell_ = k.front();
            gelesen_ = true;
        } else if (in(u"LineString")) {
            aktuell_ = k.back();
            gelesen_ = true;
            linien_.push_back(k);
        }
    }

    void ende(QStringView name)
    {
        if (!pfad_.empty())
            pfad_.pop_back();
        if (!inPlacemark_)
            return;
        if (name == u"Point") {
            // a point without a coordinate of its own stands where the last
            // coordinate of the file was read; before any, it has no position
            if (gelesen_)
                punkte_.push_back(aktuell_);
        } else if (name == u"Placemark") {
            schreibePlacemark();
            inPlacemark_ = false;
            aktuell_.hoehe = KeineHoehe;
            neuerPlacemark();
        }
    }

    void neuerPlacemark()
    {
        name_.clear();
        beschreibung_.clear();
        punkte_.clear();
        linien_.clear();
        spurteile_.clear();
    }

    void texteUndEnde(SatzAnhaenger& datei)
    {
        if (!name_.isEmpty())
            datei.schreibe(TTrackSatz::textsatz(TTrackSatz::Name, name_));
        if (!beschreibung_.isEmpty())
            datei.schreibe(TTrackSatz::textsatz(TTrackSatz::Kommentar, beschreibung_));
        datei.schreibe(TTrackSatz::ende());
    }

    // Whether a point of this position is written; one whose position
    // cannot exist counts, an empty one is no point.
    bool moeglich(const Koordinate& k)
    {
        if (!k.moeglich() && !k.leer)
            ++ausgelassen_;
        return k.moeglich();
    }

    void schreibePlacemark()
    {
        for (const Koordinate& k : punkte_) {
            if (!moeglich(k))
                continue;
            TObjektSatz s;
            s.Nummer = int32_t(poi_.anzahl());
            s.Art = 1;
            s.MaxNenner = 1000000;
            s.Breite = k.breite;
            s.Laenge = k.laenge;
            s.Hoehe = k.hoehe;
            // Every point is a "Punkt"; the placemark's name and description
            // make its text.
            s.Name = QByteArray("Punkt");
            s.Text = (beschreibung_.isEmpty() ? name_ : name_ + '-' + beschreibung_).left(Textkapazitaet);
            poi_.schreibe(s);
        }
        // each line string a route, also those of one multi-geometry
        for (const std::vector<Koordinate>& linie : linien_) {
            bool geschrieben = false;
            for (const Koordinate& k : linie)
                if (moeglich(k)) {
                    route_.schreibe(TTrackSatz::punkt(k.breite, k.laenge, k.hoehe));
                    geschrieben = true;
                }
            if (geschrieben)
                texteUndEnde(route_);
        }
        // the gx:Tracks of a placemark (of a gx:MultiTrack) are the segments
        // of one track, each point with its time
        int teile = 0;
        for (const Spurteil& t : spurteile_) {
            // each point with its time; one left out takes its time with it
            const std::size_t n = std::min(t.punkte.size(), t.zeiten.size());
            std::vector<std::size_t> gute;
            for (std::size_t i = 0; i < n; ++i)
                if (moeglich(t.punkte[i]))
                    gute.push_back(i);
            if (gute.empty())
                continue;
            if (teile++ > 0)
                track_.schreibe(TTrackSatz::ende(TTrackSatz::Segmentende));
            for (const std::size_t i : gute) {
                const Koordinate& k = t.punkte[i];
                track_.schreibe(TTrackSatz::punkt(k.breite, k.laenge, k.hoehe));
                track_.schreibe(TTrackSatz::zeitsatz(t.zeiten[i], 0, 0));
            }
        }
        if (teile > 0)
            texteUndEnde(track_);
    }

    SatzAnhaenger& poi_;
    SatzAnhaenger& route_;
    SatzAnhaenger& track_;
    QStringEncoder kodierer_{QStringEncoder::Utf8};
    std::vector<QString> pfad_; // the open elements, the innermost last
    bool inPlacemark_ = false;
    bool gelesen_ = false; // a coordinate has been read from the file
    int ausgelassen_ = 0;
    QByteArray name_, beschreibung_;
    Koordinate aktuell_;
    std::vector<Koordinate> punkte_;
    std::vector<std::vector<Koordinate>> linien_;
    std::vector<Spurteil> spurteile_;
};

} // namespace

int leseKml(QIODevice& quelle, SatzAnhaenger& poi, SatzAnhaenger& route, SatzAnhaenger& track)
{
    KmlLeser leser(poi, route, track);
    leser.lies(quelle);
    return leser.ausgelassen();
}

} // namespace project
