#include "project/ebene_bilder.h"

#include "mapview/ebene_gemeinsam.h"
#include "mapview/einstellungen.h"
#include "mapview/kartenzustand.h"
#include "platform/canvas.h"
#include "platform/lagepruefung.h"
#include "project/datensaetze.h"

#include <QImageReader>

void zeichnebilder(platform::Canvas& c, int32_t ebene)
{
    if (ebene < 1 || ebene > 3)
        return;
    const auto saetze = project::leseObjektDatei(project::arbeitsdatei(project::bildrahmenDat(ebene)));
    const double nenner = Karte.Masstabnenner;
    for (const TObjektSatz& s : saetze) {
        // The cheap tests first: scale range, then the frame against the picture.
        if (!(double(s.MinNenner) <= nenner && nenner <= double(s.MaxNenner)))
            continue;
        // A frame past the date line (a world file's 200° for 160° W, a frame
        // moved across 180°) names the same place as 360° further west or
        // east, and the map does not wrap: the frame is drawn at the copy
        // whose middle lies nearest the view's centre, so that a picture by
        // the date line shows next to it whichever side the view is on.
        const double mitte = (s.Laenge + s.Ost) / 2;
        const double versatz = platform::laengeBei(mitte, Karte.Rechtswert) - mitte;
        int32_t x1, y1, x2, y2;
        geotopixel(s.Nord, s.Laenge + versatz, x1, y1);
        geotopixel(s.Breite, s.Ost + versatz, x2, y2);
        if (y1 == y2)
            continue;
        if (x1 >= Karte.KartenXMax - 5 || x2 <= 5 || y1 >= Karte.KartenYMax - 5 || y2 <= 5)
            continue;
        const QString pfad = mapview::ebenen::pfadAusSatz(s.Datei);
        if (!mapview::ebenen::dateiDa(pfad))
            continue;
        // One picture in memory at a time; one that does not decode is skipped.
        QImageReader leser(pfad);
        const QImage bild = leser.read();
        if (bild.isNull())
            continue;
        c.stretchDraw(platform::Rect(x1, y1, x2, y2), bild, Einst.Transparent != 0, platform::clBlack);
    }
}
