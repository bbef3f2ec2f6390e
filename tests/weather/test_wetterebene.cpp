// Weather report files and the station layer: file names for the weather
// time, the record layouts, bounded reads, the METAR age rule, the border,
// the registration with its hover texts, and the export drawing.
#include "tests/weather/wettertest.h"
#include "platform/bytecursor.h"
#include "weather/wetterebene.h"

#include <QDateTime>
#include <cmath>

using namespace wettertest;

namespace {
// Full SYNOP with a 333 section after section 1, so texts that stop before section 3 can be told
// apart from the whole report.
const QByteArray Synop1 =
    "01124 10147 41460 72508 10032 20011 30120 40180 57012 60001 70260 83530 333 10045 20012 81530=";
// Short SYNOP whose hover text is the report itself, because it already ends with "=" and has no
// 333 section.
const QByteArray Synop2 = "01124 10148 41460 72508 10032 20011=";
const QByteArray Metar1 = "METAR EDDH 071220Z 25008KT 9999 FEW030 08/03 Q1018 NOSIG=";
// SPECI at the same time slot as Metar1; the drawing test expects its circle in red where a METAR
// is blue.
const QByteArray Speci1 = "SPECI EDDH 071235Z 25018G30KT 3000 TSRA BKN010CB 08/06 Q1016=";
// Base name of the SYNOP pair for the fixture's weather time 20240307 1245, as the file name test
// derives it.
const QString SynopName = "Synop_202403071230";
} // namespace

// Each row gives date, time as hhmm and the expected yyyymmddhhmm text; most land on the preceding
// half hour (1245 gives 1230, 1219 gives 1200, 2359 gives 2330), and the rows at 1220 and 1221 fix
// that edge as listed.
TEST(Wetterdateien, SynopTimeText)
{
    struct Fall { int32_t datum, zeit; const char* text; } faelle[] = {
        {20240307, 1245, "202403071230"}, {20240307, 1215, "202403071200"}, {20240307, 1219, "202403071200"},
        {20240307, 1220, "202403071220"}, {20240307, 1221, "202403071230"}, {20240307, 1230, "202403071230"},
        {20241231, 2359, "202412312330"}, {20000101, 0, "200001010000"},
    };
    for (const Fall& f : faelle) {
        EXPECT_EQ(weather::synopZeittext(f.datum, f.zeit), f.text) << f.zeit;
    }
    // The file name is "Synop_" plus the same time text plus the extension passed in.
    EXPECT_EQ(weather::synopDateiname(20240307, 1245, ".wet"), "Synop_202403071230.wet");
}

TEST(Wetterdateien, IndexRecordLayout)
{
    // Coordinates are stored as whole millionths of a degree, so 54123456 reads back as 54.123456
    // through breiteGrad.
    const TWetterIndexSatz s{54123456, -12000001};
    const QByteArray b = weather::indexSatzBytes(s);
    ASSERT_EQ(b.size(), 8);
    // The eight expected bytes fix the on-disk layout of the two fields, so a change in width or
    // byte order fails here first.
    EXPECT_EQ(b, QByteArray::fromHex("c0db3903" "ffe448ff"));
    platform::ByteCursor c(b);
    // Reading through a ByteCursor must give the same record that was written.
    EXPECT_EQ(weather::leseIndexSatz(c), s);
    EXPECT_DOUBLE_EQ(s.breiteGrad(), 54.123456);
    EXPECT_DOUBLE_EQ(s.laengeGrad(), -12.000001);
}

TEST_F(Wetterkarte, BoundedRecordReads)
{
    // Two index records and a trailing fragment; one and a half reports.
    schreibe("t.idx", weather::indexSatzBytes({1, 2}) + weather::indexSatzBytes({3, 4}) + QByteArray(5, '\x7f'));
    // One full 160-byte report record followed by 80 bytes, half of a second record.
    schreibe("t.wet", weather::berichtSatz(Synop2, 160) + QByteArray(80, 'x'));
    QFile idx(weather::wetterdatei("t.idx"));
    ASSERT_TRUE(idx.open(QIODevice::ReadOnly));
    TWetterIndexSatz s;
    int n = 0;
    // Sequential reads stop at the 5-byte fragment, so exactly two whole records count.
    while (weather::leseNaechstenIndexSatz(idx, s))
        ++n;
    EXPECT_EQ(n, 2);
    // After the failed third read, s still holds the last record that was read in full.
    EXPECT_EQ(s, (TWetterIndexSatz{3, 4}));
    EXPECT_TRUE(weather::leseIndexSatzAn(idx, 1, s));
    // Index 2 would start at byte 16, where only the fragment lies, so the read by number fails.
    EXPECT_FALSE(weather::leseIndexSatzAn(idx, 2, s));
    EXPECT_FALSE(weather::leseIndexSatzAn(idx, -1, s));

    QFile wet(weather::wetterdatei("t.wet"));
    ASSERT_TRUE(wet.open(QIODevice::ReadOnly));
    QByteArray satz;
    EXPECT_TRUE(weather::leseSatzAn(wet, 0, 160, satz));
    EXPECT_EQ(weather::berichtText(satz, 160), Synop2);
    satz = "unchanged";
    // Record 1 needs bytes 160 to 319, but the file ends at 240, so the read fails.
    EXPECT_FALSE(weather::leseSatzAn(wet, 1, 160, satz)); // only 80 bytes there
    // A failed read leaves the output buffer untouched.
    EXPECT_EQ(satz, "unchanged");
    // A record number this large overflows when multiplied by the record size; the read must still
    // just return false.
    EXPECT_FALSE(weather::leseSatzAn(wet, int64_t(1) << 60, 160, satz));
}

