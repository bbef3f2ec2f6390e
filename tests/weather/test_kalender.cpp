// The weather time: reading and correcting the typed text, the hour and
// quarter-hour steps, the synoptic-hour steps, the present full hour, and
// the selector and grid-point windows driving it.
#include "mapview/einstellungen.h"
#include "tests/common/testutil.h"
#include "tests/weather/wettertest.h"
#include "weather/gitter.h"
#include "weather/gridform.h"
#include "weather/kalender.h"
#include "weather/tidekalform.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

using namespace wettertest;

TEST(Kalender, TypedTextIsCorrected)
{
    // Each case is typed text, the quarter-hour box, then the corrected text, the date as yyyymmdd
    // and the time as hhmm. An impossible day drops to the month's last day, so 31.02.2023 becomes
    // 28.02.2023, 2024 keeps 29 February and 2100 does not. Month and hour are cut to 12 and 23,
    // and the year is held within 2000..2199. With the box ticked, minutes go to a quarter hour:
    // 08 goes to 15 and 51 goes to 45.
    struct Fall { const char* text; bool m15; const char* ergebnis; int32_t datum, zeit; } faelle[] = {
        {"31.02.2023 10:47:00 Z", true, "28.02.2023 10:45:00 Z", 20230228, 1045},
        {"29.02.2024 10:47:00 Z", true, "29.02.2024 10:45:00 Z", 20240229, 1045},
        {"29.02.2100 10:00:00 Z", false, "28.02.2100 10:00:00 Z", 21000228, 1000},
        {"15.13.1990 25:00:00 Z", false, "15.12.2000 23:00:00 Z", 20001215, 2300},
        {"01.01.2300 00:00:00 Z", false, "01.01.2199 00:00:00 Z", 21990101, 0},
        {"10.03.2024 10:55:00 Z", true, "10.03.2024 10:00:00 Z", 20240310, 1000},
        {"10.03.2024 10:52:00 Z", true, "10.03.2024 10:00:00 Z", 20240310, 1000},
        {"10.03.2024 10:51:00 Z", true, "10.03.2024 10:45:00 Z", 20240310, 1045},
        {"10.03.2024 10:08:00 Z", true, "10.03.2024 10:15:00 Z", 20240310, 1015},
        {"10.03.2024 10:22:00 Z", true, "10.03.2024 10:30:00 Z", 20240310, 1030},
        {"10.03.2024 10:38:00 Z", true, "10.03.2024 10:45:00 Z", 20240310, 1045},
        {"10.03.2024 10:37:00 Z", false, "10.03.2024 10:00:00 Z", 20240310, 1000},
        // Blank positions of the mask: digits up to the first other character.
        {"_5.0_.____ 7_:__:00 Z", false, "01.01.2000 07:00:00 Z", 20000101, 700},
        {"", false, "01.01.2000 00:00:00 Z", 20000101, 0},
    };
    for (const Fall& f : faelle) {
        const weather::TKalenderEingabe e = weather::leseeingabe(QString::fromLatin1(f.text), f.m15);
        EXPECT_EQ(e.Text, QString::fromLatin1(f.ergebnis)) << f.text;
        EXPECT_EQ(e.Datum, f.datum) << f.text;
        EXPECT_EQ(e.Zeit, f.zeit) << f.text;
    }
}

