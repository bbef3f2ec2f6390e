/*
 * A tool window for choosing the weather time held in KalenderDatum and KalenderZeit. It has a
 * masked time field, five step buttons, a lazily created month calendar, three layer check boxes
 * and a quarter-hour box. Each action first reads and corrects the field through leseeingabe,
 * which writes both globals. It then changes the globals with the weather functions, and
 * zeigekalender rewrites the field, selects the day and redraws the map. The check boxes write
 * Ebenen switches, and KalenderAktiv decides whether toggling them redraws the map.
 */
#include "weather/tidekalform.h"

#include "mapview/dienste.h"
#include "mapview/einstellungen.h"
#include "mapview/fensterregister.h"
#include "mapview/kartenform.h"
#include "platform/standardsymbol.h"
#include "platform/canvas.h"
#include "weather/kalender.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QDateTime>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

// The registration lambda reads this pointer when it is called, so it does not capture the
// constructor's this.
TTidekalForm* TidekalForm = nullptr;

namespace {
void karteNeu()
{
    // The map is redrawn only when the map form and its image exist.
    if (KartenForm && KartenForm->KartenImage)
        KartenForm->neuzeichnen();
}
} // namespace

TTidekalForm::TTidekalForm(QWidget* parent) : QDialog(parent)
{
    setObjectName("TidekalForm");
    mapview::meldeFensterAn("TidekalForm", [] { return static_cast<QWidget*>(TidekalForm); })
        .position("Kalender", {180, 180});
    setWindowTitle(QString::fromUtf8("Kalender"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::WindowStaysOnTopHint);
    setFont(platform::fensterSchrift("MS Sans Serif", 8, true));

    DatumMaskEdit = new QLineEdit(this);
    DatumMaskEdit->setObjectName("DatumMaskEdit");
    // The blank character is "_", so unfilled positions appear in displayText as "_" and end that
    // field's digits.
    DatumMaskEdit->setInputMask("00.00.0000 00:00:00 Z;_");
    // 21 is the length of kalenderText's "dd.mm.yyyy hh:mm:00 Z".
    DatumMaskEdit->setMaxLength(21);
    setzeDatumText("01.01.2000 00:00:00 Z");
    DatumMaskEdit->setToolTip("Datum und Uhrzeit (Zulu)");
    DatumMaskEdit->setFont(platform::fensterSchrift("Courier New", 10, false));
    // The filter lets eventFilter see focus-out and arrow-key release events on the field.
    DatumMaskEdit->installEventFilter(this);

    auto knopf = [this](const char* name, QStyle::StandardPixmap bild, const QString& hinweis) {
        return wetterknopf(this, name, bild, hinweis);
    };
    // The two outer buttons run synoptisch, which moves to the next or previous hour divisible by
    // three.
    Stunde3ZurueckBitBtn = knopf("Stunde3ZurueckBitBtn", QStyle::SP_MediaSeekBackward, "Vortag");
    StundeZurueckBitBtn = knopf("StundeZurueckBitBtn", QStyle::SP_ArrowLeft, "Vorherige Stunde");
    NowBitBtn = knopf("NowBitBtn", QStyle::SP_BrowserReload, "Now");
    StundeVorBitBtn = knopf("StundeVorBitBtn", QStyle::SP_ArrowRight, QString::fromUtf8("Nächste Stunde"));
    Stunde3VorBitBtn = knopf("Stunde3VorBitBtn", QStyle::SP_MediaSeekForward, QString::fromUtf8("Nächster Tag"));

    auto box = [this](const char* name, const QString& text) {
        auto* b = new QCheckBox(text, this);
        b->setObjectName(name);
        return b;
    };
    WetterCheckBox = box("WetterCheckBox", "Wetter");
    CurrentCheckBox = box("CurrentCheckBox", QString::fromUtf8("Strömung"));
    WindCheckBox = box("WindCheckBox", "Wind");
    M15CheckBox = box("M15CheckBox", "15 min");
    M15CheckBox->setToolTip("15 minutes");

    auto* knoepfe = new QHBoxLayout;
    for (QPushButton* b : {Stunde3ZurueckBitBtn, StundeZurueckBitBtn, NowBitBtn, StundeVorBitBtn, Stunde3VorBitBtn})
        knoepfe->addWidget(b);
    auto* boxen = new QGridLayout;
    boxen->addWidget(WetterCheckBox, 0, 0);
    boxen->addWidget(CurrentCheckBox, 0, 1);
    boxen->addWidget(WindCheckBox, 1, 0);
    boxen->addWidget(M15CheckBox, 1, 1);
    auto* l = new QVBoxLayout(this);
    // The layout is kept so that kalender() can insert the calendar at index 1, between the field
    // and the buttons.
    spalte_ = l;
    l->addWidget(DatumMaskEdit);
    l->addLayout(knoepfe);
    l->addLayout(boxen);
    setFocusProxy(DatumMaskEdit);

    connect(DatumMaskEdit, &QLineEdit::returnPressed, this, [this] {
        leseeingabe();
        zeigekalender();
    });
    connect(StundeZurueckBitBtn, &QPushButton::clicked, this, [this] { StundeZurueckBitBtnClick(); });
    connect(StundeVorBitBtn, &QPushButton::clicked, this, [this] { StundeVorBitBtnClick(); });
    connect(Stunde3ZurueckBitBtn, &QPushButton::clicked, this, [this] { Stunde3ZurueckBitBtnClick(); });
    connect(Stunde3VorBitBtn, &QPushButton::clicked, this, [this] { Stunde3VorBitBtnClick(); });
    connect(NowBitBtn, &QPushButton::clicked, this, [this] { NowBitBtnClick(); });
    // Each box writes 0 or 1 into its Ebenen switch.
    connect(WetterCheckBox, &QCheckBox::toggled, this, [this](bool an) { setzeSchalter(Ebenen.WetterEin, an); });
    connect(CurrentCheckBox, &QCheckBox::toggled, this, [this](bool an) { setzeSchalter(Ebenen.StromEin, an); });
    connect(WindCheckBox, &QCheckBox::toggled, this, [this](bool an) { setzeSchalter(Ebenen.WindEin, an); });
}

QCalendarWidget* TTidekalForm::kalender()
{
    // The calendar is created only once; later calls return the same widget.
    if (MonthCalendar)
        return MonthCalendar;
    MonthCalendar = new QCalendarWidget(this);
    MonthCalendar->setObjectName("MonthCalendar");
    MonthCalendar->setToolTip(QString::fromUtf8("Auswahl des Tages"));
    MonthCalendar->setDateRange(QDate(2000, 1, 1), QDate(2200, 1, 1));
    MonthCalendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    MonthCalendar->setGridVisible(false);
    // The stored day is selected before the calendar becomes visible.
    zeigeTag();
    spalte_->insertWidget(1, MonthCalendar);
    connect(MonthCalendar, &QCalendarWidget::clicked, this, [this] { MonthCalendarClick(); });
    return MonthCalendar;
}

void TTidekalForm::zeigeTag()
{
    // An out-of-range packed date gives an invalid QDate, which leaves the selection unchanged.
    const QDate tag = weather::datumzuzeit(KalenderDatum, KalenderZeit).date();
    if (MonthCalendar && tag.isValid())
        MonthCalendar->setSelectedDate(tag);
}

// A new date text leaves the cursor at its start, so that digits typed next
// overwrite the date from the day on.
void TTidekalForm::setzeDatumText(const QString& text)
{
    DatumMaskEdit->setText(text);
    DatumMaskEdit->setCursorPosition(0);
}

void TTidekalForm::settidekal(int32_t zeitdiff)
{
    weather::kalenderJetzt(QDateTime::currentDateTime(), zeitdiff, KalenderDatum, KalenderZeit);
    zeigeTag();
    setzeDatumText(weather::kalenderText(KalenderDatum, KalenderZeit));
}

void TTidekalForm::settideneu(uint16_t jahr, uint16_t monat, uint16_t tag, uint16_t stunde, uint16_t minute)
{
    // The values are stored without any range check.
    KalenderDatum = jahr * 10000 + monat * 100 + tag;
    KalenderZeit = stunde * 100 + minute;
    zeigekalender();
}

void TTidekalForm::leseeingabe()
{
    // displayText includes the mask blanks. The quarter-hour box decides whether minutes are
    // rounded or dropped.
    const weather::TKalenderEingabe e = weather::leseeingabe(DatumMaskEdit->displayText(), M15CheckBox->isChecked());
    setzeDatumText(e.Text);
    KalenderDatum = e.Datum;
    KalenderZeit = e.Zeit;
}

void TTidekalForm::zeigekalender()
{
    zeigeTag();
    setzeDatumText(weather::kalenderText(KalenderDatum, KalenderZeit));
    karteNeu();
}

void TTidekalForm::schritt(int minuten)
{
    // The field is read first, so an edit that was typed but not confirmed becomes the base of the
    // step.
    leseeingabe();
    // In quarter-hour mode a step of 60 becomes 15 minutes.
    weather::kalenderSchritt(KalenderDatum, KalenderZeit, M15CheckBox->isChecked() ? minuten / 4 : minuten);
    zeigekalender();
}

void TTidekalForm::synoptisch(int richtung)
{
    // Unchecking first makes leseeingabe drop the minutes, so the synoptic steps land on whole
    // hours.
    M15CheckBox->setChecked(false);
    leseeingabe();
    weather::kalenderSynoptischerSchritt(KalenderDatum, KalenderZeit, richtung);
    zeigekalender();
}

void TTidekalForm::StundeZurueckBitBtnClick() { schritt(-60); }
void TTidekalForm::StundeVorBitBtnClick() { schritt(60); }
void TTidekalForm::Stunde3ZurueckBitBtnClick() { synoptisch(-1); }
void TTidekalForm::Stunde3VorBitBtnClick() { synoptisch(1); }

void TTidekalForm::NowBitBtnClick()
{
    // settidekal alone does not redraw the map; zeigekalender does.
    settidekal(Einst.Zeitdifferenz);
    zeigekalender();
}

void TTidekalForm::MonthCalendarClick()
{
    // Only the date changes; the time of day is kept.
    const QDate d = kalender()->selectedDate();
    KalenderDatum = d.year() * 10000 + d.month() * 100 + d.day();
    zeigekalender();
}

void TTidekalForm::setzeSchalter(uint8_t& schalter, bool an)
{
    // The map is redrawn only while KalenderAktiv is nonzero.
    schalter = an ? 1 : 0;
    if (KalenderAktiv)
        karteNeu();
}

bool TTidekalForm::event(QEvent* e)
{
    // Polish comes before the first show, so the calendar exists when the window appears.
    if (e->type() == QEvent::Polish)
        kalender();
    if (e->type() == QEvent::WindowActivate || e->type() == QEvent::Show) {
        // The boxes show the switches as they are now (the layer tree may
        // have changed them) without redrawing the map.
        const uint8_t aktiv = KalenderAktiv;
        // With the flag cleared, the toggled handlers reach setzeSchalter without redrawing.
        KalenderAktiv = 0;
        WetterCheckBox->setChecked(Ebenen.WetterEin != 0);
        CurrentCheckBox->setChecked(Ebenen.StromEin != 0);
        WindCheckBox->setChecked(Ebenen.WindEin != 0);
        // Activation enables redrawing; a plain Show restores the previous state.
        KalenderAktiv = e->type() == QEvent::WindowActivate ? 1 : aktiv;
    } else if (e->type() == QEvent::WindowDeactivate) {
        // While another window is active, box changes do not redraw the map.
        KalenderAktiv = 0;
    }
    return QDialog::event(e);
}

bool TTidekalForm::eventFilter(QObject* o, QEvent* e)
{
    if (o == DatumMaskEdit) {
        // Leaving the field for another control of this window reads it;
        // the window losing the focus to another window does not.
        if (e->type() == QEvent::FocusOut &&
            static_cast<QFocusEvent*>(e)->reason() != Qt::ActiveWindowFocusReason &&
            static_cast<QFocusEvent*>(e)->reason() != Qt::PopupFocusReason) {
            leseeingabe();
            zeigekalender();
        } else if (e->type() == QEvent::KeyRelease) {
            const int taste = static_cast<QKeyEvent*>(e)->key();
            // Up and Down act on key release: Up moves back, Down moves forward.
            if (taste == Qt::Key_Up)
                StundeZurueckBitBtnClick();
            else if (taste == Qt::Key_Down)
                StundeVorBitBtnClick();
        }
    }
    // The event is not consumed, so the field still processes it.
    return QDialog::eventFilter(o, e);
}

void TTidekalForm::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_F1) {
        Dienste.showhilfe(26000);
        return;
    }
    // Enter belongs to the time field, Escape hides like the close box.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
        return;
    QDialog::keyPressEvent(e);
}


QPushButton* wetterknopf(QWidget* eltern, const char* name, QStyle::StandardPixmap bild, const QString& hinweis)
{
    auto* b = new QPushButton(eltern);
    b->setObjectName(name);
    platform::standardSymbolSetzen(b, bild);
    b->setToolTip(hinweis);
    // With auto-default off, a focused button does not take over Return.
    b->setAutoDefault(false);
    return b;
}
