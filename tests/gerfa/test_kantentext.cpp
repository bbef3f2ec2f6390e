// Edge texts, step label and world-file numbers of the world-file editor.
#include "gerfa/kantentext.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(GerfaKantentext, ParseEdgeTexts)
{
    struct Fall {
        const char* text;
        double grad;
    };
    const Fall faelle[] = {
        {" 54:30.000 N", 54.5},
        {" 54:30.000 S", -54.5},
        {"123:45.000 W", -123.75},
        {" 12:30.000 E", 12.5},
        {"012:30.000 E", 12.5},   // three-digit degrees as the main program copies them
        {"-12:30.000 E", 12.5},   // only a hundreds digit "1" survives in the first place
        {"254:00.000 E", 54},
        {" 95:00.000 N", 91},     // latitudes beyond 91 degrees
        {" 95:00.000 S", -91},
        {" 91:00.000 N", 91},     // exactly 91 passes
        {"199:00.000 E", 199},    // longitudes as far as the field shows them
        {"199:00.000 W", -199},
        {"199:99.999 E", 199 + 59.999 / 60}, // beyond that: the largest the field shows
        {" 00:00.000 S", 1e-10},  // zero is never exactly zero
        {" 5_:00.000 N", 1e-10},  // an empty place of the mask
        {"", 1e-10},
        {" 54:30.00", 54.5},      // short text: minutes read as far as they go
        {" 54:3x.000 N", 1e-10},  // strict: nothing may follow a number
        {" 1e:00.000 N", 1e-10},
        {" 54:30.000 n", 54.5},   // letters count in upper case only
        {"_12:00.000 E", 12},     // an empty sign place of a longitude
    };
    for (const Fall& f : faelle) EXPECT_DOUBLE_EQ(parsekante(f.text), f.grad) << '"' << f.text << '"';
}

TEST(GerfaKantentext, NumbersFromOutsideNeverGiveInfinity)
{
    // Field texts also come from the settings file and the clipboard.
    for (const char* t : {" 00:-1e999 0 S", "  1:1e999 0 W", "nan:00.000 N", "inf:00.000 E"}) {
        const double v = parsekante(t);
        EXPECT_TRUE(std::isfinite(v)) << t;
        EXPECT_LE(std::fabs(v), 181.0) << t;
    }
}

TEST(GerfaKantentext, MakeEdgeTexts)
{
    struct Fall {
        double grad;
        bool breite;
        const char* text;
    };
    const Fall faelle[] = {
        {54.5, true, " 54:30.000 N"},
        {-33.25, true, " 33:15.000 S"},
        {5.05, true, " 05:03.000 N"},
        {91, true, " 91:00.000 N"},
        {1e-10, true, " 00:00.000 N"},
        {0, true, " 00:00.000 N"},
        {-1e-10, true, " 00:00.000 S"},
        {54.99999, true, " 54:59.999 N"},
        {54.9999999, true, " 55:00.000 N"},
        // Minutes that round to 60.000 carry into the degrees (no "54:60.000").
        {54.999995, true, " 55:00.000 N"},
        {-12.9999925, false, " 13:00.000 W"},
        {123.5, false, "123:30.000 E"},
        {12.5, false, " 12:30.000 E"},
        {-0.5, false, " 00:30.000 W"},
        {181, false, "181:00.000 E"},
        {1.0 / 600.0, false, " 00:00.100 E"},
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(f.breite ? makekantebreite(f.grad) : makekantelaenge(f.grad), QByteArray(f.text)) << f.grad;
    // Nothing beyond 15 characters, whatever comes in.
    for (double v : {1e6, -1e300, double(INFINITY), double(NAN)}) {
        EXPECT_LE(makekantelaenge(v).size(), 15) << v;
        EXPECT_LE(makekantebreite(v).size(), 15) << v;
    }
}

TEST(GerfaKantentext, RoundTripRoundsToThousandthsOfAMinute)
{
    // Every longitude a field shows, past the date line up to 199:59.999.
    for (long long i = -199 * 6000 - 5999; i <= 199 * 6000 + 5999; i += 7) { // every 7th 1/100 minute
        const double v = double(i) / 6000.0 + 0.0000031;        // a little off the grid
        const double zurueck = parsekante(makekantelaenge(v));
        const double erwartet = std::round(v * 60000.0) / 60000.0;
        if (erwartet == 0)
            EXPECT_EQ(zurueck, 1e-10);
        else
            ASSERT_NEAR(zurueck, erwartet, 1e-9) << v;
    }
}

TEST(GerfaKantentext, EdgeTextsWithinWhatTheFieldsHold)
{
    // A latitude field holds up to the pole: the text at the limit is an
    // edge, the one beyond is none (it would write a corner nobody reads).
    // Longitudes hold every complete text, up to 199:59.999 (the round trip
    // in test_datumsgrenze.cpp writes and reads them).
    struct Fall {
        const char *bis, *jenseits;
    };
    const Fall faelle[] = {
        {" 90:00.000 N", " 90:00.001 N"},
        {" 90:00.000 S", " 91:00.000 S"},
        {" 89:59.999 N", " 95:00.000 N"},
        {" 90:00.000 N", " 99:59.999 N"},
    };
    for (const Fall& f : faelle) {
        EXPECT_TRUE(gerfa::kantentextGueltig(f.bis, true)) << f.bis;
        EXPECT_FALSE(gerfa::kantentextGueltig(f.jenseits, true)) << f.jenseits;
    }
}

TEST(GerfaKantentext, StepLabelAndWorldFileNumbers)
{
    EXPECT_EQ(makedifftext(0.6), "60.000");
    EXPECT_EQ(makedifftext(0.05), "05.000");
    EXPECT_EQ(makedifftext(0.001), "00.100");
    EXPECT_EQ(makedifftext(0.00001), "00.001");

    EXPECT_EQ(formatreal86(12.5), "12.500000");
    EXPECT_EQ(formatreal86(5.5), "5.500000");
    EXPECT_EQ(formatreal86(-0.5), "-0.500000");
    EXPECT_EQ(formatreal86(-123.4567891), "-123.456789"); // wider than 8: not cut
    EXPECT_EQ(formatreal119(0.001), "0.001000000");
    EXPECT_EQ(formatreal119(-1.0 / 600.0), "-0.001666667");
}
