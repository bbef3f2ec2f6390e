// Qt's standard dialogs speak German: the translations of Qt itself load.
#include "platform/uebersetzung.h"

#include <QApplication>
#include <QFile>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPushButton>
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
