// The course window: typed and listed targets, the deviation arrow, the
// follow-mode boxes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QSlider>

#include "mapview/dienste.h"
#include "mapview/einstellungen.h"
#include "mapview/kartenzustand.h"
#include "navigation/kursform.h"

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
    }
    void TearDown() override
    {
        delete form;
        Einst = TEinstellungen{};
        Karte = TKartenZustand{};
    }
    TKursForm* form = nullptr;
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
    EXPECT_EQ(form->ZLaengeMaskEdit->text(), QString::fromUtf8("010°45.000 E"));
}

TEST_F(Kursfenster, DeviationArrowFollowsTheBar)
{
    const struct { int wert, x; } faelle[] = {{0, 192}, {-45, 12}, {45, 372}, {60, 372}, {10, 232}};
    for (const auto& f : faelle) {
        form->TrackBar->setValue(f.wert);
        EXPECT_EQ(form->PfeilEdit->x(), f.x) << f.wert;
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
    Dienste.setKursZiel(QString::fromUtf8(" 54°05.000 N"), QString::fromUtf8(" 12°10.000 E"));
    EXPECT_EQ(form->ZBreiteMaskEdit->text(), QString::fromUtf8(" 54°05.000 N"));
    EXPECT_EQ(form->ZLaengeMaskEdit->text(), QString::fromUtf8("012°10.000 E"));

    form->VerkleinernButtonClick();
    EXPECT_EQ(form->height(), 210);
}
