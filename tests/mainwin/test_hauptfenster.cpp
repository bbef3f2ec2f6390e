// The main window's settings boxes and commands, driven through their
// controls the way a user would.
#include "app/anmeldung.h"
#include "app/drucken.h"
#include "app/einstellboxen.h"
#include "coords/geostring.h"
#include "app/pelagorform.h"
#include "coords/einheiten.h"
#include "mapview/dienste.h"
#include "mapview/einstellungen.h"
#include "mapview/kartenzustand.h"
#include "mapview/meldungen.h"
#include "mapview/schiffzustand.h"
#include "navigation/nmeaparser.h"
#include "platform/cp1252.h"
#include "platform/ordner.h"
#include "project/filter.h"
#include "project/projektform.h"
#include "editors/messform.h"
#include "editors/punkteform.h"
#include "editors/routeeform.h"
#include "mapview/ansicht.h"
#include "weather/tidekalform.h"
#include "tests/common/ereignisse.h"
#include "tests/common/testutil.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStatusBar>
#include <QToolButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <QMenu>
#include <QWindow>
#include <cmath>

namespace app {
QString speichername(const QString& pfad, int filter);
QStringList ordnerzeilen(const QString& ordner);
} // namespace app

namespace {

// One main window for the whole program (its services go into the one table),
// made after the subsystems are registered, as at start.
TPelagorForm* fenster()
{
    static TPelagorForm* f = [] {
        app::subsystemeAnmelden();
        auto* w = new TPelagorForm(QStringList{"Pelagor", "/test"});
        PelagorForm = w;
        if (!ProjektForm)
            ProjektForm = new TProjektForm;
        w->resize(1000, 700);
        w->meldung = [](const QString&) {};
        w->show();
        return w;
    }();
    return f;
}

void taste(QWidget* w, int key, const QString& text = {})
{
    QKeyEvent druck(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &druck);
    QKeyEvent los(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &los);
}

void tippe(QLineEdit* e, const QString& text)
{
    e->clear();
    e->setCursorPosition(0);
    for (QChar c : text)
        taste(e, c.unicode(), QString(c));
}

void klick(QWidget* w, const QPoint& p)
{
    const QPointF pf(p);
    const QPointF global = w->mapToGlobal(pf);
    QMouseEvent druck(QEvent::MouseButtonPress, pf, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &druck);
    QMouseEvent los(QEvent::MouseButtonRelease, pf, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &los);
}

void warte(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

} // namespace

TEST(Einstellboxen, NavigationBoxShowsAndTakesTheSource)
{
    TPelagorForm* f = fenster();
    int starts = 0, stops = 0;
    Dienste.startnavigation = [&] { ++starts; };
    Dienste.stopnavigation = [&] { ++stops; };

    Einst.Com = 103;
    Einst.Baud = 14400;
    Einst.Udpport = 80;
    f->EditNavItemClick();
    EXPECT_TRUE(f->NavGroupBox->isVisible());
    EXPECT_EQ(f->ComRadioGroup->itemIndex(), 4);
    EXPECT_FALSE(f->ComComboBox->isEnabled());
    EXPECT_FALSE(f->BaudRadioGroup->isEnabled());
    EXPECT_FALSE(f->UdpMaskEdit->isEnabled());
    EXPECT_FALSE(f->NavDateiButton->isEnabled());
    EXPECT_EQ(f->BaudRadioGroup->itemIndex(), 1);
    EXPECT_EQ(f->UdpMaskEdit->text(), "00080");
    EXPECT_FALSE(f->NavUebernButton->isEnabled());

    // UDP with port 80 as shown: stored as 80; "Übern." restarts the source.
    f->ComRadioGroup->findChildren<QRadioButton*>().at(2)->click();
    EXPECT_TRUE(f->UdpMaskEdit->isEnabled());
    EXPECT_TRUE(f->NavUebernButton->isEnabled());
    f->NavUebernButton->click();
    EXPECT_EQ(Einst.Com, 101);
    EXPECT_EQ(Einst.Udpport, 80);
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(starts, 1);
    EXPECT_FALSE(f->NavUebernButton->isEnabled());

    // Ports outside 1..65535 leave the port as it was.
    for (const char* text : {"00000", "65536", "99999"}) {
        f->EditNavItemClick();
        f->ComRadioGroup->findChildren<QRadioButton*>().at(2)->click();
        tippe(f->UdpMaskEdit, QString::fromLatin1(text));
        f->NavOKButton->click();
        EXPECT_EQ(Einst.Udpport, 80) << text;
        EXPECT_FALSE(f->NavGroupBox->isVisible());
    }
    f->EditNavItemClick();
    f->ComRadioGroup->findChildren<QRadioButton*>().at(2)->click();
    tippe(f->UdpMaskEdit, "65535");
    f->NavOKButton->click();
    EXPECT_EQ(Einst.Udpport, 65535);

    // "Com xx" without a port gives port 1; Baud 250000 shows 115200.
    Einst.Com = 0;
    Einst.Baud = 250000;
    f->EditNavItemClick();
    EXPECT_EQ(f->BaudRadioGroup->itemIndex(), 5);
    f->ComRadioGroup->findChildren<QRadioButton*>().at(1)->click();
    EXPECT_TRUE(f->ComComboBox->isEnabled());
    f->NavUebernButton->click();
    EXPECT_EQ(Einst.Com, 1);
    EXPECT_EQ(Einst.Baud, 115200u);

    // Cancel changes nothing.
    f->EditNavItemClick();
    f->ComRadioGroup->findChildren<QRadioButton*>().at(0)->click();
    f->NavAbbrButton->click();
    EXPECT_EQ(Einst.Com, 1);
    Dienste.startnavigation = [] {};
    Dienste.stopnavigation = [] {};
}

TEST(Einstellboxen, ShipBoxReadsFixedColumnsWithLimits)
{
    TPelagorForm* f = fenster();
    Einst.Shiplng = 40;
    Einst.Shipbrt = 10;
    Einst.Shipscmin = 10000;
    Einst.PfGeschw = 3;
    Einst.Vorausmin = 1;
    Einst.PfWidth = 2;
    f->EditSchiffItemClick();
    EXPECT_EQ(f->SchiffLaengeMaskEdit->maskentext(), " 40.0 m");
    EXPECT_EQ(f->SchiffBreiteMaskEdit->maskentext(), "  10.0 m");
    EXPECT_EQ(f->SchiffScminMaskEdit->maskentext(), " 10000");
    EXPECT_EQ(f->PfeilgesMaskEdit->maskentext(), "03 kn");
    EXPECT_EQ(f->VorausMaskEdit->maskentext(), "01 min");
    EXPECT_EQ(f->SchiffRadioGroup->itemIndex(), 1);

    f->SchiffLaengeMaskEdit->setzeText("  1.5 m");
    f->SchiffBreiteMaskEdit->setzeText("   0.5 m");
    f->SchiffScminMaskEdit->setzeText("  2500");
    f->PfeilgesMaskEdit->setzeText("00 kn");
    f->VorausMaskEdit->setzeText("12 min");
    f->SchiffOKButton->click();
    EXPECT_FALSE(f->SchiffGroupBox->isVisible());
    EXPECT_DOUBLE_EQ(Einst.Shiplng, 2);
    EXPECT_DOUBLE_EQ(Einst.Shipbrt, 1);
    EXPECT_EQ(Einst.Shipscmin, 2500);
    EXPECT_EQ(Einst.PfGeschw, 1);
    EXPECT_EQ(Einst.Vorausmin, 12);
    EXPECT_EQ(Einst.PfWidth, 2);

    // A required digit left empty: "&OK" does nothing until it is filled.
    f->EditSchiffItemClick();
    f->SchiffLaengeMaskEdit->setzeText(" 33.  m");
    EXPECT_FALSE(f->SchiffLaengeMaskEdit->hasAcceptableInput());
    f->SchiffOKButton->click();
    EXPECT_TRUE(f->SchiffGroupBox->isVisible());
    EXPECT_DOUBLE_EQ(Einst.Shiplng, 2);
    f->SchiffAbbrButton->click();
    EXPECT_FALSE(f->SchiffGroupBox->isVisible());
}

TEST(Einstellboxen, WeatherUnitsLinesAndProjection)
{
    TPelagorForm* f = fenster();
    int filterloads = 0;
    const auto alt = Dienste.filterload;
    Dienste.filterload = [&](const QString&) { ++filterloads; };

    Einst.Zeitdifferenz = 1;
    f->WetterItemClick();
    EXPECT_EQ(f->ZeitdiffEdit->text(), "1");
    f->ZeitdiffEdit->setText("+2");
    f->WetterOKButton->click();
    EXPECT_EQ(Einst.Zeitdifferenz, 2);
    EXPECT_FALSE(f->WetterGroupBox->isVisible());
    f->WetterItemClick();
    EXPECT_EQ(f->ZeitdiffEdit->text(), "2");
    f->ZeitdiffEdit->setText("zwei");
    f->WetterOKButton->click();
    EXPECT_TRUE(f->WetterGroupBox->isVisible());
    EXPECT_EQ(f->ZeitdiffEdit->text(), "0");
    EXPECT_EQ(Einst.Zeitdifferenz, 2);
    f->ZeitdiffEdit->setText("-3x");
    f->WetterOKButton->click();
    EXPECT_EQ(f->ZeitdiffEdit->text(), "-3");
    EXPECT_EQ(Einst.Zeitdifferenz, 2);
    EXPECT_EQ(filterloads, 3);
    f->WetterAbbrButton->click();
    Dienste.filterload = alt;

    Einheiten = 0;
    Einst.GMSUTM = 0;
    f->EinheitenItemClick();
    f->EinheitenRadioGroup->setItemIndex(1);
    f->GMSUTMRadioGroup->setItemIndex(6);
    f->EinheitenOKButton->click();
    EXPECT_EQ(Einheiten, 1);
    EXPECT_EQ(Einst.GMSUTM, 6);
    Einheiten = 0;

    Einst.Linienweite = 1;
    f->EditLinienItemClick();
    f->LinienRadioGroup->setItemIndex(1);
    f->linienOKButton->click();
    EXPECT_EQ(Einst.Linienweite, 2);

    Karte.Projektion = 2;
    f->ProjektionItemClick();
    EXPECT_TRUE(f->ZylinderRadioButton->isChecked());
    EXPECT_TRUE(f->FixBreiteMaskEdit->isEnabled());
    f->FixBreiteMaskEdit->setzeText("95");
    f->MercatorRadioButton->click();
    EXPECT_FALSE(f->FixBreiteMaskEdit->isEnabled());
    f->ProjektionOKButton->click();
    EXPECT_EQ(Karte.Projektion, 0);
    EXPECT_DOUBLE_EQ(Karte.FesteBreite, 80 * M_PI / 180);
    f->ProjektionItemClick();
    f->KegelRadioButton->click();
    f->ProjektionOKButton->click();
    EXPECT_EQ(Karte.Projektion, 1);
}

TEST(Hauptfenster, MenusToolBarAndHiddenShortcuts)
{
    TPelagorForm* f = fenster();
    EXPECT_EQ(f->menuBar()->actions().size(), 5);
    for (const char* n : {"FileSeegebOpenItem", "FileNewItem", "FileSaveAsItem", "FileAllItem", "EditCopyItem",
                          "EditNavItem", "ViewZoomInItem", "ViewMasstab32Item", "FarbNachtItem", "HelpAboutItem",
                          "EditCopyPositionItem", "EditMOBItem", "ViewKursItem"})
        EXPECT_NE(f->aktion(n), nullptr) << n;
    EXPECT_FALSE(f->aktion("EditMOBItem")->isEnabled());
    // The hidden copy item is in no menu but its shortcut stays live.
    EXPECT_TRUE(f->aktion("EditCopyPositionItem")->associatedObjects().contains(f));
    EXPECT_TRUE(f->aktion("EditCopyPositionItem")->isVisible());
    EXPECT_EQ(f->aktion("EditCopyPositionItem")->shortcut(), QKeySequence("Alt+C"));
    for (const char* n : {"OpenToolButton", "ZoomInToolButton", "ZoomOutToolButton", "MOBToolButton", "LaLoPanel",
                          "StatusPanel4"})
        EXPECT_NE(f->findChild<QWidget*>(n), nullptr) << n;
    EXPECT_EQ(f->StatusPanel[4]->text(), "Halvorix");

    // The scale box: only one of its six items sets a scale.
    const int32_t vorher = Karte.Masstab;
    Karte.Masstab = 13; // no scale of the box
    f->MasstabComboBox->setEditText("1:5 000");
    taste(f->MasstabComboBox->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(Karte.Masstab, 13);
    f->MasstabComboBox->setEditText("1:10 000");
    taste(f->MasstabComboBox->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(Karte.Masstab, 26);
    f->aktion("ViewMasstab08Item")->trigger();
    EXPECT_EQ(Karte.Masstab, 8);
    Karte.Masstab = vorher;

    // Day and night tick each other off.
    f->aktion("FarbNachtItem")->trigger();
    EXPECT_TRUE(f->aktion("FarbNachtItem")->isChecked());
    EXPECT_FALSE(f->aktion("FarbTagItem")->isChecked());
    EXPECT_EQ(Farben.Hintergrundfarbe, platform::clBlack);
    f->aktion("FarbTagItem")->trigger();
    EXPECT_TRUE(f->aktion("FarbTagItem")->isChecked());
    EXPECT_EQ(Farben.Hintergrundfarbe, platform::clWhite);
}

// Alt+A is both the command "A&ktualisieren" and the mnemonic of "&Ansicht":
// the command's shortcut acts, as the key reaches the window before the
// shortcut map (which would find both and run neither).
TEST(Hauptfenster, AltShortcutOfACommandWinsOverTheMenuMnemonic)
{
    TPelagorForm* f = fenster();
    QAction* aktu = f->aktion("FileAktuItem");
    ASSERT_NE(aktu, nullptr);
    ASSERT_EQ(aktu->shortcut(), QKeySequence("Alt+A"));
    int ausgeloest = 0;
    const auto verbindung = QObject::connect(aktu, &QAction::triggered, [&] { ++ausgeloest; });
    QWidget* ziel = f->MasstabComboBox->lineEdit();
    QKeyEvent ueberschreiben(QEvent::ShortcutOverride, Qt::Key_A, Qt::AltModifier, "a");
    ueberschreiben.ignore();
    QApplication::sendEvent(ziel, &ueberschreiben);
    EXPECT_TRUE(ueberschreiben.isAccepted()); // the shortcut map is not asked
    QKeyEvent druck(QEvent::KeyPress, Qt::Key_A, Qt::AltModifier, "a");
    QApplication::sendEvent(ziel, &druck);
    EXPECT_EQ(ausgeloest, 1);
    // Other Alt keys stay with the menu bar; plain A is typed.
    QKeyEvent anderes(QEvent::ShortcutOverride, Qt::Key_D, Qt::AltModifier, "d");
    anderes.ignore();
    QApplication::sendEvent(f, &anderes);
    EXPECT_FALSE(anderes.isAccepted());
    QKeyEvent ohne(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
    QApplication::sendEvent(ziel, &ohne);
    EXPECT_EQ(ausgeloest, 1);
    QObject::disconnect(verbindung);
}

// Alt and a menu title's letter opens that menu, also where a tool button's
// caption has the same letter ("&Drucken" beside "&Datei").
TEST(Hauptfenster, AltLetterOpensTheMenu)
{
    TPelagorForm* f = fenster();
    f->activateWindow();
    QApplication::setActiveWindow(f);
    ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    struct Fall {
        const char* menu;
        Qt::Key taste;
    } faelle[] = {{"FileMenu", Qt::Key_D}, {"EditMenu", Qt::Key_B}, {"FarbMenu", Qt::Key_F}, {"HelpMenu", Qt::Key_H}};
    for (const Fall& fall : faelle) {
        auto* m = f->findChild<QMenu*>(fall.menu);
        ASSERT_NE(m, nullptr) << fall.menu;
        QWidget* fokusVorher = QApplication::focusWidget();
        QTest::keyClick(f, fall.taste, Qt::AltModifier);
        EXPECT_TRUE(QTest::qWaitFor([m] { return m->isVisible(); }, 30000)) << fall.menu;
        m->hide();
        QTest::keyClick(f, Qt::Key_Escape);
        EXPECT_FALSE(qobject_cast<QToolButton*>(QApplication::focusWidget())) << fall.menu;
        if (fokusVorher)
            fokusVorher->setFocus();
    }
}

// Keys reach no command button: the tool buttons take no keyboard focus, so
// a blank or Enter typed into the freshly shown window opens no dialog.
TEST(Hauptfenster, KeysReachNoToolButton)
{
    TPelagorForm* f = fenster();
    const auto alt = f->dateidialog;
    int dialoge = 0;
    f->dateidialog = [&dialoge](TPelagorForm::Dialogart) {
        ++dialoge;
        return TPelagorForm::Dateiwahl{};
    };
    for (QToolButton* b : f->findChildren<QToolButton*>()) {
        if (!b->objectName().endsWith("ToolButton"))
            continue;
        EXPECT_EQ(b->focusPolicy(), Qt::NoFocus) << b->objectName().toStdString();
    }
    // Whatever has the focus when the window is shown gets the keys.
    f->hide();
    f->show();
    f->activateWindow();
    QApplication::setActiveWindow(f);
    QTest::qWaitForWindowActive(f);
    {
        const testutil::Tastenzeuge zeuge;
        for (Qt::Key k : {Qt::Key_Space, Qt::Key_Return}) {
            QWidget* ziel = QApplication::focusWidget() ? QApplication::focusWidget() : f;
            QTest::keyClick(ziel, k);
        }
        testutil::ereignisrunden(); // what the keys set off has run
        EXPECT_TRUE(zeuge.knoepfe.isEmpty()) << zeuge.knoepfe.join(' ').toStdString();
    }
    EXPECT_EQ(dialoge, 0);
    f->dateidialog = alt;
}

// The own ship's readouts stay in sight at the first start's window width:
// the command buttons give way into the tool bar's overflow, not the panels.
TEST(Hauptfenster, ReadoutsStayVisibleInANarrowWindow)
{
    TPelagorForm* f = fenster();
    const QSize vorher = f->size();
    const char* anzeigen[] = {"MOBToolButton", "LaLoPanel", "KursPanel", "GeschwPanel", "TiefePanel"};
    for (const char* n : anzeigen)
        f->findChild<QWidget*>(n)->setVisible(true); // as a running position source does
    for (int breite : {842, 900, 1000}) {
        f->resize(breite, 600);
        warte(30);
        for (const char* n : anzeigen) {
            auto* w = f->findChild<QWidget*>(n);
            EXPECT_TRUE(w->isVisible()) << n << " at " << breite;
            const QRect lage(w->mapTo(f, QPoint(0, 0)), w->size());
            EXPECT_TRUE(f->rect().contains(lage)) << n << " at " << breite;
        }
        EXPECT_TRUE(f->MasstabComboBox->isVisible()) << breite;
    }
    for (const char* n : anzeigen)
        f->findChild<QWidget*>(n)->setVisible(false);
    f->resize(vorher);
}

// The six settings boxes open side by side, never on top of each other, and
// each lies inside the main window.
TEST(Einstellboxen, OpenBoxesNeverOverlap)
{
    TPelagorForm* f = fenster();
    f->resize(1400, 900);
    // This window has no map beside its layer tree: the boxes use the whole width.
    const bool baum = !f->FilterTreeView->isHidden();
    f->FilterTreeView->hide();
    f->EditNavItemClick();
    f->EditSchiffItemClick();
    f->EditLinienItemClick();
    f->WetterItemClick();
    f->EinheitenItemClick();
    f->ProjektionItemClick();
    const QList<QGroupBox*> boxen = {f->NavGroupBox, f->SchiffGroupBox, f->LinienGroupBox, f->WetterGroupBox,
                                     f->EinheitenGroupBox, f->FixBreiteGroupBox};
    for (int i = 0; i < boxen.size(); ++i) {
        ASSERT_FALSE(boxen[i]->isHidden()) << i;
        EXPECT_TRUE(f->rect().contains(boxen[i]->geometry())) << boxen[i]->objectName().toStdString();
        for (int k = 0; k < i; ++k)
            EXPECT_FALSE(boxen[i]->geometry().intersects(boxen[k]->geometry()))
                << boxen[i]->objectName().toStdString() << " over " << boxen[k]->objectName().toStdString() << ": "
                << boxen[i]->x() << ',' << boxen[i]->y() << ' ' << boxen[i]->width() << 'x' << boxen[i]->height() << " / "
                << boxen[k]->x() << ',' << boxen[k]->y() << ' ' << boxen[k]->width() << 'x' << boxen[k]->height()
                << " in " << f->width() << 'x' << f->height();
    }
    for (QGroupBox* b : boxen)
        b->hide();
    f->FilterTreeView->setVisible(baum);
    f->resize(1000, 700);
}

// A save dialog's suffix follows the chosen filter: a picture never lands on a
// project file's name.
TEST(Hauptfenster, SaveNameFollowsTheFilter)
{
    struct Fall {
        const char* name;
        int filter;
        const char* ergebnis;
    } faelle[] = {{"/t/karte", 2, "/t/karte.bmp"},         {"/t/Pelagor.txt", 2, "/t/Pelagor.txt.bmp"},
                  {"/t/karte.BMP", 2, "/t/karte.BMP"},      {"/t/projekt", 1, "/t/projekt.txt"},
                  {"/t/projekt.txt", 1, "/t/projekt.txt"},  {"/t/bild.bmp", 1, "/t/bild.bmp.txt"},
                  {"/t/geo", 4, "/t/geo.tif"}};
    for (const Fall& f : faelle)
        EXPECT_EQ(app::speichername(f.name, f.filter), f.ergebnis) << f.name;

    TPelagorForm* w = fenster();
    QDir dir(platform::ordner().Benutzerordner);
    const QString projekt = dir.filePath("Karte.txt");
    QFile p(projekt);
    ASSERT_TRUE(p.open(QIODevice::WriteOnly));
    p.write("Projekt\r\n");
    p.close();
    // Bitmap chosen with the project's name: a separate .bmp, after asking.
    int gefragt = 0;
    QStringList meldungen;
    w->meldung = [&](const QString& t) { meldungen << t; };
    w->dateidialog = [&](TPelagorForm::Dialogart) { return TPelagorForm::Dateiwahl{projekt, 2}; };
    w->frage = [&](const QString&) {
        ++gefragt;
        return true;
    };
    w->FileSaveAsItemClick();
    QFile q(projekt);
    ASSERT_TRUE(q.open(QIODevice::ReadOnly));
    EXPECT_EQ(q.readAll(), "Projekt\r\n");
    EXPECT_EQ(gefragt, 0); // nothing of that name existed
    EXPECT_EQ(meldungen.size(), 1); // no map picture here: the failure is reported
    QFile b(projekt + ".bmp");
    ASSERT_TRUE(b.open(QIODevice::WriteOnly));
    b.close();
    w->frage = [&](const QString&) {
        ++gefragt;
        return false;
    };
    w->FileSaveAsItemClick();
    EXPECT_EQ(gefragt, 1);
    EXPECT_EQ(meldungen.size(), 1); // declined: nothing written, nothing reported
}

// "Speichern unter" of the project and the editors' "Speichern" under a new
// name: the project, the waypoint and the route keep the file they had
// unless the new one was written (a folder that cannot be written), and
// take the new one when it was.
TEST(Hauptfenster, SaveAsKeepsTheNameUnlessTheFileWasWritten)
{
    TPelagorForm* w = fenster();
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString ordner = tmp.path() + "/";
    // a file where the folder should be: no write succeeds there, for root too
    QFile keinOrdner(ordner + "Datei");
    ASSERT_TRUE(keinOrdner.open(QIODevice::WriteOnly));
    keinOrdner.close();
    const QString schlecht = ordner + "Datei/Neu";
    const QString gut = ordner + "Neu";

    platform::Ordner& o = platform::ordner();
    const QString altProjekt = Einst.Projekt, altOrdner = o.Projektordner, altBenutzer = o.Benutzerordner;
    const QString altPunkte = Einst.Editpunkte, altRoute = Einst.Editroute;
    o.Benutzerordner = ordner;
    QStringList meldungen;
    w->meldung = [&](const QString& t) { meldungen << t; };
    QString gewaehlt;
    w->dateidialog = [&](TPelagorForm::Dialogart) { return TPelagorForm::Dateiwahl{gewaehlt, 1}; };

    TPunkteForm punkte;
    TRouteeForm route;
    struct Editor {
        const char* name;
        TGpxEditorForm* form;
        QString& datei;
        std::function<void()> neu;
    };
    const Editor editoren[] = {{"waypoint", &punkte, Einst.Editpunkte, [&] { punkte.punkteneu(); }},
                               {"route", &route, Einst.Editroute, [&] { route.routeneu(); }}};
    for (const Editor& e : editoren) {
        e.form->Meldung = [&](const QString& t) { meldungen << t; };
        e.form->PunkteSaveDialog = [&](const QString&) { return gewaehlt + ".gpx"; };
    }

    struct Fall {
        const char* wohin;
        const QString& pfad;
        bool geschrieben;
    } faelle[] = {{"folder that cannot be written", schlecht, false}, {"writable folder", gut, true}};
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.wohin);
        gewaehlt = f.pfad;

        // the project
        Einst.Projekt = ordner + "Alt.txt";
        o.Projektordner = ordner;
        meldungen.clear();
        w->FileSaveAsItemClick();
        EXPECT_EQ(Einst.Projekt.toStdString(), (f.geschrieben ? gut + ".txt" : ordner + "Alt.txt").toStdString());
        EXPECT_EQ(o.Projektordner.toStdString(), ordner.toStdString());
        EXPECT_EQ(QFile::exists(f.pfad + ".txt"), f.geschrieben);
        EXPECT_EQ(meldungen.size(), f.geschrieben ? 0 : 1);

        // the editors
        for (const Editor& e : editoren) {
            SCOPED_TRACE(e.name);
            e.neu();
            const QString vorher = e.datei;
            e.form->GeoposEdit->setText(QStringLiteral("54 07.407 N 010 30.000 E"));
            e.form->setsave(true);
            ASSERT_TRUE(e.form->SaveBitBtn->isEnabled());
            meldungen.clear();
            e.form->SaveBitBtn->click();
            EXPECT_EQ(e.datei.toStdString(), (f.geschrieben ? f.pfad + ".gpx" : vorher).toStdString());
            EXPECT_EQ(QFile::exists(f.pfad + ".gpx"), f.geschrieben);
            EXPECT_EQ(meldungen.size(), f.geschrieben ? 0 : 1);
            EXPECT_EQ(e.form->SaveBitBtn->isEnabled(), !f.geschrieben); // unsaved changes stay marked
            e.form->setsave(false);
            QFile::remove(f.pfad + ".gpx");
        }
    }
    Einst.Projekt = altProjekt;
    o.Projektordner = altOrdner;
    o.Benutzerordner = altBenutzer;
    Einst.Editpunkte = altPunkte;
    Einst.Editroute = altRoute;
    w->meldung = [](const QString&) {};
}

// "&Neu" replaces the user's project file and all imported data: it asks first.
TEST(Hauptfenster, NewProjectAsksBeforeOverwriting)
{
    TPelagorForm* w = fenster();
    platform::Ordner& o = platform::ordner();
    const QString projekt = o.Benutzerordner + "Pelagor.txt";
    QFile p(projekt);
    ASSERT_TRUE(p.open(QIODevice::WriteOnly));
    p.write("Ordner=./\r\nMeine Daten\r\n");
    p.close();
    const QString daten = o.Datenordner + "Poi.dat";
    QFile d(daten);
    ASSERT_TRUE(d.open(QIODevice::WriteOnly));
    d.write(QByteArray(512, 'x'));
    d.close();
    Einst.Projekt = "/irgendwo/Alt.txt";

    QString frage;
    w->frage = [&](const QString& t) {
        frage = t;
        return false;
    };
    w->FileNewItemClick();
    EXPECT_TRUE(frage.contains("Pelagor.txt"));
    EXPECT_EQ(Einst.Projekt, "/irgendwo/Alt.txt");
    EXPECT_TRUE(QFile::exists(daten));
    ASSERT_TRUE(p.open(QIODevice::ReadOnly));
    EXPECT_EQ(p.readAll(), "Ordner=./\r\nMeine Daten\r\n");
    p.close();

    w->frage = [&](const QString&) { return true; };
    w->FileNewItemClick();
    EXPECT_EQ(Einst.Projekt, projekt);
    EXPECT_FALSE(QFile::exists(daten));
    EXPECT_EQ(Karte.Masstab, 9);
    EXPECT_DOUBLE_EQ(Karte.Hochwert, 51.0);
}

TEST(Hauptfenster, AddAllFilesOfAFolderOneLinePerKind)
{
    QDir dir(platform::ordner().Benutzerordner);
    ASSERT_TRUE(dir.mkpath("nurjpeg"));
    for (const char* n : {"b.jpeg", "a.JPEG", "c.txt"}) {
        QFile f(dir.filePath(QString("nurjpeg/") + n));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const QString ordner = dir.filePath("nurjpeg");
    EXPECT_EQ(app::ordnerzeilen(ordner), QStringList({"Image=" + ordner + "/a.JPEG"}));
}

TEST(Ebenenbaum, TreeFromTheLoaderAndAClickOnANode)
{
    TPelagorForm* f = fenster();
    ProgrammBereit = 1;
    project::filterzeilen() = project::standardFilterzeilen();
    Dienste.filterload(QString());
    ASSERT_EQ(f->Filterknoten.size(), 14u);
    EXPECT_EQ(f->FilterListBox->count(), 14);
    EXPECT_EQ(f->FilterTreeView->topLevelItemCount(), 2);
    EXPECT_EQ(f->FilterListBox->item(1)->text(), "B=1");
    EXPECT_FALSE(f->OSMCheckBox->isEnabled());

    // "Gradnetz" clicked: off in the tree and in the switch.
    Einst.Grad = 1;
    f->FilterTreeView->expandAll();
    QTreeWidgetItem* grad = f->Filterknoten[1];
    const QRect r = f->FilterTreeView->visualItemRect(grad);
    klick(f->FilterTreeView->viewport(), r.center());
    warte(20);
    EXPECT_EQ(f->filterbild(1), 3);
    EXPECT_EQ(Einst.Grad, 0);
    klick(f->FilterTreeView->viewport(), r.center());
    warte(20);
    EXPECT_EQ(f->filterbild(1), 4);
    EXPECT_EQ(Einst.Grad, 1);

    // Closing and opening the panel.
    f->FilterZuItemClick();
    EXPECT_FALSE(f->FilterTreeView->isVisible());
    EXPECT_TRUE(f->FilterAufBitBtn->isVisible());
    f->FilterAufItemClick();
    EXPECT_TRUE(f->FilterTreeView->isVisible());
    EXPECT_FALSE(f->FilterAufBitBtn->isVisible());
}

// After a redraw the tree and the OSM box follow the switches the picture was
// drawn with; where they show them already, neither is painted again (a pan
// or zoom would wait for that paint).
TEST(Ebenenbaum, RedrawTouchesTreeAndOsmBoxOnlyWhenASwitchChanged)
{
    TPelagorForm* f = fenster();
    ProgrammBereit = 1;
    project::Filterdaten daten;
    daten.foto = true;
    f->zeigeFilterbaum(project::baueFilterbaum(project::standardFilterzeilen(), daten));
    int fotos = -1;
    for (size_t i = 0; i < f->Filterknoten.size(); ++i)
        if (f->Filterknoten[i]->text(0) == "Fotos")
            fotos = int(i);
    ASSERT_GT(fotos, 0);
    f->FilterTreeView->expandAll();
    const uint8_t fotoVorher = Ebenen.FotoEin, osmVorher = Ebenen.OsmVorhanden;
    Ebenen.FotoEin = 1;
    Ebenen.OsmVorhanden = f->OSMCheckBox->isChecked() ? 1 : 0;
    mapview::melde<mapview::Meldung::Neugezeichnet>();
    ASSERT_EQ(f->filterbild(fotos), 4);
    ASSERT_TRUE(testutil::malenAbwarten(f)); // what the set-up left to paint
    struct Zaehler : QObject {
        int n = 0;
        bool eventFilter(QObject*, QEvent* e) override
        {
            n += e->type() == QEvent::Paint;
            return false;
        }
    } baum, osm;
    f->FilterTreeView->viewport()->installEventFilter(&baum);
    f->OSMCheckBox->installEventFilter(&osm);

    mapview::melde<mapview::Meldung::Neugezeichnet>();
    ASSERT_TRUE(testutil::malenAbwarten(f));
    EXPECT_EQ(baum.n, 0);
    EXPECT_EQ(osm.n, 0);

    Ebenen.FotoEin = 0;
    Ebenen.OsmVorhanden = !Ebenen.OsmVorhanden;
    mapview::melde<mapview::Meldung::Neugezeichnet>();
    EXPECT_EQ(f->filterbild(fotos), 3);
    EXPECT_EQ(f->OSMCheckBox->isChecked(), Ebenen.OsmVorhanden != 0);
    EXPECT_TRUE(f->FilterTreeView->isEnabled());
    ASSERT_TRUE(testutil::malenAbwarten(f));
    EXPECT_GT(baum.n, 0);
    EXPECT_GT(osm.n, 0);

    f->FilterTreeView->viewport()->removeEventFilter(&baum);
    f->OSMCheckBox->removeEventFilter(&osm);
    Ebenen.FotoEin = fotoVorher;
    Ebenen.OsmVorhanden = osmVorher;
}

// With the sample project the tree shows the layers whose data are there.
TEST(Ebenenbaum, SampleProjectShowsItsLayers)
{
    TPelagorForm* f = fenster();
    platform::Ordner& o = platform::ordner();
    ProjektForm->alldel();
    Einst.Projekt = testutil::quelle("samples/PelagorBeispiel.txt");
    o.Projektordner = testutil::quelle("samples/");
    ProjektForm->loaddaten();
    project::filterzeilen() = project::standardFilterzeilen();
    Dienste.filterload(QString());
    QStringList namen;
    for (QTreeWidgetItem* it : f->Filterknoten)
        namen << it->text(0);
    for (const char* n : {"Basis", "Hintergrund", "Punkte", "POI", "Linien", "Routen", "Tracks"})
        EXPECT_TRUE(namen.contains(n)) << n;
    for (const char* n : {"Fotos", "Videos", "Info", "Sat./Luft"})
        EXPECT_FALSE(namen.contains(n)) << n;
    EXPECT_EQ(Ebenen.RouteEin, 1);
    EXPECT_EQ(Ebenen.TrackEin, 1);
    EXPECT_EQ(Ebenen.PoiEin, 1);
    EXPECT_EQ(Ebenen.FotoEin, 0);
    // Node i and list line i belong together.
    EXPECT_EQ(f->FilterListBox->item(namen.indexOf("Tracks"))->text(), "T=1");
    ProjektForm->alldel();
    Einst.Projekt.clear();
}

// The man-overboard command: the line on the clipboard reads back to the ship's position.
TEST(Hauptfenster, ManOverboardPutsTheLineOnTheClipboard)
{
    TPelagorForm* f = fenster();
    // Before any fix the clock is all zero: the columns stay where they are.
    Schiff.GpsJahr = Schiff.GpsMonat = Schiff.GpsTag = 0;
    Schiff.GpsStunde = Schiff.GpsMinute = Schiff.GpsSekunde = 0;
    Schiff.Hochwertsh = 54 + 5.123 / 60;
    Schiff.Rechtswertsh = -(4 + 30.5 / 60);
    Schiff.SchiffKurs = M_PI / 4;
    Schiff.SchiffGeschw = 5.3;
    QGuiApplication::clipboard()->clear();
    f->aktion("EditMOBItem")->setEnabled(true);
    f->aktion("EditMOBItem")->trigger();
    const QString text = QGuiApplication::clipboard()->text();
    ASSERT_EQ(text.size(), 64) << text.toStdString();
    EXPECT_EQ(text.at(20), u'>');
    EXPECT_EQ(text.at(24), QChar(0xB0));
    Schiff.Hochwertsh = Schiff.Rechtswertsh = 0;
    EXPECT_EQ(navigation::parsezeile(platform::toCp1252(text)), navigation::Zeilenart::Mob);
    EXPECT_NEAR(Schiff.Hochwertsh, 54 + 5.123 / 60, 1e-6);
    EXPECT_NEAR(Schiff.Rechtswertsh, -(4 + 30.5 / 60), 1e-6);
    f->aktion("EditMOBItem")->setEnabled(false);
}

TEST(Hauptfenster, OsmBoxSwitchesAllCategoriesOnlyWhenEnabled)
{
    TPelagorForm* f = fenster();
    ProgrammBereit = 1;
    std::fill(std::begin(Ebenen.OsmKategorieAn), std::end(Ebenen.OsmKategorieAn), uint8_t(1));
    Ebenen.OsmKategorieAn[0] = 0;
    Ebenen.OsmVorhanden = 1;
    // Disabled (no OSM cache): a click does nothing.
    f->OSMCheckBox->setEnabled(false);
    f->OSMCheckBox->setChecked(false);
    f->OSMCheckBoxClick();
    EXPECT_EQ(Ebenen.OsmVorhanden, 1);
    EXPECT_EQ(Ebenen.OsmKategorieAn[77], 1);
    f->OSMCheckBox->setChecked(true);
    f->OSMCheckBox->setEnabled(true);
    f->OSMCheckBox->click(); // unticks
    EXPECT_FALSE(f->OSMCheckBox->isChecked());
    EXPECT_EQ(Ebenen.OsmVorhanden, 0);
    EXPECT_EQ(Ebenen.OsmKategorieAn[1], 0);
    EXPECT_EQ(Ebenen.OsmKategorieAn[159], 0);
    f->OSMCheckBox->click();
    EXPECT_EQ(Ebenen.OsmVorhanden, 1);
    EXPECT_EQ(Ebenen.OsmKategorieAn[159], 1);
    EXPECT_EQ(Ebenen.OsmKategorieAn[0], 0);
}

TEST(Hauptfenster, MeasureZoneOfTheStatusBar)
{
    TPelagorForm* f = fenster();
    int messungen = 0;
    const auto alt = Dienste.messAnzeigen;
    Dienste.messAnzeigen = [&] { ++messungen; };
    const int rand = f->width() - 490;
    struct Fall {
        int x;
        Qt::MouseButton knopf;
        bool misst;
    } faelle[] = {{rand, Qt::LeftButton, false},      {rand + 1, Qt::LeftButton, true},
                  {rand + 379, Qt::LeftButton, true}, {rand + 380, Qt::LeftButton, false},
                  {rand + 10, Qt::RightButton, false}, {10, Qt::LeftButton, false}};
    for (const Fall& fall : faelle) {
        const int vorher = messungen;
        f->StatusBarMouseDown(fall.knopf, fall.x);
        EXPECT_EQ(messungen - vorher, fall.misst ? 1 : 0) << fall.x;
        f->StatusBarMouseMove(fall.x);
        const bool zone = fall.x > rand && fall.x < rand + 380;
        EXPECT_EQ(f->StatusBar->cursor().shape() == Qt::PointingHandCursor, zone) << fall.x;
    }
    Dienste.messAnzeigen = alt;
}

// The real mouse over the status bar: its panels lie over the measure zone,
// and moving over them shows the measure window's caption and the hand.
TEST(Hauptfenster, MouseOverThePanelsOfTheMeasureZone)
{
    TPelagorForm* f = fenster();
    if (!MessForm)
        MessForm = new TMessForm(f);
    QWindow* fenster = f->windowHandle();
    ASSERT_NE(fenster, nullptr);
    const int rand = f->width() - 490;
    // the middle of each panel, and whether it lies in the zone
    int imZone = 0;
    for (QLabel* panel : f->StatusPanel) {
        const QPoint wo = panel->mapTo(f, panel->rect().center());
        const int x = f->StatusBar->mapFrom(f, wo).x();
        const bool zone = x > rand && x < rand + 380;
        imZone += zone;
        QTest::mouseMove(fenster, wo);
        QApplication::processEvents();
        EXPECT_EQ(f->StatusPanel[0]->text(), zone ? QString("Messung") : QString()) << x;
        EXPECT_EQ(f->StatusBar->cursor().shape() == Qt::PointingHandCursor, zone) << x;
    }
    EXPECT_GE(imZone, 3); // panels 1 to 3 at least
    QTest::mouseMove(fenster, QPoint(f->width() / 2, f->height() / 2));
}

// A typed scale that is none of the box's items changes nothing, and the box
// names the map's scale again at once; an item sets its scale.
TEST(Hauptfenster, TypedScaleBoxShowsTheMapsScale)
{
    TPelagorForm* f = fenster();
    const int32_t vorher = Karte.Masstab;
    QLineEdit* feld = f->MasstabComboBox->lineEdit();
    struct Fall {
        const char* getippt;
        int32_t masstab;
    } const faelle[] = {{"1:20 000", 20}, {"1:5 000", 20}, {"20000", 20}, {"abc", 20}, {"1:10 000", 26}, {"1:1 000", 32}, {"1:10 000 000", 8}};
    for (const Fall& fall : faelle) {
        Karte.Masstab = 20;
        f->MasstabComboBox->setEditText(mapview::masstabText(Masstabtabelle[20].Nenner));
        feld->selectAll();
        // where the keyboard sends them: to the box, whose field's focus goes to it
        QTest::keyClicks(f->MasstabComboBox, fall.getippt);
        QTest::keyClick(f->MasstabComboBox, Qt::Key_Return);
        EXPECT_EQ(Karte.Masstab, fall.masstab) << fall.getippt;
        if (fall.masstab == 20)
            EXPECT_EQ(f->MasstabComboBox->currentText(), mapview::masstabText(Masstabtabelle[20].Nenner))
                << fall.getippt;
    }
    // Typed without Enter and left for another control: the same.
    f->activateWindow();
    QElapsedTimer uhr;
    uhr.start();
    while (!f->isActiveWindow() && uhr.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    if (f->isActiveWindow() && f->FilterTreeView) {
        Karte.Masstab = 20;
        f->MasstabComboBox->setEditText(mapview::masstabText(Masstabtabelle[20].Nenner));
        f->MasstabComboBox->setFocus();
        feld->selectAll();
        QTest::keyClicks(f->MasstabComboBox, "1:20 000");
        f->FilterTreeView->setFocus();
        EXPECT_EQ(f->MasstabComboBox->currentText(), mapview::masstabText(Masstabtabelle[20].Nenner));
        EXPECT_EQ(Karte.Masstab, 20);
    }
    Karte.Masstab = vorher;
}

// Ctrl+K while the calendar is open behind the main window makes it the
// active window: typed keys go into its date field, and its boxes show the
// layer switches as they are.
TEST(Hauptfenster, CalendarKeyActivatesTheCalendar)
{
    TPelagorForm* f = fenster();
    if (!TidekalForm)
        TidekalForm = new TTidekalForm(f);
    auto warteBis = [](auto fertig) {
        QElapsedTimer t;
        t.start();
        while (!fertig() && t.elapsed() < 2000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return fertig();
    };
    TidekalForm->show();
    f->activateWindow();
    if (!warteBis([&] { return f->isActiveWindow(); }))
        GTEST_SKIP() << "the platform gives no window activation";
    const uint8_t wetter = Ebenen.WetterEin;
    Ebenen.WetterEin = TidekalForm->WetterCheckBox->isChecked() ? 0 : 1; // changed behind the open window
    QTest::keyClick(f->windowHandle(), Qt::Key_K, Qt::ControlModifier);
    EXPECT_TRUE(warteBis([] { return TidekalForm->isActiveWindow(); }));
    EXPECT_EQ(QApplication::focusWidget(), TidekalForm->DatumMaskEdit);
    EXPECT_EQ(TidekalForm->WetterCheckBox->isChecked(), Ebenen.WetterEin != 0);
    // Typed where the keyboard goes now: the digits overwrite the day.
    for (char c : {'2', '4'})
        QTest::keyClick(QGuiApplication::focusWindow(), c);
    EXPECT_TRUE(TidekalForm->DatumMaskEdit->text().startsWith("24.")) << TidekalForm->DatumMaskEdit->text().toStdString();
    TidekalForm->hide();
    Ebenen.WetterEin = wetter;
}

// In night colours a disabled menu command looks disabled: its text is drawn
// in another grey than that of the enabled commands, nearer the background.
TEST(Hauptfenster, NightColoursKeepDisabledCommandsApart)
{
    TPelagorForm* f = fenster();
    QAction* mob = f->aktion("EditMOBItem");
    QAction* poi = f->aktion("EditPunktItem");
    ASSERT_FALSE(mob->isEnabled());
    QMenu* menu = nullptr;
    for (QObject* o : mob->associatedObjects())
        if (auto* m = qobject_cast<QMenu*>(o))
            menu = m;
    ASSERT_NE(menu, nullptr);
    const bool poiAn = poi->isEnabled();
    poi->setEnabled(true);
    f->aktion("FarbNachtItem")->trigger();
    // The running program hands a new palette to every widget; a menu made
    // now takes it as well.
    QMenu nacht;
    nacht.addAction(poi);
    nacht.addAction(mob);
    menu = &nacht;
    menu->adjustSize();
    const QImage bild = menu->grab().toImage();
    // how far the text of an item's row stands out from the row's background
    // (its commonest colour): the strongest pixel of the row inside the frame
    auto abstand = [&](QAction* a) {
        const QRect r = menu->actionGeometry(a).adjusted(4, 1, -4, -1).intersected(bild.rect());
        QMap<QRgb, int> zahl;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                ++zahl[bild.pixel(x, y)];
        QRgb grund = 0;
        int meist = -1;
        for (auto it = zahl.begin(); it != zahl.end(); ++it)
            if (it.value() > meist) {
                meist = it.value();
                grund = it.key();
            }
        int weit = 0;
        for (auto it = zahl.begin(); it != zahl.end(); ++it)
            weit = std::max(weit, std::abs(qGray(it.key()) - qGray(grund)));
        return weit;
    };
    const int abstandAn = abstand(poi), abstandAus = abstand(mob);
    f->aktion("FarbTagItem")->trigger();
    poi->setEnabled(poiAn);
    EXPECT_LT(abstandAus, abstandAn * 3 / 4);
    EXPECT_GT(abstandAus, 16); // still readable
}

// The printed title writes the scale with the thousands blank, as the scale
// box does.
TEST(Hauptfenster, PrintTitleWritesTheScaleAsTheScaleBox)
{
    struct Fall {
        double nenner;
        const char* masstab;
    } faelle[] = {{100000, "1:100 000"}, {5000, "1:5 000"}, {30000000, "1:30 000 000"}, {1000, "1:1 000"}};
    for (const Fall& fall : faelle) {
        const QString titel = app::drucktitel("Beispiel.txt", fall.nenner, 38.75, -76.42);
        EXPECT_EQ(titel, QString("Beispiel.txt   %1   %2")
                             .arg(QString::fromLatin1(fall.masstab),
                                  platform::fromCp1252(makeposition(38.75, -76.42))))
            << fall.nenner;
    }
}
