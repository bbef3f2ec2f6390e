// Centre window: the typed-position reader and the map moving to it.
#include "editors/gemeinsam.h"
#include "editors/zentrform.h"
#include "kartenumgebung.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QApplication>
#include <cmath>
#include <gtest/gtest.h>

namespace {

TEST(ParseEingabe, ReadsDegreesAndMinutesInTheFormsUsersType)
{
    struct {
        const char* text;
        double breite, laenge;
    } const faelle[] = {
        {"54 10.5 N 010 30.25 E", 54.175, 10.504167},
        {"5410.5N01030.25E", 54.175, 10.504167},
        {"54°10.500'N 010°30.250'E", 54.175, 10.504167},
        {"  54 10,5 n 010 30,25 e  ", 54.175, 10.504167}, // lower case, commas, blanks around
        {"N54 10.5 E010 30.5", 54.175, 10.508333},         // leading letter dropped
        {"54 12 N 010 30 E", 54.2, 10.5},
        {"5412N1030E", 54.2, 10.5},
        {"5412N01030E", 54.2, 1.05}, // undotted longitude must be DDMM or DDD MM
        {"010 30.25 E 54 10.5 N", 54.175, 10.504167}, // longitude first
        {"33 52.5 S 151 12.5 E", -33.875, 151.208333},
        {"40 26.767 N 79 58.933 W", 40.446117, -79.982217},
        {"54 10.5 N 9 30.2 E", 54.175, 0.503333},  // one-digit degrees dropped
        {"54 10.5 N 09 30.2 E", 54.175, 9.503333},
        {"54N10E", 54.166667, 0},
        {"54,5 10,5", 0.908333, 0.175},             // decimal degrees read as minutes
        {"", 0, 0},
        {"abc", 0, 0},
    };
    for (const auto& f : faelle) {
        double b = -1, l = -1;
        editors::parseeingabe(QString::fromUtf8(f.text), b, l);
        EXPECT_NEAR(b, f.breite, 5e-6) << f.text;
        EXPECT_NEAR(l, f.laenge, 5e-6) << f.text;
    }
}

TEST(ParseEingabe, LongAndOddTextsAreReadWithoutHarm)
{
    const QString lang = QString(300, QChar('9')) + ".5N" + QString(200, QChar(' ')) + QString::fromUtf8("€ÿ\t");
    double b = 0, l = 0;
    editors::parseeingabe(lang, b, l);
    EXPECT_TRUE(std::isfinite(b));
    EXPECT_TRUE(std::isfinite(l));
    editors::parseeingabe(QString::fromUtf8("...."), b, l);
    editors::parseeingabe(QString::fromUtf8("5"), b, l);
    EXPECT_NEAR(b, 5, 1e-12); // a lone digit is a degree count
    EXPECT_NEAR(l, 0, 1e-12);
}

using ZentrFormTest = KartenUmgebung;

TEST_F(ZentrFormTest, OkFollowsTheTextAndEnterCentresTheMapWithTheMark)
{
    TZentrForm f;
    f.show();
    EXPECT_FALSE(f.OkBitBtn->isEnabled());
    f.PosEdit->setText("54 10.5 N 010 30.25 E");
    EXPECT_TRUE(f.OkBitBtn->isEnabled());
    EXPECT_EQ(f.LatLonLabel->text(), editors::positionText(54.175, 10.5 + 0.25 / 60));

    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(f.PosEdit, &enter);
    EXPECT_DOUBLE_EQ(Karte.Hochwert, f.ZentrBreite);
    EXPECT_DOUBLE_EQ(Karte.Rechtswert, f.ZentrLaenge);
    EXPECT_NEAR(Karte.Hochwert, 54.175, 1e-9);
    EXPECT_EQ(Ebenen.MarkeSichtbar, 1);
    EXPECT_DOUBLE_EQ(Ebenen.MarkeHochwert, f.ZentrBreite);
    EXPECT_TRUE(f.isVisible());
    // The mark's cross arms are drawn around the map centre.
    const int x = Karte.KartenMitteX, y = Karte.KartenMitteY;
    EXPECT_EQ(pixel(x - 16, y), platform::clBlack);
    EXPECT_EQ(pixel(x, y + 16), platform::clBlack);

    // A second OK on the same position hides the mark, a third shows it again.
    f.OkBitBtnClick();
    EXPECT_EQ(Ebenen.MarkeSichtbar, 0);
    EXPECT_NE(pixel(x - 16, y), platform::clBlack);
    f.OkBitBtnClick();
    EXPECT_EQ(Ebenen.MarkeSichtbar, 1);

    // Hiding the window takes the mark away.
    f.AbbrBitBtn->click();
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(Ebenen.MarkeSichtbar, 0);
    EXPECT_NE(pixel(x - 16, y), platform::clBlack);
}

TEST_F(ZentrFormTest, EnterWithNothingReadChangesNothing)
{
    TZentrForm f;
    f.show();
    f.PosEdit->setText("  ");
    EXPECT_FALSE(f.OkBitBtn->isEnabled());
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(f.PosEdit, &enter);
    EXPECT_DOUBLE_EQ(Karte.Hochwert, 54.5);
    EXPECT_EQ(Ebenen.MarkeSichtbar, 0);
    EXPECT_TRUE(f.isVisible());
}

} // namespace

namespace {
// The window reads every position text the hint promises: UTM, MGRS and
// decimal degrees besides degrees and minutes.
TEST_F(ZentrFormTest, ReadsUtmMgrsAndDecimalDegrees)
{
    TZentrForm f;
    struct {
        const char* text;
        double breite, laenge;
    } const faelle[] = {
        {"33U 389685 5819905", 52.518078, 13.374203},
        {"32U NF 74080 20057", 54.32299, 10.13900},
        {"54.323 10.139", 54.323, 10.139},
        {"54 10.5 N 010 30.25 E", 54.175, 10.504167},
        {"5410.5N01030.25E", 54.175, 10.504167},
    };
    for (const auto& c : faelle) {
        f.PosEdit->setText(QString::fromLatin1(c.text));
        EXPECT_NEAR(f.ZentrBreite, c.breite, 1e-4) << c.text;
        EXPECT_NEAR(f.ZentrLaenge, c.laenge, 1e-4) << c.text;
        EXPECT_TRUE(f.OkBitBtn->isEnabled()) << c.text;
    }
}
} // namespace