TEST(Wetterdateien, ReportAndHoverTexts)
{
    // METAR: up to and including "="; empty without one; only 127 characters.
    EXPECT_EQ(weather::metarText(weather::berichtSatz(Metar1 + " junk", 128)), Metar1);
    // Without any "=" the METAR text is empty, not the raw record.
    EXPECT_EQ(weather::metarText(weather::berichtSatz("METAR EDDH 071220Z", 128)), "");
    // Here the first "=" is the 128th character, past the limit, so nothing is returned.
    EXPECT_EQ(weather::metarText(QByteArray(127, 'A') + "="), "");
    // With 126 characters the first "=" is the 127th and is kept, and the second one is dropped.
    EXPECT_EQ(weather::metarText(QByteArray(126, 'A') + "=="), QByteArray(126, 'A') + "=");

    // SYNOP: sections 0 to 2 closed by "=".
    struct Fall { QByteArray satz, hinweis; } faelle[] = {
        {Synop1, "01124 10147 41460 72508 10032 20011 30120 40180 57012 60001 70260 83530="},
        {Synop2, Synop2},
        {"01124 10148 41460 72508 10032", ""},
        {"01124 10148 41460 72508 333 10045", "01124 10148 41460 72508="},
        {"01124 10148 41460 72508= 333 10045", "01124 10148 41460 72508="},
    };
    for (const Fall& f : faelle) {
        // Each case goes through a 160-byte record first, as the reports are stored on disk.
        EXPECT_EQ(weather::synopHinweis(weather::berichtSatz(f.satz, 160)), f.hinweis) << f.satz.constData();
    }
}

TEST_F(Wetterkarte, MetarAgeRule)
{
    schreibe("Metar.wet", weather::berichtSatz(Metar1, 128));
    const QString p = weather::wetterdatei("Metar.wet");
    const QDateTime jetzt = QDateTime::currentDateTime();
    QFile f(p);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    // Qt sets file times only on an open file, hence the ReadWrite open; 59 minutes old counts as
    // current.
    ASSERT_TRUE(f.setFileTime(jetzt.addSecs(-59 * 60), QFileDevice::FileModificationTime));
    f.close();
    EXPECT_TRUE(weather::metarAktuell(p, jetzt));
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    // 61 minutes old is stale.
    ASSERT_TRUE(f.setFileTime(jetzt.addSecs(-61 * 60), QFileDevice::FileModificationTime));
    f.close();
    EXPECT_FALSE(weather::metarAktuell(p, jetzt));
    // A missing file is never current.
    EXPECT_FALSE(weather::metarAktuell(weather::wetterdatei("fehlt.wet"), jetzt));
}

TEST_F(Wetterkarte, StationsDrawnAndRegistered)
{
    // Three SYNOP stations of which only the third is on the map; a METAR
    // station and a SPECI on the map.
    const auto [lat, lon] = position(300, 200);
    const auto [lat2, lon2] = position(100, 100);
    const auto [lat3, lon3] = position(400, 300);
    // Of the three SYNOP records, only the third (index 2) lies on the map; the first two are far
    // off it.
    schreibePaar(SynopName, 160, {{10, 100, Synop2}, {-40, -100, Synop2}, {lat, lon, Synop1}});
    schreibePaar("Metar", 128, {{lat2, lon2, Metar1}, {lat3, lon3, Speci1}});
    // A SYNOP file pair of another time is not read.
    schreibePaar("Synop_202403071200", 160, {{lat3, lon3, Synop2}});

    // Draws into bild through the canvas and fills the object registry.
    zeichnewetter(*c);

    const QPoint p = pixel(lat, lon);
    // Row 0 is already there after leeren; METAR stations are registered before the SYNOP station.
    ASSERT_EQ(Objektregister.PositListBox.size(), 4); // line 0 + 2 METAR + 1 SYNOP
    EXPECT_EQ(Objektregister.PositListBox[1], TObjektregister::zeileObjekt('X', 0));
    EXPECT_EQ(Objektregister.PositListBox[2], TObjektregister::zeileObjekt('X', 1));
    // A SYNOP row stores the record number in its file (2), not a running count.
    EXPECT_EQ(Objektregister.PositListBox[3], TObjektregister::zeileObjekt('W', 2));
    EXPECT_EQ(Objektregister.HintListBox[1], QString::fromLatin1(Metar1));
    // The SYNOP hover text stops before section 3 and is closed with "=".
    EXPECT_EQ(Objektregister.HintListBox[3],
              "01124 10147 41460 72508 10032 20011 30120 40180 57012 60001 70260 83530=");
    // Hit squares: 11 x 11 for SYNOP, 7 x 7 for METAR.
    EXPECT_EQ(Objektregister.zelle(p.x() + 5, p.y() - 5), 3);
    EXPECT_EQ(Objektregister.zelle(p.x() + 6, p.y()), 0);
    const QPoint m = pixel(lat2, lon2);
    // The METAR square reaches 3 pixels from its centre; 4 is outside.
    EXPECT_EQ(Objektregister.zelle(m.x() - 3, m.y() + 3), 1);
    EXPECT_EQ(Objektregister.zelle(m.x() - 4, m.y()), 0);
    // The circles: METAR blue, SPECI red, SYNOP station blue.
    EXPECT_EQ(c->pixel(m.x(), m.y() - 5), Farben.FarbeBlau);
    const QPoint s = pixel(lat3, lon3);
    EXPECT_EQ(c->pixel(s.x(), s.y() - 5), Farben.FarbeRot);
    EXPECT_EQ(c->pixel(p.x(), p.y() - 5), Farben.FarbeBlau);
}

