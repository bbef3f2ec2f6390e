// Step selector and move buttons: edges, corners, the whole frame, tiles.
#include "gerfa/kantentext.h"
#include "gerfa/verschieben.h"

#include <gtest/gtest.h>

#include <QString>

using namespace gerfa;

namespace {
// Looks a button up in kKnoepfe by its name, comparing as QString, and takes the first match. It
// throws std::runtime_error carrying the name when none matches, so a misspelt name in a table
// fails that test instead of returning a reference to nothing.
const Knopf& knopf(const char* name)
{
    for (const Knopf& k : kKnoepfe)
        if (QString(k.name) == name) return k;
    throw std::runtime_error(name);
}
// Turns the step table's value for a position into degrees by dividing by 0.6. StepTable checks
// that position 0 gives one degree and position 5 gives 1/60 degree, one minute; stufenwert(5)
// must then be 0.01, since 0.01 / 0.6 = 1/60.
double stufe(int position) { return stufenwert(position) / 0.6; }
} // namespace

// Each position is checked twice: its label through makedifftext, and its size in degrees through
// stufe against 1/nenner within 1e-15.
TEST(GerfaVerschieben, StepTable)
{
    const char* texte[kStufen] = {"60.000", "30.000", "10.000", "05.000", "02.000", "01.000", "00.500", "00.200",
                                  "00.100", "00.050", "00.020", "00.010", "00.005", "00.002", "00.001"};
    // The step in degrees is 1/nenner. For example, position 8 is 1/600 degree, which is 0.1
    // minute and is labelled "00.100"; position 14 is 1/60000 degree, one thousandth of a minute.
    const double nenner[kStufen] = {1, 2, 6, 12, 30, 60, 120, 300, 600, 1200, 3000, 6000, 12000, 30000, 60000};
    for (int p = 0; p < kStufen; ++p) {
        EXPECT_EQ(makedifftext(stufenwert(p)), texte[p]) << p;
        EXPECT_NEAR(stufe(p), 1.0 / nenner[p], 1e-15) << p;
    }
}

