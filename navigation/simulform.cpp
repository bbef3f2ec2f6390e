/*
 * Runs the simulator window as a position source. Every SimulTimer tick either dead-reckons the
 * shared ship state Schiff from the course and speed fields through simulKoppeln or, while
 * GpxWiedergabe is set, takes the next point from GpxWiedergabeDatei. It then stores time, course
 * and speed in Schiff, shows the position and flags it as new. The tool buttons and the arrow keys
 * in TastenEdit step the course and speed fields, and DrehTimer repeats a held button. Editing a
 * position field pauses the clock until focus leaves it, and a non-spontaneous hide stops the
 * navigation unless alsQuelle is doing the hiding.
 */
#include "platform/standardsymbol.h"
#include "platform/hinweis.h"
#include "navigation/simulform.h"

#include "coords/geostring.h"
#include "mapview/dienste.h"
#include "mapview/fensterregister.h"
#include "mapview/schiffzustand.h"
#include "navigation/navanzeige.h"
#include "navigation/quellen.h"
#include "platform/canvas.h"
#include "platform/cp1252.h"
#include "platform/zahlen.h"

#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QTime>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

// Set elsewhere. alsQuelle and the window registration reach the form only through this pointer.
TSimulForm* SimulForm = nullptr;

namespace {

constexpr int kTakt = 1000;       // one simulated second
constexpr int kDrehErst = 500;    // a held button repeats after this
constexpr int kDrehWeiter = 100;  // and then this often

platform::Maskenfeld* maskenfeld(QWidget* eltern, const char* name, const QString& maske, int laenge,
                                const QString& hint)
{
    auto* e = new platform::Maskenfeld(eltern);
    e->setObjectName(name);
    e->setInputMask(maske);
    e->setMaxLength(laenge);
    e->setFont(platform::fensterSchrift("Courier New", 10, true));
    platform::setzeHinweis(e, hint);
    return e;
}

QString text(const QByteArray& cp1252)
{
    return platform::fromCp1252(cp1252);
}

} // namespace

