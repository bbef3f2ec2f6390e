// The report window: station list lookups, the lines of a clicked SYNOP or
// METAR station with the METAR and TAF reports of the same position, the
// decoded-value lines and their conditions, and the window itself.
#include "tests/weather/wettertest.h"
#include "coords/geostring.h"
#include "weather/wetterform.h"
#include "weather/wettertexte.h"

#include <QFontMetrics>
#include <QListWidget>
#include <cstring>

using namespace wettertest;

namespace {
// A SYNOP with a 333 section, shown in the window over two lines.
const QByteArray Synop1 =
    "01124 10147 41460 72508 10032 20011 30120 40180 57012 60001 70260 83530 333 10045 20012 81530=";
const QByteArray Metar1 = "METAR EDDH 071220Z 25008KT 9999 FEW030 08/03 Q1018 NOSIG=";
// A TAF with a CR LF inside; the window shows each part as its own line.
const QByteArray Taf1 = "TAF EDDH 071100Z 0712/0818 26010KT 9999 FEW030\r\n      BECMG 0718/0720 VRB03KT=";
const QByteArray Taf2 = "TAF AMD EDDH 071130Z 0712/0818 27012KT CAVOK=";
// The single byte used before "C" in temperature lines; expected lines are compared as Latin-1
// bytes.
const QByteArray Grad = "\xB0";

// Reads the list texts back as Latin-1 bytes so they compare directly with the QByteArray lines
// expected.
QList<QByteArray> zeilen(const QListWidget* l)
{
    QList<QByteArray> r;
    for (int i = 0; i < l->count(); ++i)
        r << l->item(i)->text().toLatin1();
    return r;
}
} // namespace

TEST_F(Wetterkarte, StationListLookup)
{
    // Lines hold the key, a height column and the name; CR LF endings here, plain LF in the METAR
    // list.
    schreibe("Synopstationen.txt",
             "01001    xx JAN MAYEN\r\n"
             "10147    15 HAMBURG-FUHLSBUETTEL\r\n"
             "10148       OHNE HOEHE\r\n"
             "10149    -3 " + QByteArray(70, 'L') + "\r\n");
    schreibe("Metarstationen.txt", "EDDH     15 HAMBURG\nEDD      99 KURZ\n");
    // The name gets two leading spaces, and the height follows after two more spaces with "m".
    EXPECT_EQ(getsynopstation("10147"), "  HAMBURG-FUHLSBUETTEL  15m");
    // A blank height column gives the name alone.
    EXPECT_EQ(getsynopstation("10148"), "  OHNE HOEHE");
    EXPECT_EQ(getsynopstation("01001"), "  JAN MAYEN");      // "x   " is no number
    EXPECT_EQ(getsynopstation("1014"), "");                  // key length must match
    EXPECT_EQ(getsynopstation("99999"), "");
    // A long line: the name from the line's first 63 characters.
    EXPECT_EQ(getsynopstation("10149"), "  " + QByteArray(51, 'L') + "  -3m");
    EXPECT_EQ(getmetarstation("EDDH"), "  HAMBURG  15m");
    // The key must match in full; "EDD" is not a prefix match for the "EDD " line.
    EXPECT_EQ(getmetarstation("EDD"), "");
    QFile::remove(weather::wetterdatei("Metarstationen.txt"));
    // A missing list file gives an empty text.
    EXPECT_EQ(getmetarstation("EDDH"), "");
}

