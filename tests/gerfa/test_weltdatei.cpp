// World files: the text written for a frame, reading one back, the names
// looked for beside a picture.
#include "gerfa/weltdatei.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace gerfa;

namespace {
// Writes bytes to a path. ASSERT_TRUE fails the test when the file cannot be opened, but it
// returns only from this helper, and the caller goes on. The QFile closes when it goes out of
// scope, so the content is on disk before the caller looks for it.
void schreibe(const QString& pfad, const QByteArray& inhalt)
{
    QFile f(pfad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(inhalt);
}
} // namespace

TEST(GerfaWeltdatei, TextForAFrameIsByteExact)
{
    // 1000 x 500 pixels from 12.5 E to 13.5 E and 54.5 N to 54.0 N.
    Rahmen r{54.5, 12.5, 54.0, 13.5};
    EXPECT_EQ(weltdateiText(r, 1000, 500),
              QByteArray("0.001000000\r\n0.0\r\n0.0\r\n-0.001000000\r\n12.500000\r\n54.500000\r\n"));
    // Southern and western hemisphere, step of 0.1 minute over 600 pixels.
    Rahmen s{-33.0, -70.5, -33.0 - 1.0 / 6.0, -70.5 + 1.0 / 6.0};
    EXPECT_EQ(weltdateiText(s, 600, 300),
              QByteArray("0.000277778\r\n0.0\r\n0.0\r\n-0.000555556\r\n-70.500000\r\n-33.000000\r\n"));
}

TEST(GerfaWeltdatei, ReadBackGivesTheFrame)
{
    WeltWerte w;
    ASSERT_TRUE(leseWeltdateiText("0.001\r\n0\r\n0\r\n-0.001\r\n12.5\r\n54.5\r\n", w));
    // The right edge comes out as 12.5 + 0.001 × 1000 = 13.5, and the bottom edge as 54.5 - 0.001
    // × 500 = 54.0.
    Rahmen r = rahmenAus(w, 1000, 500);
    EXPECT_DOUBLE_EQ(r.oben, 54.5);
    EXPECT_DOUBLE_EQ(r.links, 12.5);
    EXPECT_DOUBLE_EQ(r.unten, 54.0);
    EXPECT_DOUBLE_EQ(r.rechts, 13.5);

    // What is written reads back as the same frame.
    const Rahmen s{-33.25, -70.5, -34.0, -69.75};
    // Here the width is 0.75 / 3000 = 0.00025 per pixel and the height is -0.75 / 2000 =
    // -0.000375. The tolerance of 1e-6 leaves room for the rounding of the written decimals.
    ASSERT_TRUE(leseWeltdateiText(weltdateiText(s, 3000, 2000), w));
    r = rahmenAus(w, 3000, 2000);
    EXPECT_NEAR(r.oben, s.oben, 1e-6);
    EXPECT_NEAR(r.links, s.links, 1e-6);
    EXPECT_NEAR(r.unten, s.unten, 1e-6);
    EXPECT_NEAR(r.rechts, s.rechts, 1e-6);
}

TEST(GerfaWeltdatei, FramesPastTheDateLineAsTheFieldsShowThem)
{
    // A frame is shown as it is when the fields can hold it, else 360
    // degrees further west or east when it fits there (the 0-360 convention
    // of pictures of the Pacific); else not at all.
    struct Fall {
        const char* was;
        Rahmen gelesen;
        std::optional<Rahmen> gezeigt;
    };
    // For example, 200 and 201 are 360 too far east, so they become -160 and -159. A right edge of
    // 200.5 is past 199:59.999, so the whole frame moves west by 360. A frame 360 degrees wide
    // fits neither way, a latitude beyond 90 fits nowhere, and UTM metres are far outside every
    // range.
    const Fall faelle[] = {
        {"across 180", {10, 179.5, 9.25, 180.5}, Rahmen{10, 179.5, 9.25, 180.5}},
        {"past 180", {10, 180.5, 9.25, 181.5}, Rahmen{10, 180.5, 9.25, 181.5}},
        {"as far as the fields show", {10, 198.5, 9.25, 199.5}, Rahmen{10, 198.5, 9.25, 199.5}},
        {"Pacific, 170 E to 170 W", {10, 170, 9, 190}, Rahmen{10, 170, 9, 190}},
        {"0-360: 200 E is 160 W", {-10, 200, -11, 201}, Rahmen{-10, -160, -11, -159}},
        {"right edge past the fields", {-10, 199.5, -11, 200.5}, Rahmen{-10, -160.5, -11, -159.5}},
        {"west past the fields", {10, -200.5, 9, -199.5}, Rahmen{10, 159.5, 9, 160.5}},
        {"across 360", {10, 359.5, 9, 360.5}, Rahmen{10, -0.5, 9, 0.5}},
        {"wider than the fields reach", {10, 0, 9, 360}, std::nullopt},
        {"corner beyond 360", {10, 360.5, 9, 361.5}, std::nullopt},
        {"corner beyond the pole", {90.5, 10, 89, 11}, std::nullopt},
        {"bottom beyond the pole", {-89, 10, -90.5, 11}, std::nullopt},
        {"metres of UTM", {6000000, 500000, 5999000, 501000}, std::nullopt},
    };
    for (const Fall& f : faelle) {
        const std::optional<Rahmen> r = rahmenInFeldern(f.gelesen);
        // Presence is compared first, and the loop skips to the next row when there is no frame,
        // so an empty optional is never dereferenced.
        ASSERT_EQ(r.has_value(), f.gezeigt.has_value()) << f.was;
        if (!r) continue;
        EXPECT_NEAR(r->oben, f.gezeigt->oben, 1e-9) << f.was;
        EXPECT_NEAR(r->links, f.gezeigt->links, 1e-9) << f.was;
        EXPECT_NEAR(r->unten, f.gezeigt->unten, 1e-9) << f.was;
        EXPECT_NEAR(r->rechts, f.gezeigt->rechts, 1e-9) << f.was;
    }
}

TEST(GerfaWeltdatei, LinesAsOtherProgramsWriteThem)
{
    struct Fall {
        const char* was;
        QByteArray text;
        double A, E, C, F;
    };
    const Fall faelle[] = {
        {"LF only", "0.5\n0\n0\n-0.25\n10\n50\n", 0.5, -0.25, 10, 50},
        {"CR only", "0.5\r0\r0\r-0.25\r10\r50\r", 0.5, -0.25, 10, 50},
        {"blanks, exponents, text after the number", "  5e-1 \n0\n0\n-2.5E-1 deg\n+10.0;x\n50", 0.5, -0.25, 10, 50},
        {"four lines: the corner defaults to 0", "0.5\r\n0\r\n0\r\n-0.25\r\n", 0.5, -0.25, 0, 0},
        {"empty file: all defaults", "", 1, -1, 0, 0},
        {"empty line reads as 0", "0.5\n0\n0\n-0.25\n\n50\n", 0.5, -0.25, 0, 50},
        {"rotation lines are not read", "0.5\nxx\nyy\n-0.25\n10\n50\n", 0.5, -0.25, 10, 50},
        {"a seventh line is not read", "0.5\n0\n0\n-0.25\n10\n50\nrubbish\n", 0.5, -0.25, 10, 50},
    };
    for (const Fall& f : faelle) {
        WeltWerte w;
        QString fehler;
        ASSERT_TRUE(leseWeltdateiText(f.text, w, &fehler)) << f.was << ": " << fehler.toStdString();
        EXPECT_DOUBLE_EQ(w.A, f.A) << f.was;
        EXPECT_DOUBLE_EQ(w.E, f.E) << f.was;
        EXPECT_DOUBLE_EQ(w.C, f.C) << f.was;
        EXPECT_DOUBLE_EQ(w.F, f.F) << f.was;
    }
}

TEST(GerfaWeltdatei, BadNumbersAreReportedAndChangeNothing)
{
    struct Fall {
        QByteArray text;
        int zeile;
    };
    const Fall faelle[] = {
        {"abc\n0\n0\n-1\n10\n50\n", 1},
        {"0,001\n0\n0\n-1\n10\n50\n", 1}, // a decimal comma: no pixel size of 0
        {"1\n0\n0\n-1e999\n10\n50\n", 4},
        {"1\n0\n0\n-1\nnan\n50\n", 5},
        {"1\n0\n0\n-1\n10\n-\n", 6},
        {QByteArray("1\n0\n0\n-1\n10\n\x01\xff", 14), 6},
    };
    for (const Fall& f : faelle) {
        WeltWerte w;
        // A marker value: after a failed read, C must still be 77.
        w.C = 77;
        QString fehler;
        if (f.zeile == 0) {
            EXPECT_TRUE(leseWeltdateiText(f.text, w, &fehler));
            EXPECT_EQ(w.A, 0.0);
            continue;
        }
        EXPECT_FALSE(leseWeltdateiText(f.text, w, &fehler)) << f.text.toStdString();
        // The message must name the rejected line; for -1e999 that is "Zeile 4".
        EXPECT_TRUE(fehler.contains(QString("Zeile %1").arg(f.zeile))) << fehler.toStdString();
        EXPECT_EQ(w.C, 77) << "values kept on failure";
    }
    // A folder in place of the file, and a missing file.
    QTemporaryDir dir;
    WeltWerte w;
    QString fehler;
    // A file that does not exist fails, with a message that is not empty.
    EXPECT_FALSE(leseWeltdatei(dir.path() + "/fehlt.jgw", w, &fehler));
    EXPECT_FALSE(fehler.isEmpty());
    // A folder that has a world file's name is rejected as well.
    QDir(dir.path()).mkdir("ordner.jgw");
    EXPECT_FALSE(leseWeltdatei(dir.path() + "/ordner.jgw", w, &fehler));
}

TEST(GerfaWeltdatei, NamesBesideThePicture)
{
    // The names come in order: the short form, made of the first and last letters of the extension
    // in lower case followed by w; then the full extension followed by w (for jpg and jpeg both
    // forms); and ".wld" last. A name without an extension gets only ".wld". For "aww" the short
    // form would be the picture's own name, so it is left out. The dot in the folder "a.b" is not
    // taken as an extension.
    struct Fall {
        const char* bild;
        QStringList namen;
    };
    // Last ".wld", the name GDAL writes (gdal_translate -co WORLDFILE=YES).
    const Fall faelle[] = {
        {"/k/chart.bmp", {"/k/chart.bpw", "/k/chart.bmpw", "/k/chart.wld"}},
        {"/k/chart.JPG", {"/k/chart.jgw", "/k/chart.jpgw", "/k/chart.jpegw", "/k/chart.wld"}},
        {"/k/chart.jpeg", {"/k/chart.jgw", "/k/chart.jpgw", "/k/chart.jpegw", "/k/chart.wld"}},
        {"/k/chart.Png", {"/k/chart.pgw", "/k/chart.pngw", "/k/chart.wld"}},
        {"/k/a.b/chart.tif", {"/k/a.b/chart.tfw", "/k/a.b/chart.tifw", "/k/a.b/chart.wld"}},
        {"/k/chart", {"/k/chart.wld"}},
        // Never the picture's own name.
        {"/k/chart.aww", {"/k/chart.awww", "/k/chart.wld"}},
    };
    for (const Fall& f : faelle) EXPECT_EQ(weltdateiNamen(f.bild), f.namen) << f.bild;
}

// Once CHART.JGW exists it wins over chart.jpgw, because the .jgw form comes earlier in the list
// and case is ignored when the names are matched. The path returned keeps the spelling found on
// disk.
TEST(GerfaWeltdatei, FindsTheFirstExistingNameWithoutRegardToCase)
{
    QTemporaryDir dir;
    const QString bild = dir.path() + "/chart.jpg";
    EXPECT_TRUE(findeWeltdatei(bild).isEmpty());
    schreibe(dir.path() + "/chart.jpgw", "1\n");
    EXPECT_EQ(findeWeltdatei(bild), dir.path() + "/chart.jpgw");
    schreibe(dir.path() + "/CHART.JGW", "1\n");
    EXPECT_EQ(findeWeltdatei(bild), dir.path() + "/CHART.JGW");
    // A folder of that name is no world file.
    QTemporaryDir dir2;
    // A folder called bild.pgw is passed over, so nothing is found.
    QDir(dir2.path()).mkdir("bild.pgw");
    EXPECT_TRUE(findeWeltdatei(dir2.path() + "/bild.png").isEmpty());
}
