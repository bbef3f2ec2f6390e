// Draws the map of the working files in the data folder into a PNG picture,
// the way a full redraw draws it, with the layer switches given on the
// command line (for looking at the layers without the program's window).
//
//   kartenbild AUSGABE.png BREITE LAENGE MASSTAB [optionen]
//     -s BxH      picture size (default 1920x1080)
//     -p N        projection 0 Mercator, 1 equirectangular (default 0)
//     -b          labels: names and times (first line)
//     -t          labels: texts (second line)
//     -u          UTM/MGRS grid
//     -k          small symbols
//     -e N        chart display category 0..4 (default 3; 0 draws no chart)
//     -d N        safety depth in metres (default 10; 0 none)
//     -n          night colours
//     -L          chart lights off
//     -T          chart texts off
//     -O          OSM layers off
//     -P PROJEKT  loads the project file first, as the program's project
//                 window does (imports into the working files and caches of
//                 the data folder); the view of the command line then holds
//     -H DATEI N  writes the hover hint and the click answer of every N-th
//                 pixel (in both directions) into DATEI, one line a pixel
//                 that answers anything:
//                   <x> <y> H <hint> | R <register chain> | E <chart chain> | O <OSM chain>
//
// The chart cache (Catalog.dat and the cell folders) and the OSM cache of the
// data folder are drawn as in the program. The last line printed names the
// picture's corners and projection, so that it can be checked against
// positions from other tools:
//   corners N <lat> W <lon> S <lat> E <lon> projection <0|1|2> <name> scale 1:<n> size <w>x<h>
// N/W is the top-left pixel, S/E the bottom-right one (degrees, WGS84).
#include "enc/enczeichnen.h"
#include "app/anmeldung.h"
#include "mapview/dienste.h"
#include "mapview/ebene.h"
#include "mapview/einstellungen.h"
#include "mapview/kartenform.h"
#include "mapview/kartenzustand.h"
#include "mapview/zeichnekarte.h"
#include "mapview/objektregister.h"
#include "osm/osmtreffer.h"
#include "platform/canvas.h"
#include "platform/ordner.h"
#include "platform/zahlen.h"
#include "project/projektform.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <cstdio>
#include <cstring>
#include <set>
#include "tools/aufruf.h"

namespace {
const char* const kBenutzung =
    "usage: kartenbild AUSGABE.png BREITE LAENGE MASSTAB [-s BxH] [-p N] [-b] [-t] [-u] [-k] [-e N] [-d N] [-n] [-L]"
    " [-T] [-O]"
    " [-P PROJEKT] [-H DATEI N]\n"
    "  draws the map at a position and scale step into a picture\n";

// A number of the register's position lines (1-based column, width).
int spalte(const QString& zeile, int von, int laenge)
{
    int code = 0;
    const QByteArray t = zeile.mid(von - 1, laenge).toLatin1();
    const int v = platform::valInt(t, &code);
    return !t.isEmpty() && code == 0 ? v : -1;
}

// What the layer of that name has at a pixel for a click (0 nothing).
int32_t treffer(const char* name, int x, int y)
{
    for (const auto& e : mapview::kartenebenen().alle())
        if (std::strcmp(e->name(), name) == 0)
            return e->treffer(x, y);
    return 0;
}

// What the map window answers at a pixel: the hover hint (the map's own
// objects first, then the chart, OSM and the elevation colour) and the
// chains a click walks (the register's position lines, the chart records
// as cell/record, the OSM attribute records). Empty when nothing answers.
QString antwort(const QImage& bild, int x, int y)
{
    const QString hinweis = mapview::hinweisAn(x, y, bild);
    QString register_;
    int32_t n = Objektregister.zelle(x, y);
    for (int schritt = 0; n > 0 && n < Objektregister.PositListBox.size() && schritt < 10; ++schritt) {
        const QString zeile = Objektregister.PositListBox.at(n);
        register_ += QString::number(n) + ':' + zeile + ';';
        n = zeile.size() >= 4 ? spalte(zeile, 10, 6) : -1;
    }
    QString karte;
    int32_t e = treffer("Seekarte", x, y);
    if (e > 0) {
        karte = QString::number(e);
        std::set<int32_t> gesehen;
        while (e > 0 && gesehen.insert(e).second) {
            int32_t zelle = 0, satz = 0;
            e = encgetsatz(e, zelle, satz);
            karte += ' ' + QFileInfo(encgetdatei(zelle)).fileName() + '/' + QString::number(satz);
        }
    }
    QString osmKette;
    int32_t o = treffer("OSM", x, y);
    if (o > 0) {
        osmKette = QString::number(o);
        std::set<int32_t> gesehen;
        while (o != 0 && gesehen.insert(o).second) {
            int32_t satz = 0, vorher = 0;
            osm::osmgetsatz(o, satz, vorher);
            osmKette += ' ' + QString::number(satz);
            o = vorher;
        }
    }
    if (hinweis.isEmpty() && register_.isEmpty() && karte.isEmpty() && osmKette.isEmpty())
        return {};
    return QStringLiteral("%1 %2 H %3 | R %4 | E %5 | O %6").arg(x).arg(y).arg(hinweis, register_, karte, osmKette);
}

bool schreibeAntworten(const QString& datei, int schritt, const QImage& bild)
{
    QFile f(datei);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    for (int y = 0; y < bild.height(); y += schritt)
        for (int x = 0; x < bild.width(); x += schritt) {
            const QString a = antwort(bild, x, y);
            if (!a.isEmpty())
                f.write(a.toUtf8() + '\n');
        }
    return f.error() == QFileDevice::NoError;
}
}

