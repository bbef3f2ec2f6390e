// The dialogs of the main window's menus on a real X server with openbox:
// opened while the course window (which stays on top of the program's other
// windows) is shown, each stands above it and above the main window in the
// window manager's stacking order, so that none of its buttons lies hidden.
#include "tests/common/xecht.h"

#include "tests/xfenster/hauptfenster.h"
#include "app/anmeldung.h"
#include "app/formulare.h"
#include "app/hilfeform.h"
#include "app/hqform.h"
#include "app/pelagorform.h"
#include "editors/punkteform.h"
#include "editors/routeeform.h"
#include "editors/zeitform.h"
#include "mapview/dienste.h"
#include "navigation/aisform.h"
#include "navigation/kursform.h"
#include "navigation/simulform.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QInputDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <functional>

#include <gtest/gtest.h>

namespace {

using testutil::liegtUeber;
using testutil::xWarte;

QString name(const QWidget* w)
{
    return w ? w->objectName() + " (" + w->metaObject()->className() + ")" : QStringLiteral("none");
}

// The dialog that the call under test waits for, once it is on the screen.
QWidget* offenerDialog()
{
    QWidget* d = QApplication::activeModalWidget();
    return d && d->isVisible() && d->windowHandle() && d->windowHandle()->isExposed() ? d : nullptr;
}

// A point of `w` (in its coordinates) that `vorne` does not cover; x < 0
// when there is none.
QPoint freierPunkt(const QWidget* w, const QWidget* vorne)
{
    const QRect frei = vorne->frameGeometry();
    for (int fy = 1; fy < 10; fy += 2)
        for (int fx = 1; fx < 10; fx += 2) {
            const QPoint p(w->width() * fx / 10, w->height() * fy / 10);
            if (!frei.contains(w->mapToGlobal(p)))
                return p;
        }
    return {-1, -1};
}

struct Befund {
    bool offen = false;
    bool darueber = false;
    QString dialog;
};

// Runs `oeffnen`, which opens a dialog (and returns once it is closed, or
// at once when the dialog opens from input still queued); from inside the
// dialog's modal loop, reads whether it stands above the course and the main
// window and the windows `auch`, then cancels it.
Befund pruefe(const std::function<void()>& oeffnen, QList<const QWidget*> auch = {})
{
    Befund b;
    auto* takt = new QTimer;
    takt->setInterval(50);
    auch << KursForm << PelagorForm;
    QObject::connect(takt, &QTimer::timeout, [takt, auch, &b] {
        QWidget* d = offenerDialog();
        if (!d)
            return;
        takt->stop();
        takt->deleteLater();
        b.offen = true;
        b.dialog = name(d);
        auto obenauf = [d, &auch] {
            for (const QWidget* w : auch)
                if (!liegtUeber(d, w))
                    return false;
            return true;
        };
        b.darueber = xWarte(obenauf, 3000);
        // a click on the course window, where the dialog leaves it free,
        // does not bring it over the dialog
        if (const QPoint p = freierPunkt(KursForm, d); b.darueber && p.x() >= 0) {
            testutil::xKlick(KursForm, p);
            b.darueber = testutil::xAbgleich() && obenauf();
        }
        if (auto* dialog = qobject_cast<QDialog*>(d))
            dialog->reject();
        else
            d->close();
    });
    takt->start();
    oeffnen();
    xWarte([&b] { return b.offen; }, 20000);
    if (!b.offen) {
        takt->stop();
        takt->deleteLater();
    }
    return b;
}

class XDialoge : public ::testing::Test {
protected:
    void SetUp() override
    {
        REQUIRE_ECHTES_X();
        formulare_ = testutil::hauptfensterZeigen();
        ASSERT_TRUE(formulare_);
        // "Ansicht > Kursfenster" (offered while a position source runs):
        // the course window stays on top
        PelagorForm->ViewKursItemClick();
        ASSERT_TRUE(KursForm->isVisible());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(KursForm));
        ASSERT_TRUE(xWarte([] { return liegtUeber(KursForm, PelagorForm); }));
    }
    void TearDown() override
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            w->hide();
        formulare_.reset();
    }

    static void befehl(const char* aktion)
    {
        auto* a = PelagorForm->findChild<QAction*>(QString::fromLatin1(aktion));
        ASSERT_TRUE(a) << aktion;
        a->trigger();
    }

    std::unique_ptr<app::Formulare> formulare_;
};

} // namespace

