/*
 * Registers the map's own layers with the shared layer list: the graticule with its border band,
 * the UTM grid and the search mark. Each pass is gated by a switch of the settings or the map
 * state. It also gives the working-file painters the map window's canvas and symbol timer, both of
 * which are null until that window and its picture exist.
 */
#include "mapview/ebene_anmeldung.h"

#include "mapview/ebene.h"
#include "mapview/einstellungen.h"
#include "mapview/kartenzustand.h"
#include "mapview/zeichnekarte.h"
#include "mapview/ebene_gradnetz.h"
#include "mapview/ebene_utmgitter.h"
#include "mapview/kartenform.h"
#include "platform/canvas.h"

#include <QTimer>

namespace mapview {

namespace ebenen {
// Null unless the map window, its picture and the picture's canvas all exist, so painters must
// check before drawing.
platform::Canvas* kartenLeinwand()
{
    return KartenForm && KartenForm->KartenImage && KartenForm->KartenImage->Canvas ? &KartenForm->canvas() : nullptr;
}

QTimer* symbolTimer()
{
    return KartenForm ? KartenForm->SymbolTimer : nullptr;
}
} // namespace ebenen

namespace {

// The graticule and the border band are drawn north up only.
bool gradnetz() { return Einst.Grad && !Karte.KursOben; }

// The search and centre mark: a circle and a cross.
void zeichneMarke(Leinwand& c)
{
    const auto& e = Ebenen;
    c.pen().mode = platform::PenMode::Copy;
    c.pen().style = platform::PenStyle::Solid;
    c.pen().width = 1;
    c.pen().color = platform::clBlack;
    c.brush().style = platform::BrushStyle::Clear;
    int32_t x, y;
    geotopixel(e.MarkeHochwert, e.MarkeRechtswert, x, y);
    // A hollow circle about 21 pixels across with a cross whose arms reach 20 pixels from the
    // mark; the clear brush keeps the map visible inside.
    c.ellipse(x - 10, y - 10, x + 11, y + 11);
    c.moveTo(x - 20, y);
    c.lineTo(x + 21, y);
    c.moveTo(x, y - 20);
    c.lineTo(x, y + 21);
}

} // namespace

void ebenenAnmelden()
{
    Ebenenliste& l = kartenebenen();
    // Both passes share one condition, so the border band with its ticks appears only with the
    // graticule switched on and north up.
    l.registriere(std::make_shared<Ebene>(
        "Gradnetz", std::vector<Durchgang>{
                        {"gradnetz", Platz::Gradnetz, gradnetz,
                         [](Leinwand& c) { ::zeichnegradnetz(c, Breitengrenze, Gradschritt); }},
                        {"rand", Platz::Kartenrand, gradnetz,
                         [](Leinwand& c) { ::zeichnekartenrand(c, Breitengrenze, Gradschritt); }},
                    }));
    l.registriere(std::make_shared<Ebene>(
        "UTM-Gitter", std::vector<Durchgang>{{"utm", Platz::Gitter, [] { return Einst.Utmgrid && !Karte.KursOben; },
                                              [](Leinwand& c) { ::zeichneutmgitter(c); }}}));
    l.registriere(std::make_shared<Ebene>(
        "Marke", std::vector<Durchgang>{{"marke", Platz::Marke, [] { return Ebenen.MarkeSichtbar != 0; }, zeichneMarke}}));
}

} // namespace mapview