// Every button is pressed once with a one-minute step from the same frame, and all four edges are
// compared afterwards, so a button that moves a wrong edge fails as well as one that misses its
// own.
TEST(GerfaVerschieben, EveryButtonMovesItsEdges)
{
    // From the frame 54:30 N / 12:00 E / 54:00 N / 12:30 E by one minute
    // (position 5): the changed edges of every button.
    struct Fall {
        const char* knopf;
        const char *oben, *links, *unten, *rechts;
    };
    const Fall faelle[] = {
        {"ONSpeedButton", " 54:31.000 N", " 12:00.000 E", " 54:00.000 N", " 12:30.000 E"},
        {"OSSpeedButton", " 54:29.000 N", " 12:00.000 E", " 54:00.000 N", " 12:30.000 E"},
        {"UNSpeedButton", " 54:30.000 N", " 12:00.000 E", " 54:01.000 N", " 12:30.000 E"},
        {"USSpeedButton", " 54:30.000 N", " 12:00.000 E", " 53:59.000 N", " 12:30.000 E"},
        {"LWSpeedButton", " 54:30.000 N", " 11:59.000 E", " 54:00.000 N", " 12:30.000 E"},
        {"LESpeedButton", " 54:30.000 N", " 12:01.000 E", " 54:00.000 N", " 12:30.000 E"},
        {"RWSpeedButton", " 54:30.000 N", " 12:00.000 E", " 54:00.000 N", " 12:29.000 E"},
        {"RESpeedButton", " 54:30.000 N", " 12:00.000 E", " 54:00.000 N", " 12:31.000 E"},
        {"LONWSpeedButton", " 54:31.000 N", " 11:59.000 E", " 54:00.000 N", " 12:30.000 E"},
        {"LONESpeedButton", " 54:31.000 N", " 12:01.000 E", " 54:00.000 N", " 12:30.000 E"},
        {"LOSWSpeedButton", " 54:29.000 N", " 11:59.000 E", " 54:00.000 N", " 12:30.000 E"},
        {"LOSESpeedButton", " 54:29.000 N", " 12:01.000 E", " 54:00.000 N", " 12:30.000 E"},
        {"RONWSpeedButton", " 54:31.000 N", " 12:00.000 E", " 54:00.000 N", " 12:29.000 E"},
        {"RONESpeedButton", " 54:31.000 N", " 12:00.000 E", " 54:00.000 N", " 12:31.000 E"},
        {"ROSWSpeedButton", " 54:29.000 N", " 12:00.000 E", " 54:00.000 N", " 12:29.000 E"},
        {"ROSESpeedButton", " 54:29.000 N", " 12:00.000 E", " 54:00.000 N", " 12:31.000 E"},
        {"LUNWSpeedButton", " 54:30.000 N", " 11:59.000 E", " 54:01.000 N", " 12:30.000 E"},
        {"LUNESpeedButton", " 54:30.000 N", " 12:01.000 E", " 54:01.000 N", " 12:30.000 E"},
        {"LUSWSpeedButton", " 54:30.000 N", " 11:59.000 E", " 53:59.000 N", " 12:30.000 E"},
        {"LUSESpeedButton", " 54:30.000 N", " 12:01.000 E", " 53:59.000 N", " 12:30.000 E"},
        {"RUNWSpeedButton", " 54:30.000 N", " 12:00.000 E", " 54:01.000 N", " 12:29.000 E"},
        {"RUNESpeedButton", " 54:30.000 N", " 12:00.000 E", " 54:01.000 N", " 12:31.000 E"},
        {"RUSWSpeedButton", " 54:30.000 N", " 12:00.000 E", " 53:59.000 N", " 12:29.000 E"},
        {"RUSESpeedButton", " 54:30.000 N", " 12:00.000 E", " 53:59.000 N", " 12:31.000 E"},
        {"OSpeedButton", " 54:31.000 N", " 12:00.000 E", " 54:01.000 N", " 12:30.000 E"},
        {"USpeedButton", " 54:29.000 N", " 12:00.000 E", " 53:59.000 N", " 12:30.000 E"},
        {"LSpeedButton", " 54:30.000 N", " 11:59.000 E", " 54:00.000 N", " 12:29.000 E"},
        {"RSpeedButton", " 54:30.000 N", " 12:01.000 E", " 54:00.000 N", " 12:31.000 E"},
        // Tiles: the frame's own height or width, the step does not count.
        {"KOSpeedButton", " 55:00.000 N", " 12:00.000 E", " 54:30.000 N", " 12:30.000 E"},
        {"KUSpeedButton", " 54:00.000 N", " 12:00.000 E", " 53:30.000 N", " 12:30.000 E"},
        {"KLSpeedButton", " 54:30.000 N", " 11:30.000 E", " 54:00.000 N", " 12:00.000 E"},
        {"KRSpeedButton", " 54:30.000 N", " 12:30.000 E", " 54:00.000 N", " 13:00.000 E"},
    };
    // The table must have as many rows as kKnoepfe has entries, so a button added without a row
    // makes this test fail.
    ASSERT_EQ(std::size(faelle), std::size(kKnoepfe));
    for (const Fall& f : faelle) {
        // Unchanged fields keep their text as it is (here the pasted three-digit form).
        KantenTexte t{" 54:30.000 N", "012:00.000 E", " 54:00.000 N", "012:30.000 E"};
        // t is built anew inside the loop, so each button starts from the same frame; stufe(5) is
        // one minute.
        bewege(knopf(f.knopf), t, stufe(5));
        // If the expected text is what makekantelaenge makes of the old text (for "012:00.000 E"
        // that is " 12:00.000 E"), the edge was not moved and must keep its old bytes. Otherwise
        // the newly formatted text is expected.
        auto erwartet = [](const char* s, const QByteArray& alt) {
            return makekantelaenge(parsekante(alt)) == s ? alt : QByteArray(s);
        };
        // Latitudes are compared directly because their start texts are already in the formatted
        // form.
        EXPECT_EQ(t.oben, f.oben) << f.knopf;
        EXPECT_EQ(t.unten, f.unten) << f.knopf;
        EXPECT_EQ(t.links, erwartet(f.links, "012:00.000 E")) << f.knopf;
        EXPECT_EQ(t.rechts, erwartet(f.rechts, "012:30.000 E")) << f.knopf;
    }
}

