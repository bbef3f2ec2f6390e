// Positions, courses and speeds that cannot exist, sent through every reader
// of such values: GPX (waypoint, route point, track point), the companion
// file of a photo or video, KML (point, line string, gx:Track), the picture's
// EXIF block, the position sources (RMC, GGA, VTG, the man-overboard line),
// the position log, the simulator's replay, the world files of the program
// and of PelagorGerfa, and the GPX reading of the editors. Each bad value is left out, never taken as 0
// or as a number near it, and counted where the import counts.
#include "importtest.h"

#include "app/positionkopie.h"
#include "coords/geostring.h"
#include "editors/gpxtext.h"
#include "gerfa/weltdatei.h"
#include "mapview/schiffzustand.h"
#include "navigation/navtexte.h"
#include "navigation/nmeaparser.h"
#include "navigation/simulator.h"
#include "platform/lagepruefung.h"
#include "project/begleitgpx.h"
#include "project/exif.h"
#include "project/importgpx.h"
#include "project/importkml.h"
#include "project/meldung.h"
#include "project/weltdatei.h"

#include <QImage>
#include <QtEndian>
#include <array>
#include <cmath>
#include <optional>

namespace {

using project::leseObjektDatei;
using project::leseTrackDatei;

// One bad position in the notation of each kind of reader; nullptr where
// a notation cannot write it (EXIF holds no "nan").
struct Lage {
    const char* was;
    const char* lat;      // decimal degrees: GPX, KML, world files, replay
    const char* lon;
    const char* nmeaLat;  // ddmm.mmm with N, dddmm.mmm with E
    const char* nmeaLon;
    const char* maskeLat; // the mask layout of the man-overboard line and the position log (13 characters)
    const char* maskeLon;
    std::optional<std::array<int32_t, 6>> exifLat, exifLon; // degrees, minutes, seconds as rationals
    bool weltEcke = false; // a corner a world file may give all the same: a longitude past the date line
};

using R = std::array<int32_t, 6>;
constexpr R Gut54{54, 1, 0, 1, 0, 1};
constexpr R Gut8{8, 1, 0, 1, 0, 1};

const Lage Lagen[] = {
    {"NaN/nan", "NaN", "nan", "NaN", "nan", " na\xB0" "n0.000' N", "010\xB0" "00.000' E", {}, {}},
    {"inf/-inf", "inf", "-inf", "inf", "inf", " 54\xB0" "00.000' N", "inf\xB0" "00.000' E", {}, {}},
    {"nan latitude", "nan", "10", "nan", "01000.000", nullptr, nullptr, {}, {}},
    {"hexadecimal longitude", "54", "0x1p3", "5400.000", "0x1p3", nullptr, nullptr, {}, {}},
    {"beyond a double", "1e400", "10", "1e400", "01000.000", nullptr, nullptr, {}, {}},
    {"95 N 200 E", "95", "200", "9500.000", "20000.000", " 95\xB0" "00.000' N", "200\xB0" "00.000' E",
     R{95, 1, 0, 1, 0, 1}, R{200, 1, 0, 1, 0, 1}},
    {"longitude 181", "54", "181", "5400.000", "18100.000", " 54\xB0" "00.000' N", "181\xB0" "00.000' E", Gut54,
     R{181, 1, 0, 1, 0, 1}, true},
    {"minutes 75", nullptr, nullptr, "5075.000", "00800.000", " 50\xB0" "75.000' N", "008\xB0" "00.000' E",
     R{50, 1, 75, 1, 0, 1}, Gut8},
    {"longitude minutes above 60", nullptr, nullptr, "5400.000", "00860.001", " 54\xB0" "00.000' N",
     "008\xB0" "60.001' E", Gut54, R{8, 1, 60001, 1000, 0, 1}},
    {"seconds above 60", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, R{54, 1, 0, 1, 6001, 100}, Gut8},
    {"negative minutes", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, R{54, 1, -5, 1, 0, 1}, Gut8},
};

QByteArray nmeaSatz(const QByteArray& koerper)
{
    uint8_t x = 0;
    for (char c : koerper)
        x ^= uint8_t(c);
    return "$" + koerper + "*" + QByteArray::number(x, 16).toUpper().rightJustified(2, '0');
}

// The man-overboard line and the position log line: latitude text from
// column 22, longitude text from 38, course in 52-56, speed in 58-62.
QByteArray mobZeile(const QByteArray& lat, const QByteArray& lon, const QByteArray& kurs = " 90.0",
                    const QByteArray& geschw = "  2.0")
{
    return "30.06.2021 14:05:09 >" + lat + " / " + lon + " " + kurs.rightJustified(5, ' ') + " " +
           geschw.rightJustified(5, ' ') + "kn";
}

// A JPEG whose EXIF block holds a GPS position (little-endian TIFF) and an
// image direction.
QByteArray exifJpeg(const R& lat, const R& lon, R richtung = {90, 1, 0, 0, 0, 0})
{
    QByteArray t("II*\0", 4);
    auto u16 = [&t](uint16_t v) {
        uint8_t b[2];
        qToLittleEndian(v, b);
        t.append(reinterpret_cast<const char*>(b), 2);
    };
    auto u32 = [&t](uint32_t v) {
        uint8_t b[4];
        qToLittleEndian(v, b);
        t.append(reinterpret_cast<const char*>(b), 4);
    };
    auto eintrag = [&](uint16_t tag, uint16_t typ, uint32_t n, uint32_t wert) { u16(tag), u16(typ), u32(n), u32(wert); };
    u32(8);
    // IFD0 at 8: one entry (GPS pointer) = 2 + 12 + 4 -> GPS directory at 26
    u16(1);
    eintrag(34853, 4, 1, 26);
    u32(0);
    // GPS at 26: 5 entries = 2 + 60 + 4 -> values from 92
    u16(5);
    eintrag(1, 2, 2, 'N');
    eintrag(2, 5, 3, 92);
    eintrag(3, 2, 2, 'E');
    eintrag(4, 5, 3, 116);
    eintrag(17, 5, 1, 140);
    u32(0);
    for (int32_t v : lat) u32(uint32_t(v));
    for (int32_t v : lon) u32(uint32_t(v));
    u32(uint32_t(richtung[0])), u32(uint32_t(richtung[1]));
    QByteArray b("\xFF\xD8\xFF\xE1", 4);
    const int laenge = int(t.size()) + 8;
    b += char(laenge >> 8), b += char(laenge & 0xff);
    b += QByteArray("Exif\0\0", 6) + t + QByteArray("\xFF\xD9", 2);
    return b;
}

std::vector<int> arten(const std::vector<TTrackSatz>& s)
{
    std::vector<int> a;
    for (const auto& x : s)
        a.push_back(x.Art);
    return a;
}

struct UnmoeglicheWerte : ImportTest {
    QStringList meldungen;
    void SetUp() override
    {
        ImportTest::SetUp();
        project::meldungsfunktion() = [this](const QString& m) { meldungen << m; };
    }
    void TearDown() override
    {
        project::meldungsfunktion() = project::meldungsfenster;
        ImportTest::TearDown();
    }
    // The one message of an import that left out `n` points of `pfad`.
    QStringList gezaehlt(int n, const QString& pfad)
    {
        return {QString::fromUtf8(n == 1 ? "%1 Punkt mit unmöglicher Position wurde nicht importiert "
                                           "(Breite höchstens 90°, Länge höchstens 180°):\n%2"
                                         : "%1 Punkte mit unmöglicher Position wurden nicht importiert "
                                           "(Breite höchstens 90°, Länge höchstens 180°):\n%2")
                    .arg(n)
                    .arg(QDir::toNativeSeparators(pfad))};
    }
    static void schiffZurueck()
    {
        Schiff.Hochwertsh = 12.5;
        Schiff.Rechtswertsh = 34.5;
        Schiff.SchiffKurs = 1;
        Schiff.SchiffGeschw = 7;
        Schiff.NeuePosition = false;
    }
};

TEST_F(UnmoeglicheWerte, PositionsThatCannotExistAreLeftOutByEveryReader)
{
    for (const Lage& f : Lagen) {
        SCOPED_TRACE(f.was);
        if (f.lat) {
            const QByteArray lat = f.lat, lon = f.lon;
            const QByteArray lage = "lat=\"" + lat + "\" lon=\"" + lon + "\"";

            // GPX: waypoint, route point, track point; the good points stay
            leereDatenordner();
            meldungen.clear();
            const QString gpx = datei("lage.gpx", "<gpx>\n<wpt " + lage + "><name>W</name></wpt>\n"
                                                  "<rte><rtept " + lage + "/><rtept lat=\"54.3\" lon=\"10.3\"/></rte>\n"
                                                  "<trk><trkseg>\n<trkpt " + lage + "><time>2021-06-30T14:05:01Z</time></trkpt>\n"
                                                  "<trkpt lat=\"54.2\" lon=\"10.2\"/>\n</trkseg></trk>\n</gpx>\n");
            importgpx(gpx);
            EXPECT_TRUE(leseObjektDatei(dat(project::PoiDat)).empty()) << "GPX waypoint";
            const auto r = leseTrackDatei(dat(project::RouteDat));
            EXPECT_EQ(arten(r), (std::vector<int>{1, 0})) << "GPX route point";
            EXPECT_TRUE(!r.empty() && r[0].breite() == 54.3);
            const auto t = leseTrackDatei(dat(project::TrackDat));
            EXPECT_EQ(arten(t), (std::vector<int>{1, 9, 0})) << "GPX track point";
            EXPECT_TRUE(!t.empty() && t[0].breite() == 54.2);
            EXPECT_EQ(meldungen, gezaehlt(3, gpx));

            // the GPX reading of the waypoint and route editors
            bool moeglich = true;
            double elat = 1, elon = 1;
            editors::leseLatLon("<wpt " + lage + ">", elat, elon, &moeglich);
            EXPECT_FALSE(moeglich) << "editors";

            // the companion file of a photo or video
            project::Begleitdaten b;
            EXPECT_TRUE(project::leseBegleitGpx(datei("foto.gpx", "<gpx><wpt " + lage + "><name>F</name></wpt></gpx>"), b));
            EXPECT_FALSE(b.wegpunkt) << "companion GPX";

            // KML: point, line string, gx:Track
            leereDatenordner();
            meldungen.clear();
            const QByteArray tupel = lon + "," + lat + ",0";
            const QString kml = datei(
                "lage.kml", "<kml xmlns:gx=\"http://www.google.com/kml/ext/2.2\"><Document>\n"
                            "<Placemark><name>P</name><Point><coordinates>" + tupel + "</coordinates></Point></Placemark>\n"
                            "<Placemark><name>L</name><LineString><coordinates>" + tupel +
                            " 10.3,54.3,0</coordinates></LineString></Placemark>\n"
                            "<Placemark><name>T</name><gx:Track><when>2021-06-30T14:05:01Z</when>"
                            "<when>2021-06-30T14:05:02Z</when><gx:coord>" + lon + " " + lat + " 0</gx:coord>"
                            "<gx:coord>10.2 54.2 0</gx:coord></gx:Track></Placemark>\n</Document></kml>\n");
            importkml(kml);
            EXPECT_TRUE(leseObjektDatei(dat(project::PoiDat)).empty()) << "KML point";
            const auto kr = leseTrackDatei(dat(project::RouteDat));
            EXPECT_EQ(arten(kr), (std::vector<int>{1, 3, 0})) << "KML line string";
            EXPECT_TRUE(!kr.empty() && kr[0].breite() == 54.3);
            const auto kt = leseTrackDatei(dat(project::TrackDat));
            EXPECT_EQ(arten(kt), (std::vector<int>{1, 2, 3, 0})) << "KML gx:Track";
            EXPECT_TRUE(!kt.empty() && kt[0].breite() == 54.2) << "no track point at 0°/0°";
            EXPECT_EQ(meldungen, gezaehlt(3, kml));

            // the simulator's replay: a file of only such a point is refused
            navigation::GpxAbspieler abspieler;
            QString fehler;
            EXPECT_FALSE(abspieler.oeffne(datei("replay.gpx", "<trkpt " + lage + ">\n</trkpt>\n"), &fehler))
                << "replay";

            // world files of the program and of PelagorGerfa: the corner (one
            // past the date line is a world file's all the same)
            const QString bild = tmp.filePath("karte.png");
            QImage(4, 4, QImage::Format_RGB32).save(bild);
            const QByteArray welt = "0.001\n0\n0\n-0.001\n" + lon + "\n" + lat + "\n";
            datei("karte.pgw", welt);
            double xs = 0, ys = 0, lon0 = 0, lat0 = 0;
            EXPECT_EQ(readworldfile(bild, xs, ys, lon0, lat0), f.weltEcke ? 3 : 0) << "world file";
            gerfa::WeltWerte w;
            EXPECT_EQ(gerfa::leseWeltdateiText(welt, w) && gerfa::rahmenInFeldern(gerfa::rahmenAus(w, 4, 4)),
                      f.weltEcke)
                << "PelagorGerfa's world file";
        }
        if (f.nmeaLat) {
            // RMC and GGA: no fix, the ship stays where it was
            for (const QByteArray& koerper :
                 {"GPRMC,120000,A," + QByteArray(f.nmeaLat) + ",N," + f.nmeaLon + ",E,5.0,90.0,230324,,",
                  "GPGGA,120000," + QByteArray(f.nmeaLat) + ",N," + f.nmeaLon + ",E,1,08,0.9,5.0,M,46.9,M,,"}) {
                schiffZurueck();
                navigation::parsezeile(nmeaSatz(koerper));
                EXPECT_FALSE(Schiff.NeuePosition) << koerper.constData();
                EXPECT_EQ(Schiff.Hochwertsh, 12.5) << koerper.constData();
                EXPECT_EQ(Schiff.Rechtswertsh, 34.5) << koerper.constData();
            }
        }
        if (f.maskeLat) {
            const QByteArray zeile = mobZeile(f.maskeLat, f.maskeLon);
            // the man-overboard line as a position source
            schiffZurueck();
            EXPECT_EQ(navigation::parsezeile(zeile), navigation::Zeilenart::Mob);
            EXPECT_FALSE(Schiff.NeuePosition) << "man-overboard line " << zeile.constData();
            EXPECT_EQ(Schiff.Hochwertsh, 12.5);
            // the position log: left out and counted, the good line stays
            leereDatenordner();
            meldungen.clear();
            const QString log = datei("fahrt.txt", mobZeile(" 54\xB0" "05.000' N", "010\xB0" "15.000' E") + "\r\n" +
                                                   zeile + "\r\n");
            importgpx(log);
            EXPECT_EQ(arten(leseTrackDatei(dat(project::TrackDat))), (std::vector<int>{1, 2})) << "position log";
            EXPECT_EQ(meldungen, gezaehlt(1, log));
        }
        if (f.exifLat) {
            project::TExifDaten d;
            ASSERT_TRUE(project::leseExif(exifJpeg(*f.exifLat, *f.exifLon), d));
            EXPECT_FALSE(d.position()) << "EXIF";
        }
    }
    // the same readers take the limits and ordinary values
    meldungen.clear();
    const QString gpx = datei("gut.gpx", "<gpx><wpt lat=\" 90 \" lon=\"-180\"/><wpt lat=\"-54.5\" lon=\"1e-3\"/></gpx>");
    leereDatenordner();
    importgpx(gpx);
    EXPECT_EQ(leseObjektDatei(dat(project::PoiDat)).size(), 2u);
    project::TExifDaten d;
    ASSERT_TRUE(project::leseExif(exifJpeg(R{54, 1, 5999, 100, 5999, 100}, R{180, 1, 0, 1, 0, 1}), d));
    EXPECT_TRUE(d.position());
    EXPECT_NEAR(d.breite, 54 + 59.99 / 60 + 59.99 / 3600, 1e-12);
    schiffZurueck();
    navigation::parsezeile(nmeaSatz("GPRMC,120000,A,5059.999,N,17959.999,W,5.0,90.0,230324,,"));
    EXPECT_TRUE(Schiff.NeuePosition);
    EXPECT_NEAR(Schiff.Hochwertsh, 50 + 59.999 / 60, 1e-9);
    EXPECT_TRUE(meldungen.isEmpty());
}

// Minutes and seconds of 60 are the edge that writers round to: exiftool
// writes 54.05° as 54° 2' 60", gpsd 49° as 4860.000, and the program's own
// mask layout (makebreite, in the man-overboard line and so in the position
// log) 60.000 minutes just below a whole degree. Every reader takes them as
// the position they mean; above 60 stays refused (the table above).
TEST_F(UnmoeglicheWerte, ValuesWritersRoundToAreReadByEveryReader)
{
    struct Rand {
        const char* was;
        const char* nmeaLat; // ddmm.mmm N, dddmm.mmm E
        const char* nmeaLon;
        std::optional<R> exifLat, exifLon;
        double lat, lon;
    };
    const Rand raender[] = {
        {"gpsd: 49 degrees as 4860.000", "4860.000", "00800.000", {}, {}, 49, 8},
        {"longitude minutes 60", "5400.000", "00860.000", Gut54, R{8, 1, 60, 1, 0, 1}, 54, 9},
        {"exiftool: 54.05 as 54 2 60", nullptr, nullptr, R{54, 1, 2, 1, 60, 1}, R{12, 1, 0, 1, 0, 1}, 54.05, 12},
        {"minutes and seconds 60 at the limits", "8960.000", "17960.000", R{89, 1, 59, 1, 60, 1},
         R{179, 1, 60, 1, 0, 1}, 90, 180},
    };
    for (const Rand& f : raender) {
        SCOPED_TRACE(f.was);
        if (f.nmeaLat) {
            for (const QByteArray& koerper :
                 {"GPRMC,120000,A," + QByteArray(f.nmeaLat) + ",N," + f.nmeaLon + ",E,5.0,90.0,230324,,",
                  "GPGGA,120000," + QByteArray(f.nmeaLat) + ",N," + f.nmeaLon + ",E,1,08,0.9,5.0,M,46.9,M,,"}) {
                schiffZurueck();
                navigation::parsezeile(nmeaSatz(koerper));
                EXPECT_TRUE(Schiff.NeuePosition) << koerper.constData();
                EXPECT_NEAR(Schiff.Hochwertsh, f.lat, 1e-9) << koerper.constData();
                EXPECT_NEAR(Schiff.Rechtswertsh, f.lon, 1e-9) << koerper.constData();
            }
        }
        if (f.exifLat) {
            project::TExifDaten d;
            ASSERT_TRUE(project::leseExif(exifJpeg(*f.exifLat, *f.exifLon), d));
            EXPECT_TRUE(d.position()) << "EXIF";
            EXPECT_NEAR(d.breite, f.lat, 1e-9);
            EXPECT_NEAR(d.laenge, f.lon, 1e-9);
        }
    }

    // The program's own man-overboard line, for positions whose mask text
    // has minutes of 60.000: read back as a position source and from a
    // position log, at the position it was written for.
    const std::pair<double, double> lagen[] = {{54.999995, 8.999995}, {-12.999993, -179.999995}, {0.999995, 99.999995}};
    for (const auto& [lat, lon] : lagen) {
        SCOPED_TRACE(std::to_string(lat) + " " + std::to_string(lon));
        ASSERT_TRUE(makebreite(lat).contains("60.000")) << makebreite(lat).constData();
        ASSERT_TRUE(makelaenge(lon).contains("60.000")) << makelaenge(lon).constData();
        schiffZurueck();
        Schiff.Hochwertsh = lat;
        Schiff.Rechtswertsh = lon;
        Schiff.GpsJahr = 2021, Schiff.GpsMonat = 6, Schiff.GpsTag = 30;
        Schiff.GpsStunde = 14, Schiff.GpsMinute = 5, Schiff.GpsSekunde = 9;
        const QByteArray zeile = app::mobzeile();
        schiffZurueck();
        EXPECT_EQ(navigation::parsezeile(zeile), navigation::Zeilenart::Mob);
        EXPECT_TRUE(Schiff.NeuePosition) << "man-overboard line " << zeile.constData();
        EXPECT_NEAR(Schiff.Hochwertsh, lat, 1e-5);
        EXPECT_NEAR(Schiff.Rechtswertsh, lon, 1e-5);

        leereDatenordner();
        meldungen.clear();
        importgpx(datei("fahrt.txt", zeile + "\r\n"));
        const auto t = leseTrackDatei(dat(project::TrackDat));
        EXPECT_EQ(arten(t), (std::vector<int>{1, 2})) << "position log " << zeile.constData();
        if (!t.empty()) {
            EXPECT_NEAR(t[0].breite(), lat, 1e-5);
            EXPECT_NEAR(t[0].laenge(), lon, 1e-5);
        }
        EXPECT_TRUE(meldungen.isEmpty()) << meldungen.join('\n').toStdString();
    }
}

// Courses and speeds: a value that is no finite decimal number, a course
// outside 0 to 360° or a speed below 0 or above 1,000 kn is left out (0):
// the panels never show "Inf" or "Nan", the recording never writes them.
TEST_F(UnmoeglicheWerte, CoursesAndSpeedsThatCannotBeAreLeftOutByEveryReader)
{
    const char* const werte[] = {"1e308", "nan", "NaN", "inf", "-inf", "0x1p3", "-5", "1e400", "2000"};
    for (const char* wert : werte) {
        SCOPED_TRACE(wert);
        const QByteArray v = wert;
        auto anzeigbar = [] {
            const QString k = navigation::kursText(Schiff.SchiffKurs), g = navigation::geschwText(Schiff.SchiffGeschw);
            return !k.contains("Inf", Qt::CaseInsensitive) && !k.contains("Nan", Qt::CaseInsensitive) &&
                   !g.contains("Inf", Qt::CaseInsensitive) && !g.contains("Nan", Qt::CaseInsensitive);
        };
        // RMC, VTG and the man-overboard line: the position is taken, course and speed are 0
        for (const QByteArray& zeile :
             {nmeaSatz("GPRMC,120000,A,5400.000,N,00800.000,E," + v + "," + v + ",230324,,"),
              nmeaSatz("GPRMC,120000,A,5400.000,N,00800.000,E,5.0," + v + ",230324,,"),
              nmeaSatz("GPVTG," + v + ",T,,M,5.0,N,9.3,K"), nmeaSatz("GPVTG,90.0,T,,M," + v + ",N,,K"),
              mobZeile(" 54\xB0" "00.000' N", "008\xB0" "00.000' E", v.left(5), v.left(5))}) {
            schiffZurueck();
            navigation::parsezeile(zeile);
            EXPECT_TRUE(std::isfinite(Schiff.SchiffKurs) && Schiff.SchiffKurs >= 0 && Schiff.SchiffKurs <= 2 * M_PI)
                << zeile.constData() << " course " << Schiff.SchiffKurs;
            EXPECT_TRUE(platform::geschwMoeglich(Schiff.SchiffGeschw)) << zeile.constData() << " speed " << Schiff.SchiffGeschw;
            EXPECT_TRUE(anzeigbar()) << zeile.constData();
        }
        schiffZurueck();
        navigation::parsezeile(nmeaSatz("GPRMC,120000,A,5400.000,N,00800.000,E," + v + ",90.0,230324,,"));
        EXPECT_TRUE(Schiff.NeuePosition) << "the fix stays";
        EXPECT_EQ(Schiff.SchiffGeschw, 0.0);

        // GPX course and speed elements: the point and its time stay
        leereDatenordner();
        importgpx(datei("kurs.gpx", "<gpx><trk><trkseg><trkpt lat=\"54\" lon=\"8\"><time>2021-06-30T14:05:01Z</time>"
                                    "<course>" + v + "</course><speed>" + v + "</speed></trkpt>"
                                    "<trkpt lat=\"54\" lon=\"8\"><time>2021-06-30T14:05:02Z</time>"
                                    "<desc>course=" + v + " speed=" + v + "</desc></trkpt></trkseg></trk></gpx>"));
        const auto t = leseTrackDatei(dat(project::TrackDat));
        ASSERT_EQ(arten(t), (std::vector<int>{1, 2, 1, 2, 9, 0})) << "GPX";
        EXPECT_EQ(t[1].kurs(), 0.0) << "GPX course";
        EXPECT_EQ(t[1].geschw(), 0.0) << "GPX speed";
        // (the course= of a description takes digits and points only: "-5" is 5°)
        EXPECT_TRUE(t[3].kurs() >= 0 && t[3].kurs() <= 2 * M_PI) << "GPX description course " << t[3].kurs();
        EXPECT_TRUE(platform::geschwMoeglich(t[3].geschw())) << "GPX description speed " << t[3].geschw();

        // the position log
        leereDatenordner();
        importgpx(datei("fahrt.txt", mobZeile(" 54\xB0" "00.000' N", "008\xB0" "00.000' E", v.left(5), v.left(5)) + "\r\n"));
        const auto l = leseTrackDatei(dat(project::TrackDat));
        ASSERT_EQ(arten(l), (std::vector<int>{1, 2})) << "position log";
        EXPECT_TRUE(std::isfinite(l[1].kurs()) && l[1].kurs() >= 0 && l[1].kurs() <= 2 * M_PI) << l[1].kurs();
        EXPECT_TRUE(platform::geschwMoeglich(l[1].geschw())) << l[1].geschw();

        // the simulator's replay: the point without its course
        navigation::GpxAbspieler abspieler;
        ASSERT_TRUE(abspieler.oeffne(datei("replay.gpx", "<trkpt lat=\"54\" lon=\"8\">\n<desc>course=" + v +
                                                             " speed=1.0</desc>\n</trkpt>\n"),
                                     nullptr));
        navigation::GpxAbspieler::Punkt p;
        ASSERT_EQ(abspieler.naechster(p), navigation::GpxAbspieler::Ergebnis::Punkt);
        EXPECT_FALSE(p.mitKurs) << "replay course " << p.kursGrad;
    }
    // the photo's image direction
    for (int32_t richtung : {361, -5}) {
        project::TExifDaten d;
        ASSERT_TRUE(project::leseExif(exifJpeg(Gut54, Gut8, {richtung, 1, 0, 0, 0, 0}), d));
        EXPECT_TRUE(d.position());
        EXPECT_EQ(d.richtung, 0.0) << richtung;
    }
    EXPECT_TRUE(meldungen.isEmpty()) << "a course or speed left out is no point left out";
}

} // namespace
