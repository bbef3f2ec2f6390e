// Where the keys go between the program's windows on a real X server with
// openbox: the window that should have the keyboard is the active one, as
// the window manager and the X server see it, and real typing lands there.
#include "tests/xfenster/hauptfenster.h"
#include "app/anmeldung.h"
#include "app/formulare.h"
#include "app/pelagorform.h"
#include "editors/punkteform.h"
#include "mapview/dienste.h"
#include "mapview/einstellungen.h"
#include "mapview/kartenform.h"
#include "mapview/kartenzustand.h"
#include "navigation/kursform.h"
#include "tests/common/xecht.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

QString name(const QWidget* w)
{
    return w ? w->objectName() + " (" + w->metaObject()->className() + ")" : QStringLiteral("none");
}

// The program's windows, the main window shown and active.
class XTasten : public ::testing::Test {
protected:
    void SetUp() override
    {
        REQUIRE_ECHTES_X();
        formulare_ = testutil::hauptfensterZeigen();
        ASSERT_TRUE(formulare_);
        PelagorForm->activateWindow();
        ASSERT_TRUE(testutil::xWarte([] { return PelagorForm->isActiveWindow(); }));
    }
    void TearDown() override
    {
        Dienste.stopnavigation();
        if (PunkteForm)
            PunkteForm->setsave(false); // closes without asking
        for (QWidget* w : QApplication::topLevelWidgets())
            w->hide();
        formulare_.reset();
    }

    // A point of the map picture that no other window of the program covers.
    static QPoint freierKartenpunkt()
    {
        QWidget* bild = KartenForm->KartenImage;
        for (int fx = 9; fx >= 1; --fx) {
            const QPoint p(bild->width() * fx / 10, bild->height() / 2);
            const QPoint g = bild->mapToGlobal(p);
            bool frei = true;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w != PelagorForm && w->isVisible() && w->frameGeometry().contains(g))
                    frei = false;
            if (frei)
                return p;
        }
        return bild->rect().center();
    }
    // The mouse rests on the map.
    static void mausAufDieKarte()
    {
        const QPoint g = KartenForm->KartenImage->mapToGlobal(freierKartenpunkt());
        testutil::xdotool({"mousemove", "5", "5"});
        testutil::xAbgleich(); // the program saw the mouse leave
        testutil::xdotool({"mousemove", QString::number(g.x()), QString::number(g.y())});
        testutil::xAbgleich();
    }

    std::unique_ptr<app::Formulare> formulare_;
};

} // namespace

// Ctrl+G opens the waypoint editor, a click on the map places the point, and
// Escape on the map makes the editor the active window with the name field
// ready: the name typed next replaces the proposed one.
TEST_F(XTasten, EscapeOnTheMapHandsTheKeyboardToTheWaypointEditor)
{
    ASSERT_TRUE(PelagorForm->aktion("EditPunktItem")->isEnabled());
    testutil::xTasten({"ctrl+g"});
    ASSERT_TRUE(testutil::xWarte([] { return PunkteForm->isVisible(); }));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(PunkteForm));
    ASSERT_TRUE(testutil::xAbgleich()); // the window manager is done with the editor
    testutil::xKlick(KartenForm->KartenImage, freierKartenpunkt());
    ASSERT_TRUE(testutil::xWarte([] { return PelagorForm->isActiveWindow(); }));
    ASSERT_TRUE(testutil::xWarte([] { return !PunkteForm->GeoposEdit->text().isEmpty(); }));

    testutil::xTasten({"Escape"});
    EXPECT_TRUE(testutil::xWarte([] { return PunkteForm->isActiveWindow(); }))
        << name(QApplication::activeWindow()).toStdString();
    EXPECT_EQ(QApplication::focusWidget(), PunkteForm->NameEdit) << name(QApplication::focusWidget()).toStdString();
    EXPECT_TRUE(testutil::xWarte([] { return testutil::xFokusfenster() == PunkteForm->winId(); }));
    testutil::xTippen("Boje 7");
    EXPECT_TRUE(testutil::xWarte([] { return PunkteForm->NameEdit->text() == QLatin1String("Boje 7"); }))
        << PunkteForm->NameEdit->text().toStdString();
}

// The course window that the program shows when a position source starts
// stands on top but leaves the keyboard on the map: zoom and scroll keys
// move the map, none lands in the target field, until the user clicks the
// course window.
TEST_F(XTasten, CourseWindowShownByTheProgramLeavesTheKeyboardOnTheMap)
{
    mausAufDieKarte();
    ASSERT_TRUE(testutil::xWarte([] {
        QWidget* f = QApplication::focusWidget();
        return f == KartenForm || KartenForm->isAncestorOf(f);
    }))
        << name(QApplication::focusWidget()).toStdString();
    Einst.Com = 101; // UDP, on a port of its own
    Einst.Udpport = 20000 + int(QCoreApplication::applicationPid() % 20000);
    Dienste.startnavigation();
    ASSERT_TRUE(KursForm->isVisible());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(KursForm));
    ASSERT_TRUE(testutil::xWarte([] { return testutil::liegtUeber(KursForm, PelagorForm); }));
    // whatever the window manager does with a new window is done, and the
    // program has had the events that came of it
    ASSERT_TRUE(testutil::xAbgleich());
    EXPECT_TRUE(PelagorForm->isActiveWindow()) << name(QApplication::activeWindow()).toStdString();
    EXPECT_EQ(testutil::xFokusfenster(), PelagorForm->winId());

    const QString breite = KursForm->ZBreiteMaskEdit->text();
    const int masstab = Karte.Masstab;
    const double rechts = Karte.Rechtswert;
    testutil::xTasten({"F2"});
    EXPECT_TRUE(testutil::xWarte([masstab] { return Karte.Masstab == masstab + 1; })) << Karte.Masstab;
    testutil::xTasten({"ctrl+Right"});
    EXPECT_TRUE(testutil::xWarte([rechts] { return Karte.Rechtswert > rechts; }));
    EXPECT_EQ(KursForm->ZBreiteMaskEdit->text(), breite);

    // A click on the course window gives it the keyboard.
    testutil::xKlick(KursForm->ZBreiteMaskEdit, QPoint(3, KursForm->ZBreiteMaskEdit->height() / 2));
    EXPECT_TRUE(testutil::xWarte([] { return KursForm->isActiveWindow(); }));
    EXPECT_TRUE(KursForm->ZBreiteMaskEdit->hasFocus());
}
