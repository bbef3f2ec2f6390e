// GPX import and position logs into the working files.
#include "projekttest.h"

#include "platform/datumzeit.h"
#include "platform/zahlen.h"
#include "project/begleitgpx.h"
#include "project/importgpx.h"

#include <QListWidget>
#include <cmath>

namespace {

using project::leseObjektDatei;
using project::leseTrackDatei;

// gpx writes a test file through datei; arten reduces a track file to its record types, so whole
// sequences can be compared at once.
struct GpxTest : ProjektTest {
    QString gpx(const QString& name, const QByteArray& inhalt) { return datei(name, inhalt); }
    static std::vector<int> arten(const std::vector<TTrackSatz>& s)
    {
        std::vector<int> a;
        for (const auto& x : s)
            a.push_back(x.Art);
        return a;
    }
};

TEST(GpxZeit, FixedFieldsZoneAndInvalidTexts)
{
    // The encoded reference instant: each valid text below must decode to it, and each invalid one
    // to 0.
    const double t = platform::encodeDateTime(2021, 6, 30, 14, 5, 9);
    struct Fall {
        const char* text;
        double erwartet;
    };
    const Fall faelle[] = {
        {"2021-06-30T14:05:09Z", t},
        {"2021:06:30 14:05:09", t},                        // EXIF form
        {"2021-06-30T14:05:09.873Z", t},                   // fraction ignored
        {"2021-06-30T16:05:09+02:00", t},                  // zone offset back to UTC
        {"2021-06-30T13:35:09.5-00:30", t},
        {"2021-06-30T14:05:09", t},                        // no zone: as written
        {"1901-12-13T20:45:52.2073437Z", platform::encodeDateTime(1901, 12, 13, 20, 45, 52)},
        {"2021-13-30T14:05:09Z", 0},                       // month 13
        {"2021-06-30T14:05:60Z", 0},                       // second 60
        {"2021-02-30T14:05:09Z", 0},
        {"", 0},
        {"2021-06-30", 0},
    };
    // For the negative offset the zone is added back: 13:35:09 plus 30 minutes is 14:05:09.
    for (const Fall& f : faelle)
        EXPECT_NEAR(parsegpxzeit(f.text), f.erwartet, 1e-9) << f.text;
}

TEST(GpxZahl, LongestNumberAtTheStart)
{
    const std::pair<const char*, double> faelle[] = {
        {"12.5", 12.5},   {"  12.5</ele>", 12.5}, {"-0.114380", -0.11438}, {"1e3x", 1000}, {"1e", 1},
        {"1e+", 1},       {"abc", 0},             {"", 0},                 {"-", 0},       {".5", 0.5},
        {"54,5", 54},     {"1.5.6", 1.5},         {"1e999", 0},            {"+7 ", 7},
    };
    // zahlVorn takes the longest prefix that forms a number. An exponent without digits is dropped
    // ("1e" and "1e+" give 1), a comma or a second dot ends the number ("54,5" gives 54, "1.5.6"
    // gives 1.5), and an overflowing "1e999" gives 0 rather than infinity.
    for (const auto& [text, wert] : faelle)
        EXPECT_DOUBLE_EQ(project::zahlVorn(text), wert) << text;
}

TEST_F(GpxTest, TrackPointsTimesCoursesSegmentsAndTexts)
{
    // The points are self-closing, elevation only, attributes reversed and in single quotes,
    // course and speed as elements, course in a description, a course with a minus sign, and a
    // point in a second segment.
    const QString p = gpx("t.gpx", R"(<?xml version="1.0"?>
<gpx version="1.0"><time>2020-01-01T00:00:00Z</time>
<trk><name>Ein Track mit einem sehr langen Namen von 40</name><cmt>c</cmt>
<trkseg>
<trkpt lat="54.1" lon="10.2"/>
<trkpt lat="54.2" lon="10.3"><ele>12.5</ele></trkpt>
<trkpt
   lon="10.4"
   lat='54.3'><ele>3</ele><time>2021-06-30T14:05:09Z</time><course>90</course><speed>2.0</speed></trkpt>
<trkpt lat="54.4" lon="10.5"><desc>course=90.0 speed=2.0</desc><name>Punktname</name></trkpt>
<trkpt lat="54.5" lon="10.6"><desc>course=-10</desc></trkpt>
</trkseg><trkseg><trkpt lat="-1.5" lon="-2.5"><time>2021-06-30T14:05:10Z</time></trkpt></trkseg>
<desc>Beschreibung</desc>
</trk></gpx>)");
    importgpx(p);
    const auto t = leseTrackDatei(dat(project::TrackDat));
    // Record types: 1 a point, 2 a time record after a point with a time, course or speed, 9 a
    // segment end, 3, 4 and 5 the track's name, comment and description, 0 the end.
    EXPECT_EQ(arten(t), (std::vector<int>{1, 1, 1, 2, 1, 2, 1, 2, 9, 1, 2, 9, 3, 4, 5, 0}));
    ASSERT_EQ(t.size(), 16u);
    EXPECT_EQ(t[0].breite(), 54.1);
    EXPECT_EQ(t[0].hoehe(), -20000.0) << "self-closing point";
    EXPECT_EQ(t[1].hoehe(), 12.5) << "elevation only: no time record";
    EXPECT_EQ(t[2].breite(), 54.3) << "attributes in any order, either quote";
    EXPECT_EQ(t[2].laenge(), 10.4);
    EXPECT_NEAR(t[3].zeit(), platform::encodeDateTime(2021, 6, 30, 14, 5, 9), 1e-9);
    // Course is given in degrees and stored in radians: 90 gives π/2.
    EXPECT_NEAR(t[3].kurs(), M_PI / 2, 1e-12);
    // Speed 2.0 m/s times 1.944 gives 3.888 knots.
    EXPECT_NEAR(t[3].geschw(), 3.888, 1e-12);
    EXPECT_EQ(t[5].zeit(), 0.0);
    EXPECT_NEAR(t[5].kurs(), M_PI / 2, 1e-12) << "course= in a description";
    EXPECT_NEAR(t[5].geschw(), 3.888, 1e-12);
    EXPECT_NEAR(t[7].kurs(), 10 * M_PI / 180, 1e-12) << "the minus sign is not taken";
    EXPECT_EQ(t[9].breite(), -1.5);
    EXPECT_EQ(t[12].Text, QByteArray("Ein Track mit einem sehr la")) << "cut to 27, a point's name is not the track's";
    EXPECT_EQ(t[13].Text, QByteArray("c"));
    EXPECT_EQ(t[14].Text, QByteArray("Beschreibung"));
    EXPECT_FALSE(QFile::exists(dat(project::RouteDat))) << "an empty Route.dat is deleted";
}

TEST_F(GpxTest, RoutesKeepTheirOwnNames)
{
    // The route name comes before its points, yet its text record 3 follows them; point names such
    // as #001 give no record.
    const QString p = gpx("r.gpx", R"(<gpx><rte><name>Heimweg</name>
<rtept lat="1" lon="2"><name>#001</name><ele>7</ele></rtept>
<rtept lat="3" lon="4"/>
</rte><rte><rtept lat="5" lon="6"><name>#003</name></rtept></rte></gpx>)");
    importgpx(p);
    const auto r = leseTrackDatei(dat(project::RouteDat));
    // The first route gives points, name and end; the second, without a name, gives only a point
    // and an end.
    EXPECT_EQ(arten(r), (std::vector<int>{1, 1, 3, 0, 1, 0}));
    ASSERT_EQ(r.size(), 6u);
    EXPECT_EQ(r[0].hoehe(), 7.0);
    EXPECT_EQ(r[1].hoehe(), -20000.0);
    EXPECT_EQ(r[2].Text, QByteArray("Heimweg"));
    EXPECT_FALSE(QFile::exists(dat(project::TrackDat)));
}

TEST_F(GpxTest, WaypointsGoToTheFileOfTheirSymbol)
{
    // The picture is created so the photo link resolves to an existing file; the ampersand in its
    // name tests entity decoding.
    datei("Daten/bilder/a&b.jpg");
    const QString p = gpx("Daten/w.gpx", R"(<gpx version="1.1"><metadata><time>2019-01-01T00:00:00Z</time>
<link href="http://example.org"/></metadata>
<wpt lat="54.5" lon="10.25"><name>ohne Symbol</name></wpt>
<wpt lat="1" lon="1"><sym>Photo</sym><link href="bilder/a&amp;b.jpg"><text>x</text></link></wpt>
<wpt lat="2" lon="2"><sym>Pin</sym><cmt>A</cmt><desc>B</desc><ele>5</ele></wpt>
<wpt lat="3" lon="3"><sym>Tafel</sym><desc>B</desc><link href="./a.jpg"/></wpt>
<wpt lat="4" lon="4"><sym>Video</sym><time>2021-06-30T14:05:09Z</time><link href="www.example.org/x"/></wpt>
<wpt lat="5" lon="5"><sym>Flag, Blue</sym></wpt>
<wpt lat="6" lon="6"><sym>Medical Facility</sym><cmt>A</cmt></wpt>
<wpt lon="7" lat="8"><name>)" + QByteArray(80, 'n') + R"(</name><sym>Info</sym></wpt>
</gpx>)");
    // The symbol chooses the file: none, Pin, "Flag, Blue" and "Medical Facility" go to Poi, Photo
    // to Foto, Tafel and Info to Info, and Video to Video.
    importgpx(p);
    const QString ordner = tmp.path() + "/Daten/";
    const auto poi = leseObjektDatei(dat(project::PoiDat));
    const auto foto = leseObjektDatei(dat(project::FotoDat));
    const auto info = leseObjektDatei(dat(project::InfoDat));
    const auto video = leseObjektDatei(dat(project::VideoDat));
    ASSERT_EQ(poi.size(), 4u);
    ASSERT_EQ(foto.size(), 1u);
    ASSERT_EQ(info.size(), 2u);
    ASSERT_EQ(video.size(), 1u);
    // record numbers count within each file
    for (std::size_t i = 0; i < poi.size(); ++i)
        EXPECT_EQ(poi[i].Nummer, int(i));
    // The Info file counts from 0 of its own, not on from Poi.
    EXPECT_EQ(info[1].Nummer, 1);
    EXPECT_EQ(poi[0].Name, QByteArray("ohne Symbol"));
    EXPECT_EQ(poi[0].Art, 1);
    EXPECT_EQ(poi[0].MaxNenner, 1000000);
    EXPECT_EQ(poi[0].Hoehe, -20000.0);
    EXPECT_EQ(poi[0].Zeit, 0.0) << "a time read before the waypoint is not its time";
    EXPECT_EQ(poi[0].Datei, QByteArray()) << "a link read before the waypoint is not its link";
    // Comment and description are joined with a dash. With only a description the text starts with
    // the dash; with only a comment, no dash is added.
    EXPECT_EQ(poi[1].Text, QByteArray("A-B"));
    EXPECT_EQ(poi[1].Hoehe, 5.0);
    EXPECT_EQ(poi[2].Breite, 5.0) << "device symbols are points of interest";
    EXPECT_EQ(poi[3].Text, QByteArray("A"));
    EXPECT_EQ(foto[0].Art, 2);
    EXPECT_EQ(foto[0].Datei, (ordner + "bilder/a&b.jpg").toUtf8()) << "entities in a link are decoded";
    EXPECT_EQ(info[0].Text, QByteArray("-B"));
    // A relative link is resolved against the folder of the GPX file, with "./" dropped.
    EXPECT_EQ(info[0].Datei, (ordner + "a.jpg").toUtf8());
    // An 80-byte name is cut to 63 bytes.
    EXPECT_EQ(info[1].Name, QByteArray(63, 'n'));
    EXPECT_EQ(info[1].Breite, 8.0);
    EXPECT_EQ(info[1].Laenge, 7.0);
    EXPECT_EQ(video[0].Art, 3);
    EXPECT_EQ(video[0].Datei, QByteArray("http://www.example.org/x"));
    EXPECT_NEAR(video[0].Zeit, platform::encodeDateTime(2021, 6, 30, 14, 5, 9), 1e-9);
    EXPECT_FALSE(QFile::exists(dat(project::TrackDat)));
    EXPECT_FALSE(QFile::exists(dat(project::RouteDat)));

    // a second file continues the record numbers
    importgpx(gpx("w2.gpx", "<gpx><wpt lat=\"9\" lon=\"9\"></wpt></gpx>"));
    const auto poi2 = leseObjektDatei(dat(project::PoiDat));
    ASSERT_EQ(poi2.size(), 5u);
    // Numbering continues from the records already in Poi.dat, not from 0.
    EXPECT_EQ(poi2[4].Nummer, 4);
}

// Positions that cannot exist (a latitude beyond ±90°, a longitude beyond
// ±180°, a number no double holds, no latitude or no longitude at all) are
// left out, as waypoint, as track point with its time and as route point,
// open or self-closing, and the import names their number; the limits
// themselves are positions. A photo's or video's companion file with such a
// waypoint gives no position.
TEST_F(GpxTest, PositionsThatCannotExistAreLeftOutAndCounted)
{
    struct Fall {
        const char* lat; // nullptr: no such attribute
        const char* lon;
        bool moeglich;
    };
    const Fall faelle[] = {
        {"95", "10", false},     {"54", "200", false},          {"54", "181", false},
        {"-90.0000001", "10", false}, {"1e308", "10", false},   {"1e400", "10", false},
        {"54", "-1e400", false}, {"54", "180.0000001", false},  {nullptr, "10", false},
        {"54", nullptr, false},  {nullptr, nullptr, false},     {"90", "180", true},
        {"", "10", false},       {"54", " ", false},            {"NaN", "nan", false},
        {"-90", "-180", true},   {"1e-400", "-179.9999999", true},
    };
    QStringList meldungen;
    project::meldungsfunktion() = [&meldungen](const QString& m) { meldungen << m; };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(std::string(f.lat ? f.lat : "-") + " " + (f.lon ? f.lon : "-"));
        leereDatenordner();
        meldungen.clear();
        // x="1" keeps an attribute in the tag even when lat and lon are both absent, so every case
        // is written in the same tag form.
        QByteArray lage = "x=\"1\"";
        if (f.lat)
            lage += " lat=\"" + QByteArray(f.lat) + "\"";
        if (f.lon)
            lage += " lon=\"" + QByteArray(f.lon) + "\"";

        // A good waypoint with a time comes first. The companion data take the later waypoint only
        // when its position can exist; otherwise the first one's latitude and name remain.
        const QString begleit = gpx("begleit.gpx", "<gpx><wpt lat=\"54.5\" lon=\"10.5\"><time>2021-06-30T14:05:01Z</time>"
                                                   "<name>gut</name></wpt>\n<wpt " + lage + "><name>W</name></wpt>\n</gpx>\n");
        project::Begleitdaten d;
        ASSERT_TRUE(project::leseBegleitGpx(begleit, d));
        EXPECT_TRUE(d.wegpunkt);
        EXPECT_EQ(d.breite, f.moeglich ? platform::val(QByteArray(f.lat)) : 54.5);
        EXPECT_EQ(d.name, f.moeglich ? "W" : "gut");
        d = project::Begleitdaten();
        // On its own, an impossible waypoint leaves the companion data with no waypoint and no
        // name.
        ASSERT_TRUE(project::leseBegleitGpx(gpx("allein.gpx", "<gpx><wpt " + lage + "><name>W</name></wpt></gpx>"), d));
        EXPECT_EQ(d.wegpunkt, f.moeglich);
        EXPECT_EQ(d.name.isEmpty(), !f.moeglich);

        // The tested position appears five times: one waypoint, two track points (one with a time,
        // one self-closing) and two route points (one self-closing, one with an elevation).
        const QString p = gpx("lage.gpx", "<gpx>\n<wpt " + lage + "><name>W</name></wpt>\n"
                                          "<trk><name>T</name><trkseg>\n"
                                          "<trkpt lat=\"54.1\" lon=\"10.1\"><time>2021-06-30T14:05:01Z</time></trkpt>\n"
                                          "<trkpt " + lage + "><time>2021-06-30T14:05:02Z</time></trkpt>\n"
                                          "<trkpt " + lage + "/>\n"
                                          "<trkpt lat=\"54.2\" lon=\"10.2\"><time>2021-06-30T14:05:03Z</time></trkpt>\n"
                                          "</trkseg></trk>\n"
                                          "<rte><rtept " + lage + "/><rtept " + lage + "><ele>3</ele></rtept>"
                                          "<rtept lat=\"54.3\" lon=\"10.3\"/></rte>\n</gpx>\n");
        importgpx(p);
        const auto poi = leseObjektDatei(dat(project::PoiDat));
        const auto t = leseTrackDatei(dat(project::TrackDat));
        const auto r = leseTrackDatei(dat(project::RouteDat));
        const double b = platform::val(QByteArray(f.lat)), l = platform::val(QByteArray(f.lon));
        if (f.moeglich) {
            ASSERT_EQ(poi.size(), 1u);
            EXPECT_EQ(poi[0].Breite, b);
            EXPECT_EQ(poi[0].Laenge, l);
            // The tested points stand between the good ones. The self-closing track point gets no
            // time record, and the route point with only an elevation has none either.
            EXPECT_EQ(arten(t), (std::vector<int>{1, 2, 1, 2, 1, 1, 2, 9, 3, 0}));
            EXPECT_EQ(t[2].breite(), b);
            EXPECT_EQ(t[4].laenge(), l);
            EXPECT_EQ(arten(r), (std::vector<int>{1, 1, 1, 0}));
            EXPECT_EQ(r[1].breite(), b);
            EXPECT_TRUE(meldungen.isEmpty());
            continue;
        }
        EXPECT_TRUE(poi.empty());
        // the track keeps its good points with their own times
        ASSERT_EQ(arten(t), (std::vector<int>{1, 2, 1, 2, 9, 3, 0}));
        EXPECT_EQ(t[0].breite(), 54.1);
        EXPECT_EQ(t[2].breite(), 54.2);
        EXPECT_NEAR(t[3].zeit(), platform::encodeDateTime(2021, 6, 30, 14, 5, 3), 1e-9);
        // The route has no name, so only its good point and the end remain.
        ASSERT_EQ(arten(r), (std::vector<int>{1, 0}));
        EXPECT_EQ(r[0].breite(), 54.3);
        // One message counts all five points that were left out and names the file in native
        // separators.
        ASSERT_EQ(meldungen.size(), 1);
        EXPECT_EQ(meldungen[0], QString::fromUtf8("5 Punkte mit unmöglicher Position wurden nicht importiert "
                                                  "(Breite höchstens 90°, Länge höchstens 180°):\n") +
                                    QDir::toNativeSeparators(p));
    }
}

TEST_F(GpxTest, BrokenAndMissingFilesLeaveConsistentFiles)
{
    // an unclosed point is dropped by the next closing tag of another kind;
    // a file cut in the middle of a tag ends the reading, and the track
    // with it (the point cut off is left out)
    importgpx(gpx("kaputt.gpx", "<gpx><trk><trkseg><trkpt lat=\"1\" lon=\"2\"></trkseg><trkpt lat=\"3\" lon=\"4\"><ele>5"));
    // The unclosed point is dropped at </trkseg> and the segment end stays; the second point is
    // cut off with the file.
    EXPECT_EQ(arten(leseTrackDatei(dat(project::TrackDat))), (std::vector<int>{9, 0}));
    // A missing, an empty and a binary file each import nothing and leave Track.dat with its two
    // records.
    importgpx(tmp.filePath("gibt-es-nicht.gpx"));
    importgpx(gpx("leer.gpx", ""));
    importgpx(gpx("binaer.gpx", QByteArray("\0\xff<<>>\"/>", 10).repeated(50)));
    EXPECT_EQ(leseTrackDatei(dat(project::TrackDat)).size(), 2u);
    EXPECT_FALSE(QFile::exists(dat(project::RouteDat)));
}

// A recording cut off by a crash (no closing tags, the last point cut inside
// its position) followed by another recording: two tracks, never one line
// from the end of the first to the start of the second.
TEST_F(GpxTest, CutRecordingIsNotJoinedToTheNextTrack)
{
    const QByteArray kopf = "<?xml version=\"1.0\"?>\r\n<gpx version=\"1.1\">\r\n <trk>\r\n  <trkseg>\r\n";
    const QByteArray punkt1 = "   <trkpt lat=\"54.0\" lon=\"10.0\">\r\n    <time>2024-03-23T11:05:00Z</time>\r\n   </trkpt>\r\n";
    const QByteArray punkt2 = "   <trkpt lat=\"54.1\" lon=\"10.1\">\r\n   </trkpt>\r\n";
    const QByteArray fuss = "  </trkseg>\r\n </trk>\r\n</gpx>";
    // The first recording ends inside the longitude attribute of its third point.
    gpx("spuren/Tr1.gpx", kopf + punkt1 + punkt2 + "   <trkpt lat=\"54.2\" lo");
    gpx("spuren/Tr2.gpx", kopf + "   <trkpt lat=\"-20.0\" lon=\"-70.0\">\r\n   </trkpt>\r\n" + fuss);
    importgpx(tmp.filePath("spuren/Tr1.gpx"));
    importgpx(tmp.filePath("spuren/Tr2.gpx"));
    const auto t = leseTrackDatei(dat(project::TrackDat));
    // First recording: the point with a time (1, 2), the point without one (1), segment end and
    // end. The second recording starts its own track (1, 9, 0).
    EXPECT_EQ(arten(t), (std::vector<int>{1, 2, 1, 9, 0, 1, 9, 0}));
    for (const auto& satz : t) {
        if (satz.Art == 1) {
            EXPECT_NE(satz.laenge(), 0.0) << "no point of a position cut in half";
        }
    }
}

TEST_F(GpxTest, PositionLogBecomesOneOpenTrack)
{
    // columns: date 1-10, time 12-19, "> " 21-22, latitude 22-34, " / ",
    // longitude 38-50, course 52-56 and speed 58-62, or first an elevation
    // in 52-57 with "m " after it
    auto zeile = [](const char* zeit, const QByteArray& lat, const QByteArray& lon, const QByteArray& rest) {
        // Each line holds date, time, ">", latitude, " / ", longitude and then the rest: course
        // and speed, or an elevation first.
        return "30.06.2021 " + QByteArray(zeit) + " >" + lat + " / " + lon + " " + rest + "\r\n";
    };
    // The degree mark is one byte in most lines and two UTF-8 bytes in the fourth; S and W make
    // the values negative.
    const QByteArray log = zeile("14:05:09", " 54\xB0" "05.123' N", "010\xB0" "15.500' E", " 90.0   2.0") +
                           zeile("14:05:19", " 54\xB0" "05.200' N", "010\xB0" "15.600' E", "  12.5m 180.0  10.0 km/h") +
                           zeile("14:05:29", " 00\xB0" "00.000' N", "000\xB0" "00.000' E", " 90.0   2.0") +
                           "Kopfzeile ohne Position\r\n" +
                           zeile("14:05:39", " 54\xC2\xB0" "06.000' S", "010\xC2\xB0" "15.000' W", " 45.0   3.0 m/s") +
                           // positions that cannot exist: left out and counted
                           zeile("14:05:49", " 95\xB0" "00.000' N", "010\xB0" "15.000' E", " 90.0   2.0") +
                           zeile("14:05:59", " 54\xB0" "00.000' N", "185\xB0" "00.000' E", " 90.0   2.0");
    QStringList meldungen;
    project::meldungsfunktion() = [&meldungen](const QString& m) { meldungen << m; };
    const QString p = gpx("fahrt.txt", log);
    importgpx(p);
    const auto t = leseTrackDatei(dat(project::TrackDat));
    // Three points remain, from lines one, two and four. The 0/0 line and the header line are
    // dropped without being counted, while the two impossible positions are counted in the
    // message.
    EXPECT_EQ(arten(t), (std::vector<int>{1, 2, 1, 2, 1, 2})) << "no segment end, no end record";
    EXPECT_EQ(meldungen, QStringList(QString::fromUtf8("2 Punkte mit unmöglicher Position wurden nicht importiert "
                                                       "(Breite höchstens 90°, Länge höchstens 180°):\n") +
                                     QDir::toNativeSeparators(p)));
    ASSERT_EQ(t.size(), 6u);
    // Degrees and minutes: 54° 05.123' gives 54 + 5.123/60.
    EXPECT_NEAR(t[0].breite(), 54 + 5.123 / 60, 1e-12);
    EXPECT_NEAR(t[0].laenge(), 10 + 15.5 / 60, 1e-12);
    EXPECT_EQ(t[0].hoehe(), -20000.0);
    EXPECT_NEAR(t[1].zeit(), platform::encodeDateTime(2021, 6, 30, 14, 5, 9), 1e-9);
    EXPECT_NEAR(t[1].kurs(), M_PI / 2, 1e-12);
    EXPECT_NEAR(t[1].geschw(), 2.0, 1e-12);
    EXPECT_EQ(t[2].hoehe(), 12.5);
    EXPECT_NEAR(t[3].kurs(), M_PI, 1e-12);
    // 10 km/h times 0.54 gives 5.4 knots.
    EXPECT_NEAR(t[3].geschw(), 5.4, 1e-12) << "km/h to knots";
    EXPECT_NEAR(t[4].breite(), -(54 + 6.0 / 60), 1e-12) << "a log saved as UTF-8";
    EXPECT_NEAR(t[4].laenge(), -(10 + 15.0 / 60), 1e-12);
    EXPECT_NEAR(t[5].geschw(), 3.0 * 1.944, 1e-12) << "m/s to knots";
}

TEST_F(GpxTest, FolderImportRunsInDescendingNameOrder)
{
    gpx("ordner/b.gpx", "<gpx><wpt lat=\"2\" lon=\"0\"></wpt></gpx>");
    const QString a = gpx("ordner/A.gpx", "<gpx><wpt lat=\"1\" lon=\"0\"></wpt></gpx>");
    gpx("ordner/c.GPX", "<gpx><wpt lat=\"3\" lon=\"0\"></wpt></gpx>");
    gpx("ordner/d.txt", "30.06.2021 14:05:09 > 54\xB0" "05.123' N / 010\xB0" "15.500' E  90.0   2.0\r\n");
    // Given one file, the whole folder is imported, .gpx and .GPX alike; d.txt is not taken, since
    // no track appears.
    EXPECT_TRUE(importgpxordner(a));
    const auto poi = leseObjektDatei(dat(project::PoiDat));
    ASSERT_EQ(poi.size(), 3u);
    // Descending name order puts c before b before A, so the waypoints arrive as 3, 2, 1.
    EXPECT_EQ(poi[0].Breite, 3.0);
    EXPECT_EQ(poi[1].Breite, 2.0);
    EXPECT_EQ(poi[2].Breite, 1.0);
    EXPECT_FALSE(QFile::exists(dat(project::TrackDat)));
    // A folder with no GPX file gives false.
    EXPECT_FALSE(importgpxordner(datei("leer/x.txt")));
}


TEST_F(GpxTest, FilesBeyondTheImportLimitAreRefusedWithAMessage)
{
    // Sparse files of 3 GB (nothing is written but their length): reading
    // one would hold the window for half a minute.
    auto gross = [this](const QString& name) {
        // Each file starts with "<gpx>" and is then stretched to 3 GiB by resize.
        const QString p = datei(name, "<gpx>");
        QFile f(p);
        EXPECT_TRUE(f.open(QIODevice::ReadWrite) && f.resize(3LL << 30));
        return p;
    };
    const QString g = gross("gross.gpx");
    const QString k = gross("gross.kml");
    const QString l = gross("gross.txt");
    gpx("klein.gpx", "<gpx><trk><trkseg><trkpt lat=\"54\" lon=\"10\"/><trkpt lat=\"55\" lon=\"11\"/>"
                     "</trkseg></trk></gpx>");
    // The project lists the three large files, one of them a .txt under a Gpx entry, and then the
    // small one.
    Einst.Projekt = datei("p.txt", "Gpx1=gross.gpx\r\nKml1=gross.kml\r\nGpx1=gross.txt\r\nGpx1=klein.gpx\r\n");
    QStringList meldungen;
    project::meldungsfunktion() = [&meldungen](const QString& m) { meldungen << m; };
    form->loaddaten();
    // One message for each large file; the small file adds none.
    ASSERT_EQ(meldungen.size(), 3) << meldungen.join('|').toStdString();
    for (const QString& p : {g, k, l})
        EXPECT_EQ(meldungen.filter(QDir::toNativeSeparators(p)).size(), 1) << p.toStdString();
    EXPECT_TRUE(meldungen[0].contains(QString::fromUtf8("zu groß"))) << meldungen[0].toStdString();
    // The first message states the size limit of 256 MB.
    EXPECT_TRUE(meldungen[0].contains("256 MB")) << meldungen[0].toStdString();
    // the small file is imported as before, nothing of the large ones
    EXPECT_EQ(leseTrackDatei(dat("Track.dat")).size(), 4u); // two points, their segment end and the end
    EXPECT_FALSE(QFileInfo::exists(dat("Poi.dat")));
}

} // namespace