TEST(Kalender, Steps)
{
    // Each case is a date and time, a step in minutes, and the expected result. A step crosses
    // midnight, leap days and the year's end, as in 20241231 23:45 plus 15 giving 20250101 00:00.
    // At 20000101 00:00 and 21991231 23:00 the step leaves the time unchanged, keeping the same
    // year range as the text reader.
    struct Fall { int32_t datum, zeit; int minuten; int32_t datum2, zeit2; } faelle[] = {
        {20240307, 0, -15, 20240306, 2345},     {20240307, 2300, 60, 20240308, 0},
        {20240229, 2300, 60, 20240301, 0},      {20241231, 2345, 15, 20250101, 0},
        {20000101, 0, -60, 20000101, 0},        {21991231, 2300, 60, 21991231, 2300},
    };
    for (const Fall& f : faelle) {
        int32_t d = f.datum, z = f.zeit;
        weather::kalenderSchritt(d, z, f.minuten);
        EXPECT_EQ(d, f.datum2) << f.datum << " " << f.zeit;
        EXPECT_EQ(z, f.zeit2) << f.datum << " " << f.zeit;
    }
    // Synoptic hours: at least one step, then on to a multiple of 3.
    struct Syn { int32_t zeit; int richtung; int32_t datum2, zeit2; } syn[] = {
        {600, -1, 20240307, 300}, {600, 1, 20240307, 900}, {700, -1, 20240307, 600},
        {700, 1, 20240307, 900},  {1000, -1, 20240307, 900}, {1000, 1, 20240307, 1200},
        {100, -1, 20240307, 0},   {0, -1, 20240306, 2100}, {2200, 1, 20240308, 0},
    };
    // Worked cases: 07:00 back reaches 06:00 after one hour, which is already synoptic. 06:00 back
    // must pass it and goes on to 03:00. 00:00 back goes to 21:00 of the day before, and 22:00
    // forward to 00:00 of the next day.
    for (const Syn& s : syn) {
        int32_t d = 20240307, z = s.zeit;
        weather::kalenderSynoptischerSchritt(d, z, s.richtung);
        EXPECT_EQ(d, s.datum2) << s.zeit << " " << s.richtung;
        EXPECT_EQ(z, s.zeit2) << s.zeit << " " << s.richtung;
    }
}

TEST(Kalender, PresentFullHour)
{
    // Zeitdifferenz 2 at 01:30 local time on 1 March: 23:00 of the last day of February.
    int32_t d = 0, z = 0;
    weather::kalenderJetzt(QDateTime(QDate(2023, 3, 1), QTime(1, 30), Qt::UTC), 2, d, z);
    EXPECT_EQ(d, 20230228);
    EXPECT_EQ(z, 2300);
    weather::kalenderJetzt(QDateTime(QDate(2024, 3, 1), QTime(1, 30), Qt::UTC), 2, d, z);
    EXPECT_EQ(d, 20240229);
    // The difference is subtracted: 22:59:59 minus -3 hours is 01:59:59 on 2 March, cut to the
    // full hour 01:00.
    weather::kalenderJetzt(QDateTime(QDate(2024, 3, 1), QTime(22, 59, 59), Qt::UTC), -3, d, z);
    EXPECT_EQ(d, 20240302);
    EXPECT_EQ(z, 100);
}

TEST_F(Wetterkarte, SelectorWindow)
{
    TTidekalForm f;
    // Ebenen is shared state that the layer boxes below write into, so it is saved here and put
    // back at the end.
    const TEbenenSchalter ebenenAlt = Ebenen;
    // The form sets the shared KalenderDatum and KalenderZeit. The checks after this call only
    // hold if that is a full hour of the current year.
    f.settidekal(0);
    const QDateTime jetzt = QDateTime::currentDateTime();
    EXPECT_EQ(KalenderZeit % 100, 0);
    EXPECT_EQ(KalenderDatum / 10000, jetzt.date().year());
    EXPECT_TRUE(f.DatumMaskEdit->displayText().endsWith(":00:00 Z"));
    {
        // the month calendar comes when the window is made ready to be
        // shown, on the day set before
        TTidekalForm g;
        g.settidekal(0);
        EXPECT_EQ(g.MonthCalendar, nullptr);
        g.ensurePolished();
        ASSERT_NE(g.MonthCalendar, nullptr);
        EXPECT_EQ(g.MonthCalendar->selectedDate(), QDate(KalenderDatum / 10000, KalenderDatum / 100 % 100, KalenderDatum % 100));
        EXPECT_EQ(g.kalender(), g.MonthCalendar);
    }

    // Typed text read on Enter; the calendar follows.
    f.M15CheckBox->setChecked(true);
    f.DatumMaskEdit->setText("31.02.2023 10:47:00 Z");
    // The signal is emitted directly to stand in for pressing Enter in the field.
    emit f.DatumMaskEdit->returnPressed();
    EXPECT_EQ(KalenderDatum, 20230228);
    EXPECT_EQ(KalenderZeit, 1045);
    EXPECT_EQ(f.DatumMaskEdit->displayText(), "28.02.2023 10:45:00 Z");
    EXPECT_EQ(f.kalender()->selectedDate(), QDate(2023, 2, 28));

    // Quarter-hour steps, then the synoptic step unticks the box.
    f.StundeVorBitBtn->click();
    EXPECT_EQ(KalenderZeit, 1100);
    f.StundeZurueckBitBtn->click();
    f.StundeZurueckBitBtn->click();
    EXPECT_EQ(KalenderZeit, 1030);
    // A 3-hour step from 10:30 lands on 12:00, the next synoptic hour. The 3-hour step back then
    // gives 09:00, and a plain step, now a full hour, gives 10:00.
    f.Stunde3VorBitBtn->click();
    EXPECT_FALSE(f.M15CheckBox->isChecked());
    EXPECT_EQ(KalenderZeit, 1200);
    f.Stunde3ZurueckBitBtn->click();
    EXPECT_EQ(KalenderZeit, 900);
    f.StundeVorBitBtn->click();
    EXPECT_EQ(KalenderZeit, 1000);

    // The calendar changes the date, not the time.
    f.kalender()->setSelectedDate(QDate(2023, 3, 5));
    // After the selection is set, the handler is called directly.
    f.MonthCalendarClick();
    EXPECT_EQ(KalenderDatum, 20230305);
    EXPECT_EQ(KalenderZeit, 1000);

    // settideneu from the grid-point window.
    f.settideneu(2024, 3, 7, 13, 0);
    EXPECT_EQ(KalenderDatum, 20240307);
    EXPECT_EQ(KalenderZeit, 1300);
    EXPECT_EQ(f.DatumMaskEdit->displayText(), "07.03.2024 13:00:00 Z");

    // The layer boxes store their switches.
    f.CurrentCheckBox->setChecked(true);
    f.CurrentCheckBox->setChecked(false);
    EXPECT_EQ(Ebenen.StromEin, 0);
    f.WindCheckBox->setChecked(true);
    EXPECT_EQ(Ebenen.WindEin, 1);
    Ebenen = ebenenAlt;
}

