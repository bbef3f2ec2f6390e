// SYNOP/SHIP decoding: whole reports, single groups, sections, headers,
// garbled records, and the visibility and value texts.
#include "weather/synop.h"
#include "tests/common/testutil.h"

#include <QProcess>

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>

namespace {

// Checks parsesynop, the SYNOP/SHIP decoder, through the field values it returns: a full land
// report, a sea report with section 2, header forms, one table row per group type, section and
// separator rules, records without a terminator, and random input that must decode without
// failing. Missing temperatures and pressures read -10001; other missing values read -1, and the
// tests rely on that split throughout. dekodiere feeds text as it is, while satz pads it with zero
// bytes like a stored record. FELD lets a table row name the field it checks. The last tests cover
// the visibility and value texts, and the synopdecode tool run as a separate process on stdin.
const char* LandBericht =
    "01124 10147 41460 72508 10032 20011 30120 40180 57012 60001 70260 83530 333 10045 20012 81530=";

// Passes the text without padding, so it ends at its last character instead of at a zero byte.
TSynopWerte dekodiere(const std::string& s) { return parsesynop(QByteArray::fromStdString(s)); }

// A 160-byte record as the weather files hold it.
QByteArray satz(const std::string& text)
{
    QByteArray r = QByteArray::fromStdString(text);
    // Pads with zero bytes up to 160, or cuts longer text down to 160.
    r.resize(160, '\0');
    return r;
}

using Feld = std::function<int32_t(const TSynopWerte&)>;
// Wraps a member read in a capture-free lambda so that each table row can pick the field it
// compares; the argument must name an integer member of TSynopWerte.
#define FELD(name) Feld([](const TSynopWerte& w) { return w.name; })

} // namespace

TEST(Synop, LandReportAllFields)
{
    // Through satz the report reaches the decoder followed by zero bytes, as in a stored record.
    const TSynopWerte w = parsesynop(satz(LandBericht));
    EXPECT_EQ(w.Station, "10147");
    // 41460 gives h 4 and VV 60; 72508 gives N 7, dd 25 and ff 8.
    EXPECT_EQ(w.h, 4);
    EXPECT_EQ(w.VV, 60);
    EXPECT_EQ(w.N, 7);
    EXPECT_EQ(w.dd, 25);
    EXPECT_EQ(w.ff, 8); // iw 4: knots, not doubled
    EXPECT_EQ(w.gust, -1);
    EXPECT_EQ(w.TTT, 32);
    EXPECT_EQ(w.TdTdTd, 11);
    // 30120 reads 012.0 and the thousand is added: 1012.0 hPa, kept in tenths as 10120.
    EXPECT_EQ(w.P0P0P0P0, 10120);
    EXPECT_EQ(w.PPPP, 10180);
    EXPECT_EQ(w.a, 7);
    EXPECT_EQ(w.ppp, 12);
    // 60001: amount 000 is 0 hundredths of a mm, and the last figure 1 is tR.
    EXPECT_EQ(w.RRR, 0);
    EXPECT_EQ(w.tR, 1);
    EXPECT_EQ(w.ww, 2);
    EXPECT_EQ(w.W1, 6);
    EXPECT_EQ(w.W2, 0);
    // 83530 splits into Nh 3, CL 5, CM 3 and CH 0.
    EXPECT_EQ(w.Nh, 3);
    EXPECT_EQ(w.CL, 5);
    EXPECT_EQ(w.CM, 3);
    EXPECT_EQ(w.CH, 0);
    // There is no 222 section, so the sea values stay missing: -10001 for the water temperature,
    // -1 for the waves.
    EXPECT_EQ(w.TwTwTw, -10001);
    EXPECT_EQ(w.PwaPwa, -1);
    EXPECT_EQ(w.HwaHwa, -1);
    EXPECT_EQ(w.TxTxTx, 45);
    EXPECT_EQ(w.TnTnTn, 12);
    EXPECT_EQ(w.TgTg, -10001);
    EXPECT_EQ(w.sss, -1);
    // 81530 after 333 fills the first layer: cover 1, genus 5, height code 30.
    EXPECT_EQ(w.Wolkenschicht[0].Ns, 1);
    EXPECT_EQ(w.Wolkenschicht[0].C, 5);
    EXPECT_EQ(w.Wolkenschicht[0].hshs, 30);
    // Unfilled layers read 0 in all three fields, unlike an unreadable 8-group, which sets Ns to
    // -1.
    for (int k = 1; k < 4; ++k) {
        EXPECT_EQ(w.Wolkenschicht[k].Ns, 0);
        EXPECT_EQ(w.Wolkenschicht[k].C, 0);
        EXPECT_EQ(w.Wolkenschicht[k].hshs, 0);
    }
}