TEST(GerfaVerschieben, EdgeCasesOfTheMoves)
{
    KantenTexte t{" 54:00.000 N", " 12:00.000 E", " 53:00.000 N", " 13:00.000 E"};
    // stufe(8) is 0.1 minute, so 54:00.000 N goes up to 54:00.100 N.
    bewege(knopf("ONSpeedButton"), t, stufe(8));
    EXPECT_EQ(t.oben, " 54:00.100 N");

    t = {" 54:00.000 N", " 12:00.000 E", " 53:00.000 N", " 13:00.000 E"};
    // stufe(0) is one degree, and the corner button moves the top edge north and the left edge
    // west by it together.
    bewege(knopf("LONWSpeedButton"), t, stufe(0));
    EXPECT_EQ(t.oben, " 55:00.000 N");
    EXPECT_EQ(t.links, " 11:00.000 E");

    // Across the equator and the prime meridian.
    t = {" 01:00.000 N", " 00:00.050 E", " 00:00.050 N", " 01:00.000 E"};
    // 0.05 minute N minus 0.1 minute is -0.05 minute. The sign shows as the letter S, not as a
    // minus sign.
    bewege(knopf("USSpeedButton"), t, stufe(8));
    EXPECT_EQ(t.unten, " 00:00.050 S");
    // In the same way, 0.05 minute E minus 0.1 minute gives 0.05 minute W.
    bewege(knopf("LWSpeedButton"), t, stufe(8));
    EXPECT_EQ(t.links, " 00:00.050 W");

    // The smallest step.
    t = {" 54:00.000 N", " 12:00.000 E", " 53:00.000 N", " 13:00.000 E"};
    // stufe(14) is 1/60000 degree, 0.001 minute, the last digit the field shows; both longitude
    // edges move by it.
    bewege(knopf("RSpeedButton"), t, stufe(14));
    EXPECT_EQ(t.links, " 12:00.001 E");
    EXPECT_EQ(t.rechts, " 13:00.001 E");

    // A field that does not parse counts as zero.
    t = {" 5 :00.000 N", " 12:00.000 E", " 53:00.000 N", " 13:00.000 E"};
    // " 5 :00.000 N" does not parse, so it is taken as zero; one minute north then gives "
    // 00:01.000 N".
    bewege(knopf("ONSpeedButton"), t, stufe(5));
    EXPECT_EQ(t.oben, " 00:01.000 N");

    // Tiles in the southern and western hemispheres move the right way.
    t = {" 33:00.000 S", "070:30.000 W", " 33:30.000 S", "070:00.000 W"};
    // The frame is 30 minutes high (33:00 S to 33:30 S), so the tile moves both latitude edges 30
    // minutes south; the 0.1-minute step plays no part.
    bewege(knopf("KUSpeedButton"), t, stufe(8));
    EXPECT_EQ(t.oben, " 33:30.000 S");
    EXPECT_EQ(t.unten, " 34:00.000 S");
    // The frame is 30 minutes wide (070:30 W to 070:00 W), so both edges move 30 minutes west. The
    // moved fields come back in the formatted form " 71:00.000 W", not with a leading zero.
    bewege(knopf("KLSpeedButton"), t, stufe(8));
    EXPECT_EQ(t.links, " 71:00.000 W");
    EXPECT_EQ(t.rechts, " 70:30.000 W");
}

