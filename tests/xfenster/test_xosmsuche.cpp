// The search window on a real X server: F6 on the main window, the text
// typed, Enter; a street found in the OSM cache is shown under its own name
// on a node of that street; searching on after a click into the main window,
// and the back step, with real input.
#include "tests/common/xecht.h"

#include "app/formulare.h"
#include "app/pelagorform.h"
#include "editors/suchform.h"
#include "mapview/einstellungen.h"
#include "mapview/kartenzustand.h"
#include "osm/osmkonverter.h"
#include "platform/ordner.h"
#include "tests/common/osmiumknoten.h"
#include "tests/common/testutil.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QToolBar>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

namespace {

QString ersteZeile()
{
    return SuchForm->ListBox->count() ? SuchForm->ListBox->item(0)->text() : QString();
}

TEST(XOsmSuche, F6FindsAStreetAndShowsItOnTheStreet)
{
    REQUIRE_ECHTES_X();
    REQUIRE_TESTDATA("osm/monaco-port-hercule.osm");
    if (QStandardPaths::findExecutable("osmium").isEmpty())
        GTEST_SKIP() << "needs osmium-tool";
    QTemporaryDir tmp;
    const QString quelle = testutil::testdata("osm/monaco-port-hercule.osm");
    const auto knoten = testutil::osmiumWegknoten(quelle, QStringLiteral("Rue Grimaldi"), tmp.path());
    ASSERT_GE(knoten.size(), 4u);
    QDir(platform::ordner().OsmOrdner).removeRecursively();
    ASSERT_TRUE(osm::osmconvert(quelle).ok);

    // windows that tests before this one left on the screen would take the
    // clicks meant for this program's windows
    for (QWidget* w : QApplication::topLevelWidgets())
        w->hide();
    const auto fenster = app::erzeugeFormulare();
    ASSERT_TRUE(fenster);
    PelagorForm->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(PelagorForm));
    PelagorForm->activateWindow();
    ASSERT_TRUE(testutil::xWarte([] { return PelagorForm->isActiveWindow(); }));

    testutil::xTasten({"F6"});
    ASSERT_TRUE(testutil::xWarte([] { return SuchForm->isVisible() && SuchForm->isActiveWindow(); }));
    ASSERT_TRUE(testutil::xWarte([] { return QApplication::focusWidget() == SuchForm->TextEdit; }));
    testutil::xTippen(QStringLiteral("Rue Grimaldi"));
    ASSERT_TRUE(testutil::xWarte([] { return SuchForm->TextEdit->text() == "Rue Grimaldi"; }));
    testutil::xTasten({"Return"});
    ASSERT_TRUE(testutil::xWarte([] { return !ersteZeile().isEmpty(); }));
    EXPECT_EQ(ersteZeile().toStdString(), "OSM-Name: Rue Grimaldi");
    EXPECT_EQ(Ebenen.MarkeSichtbar, 1);
    EXPECT_LE(testutil::abstandZu(knoten, Ebenen.MarkeHochwert, Ebenen.MarkeRechtswert), 50.0);
    EXPECT_LE(testutil::abstandZu(knoten, Karte.Hochwert, Karte.Rechtswert), 50.0);
    const double ersteB = Karte.Hochwert, ersteL = Karte.Rechtswert;

    // A look at the main window and a click on OK search on: the other way
    // of that name
    // (its title bar, which sets nothing off in the window)
    {
        const QRect rahmen = PelagorForm->frameGeometry();
        const int titel = PelagorForm->geometry().top() - rahmen.top();
        testutil::xdotool({"mousemove", QString::number(rahmen.center().x()), QString::number(rahmen.top() + titel / 2)});
        testutil::xdotool({"click", "1"});
    }
    ASSERT_TRUE(testutil::xWarte([] { return PelagorForm->isActiveWindow(); }));
    SuchForm->ListBox->clear();
    testutil::xKlick(SuchForm->OKBitBtn);
    ASSERT_TRUE(testutil::xWarte([] { return !ersteZeile().isEmpty(); }));
    EXPECT_EQ(ersteZeile().toStdString(), "OSM-Name: Rue Grimaldi");
    EXPECT_EQ(SuchForm->AnzahlxLabel->text(), "2");
    EXPECT_LE(testutil::abstandZu(knoten, Karte.Hochwert, Karte.Rechtswert), 50.0);
    EXPECT_GT(std::hypot(Karte.Hochwert - ersteB, Karte.Rechtswert - ersteL), 1e-5) << "a different way";

    // a click on "Zurück" returns to the first
    testutil::xKlick(SuchForm->BackBitBtn);
    ASSERT_TRUE(testutil::xWarte([] { return SuchForm->AnzahlxLabel->text() == "1"; }));
    EXPECT_EQ(ersteZeile().toStdString(), "OSM-Name: Rue Grimaldi");
    EXPECT_DOUBLE_EQ(Karte.Hochwert, ersteB);
    EXPECT_DOUBLE_EQ(Karte.Rechtswert, ersteL);

    testutil::xTasten({"Escape"});
    EXPECT_TRUE(testutil::xWarte([] { return !SuchForm->isVisible(); }));
    EXPECT_EQ(Ebenen.MarkeSichtbar, 0);
    PelagorForm->hide();
}

} // namespace
