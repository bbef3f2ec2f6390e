// The settings boxes of the main window driven from the keyboard on the shown
// program windows, with the mouse resting on the map: the box opened from the
// menu keeps the focus, typed digits land in its fields, Escape cancels.
#include "app/einstellboxen.h"
#include "app/formulare.h"
#include "app/pelagorform.h"
#include "coords/einheiten.h"
#include "editors/zentrform.h"
#include "mapview/einstellungen.h"
#include "mapview/kartenform.h"
#include "mapview/kartenzustand.h"
#include "tests/common/ereignisse.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QHash>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>
#include <QWindow>

namespace {

template <class F>
bool warteBis(F fertig, int ms = 10000)
{
    QElapsedTimer t;
    t.start();
    while (!fertig() && t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return fertig();
}

QString name(const QWidget* w)
{
    return w ? w->objectName() + " (" + w->metaObject()->className() + ")" : QStringLiteral("none");
}

// How often each of the given buttons was pressed: a button that hides or
// disables itself at the first press shows no second one otherwise.
class Druecke : public QObject {
public:
    explicit Druecke(std::initializer_list<QPushButton*> knoepfe)
    {
        for (QPushButton* k : knoepfe)
            connect(k, &QPushButton::clicked, this, [this, k] { ++zahl_[k]; });
    }
    int zahl(QPushButton* k) const { return zahl_.value(k); }

private:
    QHash<QPushButton*, int> zahl_;
};

// The program's windows, the main window shown and active, the mouse on the
// map.
class Einstellfokus : public ::testing::Test {
protected:
    void SetUp() override
    {
        formulare_ = app::erzeugeFormulare();
        ASSERT_TRUE(formulare_);
        PelagorForm->resize(1200, 800);
        PelagorForm->show();
        PelagorForm->activateWindow();
        if (!warteBis([] { return PelagorForm->isActiveWindow(); }))
            GTEST_SKIP() << "the platform gives no window activation";
        fenster_ = PelagorForm->windowHandle();
        ASSERT_NE(fenster_, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(PelagorForm));
        // The mouse comes from the layer tree onto the map and rests there.
        maus(PelagorForm->FilterTreeView->mapTo(PelagorForm, PelagorForm->FilterTreeView->rect().center()));
        maus(kartenpunkt(0));
        // The mouse entering the map gave it the keyboard.
        ASSERT_TRUE(warteBis([] { return QApplication::focusWidget() == KartenForm->FokusPanel; }))
            << name(QApplication::focusWidget()).toStdString();
    }
    void TearDown() override
    {
        if (PelagorForm)
            PelagorForm->hide();
        formulare_.reset();
    }

    // A point of the map picture, `dx` right of its centre, in the main
    // window.
    QPoint kartenpunkt(int dx) const
    {
        QWidget* bild = KartenForm->KartenImage;
        return bild->mapTo(PelagorForm, bild->rect().center() + QPoint(dx, 0));
    }
    void maus(const QPoint& p)
    {
        QTest::mouseMove(fenster_, p);
        testutil::ereignisrunden();
    }
    // A key as the window system hands it to the main window: to its focus
    // widget, or to the open menu.
    void taste(int key, Qt::KeyboardModifiers mod = Qt::NoModifier)
    {
        QTest::keyClick(fenster_, Qt::Key(key), mod);
        testutil::ereignisrunden();
    }
    // A command of "&Bearbeiten" chosen by keys: Alt+B, Down to it, Enter.
    void befehl(const char* aktion)
    {
        auto* menu = PelagorForm->findChild<QMenu*>("EditMenu");
        QAction* a = PelagorForm->aktion(aktion);
        ASSERT_TRUE(menu && a) << aktion;
        taste(Qt::Key_B, Qt::AltModifier);
        ASSERT_TRUE(warteBis([menu] { return menu->isVisible(); })) << aktion;
        for (int i = 0; i < 20 && menu->activeAction() != a; ++i)
            taste(Qt::Key_Down);
        ASSERT_EQ(menu->activeAction(), a) << aktion;
        taste(Qt::Key_Return);
        ASSERT_TRUE(warteBis([menu] { return !menu->isVisible(); })) << aktion;
    }
    // The same with the mouse: a click on "&Bearbeiten", then on the command.
    void befehlMitMaus(const char* aktion)
    {
        auto* menu = PelagorForm->findChild<QMenu*>("EditMenu");
        QAction* a = PelagorForm->aktion(aktion);
        ASSERT_TRUE(menu && a) << aktion;
        QMenuBar* leiste = PelagorForm->menuBar();
        QTest::mouseClick(fenster_, Qt::LeftButton, {},
                          leiste->mapTo(PelagorForm, leiste->actionGeometry(menu->menuAction()).center()));
        ASSERT_TRUE(warteBis([menu] { return menu->isVisible(); })) << aktion;
        QTest::mouseClick(menu->windowHandle(), Qt::LeftButton, {}, menu->actionGeometry(a).center());
        ASSERT_TRUE(warteBis([menu] { return !menu->isVisible(); })) << aktion;
        testutil::ereignisrunden();
    }
    // The mouse leaves the map for the box and comes back, then moves on it.
    void mausUeberBoxZurKarte(QGroupBox* box)
    {
        maus(box->mapTo(PelagorForm, box->rect().center()));
        maus(kartenpunkt(40));
        maus(kartenpunkt(-40));
    }

    std::unique_ptr<app::Formulare> formulare_;
    QWindow* fenster_ = nullptr;
};

} // namespace

// Opened from the menu while the mouse rests on the map, the ship box has the
// focus in its first field, whatever the mouse does on the map afterwards: a
// typed digit goes into the length and Escape cancels the box.
TEST_F(Einstellfokus, ShipBoxFromTheMenuKeepsTheFocusWhenTheMouseEntersTheMap)
{
    Einst.Shiplng = 40;
    befehl("EditSchiffItem");
    ASSERT_TRUE(PelagorForm->SchiffGroupBox->isVisible());
    app::MaskEdit* laenge = PelagorForm->SchiffLaengeMaskEdit;
    EXPECT_EQ(QApplication::focusWidget(), laenge) << name(QApplication::focusWidget()).toStdString();
    mausUeberBoxZurKarte(PelagorForm->SchiffGroupBox);
    EXPECT_EQ(QApplication::focusWidget(), laenge) << name(QApplication::focusWidget()).toStdString();
    taste(Qt::Key_1);
    EXPECT_EQ(laenge->maskentext().toStdString(), "140.0 m");
    taste(Qt::Key_Escape);
    EXPECT_FALSE(PelagorForm->SchiffGroupBox->isVisible());
    EXPECT_DOUBLE_EQ(Einst.Shiplng, 40);

    // With no box open the map takes the keyboard again from the controls
    // beside it when the mouse enters it.
    PelagorForm->FilterTreeView->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), PelagorForm->FilterTreeView);
    maus(PelagorForm->FilterTreeView->mapTo(PelagorForm, PelagorForm->FilterTreeView->rect().center()));
    maus(kartenpunkt(0));
    EXPECT_EQ(QApplication::focusWidget(), KartenForm->FokusPanel) << name(QApplication::focusWidget()).toStdString();
}