TEST(Synop, SeaReportHeaderAndSection2)
{
    const TSynopWerte w =
        parsesynop(satz("DHOQ 01121 99543 70087 41598 71512 10012 22200 00045 10503 70015="));
    // The call sign comes before the date group 01121, whose last figure 1 selects m/s.
    EXPECT_EQ(w.Station, "DHOQ");
    EXPECT_EQ(w.ff, 24); // iw 1: 12 m/s doubled
    EXPECT_EQ(w.dd, 15);
    EXPECT_EQ(w.N, 7);
    EXPECT_EQ(w.h, 5);
    // h and VV come from 41598, which follows the two position groups 99543 and 70087.
    EXPECT_EQ(w.VV, 98);
    EXPECT_EQ(w.TTT, 12);
    // 00045 in section 2 has sign figure 0, so +4.5 °C is kept as 45.
    EXPECT_EQ(w.TwTwTw, 45);
    // 10503 gives period 5 and height 03 half metres; 70015 gives 15 dm, the same 1.5 m.
    EXPECT_EQ(w.PwaPwa, 5);
    EXPECT_EQ(w.HwaHwa, 15);
    // No 4-group is present, so the sea-level pressure stays missing.
    EXPECT_EQ(w.PPPP, -10001);
}

TEST(Synop, HeaderLandOrSea)
{
    struct Fall {
        const char* text;
        const char* station;
        int32_t ff, VV, N;
    } faelle[] = {
        // A station number beginning with 99 is still a land report.
        {"01124 99123 41460 72508 10032=", "99123", 8, 60, 7},
        // Sky obscured with variable wind (N 9, dd 99) is no sea position.
        {"01124 10147 41/05 99905 10032=", "10147", 5, 5, 9},
        // Buoy with a numeric identifier, wind in m/s.
        {"51002 19001 99170 71577 46/// /0709 10267=", "51002", 18, -1, -1},
        // Call sign longer than the identifier capacity is cut to 15.
        {"ABCDEFGHIJKLMNOPQ 19004 99607 50455 41298 81307=", "ABCDEFGHIJKLMNO", 7, 98, 8},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.text);
        const TSynopWerte w = dekodiere(f.text);
        EXPECT_EQ(w.Station, f.station);
        // ff is in knots or doubled m/s, depending on the date group's last figure: for the buoy,
        // 19001 selects m/s and /0709 gives 09, so 18 is expected.
        EXPECT_EQ(w.ff, f.ff);
        EXPECT_EQ(w.VV, f.VV);
        EXPECT_EQ(w.N, f.N);
    }
}

