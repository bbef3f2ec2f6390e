// The help topic of the main window's controls and menu items.
#include "app/einstellboxen.h"
#include "app/hilfeform.h"
#include "app/pelagorform.h"
#include "project/projektform.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

TEST(Hilfethema, MainWindowControlsAndMenuItems)
{
    // Two globals are set here only when empty, so a main window or project window already
    // registered by another test in the same run stays in place.
    auto* w = new TPelagorForm(QStringList{"Pelagor", "/test"});
    if (!PelagorForm)
        PelagorForm = w;
    if (!ProjektForm)
        ProjektForm = new TProjektForm;
    // Messages the window raises while it is shown go to a lambda that does nothing.
    w->meldung = [](const QString&) {};
    w->show();
    w->NavGroupBox->hide();

    struct Fall {
        QWidget* feld;
        int thema;
    };
    for (const Fall& f : std::initializer_list<Fall>{{w, 1000},
                                                       {w->LaLoPanel, 1000},
                                                       {w->MasstabComboBox, 7000},
                                                       {w->NavDateiEdit, 3300},
                                                       {w->PfeilgesMaskEdit, 3300},
                                                       {w->VorausMaskEdit, 3300},
                                                       {w->WetterordnerEdit, 3000},
                                                       {w->linienOKButton, 3000},
                                                       // no number of their own: by the navigation box
                                                       {w->SchiffLaengeMaskEdit, 3000},
                                                       {w->TiefeCheckBox, 3000},
                                                       {w->OSMCheckBox, 3000},
                                                       {w->FilterTreeView.data(), 3000}}) {
        // This stops on a null control before objectName is called on it in the next line.
        ASSERT_NE(f.feld, nullptr);
        EXPECT_EQ(app::hilfethema(f.feld), f.thema) << f.feld->objectName().toStdString();
    }
    w->NavGroupBox->show();
    EXPECT_EQ(app::hilfethema(w->SchiffLaengeMaskEdit), 3300);
    EXPECT_EQ(app::hilfethema(w->FilterTreeView.data()), 3300);
    w->NavGroupBox->hide();

    struct Menu {
        const char* aktion;
        int thema;
    };
    for (const Menu& m : std::initializer_list<Menu>{{"FileSeegebOpenItem", 2100},
                                                       {"FileSpracheOpenItem", 2100},
                                                       {"FileAllItem", 2200},
                                                       {"FileDelItem", 2300},
                                                       {"FileExitItem", 2000},
                                                       {"EditCopyItem", 3100},
                                                       {"EditNavItem", 3300},
                                                       {"EditSchiffItem", 3000},
                                                       {"ViewZoomInItem", 4000},
                                                       {"FilterAufItem", 7000},
                                                       {"FarbeGradItem", 5000},
                                                       {"HelpLegendeItem", 6000},
                                                       {"HelpUpdateItem", 6000}}) {
        // Actions are looked up by object name. The assertion makes a misspelt name fail on its
        // own line. hilfethema then gets no widget, so only the action and the menus it sits in
        // can give the number.
        QAction* a = w->aktion(m.aktion);
        ASSERT_NE(a, nullptr) << m.aktion;
        EXPECT_EQ(app::hilfethema(nullptr, a), m.thema) << m.aktion;
    }
    w->hide();
}

} // namespace