// Digits typed into the ship box overwrite each field from its start, after
// the box opens (also again while it is open) and after Enter moved on to the
// next field, wherever a click had left that field's cursor; Enter in the
// last field leads to "&OK".
TEST_F(Einstellfokus, TypedDigitsFillTheShipFieldsFromTheirStart)
{
    Einst.Shiplng = 40;
    Einst.Shipbrt = 10;
    Einst.Shipscmin = 10000;
    Einst.PfGeschw = 3;
    Einst.Vorausmin = 1;
    befehl("EditSchiffItem");
    ASSERT_TRUE(PelagorForm->SchiffGroupBox->isVisible());
    // Opened again while its length has the focus (by the mouse: Alt+B is
    // the breadth's label there): the texts are new.
    befehlMitMaus("EditSchiffItem");
    ASSERT_EQ(QApplication::focusWidget(), PelagorForm->SchiffLaengeMaskEdit);
    taste(Qt::Key_1);
    EXPECT_EQ(PelagorForm->SchiffLaengeMaskEdit->maskentext().toStdString(), "140.0 m");
    // A click behind the breadth's text leaves its cursor there; Shift+Tab
    // goes back to the length.
    app::MaskEdit* breite = PelagorForm->SchiffBreiteMaskEdit;
    QTest::mouseClick(fenster_, Qt::LeftButton, {},
                      breite->mapTo(PelagorForm, QPoint(breite->width() - 4, breite->height() / 2)));
    testutil::ereignisrunden();
    ASSERT_EQ(QApplication::focusWidget(), breite);
    ASSERT_EQ(breite->cursorPosition(), breite->text().size());
    taste(Qt::Key_Backtab, Qt::ShiftModifier);
    struct Feld {
        app::MaskEdit* edit;
        std::vector<int> tasten;
        const char* danach;
    } const felder[] = {
        {PelagorForm->SchiffLaengeMaskEdit, {Qt::Key_1}, "140.0 m"},
        {PelagorForm->SchiffBreiteMaskEdit, {Qt::Key_2}, "  20.0 m"},
        {PelagorForm->SchiffScminMaskEdit, {Qt::Key_0, Qt::Key_5}, "050000"},
        {PelagorForm->PfeilgesMaskEdit, {Qt::Key_0, Qt::Key_5}, "05 kn"},
        {PelagorForm->VorausMaskEdit, {Qt::Key_1, Qt::Key_2}, "12 min"},
    };
    for (const Feld& f : felder) {
        EXPECT_EQ(QApplication::focusWidget(), f.edit) << name(QApplication::focusWidget()).toStdString();
        for (int k : f.tasten)
            taste(k);
        EXPECT_EQ(f.edit->maskentext().toStdString(), f.danach) << f.edit->objectName().toStdString();
        taste(Qt::Key_Return);
    }
    EXPECT_EQ(QApplication::focusWidget(), PelagorForm->SchiffOKButton);
    taste(Qt::Key_Space);
    EXPECT_FALSE(PelagorForm->SchiffGroupBox->isVisible());
    EXPECT_DOUBLE_EQ(Einst.Shiplng, 140);
    EXPECT_DOUBLE_EQ(Einst.Shipbrt, 20);
    EXPECT_EQ(Einst.Shipscmin, 50000);
    EXPECT_EQ(Einst.PfGeschw, 5);
    EXPECT_EQ(Einst.Vorausmin, 12);
    Einst.Shiplng = 40;
    Einst.Shipbrt = 10;
    Einst.Shipscmin = 10000;
    Einst.PfGeschw = 3;
    Einst.Vorausmin = 1;
}

