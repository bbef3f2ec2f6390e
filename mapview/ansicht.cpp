#include "mapview/ansicht.h"

#include "mapview/kartenform.h"
#include "mapview/kartenzustand.h"
#include "mapview/objektregister.h"
#include "navigation/schiffzustand.h"

#include <algorithm>

namespace mapview {

namespace {
void neu()
{
    if (KartenForm)
        KartenForm->neuzeichnen();
}
} // namespace

int32_t getboxmasstab(double lat1, double lon1, double lat2, double lon2)
{
    const int32_t alt = Karte.Masstab;
    Karte.Hochwert = (lat1 + lat2) / 2;
    Karte.Rechtswert = (lon1 + lon2) / 2;
    const double nord = std::max(lat1, lat2), sued = std::min(lat1, lat2);
    const double west = std::min(lon1, lon2), ost = std::max(lon1, lon2);
    int32_t ergebnis = 0;
    for (int32_t m = MasstabAnzahl - 1; m >= 0; --m) {
        Karte.Masstab = m;
        setprojektion();
        int32_t x1, y1, x2, y2;
        geotopixel(nord, west, x1, y1);
        geotopixel(sued, ost, x2, y2);
        if (m == 0 || (y1 > 10 && y2 < Karte.KartenYMax - 10 && x1 > 10 && x2 < Karte.KartenXMax - 10)) {
            ergebnis = m;
            break;
        }
    }
    Karte.Masstab = alt;
    setprojektion();
    return ergebnis;
}

void zoomplusStandard()
{
    if (Maus.ZoomboxAktiv) {
        double lat1, lon1, lat2, lon2;
        pixeltogeo(Maus.Zoombox[0], Maus.Zoombox[1], lat1, lon1);
        pixeltogeo(Maus.Zoombox[2], Maus.Zoombox[3], lat2, lon2);
        Karte.Masstab = getboxmasstab(lat1, lon1, lat2, lon2);
    } else if (Karte.Masstab < MasstabAnzahl - 1) {
        ++Karte.Masstab;
    }
    neu();
}

void zoomminusStandard()
{
    Maus.ZoomZurueckMasstab = -1;
    if (Karte.Masstab > 0)
        --Karte.Masstab;
    neu();
}

void setmasstabStandard(int32_t m)
{
    Maus.ZoomZurueckMasstab = -1;
    Karte.Masstab = klemmeMasstab(m);
    neu();
}

void setmitteStandard(int32_t modus)
{
    if (modus == 2) {
        Karte.Hochwert = Schiff.Hochwertsh;
        Karte.Rechtswert = Schiff.Rechtswertsh;
    } else {
        Karte.Hochwert = Maus.MausHochwert;
        Karte.Rechtswert = Maus.MausRechtswert;
    }
    Schiff.LetzterDrehwinkel = 999;
    neu();
    pixeltogeo(Maus.MausX, Maus.MausY, Maus.MausHochwert, Maus.MausRechtswert);
}

void scrollkarteStandard(int32_t code)
{
    double schritt = Masstabtabelle[klemmeMasstab(Karte.Masstab)].Gradnetz / 10.0;
    if (code > 8) {
        code -= 8;
        schritt *= 22;
    }
    double dh = 0, dr = 0;
    switch (code) {
    case 1: dh = schritt; dr = schritt; break;
    case 2: dr = schritt; break;
    case 3: dh = -schritt; dr = schritt; break;
    case 4: dh = -schritt; break;
    case 5: dh = -schritt; dr = -schritt; break;
    case 6: dr = -schritt; break;
    case 7: dh = schritt; dr = -schritt; break;
    case 8: dh = schritt; break;
    default: break;
    }
    Karte.Hochwert = std::clamp(Karte.Hochwert + dh, -80.0, 80.0);
    Karte.Rechtswert += dr;
    if (Karte.Rechtswert > 180)
        Karte.Rechtswert -= 360;
    else if (Karte.Rechtswert < -180)
        Karte.Rechtswert += 360;
    neu();
}

} // namespace mapview

#include "app/pelagorform.h"

#include <QComboBox>
#include <QLabel>
#include <QStatusBar>

namespace mapview {

namespace {
QString statusTexte[4];
QString masstabTextWert;
} // namespace

void setzeStatusStandard(int panel, const QString& text)
{
    if (panel < 0 || panel > 3)
        return;
    statusTexte[panel] = text;
    if (!PelagorForm)
        return;
    auto* leiste = PelagorForm->findChild<QStatusBar*>("StatusBar");
    if (!leiste) {
        leiste = new QStatusBar(PelagorForm);
        leiste->setObjectName("StatusBar");
        leiste->setSizeGripEnabled(false);
        PelagorForm->setStatusBar(leiste);
    }
    if (!leiste->findChild<QLabel*>("StatusPanel0")) {
        const int breiten[4] = {300, 220, 80, 100};
        for (int i = 0; i < 4; ++i) {
            auto* l = new QLabel(leiste);
            l->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
            l->setTextFormat(Qt::PlainText);
            l->setMinimumWidth(breiten[i]);
            leiste->addWidget(l, i == 0 ? 1 : 0);
        }
    }
    if (auto* l = leiste->findChild<QLabel*>(QStringLiteral("StatusPanel%1").arg(panel)))
        l->setText(text);
}

QString statusText(int panel)
{
    return (panel >= 0 && panel <= 3) ? statusTexte[panel] : QString();
}

void setzeMasstabTextStandard(const QString& text)
{
    masstabTextWert = text;
    if (!PelagorForm)
        return;
    if (auto* box = PelagorForm->findChild<QComboBox*>("MasstabComboBox")) {
        if (box->isEditable())
            box->setEditText(text);
        else
            box->setCurrentText(text);
    }
}

} // namespace mapview
