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
//
// The chart cache (Catalog.dat and the cell folders) and the OSM cache of the
// data folder are drawn as in the program. The last line printed names the
// picture's corners and projection, so that it can be checked against
// positions from other tools:
//   corners N <lat> W <lon> S <lat> E <lon> projection <0|1|2> <name> scale 1:<n> size <w>x<h>
// N/W is the top-left pixel, S/E the bottom-right one (degrees, WGS84).
#include "enc/encverbindung.h"
#include "mapview/dienste.h"
#include "mapview/ebene_anmeldung.h"
#include "mapview/einstellungen.h"
#include "mapview/kartenzustand.h"
#include "mapview/zeichnekarte.h"
#include "osm/osmzeichnen.h"
#include "platform/canvas.h"
#include "platform/ordner.h"
#include "platform/zahlen.h"
#include "project/ebene_anmeldung.h"

#include <QApplication>
#include <QImage>
#include <cstdio>
#include "tools/aufruf.h"

namespace {
const char* const kBenutzung =
    "usage: kartenbild AUSGABE.png BREITE LAENGE MASSTAB [-s BxH] [-p N] [-b] [-t] [-u] [-k] [-e N] [-d N] [-n] [-L]"
    " [-T] [-O]\n"
    "  draws the map at a position and scale step into a picture\n";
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
        }
    }
    Karte.KartenXMax = breite - 1;
    Karte.KartenYMax = hoehe - 1;
    Karte.KartenMitteX = breite / 2;
    Karte.KartenMitteY = hoehe / 2;
    mapview::ebenenAnmelden();
    project::ebenenAnmelden();
    enc::verbindeZeichnen();
    osm::verbindeZeichnen();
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
