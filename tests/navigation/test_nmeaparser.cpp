/*
 * Checks how navigation::parsezeile and parsenmea turn one NMEA sentence or fixed-column line into
 * the global own-ship state Schiff: clock, date, position in decimal degrees, course in radians,
 * speed and the NeuePosition flag. Each test starts from navtest::schiffZuruecksetzen. The tests
 * compare against its values (latitude 11, longitude 22, speed 7, course 1, year 1999, hour and
 * second 9) to prove that a line changed nothing. satz wraps a body into a sentence with a prefix
 * ("$" unless given) and a checksum, four characters more than the body, as the 127-character test
 * bears out. parsezeile also returns the kind of line it recognised; parsenmea is used where only
 * the resulting state matters.
 */
#include "navtest.h"

#include "navigation/ais.h"
#include "navigation/nmeaparser.h"

#include <gtest/gtest.h>
#include <cmath>
#include <tuple>

using navigation::Zeilenart;
using navtest::satz;

namespace {

// Radians per degree: the parser stores courses in radians, so a course of 84.4° is checked as
// 84.4 * Grad.
constexpr double Grad = M_PI / 180.0;

// Schiff is global, so each test must start from the reset values and not from the fix an earlier
// test left behind.
class Parser : public ::testing::Test {
protected:
    void SetUp() override { navtest::schiffZuruecksetzen(); }
};

TEST_F(Parser, RmcSetsClockPositionCourseSpeedAndFlag)
{
    // Time 12:35:19, 48°07.038' N 11°31.000' E, 22.4 kn over ground, course 84.4°, date 23.03.24,
    // which must come out as the year 2024.
    const QByteArray z = satz("GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230324,003.1,W");
    EXPECT_EQ(navigation::parsezeile(z), Zeilenart::Rmc);
    EXPECT_EQ(Schiff.GpsStunde, 12);
    EXPECT_EQ(Schiff.GpsMinute, 35);
    EXPECT_EQ(Schiff.GpsSekunde, 19);
    EXPECT_EQ(Schiff.GpsTag, 23);
    EXPECT_EQ(Schiff.GpsMonat, 3);
    EXPECT_EQ(Schiff.GpsJahr, 2024);
    // Degrees and minutes become decimal degrees: 48 + 7.038 / 60 = 48.1173.
    EXPECT_NEAR(Schiff.Hochwertsh, 48 + 7.038 / 60, 1e-12);
    EXPECT_NEAR(Schiff.Rechtswertsh, 11 + 31.0 / 60, 1e-12);
    EXPECT_DOUBLE_EQ(Schiff.SchiffGeschw, 22.4);
    EXPECT_NEAR(Schiff.SchiffKurs, 84.4 * Grad, 1e-12);
    EXPECT_EQ(Schiff.PositionFrische, 100);
    EXPECT_TRUE(Schiff.NeuePosition);
}

TEST_F(Parser, SouthWestTalkersAndTwoDigitYears)
{
    // All three talker ids must be accepted alike; S and W negate the values, 05°30' S giving
    // -5.5, and the two-digit year 94 becomes 2094, not 1994.
    for (const char* talker : {"GP", "GN", "II"}) {
        navtest::schiffZuruecksetzen();
        parsenmea(satz(QByteArray(talker) + "RMC,000001,A,0530.0000,S,00330.0000,W,5.0,180.0,010194,,"));
        EXPECT_TRUE(Schiff.NeuePosition) << talker;
        EXPECT_NEAR(Schiff.Hochwertsh, -5.5, 1e-12) << talker;
        EXPECT_NEAR(Schiff.Rechtswertsh, -3.5, 1e-12) << talker;
        EXPECT_EQ(Schiff.GpsJahr, 2094) << talker;
        EXPECT_NEAR(Schiff.SchiffKurs, M_PI, 1e-12) << talker;
    }
    // Longitudes of 100 degrees and more keep their hundreds digit.
    parsenmea(satz("GPRMC,000001,A,0000.0000,N,17959.9999,E,0,0,010124,,"));
    // 179°59.9999' keeps all three degree digits: 179.99999833.
    EXPECT_NEAR(Schiff.Rechtswertsh, 179 + 59.9999 / 60, 1e-12);
    // The latitude field 0000.0000 must not give 0; the equator row of the position test expects
    // 1e-10 for both coordinates too.
    EXPECT_DOUBLE_EQ(Schiff.Hochwertsh, 1e-10); // an exact zero reads as 1e-10
}

TEST_F(Parser, LinesThatChangeNothing)
{
    const QByteArray gut = satz("GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230324,003.1,W");
    QByteArray falsch = gut;
    // Flipping the last checksum digit between '0' and '1' makes it wrong whatever its correct
    // value is.
    falsch[falsch.size() - 1] = falsch.back() == '0' ? '1' : '0';
    const struct {
        const char* was;
        QByteArray zeile;
    } faelle[] = {
        {"wrong checksum", falsch},
        {"line end still attached", gut + "\r\n"},
        {"other sentence type", satz("GPRMB,A,0.66,L,003,004,4917.24,N,12309.57,W,001.3,052.5,000.5,V")},
        {"GGA with 20 characters after its prefix", satz("GPGGA,123519,4807.03,N")},
        {"empty", QByteArray()},
        {"garbage", QByteArray("hello world, nothing to see here")},
        {"no checksum", QByteArray("$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230324,003.1,W")},
    };
    // Each line must be answered with Nichts and leave every checked field at its reset value,
    // including the clock.
    for (const auto& f : faelle) {
        navtest::schiffZuruecksetzen();
        EXPECT_EQ(navigation::parsezeile(f.zeile), Zeilenart::Nichts) << f.was;
        EXPECT_FALSE(Schiff.NeuePosition) << f.was;
        EXPECT_EQ(Schiff.Hochwertsh, 11.0) << f.was;
        EXPECT_EQ(Schiff.GpsSekunde, 9) << f.was;
        EXPECT_EQ(Schiff.SchiffGeschw, 7.0) << f.was;
    }
}

TEST_F(Parser, NoFixUpdatesOnlyTheClock)
{
    // Status V: only hour and second are taken (10:11:12); position, date (year stays 1999) and
    // the fix flag stay as they were.
    parsenmea(satz("GPRMC,101112,V,4807.038,N,01131.000,E,022.4,084.4,230324,,"));
    EXPECT_FALSE(Schiff.NeuePosition);
    EXPECT_EQ(Schiff.GpsStunde, 10);
    EXPECT_EQ(Schiff.GpsSekunde, 12);
    EXPECT_EQ(Schiff.Hochwertsh, 11.0);
    EXPECT_EQ(Schiff.GpsJahr, 1999);

    navtest::schiffZuruecksetzen();
    // GGA with fix quality 0 behaves the same way: clock yes, position no.
    parsenmea(satz("GPGGA,131415,4807.038,N,01131.000,E,0,08,0.9,545.4,M,46.9,M,,"));
    EXPECT_FALSE(Schiff.NeuePosition);
    EXPECT_EQ(Schiff.GpsStunde, 13);
    EXPECT_EQ(Schiff.GpsSekunde, 15);
    EXPECT_EQ(Schiff.Hochwertsh, 11.0);
}

TEST_F(Parser, GgaTakesPositionButKeepsCourseSpeedAndDate)
{
    // GGA carries no course, speed or date, so those keep 7, 1 and 1999; the fractional seconds
    // .50 are dropped, giving 15.
    parsenmea(satz("GPGGA,131415.50,4807.038,N,01131.000,W,1,08,0.9,545.4,M,46.9,M,,"));
    EXPECT_TRUE(Schiff.NeuePosition);
    EXPECT_NEAR(Schiff.Hochwertsh, 48 + 7.038 / 60, 1e-12);
    EXPECT_NEAR(Schiff.Rechtswertsh, -(11 + 31.0 / 60), 1e-12);
    EXPECT_EQ(Schiff.GpsSekunde, 15);
    EXPECT_EQ(Schiff.SchiffGeschw, 7.0);
    EXPECT_EQ(Schiff.SchiffKurs, 1.0);
    EXPECT_EQ(Schiff.GpsJahr, 1999);
}

TEST_F(Parser, SlowSpeedZeroesTheCourse)
{
    // RMC and VTG alike: below 0.5 kn the course is 0; VTG takes no position.
    parsenmea(satz("GPRMC,000001,A,4807.038,N,01131.000,E,0.4,123.0,010124,,"));
    // At 0.4 kn the course 123° is replaced by 0, but the speed itself is kept.
    EXPECT_EQ(Schiff.SchiffKurs, 0.0);
    EXPECT_DOUBLE_EQ(Schiff.SchiffGeschw, 0.4);

    navtest::schiffZuruecksetzen();
    // VTG uses the true course (54.7 T, not 34.4 M) and the knots field 5.5, not the 10.2 km/h
    // field.
    EXPECT_EQ(navigation::parsezeile(satz("GPVTG,054.7,T,034.4,M,005.5,N,010.2,K")), Zeilenart::Vtg);
    EXPECT_NEAR(Schiff.SchiffKurs, 54.7 * Grad, 1e-12);
    EXPECT_DOUBLE_EQ(Schiff.SchiffGeschw, 5.5);
    EXPECT_FALSE(Schiff.NeuePosition);
    EXPECT_EQ(Schiff.Hochwertsh, 11.0);

    parsenmea(satz("GPVTG,054.7,T,034.4,M,000.4,N,000.7,K"));
    EXPECT_EQ(Schiff.SchiffKurs, 0.0);
}

TEST_F(Parser, MinutesCountWithFourDecimals)
{
    // Only four decimals of the minutes count: 34.49821229 must equal 34.4982 and 45.03351845 must
    // equal 45.0335 within 1e-12.
    parsenmea(satz("GPRMC,000001,A,4134.49821229,N,09345.03351845,W,0,0,010124,,"));
    EXPECT_NEAR(Schiff.Hochwertsh, 41 + 34.4982 / 60, 1e-12);
    EXPECT_NEAR(Schiff.Rechtswertsh, -(93 + 45.0335 / 60), 1e-12);
}

TEST_F(Parser, DegreesAndMinutesSplitAtTheDecimalPoint)
{
    // Receivers that drop the leading zeros of a field: the two digits before
    // the point are the minutes, whatever stands before them the degrees.
    const struct {
        const char* lat;
        const char* lon;
        double breite, laenge;
    } faelle[] = {
        {"4807.038", "1142.5722", 48 + 7.038 / 60, 11 + 42.5722 / 60},
        {"807.038", "01142.5722", 8 + 7.038 / 60, 11 + 42.5722 / 60},
        {"0807.038", "142.5722", 8 + 7.038 / 60, 1 + 42.5722 / 60},
        {"07.5", "42.5", 7.5 / 60, 42.5 / 60},
        {"4807", "11431", 48 + 7.0 / 60, 114 + 31.0 / 60},
        {"4807.03812345", "11431.00009", 48 + 7.0381 / 60, 114 + 31.0 / 60},
    };
    for (const auto& f : faelle) {
        navtest::schiffZuruecksetzen();
        parsenmea(satz(QByteArray("GPRMC,000001,A,") + f.lat + ",N," + f.lon + ",E,0,0,010124,,"));
        EXPECT_NEAR(Schiff.Hochwertsh, f.breite, 1e-9) << f.lat;
        EXPECT_NEAR(Schiff.Rechtswertsh, f.laenge, 1e-9) << f.lon;
        navtest::schiffZuruecksetzen();
        // The same fields through GGA with S and W, which must negate both results.
        parsenmea(satz(QByteArray("GPGGA,000001,") + f.lat + ",S," + f.lon + ",W,1,08,0.9,5.0,M,46.9,M,,"));
        EXPECT_NEAR(Schiff.Hochwertsh, -f.breite, 1e-9) << f.lat;
        EXPECT_NEAR(Schiff.Rechtswertsh, -f.laenge, 1e-9) << f.lon;
    }
    // Four degree digits are no coordinate: no fix, never a wrong place.
    navtest::schiffZuruecksetzen();
    // "123456.0" leaves "1234" as degrees; the sentence must give no fix and keep both reset
    // coordinates.
    parsenmea(satz("GPRMC,000001,A,123456.0,N,123456.0,E,0,0,010124,,"));
    EXPECT_FALSE(Schiff.NeuePosition);
    EXPECT_EQ(Schiff.Hochwertsh, 11.0);
    EXPECT_EQ(Schiff.Rechtswertsh, 22.0);
}

TEST_F(Parser, APositionThatIsNoNumberOrOffTheGlobeIsNoFix)
{
    // With a valid status or fix quality, such a sentence changes only the
    // clock, as one without a fix does.
    const struct { const char* lat; const char* ns; const char* lon; const char* ew; const char* was; } falsch[] = {
        {" x", "N", " x", "E", "blank and letter, as corrupted feeds send"},
        {"4807.038", "N", " x", "E", "a longitude that is no number"},
        {"x4807.038", "N", "01131.000", "E", "a latitude that is no number"},
        {"", "", "", "", "empty fields"},
        {"4807.038", "N", "", "E", "an empty longitude"},
        {"-4807.038", "N", "01131.000", "E", "a sign"},
        {"48 7.038", "N", "01131.000", "E", "a blank inside"},
        {"4807.03.8", "N", "01131.000", "E", "two points"},
        {".", "N", "01131.000", "E", "a point alone"},
        {"9959.99", "N", "01131.000", "E", "99 degrees 59.99 minutes north"},
        {"9000.0001", "S", "01131.000", "E", "just beyond the pole"},
        {"4807.038", "N", "18059.99", "E", "180 degrees 59.99 minutes east"},
        {"4807.038", "N", "18000.0001", "W", "just beyond the date line"},
        {"4807.038", "N", "99999.999", "W", "999 degrees"},
    };
    // Each bad position inside an otherwise valid RMC: it is still recognised as Rmc and its clock
    // (10:11:12) is taken, but position, speed, course and date all keep their reset values.
    for (const auto& f : falsch) {
        const QByteArray pos = QByteArray(f.lat) + "," + f.ns + "," + f.lon + "," + f.ew;
        navtest::schiffZuruecksetzen();
        EXPECT_EQ(navigation::parsezeile(satz("GPRMC,101112,A," + pos + ",022.4,084.4,230324,003.1,W")),
                  Zeilenart::Rmc) << f.was;
        EXPECT_FALSE(Schiff.NeuePosition) << f.was;
        EXPECT_EQ(Schiff.Hochwertsh, 11.0) << f.was;
        EXPECT_EQ(Schiff.Rechtswertsh, 22.0) << f.was;
        EXPECT_EQ(Schiff.SchiffGeschw, 7.0) << f.was;
        EXPECT_EQ(Schiff.SchiffKurs, 1.0) << f.was;
        EXPECT_EQ(Schiff.GpsJahr, 1999) << f.was;
        EXPECT_EQ(Schiff.GpsStunde, 10) << f.was;
        EXPECT_EQ(Schiff.GpsSekunde, 12) << f.was;

        navtest::schiffZuruecksetzen();
        // The same position in a GGA with fix quality 1 must be rejected as well.
        parsenmea(satz("GPGGA,101112," + pos + ",1,08,0.9,545.4,M,46.9,M,,"));
        EXPECT_FALSE(Schiff.NeuePosition) << "GGA: " << f.was;
        EXPECT_EQ(Schiff.Hochwertsh, 11.0) << "GGA: " << f.was;
        EXPECT_EQ(Schiff.GpsStunde, 10) << "GGA: " << f.was;
    }

    // The poles and the date line themselves are positions.
    const struct { const char* pos; double lat, lon; } grenzen[] = {
        {"9000.0000,N,18000.0000,E", 90, 180},
        {"9000,S,18000,W", -90, -180},
        {"0000.0000,N,00000.0000,E", 1e-10, 1e-10},
    };
    // Exactly 90° and 180° are inside the range, 90°00.0001' and 180°00.0001' are not; the zero
    // position reads as 1e-10 in both coordinates.
    for (const auto& g : grenzen) {
        navtest::schiffZuruecksetzen();
        parsenmea(satz(QByteArray("GPRMC,101112,A,") + g.pos + ",0,0,230324,,"));
        EXPECT_TRUE(Schiff.NeuePosition) << g.pos;
        EXPECT_DOUBLE_EQ(Schiff.Hochwertsh, g.lat) << g.pos;
        EXPECT_DOUBLE_EQ(Schiff.Rechtswertsh, g.lon) << g.pos;
    }

    // A fixed-column line with a position off the globe is no fix either.
    navtest::schiffZuruecksetzen();
    // navtest::spalten places each text at its column, counted from 1, in a line of the given
    // length; here a man-overboard line with latitude 95° must give no fix.
    parsenmea(navtest::spalten(70, {{12, "12"}, {15, "34"}, {18, "56"}, {21, ">"},
                                    {22, QByteArray("095\xB0" "12.3456N")}, {38, QByteArray("011\xB0" "42.5000E")},
                                    {52, "123.4"}, {58, "  5.5"}}));
    EXPECT_FALSE(Schiff.NeuePosition);
    EXPECT_EQ(Schiff.Hochwertsh, 11.0);
}

TEST_F(Parser, RmcWithoutADateKeepsTheLastValidDate)
{
    parsenmea(satz("GPRMC,120000,A,4807.038,N,01131.000,E,1.0,10.0,230324,,"));
    ASSERT_EQ(Schiff.GpsJahr, 2024);
    // Empty, zero and impossible dates: day 32, month 13, letters, 29.02.2023, 31.04.2024,
    // 30.02.2000 and month 00. The fix and the second are still taken, while the date stays
    // 23.03.2024.
    for (const char* datum : {"", "0", "000000", "320324", "231324", "2303xx", "290223", "310424", "300200", "230024"}) {
        parsenmea(satz(QByteArray("IIRMC,120001,A,4807.038,N,01131.000,E,1.0,10.0,") + datum + ",,"));
        EXPECT_TRUE(Schiff.NeuePosition) << datum;
        EXPECT_EQ(Schiff.GpsTag, 23) << datum;
        EXPECT_EQ(Schiff.GpsMonat, 3) << datum;
        EXPECT_EQ(Schiff.GpsJahr, 2024) << datum;
        EXPECT_EQ(Schiff.GpsSekunde, 1) << datum;
    }
    // 29 February is accepted in 2024, a leap year.
    parsenmea(satz("GPRMC,120002,A,4807.038,N,01131.000,E,1.0,10.0,290224,,"));
    EXPECT_EQ(Schiff.GpsTag, 29);
    EXPECT_EQ(Schiff.GpsMonat, 2);
    // 2000 is a leap year too, so 29.02.00 is stored as 2000.
    parsenmea(satz("GPRMC,120003,A,4807.038,N,01131.000,E,1.0,10.0,290200,,"));
    EXPECT_EQ(Schiff.GpsJahr, 2000);
    EXPECT_EQ(Schiff.GpsTag, 29);
}

TEST_F(Parser, GgaWithoutAFixIsNoFix)
{
    // Fix quality 0 as receivers send it before the first fix: with and
    // without position fields, with 0 satellites.
    for (const char* s : {"GPGGA,101010.00,,,,,0,00,99.99,,,,,,", "GPGGA,101010,4807.038,N,01131.000,E,0,00,,,M,,M,,",
                          "GNGGA,101010.000,0000.0000,N,00000.0000,E,0,0,,0.0,M,0.0,M,,0000"}) {
        navtest::schiffZuruecksetzen();
        // Recognised as Gga even without a fix, but the position must stay at 11 while the hour
        // becomes 10.
        EXPECT_EQ(navigation::parsezeile(satz(s)), Zeilenart::Gga) << s;
        EXPECT_FALSE(Schiff.NeuePosition) << s;
        EXPECT_EQ(Schiff.Hochwertsh, 11.0) << s;
        EXPECT_EQ(Schiff.GpsStunde, 10) << s;
    }
}

TEST_F(Parser, OnlyTheFirst127CharactersCount)
{
    // A sentence of exactly 127 characters followed by more text is read as
    // those 127 characters; the same sentence one character longer fails.
    QByteArray body = "GPRMC,000001,A,4807.038,N,01131.000,E,1.0,10.0,010124,";
    // Zeros pad the last field so that, with the four characters satz adds, the sentence has
    // exactly 127 characters.
    body += QByteArray(127 - 4 - body.size(), '0');
    const QByteArray z = satz(body);
    ASSERT_EQ(z.size(), 127);
    // Read past 127, the appended "XYZ" would break the checksum; success shows that the parser
    // stops reading at 127.
    EXPECT_EQ(navigation::parsezeile(z + "XYZ"), Zeilenart::Rmc);
    EXPECT_TRUE(Schiff.NeuePosition);

    navtest::schiffZuruecksetzen();
    // At 128 characters the 127-character cut loses the last checksum digit, so the line fails.
    EXPECT_EQ(navigation::parsezeile(satz(body + "0")), Zeilenart::Nichts);
}

TEST_F(Parser, ChecksumRule)
{
    const QByteArray gut = satz("GPGLL,4916.45,N,12311.12,W,225444,A");
    ASSERT_TRUE(navigation::pruefsummeOk(gut));
    QByteArray klein = gut;
    // Replace the two checksum digits by their lower-case form.
    klein.replace(klein.size() - 2, 2, klein.right(2).toLower());
    EXPECT_TRUE(navigation::pruefsummeOk(klein)); // lower-case hex digits count too
    // Cutting "*hh" off leaves no checksum, which must fail.
    EXPECT_FALSE(navigation::pruefsummeOk(gut.left(gut.size() - 3)));
    EXPECT_FALSE(navigation::pruefsummeOk("$GPXX*zz")); // no hex digits give 0, the XOR is not 0
}

TEST_F(Parser, FixedColumnLines)
{
    const QByteArray deg(1, char(0xB0));
    // The man-overboard line: ">" in column 21.
    const QByteArray mob = navtest::spalten(70, {{1, "23.03.24"}, {12, "12"}, {14, ":"}, {15, "35"}, {17, ":"}, {18, "19"},
                                                 {21, ">"}, {22, " 54" + deg + "05.000 N"}, {35, " / "},
                                                 {38, "012" + deg + "30.000 W"}, {52, "084.4"}, {58, " 22.4kn"}});
    // The date in columns 1 to 8 is not checked; the clock comes from columns 12, 15 and 18, and W
    // must negate 12°30' to -12.5.
    EXPECT_EQ(navigation::parsezeile(mob), Zeilenart::Mob);
    EXPECT_NEAR(Schiff.Hochwertsh, 54 + 5.0 / 60, 1e-12);
    EXPECT_NEAR(Schiff.Rechtswertsh, -12.5, 1e-12);
    EXPECT_NEAR(Schiff.SchiffKurs, 84.4 * Grad, 1e-12);
    EXPECT_DOUBLE_EQ(Schiff.SchiffGeschw, 22.4);
    EXPECT_EQ(Schiff.GpsStunde, 12);
    EXPECT_EQ(Schiff.GpsSekunde, 19);
    EXPECT_TRUE(Schiff.NeuePosition);

    // Layout A: ":" at 3 and 6, "." at 15, 18, 30, 33.
    const QByteArray a = navtest::spalten(70, {{1, "08:09:10"}, {12, "054.05.500 N"}, {27, "011.30.250 E"},
                                               {51, "270.5"}, {61, "12.5"}});
    navtest::schiffZuruecksetzen();
    EXPECT_EQ(navigation::parsezeile(a), Zeilenart::LayoutA);
    EXPECT_NEAR(Schiff.Hochwertsh, 54 + 5.5 / 60, 1e-12);
    EXPECT_NEAR(Schiff.Rechtswertsh, 11 + 30.25 / 60, 1e-12);
    EXPECT_NEAR(Schiff.SchiffKurs, 270.5 * Grad, 1e-12);
    EXPECT_DOUBLE_EQ(Schiff.SchiffGeschw, 12.5);
    EXPECT_EQ(Schiff.GpsMinute, 9);

    // The same line with another character in column 30 is not recognised.
    QByteArray a2 = a;
    // Index 29 is column 30, one of the four points that identify layout A.
    a2[29] = ',';
    navtest::schiffZuruecksetzen();
    EXPECT_EQ(navigation::parsezeile(a2), Zeilenart::Nichts);
    EXPECT_FALSE(Schiff.NeuePosition);

    // Layout B: no speed (set to 0), course of six characters from 53.
    const QByteArray b = navtest::spalten(90, {{1, "01:02:03"}, {53, "090.00"}, {61, "054.10.000 S"}, {74, "150.20.000 E"}});
    navtest::schiffZuruecksetzen();
    EXPECT_EQ(navigation::parsezeile(b), Zeilenart::LayoutB);
    EXPECT_NEAR(Schiff.Hochwertsh, -(54 + 10.0 / 60), 1e-12);
    EXPECT_NEAR(Schiff.Rechtswertsh, 150 + 20.0 / 60, 1e-12);
    EXPECT_EQ(Schiff.SchiffGeschw, 0.0);
    // The six-character course "090.00" gives π / 2.
    EXPECT_NEAR(Schiff.SchiffKurs, M_PI / 2, 1e-12);

    // Layout C: the clock from column 8.
    const QByteArray c = navtest::spalten(100, {{1, "2024-03"}, {8, "21:22:23"}, {58, "001.01.000 N"}, {71, "002.02.000 W"},
                                                {86, "010.00"}, {95, "03.5"}});
    navtest::schiffZuruecksetzen();
    // With the clock at column 8, layout C must be told apart from the others by its own columns.
    EXPECT_EQ(navigation::parsezeile(c), Zeilenart::LayoutC);
    EXPECT_EQ(Schiff.GpsStunde, 21);
    EXPECT_EQ(Schiff.GpsSekunde, 23);
    EXPECT_NEAR(Schiff.Hochwertsh, 1 + 1.0 / 60, 1e-12);
    EXPECT_NEAR(Schiff.Rechtswertsh, -(2 + 2.0 / 60), 1e-12);
    EXPECT_DOUBLE_EQ(Schiff.SchiffGeschw, 3.5);
}

TEST_F(Parser, EmptyFieldsNeverStopTheParser)
{
    // Empty position fields are no position; empty speed and course read as 0.
    parsenmea(satz("GPRMC,,A,,,,,,,,,"));
    EXPECT_FALSE(Schiff.NeuePosition);
    EXPECT_EQ(Schiff.Hochwertsh, 11.0);
    EXPECT_EQ(Schiff.GpsStunde, 9); // an empty time field is not stored
    // Position alone is a fix; the empty speed and course read as 0.
    parsenmea(satz("GPRMC,,A,4807.038,N,01131.000,E,,,,,"));
    EXPECT_TRUE(Schiff.NeuePosition);
    EXPECT_EQ(Schiff.SchiffGeschw, 0.0);
    EXPECT_EQ(Schiff.SchiffKurs, 0.0);
    EXPECT_EQ(Schiff.GpsStunde, 9);
}

// Bytes that form no sentence with a good checksum and no column layout
// leave the own-ship state exactly as it was: no fix, no clock, no course.
TEST_F(Parser, ArbitraryBytesGiveNoFixAndChangeNothing)
{
    // The fields compared before and after each line; any write to one of them by a rejected line
    // shows as a difference.
    auto zustand = [] {
        const TSchiffZustand& s = Schiff;
        return std::make_tuple(s.Hochwertsh, s.Rechtswertsh, s.SchiffKurs, s.SchiffGeschw, s.GpsJahr, s.GpsMonat,
                               s.GpsTag, s.GpsStunde, s.GpsMinute, s.GpsSekunde, s.PositionFrische, s.NeuePosition,
                               s.LetzteSekunde, s.LetzteHochwertsh, s.LetzteRechtswertsh, s.GpxSlot,
                               s.ZielEntfernung, s.LetzterDrehwinkel, s.LetzteUhrSekunde);
    };
    const auto vorher = zustand();

    // Every prefix of real sentences: only the complete sentence counts.
    const struct {
        QByteArray satz;
        Zeilenart art;
    } saetze[] = {
        {satz("GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230324,003.1,W"), Zeilenart::Rmc},
        {satz("GPGGA,131415,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,"), Zeilenart::Gga},
        {satz("GPVTG,054.7,T,034.4,M,005.5,N,010.2,K"), Zeilenart::Vtg},
    };
    for (const auto& s : saetze) {
        // Every proper prefix lacks a complete "*hh" checksum and must be rejected without writing
        // anything.
        for (int n = 0; n < s.satz.size(); ++n) {
            EXPECT_EQ(navigation::parsezeile(s.satz.left(n)), Zeilenart::Nichts) << s.satz.left(n).constData();
            ASSERT_EQ(zustand(), vorher) << s.satz.left(n).constData();
        }
        EXPECT_EQ(navigation::parsezeile(s.satz), s.art) << s.satz.constData();
        // The complete sentence did change the state, so reset before the next sentence's prefixes
        // are compared with vorher.
        navtest::schiffZuruecksetzen();
    }

    // Random bytes, a third of them after "$" and a third after "!" (column
    // 21 never ">": that alone makes a position line).
    quint32 x = 12345;
    int gelesen = 0;
    for (int i = 0; i < 3000; ++i) {
        QByteArray z;
        // Lengths from 0 to 139 from the upper bits, so some lines exceed the 127 characters that
        // are read.
        const int n = int((x = x * 1103515245 + 12345) >> 16) % 140;
        for (int k = 0; k < n; ++k)
            z += char((x = x * 1103515245 + 12345) >> 16);
        // Two thirds start like a sentence, with "$" or "!", so the checksum path is reached; the
        // rest stay raw.
        if (!z.isEmpty() && i % 3 != 2)
            z[0] = i % 3 == 0 ? '$' : '!';
        // Index 20 is column 21, where ">" would make the line a candidate man-overboard line.
        if (z.size() >= 21 && z[20] == '>')
            z[20] = '<';
        const Zeilenart art = navigation::parsezeile(z);
        // Ais is accepted because a line starting with "!" may be taken as AIS; the state check
        // below must still pass.
        EXPECT_TRUE(art == Zeilenart::Nichts || art == Zeilenart::Ais) << i << ": " << z.toHex().constData();
        ASSERT_EQ(zustand(), vorher) << i << ": " << z.toHex().constData();
        gelesen += !z.isEmpty();
    }
    // Empty lines are not counted; over 2900 non-empty lines shows that the generator really
    // produced input.
    EXPECT_GT(gelesen, 2900);
}

// The parser reads a line through a view: nothing after the view's end may
// count, whatever follows it in memory (the line assembler hands on a view
// into its buffer, where the rest of an earlier, longer line still lies).
TEST_F(Parser, NothingBeyondTheViewCounts)
{
    const QByteArray mob = navtest::spalten(70, {{12, "12"}, {15, "34"}, {18, "56"}, {21, ">"},
                                                 {22, QByteArray("054\xB0" "12.3456N")}, {38, QByteArray("011\xB0" "42.5000E")},
                                                 {52, "123.4"}, {58, "  5.5"}});
    // Whole and cut lines; mob.left(60) ends inside the speed field, and the last line uses the
    // "!" prefix.
    const QByteArray zeilen[] = {
        satz("GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230324,003.1,W"),
        satz("GPRMC,123519,A,4807,N,1131.5,E,5,084.4,230324"),
        satz("GPGGA,131415,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,"),
        satz("GPVTG,054.7,T,034.4,M,005.5,N,010.2,K"),
        satz("GPRMC,123519,A,48"),
        "$GPRMC,1",
        mob.left(60),
        satz("AIVDO,1,1,,A,15RTgt0PAso;90TKcjM8h6g208CQ,0", '!'),
    };
    // Snapshot compared with the defaulted ==; clock and date are packed as hhmmss and yyyymmdd.
    struct Stand {
        Zeilenart art;
        double lat, lon, kurs, geschw;
        int zeit, datum;
        bool fix;
        bool operator==(const Stand&) const = default;
    };
    const auto lies = [](QByteArrayView z) {
        // Resetting before each read lets the line alone and the line with a tail start from the
        // same state.
        navtest::schiffZuruecksetzen();
        const Zeilenart art = navigation::parsezeile(z);
        const TSchiffZustand& s = Schiff;
        return Stand{art, s.Hochwertsh, s.Rechtswertsh, s.SchiffKurs, s.SchiffGeschw,
                     s.GpsStunde * 10000 + s.GpsMinute * 100 + s.GpsSekunde,
                     s.GpsJahr * 10000 + s.GpsMonat * 100 + s.GpsTag, s.NeuePosition};
    };
    for (const QByteArray& z : zeilen) {
        const Stand allein = lies(z);
        // Tails that would lengthen the last field, add fields, add a checksum or complete a
        // position if read past the view.
        for (const char* danach : {"9", ",1,2,3,4,5,6,7,8,9", ".5E,1,A*00", "4.5,N,00800.000,E,1,08,0.9,5.0,M"}) {
            const QByteArray puffer = z + danach;
            // The view has z's bytes and length, but the tail follows it in memory; the result
            // must equal reading z alone.
            EXPECT_TRUE(lies(QByteArrayView(puffer.constData(), z.size())) == allein) << z.constData() << " | " << danach;
        }
    }
}

// The parser announces every line and the variation of an RMC to whoever
// registered for them (the navigation box).
TEST_F(Parser, AnnouncesLineAndVariation)
{
    const mapview::Abonnements abonnements;
    QList<QByteArray> zeilen, missweisungen;
    // Both subscriptions collect what is announced into the local lists.
    mapview::abonniere<mapview::Meldung::NmeaZeile>("test",
                                                    [&](const QByteArrayView& z) { zeilen << z.toByteArray(); });
    mapview::abonniere<mapview::Meldung::Missweisung>(
        "test", [&](const QByteArrayView& t) { missweisungen << t.toByteArray(); });

    const QByteArray rmc = satz("GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230324,003.1,W");
    parsenmea(rmc);
    // A variation field of 18 characters, longer than what is announced.
    parsenmea(satz("GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230324,0123456789.0123456,E,A"));
    // An unhandled sentence type of 207 characters.
    const QByteArray lang = "$GPXXX," + QByteArray(200, 'x');
    parsenmea(lang);
    // Every line is announced, the unhandled GPXXX too, but only its first 127 characters.
    EXPECT_EQ(zeilen, (QList<QByteArray>{rmc, satz("GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230324,"
                                                   "0123456789.0123456,E,A"),
                                         lang.left(127)}));
    // Variation, a blank and the first letter of the next field, 15 characters at most.
    EXPECT_EQ(missweisungen, (QList<QByteArray>{"003.1 W", "0123456789.0123"}));
}

} // namespace
