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
#include "mapview/ebene_anmeldung.h"
#include "mapview/einstellungen.h"
#include "mapview/kartenzustand.h"
#include "mapview/zeichnekarte.h"
#include "platform/canvas.h"
#include "platform/ordner.h"
#include "platform/zahlen.h"

#include <QApplication>
#include <QImage>
#include <cstdio>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName("Halvorix");
    QCoreApplication::setApplicationName("Pelagor");
    const QStringList a = app.arguments();
    if (a.size() < 5) {
        std::fprintf(stderr, "kartenbild AUSGABE.png BREITE LAENGE MASSTAB [-s BxH] [-p N] [-b] [-t] [-u] [-k]\n");
        return 2;
    }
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
    Einst.S57Cat = 0;
    Ebenen.OsmVorhanden = 0;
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
        }
    }
    Karte.KartenXMax = breite - 1;
    Karte.KartenYMax = hoehe - 1;
    Karte.KartenMitteX = breite / 2;
    Karte.KartenMitteY = hoehe / 2;
    mapview::ebenenAnmelden();
    QImage bild(breite, hoehe, QImage::Format_RGB32);
    platform::Canvas c(bild);
    zeichnekarte(c);
    if (!bild.save(a[1], "PNG")) {
        std::fprintf(stderr, "kartenbild: cannot write %s\n", qPrintable(a[1]));
        return 1;
    }
    return 0;
}
