#include "project/osmdownload.h"

#include "coords/xmldatei.h"
#include "mapview/kartenzustand.h"
#include "platform/einstellungen.h"
#include "platform/httpholen.h"
#include "platform/ordner.h"
#include "platform/zahlen.h"
#include "project/hinweisform.h"
#include "project/meldung.h"
#include "project/projektform.h"

#include <QCoreApplication>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryFile>
#include <cstdio>
#include <algorithm>
#include <cmath>

namespace project {

namespace {

constexpr int Zeilengrenze = 90000;

// Lines of a probe answer, counted up to Zeilengrenze + 1.
int zeilen(const QString& pfad)
{
    QFile f(pfad);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    int n = 0;
    char puffer[4096];
    bool offen = false; // a line has begun and not ended yet
    while (n <= Zeilengrenze) {
        const qint64 k = f.read(puffer, sizeof puffer);
        if (k <= 0)
            break;
        for (qint64 i = 0; i < k && n <= Zeilengrenze; ++i) {
            offen = true;
            if (puffer[i] == '\n') {
                ++n;
                offen = false;
            }
        }
    }
    return offen ? n + 1 : n;
}

// Fetches `url` into a temporary file beside `ziel`; when the answer came
// whole with status 200 and `pruefe` accepts the file, it replaces `ziel` (a
// rename, so `ziel` is never left half-written and an earlier one stays as it
// was otherwise). The status, 0 when no usable answer came.
int holeNach(const QUrl& url, const platform::HttpGrenzen& hg, const QString& ziel, bool (*pruefe)(QIODevice&))
{
    QTemporaryFile tmp(ziel + QStringLiteral(".XXXXXX.part"));
    if (!tmp.open())
        return 0;
    const platform::HttpAntwort a = platform::httpHole(url, hg, &tmp, "Pelagor");
    const int code = a.zuGross || a.zeitAus ? 0 : a.status;
    if (code != 200)
        return code;
    if (!a.ok() || !tmp.flush())
        return 0; // broken off before its end
    if (pruefe && !pruefe(tmp))
        return 0;
    tmp.close();
    if (std::rename(QFile::encodeName(tmp.fileName()).constData(), QFile::encodeName(ziel).constData()) != 0)
        return 0;
    tmp.setAutoRemove(false);
    return 200;
}

// An answer of the map request must be OSM XML, and whole: its root element
// ends, "</osm>" is its last tag, as the converter requires of a source. An
// answer cut short never becomes the result file.
bool istGanzeOsm(QIODevice& d)
{
    if (!d.seek(0))
        return false;
    const QByteArray kopf = d.read(1024).trimmed();
    if (!(kopf.startsWith("<?xml") || kopf.startsWith("<osm")) || !kopf.contains("<osm"))
        return false;
    const std::optional<QByteArray> ende = coords::dokumentende(d, 4096);
    return ende && coords::endetMitEndtag(*ende, "osm");
}

} // namespace

QByteArray makeosmzahl(double x)
{
    return platform::strFixed(x, 1, 3);
}

QByteArray makeosmbreite(double b)
{
    return QByteArray(b < 0 ? "S" : "N") + QByteArray::number(platform::roundEven(std::fabs(b) * 1000));
}

QByteArray makeosmlaenge(double l)
{
    return QByteArray(l < 0 ? "W" : "E") + QByteArray::number(platform::roundEven(std::fabs(l) * 1000));
}

QString osmServer()
{
    QString s = platform::Einstellungen().readString(QStringLiteral("OsmServer"), QStringLiteral("overpass-api.de"))
                    .trimmed();
    if (!s.contains(QLatin1String("://")))
        s = QStringLiteral("https://") + s;
    while (s.endsWith('/'))
        s.chop(1);
    return s;
}

OsmDownloadGrenzen& osmDownloadGrenzen()
{
    static OsmDownloadGrenzen g;
    return g;
}

int getosmdaten(double breite, double laenge, double d, QString* ergebnisdatei)
{
    const OsmDownloadGrenzen& g = osmDownloadGrenzen();
    const QString server = osmServer();
    const QString ordner = platform::ordner().Benutzerordner;
    const QString ziel = ordner + QString::fromLatin1(makeosmbreite(breite) + makeosmlaenge(laenge)) + ".osm";
    if (ergebnisdatei)
        *ergebnisdatei = ziel;
    auto box = [&](QByteArray& s, QByteArray& w, QByteArray& n, QByteArray& e) {
        s = makeosmzahl(breite - d);
        n = makeosmzahl(breite + d);
        w = makeosmzahl(laenge - 2 * d);
        e = makeosmzahl(laenge + 2 * d);
    };
    int code = 0;
    int anzahl = -1;
    int runde = 0;
    do {
        anzahl = -1;
        QByteArray s, w, n, e;
        box(s, w, n, e);
        const QUrl url(server + "/api/interpreter?data=(node(" + s + "," + w + "," + n + "," + e + ");" +
                           ");out%20ids;",
                       QUrl::StrictMode);
        platform::HttpGrenzen hg;
        hg.maxBytes = g.probeMaxBytes;
        hg.verbindenMs = g.verbindenMs;
        hg.gesamtMs = g.probeMs;
        const QString probe = ordner + QStringLiteral("Temp.osm");
        code = holeNach(url, hg, probe, nullptr);
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        if (code == 200)
            anzahl = zeilen(probe);
        if (anzahl >= Zeilengrenze)
            d *= 0.6666;
        if (++runde >= g.maxRunden && anzahl >= Zeilengrenze)
            return 0; // still too much data in a box of a few metres
    } while (anzahl >= Zeilengrenze);

    if (anzahl > 0) {
        QByteArray s, w, n, e;
        box(s, w, n, e);
        const QUrl url(server + "/api/map?bbox=" + w + "," + s + "," + e + "," + n, QUrl::StrictMode);
        platform::HttpGrenzen hg;
        hg.maxBytes = g.karteMaxBytes;
        hg.verbindenMs = g.verbindenMs;
        hg.gesamtMs = g.karteMs;
        code = holeNach(url, hg, ziel, istGanzeOsm);
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    return code;
}

} // namespace project

void TProjektForm::downloadosm()
{
    project::hinweisZeigen(QStringLiteral("OSM-Download"));
    QString datei;
    const int code = project::getosmdaten(Karte.Hochwert, Karte.Rechtswert, 0.1, &datei);
    if (code != 200) {
        project::meldung(QStringLiteral("Dowmloadfehler"));
    } else {
        adddaten(datei);
        saveproj();
    }
    karteNeuzeichnen();
    project::hinweisVerbergen();
}
