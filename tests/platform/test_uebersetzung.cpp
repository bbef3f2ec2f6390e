// Qt's standard dialogs speak German: the translations of Qt itself load.
#include "platform/uebersetzung.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDate>
#include <QFile>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QToolButton>
#include <gtest/gtest.h>

TEST(QtUebersetzung, StandardButtonsAreGerman)
{
    const QString ordner = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (!QFile::exists(ordner + "/qtbase_de.qm"))
        GTEST_SKIP() << "qt6-translations-l10n is not installed";
    ASSERT_TRUE(platform::ladeQtUebersetzung(*QCoreApplication::instance()));
    QMessageBox box(QMessageBox::Question, "Pelagor", "Beenden?", QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    EXPECT_EQ(box.button(QMessageBox::Yes)->text().remove('&'), QString("Ja"));
    EXPECT_EQ(box.button(QMessageBox::No)->text().remove('&'), QString("Nein"));
    EXPECT_EQ(box.button(QMessageBox::Cancel)->text().remove('&'), QString("Abbrechen"));
}

// Qt's own widgets write German names: the calendar of the weather time
// shows "März" and starts its weeks on Monday.
TEST(QtUebersetzung, CalendarNamesAreGerman)
{
    const QLocale vorher;
    platform::setzeGebietsschema();
    platform::ladeQtUebersetzung(*QCoreApplication::instance());
    QCalendarWidget kalender;
    kalender.setSelectedDate(QDate(2024, 3, 10));
    kalender.show();
    const auto* monat = kalender.findChild<QToolButton*>("qt_calendar_monthbutton");
    ASSERT_NE(monat, nullptr);
    EXPECT_EQ(monat->text(), QString::fromUtf8("März"));
    EXPECT_EQ(kalender.firstDayOfWeek(), Qt::Monday);
    EXPECT_EQ(kalender.locale().dayName(2, QLocale::LongFormat), "Dienstag");
    QLocale::setDefault(vorher);
}