TEST(GerfaVerschieben, MovesGoAcrossTheDateLineAndStopAtTheFieldLimits)
{
    // Nothing wraps at 180 degrees: a frame goes on past the date line as
    // far as the fields show (199:59.999) and stops there, as a latitude
    // stops at the pole (the moves across 180 are rows of the round trip in
    // test_datumsgrenze.cpp). The edges a button moves together keep their
    // distance: the frame keeps its size. Each row presses its button
    // `mal` times from the frame `vorher`.
    struct Fall {
        const char* was;
        const char* knopf;
        int stufe, mal;
        KantenTexte vorher, nachher;
    };
    // For example, thirty one-degree tile moves east from 179:30 / 180:30 would reach 209:30. The
    // right edge stops at 199:59.999 and the left edge stays one degree from it at 198:59.999. In
    // the same way, 199:59.950 plus three steps of 0.1 minute stops at 199:59.999 and does not go
    // on to 200:00.250.
    const Fall faelle[] = {
        {"tile east to the limit", "KRSpeedButton", 8, 30,
         {" 10:00.000 N", "179:30.000 E", " 09:15.000 N", "180:30.000 E"},
         {" 10:00.000 N", "198:59.999 E", " 09:15.000 N", "199:59.999 E"}},
        {"tile west to the limit", "KLSpeedButton", 8, 30,
         {" 10:00.000 N", "179:30.000 W", " 09:15.000 N", "178:30.000 W"},
         {" 10:00.000 N", "199:59.999 W", " 09:15.000 N", "198:59.999 W"}},
        {"picture east to the limit", "RSpeedButton", 0, 3,
         {" 10:00.000 N", "197:30.000 E", " 09:15.000 N", "198:30.000 E"},
         {" 10:00.000 N", "198:59.999 E", " 09:15.000 N", "199:59.999 E"}},
        {"picture west to the limit", "LSpeedButton", 0, 3,
         {" 10:00.000 N", "198:30.000 W", " 09:15.000 N", "197:30.000 W"},
         {" 10:00.000 N", "199:59.999 W", " 09:15.000 N", "198:59.999 W"}},
        {"right edge east to the limit", "RESpeedButton", 8, 3,
         {" 10:00.000 N", "179:30.000 E", " 09:15.000 N", "199:59.950 E"},
         {" 10:00.000 N", "179:30.000 E", " 09:15.000 N", "199:59.999 E"}},
        {"back from the limit", "RWSpeedButton", 0, 1,
         {" 10:00.000 N", "179:30.000 E", " 09:15.000 N", "199:59.999 E"},
         {" 10:00.000 N", "179:30.000 E", " 09:15.000 N", "198:59.999 E"}},
        {"top edge to the pole", "ONSpeedButton", 5, 3,
         {" 89:59.500 N", " 12:00.000 E", " 89:00.000 N", " 13:00.000 E"},
         {" 90:00.000 N", " 12:00.000 E", " 89:00.000 N", " 13:00.000 E"}},
        {"bottom edge to the south pole", "USSpeedButton", 5, 3,
         {" 89:00.000 S", " 12:00.000 E", " 89:59.500 S", " 13:00.000 E"},
         {" 89:00.000 S", " 12:00.000 E", " 90:00.000 S", " 13:00.000 E"}},
        {"tile north to the pole", "KOSpeedButton", 8, 2,
         {" 89:30.000 N", " 12:00.000 E", " 89:00.000 N", " 13:00.000 E"},
         {" 90:00.000 N", " 12:00.000 E", " 89:30.000 N", " 13:00.000 E"}},
        {"picture south to the pole", "USpeedButton", 0, 2,
         {" 88:30.000 S", " 12:00.000 E", " 89:30.000 S", " 13:00.000 E"},
         {" 89:00.000 S", " 12:00.000 E", " 90:00.000 S", " 13:00.000 E"}},
        {"corner: each axis stops on its own", "LONWSpeedButton", 0, 1,
         {" 89:30.000 N", "199:30.000 W", " 89:00.000 N", "198:00.000 W"},
         {" 90:00.000 N", "199:59.999 W", " 89:00.000 N", "198:00.000 W"}},
        {"corner: one axis at the limit, the other moves", "RUSESpeedButton", 0, 1,
         {" 10:00.000 S", "170:00.000 E", " 90:00.000 S", "199:59.999 E"},
         {" 10:00.000 S", "170:00.000 E", " 90:00.000 S", "199:59.999 E"}},
        {"corner: latitude moves beside a longitude at the limit", "RONESpeedButton", 0, 1,
         {" 10:00.000 N", "170:00.000 E", " 09:00.000 N", "199:59.999 E"},
         {" 11:00.000 N", "170:00.000 E", " 09:00.000 N", "199:59.999 E"}},
    };
    for (const Fall& f : faelle) {
        KantenTexte t = f.vorher;
        // The button is looked up again for each press; the moves add up in t.
        for (int i = 0; i < f.mal; ++i) bewege(knopf(f.knopf), t, stufe(f.stufe));
        EXPECT_EQ(t.oben, f.nachher.oben) << f.was;
        EXPECT_EQ(t.links, f.nachher.links) << f.was;
        EXPECT_EQ(t.unten, f.nachher.unten) << f.was;
        EXPECT_EQ(t.rechts, f.nachher.rechts) << f.was;
    }
}
