/*
 * Holds the single set of neighbour hooks, built once by nachbarn() and filled with defaults by
 * setzeVorgaben. The defaults forward to the map window and notice window only when they exist,
 * show warnings only with a widget application off the offscreen platform, leave OSM and ENC
 * loading as no-ops and pass imports to the global importer functions. nachbarnZuruecksetzen
 * reinstates these defaults and clears both counters.
 */
#include "project/nachbarn.h"

#include "mapview/kartenform.h"
#include "project/hinweisform.h"
#include "project/importbild.h"
#include "project/importhgt.h"
#include "project/importkml.h"
#include "project/importvideo.h"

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
        // The wait cursor set here is undone in hinweisVerbergen, so each show should be paired
        // with a hide.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        if (HinweisForm) {
            if (auto* l = HinweisForm->findChild<QLabel*>("DateinamenLabel"))
                l->setText(text);
            HinweisForm->show();
            HinweisForm->repaint();
        }
        // Lets the notice paint before a long import keeps the event loop busy.
        QCoreApplication::processEvents();
    };
    n.hinweisText = [](const QString& text) {
        if (HinweisForm) {
            if (auto* l = HinweisForm->findChild<QLabel*>("DateinamenLabel"))
                l->setText(text);
            HinweisForm->repaint();
        }
    };
    n.hinweisVerbergen = [] {
        if (HinweisForm)
            HinweisForm->hide();
        QCoreApplication::processEvents();
        // Restores only when an override cursor is set, so hiding without a prior show does no
        // harm.
        if (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
    };
    // No-ops until the chart and OSM code registers its own.
    n.osmload = [](const QString&) {};
    n.osmloadall = [](const QString&) {};
    n.encload = [](const QString&) {};
    n.encloadall = [](const QString&) {};
    n.encloadliste = [](const QString&) {};
    n.importbild = [](const QString& p) { return ::importbild(p); };
    n.importbildordner = [](const QString& p) { return ::importbildordner(p); };
    n.importvideo = [](QString& p) { return ::importvideo(p); };
    n.importkml = [](const QString& p) { ::importkml(p); };
    n.importhgt = [](const QString& p) { ::importhgt(p); };
    n.importhgtordner = [](const QString& p) { ::importhgtordner(p); };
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
    // setzeVorgaben leaves the counters alone, so they are cleared here.
    nachbarn().importMeldungen = 0;
    nachbarn().encKonvertiert = 0;
}

} // namespace project
