#include "mapview/ebene_anmeldung.h"

#include "mapview/dienste.h"
#include "mapview/ebene_gradnetz.h"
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
    d.zeichnegradnetz = [](Leinwand& c, double grenze, double schritt) { ::zeichnegradnetz(c, grenze, schritt); };
    d.zeichnekartenrand = [](Leinwand& c, double grenze, double schritt) { ::zeichnekartenrand(c, grenze, schritt); };
    d.zeichneutmgitter = [](Leinwand& c) { ::zeichneutmgitter(c); };
    d.zeichnevideo = [](Leinwand& c) { ::zeichnevideo(c); };
    d.vergissUeberlagerungen.push_back([] { vergissVideosymbol(); });
}

} // namespace mapview