TEST_F(Wetterkarte, SynopDisplayWithMetarAndTafOfThePosition)
{
    const double lat = 53.633333, lon = 9.983333;
    // The 555 part comes after "=", so the window does not show it.
    schreibePaar("Synop_202403071230", 160, {{54, 12, "01124 10000 41460 72508="}, {lat, lon, Synop1 + " 555 1"}});
    // METAR 0 at the same position, METAR 1 one millionth away.
    schreibePaar("Metar", 128, {{lat, lon, Metar1}, {lat, lon + 1e-6, "METAR EDHL 071220Z 00000KT="}});
    // Both TAFs at the station's position are shown, each after a blank line; the one a degree
    // north is not.
    schreibePaar("Taf", 1024, {{lat, lon, Taf1}, {lat + 1, lon, "TAF EDHL"}, {lat, lon, Taf2}});
    schreibe("Synopstationen.txt", "10147    15 HAMBURG-FUHLSBUETTEL\n");

    // Record 1 is the second station; date and time choose the Synop_…1230 file pair.
    const weather::TWetteranzeige a = weather::synopAnzeige(1, KalenderDatum, KalenderZeit);
    ASSERT_TRUE(a.Gelesen);
    const QList<QByteArray> soll = {
        "01124 10147 41460 72508 10032 20011 30120 40180 57012 60001 70260 83530",
        "  333 10045 20012 81530=",
        "",
        "Station: 10147     Time: 2024-03-07 12:00 Z",
        makepositiontext(lat, lon) + "  HAMBURG-FUHLSBUETTEL  15m",
        "Wind   : 25008KT",
        "Visib. : 10.0 km",
        "Clouds :  3/8 Sc str Ac tr  all 7/8",
        "          1Ns030     ",
        "Temp   :     3.2 " + Grad + "C  Dew:    1.1 " + Grad + "C",
        "Tempmx :     4.5 " + Grad + "C  Tmn:    1.2 " + Grad + "C",
        "Press  :  1012.0 hPa  NN: 1018.0 hPa now lower than three hours ago",
        "Weather:  State of sky on the whole unchanged",
        "",
        Metar1,
        "",
        "TAF EDDH 071100Z 0712/0818 26010KT 9999 FEW030",
        "      BECMG 0718/0720 VRB03KT=",
        "",
        Taf2,
    };
    // Report lines, a blank line, decoded values, then METAR and TAFs of the position.
    EXPECT_EQ(a.Zeilen, soll);

    // A METAR station: position with the name, the report, its TAFs.
    schreibe("Metarstationen.txt", "EDDH     15 HAMBURG\n");
    const weather::TWetteranzeige m = weather::metarAnzeige(0);
    ASSERT_TRUE(m.Gelesen);
    ASSERT_GE(m.Zeilen.size(), 3);
    // A METAR station's first line is its position with the name from the METAR list.
    EXPECT_EQ(m.Zeilen[0], makepositiontext(lat, lon) + "  HAMBURG  15m");
    EXPECT_EQ(m.Zeilen[1], "");
    EXPECT_EQ(m.Zeilen[2], Metar1);
    // Three head lines, then a blank line and two lines for Taf1, then a blank line and Taf2.
    EXPECT_EQ(m.Zeilen.size(), 3 + 3 + 2);

    // A record number beyond the files, or files missing: nothing read.
    EXPECT_FALSE(weather::synopAnzeige(2, KalenderDatum, KalenderZeit).Gelesen);
    EXPECT_TRUE(weather::synopAnzeige(2, KalenderDatum, KalenderZeit).Zeilen.isEmpty());
    // Time 1215 selects the 1200 pair, which does not exist.
    EXPECT_FALSE(weather::synopAnzeige(0, KalenderDatum, 1215).Gelesen);
    EXPECT_FALSE(weather::metarAnzeige(-1).Gelesen);
}

