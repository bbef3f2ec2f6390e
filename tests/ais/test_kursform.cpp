// The course window: typed and listed targets, the deviation arrow, the
// follow-mode boxes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include "mapview/dienste.h"
#include "mapview/einstellungen.h"
#include "mapview/kartenform.h"
#include "mapview/kartenzustand.h"
#include "mapview/meldungen.h"
#include "navigation/kursform.h"
#include "navigation/anmeldung.h"
#include "navigation/navanzeige.h"
#include "navigation/nmeaparser.h"
#include "mapview/schiffzustand.h"
#include "coords/geostring.h"
#include "platform/ordner.h"
#include "project/datensaetze.h"

#include <QFile>
#include "tests/common/ebenenhilfe.h"
#include "tests/common/fensterbaum.h"
#include "tests/common/testutil.h"

namespace {

void tippe(QWidget* w, const QString& text)
{
    for (QChar c : text) {
        QKeyEvent d(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(w, &d);
    }
}

void eingabetaste(QWidget* w)
{
    QKeyEvent d(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
    QCoreApplication::sendEvent(w, &d);
}

void drueckeMaus(QWidget* w)
{
    QMouseEvent d(QEvent::MouseButtonPress, QPointF(5, 5), w->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                  Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &d);
}

class Kursfenster : public ::testing::Test {
protected:
    void SetUp() override
    {
        Einst = TEinstellungen{};
        Karte = TKartenZustand{};
        form = new TKursForm;
        navigation::meldungsfunktion() = [this](const QString& m) { meldungen << m; };
    }
    void TearDown() override
    {
        navigation::meldungsfunktion() = nullptr;
        delete form;
        Einst = TEinstellungen{};
        Karte = TKartenZustand{};
    }
    TKursForm* form = nullptr;
    QStringList meldungen;
};

} // namespace

TEST_F(Kursfenster, TypedTargetIsTakenWithEnter)
{
    form->ZBreiteMaskEdit->setCursorPosition(0);
    tippe(form->ZBreiteMaskEdit, "5412500n");
    form->ZLaengeMaskEdit->setCursorPosition(0);
    tippe(form->ZLaengeMaskEdit, "01205000e");
    EXPECT_EQ(form->ZBreiteMaskEdit->text(), QString::fromUtf8(" 54°12.500 N"));
    EXPECT_EQ(form->ZLaengeMaskEdit->text(), QString::fromUtf8("012°05.000 E"));

    eingabetaste(form->ZBreiteMaskEdit);
    EXPECT_DOUBLE_EQ(Einst.Hochwertzi, 54.2); // not yet taken
    eingabetaste(form->ZLaengeMaskEdit);
    EXPECT_NEAR(Einst.Hochwertzi, 54 + 12.5 / 60, 1e-12);
    EXPECT_NEAR(Einst.Rechtswertzi, 12 + 5.0 / 60, 1e-12);

    // Southern and western hemispheres; an unfilled mask reads as 1e-10.
    form->ZBreiteMaskEdit->setText(QString::fromUtf8(" 33°30.000 S"));
    form->ZLaengeMaskEdit->setText(QString::fromUtf8("151°15.000 W"));
    form->OKButtonClick();
    EXPECT_NEAR(Einst.Hochwertzi, -33.5, 1e-12);
    EXPECT_NEAR(Einst.Rechtswertzi, -151.25, 1e-12);
    form->ZBreiteMaskEdit->clear();
    form->OKButtonClick();
    EXPECT_EQ(Einst.Hochwertzi, 1e-10);
}

// A target typed as a person writes it, with blanks, a degree sign, a
// decimal point and no leading zeros, lands in the places meant; a mask
// typed only in part is refused with a message and the old target stays.
TEST_F(Kursfenster, TargetTypedAsAPersonWritesIt)
{
    auto tippeEin = [&](platform::Maskenfeld* feld, const char* text) {
        feld->clear();
        feld->setFocus();
        feld->setCursorPosition(0);
        QTest::keyClicks(feld, QString::fromUtf8(text));
    };
    struct Fall {
        const char *breite, *laenge;   // typed
        const char *maskeB, *maskeL;   // what the masks show then
        double lat, lon;
    } const faelle[] = {
        {"38 58.5 N", "76 25.2 W", " 38°58.500 N", "076°25.200 W", 38 + 58.5 / 60, -(76 + 25.2 / 60)},
        {"3858.5n", "07625.2w", " 38°58.500 N", "076°25.200 W", 38 + 58.5 / 60, -(76 + 25.2 / 60)},
        {"38°58.5'N", "12°5'E", " 38°58.500 N", "012°05.000 E", 38 + 58.5 / 60, 12 + 5.0 / 60},
        {"5 3.25 S", "151 15 W", " 05°03.250 S", "151°15.000 W", -(5 + 3.25 / 60), -(151 + 15.0 / 60)},
        {"38 58 N", "9 0.5 E", " 38°58.000 N", "009°00.500 E", 38 + 58.0 / 60, 0.5 / 60 + 9},
        {"54 12,5 n", "12 5 e", " 54°12.500 N", "012°05.000 E", 54 + 12.5 / 60, 12 + 5.0 / 60},
    };
    for (const Fall& f : faelle) {
        Einst.Hochwertzi = Einst.Rechtswertzi = 0;
        tippeEin(form->ZBreiteMaskEdit, f.breite);
        QTest::keyClick(form->ZBreiteMaskEdit, Qt::Key_Return);
        tippeEin(form->ZLaengeMaskEdit, f.laenge);
        EXPECT_EQ(form->ZBreiteMaskEdit->text(), QString::fromUtf8(f.maskeB)) << f.breite;
        EXPECT_EQ(form->ZLaengeMaskEdit->text(), QString::fromUtf8(f.maskeL)) << f.laenge;
        QTest::keyClick(form->ZLaengeMaskEdit, Qt::Key_Return);
        EXPECT_NEAR(Einst.Hochwertzi, f.lat, 1e-9) << f.breite;
        EXPECT_NEAR(Einst.Rechtswertzi, f.lon, 1e-9) << f.laenge;
    }
    EXPECT_TRUE(meldungen.isEmpty()) << meldungen.join('\n').toStdString();

    // Masks left with a gap, minutes above 60, too many degrees or no
    // hemisphere: a message, and the target stays where it was.
    struct Falsch {
        const char *breite, *laenge;
    } const falsch[] = {
        {" 38° 5.85  N", "076°25.200 W"}, {" 38°5 .850 N", "076°25.200 W"}, {" 38°58. 50 N", "076°25.200 W"},
        {" 38°60.001 N", "076°25.200 W"}, {" 95°00.000 N", "076°25.200 W"}, {" 38°58.500  ", "076°25.200 W"},
        {" 38°58.500 N", "200°00.000 E"}, {" 38°58.500 N", "076°25.200 N"}, {" 38°58.500 N", "0 6°25.200 W"},
        {" 38°58.500 N", "180°00.100 E"},
    };
    for (const Falsch& f : falsch) {
        Einst.Hochwertzi = 12.5;
        Einst.Rechtswertzi = -3.25;
        meldungen.clear();
        form->ZBreiteMaskEdit->setText(QString::fromUtf8(f.breite));
        form->ZLaengeMaskEdit->setText(QString::fromUtf8(f.laenge));
        QTest::keyClick(form->ZLaengeMaskEdit, Qt::Key_Return);
        EXPECT_EQ(Einst.Hochwertzi, 12.5) << f.breite << " / " << f.laenge;
        EXPECT_EQ(Einst.Rechtswertzi, -3.25) << f.breite << " / " << f.laenge;
        EXPECT_EQ(meldungen.size(), 1) << f.breite << " / " << f.laenge;
    }
    // What the program writes into the masks itself is a whole position:
    // minutes of 60.000 for a target just below a whole degree.
    for (const auto& [lat, lon] : {std::pair{54.999995, -8.999995}, {-0.999995, 179.999995}}) {
        meldungen.clear();
        Einst.Hochwertzi = lat;
        Einst.Rechtswertzi = lon;
        form->ZBreiteMaskEdit->setText(QString::fromLatin1(makebreite(lat)));
        form->ZLaengeMaskEdit->setText(QString::fromLatin1(makelaenge(lon)));
        ASSERT_TRUE(form->ZBreiteMaskEdit->text().contains("60.000")) << form->ZBreiteMaskEdit->text().toStdString();
        form->OKButtonClick();
        EXPECT_TRUE(meldungen.isEmpty()) << meldungen.join('\n').toStdString();
        EXPECT_NEAR(Einst.Hochwertzi, lat, 1e-5);
        EXPECT_NEAR(Einst.Rechtswertzi, lon, 1e-5);
    }
    // The highest values are whole positions.
    meldungen.clear();
    form->ZBreiteMaskEdit->setText(QString::fromUtf8(" 90°00.000 S"));
    form->ZLaengeMaskEdit->setText(QString::fromUtf8("180°00.000 W"));
    form->OKButtonClick();
    EXPECT_TRUE(meldungen.isEmpty());
    EXPECT_NEAR(Einst.Hochwertzi, -90, 1e-12);
    EXPECT_NEAR(Einst.Rechtswertzi, -180, 1e-12);
}

TEST_F(Kursfenster, WaypointListSetsTheTarget)
{
    form->ListBox->addItem(QString::fromUtf8(" 54°30.0000 N / 010°45.0000 E  Kiel"));
    form->ListBox->addItem("Route Ostsee");
    form->ListBox->setCurrentRow(1);
    form->ListBoxClick(); // not a waypoint line
    EXPECT_DOUBLE_EQ(Einst.Hochwertzi, 54.2);
    form->ListBox->setCurrentRow(0);
    form->ListBoxClick();
    EXPECT_NEAR(Einst.Hochwertzi, 54.5, 1e-12);
    EXPECT_NEAR(Einst.Rechtswertzi, 10.75, 1e-12);
    EXPECT_EQ(form->ZBreiteMaskEdit->text(), QString::fromUtf8(" 54°30.000 N"));
    EXPECT_EQ(form->ZLaengeMaskEdit->text(), QString::fromUtf8(" 10°45.000 E"));
}

// The arrow under the bar shows the course deviation: over the bar's middle
// when on course, to starboard (right) for a positive deviation, as far out
// as the deviation is large, and held at the bar's end beyond its range.
TEST_F(Kursfenster, DeviationArrowFollowsTheBar)
{
    auto mitte = [&] { return form->PfeilEdit->geometry().center().x(); };
    const QRect bar = form->TrackBar->geometry();
    ASSERT_EQ(form->PfeilEdit->parentWidget(), form->TrackBar->parentWidget());
    form->TrackBar->setValue(45);
    const int rechts = mitte();
    form->TrackBar->setValue(0);
    const int null = mitte();
    EXPECT_NEAR(null, bar.center().x(), form->PfeilEdit->width()); // within the arrow's own width
    const double proGrad = (rechts - null) / 45.0;
    EXPECT_GT(proGrad, 2.0); // the arrow moves visibly with each degree
    const struct { int wert, gezeigt; } faelle[] = {{10, 10}, {-10, -10}, {-45, -45}, {30, 30}, {60, 45}, {-90, -45}};
    for (const auto& f : faelle) {
        form->TrackBar->setValue(f.wert);
        EXPECT_NEAR(mitte() - null, f.gezeigt * proGrad, 1) << f.wert;
        EXPECT_GE(mitte(), bar.left()) << f.wert;
        EXPECT_LE(mitte(), bar.right()) << f.wert;
        EXPECT_GT(form->PfeilEdit->y(), bar.top()) << f.wert; // below the bar
    }
}

TEST_F(Kursfenster, FollowModeBoxesExcludeEachOther)
{
    drueckeMaus(form->SchiffnordCheckBox);
    form->SchiffnordCheckBox->setChecked(true);
    drueckeMaus(form->VorausCheckBox);
    EXPECT_FALSE(form->SchiffnordCheckBox->isChecked());
    form->VorausCheckBox->click(); // ticks it
    EXPECT_TRUE(form->VorausCheckBox->isChecked());
    Karte.KursOben = 1;
    form->VorausCheckBox->click(); // unticking ends the course-up display
    EXPECT_EQ(Karte.KursOben, 0);
    form->TrueMotionCheckBox->click();
    form->SchiffnordCheckBox->click();
    EXPECT_FALSE(form->TrueMotionCheckBox->isChecked());
    EXPECT_TRUE(form->SchiffnordCheckBox->isChecked());
}

TEST_F(Kursfenster, SettingsAndMapPick)
{
    EXPECT_EQ(form->AlarmMaskEdit->text(), "0.5 sm");
    EXPECT_EQ(form->NeuerkursMaskEdit->text(), "0.20 sm");
    form->AlarmMaskEdit->setText("1.5 sm");
    EXPECT_EQ(Einst.Alarm, "1.5 sm");
    Einst.NKurs = "0.50 sm";
    Einst.GKurs = 1;
    form->show();
    EXPECT_EQ(form->NeuerkursMaskEdit->text(), "0.50 sm");
    EXPECT_TRUE(form->GegenkursCheckBox->isChecked());

    // A position picked on the map is written into both masks.
    form->setzeZiel(QString::fromUtf8(" 54°05.000 N"), QString::fromUtf8(" 12°10.000 E"));
    EXPECT_EQ(form->ZBreiteMaskEdit->text(), QString::fromUtf8(" 54°05.000 N"));
    EXPECT_EQ(form->ZLaengeMaskEdit->text(), QString::fromUtf8(" 12°10.000 E"));

    form->VerkleinernButtonClick();
    EXPECT_EQ(form->height(), 210);
}

namespace {

// Every way a target reaches the masks (the view menu's "Kursfenster", a map
// pick, a list entry) with the texts makebreite and makelaenge write, for
// values below 10 and below 100 and in all hemispheres: the masks keep the
// text and OK takes the same target.
TEST_F(Kursfenster, MasksTakeWhatThePositionWritersWrite)
{
    const double werte[][2] = {{54.2, 11.71}, {5.5, 3.25}, {-0.5, -0.75}, {-33.5, -151.25}, {48.1, 100.0},
                               {9.99, 99.99}, {89.5, 179.5}, {0.0083, 0.0083}};
    for (const auto& w : werte) {
        const QString breite = QString::fromLatin1(makebreite(w[0]));
        const QString laenge = QString::fromLatin1(makelaenge(w[1]));
        // By name, as the main window's view menu writes them.
        for (int weg = 0; weg < 3; ++weg) {
            form->ZBreiteMaskEdit->clear();
            form->ZLaengeMaskEdit->clear();
            if (weg == 0) {
                form->ZBreiteMaskEdit->setProperty("text", breite);
                form->ZLaengeMaskEdit->setProperty("text", laenge);
            } else if (weg == 1) {
                form->setzeZiel(breite, laenge);
            } else {
                form->ListBox->clear();
                form->ListBox->addItem(breite + "    " + laenge);
                form->ListBox->setCurrentRow(0);
                form->ListBoxClick();
            }
            EXPECT_EQ(form->ZBreiteMaskEdit->text(), breite) << w[0] << " way " << weg;
            EXPECT_EQ(form->ZLaengeMaskEdit->text(), laenge) << w[1] << " way " << weg;
            EXPECT_EQ(form->ZLaengeMaskEdit->property("text").toString(), laenge) << w[1] << " way " << weg;
            // What the user sees is the text itself: a leading blank is no "_".
            EXPECT_EQ(form->ZBreiteMaskEdit->displayText(), breite) << w[0] << " way " << weg;
            EXPECT_EQ(form->ZLaengeMaskEdit->displayText(), laenge) << w[1] << " way " << weg;
            Einst.Hochwertzi = Einst.Rechtswertzi = 0;
            form->OKButtonClick();
            EXPECT_NEAR(Einst.Hochwertzi, w[0], 0.0005 / 60) << w[0] << " way " << weg;
            EXPECT_NEAR(Einst.Rechtswertzi, w[1], 0.0005 / 60) << w[1] << " way " << weg;
        }
    }
    // A longitude typed with its first place left empty reads the same.
    form->ZLaengeMaskEdit->clear();
    form->ZLaengeMaskEdit->setCursorPosition(1);
    tippe(form->ZLaengeMaskEdit, "1142000e");
    EXPECT_EQ(form->ZLaengeMaskEdit->text(), QString::fromUtf8(" 11°42.000 E"));
    form->OKButtonClick();
    EXPECT_NEAR(Einst.Rechtswertzi, 11.7, 1e-12);
}

// The target set in the course window is drawn on the map while the window is open.
TEST_F(Kursfenster, TargetMarkerWhileTheWindowIsOpen)
{
    const TDienste gesichert = Dienste;
    const testutil::EbenenSicherung ebenen;
    navigation::anmelden();
    TKursForm* alt = KursForm;
    KursForm = form;
    EXPECT_FALSE(testutil::bedingung("ziel"));
    form->show();
    EXPECT_TRUE(testutil::bedingung("ziel"));
    // a click with the target cursor writes the target into the masks
    mapview::melde<mapview::Meldung::Kartenwahl>({crZiel, 54.5, -12.25});
    EXPECT_EQ(form->ZBreiteMaskEdit->text(), QString::fromLatin1(makebreite(54.5)));
    EXPECT_EQ(form->ZLaengeMaskEdit->text(), QString::fromLatin1(makelaenge(-12.25)));
    mapview::melde<mapview::Meldung::Kartenwahl>({crPunkt, 10, 10}); // another window's cursor
    EXPECT_EQ(form->ZBreiteMaskEdit->text(), QString::fromLatin1(makebreite(54.5)));
    form->hide();
    EXPECT_FALSE(testutil::bedingung("ziel"));
    KursForm = alt;
    Dienste = gesichert;
}

TEST_F(Kursfenster, WpnStepsAlongTheRoute)
{
    // Without a route the list says so and sets no target.
    Einst.Hochwertzi = 1;
    form->WPNButtonClick();
    ASSERT_EQ(form->ListBox->count(), 1);
    EXPECT_FALSE(form->ListBox->item(0)->text().startsWith(' '));
    EXPECT_EQ(Einst.Hochwertzi, 1.0);
    EXPECT_GT(form->height(), 300) << "the waypoint group comes into view";

    // With the project's route: one entry per point, the first is the target.
    platform::initOrdner();
    const QString pfad = project::arbeitsdatei(project::RouteDat);
    QFile f(pfad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(TTrackSatz::textsatz(TTrackSatz::Name, "Ostsee").toBytes());
    f.write(TTrackSatz::punkt(54.5, 10.75, -20000).toBytes());
    f.write(TTrackSatz::punkt(54.6, 9.5, -20000).toBytes());
    f.write(TTrackSatz::ende().toBytes());
    f.close();
    form->WPNButtonClick();
    ASSERT_EQ(form->ListBox->count(), 2);
    EXPECT_EQ(form->ListBox->currentRow(), 0);
    EXPECT_NEAR(Einst.Hochwertzi, 54.5, 1e-9);
    EXPECT_NEAR(Einst.Rechtswertzi, 10.75, 1e-9);
    EXPECT_EQ(form->ZLaengeMaskEdit->text(), QString::fromUtf8(" 10°45.000 E"));
    // Counter-course starts at the last point.
    form->GegenkursCheckBox->setChecked(true);
    form->WPNButtonClick();
    EXPECT_EQ(form->ListBox->currentRow(), 1);
    EXPECT_NEAR(Einst.Rechtswertzi, 9.5, 1e-9);
    QFile::remove(pfad);
}

// A route file longer than one piece of its reader: the points of the short
// last piece are listed too.
TEST_F(Kursfenster, WpnListsThePointsOfALongRoute)
{
    platform::initOrdner();
    const QString pfad = project::arbeitsdatei(project::RouteDat);
    QFile f(pfad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    const qint64 n = project::TrackDateiLeser::StueckSaetze;
    // A whole piece of names, then two points in the next, short piece.
    for (qint64 i = 0; i < n; ++i)
        f.write(TTrackSatz::textsatz(TTrackSatz::Name, "Ostsee").toBytes());
    f.write(TTrackSatz::punkt(54.5, 10.75, -20000).toBytes());
    f.write(TTrackSatz::punkt(54.6, 9.5, -20000).toBytes());
    f.close();
    form->WPNButtonClick();
    ASSERT_EQ(form->ListBox->count(), 2);
    EXPECT_EQ(form->ListBox->currentRow(), 0);
    EXPECT_NEAR(Einst.Hochwertzi, 54.5, 1e-9);
    EXPECT_TRUE(form->ListBox->item(1)->text().endsWith(" 2")) << form->ListBox->item(1)->text().toStdString();
    QFile::remove(pfad);
}

// What the parser reads shows in the navigation box while the box is open:
// the program's navigation part registers the box with the parser.
TEST(Navigationsbox, ShowsTheLineAndTheVariationWhileOpen)
{
    const TDienste gesichert = Dienste;
    const mapview::Abonnements abonnements;
    const TSchiffZustand schiff = Schiff;
    navigation::anmelden();
    QGroupBox box;
    box.setObjectName("NavGroupBox");
    auto* zeile = new QLineEdit(&box);
    zeile->setObjectName("NavStringEdit");
    auto* missweisung = new QLineEdit(&box);
    missweisung->setObjectName("MagvarEdit");
    box.show();
    navigation::vergissControls();

    const QByteArray rmc = "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A";
    parsenmea(rmc);
    EXPECT_EQ(zeile->text(), QString::fromLatin1(rmc));
    EXPECT_EQ(missweisung->text(), "003.1 W");
    box.hide();
    parsenmea("$GPVTG,054.7,T,034.4,M,005.5,N,010.2,K*48");
    EXPECT_EQ(zeile->text(), QString::fromLatin1(rmc));

    navigation::vergissControls();
    Schiff = schiff;
    Dienste = gesichert;
}

} // namespace

// Every control of the window with its caption, hints, masks and place, as kept.
TEST_F(Kursfenster, ControlsAsKept)
{
    testutil::vergleicheMitVorlage(testutil::fensterbaum(form), testutil::fixture("fenster/kursfenster.txt"));
}

namespace {

// Waits until the shown window is the active one, so that keys reach its
// focused field as the keyboard's do.
bool aktiv(QWidget* w)
{
    w->show();
    w->raise();
    w->activateWindow();
    return QTest::qWaitForWindowActive(w, 30000);
}

// Types into whatever field holds the focus, then presses Enter there.
void tippeUndEnter(const char* text)
{
    QWidget* feld = QApplication::focusWidget();
    ASSERT_NE(feld, nullptr);
    QTest::keyClicks(feld, QString::fromUtf8(text));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
}

// Clicks at the start of a field (where typing then begins), types, Enter.
void klickeTippeUndEnter(QWidget* feld, const char* text)
{
    QTest::mouseClick(feld, Qt::LeftButton, {}, QPoint(2, feld->height() / 2));
    ASSERT_EQ(QApplication::focusWidget(), feld);
    tippeUndEnter(text);
}

} // namespace

// Enter in the latitude mask hands the keyboard to the longitude mask with
// its cursor at the start, so that a target is typed on the shown window
// without a click between the two; a click in a mask leaves the cursor there.
TEST_F(Kursfenster, EnterLeadsToTheStartOfTheLongitude)
{
    ASSERT_TRUE(aktiv(form));
    form->ZBreiteMaskEdit->setText(QString::fromUtf8(" 54°12.000 N"));
    form->ZLaengeMaskEdit->setText(QString::fromUtf8("012°06.000 E"));
    klickeTippeUndEnter(form->ZBreiteMaskEdit, "38 58.5 N");
    ASSERT_EQ(QApplication::focusWidget(), form->ZLaengeMaskEdit);
    EXPECT_EQ(form->ZLaengeMaskEdit->cursorPosition(), 0);
    tippeUndEnter("76 25.2 W");
    EXPECT_EQ(form->ZLaengeMaskEdit->text(), QString::fromUtf8("076°25.200 W"));
    EXPECT_NEAR(Einst.Hochwertzi, 38 + 58.5 / 60, 1e-9);
    EXPECT_NEAR(Einst.Rechtswertzi, -(76 + 25.2 / 60), 1e-9);
    EXPECT_TRUE(meldungen.isEmpty()) << meldungen.join('\n').toStdString();

    const int x = form->ZLaengeMaskEdit->width() / 2;
    QTest::mouseClick(form->ZLaengeMaskEdit, Qt::LeftButton, {}, QPoint(x, form->ZLaengeMaskEdit->height() / 2));
    EXPECT_GT(form->ZLaengeMaskEdit->cursorPosition(), 0);
}

// A target typed on the shown window and refused leaves the ship steering to
// the target it had, and the masks say so: they show that target, not the
// refused text (which the message quotes). The focus stays in the refused
// mask, ready for the text to be typed again from its start.
TEST_F(Kursfenster, RefusedTargetShowsTheTargetInUse)
{
    ASSERT_TRUE(aktiv(form));
    struct Fall {
        const char *breite, *laenge; // typed over the masks, each closed with Enter
        bool breiteFalsch;           // which mask is refused
        const char* zitat;           // what the message quotes
    } const faelle[] = {
        {"38 75 N", "76 25.2 W", true, "38°75.000 N"},
        {"95 0 N", "76 25.2 W", true, "95°00.000 N"},
        {"38 58.5 N", "200 0 E", false, "200°00.000 E"},
        {"38 58.5 N", "76 25.2 N", false, "076°25.200 N"},
    };
    for (const Fall& f : faelle) {
        // the target in use, typed and taken
        klickeTippeUndEnter(form->ZBreiteMaskEdit, "54 12.5 N");
        klickeTippeUndEnter(form->ZLaengeMaskEdit, "12 5 E");
        ASSERT_NEAR(Einst.Hochwertzi, 54 + 12.5 / 60, 1e-9);
        ASSERT_NEAR(Einst.Rechtswertzi, 12 + 5.0 / 60, 1e-9);
        ASSERT_TRUE(meldungen.isEmpty()) << meldungen.join('\n').toStdString();

        klickeTippeUndEnter(form->ZBreiteMaskEdit, f.breite);
        klickeTippeUndEnter(form->ZLaengeMaskEdit, f.laenge);
        ASSERT_EQ(meldungen.size(), 1) << f.breite << " / " << f.laenge;
        EXPECT_TRUE(meldungen.first().contains(QString::fromUtf8(f.zitat))) << meldungen.first().toStdString();
        EXPECT_NEAR(Einst.Hochwertzi, 54 + 12.5 / 60, 1e-9) << f.breite;
        EXPECT_NEAR(Einst.Rechtswertzi, 12 + 5.0 / 60, 1e-9) << f.laenge;
        EXPECT_EQ(form->ZBreiteMaskEdit->text(), QString::fromUtf8(" 54°12.500 N")) << f.breite << " / " << f.laenge;
        EXPECT_EQ(form->ZLaengeMaskEdit->text(), QString::fromUtf8(" 12°05.000 E")) << f.breite << " / " << f.laenge;
        platform::Maskenfeld* falsch = f.breiteFalsch ? form->ZBreiteMaskEdit : form->ZLaengeMaskEdit;
        EXPECT_EQ(QApplication::focusWidget(), falsch) << f.breite << " / " << f.laenge;
        meldungen.clear();

        // typed again at once, the corrected text is taken
        if (f.breiteFalsch) {
            tippeUndEnter("38 58.5 N");
            klickeTippeUndEnter(form->ZLaengeMaskEdit, "76 25.2 W");
        } else {
            tippeUndEnter("76 25.2 W");
        }
        EXPECT_TRUE(meldungen.isEmpty()) << meldungen.join('\n').toStdString();
        EXPECT_NEAR(Einst.Hochwertzi, f.breiteFalsch ? 38 + 58.5 / 60 : 54 + 12.5 / 60, 1e-9) << f.breite;
        EXPECT_NEAR(Einst.Rechtswertzi, -(76 + 25.2 / 60), 1e-9) << f.laenge;
        meldungen.clear();
    }
}

namespace {

// The program's own message function, kept before any test replaces it.
const navigation::Meldung eigeneMeldung = navigation::meldungsfunktion();

// What a message box opened by the message function looked like: it is
// noted and closed with its button as soon as it stands.
struct Meldungsbeobachter {
    QString text;
    QWidget* eltern = nullptr;
    QWindow* transientFuer = nullptr;
    bool obenHaltend = false;
    bool gesehen = false;
    QTimer timer;
    Meldungsbeobachter()
    {
        timer.setInterval(5);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible() || gesehen) return;
            gesehen = true;
            text = box->text();
            eltern = box->parentWidget();
            transientFuer = box->windowHandle() ? box->windowHandle()->transientParent() : nullptr;
            obenHaltend = box->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
            QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
        });
        timer.start();
    }
};

} // namespace

// A message stands above the program's windows that stay on top of others:
// the refusal of a typed target opens over the course window, stacked with
// it, and any message stays on top, whichever window the user works in and
// whether or not the course window is shown.
TEST_F(Kursfenster, MessageStandsAboveTheCourseWindow)
{
    navigation::meldungsfunktion() = eigeneMeldung;
    ASSERT_TRUE(aktiv(form));
    klickeTippeUndEnter(form->ZBreiteMaskEdit, "38 75 N");
    {
        Meldungsbeobachter b;
        klickeTippeUndEnter(form->ZLaengeMaskEdit, "76 25.2 W"); // returns when the box is closed
        ASSERT_TRUE(b.gesehen);
        EXPECT_TRUE(b.text.contains(QString::fromUtf8("38°75.000 N"))) << b.text.toStdString();
        EXPECT_EQ(b.eltern, form); // opened over it
        // stacked with the course window, which stays on top as well: a
        // click on that window does not put it over the box
        EXPECT_EQ(b.transientFuer, form->windowHandle());
        EXPECT_TRUE(b.obenHaltend);
    }

    // another window active, the course window shown beside it
    QWidget anderes;
    anderes.setWindowTitle("anderes");
    anderes.resize(200, 100);
    ASSERT_TRUE(aktiv(&anderes));
    ASSERT_TRUE(form->isVisible());
    {
        Meldungsbeobachter b;
        navigation::meldung("COM-Fehler COM3");
        ASSERT_TRUE(b.gesehen);
        EXPECT_EQ(b.text, "COM-Fehler COM3");
        EXPECT_EQ(b.eltern, &anderes);
        EXPECT_TRUE(b.obenHaltend);
    }
    form->hide();
    ASSERT_TRUE(aktiv(&anderes));
    {
        Meldungsbeobachter b;
        navigation::meldung("COM-Fehler COM3");
        ASSERT_TRUE(b.gesehen);
        EXPECT_EQ(b.eltern, &anderes);
        EXPECT_EQ(b.transientFuer, nullptr); // a normal window would keep it in its own layer
        EXPECT_TRUE(b.obenHaltend);
    }
}

// In the shown window the waypoint list takes the line reached by a key as
// the target, as a click does; a line that is no waypoint changes nothing.
TEST_F(Kursfenster, WaypointReachedByKeyBecomesTheTarget)
{
    form->ListBox->addItems({QString::fromUtf8(" 54°30.0000 N / 010°45.0000 E  Kiel"),
                             QString::fromUtf8(" 54°40.0000 N / 010°50.0000 E  Boje"), "Route Ostsee",
                             QString::fromUtf8(" 55°00.0000 N / 011°00.0000 E  Ziel")});
    form->show();
    form->ListBox->setCurrentRow(0); // selected by the program: no target yet
    EXPECT_DOUBLE_EQ(Einst.Hochwertzi, 54.2);
    form->ListBox->setFocus();
    struct Schritt {
        Qt::Key taste;
        int zeile;
        double breite;
    } const schritte[] = {
        {Qt::Key_Down, 1, 54 + 40.0 / 60},
        {Qt::Key_End, 3, 55.0},
        {Qt::Key_Up, 2, 55.0}, // the route's line
        {Qt::Key_Home, 0, 54.5},
        {Qt::Key_PageDown, 3, 55.0},
    };
    for (const Schritt& s : schritte) {
        QTest::keyClick(form->ListBox, s.taste);
        EXPECT_EQ(form->ListBox->currentRow(), s.zeile) << s.taste;
        EXPECT_NEAR(Einst.Hochwertzi, s.breite, 1e-12) << s.taste;
    }
    EXPECT_EQ(form->ZBreiteMaskEdit->text(), QString::fromUtf8(" 55°00.000 N"));
    EXPECT_EQ(form->ZLaengeMaskEdit->text(), QString::fromUtf8(" 11°00.000 E"));
}
