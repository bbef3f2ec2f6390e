#include "navigation/gpxspur.h"

#include "coords/wertetexte.h"
#include "mapview/schiffzustand.h"
#include "navigation/navanzeige.h"
#include "navigation/navtexte.h"
#include "platform/ordner.h"
#include "platform/zahlen.h"

#include <QDir>
#include <QFile>
#include <QDate>
#include <QFileInfo>
#include <QLocale>
#include <QTime>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <deque>
#include <optional>

QString GpxTrackdatei;

namespace navigation {

namespace {
const QByteArray Zeilenende = "\r\n";
// The closing tags stand in the file from its start: every point is written
// over them together with them again, so the file is well-formed after every
// point and a crash loses nothing but the point being written.
const QByteArray Fuss = "  </trkseg>" + Zeilenende + " </trk>" + Zeilenende + "</gpx>";

QByteArray z2(int v)
{
    return zahl2(v).toLatin1();
}

// One message per recording when a write fails (a full disk): the recording
// goes on, the points that find no room are held, and they are written as
// soon as there is room. The failure is found while a fix is handled: the
// message waits for nothing, so that the fixes after it reach the ship and
// the recording.
bool gemeldet = false;

void schreibfehlerMelden()
{
    if (gemeldet)
        return;
    gemeldet = true;
    // (what goes beyond the points held is said here once: it is not told
    // again when it happens)
    meldungOhneWarten(QString::fromUtf8("Die Spuraufzeichnung konnte nicht geschrieben werden "
                              "(Datenträger voll oder nicht beschreibbar):\n%1\n"
                              "Die Datei bleibt bis zum letzten vollständigen Punkt lesbar; "
                              "die Aufzeichnung geht weiter, sobald wieder Platz ist. Bis dahin werden "
                              "höchstens die letzten %2 Punkte gehalten; ältere gehen verloren.")
                .arg(QDir::toNativeSeparators(GpxTrackdatei), QLocale(QLocale::German).toString(GpxWartendMax)));
}

// Where the next point goes: before the closing tags. A file whose end is
// torn (a write cut short by a crash) is cut back behind its last complete
// point; a file that ends after a complete point (written by an older
// version without closing tags) is written at its end.
qint64 schreibstelle(QFile& f)
{
    const qint64 groesse = f.size();
    const qint64 anfang = std::max<qint64>(0, groesse - 4096);
    if (!f.seek(anfang))
        return groesse;
    const QByteArray ende = f.read(groesse - anfang);
    if (ende.endsWith(Fuss))
        return groesse - Fuss.size();
    for (const char* marke : {"</trkpt>\r\n", "<trkseg>\r\n"}) {
        const qsizetype i = ende.lastIndexOf(marke);
        if (i >= 0)
            return anfang + i + qsizetype(std::strlen(marke));
    }
    return groesse;
}

enum class Kopf { Geschrieben, NichtAngelegt, KeinPlatz };

// Creates a new recording file for a start at `lokaleZeit` and writes its
// header into it; `name` is the file's path. A header cut short (a full disk)
// is removed again: it would stay in front of every later point.
Kopf kopfSchreiben(const QDateTime& lokaleZeit, QString& name)
{
    const QString ordner = platform::ordner().Trackordner;
    for (int versuch = 0; versuch < 5; ++versuch) {
        name = gpxDateiname(ordner, lokaleZeit);
        QFile f(name);
        // NewOnly: an existing file is never truncated, even when it appeared
        // between the name check and the open.
        if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered)) {
            if (QFileInfo::exists(name))
                continue;
            return Kopf::NichtAngelegt;
        }
        const QByteArray datei = QFileInfo(name).fileName().toUtf8();
        QByteArray k;
        k += "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\" ?>" + Zeilenende;
        k += "<gpx xmlns=\"http://www.topografix.com/GPX/1/1\"" + Zeilenende;
        k += "     version=\"1.1\" creator=\"Pelagorix https://www.halvorix.de\"" + Zeilenende;
        k += "     xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"" + Zeilenende;
        k += "     xsi:schemaLocation=\"http://www.topografix.com/GPX/1/1 http://www.topografix.com/GPX/1/1/gpx.xsd\">" + Zeilenende;
        k += " <metadata>" + Zeilenende;
        k += "  <name>\"" + datei + "\"</name>" + Zeilenende;
        k += " </metadata>" + Zeilenende;
        k += " <trk>" + Zeilenende;
        k += "  <trkseg>" + Zeilenende;
        k += Fuss;
        const bool ok = f.write(k) == k.size();
        f.close();
        if (ok)
            return Kopf::Geschrieben;
        QFile::remove(name);
        return Kopf::KeinPlatz;
    }
    name = gpxKeineAufnahme();
    return Kopf::NichtAngelegt;
}

