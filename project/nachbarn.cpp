#include "project/nachbarn.h"

#include "app/hinweisform.h"
#include "mapview/kartenform.h"
#include "project/bildrahmen.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>

namespace project {

namespace {

void setzeVorgaben(Nachbarn& n)
{
    n.initprojekt = [] {
        if (KartenForm)
            KartenForm->initprojekt();
    };
    n.zeichnekarte = [] {
        if (KartenForm)
            KartenForm->neuzeichnen();
    };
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
    n.encload = [](const QString&) {};
    n.encloadall = [](const QString&) {};
    n.encloadliste = [](const QString&) {};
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
}

} // namespace project