TEST(Wettertexte, DecodedLineConditions)
{
    // Fixes date, time and the position text, so only the values vary between cases.
    auto zeilenVon = [](const TSynopWerte& w) { return weather::synopWertzeilen(w, 20240307, 1200, "pos"); };
    auto hat = [](const QList<QByteArray>& z, const QByteArray& anfang) {
        for (const QByteArray& s : z)
            if (s.startsWith(anfang))
                return s;
        return QByteArray("<none>");
    };

    // Nothing decoded: station, position and the pressure line only.
    TSynopWerte leer;
    leer.Station = "12345";
    // The pressure line is kept even when empty; every other line depends on its value being set.
    EXPECT_EQ(zeilenVon(leer), (QList<QByteArray>{"Station: 12345     Time: 2024-03-07 12:00 Z", "pos",
                                                  "Press  :            "}));

    TSynopWerte w = leer;
    w.N = 9;
    w.Nh = 2;
    w.CH = 5;
    w.dd = 27;
    w.ff = 15;
    w.gust = 32;
    // With N = 9 the total amount shows as "---" after the high cloud text.
    EXPECT_EQ(hat(zeilenVon(w), "Clouds"), "Clouds :  2/8 Cs<45" + Grad + " ---");
    EXPECT_EQ(hat(zeilenVon(w), "Wind"), "Wind   : 27015G32KT");

    // Fog in the first layer wins; layers of amount 0 are skipped; a
    // missing genus gives "//".
    w = leer;
    w.Wolkenschicht[0] = {9, 7, 0};
    w.Wolkenschicht[1] = {3, 6, 20};
    // A first layer of this kind replaces the layer lines with a single "Fog" line.
    EXPECT_EQ(hat(zeilenVon(w), "Fog"), "Fog");
    w.Wolkenschicht[0] = {0, 7, 0};
    w.Wolkenschicht[2] = {5, -1, 56};
    // Layer 0 now has amount 0 and is skipped; a genus of -1 prints "//".
    EXPECT_EQ(hat(zeilenVon(w), "          "), "          3Sc020     5//060     ");

    // Minimum temperature alone: no maximum line.
    w = leer;
    w.TnTnTn = -25;
    // The maximum line needs TxTxTx; the minimum alone adds nothing.
    EXPECT_EQ(hat(zeilenVon(w), "Tempmx"), "<none>");
    w.TxTxTx = 101;
    w.TgTg = -30;
    // Temperatures are in tenths: 101 gives 10.1, -25 gives -2.5, -30 gives -3.0.
    EXPECT_EQ(hat(zeilenVon(w), "Tempmx"), "Tempmx :    10.1 " + Grad + "C  Tmn:   -2.5 " + Grad + "C  Tbn:   -3.0 " + Grad + "C");

    struct Fall {
        const char* name;
        std::function<void(TSynopWerte&)> setze;
        QByteArray anfang, zeile;
    } faelle[] = {
        {"trace", [](TSynopWerte& v) { v.RRR = 5; v.tR = 5; }, "Rain", "Rain   :   < 0.1 mm/ 1 h"},
        {"rain", [](TSynopWerte& v) { v.RRR = 12300; v.tR = 4; }, "Rain", "Rain   :   123.0 mm/24 h"},
        {"rain no period", [](TSynopWerte& v) { v.RRR = 50; }, "Rain", "Rain   :     0.5 mm"},
        {"no rain", [](TSynopWerte& v) { v.RRR = 0; }, "Rain", "<none>"},
        {"snow", [](TSynopWerte& v) { v.sss = 12; }, "Snow", "Snow   :      12 cm"},
        {"snow 997", [](TSynopWerte& v) { v.sss = 997; }, "Snow", "Snow   :  Less than 0.5 cm"},
        {"snow 1000", [](TSynopWerte& v) { v.sss = 1000; }, "Snow", "Snow   :  "},
        {"automatic 00", [](TSynopWerte& v) { v.ww = 100; }, "Weather", "Weather:  No significant weather observed"},
        {"manned 00", [](TSynopWerte& v) { v.ww = 0; }, "Weather", "<none>"},
        {"waves", [](TSynopWerte& v) { v.PwaPwa = 5; v.HwaHwa = 15; }, "Wave", "WavePer: 5 s      Height:    1.5 m"},
        {"wave height only", [](TSynopWerte& v) { v.HwaHwa = 0; }, "Wave", "Wave     Height:    0.0 m"},
        {"pressures", [](TSynopWerte& v) { v.P0P0P0P0 = 9987; v.PPPP = 10123; v.a = 4; }, "Press",
         "Press  :   998.7 hPa  NN: 1012.3 hPa pressure the same as three hours ago"},
        {"sea-level only", [](TSynopWerte& v) { v.PPPP = 10123; v.a = 0; }, "Press",
         "Press  : " + QByteArray(11, ' ') + "  NN: 1012.3 hPa increasing, then decreasing"},
        {"temperatures", [](TSynopWerte& v) { v.TTT = -3; v.TwTwTw = 45; }, "Temp ",
         "Temp   :    -0.3 " + Grad + "C  WaTe:    4.5 " + Grad + "C"},
        {"visibility", [](TSynopWerte& v) { v.VV = 92; }, "Visib", "Visib. :  0.2 km"},
    };
    for (const Fall& f : faelle) {
        TSynopWerte v = leer;
        f.setze(v);
        EXPECT_EQ(hat(zeilenVon(v), f.anfang), f.zeile) << f.name;
    }
}