// Escape presses "&Abbr." of the navigation, ship, line, units and projection
// boxes, each opened from the menu with the mouse on the map, and changes
// nothing; the weather box has no cancel button for Escape and stays.
TEST_F(Einstellfokus, EscapeCancelsTheBoxesOpenedFromTheMenu)
{
    struct Fall {
        const char* aktion;
        QGroupBox* box;
        bool schliesst;
    } const faelle[] = {
        {"EditNavItem", PelagorForm->NavGroupBox, true},
        {"EditSchiffItem", PelagorForm->SchiffGroupBox, true},
        {"EditLinienItem", PelagorForm->LinienGroupBox, true},
        {"EinheitenItem", PelagorForm->EinheitenGroupBox, true},
        {"ProjektionItem", PelagorForm->FixBreiteGroupBox, true},
        {"WetterItem", PelagorForm->WetterGroupBox, false},
    };
    const auto com = Einst.Com;
    const auto linien = Einst.Linienweite;
    const auto projektion = Karte.Projektion;
    const auto einheiten = Einheiten;
    for (const Fall& f : faelle) {
        befehl(f.aktion);
        ASSERT_TRUE(f.box->isVisible()) << f.aktion;
        mausUeberBoxZurKarte(f.box);
        EXPECT_TRUE(f.box->isAncestorOf(QApplication::focusWidget()))
            << f.aktion << ": " << name(QApplication::focusWidget()).toStdString();
        // a choice made in the box is lost with the cancel
        if (f.box == PelagorForm->LinienGroupBox || f.box == PelagorForm->EinheitenGroupBox ||
            f.box == PelagorForm->FixBreiteGroupBox)
            taste(Qt::Key_Down);
        taste(Qt::Key_Escape);
        EXPECT_EQ(f.box->isVisible(), !f.schliesst) << f.aktion;
        f.box->hide();
        maus(kartenpunkt(0));
    }
    EXPECT_EQ(Einst.Com, com);
    EXPECT_EQ(Einst.Linienweite, linien);
    EXPECT_EQ(Karte.Projektion, projektion);
    EXPECT_EQ(Einheiten, einheiten);
}

