#include "editors/anmeldung.h"

#include "editors/messform.h"
#include "editors/punkteform.h"
#include "editors/routeeform.h"
#include "editors/trackform.h"
#include "editors/videoform.h"
#include "editors/zeitform.h"
#include "mapview/ebene_punkte.h"
#include "project/begleitgpx.h"
#include "mapview/dienste.h"

#include <QLineEdit>
#include <QPushButton>

namespace editors {

void anmelden()
{
    TDienste& d = Dienste;
    d.messAnzeigen = [] {
        if (MessForm)
            MessForm->anzeigen();
    };
    d.messSetposition = [](double lat, double lon) {
        if (MessForm)
            MessForm->setposition(lat, lon);
    };
    d.messSetpolyline = [] {
        if (MessForm)
            MessForm->setpolyline();
    };
    d.messSetpolygon = [] {
        if (MessForm)
            MessForm->setpolygon();
    };
    d.messeintrag = [](Leinwand& c) {
        if (MessForm)
            MessForm->messeintrag(c);
    };
    d.messSichtbar = [] { return MessForm && MessForm->isVisible(); };
    d.punkteSetposition = [](double lat, double lon) {
        if (PunkteForm)
            PunkteForm->setposition(lat, lon);
    };
    d.routeeSetposition = [](double lat, double lon) {
        if (RouteeForm)
            RouteeForm->setposition(lat, lon);
    };
    d.zeichnetrack = [](int32_t index, int32_t& x, int32_t& y) {
        if (TrackForm)
            TrackForm->zeichnetrack(index, x, y);
    };
    d.punkteSichtbar = [] { return PunkteForm && PunkteForm->isVisible(); };
    d.punkteFokusName = [] {
        if (PunkteForm && PunkteForm->isVisible())
            PunkteForm->NameEdit->setFocus();
    };
    d.punkteGeopos = [](const QString& text) {
        if (PunkteForm)
            PunkteForm->GeoposEdit->setText(text);
    };

    // Video player: a click on a video of the map plays it; the redraw
    // draws the camera symbol while a video is loaded (Pause enabled).
    d.videoSpielt = [] { return VideoForm && VideoForm->PauseBitBtn->isEnabled(); };
    mapview::ebenen::playvideofile = [](const QString& datei, double start) {
        if (VideoForm)
            VideoForm->playvideofile(datei, start);
    };

    // The time-offset dialog as the photo and video importers ask it.
    project::Zeitdialog& z = project::zeitdialog();
    z.frage = [](double vorschlag, double& gpszeit) { return ZeitForm && ZeitForm->frage(vorschlag, gpszeit); };
    z.savefotogpx = [](const QString& p) { return ZeitForm && ZeitForm->savefotogpx(p); };
    z.savevideogpx = [](const QString& p) { return ZeitForm && ZeitForm->savevideogpx(p); };
    z.feinabstimmen = [] {
        if (ZeitForm)
            ZeitForm->feinabstimmen();
    };
}

} // namespace editors
