// The main window's menus, tool bar, status bar and settings boxes as the user
// meets them: every control with its caption, shortcut, hints and states, kept
// as text; and what each menu command does.
#include "app/anmeldung.h"
#include "app/pelagorform.h"
#include "mapview/dienste.h"
#include "mapview/einstellungen.h"
#include "mapview/kartenzustand.h"
#include "project/projektform.h"
#include "tests/common/fensterbaum.h"
#include "tests/common/testutil.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>

namespace {

// Builds the window's controls as lines of text in a fixed order: the menu bar with each submenu
// at depth 1, a "Window actions" heading with the window's own actions indented by two spaces,
// then the two tool bars, the status bar, its popup menu and the six settings boxes. The kept
// fixture is compared in this same order, so reordering or adding a step means updating that file.
QStringList hauptfensterbaum(TPelagorForm* f)
{
    QStringList z;
    for (const QAction* a : f->menuBar()->actions()) {
        z << testutil::baum::aktionszeile(a);
        // Only actions that carry a submenu are expanded; a plain action gives just its own line.
        if (a->menu())
            testutil::baum::menue(a->menu(), 1, z);
    }
    z << QStringLiteral("Window actions");
    for (const QAction* a : f->actions())
        z << QStringLiteral("  ") + testutil::baum::aktionszeile(a);
    z << testutil::fensterbaum(f->ToolBar);
    // The display tool bar is not a member of the form, so it is looked up by its object name.
    z << testutil::fensterbaum(f->findChild<QToolBar*>(QStringLiteral("AnzeigeToolBar")));
    z << testutil::fensterbaum(f->StatusBar);
    z << testutil::fensterbaum(f->StatusBarPopupMenu);
    for (QGroupBox* b : {f->NavGroupBox, f->SchiffGroupBox, f->LinienGroupBox, f->WetterGroupBox,
                         f->EinheitenGroupBox, f->FixBreiteGroupBox})
        z << testutil::fensterbaum(b);
    return z;
}

// The main window as every start makes it.
struct FrischesFenster {
    // Subsystems are registered before the form is built. The service table is copied after that,
    // so the destructor returns it to its registered state, whatever a test installs.
    FrischesFenster()
    {
        app::subsystemeAnmelden();
        alt = Dienste;
        f = new TPelagorForm(QStringList{"Pelagor", "/test"});
    }
    ~FrischesFenster()
    {
        // The window goes first, while the test's service callbacks are still in place; only then
        // is the saved table put back.
        delete f;
        Dienste = alt;
    }
    TDienste alt;
    TPelagorForm* f = nullptr;
};

} // namespace

TEST(Menuebaum, MenusToolBarStatusBarAndSettingsBoxesAsKept)
{
    FrischesFenster w;
    testutil::vergleicheMitVorlage(hauptfensterbaum(w.f), testutil::fixture("fenster/hauptfenster.txt"));
}

