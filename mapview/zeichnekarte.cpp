#include "mapview/zeichnekarte.h"

#include "mapview/einstellungen.h"
#include "mapview/fensterregister.h"
#include "mapview/kartenform.h"
#include "mapview/kartenzustand.h"
#include "mapview/objektregister.h"
#include "mapview/schiffzustand.h"
#include "platform/canvas.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCursor>
#include <cmath>
#include <cstring>

double Gradschritt = 1;
double Breitengrenze = 85.1;

namespace mapview {

namespace {
bool sanduhrAn = false;
}

int32_t naechsterNeuzeichnenAbstand(bool aisEin, bool wetterEin, int32_t masstab)
{
    if (aisEin) {
        if (masstab <= 7)
            return 300;
        if (masstab <= 13)
            return 120;
        if (masstab <= 19)
            return 60;
        if (masstab <= 25)
            return 30;
        if (masstab <= 32)
            return 10;
        return 60;
    }
    return wetterEin ? 300 : 3600;
}

void zeigeSanduhr()
{
    if (sanduhrAn || !qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    sanduhrAn = true;
}

void endeSanduhr()
{
    if (!sanduhrAn)
        return;
    QApplication::restoreOverrideCursor();
    sanduhrAn = false;
}

} // namespace mapview

namespace {

using platform::BrushStyle;
using platform::PenMode;
using platform::PenStyle;

void schrift(Leinwand& c)
{
    c.font().name = QStringLiteral("Arial");
    c.font().size = 8;
    c.font().color = Farben.ClGrad;
    c.font().bold = c.font().italic = c.font().underline = c.font().strikeOut = false;
    c.font().orientation = 0;
}

void stift(Leinwand& c)
{
    c.pen().mode = PenMode::Copy;
    c.pen().style = PenStyle::Solid;
    c.pen().width = 1;
}

bool encKategorie() { return Einst.S57Cat > 0 && Einst.S57Cat < 4; }

// The set-up before the graticule and again before the line layers.
void linienEinrichtung(Leinwand& c)
{
    stift(c);
    c.pen().color = Farben.ClGrad;
    c.brush().color = Farben.Hintergrundfarbe;
    c.brush().style = BrushStyle::Clear;
    schrift(c);
}

QWidget* hauptKind(const char* name)
{
    return mapview::hauptfensterKind(QString::fromLatin1(name));
}

} // namespace

void zeichnekarte(Leinwand& c)
{
    const bool bildschirm = Karte.Exportmodus == 0;
    TDienste& d = Dienste;

    // --- Prologue ---
    const int w = Karte.KartenXMax + 1, h = Karte.KartenYMax + 1;
    const bool updateLief = d.updateTimerLaeuft();
    d.setUpdateTimer(false);
    if (!Ebenen.OhneSanduhr)
        mapview::zeigeSanduhr();
    if (auto* box = qobject_cast<QAbstractButton*>(hauptKind("OSMCheckBox"))) {
        // Set while disabled, so that its click handler does not redraw.
        const bool an = box->isEnabled();
        box->setEnabled(false);
        box->setChecked(Ebenen.OsmVorhanden != 0);
        box->setEnabled(an);
    }
    {
        QWidget* baum = hauptKind("FilterTreeView");
        if (baum)
            baum->setEnabled(false);
        d.filterset();
        if (baum)
            baum->setEnabled(true);
    }
    Karte.Drehwinkel = Karte.KursOben ? Schiff.SchiffKurs : 0;
    d.osmres();
    d.encres();
    if (KartenForm)
        KartenForm->setWindowTitle(Einst.Projekt);
    Maus.TrefferRingX = -99;
    Maus.TrefferRingY = -99;
    for (const auto& vergiss : d.vergissUeberlagerungen)
        vergiss();
    Maus.ZoomboxAktiv = 0;
    Maus.GummibandPunkte.Gezeichnet1 = 0;
    Maus.GummibandPunkte.Gezeichnet2 = 0;
    Maus.MessLinieAktiv = 0;
    Maus.MessSchlusslinie = 0;
    Maus.LinksGedrueckt = 0;
    Maus.RechtsGedrueckt = 0;
    if (KartenForm)
        KartenForm->versteckeHinweis();
    if (Karte.Masstab < 1) {
        Karte.Hochwert = 0;
        Karte.Rechtswert = 0;
    }
    setprojektion();
    Breitengrenze = Karte.Projektion == 0 ? 85.1 : 90.1;
    Gradschritt = Masstabtabelle[klemmeMasstab(Karte.Masstab)].Gradnetz;
    if (std::fabs(Karte.Hochwert) > 50)
        Gradschritt *= 2;
    if (KartenForm && KartenForm->kartenCursor() == crRoute) {
        auto& g = Maus.GummibandPunkte;
        geotopixel(g.Hochwert1, g.Rechtswert1, g.X1, g.Y1);
        geotopixel(g.Hochwert2, g.Rechtswert2, g.X2, g.Y2);
        g.MausX = g.X1;
        g.MausY = g.Y1;
        g.Gezeichnet1 = g.Gezeichnet2 = 0;
    }
    // The export keeps the screen's registry: hover and click go on finding
    // what the screen shows.
    if (bildschirm) {
        Objektregister.leeren();
        std::memset(Maus.Videosymbolliste, 0, sizeof(Maus.Videosymbolliste));
        Maus.Videosymbolzahl = 0;
    }
    if (KartenForm && bildschirm)
        KartenForm->SymbolTimer->stop();

    stift(c);
    c.pen().color = platform::clBlack;
    c.brush().style = BrushStyle::Solid;
    c.brush().color = Farben.Hintergrundfarbe;
    schrift(c);
    c.rectangle(0, 0, w, h);
    d.osmclean();

    // --- Layers ---
    const auto& e = Ebenen;
    if (e.OsmVorhanden) {
        d.osmmakecat();
        d.osmwassereintrag(c);
    }
    d.encmakecat();
    if (encKategorie()) {
        if (Einst.Hafenwassertiefe && e.Bild2Ein)
            d.encbasiseintraghafen(c, Einst.S57Cat);
        else
            d.encbasiseintrag(c, Einst.S57Cat);
    }
    stift(c);
    schrift(c);
    if (e.Bild1Ein && !Karte.KursOben)
        d.zeichnebilder(c, 1);
    if (e.Bild2Ein && !Karte.KursOben)
        d.zeichnebilder(c, 2);
    if (e.Bild3Ein && !Karte.KursOben)
        d.zeichnebilder(c, 3);
    if (Einst.Hafenwassertiefe && e.Bild2Ein && encKategorie())
        d.encflaechen1eintrag(c, Einst.S57Cat);
    if (e.Bild3Ein && std::fabs(Karte.Hochwert) < 80)
        d.zeichnebilder(c, 3);
    if (encKategorie())
        d.encflaechen3eintrag(c, Einst.S57Cat);
    if (e.OsmVorhanden)
        d.osmareaseintrag(c);
    linienEinrichtung(c);
    if (Einst.Grad && !Karte.KursOben)
        d.zeichnegradnetz(c, Breitengrenze, Gradschritt);
    if (Einst.Utmgrid && !Karte.KursOben)
        d.zeichneutmgitter(c);
    linienEinrichtung(c);
    if (encKategorie())
        d.enclinieneintrag(c, Einst.S57Cat);
    if (e.OsmVorhanden)
        d.osmlinieneintrag(c);
    if (e.RouteEin)
        d.zeichneroute(c);
    d.zeichnetracks(c);
    d.zeichnespur(c);
    d.zeichneeditroute(c);
    if (e.OsmVorhanden)
        d.osmpunkteeintrag(c);
    // The frames walk whatever list the catalogue pass left (empty without OSM).
    if (e.RahmenEin)
        d.osmrahmeneintrag(c);
    if (e.StromEin)
        d.zeichnestrom(c);
    if (e.WindEin)
        d.zeichnewind(c);
    if (encKategorie())
        d.encpunkteeintrag(c, Einst.S57Cat);
    else if (Einst.S57Cat == 4)
        d.enctiefeneintrag(c);
    if (e.PoiEin)
        d.zeichnepoi(c);
    if (e.InfoEin)
        d.zeichneinfo(c);
    if (e.FotoEin)
        d.zeichnefoto(c);
    if (e.VideoEin)
        d.zeichnevideopunkte(c);
    d.zeichneeditpunkt(c);
    if (e.WetterEin)
        d.zeichnewetter(c);
    if (e.AisEin)
        d.zeichneaisziele(c);
    if (e.MarkeSichtbar) {
        // The search and centre mark: a circle and a cross.
        stift(c);
        c.pen().color = platform::clBlack;
        c.brush().style = BrushStyle::Clear;
        int32_t x, y;
        geotopixel(e.MarkeHochwert, e.MarkeRechtswert, x, y);
        c.ellipse(x - 10, y - 10, x + 11, y + 11);
        c.moveTo(x - 20, y);
        c.lineTo(x + 21, y);
        c.moveTo(x, y - 20);
        c.lineTo(x, y + 21);
    }
    if (d.zielAnzeigen())
        d.zeichneziel(c);
    stift(c);
    c.pen().color = Farben.Vordergrundfarbe;
    c.brush().style = BrushStyle::Solid;
    c.brush().color = Farben.Hintergrundfarbe;
    schrift(c);
    if (Einst.Grad && !Karte.KursOben)
        d.zeichnekartenrand(c, Breitengrenze, Gradschritt);
    if (d.messSichtbar())
        d.messeintrag(c);

    // --- Epilogue ---
    c.brush().style = BrushStyle::Clear;
    if (bildschirm) {
        if (KartenForm)
            KartenForm->KartenImage->update();
        if (Einst.Com > 0)
            d.zeichneschiff(c);
        if (d.videoSpielt())
            d.zeichnevideo(c);
        d.masstabText(d.formatmasstab(Masstabtabelle[klemmeMasstab(Karte.Masstab)].Nenner));
        if (KartenForm)
            KartenForm->NavTimer->Tag =
                mapview::naechsterNeuzeichnenAbstand(e.AisEin, e.WetterEin, Karte.Masstab);
    }
    d.setUpdateTimer(updateLief);
    mapview::endeSanduhr();
}
