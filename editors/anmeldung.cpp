#include "editors/anmeldung.h"

#include "editors/messform.h"
#include "editors/punkteform.h"
#include "editors/routeeform.h"
#include "mapview/dienste.h"

#include <QLineEdit>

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
    d.punkteSichtbar = [] { return PunkteForm && PunkteForm->isVisible(); };
    d.punkteFokusName = [] {
        if (PunkteForm && PunkteForm->isVisible())
            PunkteForm->NameEdit->setFocus();
    };
    d.punkteGeopos = [](const QString& text) {
        if (PunkteForm)
            PunkteForm->GeoposEdit->setText(text);
    };
}

} // namespace editors
