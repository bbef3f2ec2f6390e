// The time-offset dialog: reading its fields by character positions, the
// presets, the step buttons that move the playing video's start time.
#include "editors/videoform.h"
#include "editors/zeitform.h"
#include "platform/datumzeit.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

namespace {

using platform::encodeDateTime;

TEST(Zeitform, StartFieldIsReadByPositionAndClamped)
{
    struct Fall {
        const char* text;
        double erwartet;
    };
    const Fall faelle[] = {
        {"30.06.2021 14:05:09", encodeDateTime(2021, 6, 30, 14, 5, 9)},
        {"31.12.1960 25:61:61", encodeDateTime(1970, 12, 31, 23, 59, 59)},
        {"00.00.2300 00:00:00", encodeDateTime(2199, 1, 1, 0, 0, 0)},
        {"31.02.2021 10:00:00", encodeDateTime(2021, 2, 28, 10, 0, 0)}, // no 31 February
        {"29.02.2020 10:00:00", encodeDateTime(2020, 2, 29, 10, 0, 0)},
        {" 1.1 .2000  9: 5: 3", encodeDateTime(2000, 1, 1, 9, 5, 3)}, // blanks, digits up to the next other character
        {"", encodeDateTime(1970, 1, 1, 0, 0, 0)},
    };
    for (const Fall& f : faelle)
        EXPECT_DOUBLE_EQ(editors::lesestartfeld(f.text), f.erwartet) << f.text;
    EXPECT_EQ(editors::zeitfeldtext(encodeDateTime(2021, 6, 30, 4, 5, 9, 700)), QString("30.06.2021 04:05:09"));
}

TEST(Zeitform, OffsetField)
{
    const std::pair<const char*, long long> faelle[] = {
        {"+01:00:00", 3600}, {"-00:30:00", -1800}, {" 02:00:00", 7200}, {"-01:99:99", -(3600 + 59 * 60 + 59)},
        {"+00:00:00", 0},    {"123:00:00", 123 * 3600},
    };
    for (const auto& [text, s] : faelle)
        EXPECT_EQ(editors::leseoffsetfeld(text), s) << text;
}

TEST(Zeitform, GpsTimePresetsAndSteps)
{
    TZeitForm f;
    f.setzeit(encodeDateTime(2021, 6, 30, 10, 0, 0));
    EXPECT_EQ(f.StartzeitMaskEdit->displayText(), QString("30.06.2021 10:00:00"));
    EXPECT_DOUBLE_EQ(f.getzeit(), encodeDateTime(2021, 6, 30, 10, 0, 0));
    f.findChild<QRadioButton*>("GPSRadioGroupItem1")->click();
    EXPECT_EQ(f.ZeitdiffMaskEdit->displayText(), QString("+01:00:00"));
    EXPECT_NEAR(f.getzeit(), encodeDateTime(2021, 6, 30, 9, 0, 0), 1e-9);
    f.ZeitdiffMaskEdit->setText("-00:30:00");
    EXPECT_NEAR(f.getzeit(), encodeDateTime(2021, 6, 30, 10, 30, 0), 1e-9);

    // modal mode: the steps are hidden and a changed start leaves the video player alone
    TVideoForm video;
    VideoForm = &video;
    video.setstartzeit(0);
    EXPECT_TRUE(f.MinMButton->isHidden());
    f.setzeit(encodeDateTime(2021, 6, 30, 10, 0, 0));
    EXPECT_EQ(video.startzeit(), 0);

    // fine-tuning: "+1 Sek" moves the field and the video's start time
    f.findChild<QRadioButton*>("GPSRadioGroupItem1")->click();
    f.feinabstimmen();
    EXPECT_FALSE(f.SekPButton->isHidden());
    f.SekPButton->click();
    EXPECT_EQ(f.StartzeitMaskEdit->displayText(), QString("30.06.2021 10:00:01"));
    EXPECT_NEAR(video.startzeit(), encodeDateTime(2021, 6, 30, 9, 0, 1), 1e-9);
    EXPECT_EQ(video.ZeitSLabel->text(), QString("09:00:01"));
    f.MinMButton->click();
    f.Sek10MButton->click();
    EXPECT_EQ(f.StartzeitMaskEdit->displayText(), QString("30.06.2021 09:58:51"));
    // across midnight
    f.setzeit(encodeDateTime(2021, 6, 30, 23, 59, 59));
    f.SekPButton->click();
    EXPECT_EQ(f.StartzeitMaskEdit->displayText(), QString("01.07.2021 00:00:00"));

    // Abbr. in fine-tuning only hides
    f.AbbrBitBtn->click();
    EXPECT_FALSE(f.isVisible());
    VideoForm = nullptr;
}

} // namespace