// Single groups after a fixed land header (iw 4 knots, ix 1 manned; iw 1 and
// ix 7 where the header text says so).
TEST(Synop, SingleGroups)
{
    // 41460 and 72508 fix h, VV, N, dd and ff, so each row varies only the groups that follow.
    const std::string bemannt = "01124 10147 41460 72508 ";
    const std::string auto_ms = "01121 10147 47460 72508 ";
    struct Fall {
        std::string text;
        Feld feld;
        int32_t soll;
        const char* name;
    } faelle[] = {
        {bemannt + "1////=", FELD(TTT), -10001, "temperature unreadable"},
        {bemannt + "11012=", FELD(TTT), -12, "negative temperature"},
        {bemannt + "19012=", FELD(TTT), 12, "other sign figure positive"},
        {bemannt + "21004=", FELD(TdTdTd), -4, "dew point"},
        {bemannt + "29079=", FELD(TdTdTd), -10001, "relative humidity is no dew point"},
        {bemannt + "30123=", FELD(P0P0P0P0), 10123, "station pressure, thousands added"},
        {bemannt + "39987=", FELD(P0P0P0P0), 9987, "station pressure below 1000 hPa"},
        {bemannt + "38210=", FELD(P0P0P0P0), 8210, "mountain station pressure"},
        {bemannt + "3012/=", FELD(P0P0P0P0), -10001, "pressure with a slash"},
        {bemannt + "40123=", FELD(PPPP), 10123, "sea-level pressure"},
        {bemannt + "49894=", FELD(PPPP), 9894, "sea-level pressure below 1000 hPa"},
        {bemannt + "42952=", FELD(PPPP), -10001, "925 hPa geopotential"},
        {bemannt + "48515=", FELD(PPPP), -10001, "850 hPa geopotential"},
        {bemannt + "57012=", FELD(a), 7, "tendency"},
        {bemannt + "5////=", FELD(ppp), -1, "tendency amount unreadable"},
        {bemannt + "6990/=", FELD(RRR), 5, "trace"},
        {bemannt + "6990/=", FELD(tR), -1, "period unreadable"},
        {bemannt + "69951=", FELD(RRR), 50, "0.5 mm"},
        {bemannt + "69951=", FELD(tR), 1, "period"},
        {bemannt + "61231=", FELD(RRR), 12300, "123 mm"},
        {bemannt + "69891=", FELD(RRR), 98900, "989 mm or more"},
        {bemannt + "70260=", FELD(ww), 2, "manned ww"},
        {auto_ms + "7//5/=", FELD(ww), -1, "automatic, ww missing"},
        {auto_ms + "7//5/=", FELD(W1), 15, "automatic W1"},
        {auto_ms + "7//5/=", FELD(W2), -1, "automatic W2 missing"},
        {auto_ms + "72006=", FELD(ww), 120, "automatic wawa"},
        {auto_ms + "72006 7//5/=", FELD(ww), 120, "repeated group, offset once"},
        {bemannt + "8/5//=", FELD(Nh), -1, "cloud amount unreadable"},
        {bemannt + "8/5//=", FELD(CL), 5, "low cloud"},
        {bemannt + "222// 03012=", FELD(TwTwTw), -12, "sea temperature, bucket, negative"},
        {bemannt + "222// 04019=", FELD(TwTwTw), 19, "sea temperature, hull sensor, positive"},
        {bemannt + "222// 01005=", FELD(TwTwTw), -5, "sea temperature, intake, negative"},
        {bemannt + "222// 20604=", FELD(HwaHwa), 20, "wind waves, half metres"},
        {bemannt + "222// 10804 20604=", FELD(PwaPwa), 8, "measured waves before estimated"},
        {bemannt + "222// 1//// 20604=", FELD(PwaPwa), 6, "estimated waves when none measured"},
        {bemannt + "222// 10804 20604 70021=", FELD(HwaHwa), 21, "height in decimetres"},
        {bemannt + "333 34101=", FELD(TgTg), -10, "ground temperature"},
        {bemannt + "333 4/000=", FELD(sss), 0, "snow depth"},
        {bemannt + "333 49108=", FELD(sss), 108, "snow depth in cm"},
        {bemannt + "333 91015 91103=", FELD(gust), 15, "gust of the last 10 minutes"},
        {bemannt + "333 91103 91015=", FELD(gust), 15, "10-minute gust wins over a later one"},
        {bemannt + "333 91123=", FELD(gust), 23, "gust of the period"},
        {auto_ms + "333 91012 91116=", FELD(gust), 24, "gust in m/s"},
        {bemannt + "333 91099 00120=", FELD(gust), 120, "gust of 99 kt or more"},
        {"01124 10147 41460 72599 00113 10032=", FELD(ff), 113, "wind of 99 kt or more"},
        {"01124 10147 41460 72599 00113 10032=", FELD(TTT), 32, "groups after 00fff"},
        {"01121 10147 41460 72599 00051=", FELD(ff), 102, "wind of 99 m/s or more"},
        {"01124 10147 41460 72599 10032=", FELD(ff), 99, "no 00fff group"},
    };
    // Worked rows: 30123 gives 1012.3 hPa as 10123, while 39987 keeps 998.7 as 9987; 6990/ is a
    // trace, kept as 5 hundredths; 72006 after the automatic header gives wawa 20 plus 100, so
    // 120; 00051 after ff 99 with iw 1 gives 51 m/s, doubled to 102.
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        SCOPED_TRACE(f.text);
        // Each row decodes its own text afresh, so no row depends on another; both traces name the
        // failing row and its input.
        EXPECT_EQ(f.feld(dekodiere(f.text)), f.soll);
    }
}