TSimulForm::TSimulForm(QWidget* parent) : QDialog(parent)
{
    setObjectName("SimulForm");
    mapview::meldeFensterAn("SimulForm", [] { return static_cast<QWidget*>(SimulForm); })
        .position("Si", {100, 100})
        .schliesstMitKarte()
        .verstecktAmEnde();
    setWindowTitle(QString::fromUtf8("Simulator"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                   | Qt::WindowStaysOnTopHint);
    setFont(platform::fensterSchrift("MS Sans Serif", 8, true));

    auto* haupt = new QVBoxLayout(this);
    haupt->setContentsMargins(6, 6, 6, 6);

    PositionsGroupBox = new QGroupBox("Position", this);
    PositionsGroupBox->setObjectName("PositionsGroupBox");
    platform::setzeHinweis(PositionsGroupBox, "Aktuelle Position");
    auto* pos = new QGridLayout(PositionsGroupBox);
    // The edit masks: the other toolkit's optional digit "9" is "0" here.
    // Empty places show as blanks, like the blank of a position text.
    BreiteMaskEdit = maskenfeld(PositionsGroupBox, "BreiteMaskEdit", QString::fromUtf8(" 00°00.000 >A; "), 12,
                                "Eingabe Breite");
    LaengeMaskEdit = maskenfeld(PositionsGroupBox, "LaengeMaskEdit", QString::fromUtf8("#00°00.000 >A; "), 12,
                                QString::fromUtf8("Eingabe Länge"));
    BreiteLabel = new QLabel("&Breite", PositionsGroupBox);
    BreiteLabel->setObjectName("BreiteLabel");
    BreiteLabel->setBuddy(BreiteMaskEdit);
    LaengeLabel = new QLabel(QString::fromUtf8("&Länge"), PositionsGroupBox);
    LaengeLabel->setObjectName("LaengeLabel");
    LaengeLabel->setBuddy(LaengeMaskEdit);
    pos->addWidget(BreiteLabel, 0, 0);
    pos->addWidget(BreiteMaskEdit, 0, 1);
    pos->addWidget(LaengeLabel, 1, 0);
    pos->addWidget(LaengeMaskEdit, 1, 1);
    // These texts show only until the first positionZeigen. Each non-spontaneous show replaces
    // them with Schiff's position.
    BreiteMaskEdit->setText(QString::fromUtf8(" 54°00.000 N"));
    LaengeMaskEdit->setText(QString::fromUtf8(" 12°00.000 E"));
    haupt->addWidget(PositionsGroupBox);

    BewegungsGroupBox = new QGroupBox("Kurs / Geschwindigkeit", this);
    BewegungsGroupBox->setObjectName("BewegungsGroupBox");
    platform::setzeHinweis(BewegungsGroupBox, "Simulierter Kurs und Geschwindigkeit");
    auto* bew = new QGridLayout(BewegungsGroupBox);
    KursMaskEdit = maskenfeld(BewegungsGroupBox, "KursMaskEdit", QString::fromUtf8("000 °;_"), 5, "Aktueller Kurs");
    GeschwMaskEdit = maskenfeld(BewegungsGroupBox, "GeschwMaskEdit", "##0 \\k\\n; ", 6, "Aktuelle Geschwindigkeit");
    KursLabel = new QLabel("&Kurs", BewegungsGroupBox);
    KursLabel->setObjectName("KursLabel");
    KursLabel->setBuddy(KursMaskEdit);
    GeschwLabel = new QLabel("&Geschw.", BewegungsGroupBox);
    GeschwLabel->setObjectName("GeschwLabel");
    GeschwLabel->setBuddy(GeschwMaskEdit);
    // Starts on course 360 at 0 knots, so the ship stays put until the speed is changed.
    KursMaskEdit->setText("360");
    GeschwMaskEdit->setText("  0");
    bew->addWidget(KursLabel, 0, 0);
    bew->addWidget(KursMaskEdit, 0, 1);
    bew->addWidget(GeschwLabel, 1, 0);
    bew->addWidget(GeschwMaskEdit, 1, 1);

    // Read-only: the field only takes focus and receives the arrow keys, which eventFilter turns
    // into steps.
    TastenEdit = new QLineEdit("<-         ->", BewegungsGroupBox);
    TastenEdit->setObjectName("TastenEdit");
    TastenEdit->setReadOnly(true);
    TastenEdit->setFont(platform::fensterSchrift("Courier New", 10, true));
    platform::setzeHinweis(TastenEdit, "Tastatursteuerung");
    bew->addWidget(TastenEdit, 2, 0, 1, 2);

    ToolBar = new QToolBar(BewegungsGroupBox);
    ToolBar->setObjectName("ToolBar1");
    // Captures by reference; ToolBar is already set when the lambda runs.
    auto knopf = [&](const char* name, QStyle::StandardPixmap bild, const QString& hint) {
        auto* b = new QToolButton(ToolBar);
        b->setObjectName(name);
        platform::standardSymbolSetzen(b, bild);
        platform::setzeHinweis(b, hint);
        return b;
    };
    LinksToolButton = knopf("LinksToolButton", QStyle::SP_ArrowLeft, "Links|Nach links drehen");
    SchnellToolButton = knopf("SchnellToolButton", QStyle::SP_ArrowUp, QString::fromUtf8("Schneller|Geschwindigkeit erhöhen"));
    LangsamToolButton = knopf("LangsamToolButton", QStyle::SP_ArrowDown, "Langsamer|Geschwindigkeit verringern");
    RechtsToolButton = knopf("RechtsToolButton", QStyle::SP_ArrowRight, "Rechts|Nach rechts drehen");
    ToolButton5 = knopf("ToolButton5", QStyle::SP_DialogOpenButton, "GPX-Datei abspielen");
    ToolBar->addWidget(LinksToolButton);
    ToolBar->addSeparator();
    ToolBar->addWidget(SchnellToolButton);
    ToolBar->addSeparator();
    ToolBar->addWidget(LangsamToolButton);
    ToolBar->addSeparator();
    ToolBar->addWidget(RechtsToolButton);
    ToolBar->addSeparator();
    ToolBar->addWidget(ToolButton5);
    bew->addWidget(ToolBar, 3, 0, 1, 2);
    haupt->addWidget(BewegungsGroupBox);
    haupt->setSizeConstraint(QLayout::SetFixedSize);

    // Uses pressed and released rather than clicked, so a held button steps at once and then
    // repeats through DrehTimer until it is let go.
    for (QToolButton* b : {LinksToolButton, SchnellToolButton, LangsamToolButton, RechtsToolButton}) {
        connect(b, &QToolButton::pressed, this, [this, b] { ToolButtonMouseDown(b); });
        connect(b, &QToolButton::released, this, [this] { ToolButtonMouseUp(); });
    }
    connect(ToolButton5, &QToolButton::clicked, this, [this] { ToolButton5Click(); });

    // A replay shortens this interval. It goes back to kTakt when a replay ends or the window is
    // shown.
    SimulTimer = new QTimer(this);
    SimulTimer->setObjectName("SimulTimer");
    SimulTimer->setInterval(kTakt);
    connect(SimulTimer, &QTimer::timeout, this, [this] { SimulTimerTimer(); });
    DrehTimer = new QTimer(this);
    DrehTimer->setObjectName("DrehTimer");
    DrehTimer->setInterval(kDrehErst);
    connect(DrehTimer, &QTimer::timeout, this, [this] { DrehTimerTimer(); });

    // All five edits report to eventFilter, which handles focus changes of the position fields,
    // Enter to move on, and arrow keys on TastenEdit.
    for (QLineEdit* e : {static_cast<QLineEdit*>(BreiteMaskEdit), static_cast<QLineEdit*>(LaengeMaskEdit),
                         static_cast<QLineEdit*>(KursMaskEdit), static_cast<QLineEdit*>(GeschwMaskEdit), TastenEdit})
        e->installEventFilter(this);

    dateiwahl = [](QWidget* eltern) {
        return QFileDialog::getOpenFileName(eltern, QString(), QString(), "GPX-Dateien (*.gpx)", nullptr,
                                            QFileDialog::ReadOnly);
    };

}

void TSimulForm::alsQuelle(bool zeigen)
{
    // Without a form, showing or hiding is handed to navigation::zeige by window name.
    if (!SimulForm) {
        navigation::zeige("SimulForm", zeigen);
        return;
    }
    if (zeigen) {
        SimulForm->show();
        SimulForm->raise();
        return;
    }
    // The navigation is being stopped already: hiding must not stop it again.
    SimulForm->m_stopptSelbst = true;
    SimulForm->hide();
    SimulForm->m_stopptSelbst = false;
}

// --- Step operations -----------------------------------------------------------

void TSimulForm::linksdrehen()
{
    // Reads the field, steps it and rewrites it: "001" gives 1, simulLinks turns that into 360,
    // shown as "360".
    KursMaskEdit->setText(navigation::simulKurstext(navigation::simulLinks(navigation::simulFeldwert(KursMaskEdit->text()))));
}

void TSimulForm::rechtsdrehen()
{
    KursMaskEdit->setText(navigation::simulKurstext(navigation::simulRechts(navigation::simulFeldwert(KursMaskEdit->text()))));
}

void TSimulForm::schneller()
{
    // Example: "  7" gives 7, which steps to 8 and is written back as "  8". At 999 the field
    // stays as it is.
    GeschwMaskEdit->setText(
        navigation::simulGeschwtext(navigation::simulSchneller(navigation::simulFeldwert(GeschwMaskEdit->text()))));
}

void TSimulForm::langsamer()
{
    GeschwMaskEdit->setText(
        navigation::simulGeschwtext(navigation::simulLangsamer(navigation::simulFeldwert(GeschwMaskEdit->text()))));
}

void TSimulForm::drehen(int operation)
{
    // The codes match m_drehOperation. Any other value, such as the initial 0, does nothing.
    switch (operation) {
    case 1: linksdrehen(); break;
    case 3: schneller(); break;
    case 5: langsamer(); break;
    case 7: rechtsdrehen(); break;
    default: break;
    }
}

// --- Timers --------------------------------------------------------------------

void TSimulForm::wiedergabeSchritt(double& kurs)
{
    using navigation::GpxAbspieler;
    GpxAbspieler::Punkt p;
    const GpxAbspieler::Ergebnis e = GpxWiedergabeDatei.naechster(p);
    if (e == GpxAbspieler::Ergebnis::Ende) {
        // Back to dead reckoning from the last replayed position.
        GpxWiedergabeDatei.schliesse();
        GpxWiedergabe = 0;
        SimulTimer->setInterval(kTakt);
        return;
    }
    // OhnePosition leaves the ship where it is, but a course read with that point is still
    // applied.
    if (e == GpxAbspieler::Ergebnis::Punkt) {
        Schiff.Hochwertsh = p.breite;
        Schiff.Rechtswertsh = p.laenge;
    }
    if (p.mitKurs) {
        // The field gets the rounded degrees, while kurs keeps the unrounded course in radians.
        KursMaskEdit->setText(navigation::simulKurstext(int(platform::roundEven(p.kursGrad))));
        kurs = p.kursGrad * M_PI / 180.0;
    }
    // The speed field sets the replay rate: that many track points a second.
    const int rate = navigation::simulFeldwert(GeschwMaskEdit->text());
    // Example: speed 5 gives 1000 / 5 = 200 ms per point, and 999 gives 1 ms. Zero or a negative
    // speed keeps one point a second.
    SimulTimer->setInterval(rate <= 0 ? kTakt : kTakt / rate);
}

void TSimulForm::SimulTimerTimer()
{
    // The simulator's clock is the computer's local time of day.
    const QTime jetzt = QTime::currentTime();
    Schiff.GpsStunde = int16_t(jetzt.hour());
    Schiff.GpsMinute = int16_t(jetzt.minute());
    Schiff.GpsSekunde = int16_t(jetzt.second());

    double kurs = 0;
    double geschw = 0;
    // During replay geschw stays 0, so Schiff reports no speed while points are replayed.
    if (GpxWiedergabe) {
        wiedergabeSchritt(kurs);
    } else {
        const int kursGrad = navigation::simulFeldwert(KursMaskEdit->text());
        geschw = navigation::simulFeldwert(GeschwMaskEdit->text());
        bool gewendet = false;
        // Only dead reckoning can turn at a pole. The field then shows the reversed course, so 360
        // becomes 180.
        kurs = navigation::simulKoppeln(Schiff, kursGrad, geschw, &gewendet);
        if (gewendet)
            KursMaskEdit->setText(navigation::simulKurstext(int(platform::roundEven(kurs * 180.0 / M_PI))));
    }
    Schiff.SchiffKurs = kurs;
    Schiff.SchiffGeschw = geschw;
    positionZeigen();
    // Every tick, whether replaying or dead-reckoning, marks the position as fresh and new.
    Schiff.PositionFrische = 100;
    Schiff.NeuePosition = true;
}

void TSimulForm::DrehTimerTimer()
{
    // The first repeat comes after kDrehErst. After that, each step follows kDrehWeiter later
    // until the button is released.
    DrehTimer->setInterval(kDrehWeiter);
    drehen(m_drehOperation);
}

// --- Controls ------------------------------------------------------------------

void TSimulForm::ToolButtonMouseDown(QToolButton* b)
{
    // Only the four step buttons are connected, so any button other than the first three is the
    // right-turn button.
    m_drehOperation = b == LinksToolButton ? 1 : b == SchnellToolButton ? 3 : b == LangsamToolButton ? 5 : 7;
    // Takes one step right away, before the timer's first repeat.
    drehen(m_drehOperation);
    DrehTimer->setInterval(kDrehErst);
    DrehTimer->start();
    // Moves focus to TastenEdit so the arrow keys go on stepping after the click.
    TastenEdit->setFocus();
}

void TSimulForm::ToolButtonMouseUp()
{
    DrehTimer->stop();
    // Resets the interval so the next press again waits kDrehErst before repeating.
    DrehTimer->setInterval(kDrehErst);
}

void TSimulForm::ToolButton5Click()
{
    // A cancelled dialog gives an empty path and leaves any running replay untouched.
    const QString pfad = dateiwahl ? dateiwahl(this) : QString();
    if (!pfad.isEmpty())
        starteWiedergabe(pfad);
}

bool TSimulForm::starteWiedergabe(const QString& pfad)
{
    // A replay still running ends here; its file is closed.
    GpxWiedergabe = 0;
    GpxWiedergabeDatei.schliesse();
    QString fehler;
    // On failure GpxWiedergabe stays 0, so the ship goes on by dead reckoning from where it is.
    if (!GpxWiedergabeDatei.oeffne(pfad, &fehler)) {
        navigation::meldung(fehler);
        return false;
    }
    GpxWiedergabe = 1;
    return true;
}

void TSimulForm::positionZeigen()
{
    BreiteMaskEdit->setText(text(makebreite(Schiff.Hochwertsh)));
    LaengeMaskEdit->setText(text(makelaenge(Schiff.Rechtswertsh)));
}

void TSimulForm::positionLesen(platform::Maskenfeld* feld)
{
    // The field text is turned back into CP1252 before parsemaske reads it.
    const double wert = parsemaske(platform::toCp1252(feld->text()));
    // A value no latitude or longitude can have leaves the ship where it is.
    if (feld == BreiteMaskEdit && std::fabs(wert) <= 90.0)
        Schiff.Hochwertsh = wert;
    else if (feld == LaengeMaskEdit && std::fabs(wert) <= 180.0)
        Schiff.Rechtswertsh = wert;
    // The position is written back either way, so a rejected entry is replaced by the ship's
    // current position.
    positionZeigen();
}

bool TSimulForm::eventFilter(QObject* o, QEvent* e)
{
    const bool positionsfeld = o == BreiteMaskEdit || o == LaengeMaskEdit;
    // Only the position fields pause the timer; course and speed can be changed while it runs.
    if (e->type() == QEvent::FocusIn && positionsfeld) {
        // The position does not move while it is being typed.
        SimulTimer->stop();
    } else if (e->type() == QEvent::FocusOut && positionsfeld) {
        positionLesen(static_cast<platform::Maskenfeld*>(o));
        // A focus change during a hide must not restart the clock of a hidden window.
        if (isVisible())
            SimulTimer->start();
    } else if (e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(e)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            // Enter walks through Breite, Länge, Kurs, Geschw and then TastenEdit. In TastenEdit
            // it is not consumed here.
            QLineEdit* naechstes = o == BreiteMaskEdit   ? static_cast<QLineEdit*>(LaengeMaskEdit)
                                   : o == LaengeMaskEdit ? static_cast<QLineEdit*>(KursMaskEdit)
                                   : o == KursMaskEdit   ? static_cast<QLineEdit*>(GeschwMaskEdit)
                                   : o == GeschwMaskEdit ? TastenEdit
                                                         : nullptr;
            if (naechstes) {
                naechstes->setFocus();
                return true;
            }
        }
        // Arrow keys step only in TastenEdit; in the other fields they move the cursor.
        if (o == TastenEdit) {
            switch (k) {
            case Qt::Key_Left: linksdrehen(); return true;
            case Qt::Key_Up: schneller(); return true;
            case Qt::Key_Right: rechtsdrehen(); return true;
            case Qt::Key_Down: langsamer(); return true;
            default: break;
            }
        }
    }
    return QDialog::eventFilter(o, e);
}

