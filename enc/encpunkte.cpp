// The point objects of a cell: reading Punkte.dat group by group, the scale
// test, the registration in the hit grid and the hand-over to the symbol of
// the object class.
#include "enc/encpunkte.h"
#include "enc/enckern.h"
#include "enc/enczeichnen.h"

#include "enc/encleser.h"
#include "enc/encsaetze.h"
#include "mapview/kartenzustand.h"
#include "platform/canvas.h"
#include "platform/cp1252.h"
#include "platform/ordner.h"

#include <cstring>

using platform::BrushStyle;
using platform::Canvas;
using platform::PenStyle;

namespace enc {

// Baseline for each object's symbol: a 1-pixel solid copy-mode pen and 8-point text, both in
// Farbe1, with no fill. The symbol pieces leave their changes behind, so this runs before every
// drawn object.
void setzeObjektzustand(Canvas& c)
{
    c.pen().width = 1;
    c.pen().style = PenStyle::Solid;
    c.pen().color = enc::darstellung().Farbe1;
    c.pen().mode = platform::PenMode::Copy;
    c.brush().style = BrushStyle::Clear;
    c.font().size = 8;
    c.font().color = enc::darstellung().Farbe1;
}

} // namespace enc

void encdrawpunkte(Canvas& c, int32_t index, int32_t kat)
{
    if (index < 0 || index >= EncZellenAnzahl || index > enc::zellwahl().Listenende) return;
    const QByteArray& zelle = enc::zellwahl().Zellenliste[std::size_t(index)];
    if (!enc::zellfilterErlaubt(zelle)) return;
    enc::Punktleser f(platform::ordner().EncOrdner + platform::fromCp1252(zelle) + "/Punkte.dat");
    if (!f.offen()) return;

    const TKartenZustand& k = Karte;
    const int32_t xm = k.KartenXMax, ym = k.KartenYMax;
    enc::EncPunktobjekt o;
    o.kategorie = kat;
    int r = 6;
    // 1-based number of the first record of the current group. After each object record it moves
    // just past that record, so a group covers its name, text and light records plus the object.
    int32_t letzterCode = 0, ersterSatz = 1;
    while (const char* p = f.naechster()) {
        // Tests the code read on the previous pass, so the separator EncTrennerBasis + kat is
        // still handled (r changes) and the loop ends at the record after it. With kat 1 reading
        // stops right after EncTrenner1.
        if (letzterCode >= EncTrennerBasis + kat) break;
        TEncPunktSatz s;
        std::memcpy(s.b.data(), p, 32);
        const int32_t code = s.code();
        letzterCode = code;
        switch (code) {
        case EncNamenstueck:
            o.name = (o.name + s.text()).left(127);
            continue;
        case EncZweittext:
            o.zweittext = s.text();
            continue;
        case EncLichtcode:
            // Survives the object, because only name and zweittext are cleared below; a later
            // object with no light record of its own still carries this one.
            o.licht = s;
            continue;
        case EncTrenner1: r = 4; continue;
        case EncTrenner2: r = 2; continue;
        case EncObjektcode: break;
        default: continue;
        }
        // object record
        if (double(s.massstab()) >= k.Masstabnenner) {
            enc::setzeObjektzustand(c);
            o.klasse = s.klasse();
            o.satz = s;
            geointtopixel(s.breite(), s.laenge(), o.x, o.y);
            if (o.klasse != 0 && o.x > 5 && o.x < xm - 5 && o.y > 5 && o.y < ym - 17) {
                if (o.klasse == 121) {
                    o.name = o.name.isEmpty() ? o.zweittext : (o.name + " - " + o.zweittext).left(127);
                }
                o.vorher = enc::registriere(o.x, o.y, index, ersterSatz, o.klasse, r);
            }
            // Drawing keeps a 5-pixel margin at the bottom too, so an object between ym-17 and
            // ym-5 is drawn but not registered.
            const bool innen = o.x > 5 && o.x < xm - 5 && o.y > 5 && o.y < ym - 5;
            const bool licht = o.klasse == 75 && enc::darstellung().LichterAn && o.x > -4000 && o.x < 5000 && o.y > -4000 && o.y < 5000;
            if (innen || licht) enc::zeichneSymbol(c, o);
        }
        // Runs whether or not the scale test passed, so texts gathered for a hidden object never
        // carry over to the next group.
        o.name.clear();
        o.zweittext.clear();
        ersterSatz = f.nummer() + 1;
    }
}