// A recording whose header found no room (a full disk at its start): its
// header is written with the next point for which there is room, under the
// name of that start. Held only while `GpxTrackdatei` names that recording.
struct Ausstehend {
    QString name;
    QDateTime start;
};
std::optional<Ausstehend> ausstehend;

bool kopfFehlt()
{
    return ausstehend && ausstehend->name == GpxTrackdatei;
}

// Points that found no room (a full disk), oldest first: they go into the
// file, in order and before any later point, as soon as there is room. Only
// the last `GpxWartendMax` are held; older ones are dropped.
std::deque<QByteArray> wartend;

// Writes `text` at `pos` with the closing tags after it, in one write, so the
// file is never left without them. A write cut short (a full disk) puts the
// file back as it was: its old length, and the old bytes over what the cut
// write left; that needs no new room on the disk.
bool schreibeVorFuss(QFile& f, qint64& pos, const QByteArray& text)
{
    const qint64 groesse = f.size();
    const QByteArray alt = f.seek(pos) ? f.read(groesse - pos) : QByteArray();
    const QByteArray neu = text + Fuss;
    if (f.seek(pos) && f.write(neu) == neu.size()) {
        pos += text.size();
        return true;
    }
    f.resize(groesse);
    if (f.seek(pos))
        f.write(alt);
    return false;
}

// Writes the held points into the recording, oldest first: as many as there
// is room for. Each write adds whole points before the closing tags, so the
// file is well-formed after every one of them. False when points are left.
bool wartendeSchreiben()
{
    if (!gpxOffen())
        return false;
    if (kopfFehlt()) {
        QString name;
        switch (kopfSchreiben(ausstehend->start, name)) {
        case Kopf::Geschrieben:
            GpxTrackdatei = name;
            ausstehend.reset();
            break;
        case Kopf::NichtAngelegt:
            return false;
        case Kopf::KeinPlatz:
            schreibfehlerMelden();
            return false;
        }
    }
    QFile f(GpxTrackdatei);
    // Write only into a recording that still exists: apart from a header held
    // back by a full disk, no file is created here. A recording whose file
    // has gone takes no more points.
    if (!f.exists()) {
        wartend.clear();
        return false;
    }
    // Unbuffered: a failed write leaves nothing behind in a buffer that a
    // later close would still try to write.
    if (!f.open(QIODevice::ReadWrite | QIODevice::Unbuffered)) {
        schreibfehlerMelden();
        return false;
    }
    qint64 pos = schreibstelle(f);
    // The oldest point alone first: while the disk stays full that is the
    // only write tried. Then the others in parts of up to 64 KB; a part that
    // finds no room is halved until a single point finds none either.
    constexpr qsizetype teilGrenze = 64 * 1024;
    qsizetype anzahl = 1;
    bool ok = true;
    if (wartend.empty())
        ok = schreibeVorFuss(f, pos, QByteArray()); // closing tags only
    while (!wartend.empty()) {
        QByteArray teil;
        qsizetype n = 0;
        for (auto it = wartend.begin(); it != wartend.end() && n < anzahl; ++it, ++n)
            teil += *it;
        if (schreibeVorFuss(f, pos, teil)) {
            wartend.erase(wartend.begin(), wartend.begin() + n);
            anzahl = std::max<qsizetype>(1, teilGrenze / std::max<qsizetype>(1, teil.size() / n));
        } else if (n > 1) {
            anzahl = n / 2;
        } else {
            ok = false;
            break;
        }
    }
    f.close();
    if (!ok)
        schreibfehlerMelden();
    return ok;
}

