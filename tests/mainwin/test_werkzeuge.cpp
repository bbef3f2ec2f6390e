// The main window's commands that start the editors and the write test that
// enables them.
#include "app/anmeldung.h"
#include "app/pelagorform.h"
#include "editors/punkteform.h"
#include "editors/routeeform.h"
#include "mapview/dienste.h"
#include "mapview/meldungen.h"
#include "mapview/einstellungen.h"
#include "platform/ordner.h"
#include "project/projektform.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(Werkzeuge, PoiUndRouteBeginnenNeueDateien)
{
    QTemporaryDir ordner;
    app::subsystemeAnmelden();
    auto* f = new TPelagorForm(QStringList{"Pelagor", "/test"});
    PelagorForm = f;
    const QString alt = platform::ordner().Benutzerordner;
    platform::ordner().Benutzerordner = ordner.path() + "/";
    if (!ProjektForm)
        ProjektForm = new TProjektForm;
    PunkteForm = new TPunkteForm;
    RouteeForm = new TRouteeForm;
    PunkteForm->Meldung = [](const QString&) {};

    f->aktion("EditPunktItem")->trigger();
    EXPECT_EQ(Einst.Editpunkte, ordner.path() + "/P_000000.gpx");
    EXPECT_TRUE(PunkteForm->isVisible());
    PunkteForm->GeoposEdit->setText("54 10.000 N 010 20.000 E");
    ASSERT_TRUE(PunkteForm->savegpx(Einst.Editpunkte));
    // Ctrl+G again starts the next file: the saved one is not overwritten.
    f->aktion("EditPunktItem")->trigger();
    EXPECT_EQ(Einst.Editpunkte, ordner.path() + "/P_000001.gpx");
    EXPECT_EQ(PunkteForm->NameEdit->text(), "P_000001");

    // A new route keeps its points in click order, also after the window
    // (and its list) got the focus.
    f->aktion("EditRouteItem")->trigger();
    RouteeForm->activateWindow();
    RouteeForm->PunkteListBox->setFocus();
    QApplication::processEvents();
    RouteeForm->setposition(54.0, 10.0);
    RouteeForm->setposition(54.5, 10.5);
    RouteeForm->setposition(55.0, 11.0);
    ASSERT_EQ(RouteeForm->PunkteListBox->count(), 5);
    EXPECT_TRUE(RouteeForm->PunkteListBox->item(1)->text().startsWith("54.00000"));
    EXPECT_TRUE(RouteeForm->PunkteListBox->item(2)->text().startsWith("54.50000"));
    EXPECT_TRUE(RouteeForm->PunkteListBox->item(3)->text().startsWith("55.00000"));
    EXPECT_EQ(Einst.Editroute, ordner.path() + "/R_000000.gpx");

    // The write test of the project folder enables and disables both commands.
    mapview::melde<mapview::Meldung::ProjektEingerichtet>(false);
    EXPECT_FALSE(f->aktion("EditPunktItem")->isEnabled());
    EXPECT_FALSE(f->aktion("EditRouteItem")->isEnabled());
    mapview::melde<mapview::Meldung::ProjektEingerichtet>(true);
    EXPECT_TRUE(f->aktion("EditPunktItem")->isEnabled());
    EXPECT_TRUE(f->aktion("EditRouteItem")->isEnabled());

    PunkteForm->SaveBitBtn->setEnabled(false);
    RouteeForm->SaveBitBtn->setEnabled(false);
    delete PunkteForm;
    delete RouteeForm;
    PunkteForm = nullptr;
    RouteeForm = nullptr;
    platform::ordner().Benutzerordner = alt;
}

// "Alle Dateien" with the filter "Eine Datei" adds the chosen file to the
// project and writes it into the project file.
TEST(Werkzeuge, EineDateiKommtInsProjekt)
{
    QTemporaryDir ordner;
    app::subsystemeAnmelden();
    auto* f = new TPelagorForm(QStringList{"Pelagor", "/test"});
    PelagorForm = f;
    if (!ProjektForm)
        ProjektForm = new TProjektForm;
    const QString projekt = ordner.filePath("Pelagor.txt");
    const QString gpx = ordner.filePath("t.gpx");
    for (const QString& p : {projekt, gpx}) {
        QFile d(p);
        ASSERT_TRUE(d.open(QIODevice::WriteOnly));
        d.write(p == gpx ? "<gpx>\n</gpx>\n" : "Ordner=x\r\n");
    }
    Einst.Projekt = projekt;
    platform::ordner().Projektordner = ordner.path() + "/";
    ProjektForm->loadliste();
    f->dateidialog = [gpx](TPelagorForm::Dialogart) { return TPelagorForm::Dateiwahl{gpx, 2}; };
    f->FileAllItemClick();
    EXPECT_EQ(ProjektForm->projektliste(), QStringList{gpx});
    QFile d(projekt);
    ASSERT_TRUE(d.open(QIODevice::ReadOnly));
    EXPECT_TRUE(d.readAll().contains(gpx.toUtf8()));
}