void TSimulForm::showEvent(QShowEvent* e)
{
    // A window restored from an icon carries on as it was.
    if (e->spontaneous()) {
        QDialog::showEvent(e);
        return;
    }
    positionZeigen();
    // A non-spontaneous show ends any replay and restarts dead reckoning from Schiff's position.
    GpxWiedergabe = 0;
    GpxWiedergabeDatei.schliesse();
    // Dead reckoning steps one second a tick, whatever a replay left behind.
    SimulTimer->setInterval(kTakt);
    SimulTimer->start();
    QDialog::showEvent(e);
}

void TSimulForm::hideEvent(QHideEvent* e)
{
    if (e->spontaneous()) { // made an icon: the ship keeps moving
        QDialog::hideEvent(e);
        return;
    }
    // Stops both timers, so a hidden window neither moves the ship nor keeps stepping.
    SimulTimer->stop();
    DrehTimer->stop();
    QDialog::hideEvent(e);
    // Closing the window ends the source (the navigation code enables the
    // source menu item again, hides the panels and the course window).
    if (!m_stopptSelbst)
        stopnavigation();
}

void TSimulForm::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_F1) {
        // F1 opens the help through Dienste and never reaches QDialog.
        Dienste.showhilfe(3200);
        return;
    }
    // Neither Enter nor Escape closes the window (closing it ends the source).
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Escape)
        return;
    QDialog::keyPressEvent(e);
}
