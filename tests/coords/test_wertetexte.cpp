// Value texts: one table per routine, in both unit settings where units apply.
#include "coords/wertetexte.h"

#include <gtest/gtest.h>
#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;
double rad(double deg) { return deg * kPi / 180.0; }

// Sets the unit setting for one test and restores it afterwards.
class Units : public ::testing::Test {
protected:
    void SetUp() override { saved_ = Einheiten; }
    void TearDown() override { Einheiten = saved_; }
    int32_t saved_ = 0;
};

struct NumCase { double in; const char* nautical; const char* metric; };

template <typename F>
void checkBoth(F f, std::initializer_list<NumCase> cases)
{
    for (const auto& c : cases) {
        Einheiten = 0;
        EXPECT_EQ(f(c.in), QByteArray(c.nautical)) << "nautical, " << c.in;
        Einheiten = 1;
        EXPECT_EQ(f(c.in), QByteArray(c.metric)) << "metric, " << c.in;
    }
}

} // namespace

TEST(ValueTexts, ZeroPaddedIntegersAndCapacities)
{
    struct Case { int64_t n; const char *z2, *z4, *z6, *z8; } cases[] = {
        {5, "05", "0005", "     5", "       5"},
        {0, "00", "0000", "     0", "       0"},
        {2024, "2024", "2024", "  2024", "    2024"},
        {12345678, "1234567", "1234567", "1234567", "12345678"}, // capacity 7 cuts
    };
    for (const auto& c : cases) {
        EXPECT_EQ(formatzahl2(c.n), QByteArray(c.z2)) << c.n;
        EXPECT_EQ(formatzahl4(c.n), QByteArray(c.z4)) << c.n;
        EXPECT_EQ(formatzahl6(c.n), QByteArray(c.z6)) << c.n;
        EXPECT_EQ(formatzahl8(c.n), QByteArray(c.z8)) << c.n;
    }
}

TEST(ValueTexts, FixedRealsRoundHalvesAwayFromZero)
{
    EXPECT_EQ(formatreal31(5.25), QByteArray("5.3"));   // 5.25 is exact in binary
    EXPECT_EQ(formatreal31(-5.25), QByteArray("-5.3"));
    EXPECT_EQ(formatreal31(123.45), QByteArray("123.5")); // 123.4500000000000028...
    EXPECT_EQ(formatreal31(0.0), QByteArray("0.0"));
    EXPECT_EQ(formatreal97(54.0833333333), QByteArray("54.0833333"));
    EXPECT_EQ(formatreal97(-179.123456789), QByteArray("-179.1234568"));
    EXPECT_EQ(formatreal75(1.5), QByteArray("1.50000"));
    EXPECT_EQ(formatreal75(0.000005), QByteArray("0.00001")); // wider than 7 is not cut
}

TEST(ValueTexts, CharacterValue)
{
    const std::pair<char, int> cases[] = {{'0', 0}, {'9', 9}, {'A', 10}, {'W', 32},
                                          {'X', -1}, {'a', -1}, {'/', -1}, {'\xB0', -1}};
    for (const auto& [c, v] : cases)
        EXPECT_EQ(getzeichenwert(c), v) << c;
}