int main(int argc, char** argv)
{
    if (werkzeug::hilfeGefragt(argc, argv))
        return werkzeug::hilfe(kBenutzung);
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName("Halvorix");
    QCoreApplication::setApplicationName("Pelagor");
    const QStringList a = app.arguments();
    if (a.size() < 5)
        return werkzeug::falscherAufruf(kBenutzung);
    platform::initOrdner();
    setzestandardeinstellungen();
    int breite = 1920, hoehe = 1080;
    bool ok1 = false, ok2 = false, ok3 = false;
    Karte.Hochwert = platform::toDouble(a[2], &ok1);
    Karte.Rechtswert = platform::toDouble(a[3], &ok2);
    Karte.Masstab = klemmeMasstab(a[4].toInt(&ok3));
    if (!ok1 || !ok2 || !ok3) {
        std::fprintf(stderr, "kartenbild: latitude, longitude and scale step must be numbers\n");
        return 2;
    }
    Karte.Projektion = 0;
    Einst.GrSymbole = 1;
    Einst.Grad = 1;
    Einst.Utmgrid = 0;
    Einst.S57Cat = 3;
    Einst.Savedepth = 10;
    bool nacht = false, lichter = true, texte = true, osm = true;
    QString projekt, antwortDatei;
    int antwortSchritt = 0;
    for (int i = 5; i < a.size(); ++i) {
        if (a[i] == "-s" && i + 1 < a.size()) {
            const QStringList t = a[++i].split('x');
            if (t.size() == 2) {
                breite = std::clamp(t[0].toInt(), 64, 8000);
                hoehe = std::clamp(t[1].toInt(), 64, 6000);
            }
        } else if (a[i] == "-p" && i + 1 < a.size()) {
            Karte.Projektion = klemmeProjektion(a[++i].toInt());
        } else if (a[i] == "-b") {
            Ebenen.Beschriftung1 = 1;
        } else if (a[i] == "-t") {
            Ebenen.Beschriftung2 = 1;
        } else if (a[i] == "-u") {
            Einst.Utmgrid = 1;
        } else if (a[i] == "-k") {
            Einst.GrSymbole = 0;
        } else if (a[i] == "-e" && i + 1 < a.size()) {
            Einst.S57Cat = std::clamp(a[++i].toInt(), 0, 4);
        } else if (a[i] == "-d" && i + 1 < a.size()) {
            Einst.Savedepth = std::clamp(a[++i].toInt(), 0, 999);
        } else if (a[i] == "-n") {
            nacht = true;
        } else if (a[i] == "-L") {
            lichter = false;
        } else if (a[i] == "-T") {
            texte = false;
        } else if (a[i] == "-O") {
            osm = false;
        } else if (a[i] == "-P" && i + 1 < a.size()) {
            projekt = a[++i];
        } else if (a[i] == "-H" && i + 2 < a.size()) {
            antwortDatei = a[++i];
            antwortSchritt = std::clamp(a[++i].toInt(), 1, 1000);
        }
    }
    Karte.KartenXMax = breite - 1;
    Karte.KartenYMax = hoehe - 1;
    Karte.KartenMitteX = breite / 2;
    Karte.KartenMitteY = hoehe / 2;
    app::subsystemeAnmelden();
    if (!projekt.isEmpty()) {
        const double lat = Karte.Hochwert, lon = Karte.Rechtswert;
        const int masstab = Karte.Masstab, projektion = Karte.Projektion;
        const QFileInfo fi(projekt);
        Einst.Projekt = fi.absoluteFilePath();
        platform::ordner().Projektordner = platform::mitSchraegstrich(fi.absolutePath());
        // the loading writes the program's caches: what killed runs left in
        // them goes first, as at the program's start (both wait for a cache
        // that another process writes, and say so)
        werkzeug::wartenSagen("kartenbild");
        platform::loescheVerwaisteTemporaere();
        TProjektForm form;
        form.loaddaten();
        Karte.Hochwert = lat;
        Karte.Rechtswert = lon;
        Karte.Masstab = masstab;
        Karte.Projektion = projektion;
    }
    Ebenen.OsmVorhanden = osm ? 1 : 0;
    for (int i = 1; i < 160; ++i) Ebenen.OsmKategorieAn[i] = osm ? 1 : 0;
    Dienste.encsetzellfilter(true, true, true, true, true, true, true);
    Dienste.encsetfarben(!nacht);
    Dienste.encsetlicht(lichter);
    Dienste.encsettext(texte);
    if (nacht) {
        Farben.Hintergrundfarbe = platform::clBlack;
        Farben.Vordergrundfarbe = platform::rgbToTColor(128, 128, 128);
    }
    QImage bild(breite, hoehe, QImage::Format_RGB32);
    platform::Canvas c(bild);
    zeichnekarte(c);
    if (!bild.save(a[1], "PNG")) {
        std::fprintf(stderr, "kartenbild: %s\n", qPrintable(werkzeug::nichtGeschrieben(a[1])));
        return 1;
    }
    if (!antwortDatei.isEmpty() && !schreibeAntworten(antwortDatei, antwortSchritt, bild)) {
        std::fprintf(stderr, "kartenbild: cannot write %s\n", qPrintable(antwortDatei));
        return 1;
    }
    double latN = 0, lonW = 0, latS = 0, lonE = 0;
    pixeltogeo(0, 0, latN, lonW);
    pixeltogeo(breite - 1, hoehe - 1, latS, lonE);
    static const char* const namen[] = {"mercator", "equirectangular-centre", "equirectangular-fixed"};
    const QString zeile = QStringLiteral("corners N %1 W %2 S %3 E %4 projection %5 %6 scale 1:%7 size %8x%9")
                              .arg(QString::number(latN, 'f', 7), QString::number(lonW, 'f', 7),
                                   QString::number(latS, 'f', 7), QString::number(lonE, 'f', 7))
                              .arg(Karte.Projektion)
                              .arg(QLatin1String(namen[std::clamp(Karte.Projektion, 0, 2)]))
                              .arg(QString::number(Karte.Masstabnenner, 'f', 0))
                              .arg(breite)
                              .arg(hoehe);
    std::printf("%s\n", qPrintable(zeile));
    return 0;
}