TEST(Synop, Sections)
{
    const std::string kopf = "01124 10147 41460 72508 ";
    // 5-groups in section 3 switch the 1..4 groups off, not the cloud layers.
    TSynopWerte w = dekodiere(kopf + "333 55300 10123 81530=");
    // 10123 after the 5-group is not read as a maximum temperature, while 81530 still fills the
    // first layer.
    EXPECT_EQ(w.TxTxTx, -10001);
    EXPECT_EQ(w.Wolkenschicht[0].Ns, 1);
    EXPECT_EQ(w.Wolkenschicht[0].hshs, 30);

    // Five 8-groups: the fifth replaces the fourth.
    w = dekodiere(kopf + "333 81510 82520 83630 84740 85850=");
    EXPECT_EQ(w.Wolkenschicht[0].Ns, 1);
    EXPECT_EQ(w.Wolkenschicht[1].Ns, 2);
    EXPECT_EQ(w.Wolkenschicht[2].Ns, 3);
    // The fourth slot holds 85850 (Ns 5, C 8, hshs 50), and 84740 is gone.
    EXPECT_EQ(w.Wolkenschicht[3].Ns, 5);
    EXPECT_EQ(w.Wolkenschicht[3].C, 8);
    EXPECT_EQ(w.Wolkenschicht[3].hshs, 50);
    // Unreadable height stays 0.
    w = dekodiere(kopf + "333 8//// =");
    EXPECT_EQ(w.Wolkenschicht[0].Ns, -1);
    EXPECT_EQ(w.Wolkenschicht[0].hshs, 0);

    // "222" only in section 1; "333" only as a whole group.
    w = dekodiere(kopf + "333 22200 01012=");
    // Inside section 3, 22200 is read as a 2-group (minimum 20.0 °C), and 01012 is not a sea
    // temperature.
    EXPECT_EQ(w.TnTnTn, 200);
    EXPECT_EQ(w.TwTwTw, -10001);
    w = dekodiere(kopf + "3331 10045=");
    // 3331 is taken as a 3-group of section 1, so the 10045 after it is the air temperature.
    EXPECT_EQ(w.P0P0P0P0, 10331);
    EXPECT_EQ(w.TTT, 45);
    EXPECT_EQ(w.TxTxTx, -10001);

    // Nothing after 555 is read, not even a later 333.
    w = dekodiere(kopf + "555 10123 333 10045=");
    EXPECT_EQ(w.TTT, -10001);
    EXPECT_EQ(w.TxTxTx, -10001);

    // Section 4 (clouds below the station) is no section 3.
    w = dekodiere(kopf + "333 10178 444 21053 34810 83530=");
    // 10178 before 444 is the maximum; 21053, 34810 and 83530 after 444 set nothing.
    EXPECT_EQ(w.TxTxTx, 178);
    EXPECT_EQ(w.TnTnTn, -10001);
    EXPECT_EQ(w.TgTg, -10001);
    EXPECT_EQ(w.Wolkenschicht[0].Ns, 0);

    // A later group of the same kind overwrites an earlier one.
    w = dekodiere(kopf + "10032 10045=");
    EXPECT_EQ(w.TTT, 45);
}

