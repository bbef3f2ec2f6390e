/*
 * Looks up a position for a GPS time in the binary track file, and writes or reads the small
 * one-waypoint GPX files kept beside photos and videos. gettrackposition walks the track records
 * once, in file order. The two writers take its position, build the text with begleitGpxText and
 * store it through a QSaveFile. leseBegleitGpx reads such a file back element by element, and
 * zeitdialog holds the one shared set of dialog callbacks.
 */
#include "project/begleitgpx.h"

#include "coords/xmldatei.h"
#include "platform/datumzeit.h"
#include "platform/ordner.h"
#include "platform/zahlen.h"
#include "project/datensaetze.h"
#include "project/gpxleser.h"
#include "project/importgpx.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cmath>

namespace project {

namespace {
constexpr double ZweiMinuten = 2.0 / 1440.0;
constexpr double Treffer = 0.00001; // 0.864 s

const char* const Erzeuger = "Pelagor www.halvorix.de";

QByteArray xml(const QString& s) { return coords::xmlkodiert(s); }

QByteArray zweistellig(int n) { return QByteArray::number(n).rightJustified(2, '0'); }

// Times are day-based values; milliseconds are dropped, the year is not padded, and a trailing Z
// marks UTC.
QByteArray gpxZeit(double t)
{
    int j, m, d, h, mi, s, ms;
    platform::decodeDate(t, &j, &m, &d);
    platform::decodeTime(t, &h, &mi, &s, &ms);
    return QByteArray::number(j) + '-' + zweistellig(m) + '-' + zweistellig(d) + 'T' + zweistellig(h) + ':' +
           zweistellig(mi) + ':' + zweistellig(s) + 'Z';
}

QByteArray grad(double x)
{
    QByteArray b = platform::strFixed(x, 0, 5);
    return b.trimmed();
}

// The file name without its last four characters (".jpg", ".avi").
QString ohneEndung4(const QString& pfad)
{
    // Four characters are cut whatever the extension: "bild.jpg" gives "bild", and a name of four
    // characters or fewer gives an empty name.
    const QString n = QFileInfo(pfad).fileName();
    return n.left(std::max<qsizetype>(0, n.size() - 4));
}

bool schreibe(const QString& pfad, const QByteArray& text)
{
    QSaveFile f(pfad);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    // True only when every byte was written and platform::festschreiben reports success.
    return f.write(text) == text.size() && platform::festschreiben(f);
}

} // namespace

bool gettrackposition(double t, double& lat, double& lon)
{
    QFile f(arbeitsdatei(TrackDat));
    if (!f.open(QIODevice::ReadOnly))
        return false;
    // Punkt records carry a position, and Zeitpunkt records a time belonging to the last position
    // read before it; plat/plon always hold that latest position.
    bool punkt = false;
    double plat = 0, plon = 0;
    bool frueher = false;
    double tb = 0, blat = 0, blon = 0;
    // This starts at one day, far beyond the two-minute limit, so a track without any time gives
    // false.
    double naechste = 1.0;
    enum { Ende, Genau, Danach } halt = Ende;
    double ta = 0;
    char puffer[TTrackSatz::Groesse];
    while (f.read(puffer, TTrackSatz::Groesse) == TTrackSatz::Groesse) {
        TTrackSatz s;
        if (!TTrackSatz::fromBytes(puffer, TTrackSatz::Groesse, s))
            break;
        if (s.Art == TTrackSatz::Punkt) {
            punkt = true;
            plat = s.breite();
            plon = s.laenge();
        } else if (s.Art == TTrackSatz::Zeitpunkt) {
            const double T = s.zeit();
            const double d = std::fabs(t - T);
            naechste = std::min(naechste, d);
            if (d < Treffer) {
                halt = Genau;
                break;
            }
            // The first time past t stops the walk. Later times in the file are never compared, so
            // naechste covers only the times read up to here.
            if (T > t) {
                halt = Danach;
                ta = T;
                break;
            }
            frueher = true;
            tb = T, blat = plat, blon = plon;
        }
    }
    // Interpolates between the position at the last earlier time and the position current at the
    // first later time: tb 0.0, ta 0.002 and t 0.001 give k 0.5, the midpoint. Without an earlier
    // time, or after an exact hit, the latest position read stands.
    if (halt == Danach && frueher && ta > tb) {
        const double k = (t - tb) / (ta - tb);
        lat = blat + (plat - blat) * k;
        lon = blon + (plon - blon) * k;
    } else if (punkt) {
        lat = plat;
        lon = plon;
    }
    return naechste < ZweiMinuten;
}

QString begleitpfad(const QString& pfad)
{
    const QFileInfo fi(pfad);
    const QString n = fi.fileName();
    const qsizetype punkt = n.lastIndexOf('.');
    // A dot at the very start does not count as an extension: "clip.avi" gives "clip.gpx",
    // ".hidden" gives ".hidden.gpx".
    const QString basis = punkt > 0 ? n.left(punkt) : n;
    return fi.dir().filePath(basis + QStringLiteral(".gpx"));
}

QByteArray begleitGpxText(double lat, double lon, double t, const QString& name, const QString& original,
                          bool video, const QString& href, const QString& text)
{
    QByteArray b;
    b += "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\" ?>\r\n";
    b += QByteArray("<gpx version=\"1.1\" creator=\"") + Erzeuger + "\">\r\n";
    b += " <wpt lat=\"" + grad(lat) + "\" lon=\"" + grad(lon) + "\">\r\n";
    b += "  <time>" + gpxZeit(t) + "</time>\r\n";
    b += "  <name>" + xml(name) + "</name>\r\n";
    if (video && !original.isEmpty())
        b += "  <cmt>Original FileName: " + xml(original) + "</cmt>\r\n";
    b += video ? "  <sym>Video</sym>\r\n" : "  <sym>Foto</sym>\r\n";
    b += "  <link href=\"" + xml(href) + "\">\r\n";
    b += "   <text>" + xml(text) + "</text>\r\n";
    b += "  </link>\r\n";
    b += " </wpt>\r\n";
    b += "</gpx>";
    return b;
}

bool schreibeFotoGpx(const QString& gpxpfad, double t)
{
    double lat = 0, lon = 0;
    if (!gettrackposition(t, lat, lon))
        return false;
    const QString voll = QFileInfo(gpxpfad).absoluteFilePath();
    // A photo's file is written to gpxpfad itself, with that path as the link and its file name as
    // the link text.
    return schreibe(voll, begleitGpxText(lat, lon, t, ohneEndung4(voll), QString(), false, voll,
                                         QFileInfo(voll).fileName()));
}

bool schreibeVideoGpx(const QString& videopfad, double t, const QString& originalname)
{
    double lat = 0, lon = 0;
    if (!gettrackposition(t, lat, lon))
        return false;
    const QString voll = QFileInfo(videopfad).absoluteFilePath();
    // A video's file goes beside the video; here the link is the video's file name and the link
    // text its full path, the reverse of the photo case.
    return schreibe(begleitpfad(voll), begleitGpxText(lat, lon, t, ohneEndung4(voll), originalname, true,
                                                      QFileInfo(voll).fileName(), voll));
}

bool leseBegleitGpx(const QString& gpxpfad, Begleitdaten& d)
{
    QFile f(gpxpfad);
    if (!QFileInfo(gpxpfad).isFile() || !f.open(QIODevice::ReadOnly))
        return false;
    // A waypoint whose position cannot exist is left out, its time and
    // name with it.
    bool moeglich = false;
    // Reads until readxmlelement returns an empty piece. Each <wpt> resets moeglich, so a time or
    // name counts only after a possible waypoint, and the last such values win.
    for (;;) {
        const QByteArray el = readxmlelement(f, 255);
        if (el.isEmpty())
            break;
        if (el.startsWith("<wpt")) {
            double lat = 0, lon = 0;
            moeglich = gpxLage(el, 4, lat, lon);
            if (moeglich) {
                d.breite = lat;
                d.laenge = lon;
                d.wegpunkt = true;
            }
        } else if (moeglich && el.contains("</time>")) {
            d.zeit = parsegpxzeit(el);
        } else if (moeglich && el.contains("</name>")) {
            const qsizetype lt = el.indexOf('<');
            // The piece holds the element text followed by its closing tag; only the text before
            // the first '<' is decoded.
            d.name = decodexmltext(el.left(lt));
        }
    }
    return true;
}

Zeitdialog& zeitdialog()
{
    // Built on first use and shared by every caller for the rest of the run.
    static Zeitdialog z;
    return z;
}

} // namespace project