TEST_F(Wetterkarte, GridPointWindowPicksAndPlays)
{
    // Two fixture files, for 12:45 and 13:00, are copied under today's date so that the grid-point
    // window lists them for the current day.
    for (const char* n : {"Curr00202403071245.dat", "Curr00202403071300.dat"}) {
        const QString heute = QDate::currentDate().toString("yyyyMMdd");
        ASSERT_TRUE(QFile::copy(testutil::fixture(QString("weather/") + n),
                                weather::wetterdatei(QString(n).replace("20240307", heute))));
    }
    TTidekalForm kal;
    // The grid window drives the calendar through this global. It is reset at the end because kal
    // is destroyed when the test returns.
    TidekalForm = &kal;
    TGridForm g;
    // Today at 13:00 matches the second file, so row 1 is expected to be selected.
    KalenderDatum = QDate::currentDate().toString("yyyyMMdd").toInt();
    KalenderZeit = 1300;
    int32_t xm = 10, ym = 10;
    // xm and ym are overwritten with the pixel of the grid point, which the checks compare with
    // 54.05 N 12.05 E.
    g.zeichnegridpoint(2, 2, 1, xm, ym);
    ASSERT_EQ(g.DatenListBox->count(), 2);
    EXPECT_EQ(g.DatenListBox->currentRow(), 1);
    EXPECT_TRUE(g.PosLabel->text().contains("54"));
    int32_t x, y;
    geotopixel(54.05, 12.05, x, y);
    EXPECT_EQ(xm, x);
    EXPECT_EQ(ym, y);

    g.ZurBitBtnClick();
    EXPECT_EQ(g.DatenListBox->currentRow(), 0);
    EXPECT_EQ(KalenderZeit, 1245);
    g.VorBitBtnClick();
    EXPECT_EQ(KalenderZeit, 1300);
    // Playing: from the last line back to the first after 3 s at the last.
    g.DatenListBox->setCurrentRow(0);
    // Playing steps every 500 ms. On reaching the last row the interval becomes 3000 ms, and the
    // next tick wraps to row 0 and restores 500 ms.
    g.PlayBitBtnClick();
    EXPECT_EQ(g.PlayTimer->interval(), 500);
    g.PlayTimerTimer();
    EXPECT_EQ(g.DatenListBox->currentRow(), 1);
    EXPECT_EQ(g.PlayTimer->interval(), 3000);
    EXPECT_TRUE(g.PlayTimer->isActive());
    g.PlayTimerTimer();
    EXPECT_EQ(g.DatenListBox->currentRow(), 0);
    EXPECT_EQ(g.PlayTimer->interval(), 500);
    EXPECT_EQ(KalenderZeit, 1245);
    g.hide();
    g.StopBitBtnClick();
    EXPECT_FALSE(g.PlayTimer->isActive());
    TidekalForm = nullptr;
}
