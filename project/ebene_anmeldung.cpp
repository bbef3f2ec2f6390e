#include "project/ebene_anmeldung.h"

#include "mapview/dienste.h"
#include "project/ebene_bilder.h"
#include "project/ebene_punkte.h"
#include "project/ebene_routetrack.h"

namespace project {

void ebenenAnmelden()
{
    TDienste& d = Dienste;
    d.zeichnebilder = [](Leinwand& c, int32_t ebene) { ::zeichnebilder(c, ebene); };
    d.zeichneroute = [](Leinwand& c) { ::zeichneroute(c); };
    d.zeichnetracks = [](Leinwand& c) { ::zeichnetracks(c); };
    d.zeichneeditroute = [](Leinwand& c) { ::zeichneeditroute(c); };
    d.zeichnepoi = [](Leinwand& c) { ::zeichnepoi(c); };
    d.zeichneinfo = [](Leinwand& c) { ::zeichneinfo(c); };
    d.zeichnefoto = [](Leinwand& c) { ::zeichnefoto(c); };
    d.zeichnevideopunkte = [](Leinwand& c) { ::zeichnevideopunkte(c); };
    d.zeichneeditpunkt = [](Leinwand& c) { ::zeichneeditpunkt(c); };
    d.zeigepoi = [](int32_t i, int32_t& x, int32_t& y) { ::zeigepoi(i, x, y); };
    d.zeigeinfo = [](int32_t i, int32_t& x, int32_t& y) { ::zeigeinfo(i, x, y); };
    d.zeigefoto = [](int32_t i, int32_t& x, int32_t& y) { ::zeigefoto(i, x, y); };
    d.zeigevideo = [](int32_t i, int32_t& x, int32_t& y) { ::zeigevideo(i, x, y); };
    d.zeigeroutenpunkt = [](int32_t i, int32_t& x, int32_t& y) { ::zeigeroutenpunkt(i, x, y); };
}

} // namespace project
