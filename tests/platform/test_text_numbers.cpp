/*
 * Checks the platform helpers for text, numbers, dates, colours and binary records: the
 * single-byte code page conversion, number reading and fixed-point formatting that do not depend
 * on the process locale, day-count date values, the channel order of colour values, and a byte
 * cursor that stops at the end of its buffer. Each test gives fixed inputs with their expected
 * outputs, so a changed result names the case that broke.
 */
#include "platform/bytecursor.h"
#include "platform/cp1252.h"
#include "platform/datumzeit.h"
#include "platform/farbe.h"
#include "platform/zahlen.h"

#include <gtest/gtest.h>
#include <clocale>
#include <cmath>

using namespace platform;

TEST(Cp1252, RoundTripsEveryDefinedByte)
{
    // Each of the 256 byte values alone must come back unchanged after decoding and encoding
    // again.
    for (int b = 0; b < 256; ++b) {
        QByteArray one(1, char(b));
        EXPECT_EQ(toCp1252(fromCp1252(one)), one) << b;
    }
    EXPECT_EQ(fromCp1252(QByteArray("\x80\xB0\xE4", 3)), QString::fromUtf8("€°ä"));
    // A character that the code page cannot hold is written as a question mark.
    EXPECT_EQ(toCp1252(QString::fromUtf8("Ω")), QByteArray("?"));
}

TEST(Val, ReadsLikeTheRunTime)
{
    struct Case { const char* text; double value; int code; };
    // Code 0 means the whole text was read; in this table the other codes equal the 1-based
    // position where reading stopped, e.g. "7x" stops at 2 and "1e" at 3, one past its end.
    const Case cases[] = {
        {"12.5", 12.5, 0}, {"  -3", -3, 0}, {"+4e2", 400, 0}, {".5", 0.5, 0},
        {"1.", 1, 0}, {"12,5", 0, 3}, {"", 0, 1}, {"abc", 0, 1}, {"7x", 0, 2},
        {"-", 0, 2}, {"1e", 0, 3}, {"54.0833333", 54.0833333, 0},
    };
    for (const Case& c : cases) {
        int code = -1;
        double v = val(std::string_view(c.text), &code);
        EXPECT_EQ(code, c.code) << c.text;
        EXPECT_DOUBLE_EQ(v, c.value) << c.text;
    }
}

TEST(Val, IgnoresTheProcessLocale)
{
    const char* old = setlocale(LC_NUMERIC, nullptr);
    std::string saved = old ? old : "C";
    // The second locale name is a fallback for systems without the UTF-8 one.
    if (!setlocale(LC_NUMERIC, "de_DE.UTF-8"))
        setlocale(LC_NUMERIC, "de_DE");
    int code = -1;
    EXPECT_DOUBLE_EQ(val(std::string_view("3.25"), &code), 3.25);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(strFixed(3.25, 0, 2), QByteArray("3.25"));
    // Restores the saved locale so that later tests do not run under the German one.
    setlocale(LC_NUMERIC, saved.c_str());
}

TEST(StrFixed, RoundsHalvesAwayFromZeroAndPads)
{
    struct Case { double x; int w; int d; const char* out; };
    // A width shorter than the text never cuts it (123456 with width 3), and a value that rounds
    // to zero loses its minus sign.
    const Case cases[] = {
        {2.5, 0, 0, "3"}, {-2.5, 0, 0, "-3"}, {0.125, 0, 2, "0.13"}, {-0.125, 0, 2, "-0.13"},
        {1.005, 0, 2, "1.00"}, // 1.005 is below the half in binary
        {54.0833333, 8, 5, "54.08333"}, {-9.5, 9, 5, " -9.50000"}, {0.0, 4, 1, " 0.0"},
        {-0.0001, 0, 2, "0.00"}, {99.996, 0, 2, "100.00"}, {123456.0, 3, 0, "123456"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(strFixed(c.x, c.w, c.d), QByteArray(c.out)) << c.x;
    EXPECT_EQ(strFixed(NAN, 0, 2), QByteArray("Nan"));
    // roundEven sends an exact half to the even neighbour: 2.5 goes to 2, 3.5 to 4.
    EXPECT_EQ(roundEven(2.5), 2);
    EXPECT_EQ(roundEven(3.5), 4);
    EXPECT_EQ(roundEven(-2.5), -2);
}

TEST(DayFraction, EpochAndKnownDates)
{
    EXPECT_DOUBLE_EQ(encodeDate(1899, 12, 30), 0.0);
    EXPECT_DOUBLE_EQ(encodeDate(2000, 1, 1), 36526.0);
    double dt = encodeDateTime(2026, 12, 14, 18, 30, 15);
    int y, m, d, h, mi, s;
    decodeDate(dt, &y, &m, &d);
    decodeTime(dt, &h, &mi, &s);
    EXPECT_EQ(QList<int>({y, m, d, h, mi, s}), QList<int>({2026, 12, 14, 18, 30, 15}));
    // An impossible date gives 0, the value of the epoch itself.
    EXPECT_DOUBLE_EQ(encodeDate(2023, 2, 29), 0.0); // invalid date
    EXPECT_EQ(toQDateTime(dt).toString(Qt::ISODate), QString("2026-12-14T18:30:15Z"));
}

TEST(TColor, ChannelOrder)
{
    EXPECT_EQ(toQColor(clRed), QColor(255, 0, 0));
    // The lowest byte is red: 0x00C08040 gives red 0x40, green 0x80, blue 0xC0.
    EXPECT_EQ(toQColor(0x00C08040), QColor(0x40, 0x80, 0xC0));
    EXPECT_EQ(fromQColor(QColor(1, 2, 3)), 0x00030201u);
}

TEST(ByteCursor, NeverReadsPastTheEnd)
{
    QByteArray b("\x01\x00\x00\x00\x02", 5);
    ByteCursor c(b);
    EXPECT_EQ(c.i32(), 1);
    EXPECT_TRUE(c.ok());
    // After a read fails, this and every later read gives 0.
    EXPECT_EQ(c.i32(), 0); // only one byte left
    EXPECT_TRUE(c.failed());
    EXPECT_EQ(c.u8(), 0);

    char rec[16];
    // A text longer than the 10-byte field is cut to the field's length.
    putShortString(rec, 10, "ABCDEFGHIJKLMN");
    EXPECT_EQ(getShortString(rec, 10), QByteArray("ABCDEFGHIJ"));
    rec[0] = char(200); // a length byte larger than the field is clamped
    EXPECT_EQ(getShortString(rec, 10).size(), 10);
}
