#include "project/nachbarn.h"

#include "app/hinweisform.h"
#include "mapview/kartenform.h"
#include "mapview/kartenzustand.h"
#include "project/bildrahmen.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>

namespace project {

Kartenwerte& kartenwerteVorgabe()
{
    static Kartenwerte k;
    return k;
}

namespace {

void setzeVorgaben(Nachbarn& n)
{
    n.leseKartenwerte = [] {
        Kartenwerte k = kartenwerteVorgabe();
        k.Hochwert = Karte.Hochwert;
        k.Rechtswert = Karte.Rechtswert;
        k.Masstab = Karte.Masstab;
        return k;
    };
    n.setzeKartenwerte = [](const Kartenwerte& k) {
        kartenwerteVorgabe() = k;
        Karte.Hochwert = k.Hochwert;
        Karte.Rechtswert = k.Rechtswert;
        Karte.Masstab = klemmeMasstab(k.Masstab);
    };
    n.setstandardfarben = [] {
        Kartenwerte& k = kartenwerteVorgabe();
        const Kartenwerte standard;
        k.ClGrad = standard.ClGrad;
        k.ClRoute = standard.ClRoute;
        k.ClTrack = standard.ClTrack;
        k.Transparent = false;
        k.Hafenwassertiefe = false;
    };
    n.initprojekt = [] {
        if (KartenForm)
            KartenForm->initprojekt();
    };
    n.zeichnekarte = [] {
        if (KartenForm)
            KartenForm->neuzeichnen();
    };
    n.filterload = [] {};
    n.meldung = [](const QString& text) {
        if (qobject_cast<QApplication*>(QCoreApplication::instance()) &&
            QGuiApplication::platformName() != QLatin1String("offscreen"))
            QMessageBox::warning(nullptr, QString(), text);
    };
    n.hinweisZeigen = [](const QString& text) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        if (HinweisForm) {
            if (auto* l = HinweisForm->findChild<QLabel*>("DateinamenLabel"))
                l->setText(text);
            HinweisForm->show();
            HinweisForm->repaint();
        }
        QCoreApplication::processEvents();
    };
    n.hinweisVerbergen = [] {
        if (HinweisForm)
            HinweisForm->hide();
        QCoreApplication::processEvents();
        if (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
    };
    n.osmload = [](const QString&) {};
    n.osmloadall = [](const QString&) {};
    n.osmdel = [] {};
    n.encload = [](const QString&) {};
    n.encloadall = [](const QString&) {};
    n.encloadliste = [](const QString&) {};
    n.encdel = [] {};
    // Until the picture importer is wired in: pictures with a world file are
    // placed; anything else keeps its line (nothing is dropped from the
    // user's project for lack of an importer).
    n.importbild = [](const QString& p) {
        bildMitWeltdatei(p);
        return true;
    };
    n.importbildordner = [](const QString& p) {
        bildordnerMitWeltdatei(p);
        return true;
    };
    n.importvideo = [](QString&) { return true; };
    n.importkml = [](const QString&) {};
    n.importhgt = [](const QString&) {};
    n.importhgtordner = [](const QString&) {};
}

} // namespace

Nachbarn& nachbarn()
{
    static Nachbarn n = [] {
        Nachbarn x;
        setzeVorgaben(x);
        return x;
    }();
    return n;
}

void nachbarnZuruecksetzen()
{
    setzeVorgaben(nachbarn());
    kartenwerteVorgabe() = Kartenwerte();
}

} // namespace project
