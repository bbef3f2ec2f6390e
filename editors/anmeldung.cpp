/*
 * Connects the map window to the editor windows. It fills entries of the Dienste service table,
 * registers map layers drawn by the measure and video windows, subscribes to map clicks and keys
 * for the pick cursors, installs the 'T' object drawer for tracks, and sets the hooks of the
 * time-offset dialog. The callbacks look up the forms through their global pointers when they run,
 * not when they are registered. The forms may therefore be created later, and a form that does not
 * exist makes its callback do nothing or answer false.
 */
#include "editors/anmeldung.h"

#include "editors/bildform.h"
#include "editors/messform.h"
#include "editors/punkteform.h"
#include "editors/routeaform.h"
#include "editors/routeeform.h"
#include "editors/trackform.h"
#include "editors/videoform.h"
#include "editors/zeitform.h"
#include "mapview/dienste.h"
#include "mapview/ebene.h"
#include "mapview/ebene_video.h"
#include "mapview/kartenform.h"
#include "mapview/meldungen.h"
#include "mapview/objektregister.h"
#include "project/begleitgpx.h"
#include "project/ebene_punkte.h"
#include "platform/tastatur.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVariant>

namespace editors {

namespace {
// The text of a control of `form` (a line edit's or a combo box's).
QString steuerText(QWidget* form, const char* name)
{
    // The control is found by object name among all descendants of the form, so a control with
    // another name yields an empty text.
    QObject* o = form->findChild<QObject*>(QString::fromLatin1(name));
    if (!o)
        return {};
    // A line edit has a "text" property and a combo box does not, so for a combo box the invalid
    // variant falls through to "currentText". With neither property the result is an empty string.
    QVariant v = o->property("text");
    if (!v.isValid())
        v = o->property("currentText");
    return v.toString();
}
} // namespace

void anmelden()
{
    TDienste& d = Dienste;
    d.messAnzeigen = [] {
        if (MessForm)
            MessForm->anzeigen();
    };
    // The measured legs, drawn while the measure window is shown.
    mapview::kartenebenen().registriere(std::make_shared<mapview::Ebene>(
        "Messung", std::vector<mapview::Durchgang>{{"mess", mapview::Platz::Messung,
                                                    [] { return MessForm && MessForm->isVisible(); },
                                                    [](Leinwand& c) {
                                                        if (MessForm)
                                                            MessForm->messeintrag(c);
                                                    }}}));
    // The pick cursors of the waypoint, route and measure windows: a click
    // on the map gives them the position, Escape and Enter end an entry.
    using mapview::Meldung;
    // A map click goes only to the editor whose pick cursor the map had. With any other cursor, or
    // when that editor does not exist, the click is dropped.
    mapview::abonniere<Meldung::Kartenwahl>("editors: pick cursors", [](const mapview::Kartenpunkt& p) {
        if (p.cursor == crPunkt && PunkteForm)
            PunkteForm->setposition(p.lat, p.lon);
        else if (p.cursor == crRoute && RouteeForm)
            RouteeForm->setposition(p.lat, p.lon);
        else if (p.cursor == crMess && MessForm)
            MessForm->setposition(p.lat, p.lon);
    });
    // Escape with the waypoint cursor brings the waypoint editor forward only while it is visible.
    // With the measure cursor, Escape calls setpolyline and Return or Enter calls setpolygon.
    // Every other key is ignored.
    mapview::abonniere<Meldung::Kartentaste>("editors: pick cursors", [](const mapview::Tastendruck& k) {
        if (k.taste == Qt::Key_Escape) {
            if (k.cursor == crPunkt && PunkteForm && PunkteForm->isVisible()) {
                // The key came to the map: the editor becomes the active
                // window, so that the name typed next lands in its field.
                PunkteForm->raise();
                PunkteForm->activateWindow();
                platform::fokusMitAuswahl(PunkteForm->NameEdit);
            }
            else if (k.cursor == crMess && MessForm)
                MessForm->setpolyline();
        } else if ((k.taste == Qt::Key_Return || k.taste == Qt::Key_Enter) && k.cursor == crMess && MessForm) {
            MessForm->setpolygon();
        }
    });
    // The drawer for objects of kind 'T' ignores its two middle arguments and lets the track
    // window set x and y. Without a track window, x and y keep the values the caller passed.
    objektanzeigen()['T'] = [](int32_t index, int32_t, int32_t, int32_t& x, int32_t& y) {
        if (TrackForm)
            TrackForm->zeichnetrack(index, x, y);
    };
    d.punkteGeopos = [](const QString& text) {
        if (PunkteForm)
            PunkteForm->GeoposEdit->setText(text);
    };
    d.zeigetextbild = [](const QString& datei, const QString& name, const QString& notiz, const QString& titel,
                         double lat, double lon, double zeit) {
        if (BildForm)
            BildForm->zeichnetextbild(datei, name, notiz, titel, lat, lon, zeit);
    };
    d.videoSichtbar = [] { return VideoForm && VideoForm->isVisible(); };
    // The out-parameters are set only when the editor is visible, and only then is the answer
    // true. art is 0 when the type combo box is missing, otherwise its index plus one, so the
    // first entry gives 1. A missing text control gives an empty string.
    d.editpunkt = [](int& art, QString& geopos, QString& name, QString& beschreibung) {
        if (!PunkteForm || !PunkteForm->isVisible())
            return false;
        art = 0;
        if (QObject* typ = PunkteForm->findChild<QObject*>(QStringLiteral("TypComboBox")))
            art = typ->property("currentIndex").toInt() + 1;
        geopos = steuerText(PunkteForm, "GeoposEdit");
        name = steuerText(PunkteForm, "NameEdit");
        beschreibung = steuerText(PunkteForm, "DescEdit");
        return true;
    };
    // The rows are appended to zeilen, which is not cleared here. gewaehlt is the list's current
    // row, which is -1 when no row is current. A missing list answers false and leaves both
    // untouched.
    d.editroute = [](QStringList& zeilen, int& gewaehlt) {
        if (!RouteeForm || !RouteeForm->isVisible())
            return false;
        auto* liste = RouteeForm->findChild<QListWidget*>(QStringLiteral("PunkteListBox"));
        if (!liste)
            return false;
        for (int i = 0; i < liste->count(); ++i)
            zeilen.append(liste->item(i)->text());
        gewaehlt = liste->currentRow();
        return true;
    };
    // true means the list was handed to the route window; false means there is no route window.
    d.zeigeliste = [](const QString& titel, const QStringList& zeilen, int gewaehlt) {
        if (!RouteAForm)
            return false;
        RouteAForm->zeigeListe(titel, zeilen, gewaehlt);
        return true;
    };

    // Video player: a click on a video of the map plays it; the redraw
    // draws the camera symbol while a video is loaded (Pause enabled).
    mapview::kartenebenen().registriere(std::make_shared<mapview::Ebene>(
        "Videosymbol", std::vector<mapview::Durchgang>{
                           {"vergissvideosymbol", mapview::Platz::Vergessen, nullptr,
                            [](Leinwand&) { ::vergissVideosymbol(); }},
                           {"videosymbol", mapview::Platz::Videosymbol,
                            [] { return VideoForm && VideoForm->PauseBitBtn->isEnabled(); },
                            [](Leinwand& c) { ::zeichnevideo(c); }},
                       }));
    // Set through the global Dienste, the same table as d above. Without a video window the
    // request is dropped.
    Dienste.playvideofile = [](const QString& datei, double start) {
        if (VideoForm)
            VideoForm->playvideofile(datei, start);
    };

    // The time-offset dialog as the photo and video importers ask it.
    project::Zeitdialog& z = project::zeitdialog();
    // Each hook answers false, or does nothing, without calling the time window when it does not
    // exist.
    z.frage = [](double vorschlag, double& gpszeit) { return ZeitForm && ZeitForm->frage(vorschlag, gpszeit); };
    z.savefotogpx = [](const QString& p) { return ZeitForm && ZeitForm->savefotogpx(p); };
    z.savevideogpx = [](const QString& p) { return ZeitForm && ZeitForm->savevideogpx(p); };
    z.feinabstimmen = [] {
        if (ZeitForm)
            ZeitForm->feinabstimmen();
    };
}

} // namespace editors