TEST(Wettertexte, Tables)
{
    // Rows that fix the wording, the empty rows of table 4680, the capacity.
    EXPECT_STREQ(WetterTexte[30], "Slight or moderate duststorm or sandstorm\x96has decreased during the preceding hour");
    EXPECT_STREQ(WetterTexte[33], "Severe duststorm or sandstorm-has decreased during the preceding hour");
    EXPECT_STREQ(WetterTexte[95], "Thunderstorm, slight or moderate, without hail, but with rain and/or snow at time of observation");
    EXPECT_STREQ(WetterTexte[127], "BLOWING OR DRIFTING SNOW OR SAND");
    EXPECT_STREQ(WetterTexte[189], "Hail");
    EXPECT_STREQ(WetterTexte[199], "Tornado");
    const int leer[] = {106, 107, 108, 109, 113, 114, 115, 116, 117, 119, 136, 137, 138, 139,
                        149, 159, 169, 179, 188, 197, 198};
    // All 200 rows are checked: empty just for the listed numbers, and none over 127 characters.
    for (int i = 0; i < 200; ++i) {
        const bool sollLeer = std::find(std::begin(leer), std::end(leer), i) != std::end(leer);
        EXPECT_EQ(std::strlen(WetterTexte[i]) == 0, sollLeer) << i;
        EXPECT_LE(std::strlen(WetterTexte[i]), 127u) << i;
    }
    // Cloud table rows 1 to 9 are six characters each, which keeps the cloud lines in columns.
    for (int i = 1; i < 10; ++i) {
        EXPECT_EQ(std::strlen(TiefeWolken[i]), 6u);
        EXPECT_EQ(std::strlen(MittelWolken[i]), 6u);
        EXPECT_EQ(std::strlen(HoheWolken[i]), 6u);
    }
}

TEST_F(Wetterkarte, WindowShowsClickedStation)
{
    const auto [lat, lon] = position(300, 200);
    // A long report (section 1 only): its line is wider than the design width.
    const QByteArray bericht = "01124 10147 41460 72508 10032 20011 30123 40133 57010 60002 70250 84531 90710=";
    schreibePaar("Synop_202403071230", 160, {{lat, lon, bericht}});
    TWetterForm form;
    int32_t i = 0, x = 310, y = 210;
    // i, x and y are passed by reference; x and y come back as the station's pixel.
    form.showsynop(i, x, y);
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(QPoint(x, y), pixel(lat, lon));
    const QList<QByteArray> z = zeilen(form.ListBox);
    ASSERT_GE(z.size(), 4);
    EXPECT_EQ(z[0], bericht);
    EXPECT_EQ(z[1], "");
    EXPECT_EQ(z[2], "Station: 10147     Time: 2024-03-07 12:00 Z");
    // Every line fits the window in the list's font: none is cut off.
    const QFontMetrics fm(form.ListBox->font());
    for (int k = 0; k < form.ListBox->count(); ++k)
        EXPECT_LE(fm.horizontalAdvance(form.ListBox->item(k)->text()), form.ListBox->viewport()->width())
            << form.ListBox->item(k)->text().toStdString();

    // A record that is not there: the list is emptied, the pixel stays.
    i = 5;
    x = 123;
    y = 321;
    // A missing record leaves x and y within a pixel of what was passed in.
    form.showsynop(i, x, y);
    EXPECT_EQ(form.ListBox->count(), 0);
    EXPECT_NEAR(x, 123, 1);
    EXPECT_NEAR(y, 321, 1);
    // Hides the window before the fixture's TearDown runs.
    form.hide();
}