// Every menu entry that opens a dialog, the dialogs of the other windows,
// and a dialog of the program's own made without any call for its place (as
// one added later would be).
TEST_F(XDialoge, EveryMenuDialogStandsAboveTheCourseWindow)
{
    static const char* const eintraege[] = {
        "FileSeegebOpenItem",   "FileSpracheOpenItem", "FileAllItem",         "FileDelItem",
        "FileSaveAsItem",
#ifdef PELAGOR_DRUCKEN
        "FilePrintItem",        "FilePrinterSetupItem",
#endif
        "FarbeHintergrundItem", "FarbeGradItem",       "FarbeWplItem",        "FarbeEditRouteItem",
        "FarbeTrackItem",       "FarbeZielItem",       "HelpAboutItem",
    };
    for (const char* e : eintraege) {
        const Befund b = pruefe([e] { befehl(e); });
        EXPECT_TRUE(b.offen) << e << ": no dialog opened";
        EXPECT_TRUE(b.darueber) << e << ": " << b.dialog.toStdString() << " lies under the course window";
    }

    // the dialogs of the other windows
    struct Weiterer {
        const char* name;
        std::function<void()> oeffnen;
    };
    const Weiterer weitere[] = {
        {"waypoint editor: open", [] { PunkteForm->PunkteOpenDialog(); }},
        {"route editor: save", [] { RouteeForm->PunkteSaveDialog(QString()); }},
        {"map export: file name", [] { HQForm->DNameBitBtnClick(); }},
        {"navigation box: position file", [] { PelagorForm->navdateidialog(); }},
        {"simulator: track file", [] { SimulForm->dateiwahl(SimulForm); }},
        {"AIS window: colour", [] {
             platform::TColor farbe = 0;
             AisForm->farbwahl(farbe);
         }},
        {"video time", [] {
             double zeit = 0;
             ZeitForm->frage(0, zeit);
         }},
    };
    for (const Weiterer& w : weitere) {
        const Befund b = pruefe(w.oeffnen);
        EXPECT_TRUE(b.offen) << w.name << ": no dialog opened";
        EXPECT_TRUE(b.darueber) << w.name << ": " << b.dialog.toStdString() << " lies under the course window";
    }

    const Befund eigener = pruefe([] {
        QDialog d(PelagorForm);
        d.setObjectName(QStringLiteral("EigenerDialog"));
        d.resize(300, 200);
        d.exec();
    });
    EXPECT_TRUE(eigener.offen);
    EXPECT_TRUE(eigener.darueber) << "a dialog of the program's own lies under the course window";
    const Befund eingabe = pruefe([] { QInputDialog::getText(PelagorForm, QStringLiteral("Name"), QString()); });
    EXPECT_TRUE(eingabe.offen);
    EXPECT_TRUE(eingabe.darueber) << "an input dialog lies under the course window";
}

#ifdef PELAGOR_DRUCKEN
// The help window's print button, clicked while the course window stands
// above the help window: its print dialog stands above both.
TEST_F(XDialoge, HelpPrintDialogStandsAboveTheCourseWindow)
{
    Dienste.showhilfe(1);
    ASSERT_TRUE(HilfeForm && HilfeForm->isVisible());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(HilfeForm));
    auto* knopf = HilfeForm->findChild<QPushButton*>(QStringLiteral("DruckBitBtn"));
    ASSERT_TRUE(knopf);
    // the course window over the help window, beside its print button
    const QRect knopfFeld(knopf->mapToGlobal(QPoint(0, 0)), knopf->size());
    QRect kurs = KursForm->frameGeometry();
    kurs.moveTopLeft(HilfeForm->frameGeometry().topLeft());
    if (kurs.intersects(knopfFeld.adjusted(-10, -10, 10, 10)))
        kurs.moveBottom(knopfFeld.top() - 20);
    KursForm->move(kurs.topLeft());
    PelagorForm->ViewKursItemClick();
    ASSERT_TRUE(xWarte([] { return liegtUeber(KursForm, HilfeForm); }));
    ASSERT_FALSE(KursForm->frameGeometry().intersects(knopfFeld));

    const Befund b = pruefe([knopf] { testutil::xKlick(knopf); }, {HilfeForm});
    EXPECT_TRUE(b.offen);
    EXPECT_TRUE(b.darueber) << b.dialog.toStdString() << " lies under the course window or the help window";
}
#endif