TEST_F(Wetterkarte, StaleOrMissingMetarFileDrawsNoCircles)
{
    const auto [lat, lon] = position(300, 200);
    schreibePaar("Metar", 128, {{lat, lon, Metar1}});
    QFile f(weather::wetterdatei("Metar.wet"));
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    // One minute past the 60-minute limit, so the whole METAR layer is skipped.
    ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-61 * 60), QFileDevice::FileModificationTime));
    f.close();
    zeichnewetter(*c);
    // Only row 0 is left: nothing was registered.
    EXPECT_EQ(Objektregister.PositListBox.size(), 1);
    // No SYNOP files for the weather time either: nothing at all.
    EXPECT_EQ(bild.pixel(300, 195) & 0xffffff, 0xffffffu);
}

TEST_F(Wetterkarte, BorderRule)
{
    // x = 5 and x = KartenXMax - 5 are outside, x = 6 inside; likewise y.
    EXPECT_FALSE(weather::imRand(5, 100));
    EXPECT_TRUE(weather::imRand(6, 100));
    EXPECT_FALSE(weather::imRand(634, 100));
    EXPECT_TRUE(weather::imRand(633, 100));
    EXPECT_FALSE(weather::imRand(100, 5));
    EXPECT_FALSE(weather::imRand(100, 474));

    std::vector<Bericht> b;
    for (int x : {5, 6, 634}) {
        const auto [lat, lon] = position(x, 240);
        // The round trip must give back the same x, or the border cases would test the wrong
        // pixels.
        ASSERT_EQ(pixel(lat, lon).x(), x);
        b.push_back({lat, lon, Synop2});
    }
    schreibePaar(SynopName, 160, b);
    zeichnewetter(*c);
    // Only the station at x = 6 is registered, under its record number 1.
    ASSERT_EQ(Objektregister.PositListBox.size(), 2);
    EXPECT_EQ(Objektregister.PositListBox[1], TObjektregister::zeileObjekt('W', 1));
}

TEST_F(Wetterkarte, ShortReportFileAndExportDrawing)
{
    const auto [lat, lon] = position(300, 200);
    const auto [lat2, lon2] = position(200, 200);
    // The second index record has no report record: not drawn.
    schreibe(SynopName + ".idx", weather::indexSatzBytes({int32_t(std::lround(lat * 1e6)), int32_t(std::lround(lon * 1e6))}) +
                                     weather::indexSatzBytes({int32_t(std::lround(lat2 * 1e6)), int32_t(std::lround(lon2 * 1e6))}));
    // 100 bytes are less than a second 160-byte record, so index record 1 has no report.
    schreibe(SynopName + ".wet", weather::berichtSatz(Synop2, 160) + QByteArray(100, '1'));
    zeichnewetter(*c);
    EXPECT_EQ(Objektregister.PositListBox.size(), 2);
    const QPoint q = pixel(lat2, lon2);
    // No circle was drawn at the second station.
    EXPECT_EQ(c->pixel(q.x(), q.y() - 5), platform::clWhite);

    // The export drawing shows the station but registers nothing.
    Objektregister.leeren();
    bild.fill(Qt::white);
    // Export mode 2 draws the stations but leaves the registry at its single row.
    Karte.Exportmodus = 2;
    zeichnewetter(*c);
    EXPECT_EQ(Objektregister.PositListBox.size(), 1);
    const QPoint p = pixel(lat, lon);
    EXPECT_EQ(c->pixel(p.x(), p.y() - 5), Farben.FarbeBlau);
}