// Appends one point to the recording, after the points still held.
void anhaengen(const QByteArray& punkt)
{
    if (!gpxOffen())
        return;
    wartend.push_back(punkt);
    wartendeSchreiben();
    while (wartend.size() > std::size_t(GpxWartendMax))
        wartend.pop_front();
}
} // namespace

QString gpxKeineAufnahme()
{
    return platform::ordner().Trackordner + "Track.gpx";
}

bool gpxOffen()
{
    return !GpxTrackdatei.isEmpty() && GpxTrackdatei != gpxKeineAufnahme();
}

QString gpxDateiname(const QString& ordner, const QDateTime& t)
{
    const QString stamm = ordner + "Tr" + t.toString("yyyyMMddHHmm");
    QString name = stamm + ".gpx";
    for (int i = 2; QFileInfo::exists(name) && i < 1000; ++i)
        name = stamm + "-" + QString::number(i) + ".gpx";
    return name;
}

bool gpxkopf(const QDateTime& lokaleZeit)
{
    gemeldet = false;
    ausstehend.reset();
    wartend.clear();
    QString name;
    switch (kopfSchreiben(lokaleZeit, name)) {
    case Kopf::Geschrieben:
        GpxTrackdatei = name;
        return true;
    case Kopf::NichtAngelegt:
        GpxTrackdatei = gpxKeineAufnahme();
        return false;
    case Kopf::KeinPlatz:
        break;
    }
    // The recording goes on without its file: the header follows with the
    // first point for which there is room again.
    GpxTrackdatei = name;
    ausstehend = Ausstehend{name, lokaleZeit};
    schreibfehlerMelden();
    return false;
}

void gpxNachtragen()
{
    // Only while points are held: a recording with nothing held has its
    // closing tags in the file already, and one still waiting for room for
    // its header and holding no point has nothing to write yet.
    if (!wartend.empty())
        wartendeSchreiben();
}

void gpxfuss()
{
    // The closing tags are in the file already (appended when it lacks them);
    // points still held are written now when there is room, a recording
    // still waiting for room for its header and holding no point ends
    // without a file. What finds no room even now is lost.
    if (gpxOffen() && (kopfFehlt() ? !wartend.empty() : QFileInfo::exists(GpxTrackdatei)))
        wartendeSchreiben();
    wartend.clear();
    ausstehend.reset();
    GpxTrackdatei = gpxKeineAufnahme();
}

} // namespace navigation

void addgpxpunkt()
{
    using namespace navigation;
    const TSchiffZustand& s = Schiff;
    QByteArray p;
    p += "   <trkpt lat=\"" + formatreal97(s.Hochwertsh) + "\" lon=\"" +
         formatreal97(s.Rechtswertsh) + "\">" + Zeilenende;
    // A point whose GPS clock holds no real date or time (a receiver that has
    // sent no date yet) is written without a time rather than with a false one.
    if (QDate(s.GpsJahr, s.GpsMonat, s.GpsTag).isValid() && QTime::isValid(s.GpsStunde, s.GpsMinute, s.GpsSekunde))
        p += "    <time>" + QByteArray::number(s.GpsJahr).rightJustified(4, '0') + "-" + z2(s.GpsMonat) + "-" +
             z2(s.GpsTag) + "T" + z2(s.GpsStunde) + ":" + z2(s.GpsMinute) + ":" + z2(s.GpsSekunde) + "Z</time>" +
             Zeilenende;
    if (s.SchiffGeschw > 0.4)
        p += "    <desc>course=" + formatreal31(s.SchiffKurs * 180.0 / M_PI) + " speed=" +
             formatreal31(s.SchiffGeschw / 2.0) + "</desc>" + Zeilenende;
    p += "   </trkpt>" + Zeilenende;
    anhaengen(p);
}
