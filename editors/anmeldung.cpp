#include "editors/anmeldung.h"

#include "editors/messform.h"
#include "mapview/dienste.h"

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
}

} // namespace editors