TEST(Synop, SeparatorsAndTerminator)
{
    // Two blanks or a CR LF after Nddff give an empty group, which changes nothing.
    for (const char* t : {"01124 10147 41460 72508  10032=", "01124 10147 41460 72508\r\n10032="}) {
        SCOPED_TRACE(t);
        const TSynopWerte w = dekodiere(t);
        EXPECT_EQ(w.ff, 8);
        EXPECT_EQ(w.TTT, 32);
    }
    // Text after "=" is not read.
    EXPECT_EQ(dekodiere("01124 10147 41460 72508 10032= 20011").TdTdTd, -10001);
    // "=" within the first two groups: nothing after it.
    TSynopWerte w = dekodiere("01124 10147 41460= 72508 10032");
    // VV from 41460 is kept, but 72508 after the "=" gives no N.
    EXPECT_EQ(w.VV, 60);
    EXPECT_EQ(w.N, -1);
    EXPECT_EQ(w.TTT, -10001);
    // A group of more than 15 characters keeps its first 15.
    w = dekodiere("01124 10147 41460 72508 1003299999999999999999=");
    EXPECT_EQ(w.TTT, 32);
    // A zero byte ends the text.
    w = parsesynop(QByteArray("01124 10147 41460 72508 \0 10032=", 32));
    EXPECT_EQ(w.ff, 8);
    EXPECT_EQ(w.TTT, -10001);
}

TEST(Synop, RecordWithoutTerminatorStopsBefore160thByte)
{
    // 160 characters without "=": the group ending at character 159 is
    // read, the 160th character never.
    std::string t = "01124 10147 41460 72508";
    // The 23 header characters plus 21 groups of six make 149, so resize(148) leaves a four-figure
    // last filler group, and the appended text ends exactly at character 159.
    while (t.size() < 148)
        t += " 00000";
    t.resize(148);
    t += " 10045 2001"; // characters 149..159
    ASSERT_EQ(t.size(), 159u);
    t += "2";           // character 160
    // fromStdString adds no padding, so the text is exactly 160 characters with no "=" and no zero
    // byte.
    const TSynopWerte w = parsesynop(QByteArray::fromStdString(t));
    EXPECT_EQ(w.TTT, 45);
    EXPECT_EQ(w.TdTdTd, 1); // "2001": the run g[3..5] is "01"
}

TEST(Synop, GarbageNeverFails)
{
    // Empty, short and binary records: total, missing values as reported.
    for (const QByteArray& r : {QByteArray(), QByteArray(1, '='), QByteArray(160, '\0'), QByteArray(160, '9'),
                                QByteArray(160, ' '), QByteArray("99"), QByteArray(" 99 99 99 99"),
                                QByteArray(400, '/')}) {
        // Only bounds are checked here; the decode must simply return.
        const TSynopWerte w = parsesynop(r);
        EXPECT_LE(w.Station.size(), 15);
        EXPECT_GE(w.ww, -1);
    }
    const TSynopWerte w = parsesynop(QByteArray());
    EXPECT_EQ(w.Station, "");
    EXPECT_EQ(w.TTT, -10001);
    EXPECT_EQ(w.N, -1);

    // The seed is fixed, so a failing input comes back on every run.
    std::mt19937 zufall(4711);
    const char zeichen[] = "0123456789/ =\r\nABZ";
    for (int i = 0; i < 20000; ++i) {
        // Lengths from 0 to 199 fall on both sides of the 160-byte record size.
        QByteArray r(int(zufall() % 200), '\0');
        for (char& c : r)
            c = (zufall() & 3) ? zeichen[zufall() % (sizeof zeichen - 1)] : char(zufall());
        const TSynopWerte v = parsesynop(r);
        ASSERT_LE(v.Station.size(), 15);
        // These are the ranges a decode can yield: three figures with sign for TTT, two figures
        // for VV, and up to 199 for ww with its 100 offset.
        ASSERT_TRUE(v.TTT == -10001 || (v.TTT >= -999 && v.TTT <= 999));
        ASSERT_TRUE(v.VV >= -1 && v.VV <= 99);
        ASSERT_TRUE(v.ww >= -1 && v.ww <= 199);
    }
}

