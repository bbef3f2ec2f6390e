#include "navigation/gpxspur.h"

#include "coords/wertetexte.h"
#include "mapview/schiffzustand.h"
#include "navigation/navanzeige.h"
#include "navigation/navtexte.h"
#include "platform/dateiriegel.h"
#include "platform/ordner.h"
#include "platform/zahlen.h"

#include <QDir>
#include <QFile>
#include <QDate>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QTime>
#include <QXmlStreamReader>
#include <algorithm>
#include <cmath>
#include <deque>
#include <optional>

QString GpxTrackdatei;

namespace navigation {

namespace {
const QByteArray Zeilenende = "\r\n";
// The closing tags stand in the file from its start: every point is written
// over them together with them again, so the file is well-formed after every
// point that is written whole. A write that a crash, a kill or a power loss
// cuts short (the system may end a write at any page of the file, leaving
// what stood there before behind it) leaves a torn end: the next point of
// the same recording, or else the next start of the navigation
// (gpxAbgebrocheneAbschliessen), cuts the file back behind its last complete
// point and puts the closing tags there.
const QByteArray Fuss = "  </trkseg>" + Zeilenende + " </trk>" + Zeilenende + "</gpx>";

// The header up to the recording's name, and after it.
const QByteArray KopfVorName = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\" ?>" + Zeilenende +
                               "<gpx xmlns=\"http://www.topografix.com/GPX/1/1\"" + Zeilenende +
                               "     version=\"1.1\" creator=\"Pelagorix https://www.halvorix.de\"" + Zeilenende +
                               "     xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"" + Zeilenende +
                               "     xsi:schemaLocation=\"http://www.topografix.com/GPX/1/1 "
                               "http://www.topografix.com/GPX/1/1/gpx.xsd\">" +
                               Zeilenende + " <metadata>" + Zeilenende + "  <name>\"";
const QByteArray KopfNachName = "\"</name>" + Zeilenende + " </metadata>" + Zeilenende + " <trk>" + Zeilenende +
                                "  <trkseg>" + Zeilenende;
// The longest name a recording's header holds ("Tr" + 12 digits + "-999.gpx").
constexpr qsizetype NameHoechstens = 64;

QByteArray kopf(const QByteArray& datei)
{
    return KopfVorName + datei + KopfNachName;
}

// The length of the header of a recording that `anfang` (its first bytes)
// begins with; -1 when it is no recording of this program.
qsizetype kopflaenge(QByteArrayView anfang)
{
    if (!anfang.startsWith(KopfVorName))
        return -1;
    const qsizetype n = KopfVorName.size();
    qsizetype e = n;
    auto namenszeichen = [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-' ||
               c == '.' || c == '_';
    };
    while (e < anfang.size() && e - n <= NameHoechstens && namenszeichen(anfang[e]))
        ++e;
    if (e == n || !anfang.sliced(e).startsWith(KopfNachName))
        return -1;
    return e + KopfNachName.size();
}

// The next line of `t` from `i` (without its line end) into `z`; false when
// no whole line follows. Only the printable ASCII the writer writes counts.
bool naechsteZeile(QByteArrayView t, qsizetype& i, QByteArrayView& z)
{
    const qsizetype e = t.indexOf(Zeilenende, i);
    if (e < 0)
        return false;
    z = t.sliced(i, e - i);
    i = e + Zeilenende.size();
    return std::all_of(z.begin(), z.end(), [](char c) { return c >= 0x20 && c <= 0x7E; });
}

// A line `vorn` + text + `hinten` whose text holds no markup.
bool textzeile(QByteArrayView z, QByteArrayView vorn, QByteArrayView hinten)
{
    if (z.size() < vorn.size() + hinten.size() || !z.startsWith(vorn) || !z.endsWith(hinten))
        return false;
    const QByteArrayView text = z.sliced(vorn.size(), z.size() - vorn.size() - hinten.size());
    return !text.contains('<') && !text.contains('&');
}

// A point's first line: `   <trkpt lat="..." lon="...">` with two numbers.
bool punktanfang(QByteArrayView z)
{
    constexpr QByteArrayView vorn = "   <trkpt lat=\"", mitte = "\" lon=\"", hinten = "\">";
    if (!textzeile(z, vorn, hinten))
        return false;
    const QByteArrayView werte = z.sliced(vorn.size(), z.size() - vorn.size() - hinten.size());
    const qsizetype m = werte.indexOf(mitte);
    auto zahl = [](QByteArrayView w) {
        return !w.isEmpty() && std::all_of(w.begin(), w.end(), [](char c) {
            return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == ' ';
        });
    };
    return m > 0 && zahl(werte.first(m)) && zahl(werte.sliced(m + mitte.size()));
}

// The end of the unbroken run of complete track points of `t` that begins at
// `ab` (the first byte of a point, or the end of the header): the offset
// behind the last one's closing line, or `ab` when the first is not complete.
// A point is complete as the writer writes it: its start tag, its time and
// description lines when it has them, its end tag, each line whole.
qsizetype punkteEnde(QByteArrayView t, qsizetype ab)
{
    qsizetype ende = ab, i = ab;
    QByteArrayView z;
    while (naechsteZeile(t, i, z) && punktanfang(z)) {
        if (!naechsteZeile(t, i, z))
            break;
        if (textzeile(z, "    <time>", "</time>") && !naechsteZeile(t, i, z))
            break;
        if (textzeile(z, "    <desc>", "</desc>") && !naechsteZeile(t, i, z))
            break;
        if (z != QByteArrayView("   </trkpt>"))
            break;
        ende = i;
    }
    return ende;
}

// The last bytes of a recording whose points are checked: the two last
// pages of the file. A write that a kill cuts short leaves its tear in the
// last page; a power loss while a point is written, in the last two.
constexpr qint64 Endfenster = 2 * 4096;

// Where a recording's closing tags belong (`stelle`, -1 when that cannot be
// told from its end) and whether they stand there as its end (`ganz`), from
// its last bytes: behind the last of the complete points there. `kopf` is
// the length of its header.
struct Abschluss {
    qint64 stelle = -1;
    bool ganz = false;
};

Abschluss abschluss(QFile& f, qint64 kopf)
{
    const qint64 groesse = f.size();
    const qint64 anfang = std::max<qint64>(0, groesse - Endfenster);
    if (!f.seek(anfang))
        return {};
    const QByteArray t = f.read(groesse - anfang);
    qsizetype ab = -1;
    if (kopf >= anfang && kopf <= groesse) {
        ab = qsizetype(kopf - anfang); // the window reaches back to the header
    } else {
        const qsizetype i = t.indexOf("\r\n   <trkpt ");
        if (i < 0)
            return {};
        ab = i + 2;
    }
    const qsizetype e = punkteEnde(t, ab);
    return {anfang + e, QByteArrayView(t).sliced(e) == QByteArrayView(Fuss)};
}

// The header's length of the recording open in `f`; -1 when it has none.
qint64 kopflaenge(QFile& f)
{
    if (!f.seek(0))
        return -1;
    return kopflaenge(f.read(KopfVorName.size() + NameHoechstens + KopfNachName.size()));
}

// Whether `f`, named `name`, is a recording whose header was cut short as it
// began (a power loss before the header reached the disk leaves the file
// empty): a file named as the recordings are that holds nothing but the
// beginning of the header that was written into it.
bool kopfAbgebrochen(QFile& f, const QString& name)
{
    static const QRegularExpression aufnahme(QStringLiteral("^Tr\\d{12}(-\\d{1,3})?\\.gpx$"));
    const QByteArray ganz = kopf(name.toUtf8()) + Fuss;
    if (!aufnahme.match(name).hasMatch() || f.size() >= ganz.size() || !f.seek(0))
        return false;
    return ganz.startsWith(f.readAll());
}

// Whether the whole of `f` reads as XML.
bool wohlgeformt(QFile& f)
{
    if (!f.seek(0))
        return false;
    QXmlStreamReader r(&f);
    while (!r.atEnd())
        r.readNext();
    return !r.hasError();
}

// The recording being written holds this lock on its file: another process
// of the program (a second instance) leaves that file alone.
platform::Dateiriegel riegel;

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
    if (groesse >= Fuss.size() && f.seek(groesse - Fuss.size()) && f.read(Fuss.size()) == Fuss)
        return groesse - Fuss.size();
    const Abschluss a = abschluss(f, kopflaenge(f));
    return a.stelle >= 0 ? a.stelle : groesse;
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
        const QByteArray k = kopf(QFileInfo(name).fileName().toUtf8()) + Fuss;
        if (f.write(k) == k.size()) {
            riegel = platform::Dateiriegel(f);
            return Kopf::Geschrieben;
        }
        f.close();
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
        riegel.freigeben();
        return false;
    }
    // Unbuffered: a failed write leaves nothing behind in a buffer that a
    // later close would still try to write.
    if (!f.open(QIODevice::ReadWrite | QIODevice::Unbuffered)) {
        schreibfehlerMelden();
        return false;
    }
    // (taken now when another process looked at the file as it was made)
    if (!riegel.gesperrt())
        riegel = platform::Dateiriegel(f);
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
    riegel.freigeben();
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
    riegel.freigeben();
    GpxTrackdatei = gpxKeineAufnahme();
}

