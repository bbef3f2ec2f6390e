#include "mapview/ebene_anmeldung.h"

#include "mapview/dienste.h"
#include "mapview/ebene_bilder.h"
#include "mapview/ebene_gradnetz.h"
#include "mapview/ebene_punkte.h"
#include "mapview/ebene_routetrack.h"
#include "mapview/ebene_utmgitter.h"
#include "mapview/ebene_video.h"
#include "mapview/kartenform.h"
#include "platform/canvas.h"

#include <QTimer>

namespace mapview {

namespace ebenen {
platform::Canvas* kartenLeinwand()
{
    return KartenForm && KartenForm->KartenImage && KartenForm->KartenImage->Canvas ? &KartenForm->canvas() : nullptr;
}

QTimer* symbolTimer()
{
    return KartenForm ? KartenForm->SymbolTimer : nullptr;
}
} // namespace ebenen

void ebenenAnmelden()
{
    TDienste& d = Dienste;
    d.zeichnebilder = [](Leinwand& c, int32_t ebene) { ::zeichnebilder(c, ebene); };
    d.zeichnegradnetz = [](Leinwand& c, double grenze, double schritt) { ::zeichnegradnetz(c, grenze, schritt); };
    d.zeichnekartenrand = [](Leinwand& c, double grenze, double schritt) { ::zeichnekartenrand(c, grenze, schritt); };
    d.zeichneutmgitter = [](Leinwand& c) { ::zeichneutmgitter(c); };
    d.zeichneroute = [](Leinwand& c) { ::zeichneroute(c); };
    d.zeichnetracks = [](Leinwand& c) { ::zeichnetracks(c); };
    d.zeichneeditroute = [](Leinwand& c) { ::zeichneeditroute(c); };
    d.zeichnepoi = [](Leinwand& c) { ::zeichnepoi(c); };
    d.zeichneinfo = [](Leinwand& c) { ::zeichneinfo(c); };
    d.zeichnefoto = [](Leinwand& c) { ::zeichnefoto(c); };
    d.zeichnevideopunkte = [](Leinwand& c) { ::zeichnevideopunkte(c); };
    d.zeichneeditpunkt = [](Leinwand& c) { ::zeichneeditpunkt(c); };
    d.zeichnevideo = [](Leinwand& c) { ::zeichnevideo(c); };
    d.vergissUeberlagerungen.push_back([] { vergissVideosymbol(); });
    d.zeigepoi = [](int32_t i, int32_t& x, int32_t& y) { ::zeigepoi(i, x, y); };
    d.zeigeinfo = [](int32_t i, int32_t& x, int32_t& y) { ::zeigeinfo(i, x, y); };
    d.zeigefoto = [](int32_t i, int32_t& x, int32_t& y) { ::zeigefoto(i, x, y); };
    d.zeigevideo = [](int32_t i, int32_t& x, int32_t& y) { ::zeigevideo(i, x, y); };
    d.zeigeroutenpunkt = [](int32_t i, int32_t& x, int32_t& y) { ::zeigeroutenpunkt(i, x, y); };
}

} // namespace mapview