TEST(Synop, VisibilityAndValueTexts)
{
    struct Fall {
        int32_t code;
        const char* km;
        const char* km3;
    } faelle[] = {
        {0, " 0.0", "000"},  {10, " 1.0", "010"}, {50, " 5.0", "050"}, {51, "    ", "   "},
        {55, "    ", "   "},  {56, " 6.0", "060"}, {80, "30.0", "300"}, {81, "35.0", "350"},
        {87, "65.0", "650"},  {88, "70.0", "700"}, {89, "70.0", "700"}, {90, " 0.0", "000"},
        {91, " 0.0", "000"},  {92, " 0.2", "002"}, {93, " 0.5", "005"}, {94, " 1.0", "010"},
        {97, "10.0", "100"},  {99, "50.0", "500"}, {-1, "    ", "   "}, {100, "    ", "   "},
    };
    // Worked: 0..50 are tenths of a km (10 gives 1.0); 56..80 are the code minus 50 km (56 gives
    // 6); 81..89 add 5 km per step from 30 (87 gives 65), with 89 showing 70 like 88; 90..99 form
    // their own scale. 51..55 and codes outside 0..99 give blanks of the same width, and
    // formatsicht3 writes the same distance in tenths of a km as three figures.
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.code);
        EXPECT_EQ(formatsicht(f.code), f.km);
        EXPECT_EQ(formatsicht3(f.code), f.km3);
    }
    // The degree sign is the Latin-1 byte 0xB0; the literal is split because C is a hex digit and
    // would otherwise join the escape.
    EXPECT_EQ(formattemperatur(125), "   12.5 \xB0" "C");
    EXPECT_EQ(formattemperatur(-3), "   -0.3 \xB0" "C");
    EXPECT_EQ(formatdruck(10123), " 1012.3 hPa");
    EXPECT_EQ(formathoehe(15), "    1.5 m");
}

TEST(Synop, DecodeToolPrintsOneLinePerReport)
{
    QProcess p;
    p.start(testutil::tool("synopdecode"), {});
    ASSERT_TRUE(p.waitForStarted());
    // The input holds an AAXX prefix, a CR LF, an empty line and a ship report, yet exactly two
    // output lines are expected.
    p.write("AAXX 01124 10147 41460 72508 10032 333 81530=\r\n\nDHOQ 01121 99543 70087 41598 71512 10012=\n");
    p.closeWriteChannel();
    ASSERT_TRUE(p.waitForFinished(testutil::kProzessGrenze));
    EXPECT_EQ(p.exitCode(), 0);
    const QList<QByteArray> z = p.readAllStandardOutput().split('\n');
    // Three pieces: two report lines and the empty text after the final newline.
    ASSERT_EQ(z.size(), 3);
    // TdTdTd is missing because this input has no 2-group.
    EXPECT_TRUE(z[0].startsWith("Station=10147 h=4 VV=60 N=7 dd=25 ff=8 gust=-1 TTT=32 TdTdTd=-10001 ")) << z[0].constData();
    // The four layers are written as Ns,C,hshs; only 81530 from section 3 fills one.
    EXPECT_TRUE(z[0].endsWith(" sss=-1 L1=1,5,30 L2=0,0,0 L3=0,0,0 L4=0,0,0")) << z[0].constData();
    EXPECT_TRUE(z[1].startsWith("Station=DHOQ h=5 VV=98 N=7 dd=15 ff=24 ")) << z[1].constData();
    EXPECT_EQ(z[2], "");
}
