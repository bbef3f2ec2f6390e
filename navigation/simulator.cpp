/*
 * Converts the simulator's text fields to numbers and back, and steps course and speed within
 * their ranges. It also advances a ship state by one second of dead reckoning at 60 nautical miles
 * per degree, and reads GPX track points for replay. GpxAbspieler owns one QFile: oeffne probes it
 * with naechster until the first usable point and then rewinds, so each later naechster call
 * consumes the lines of one point.
 */
#include "navigation/simulator.h"

#include "mapview/schiffzustand.h"
#include "platform/lagepruefung.h"
#include "platform/zahlen.h"

#include <QFileInfo>
#include <cmath>

namespace navigation {

namespace {

constexpr double kGrad = M_PI / 180.0;
// A line longer than this is read in pieces (a GPX line is far shorter).
constexpr qint64 kZeilenlaenge = 65536;

// These are the characters that may end an attribute name. gpxAttribut skips a match such as
// "lat=" preceded by one of them, because it belongs to a longer name like "xlat=" or "ns:lat=".
bool istBuchstabe(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == ':' || c == '_';
}

// The leading number of a text (blanks before it skipped); false when the
// text does not start with one.
bool fuehrendeZahl(const QByteArray& text, double& wert)
{
    int code = 0;
    // A code above one is taken as the 1-based place where reading stopped, and only the text
    // before it is read again. A code of one fails.
    double v = platform::val(text, &code);
    if (code > 1)
        v = platform::val(text.left(code - 1), &code);
    if (code != 0 || !std::isfinite(v))
        return false;
    wert = v;
    return true;
}

} // namespace

int simulFeldwert(const QString& text)
{
    QByteArray t = text.left(3).toLatin1();
    t.replace('_', ' ');
    // Only the leading number counts ("5 °" is 5).
    double v = 0;
    if (!fuehrendeZahl(t.trimmed(), v))
        return 0;
    return int(v);
}

QString simulKurstext(int grad)
{
    return QString::number(grad).rightJustified(3, '0');
}

QString simulGeschwtext(int knoten)
{
    return QString::number(knoten).rightJustified(3, ' ');
}

int simulLinks(int kurs)
{
    // Wraps below 1 to 360. Both 1 and an unreadable field (0) give 360.
    return kurs < 2 ? 360 : kurs - 1;
}

int simulRechts(int kurs)
{
    return kurs >= 360 ? 1 : kurs + 1;
}

int simulSchneller(int geschw)
{
    return geschw < 999 ? geschw + 1 : geschw;
}

int simulLangsamer(int geschw)
{
    return geschw >= -8 ? geschw - 1 : geschw;
}

double simulKoppeln(TSchiffZustand& s, double kursGrad, double knoten, bool* gewendet)
{
    if (gewendet)
        *gewendet = false;
    double c = kursGrad * kGrad;
    // Degrees of latitude in one second: 60 nm a degree, 3600 s an hour.
    const double d = knoten / 216000.0;
    // The latitude before the step sets the east-west scale. Example: 10 kn on course 90 at 60° N
    // moves about 0.0000463 degrees of latitude' worth per second, which becomes about 0.0000926°
    // of longitude after dividing by cos 60° = 0.5.
    const double breite0 = s.Hochwertsh;
    s.Hochwertsh += std::cos(c) * d;
    const double dl = std::sin(c) * d / std::cos(breite0 * kGrad);
    if (std::isfinite(dl))
        s.Rechtswertsh += dl;
    // Close to a pole one second can span several turns of longitude.
    if (s.Rechtswertsh > 180.0 || s.Rechtswertsh < -180.0)
        s.Rechtswertsh = std::remainder(s.Rechtswertsh, 360.0);
    // Example: course 360 gives c = 2π. After the turn c is 3π, which wraps to π, a course of
    // 180°.
    if (s.Hochwertsh > 90.0 || s.Hochwertsh < -90.0) {
        s.Hochwertsh = s.Hochwertsh > 0 ? 89.999999 : -89.99999;
        c += M_PI;
        if (c > 2 * M_PI)
            c -= 2 * M_PI;
        if (gewendet)
            *gewendet = true;
    }
    return c;
}

// --- GPX replay -----------------------------------------------------------------

bool gpxAttribut(const QByteArray& zeile, const char* name, double& wert)
{
    const QByteArray muster = QByteArray(name) + '=';
    qsizetype i = 0;
    while ((i = zeile.indexOf(muster, i)) >= 0) {
        if (i > 0 && istBuchstabe(zeile[i - 1])) {
            i += muster.size();
            continue;
        }
        // From here on, the first match that is not part of a longer name decides. A missing quote
        // or a non-number returns false instead of searching on.
        qsizetype k = i + muster.size();
        if (k >= zeile.size())
            return false;
        const char quote = zeile[k];
        if (quote != '"' && quote != '\'')
            return false;
        const qsizetype ende = zeile.indexOf(quote, k + 1);
        if (ende < 0)
            return false;
        const QByteArray text = zeile.mid(k + 1, ende - k - 1);
        double v = 0;
        if (!platform::endlicheZahl(text, v))
            return false;
        wert = v;
        return true;
    }
    return false;
}

// Reads at most kZeilenlaenge bytes per call. The rest of a longer line comes with the next call
// and counts as a line of its own.
QByteArray GpxAbspieler::zeile()
{
    return m_datei.readLine(kZeilenlaenge);
}

bool GpxAbspieler::oeffne(const QString& pfad, QString* fehler)
{
    schliesse();
    const QString name = QFileInfo(pfad).fileName();
    m_datei.setFileName(pfad);
    if (!QFileInfo(pfad).isFile() || !m_datei.open(QIODevice::ReadOnly)) {
        if (fehler)
            *fehler = QString::fromUtf8("Die Datei %1 kann nicht geöffnet werden.").arg(name);
        m_datei.close();
        return false;
    }
    // A file without one usable track point is not replayed at all.
    Punkt p;
    Ergebnis e;
    // Points without a position are skipped. The loop ends at the first Punkt or at Ende.
    while ((e = naechster(p)) == Ergebnis::OhnePosition) {
    }
    if (e != Ergebnis::Punkt) {
        if (fehler)
            *fehler = QString::fromUtf8("Die Datei %1 enthält keine lesbaren Trackpunkte.").arg(name);
        m_datei.close();
        return false;
    }
    // Rewinds to the start, so the probed point is replayed as well.
    m_datei.seek(0);
    return true;
}

void GpxAbspieler::schliesse()
{
    if (m_datei.isOpen())
        m_datei.close();
}

GpxAbspieler::Ergebnis GpxAbspieler::naechster(Punkt& p)
{
    if (!m_datei.isOpen() || m_datei.atEnd())
        return Ergebnis::Ende;
    bool position = false;
    // mitKurs is reset on each call, so a course is never carried over from an earlier point.
    // breite and laenge are written only when a position is read.
    p.mitKurs = false;
    while (!m_datei.atEnd()) {
        const QByteArray z = zeile();
        if (z.contains("<trkpt")) {
            double b = 0, l = 0;
            position = gpxAttribut(z, "lat", b) && gpxAttribut(z, "lon", l) && platform::lageMoeglich(b, l);
            if (position) {
                p.breite = b;
                p.laenge = l;
            }
            // <trkpt lat=".." lon=".."/> is a whole point on its own.
            const QByteArray rest = z.trimmed();
            if (rest.endsWith("/>") && !rest.contains("</"))
                break;
        } else {
            const qsizetype k = z.indexOf("course=");
            if (k >= 0) {
                QByteArray text = z.mid(k + 7);
                const qsizetype blank = text.indexOf(' ');
                if (blank >= 0)
                    text.truncate(blank);
                double v = 0;
                if (platform::endlicheZahlMitEinheit(text, v) && platform::kursMoeglich(v)) {
                    p.mitKurs = true;
                    p.kursGrad = v;
                }
            }
        }
        // Any line containing "/trkpt" ends the point, including a trkpt line that closes itself
        // this way.
        if (z.contains("/trkpt"))
            break;
    }
    if (position)
        return Ergebnis::Punkt;
    // The closing lines after the last point are no point of their own.
    return m_datei.atEnd() ? Ergebnis::Ende : Ergebnis::OhnePosition;
}

} // namespace navigation