// Each command of the menus, triggered, does its one thing: the table names
// what the user sees change (a dialog asked, a box shown, a service called,
// the scale, the map's centre or a colour set).
TEST(Menuebaum, EachCommandDoesWhatItsCaptionSays)
{
    FrischesFenster w;
    TPelagorForm* f = w.f;
    // Created only if no earlier test made one, and left in place afterwards for later tests.
    if (!ProjektForm)
        ProjektForm = new TProjektForm;
    f->resize(1000, 700);
    // Messages from commands go to a lambda that does nothing, so they add nothing to the
    // protocol.
    f->meldung = [](const QString&) {};
    QStringList protokoll;
    // Each replaced service appends one word to the protocol instead of doing its work, so a call
    // shows up as e.g. "messen" or "hilfe 1".
    Dienste.messAnzeigen = [&] { protokoll << "messen"; };
    Dienste.showhilfe = [&](int32_t t) { protokoll << QStringLiteral("hilfe %1").arg(t); };
    Dienste.kopieren = [&] { protokoll << "kopieren"; };
    // Records the dialog kind as its integer and returns an empty choice. FileSeegebOpenItem, for
    // instance, yields "dialog 0".
    f->dateidialog = [&](TPelagorForm::Dialogart art) {
        protokoll << QStringLiteral("dialog %1").arg(int(art));
        return TPelagorForm::Dateiwahl{};
    };
    // Every colour dialog "accepts" the marker colour (1,2,3); the observer later finds which
    // colour field took it.
    f->farbdialog = [&](QColor& c) {
        c = QColor(1, 2, 3);
        return true;
    };

    const QList<QGroupBox*> boxen = {f->NavGroupBox, f->SchiffGroupBox, f->LinienGroupBox, f->WetterGroupBox,
                                     f->EinheitenGroupBox, f->FixBreiteGroupBox};
    // What changed while one command ran.
    auto beobachte = [&](QAction* a) {
        // Each command starts from the same baseline: empty protocol, all boxes hidden, scale 14,
        // centre 50/10 and default colours. An effect is therefore a difference from this state:
        // ZoomIn gives "masstab 15", while ViewMasstab14Item gives "" because the scale stays 14.
        protokoll.clear();
        for (QGroupBox* b : boxen)
            b->hide();
        Karte.Masstab = 14;
        Karte.Hochwert = 50.0;
        Karte.Rechtswert = 10.0;
        Farben = TKartenFarben{};
        a->trigger();
        // The marker is converted the same way the colour fields store their values, so a plain
        // equality finds it.
        const platform::TColor marke = platform::fromQColor(QColor(1, 2, 3));
        const struct {
            const char* name;
            platform::TColor wert;
        } farben[] = {{"Hintergrundfarbe", Farben.Hintergrundfarbe}, {"ClGrad", Farben.ClGrad},
                      {"ClRoute", Farben.ClRoute},   {"ClTrack", Farben.ClTrack},
                      {"ClZiel", Farben.ClZiel},     {"ClEditRoute", Farben.ClEditRoute}};
        // The protocol's order is fixed: recorded calls first, then colours in this list's order,
        // then boxes, scale and direction. A command with several effects yields several words
        // joined by ", ".
        for (const auto& fa : farben)
            if (fa.wert == marke)
                protokoll << QStringLiteral("farbe %1").arg(fa.name);
        for (QGroupBox* b : boxen)
            if (!b->isHidden())
                protokoll << QStringLiteral("box %1").arg(b->objectName());
        if (Karte.Masstab != 14)
            protokoll << QStringLiteral("masstab %1").arg(Karte.Masstab);
        // Only the sign of the change is named ("nord" or "sued"), not its size, so the test does
        // not depend on the scroll step.
        if (Karte.Hochwert != 50.0)
            protokoll << (Karte.Hochwert > 50.0 ? "nord" : "sued");
        if (Karte.Rechtswert != 10.0)
            protokoll << (Karte.Rechtswert > 10.0 ? "ost" : "west");
        return protokoll.join(", ");
    };

    const struct {
        const char* aktion;
        const char* wirkung;
    } faelle[] = {
        {"FileSeegebOpenItem", "dialog 0"},
        {"FileSpracheOpenItem", "dialog 1"},
        {"FileSaveAsItem", "dialog 2"},
        {"FileAllItem", "dialog 3"},
        {"EditCopyItem", "kopieren"},
        {"EditNavItem", "box NavGroupBox"},
        {"EditSchiffItem", "box SchiffGroupBox"},
        {"EditLinienItem", "box LinienGroupBox"},
        {"ProjektionItem", "box FixBreiteGroupBox"},
        {"EinheitenItem", "box EinheitenGroupBox"},
        {"WetterItem", "box WetterGroupBox"},
        {"ViewZoomInItem", "masstab 15"},
        {"ViewZoomOutItem", "masstab 13"},
        {"ViewMasstab02Item", "masstab 2"},
        {"ViewMasstab08Item", "masstab 8"},
        {"ViewMasstab14Item", ""},
        {"ViewMasstab20Item", "masstab 20"},
        {"ViewMasstab26Item", "masstab 26"},
        {"ViewMasstab32Item", "masstab 32"},
        {"ViewMessenItem", "messen"},
        {"ViewNachObenItem", "nord"},
        {"ViewNachLinksItem", "west"},
        {"ViewNachRechtsItem", "ost"},
        {"ViewNachUntenItem", "sued"},
        {"FarbeHintergrundItem", "farbe Hintergrundfarbe"},
        {"FarbeGradItem", "farbe ClGrad"},
        {"FarbeWplItem", "farbe ClRoute"},
        {"FarbeEditRouteItem", "farbe ClEditRoute"},
        {"FarbeTrackItem", "farbe ClTrack"},
        {"FarbeZielItem", "farbe ClZiel"},
        {"HelpHilfeItem", "hilfe 1"},
        // Disabled until a position source runs: nothing happens.
        {"EditMOBItem", ""},
        {"ViewKursItem", ""},
    };
    for (const auto& fall : faelle) {
        // Actions are found by object name; a missing name stops the test at once instead of
        // failing on a null pointer.
        QAction* a = f->aktion(fall.aktion);
        ASSERT_NE(a, nullptr) << fall.aktion;
        EXPECT_EQ(beobachte(a).toStdString(), fall.wirkung) << fall.aktion;
    }
    // Leaves the boxes hidden and the colours and map state at their defaults for later tests; the
    // services come back when w is destroyed.
    for (QGroupBox* b : boxen)
        b->hide();
    Farben = TKartenFarben{};
    Karte = TKartenZustand{};
}