int gpxAbgebrocheneAbschliessen()
{
    const QString ordner = platform::ordner().Trackordner;
    if (ordner.isEmpty())
        return 0;
    const QString offen = gpxOffen() ? QFileInfo(GpxTrackdatei).absoluteFilePath() : QString();
    int n = 0;
    for (const QFileInfo& fi : QDir(ordner).entryInfoList({QStringLiteral("*.gpx")}, QDir::Files | QDir::NoSymLinks)) {
        if (fi.absoluteFilePath() == offen)
            continue;
        QFile f(fi.absoluteFilePath());
        // (a file this user may not write is left as it is)
        if (!f.open(QIODevice::ReadWrite | QIODevice::Unbuffered))
            continue;
        const qint64 k = kopflaenge(f);
        const bool ohneKopf = k < 0 && kopfAbgebrochen(f, fi.fileName());
        if (k < 0 && !ohneKopf)
            continue; // no recording of this program
        const platform::Dateiriegel zu(f);
        if (!zu.gesperrt())
            continue; // still being recorded by another process
        if (ohneKopf) {
            // a recording without a point: its header and closing tags
            const QByteArray leer = kopf(fi.fileName().toUtf8()) + Fuss;
            if (f.seek(0) && f.write(leer) == leer.size()) {
                platform::aufDenDatentraeger({&f});
                ++n;
            }
            continue;
        }
        const Abschluss a = abschluss(f, k);
        // A file that reads as XML is left as it is, even when its points are
        // not laid out as the writer writes them (a recording changed by hand).
        if (a.ganz || a.stelle < 0 || wohlgeformt(f))
            continue;
        if (f.resize(a.stelle) && f.seek(a.stelle) && f.write(Fuss) == Fuss.size()) {
            platform::aufDenDatentraeger({&f});
            ++n;
        }
    }
    return n;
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