// Enter on a focused button presses it, as Space does: the buttons of the
// settings boxes and of a tool window, each reached where the keyboard leads.
TEST_F(Einstellfokus, EnterPressesTheFocusedButton)
{
    // The navigation box: "&Übern." takes the source and hands the focus to
    // "&OK", which closes the box; opened again, "&Abbr." has the focus.
    const auto com = Einst.Com;
    Einst.Com = 0;
    Druecke druecke{PelagorForm->NavUebernButton, PelagorForm->NavOKButton, PelagorForm->NavAbbrButton,
                    PelagorForm->SchiffOKButton, PelagorForm->WetterAbbrButton};
    befehl("EditNavItem");
    ASSERT_TRUE(PelagorForm->NavGroupBox->isVisible());
    auto* aus = PelagorForm->ComRadioGroup->findChildren<QRadioButton*>().value(0);
    ASSERT_TRUE(aus);
    QTest::mouseClick(fenster_, Qt::LeftButton, {}, aus->mapTo(PelagorForm, QPoint(6, aus->height() / 2)));
    testutil::ereignisrunden();
    ASSERT_TRUE(PelagorForm->NavUebernButton->isEnabled());
    PelagorForm->NavUebernButton->setFocus();
    taste(Qt::Key_Return);
    EXPECT_FALSE(PelagorForm->NavUebernButton->isEnabled()); // taken over
    EXPECT_EQ(druecke.zahl(PelagorForm->NavUebernButton), 1);
    EXPECT_EQ(QApplication::focusWidget(), PelagorForm->NavOKButton);
    taste(Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_FALSE(PelagorForm->NavGroupBox->isVisible());
    EXPECT_EQ(druecke.zahl(PelagorForm->NavOKButton), 1);
    befehl("EditNavItem");
    ASSERT_EQ(QApplication::focusWidget(), PelagorForm->NavAbbrButton);
    taste(Qt::Key_Return);
    EXPECT_FALSE(PelagorForm->NavGroupBox->isVisible());
    EXPECT_EQ(druecke.zahl(PelagorForm->NavAbbrButton), 1);
    Einst.Com = com;

    // The ship box: Enter in its last field leads to "&OK", Enter there takes
    // the values.
    Einst.Vorausmin = 1;
    befehl("EditSchiffItem");
    PelagorForm->VorausMaskEdit->setFocus();
    taste(Qt::Key_2);
    taste(Qt::Key_5);
    taste(Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), PelagorForm->SchiffOKButton);
    taste(Qt::Key_Return);
    EXPECT_FALSE(PelagorForm->SchiffGroupBox->isVisible());
    EXPECT_EQ(druecke.zahl(PelagorForm->SchiffOKButton), 1);
    EXPECT_EQ(Einst.Vorausmin, 25);
    Einst.Vorausmin = 1;

    // The weather box, whose "&Abbr." Escape does not press: Shift+Tab from
    // "&OK" to it, Enter closes the box.
    befehl("WetterItem");
    PelagorForm->WetterOKButton->setFocus();
    taste(Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_EQ(QApplication::focusWidget(), PelagorForm->WetterAbbrButton)
        << name(QApplication::focusWidget()).toStdString();
    taste(Qt::Key_Return);
    EXPECT_FALSE(PelagorForm->WetterGroupBox->isVisible());
    EXPECT_EQ(druecke.zahl(PelagorForm->WetterAbbrButton), 1);

    // A tool window: the centre window's "OK" centres the map on the typed
    // position, its "Abbr." closes it; Enter held down presses once.
    ASSERT_TRUE(ZentrForm);
    ZentrForm->show();
    ZentrForm->activateWindow();
    ASSERT_TRUE(warteBis([] { return ZentrForm->isActiveWindow(); }));
    ZentrForm->PosEdit->setFocus();
    ZentrForm->PosEdit->setText(QStringLiteral("54 30 N 10 45 E"));
    ZentrForm->OkBitBtn->setFocus();
    Druecke zentrDruecke{ZentrForm->OkBitBtn, ZentrForm->AbbrBitBtn};
    Karte.Hochwert = 0;
    QTest::keyClick(ZentrForm->windowHandle(), Qt::Key_Return);
    testutil::ereignisrunden();
    EXPECT_DOUBLE_EQ(Karte.Hochwert, 54.5);
    EXPECT_EQ(zentrDruecke.zahl(ZentrForm->OkBitBtn), 1);
    ZentrForm->AbbrBitBtn->setFocus();
    QTest::keyClick(ZentrForm->windowHandle(), Qt::Key_Return);
    testutil::ereignisrunden();
    EXPECT_FALSE(ZentrForm->isVisible());
    EXPECT_EQ(zentrDruecke.zahl(ZentrForm->AbbrBitBtn), 1);
}

// The weather box opened by its key has the time difference selected: what
// is typed replaces the shown value, and "&OK" takes it.
TEST_F(Einstellfokus, TypedTimeDifferenceReplacesTheShownOne)
{
    const auto vorher = Einst.Zeitdifferenz;
    Einst.Zeitdifferenz = 2;
    taste(Qt::Key_W, Qt::ControlModifier);
    ASSERT_TRUE(PelagorForm->WetterGroupBox->isVisible());
    ASSERT_EQ(QApplication::focusWidget(), PelagorForm->ZeitdiffEdit)
        << name(QApplication::focusWidget()).toStdString();
    EXPECT_EQ(PelagorForm->ZeitdiffEdit->selectedText(), QStringLiteral("2"));
    taste(Qt::Key_Plus);
    taste(Qt::Key_1);
    EXPECT_EQ(PelagorForm->ZeitdiffEdit->text(), QStringLiteral("+1"));
    PelagorForm->WetterOKButton->click();
    testutil::ereignisrunden();
    EXPECT_FALSE(PelagorForm->WetterGroupBox->isVisible());
    EXPECT_EQ(Einst.Zeitdifferenz, 1);
    Einst.Zeitdifferenz = vorher;
}

// The scale box on the tool bar lies beside the map: with the focus in it,
// the mouse coming onto the map gives the keyboard to the map (Ctrl+Right
// then moves the map east), as from the layer tree; the box takes its own
// focus back when clicked, and keys typed there stay there until the mouse
// comes onto the map again.
TEST_F(Einstellfokus, MouseOnTheMapTakesTheKeyboardFromTheScaleBox)
{
    QComboBox* box = PelagorForm->MasstabComboBox;
    QLineEdit* feld = box->lineEdit();
    const QPoint inDerBox = feld->mapTo(PelagorForm, feld->rect().center());
    QTest::mouseClick(fenster_, Qt::LeftButton, {}, inDerBox);
    testutil::ereignisrunden();
    ASSERT_TRUE(box->hasFocus() || feld->hasFocus()) << name(QApplication::focusWidget()).toStdString();
    // The mouse moves over the tool bar only: the box keeps the keyboard.
    maus(inDerBox + QPoint(30, 0));
    taste(Qt::Key_End);
    taste(Qt::Key_X);
    EXPECT_TRUE(box->currentText().endsWith(u'x')) << box->currentText().toStdString();
    // Onto the map: the map has the keyboard, the box its scale back.
    maus(kartenpunkt(0));
    EXPECT_EQ(QApplication::focusWidget(), KartenForm->FokusPanel) << name(QApplication::focusWidget()).toStdString();
    EXPECT_FALSE(box->currentText().endsWith(u'x'));
    const double rechts = Karte.Rechtswert;
    taste(Qt::Key_Right, Qt::ControlModifier);
    EXPECT_GT(Karte.Rechtswert, rechts);
}