TEST_F(GpxTest, EntitiesAreResolvedOnceWhereTextsEnterTheWorkingFiles)
{
    // As the editors write them: "&" "<" ">" escaped once; a CDATA text stays as it is.
    const QString p = gpx("e.gpx", "<gpx version=\"1.1\">\n<wpt lat=\"54.5\" lon=\"10.25\">\n"
                                   "<name>Kiel &amp; &lt;F\xC3\xB6rde&gt;</name>\n"
                                   "<desc>&amp;amp; bleibt &amp;</desc>\n</wpt>\n"
                                   "<rte>\n<name>R &amp; S</name>\n<cmt><![CDATA[a &amp; b]]></cmt>\n"
                                   "<rtept lat=\"1\" lon=\"2\">\n</rtept>\n</rte>\n</gpx>\n");
    importgpx(p);
    const auto poi = leseObjektDatei(dat(project::PoiDat));
    ASSERT_EQ(poi.size(), 1u);
    EXPECT_EQ(poi[0].Name, "Kiel & <F\xC3\xB6rde>");
    // The description keeps the "&amp;" left over after one decoding step.
    EXPECT_TRUE(poi[0].Text.contains("&amp; bleibt &")) << poi[0].Text.toStdString();
    const auto r = leseTrackDatei(dat(project::RouteDat));
    QList<QByteArray> texte;
    for (const TTrackSatz& s : r)
        if (s.istText())
            texte << s.Text;
    EXPECT_TRUE(texte.contains("R & S"));
    // A CDATA text enters unchanged, with its entities as written.
    EXPECT_TRUE(texte.contains("a &amp; b"));
}
