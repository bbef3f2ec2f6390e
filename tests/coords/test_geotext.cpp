// The geotext command-line tool: its line format, for pairs and for texts.
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

#include "tests/common/testutil.h"

namespace {

// Returns the raw standard output, trailing newline included, so tests compare the whole output
// byte for byte. A failed start is recorded by EXPECT_TRUE, and the helper still goes on to read
// whatever output there is.
QByteArray geotext(const QStringList& args, const QByteArray& input)
{
    QProcess p;
    p.start(testutil::tool("geotext"), args);
    EXPECT_TRUE(p.waitForStarted(testutil::kProzessGrenze));
    p.write(input);
    p.closeWriteChannel();
    p.waitForFinished(testutil::kProzessGrenze);
    return p.readAllStandardOutput();
}

} // namespace

// Each input line, blank or unreadable ones included, gives exactly one line. A lat/lon pair gives
// an F line with position, UTM, MGRS at 1 m and MGRS at 100 m. Other texts give a P line with nine
// decimals and a 1/0 validity flag. The degree sign is the UTF-8 pair C2 B0.
TEST(GeotextTool, OneLinePerInputLine)
{
    ASSERT_TRUE(QFileInfo::exists(testutil::tool("geotext"))) << "build the geotext tool first";
    // Expected UTM/MGRS values: GeographicLib (GeoConvert) rounded to whole metres.
    const QByteArray input =
        "54.323 10.139\n"
        "-33.9249\t18.4241\r\n"
        "78.2232 15.6267\n"
        "K 23 45 B 2\n"
        "32U NF 74080 20057\n"
        "Lat/Lon: 54\xC2\xB0" "19.380'N /  10\xC2\xB0" "08.340'E\n"
        "\n"
        "33U IU 1 1\n";
    const QByteArray expected =
        "F\t 54\xC2\xB0" "19.380'N /  10\xC2\xB0" "08.340'E\t 32U 574080 6020058\t 32U NF 74080 20058\t 32U NF 740 200\n"
        "F\t 33\xC2\xB0" "55.494'S /  18\xC2\xB0" "25.446'E\t 34H 261882 6243182\t 34H BH 61882 43182\t 34H BH 618 431\n"
        "F\t 78\xC2\xB0" "13.392'N /  15\xC2\xB0" "37.602'E\t 33X 514279 8683355\t 33X WG 14279 83355\t 33X WG 142 833\n"
        "P\t59.195833333\t18.391666667\t1\n"
        "P\t54.322991618\t10.138996518\t1\n"
        "P\t54.323000000\t10.139000000\t1\n"
        "P\t0.000000000\t0.000000000\t0\n"
        "P\t0.000000000\t0.000000000\t0\n";
    // The "\r\n" input line must give the same output as a "\n" line.
    EXPECT_EQ(geotext({}, input), expected);
}

TEST(GeotextTool, ModesAndRawBytes)
{
    ASSERT_TRUE(QFileInfo::exists(testutil::tool("geotext")));
    // -p forces the P form even for a pair. -f forces the F form, and a text that is not a pair
    // gives "E\tnot a pair".
    EXPECT_EQ(geotext({"-p"}, "54 12\n"), QByteArray("P\t54.000000000\t12.000000000\t1\n"));
    EXPECT_EQ(geotext({"-f"}, "54 12\nK 23\n"),
              QByteArray("F\t 54\xC2\xB0" "00.000'N /  12\xC2\xB0" "00.000'E\t 33U 303379 5987688\t"
                         " 33U UV 03379 87688\t 33U UV 033 876\nE\tnot a pair\n"));
    // --raw: Windows-1252 in and out (degree sign 0xB0).
    EXPECT_EQ(geotext({"--raw", "-f"}, "0.5 -0.5\n").split('\t').value(1),
              QByteArray(" 00\xB0" "30.000'N /  00\xB0" "30.000'W"));
    EXPECT_EQ(geotext({"--raw"}, "54\xB0" "30 N 12\xB0" "30 E\n"),
              QByteArray("P\t54.500000000\t12.500000000\t1\n"));
}