TEST(ValueTexts, Courses)
{
    struct Case { double radians; const char *whole, *tenth; } cases[] = {
        {kPi / 2, "090\xB0", "090.0\xB0"},
        {0.0, "000\xB0", "000.0\xB0"},
        {rad(12.34), "012\xB0", "012.3\xB0"},
        {-kPi / 2, "270\xB0", "270.0\xB0"},      // negative angles name the same direction
        {2 * kPi, "360\xB0", "360.0\xB0"},       // due north as bearings report it
        {rad(359.6), "360\xB0", "359.6\xB0"},    // rounds to 360, never 000
        {rad(359.96), "360\xB0", "360.0\xB0"},
        {rad(-0.01), "360\xB0", "360.0\xB0"},
        {rad(5.46), "005\xB0", "005.5\xB0"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(formatkurs(c.radians), QByteArray(c.whole)) << c.radians;
        EXPECT_EQ(formatkurs1(c.radians), QByteArray(c.tenth)) << c.radians;
    }
}

TEST_F(Units, Speeds)
{
    checkBoth(formatgeschw, {
        {5, " 5kn", " 9kmh"},
        {12.6, "13kn", "23kmh"},
        {0, " 0kn", " 0kmh"},
        {150, "150kn", "278kmh"},
    });
    checkBoth(formatgeschw1, {
        {5.3, " 5.3kn", " 9.8kmh"},
        {123, " 123kn", " 228kmh"},
        {99.99, "100.0kn", " 185kmh"}, // only values above 99.99 lose the decimal
        {54, "54.0kn", " 100kmh"},     // 100.008 km/h
        {53.99, "54.0kn", "100.0kmh"}, // 99.99148 km/h keeps it
    });
}

TEST_F(Units, Distances)
{
    checkBoth(formatdistanz, {
        {0.5, "  926m", "  926m"},
        {0.99, " 1833m", "1.83km"},
        {1.0, "1.00nm", "1.85km"},
        {1.5, "1.50nm", "2.78km"},
        {0.0, "    0m", "    0m"},
        {12.34, "12.3nm", "22.9km"},
        {150, " 150nm", " 278km"},
        {0.539, "  998m", "  998m"}, // below the threshold in kilometres too
        {0.54, " 1000m", "1.00km"},  // 1000.08 m, 1.00008 km
    });
}

TEST_F(Units, DepthsDoNotDependOnUnits)
{
    checkBoth(formattiefe, {
        {5.3, " 5.3m", " 5.3m"},
        {123.4, " 123m", " 123m"},
        {99.94, "99.9m", "99.9m"},
        {99.95, " 100m", " 100m"},
        {-2.5, "-2.5m", "-2.5m"},
    });
}

TEST(ValueTexts, WaterDepthCodes)
{
    struct Case { int32_t code; const char* text; } cases[] = {
        {0, "0.0m"}, {53, "5.3m"}, {999, "99.9m"}, {1000, "100m"}, {1234, "123m"},
        {65534, "6553m"}, {65535, "Land"}, {65536, "6554m"}, {90000, "9000m"},
        {90001, "90001"}, {-1, "-1"}, {-5000, "-5000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatwassertiefe(c.code), QByteArray(c.text)) << c.code;
}

TEST(ValueTexts, Durations)
{
    struct Case { double s; const char* text; } cases[] = {
        {0, "00:00:00 s"}, {3723.4, "01:02:03 s"}, {360000, "100:00:00 s"},
        {59.5, "00:01:00 s"},                                             // Round: 59.5 -> 60
        {0.5, "00:00:00 s"},                                              // tie to even
        {1.5, "00:00:02 s"},
        {86399.6, "24:00:00 s"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatzeitdauer(c.s), QByteArray(c.text)) << c.s;
    // Cut to 15 characters.
    EXPECT_EQ(formatzeitdauer(3.6e12).size(), 15);
}

TEST(ValueTexts, ScaleDenominatorsInGroupsOfThree)
{
    struct Case { double x; const char* text; } cases[] = {
        {5000, "1:5 000"}, {100, "1: 100"}, {50, "1: 50"}, {30000000, "1:30 000 000"},
        {200000000, "1:200 000 000"}, {999999.4, "1: 999 999"}, {999999, "1:999 999"},
        {1000000, "1:1 000 000"}, {2500.5, "1:2 500"}, {3500.5, "1:3 500"} /* tie to even */,
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatmasstab(c.x), QByteArray(c.text)) << c.x;
}

TEST(ValueTexts, RecordTextDecoding)
{
    struct Case { QByteArray in; QString out; } cases[] = {
        {"Hafen &amp; Mole", "Hafen & Mole"},
        {"&amp;lt;", "&lt;"},                      // decoded once
        {"&quot;&lt;&gt;&#34;&#35;&#36;&#37;&#38;&#39;", "\"<>\"#$%&'"},
        {"&apos;", "&apos;"},                      // not a record entity
        {"ends with &", "ends with &"},
        {"&#3", "&#3"},                            // entity cut by the end of the text
        {"K\xC3\xA4se \xC2\xB0", QString::fromUtf8("Käse °")},
        {"a\xE2\x82\xAC" "b", "ab"},               // three-byte sequence dropped
        {"a\xF0\x9F\x98\x80" "b", "ab"},           // four-byte sequence dropped
        {"K\xE4se \x80", QString::fromUtf8("Käse €")}, // plain Windows-1252
        // Lead bytes without their continuation bytes are Windows-1252 characters.
        {"Gr\xC3", QString::fromUtf8("GrÃ")},      // last byte of the text
        {"\xC3x", QString::fromUtf8("Ãx")},
        {"\xE2\x82", QString::fromUtf8("â‚")},     // truncated three-byte sequence
        {"\xF0\x9F\x98", QString::fromUtf8("ðŸ˜")},
        {"\xE2x\xAC", QString::fromUtf8("âx¬")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(decodedattext(c.in), c.out) << c.in.toHex().constData();
}

TEST(ValueTexts, RecordTextIsCutAt255Bytes)
{
    // A two-byte sequence split by the cut: its lead byte ends the text and
    // is read as Windows-1252, never past the end.
    QByteArray t(254, 'x');
    t += "\xC3\xA4tail";
    const QString out = decodedattext(t);
    EXPECT_EQ(out.size(), 255);
    EXPECT_EQ(out.back(), QChar(0xC3));
}
