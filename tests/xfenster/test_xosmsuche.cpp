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

// The nodes of the ways named `name` in an OSM file, as osmium-tool places
// them (latitude, longitude in degrees).
std::vector<std::pair<double, double>> osmiumWegknoten(const QString& quelle, const QString& name, const QString& tmp)
{
    std::vector<std::pair<double, double>> v;
    const QString opl = tmp + "/wege.opl";
    if (QProcess::execute(QStandardPaths::findExecutable("osmium"),
                          {"tags-filter", "--overwrite", "-f", "opl", "-o", opl, quelle, "w/name=" + name}) != 0)
        return v;
    QFile f(opl);
    if (!f.open(QIODevice::ReadOnly))
        return v;
    for (const QByteArray& zeile : f.readAll().split('\n')) {
        if (!zeile.startsWith('n'))
            continue;
        double lat = 999, lon = 999;
        for (const QByteArray& feld : zeile.split(' ')) {
            if (feld.startsWith('x'))
                lon = feld.mid(1).toDouble();
            else if (feld.startsWith('y'))
                lat = feld.mid(1).toDouble();
        }
        if (lat < 999 && lon < 999)
            v.emplace_back(lat, lon);
    }
    return v;
}

double abstandZu(const std::vector<std::pair<double, double>>& knoten, double breite, double laenge)
{
    double best = 1e12;
    for (const auto& [b, l] : knoten)
        best = std::min(best, std::hypot((l - laenge) * 111195.0 * std::cos(breite * M_PI / 180.0),
                                         (b - breite) * 111195.0));
    return best;
}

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
    const auto knoten = osmiumWegknoten(quelle, QStringLiteral("Rue Grimaldi"), tmp.path());
    ASSERT_GE(knoten.size(), 4u);
    QDir(platform::ordner().OsmOrdner).removeRecursively();
    ASSERT_TRUE(osm::osmconvert(quelle).ok);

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
    EXPECT_LE(abstandZu(knoten, Ebenen.MarkeHochwert, Ebenen.MarkeRechtswert), 50.0);
    EXPECT_LE(abstandZu(knoten, Karte.Hochwert, Karte.Rechtswert), 50.0);
    const double ersteB = Karte.Hochwert, ersteL = Karte.Rechtswert;

    // A look at the main window and a click on OK search on: the other way
    // of that name
    // (a place of the tool bar without a control: how far its controls reach
    // depends on the window's width, which earlier tests may have set)
    QPoint leer(-1, -1);
    for (int x = PelagorForm->ToolBar->width() - 4; x > 0 && leer.x() < 0; x -= 2)
        if (!PelagorForm->ToolBar->childAt(x, PelagorForm->ToolBar->height() / 2))
            leer = QPoint(x, PelagorForm->ToolBar->height() / 2);
    ASSERT_GE(leer.x(), 0) << "no empty place on the tool bar";
    testutil::xKlick(PelagorForm->ToolBar, leer);
    ASSERT_TRUE(testutil::xWarte([] { return PelagorForm->isActiveWindow(); }));
    SuchForm->ListBox->clear();
    testutil::xKlick(SuchForm->OKBitBtn);
    ASSERT_TRUE(testutil::xWarte([] { return !ersteZeile().isEmpty(); }));
    EXPECT_EQ(ersteZeile().toStdString(), "OSM-Name: Rue Grimaldi");
    EXPECT_EQ(SuchForm->AnzahlxLabel->text(), "2");
    EXPECT_LE(abstandZu(knoten, Karte.Hochwert, Karte.Rechtswert), 50.0);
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
