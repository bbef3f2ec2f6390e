// KML placemarks into Poi.dat, Route.dat and Track.dat.
#include "importtest.h"

#include "platform/zahlen.h"
#include "project/importkml.h"
#include "project/meldung.h"
#include "tests/common/testutil.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QDirIterator>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <algorithm>
#include <array>

namespace {

struct Kml : ImportTest {
    QString kml(const QByteArray& inhalt) { return datei("t.kml", inhalt); }
    static std::vector<TObjektSatz> poi() { return project::leseObjektDatei(dat(project::PoiDat)); }
    static std::vector<TTrackSatz> route() { return project::leseTrackDatei(dat(project::RouteDat)); }
    static std::vector<TTrackSatz> track() { return project::leseTrackDatei(dat(project::TrackDat)); }
    static void vorhanden(const char* name, int saetze, int groesse)
    {
        QFile f(dat(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(saetze * groesse, '\0'));
    }
    // day-fraction date-time of an ISO 8601 UTC text
    static double tageszeit(const QString& iso)
    {
        return QDateTime::fromString(iso, Qt::ISODate).toMSecsSinceEpoch() / 86400000.0 + 25569.0;
    }
};

TEST_F(Kml, PointPlacemarksBecomePointsOfInterest)
{
    vorhanden(project::PoiDat, 2, TObjektSatz::Groesse); // an earlier import
    kml("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<kml>\r\n<Document>\r\n"
        "<name>Dokument</name>\r\n"
        // before any coordinate: no position, not written
        "<Placemark>\r\n<name>ohne</name>\r\n<Point>\r\n</Point>\r\n</Placemark>\r\n"
        "  <Placemark>\r\n"
        "    <name>Hafen</name>\r\n"
        "    <description>Gute Liegepl\xc3\xa4tze &amp; Strom</description>\r\n"
        "    <Point>\r\n      <coordinates>\r\n        8.5,54.0,3\r\n      </coordinates>\r\n    </Point>\r\n"
        "  </Placemark>\r\n"
        // the common one-line form, without altitude
        "\t<Placemark>\n\t\t<name>Tonne</name>\n\t\t<Point>\n"
        "\t\t\t<coordinates>8.25,54.125</coordinates>\n\t\t</Point>\n\t</Placemark>\n"
        // attributes on the start tag
        "<Placemark id=\"p\">\n<name>mit id</name>\n<Point>\n<coordinates>1,2,3</coordinates>\n</Point>\n</Placemark>\n"
        // without coordinates: the last position, no altitude
        "<Placemark>\n<Point>\n</Point>\n</Placemark>\n"
        // a CDATA description and a name with entities
        "<Placemark>\n<name>Br\xc3\xbc" "cke &lt;A&gt;</name>\n<description><![CDATA[<b>fest</b>]]></description>\n"
        "<Point>\n<coordinates>9,53</coordinates>\n</Point>\n</Placemark>\n"
        "</Document>\n</kml>\n");
    importkml(tmp.filePath("t.kml"));
    const auto p = poi();
    ASSERT_EQ(p.size(), 7u);
    struct Erwartet {
        QByteArray text;
        double lat, lon, ele;
    };
    const Erwartet e[] = {
        {"Hafen-Gute Liegepl\xc3\xa4tze & Strom", 54.0, 8.5, 3},
        {"Tonne", 54.125, 8.25, 0},
        {"mit id", 2, 1, 3},
        {"", 2, 1, -20000},
        {"Br\xc3\xbc" "cke <A>-<b>fest</b>", 53, 9, 0},
    };
    // Every point is named "Punkt"; the placemark's name (with "-" and the
    // description) is its text.
    for (int i = 0; i < 5; ++i) {
        const TObjektSatz& s = p[std::size_t(i) + 2];
        EXPECT_EQ(s.Nummer, i + 2);
        EXPECT_EQ(s.Art, 1);
        EXPECT_EQ(s.MaxNenner, 1000000);
        EXPECT_EQ(s.MinNenner, 0);
        EXPECT_EQ(s.Name, "Punkt");
        EXPECT_EQ(s.Text, e[i].text);
        EXPECT_EQ(s.Breite, e[i].lat);
        EXPECT_EQ(s.Laenge, e[i].lon);
        EXPECT_EQ(s.Hoehe, e[i].ele);
        EXPECT_EQ(s.Nord, 0);
        EXPECT_EQ(s.Ost, 0);
        EXPECT_EQ(s.Zeit, 0);
        EXPECT_TRUE(s.Datei.isEmpty());
    }
    EXPECT_FALSE(QFile::exists(dat(project::RouteDat)));
    EXPECT_FALSE(QFile::exists(dat(project::TrackDat)));
}

TEST_F(Kml, LineStringsAndTracks)
{
    vorhanden(project::RouteDat, 1, TTrackSatz::Groesse);
    const QByteArray name40(40, 'N');
    QByteArray text = "<kml>\n<Placemark>\n<name>" + name40 + "</name>\n<description>Beschreibung</description>\n"
                      "<LineString>\n<tessellate>1</tessellate>\n<coordinates>\n"
                      "8.0,54.0,1\n8.1,54.1,2\n \t8.2,54.2,3 \n8.3,54.3\n8.4,54.4,5 9.9,59.9,9\n"
                      "</coordinates>\n</LineString>\n</Placemark>\n"
                      "<Placemark>\n<name>Spur</name>\n<gx:Track>\n";
    for (int i = 0; i < 10; ++i)
        text += "<when>2010-05-28T02:02:" + QByteArray::number(10 + i) + "Z</when>\n";
    for (int i = 0; i < 8; ++i)
        text += "<gx:coord>-122." + QByteArray::number(100 + i) + " 37." + QByteArray::number(300 + i) + " " +
                QByteArray::number(150 - i) + "</gx:coord>\n";
    text += "<gx:coord>-122.2 37.4</gx:coord>\n</gx:Track>\n</Placemark>\n</kml>\n";
    kml(text);
    importkml(tmp.filePath("t.kml"));

    // every tuple of a line, also two on one line
    const auto r = route();
    ASSERT_EQ(r.size(), 1u + 6 + 3);
    const double erwartet[6][3] = {{54.0, 8.0, 1}, {54.1, 8.1, 2}, {54.2, 8.2, 3},
                                   {54.3, 8.3, 0}, {54.4, 8.4, 5}, {59.9, 9.9, 9}};
    for (int i = 0; i < 6; ++i) {
        const TTrackSatz& s = r[std::size_t(i) + 1];
        EXPECT_EQ(s.Art, TTrackSatz::Punkt);
        EXPECT_EQ(s.breite(), erwartet[i][0]) << i;
        EXPECT_EQ(s.laenge(), erwartet[i][1]) << i;
        EXPECT_EQ(s.hoehe(), erwartet[i][2]) << i;
    }
    EXPECT_EQ(r[7].Art, TTrackSatz::Name);
    EXPECT_EQ(r[7].Text, name40.left(27));
    EXPECT_EQ(r[8].Art, TTrackSatz::Kommentar);
    EXPECT_EQ(r[8].Text, "Beschreibung");
    EXPECT_EQ(r[9].Art, TTrackSatz::Ende);

    const auto t = track();
    ASSERT_EQ(t.size(), 9u * 2 + 2); // 9 coordinates, 10 times
    for (int i = 0; i < 9; ++i) {
        const TTrackSatz& pkt = t[std::size_t(2 * i)];
        const TTrackSatz& zeit = t[std::size_t(2 * i + 1)];
        ASSERT_EQ(pkt.Art, TTrackSatz::Punkt);
        ASSERT_EQ(zeit.Art, TTrackSatz::Zeitpunkt);
        EXPECT_NEAR(zeit.zeit(), tageszeit(QString("2010-05-28T02:02:%1Z").arg(10 + i)), 1e-9);
        EXPECT_EQ(zeit.kurs(), 0);
        EXPECT_EQ(zeit.geschw(), 0);
        if (i < 8) {
            EXPECT_NEAR(pkt.laenge(), -(122.1 + i / 1000.0), 1e-12) << i;
            EXPECT_NEAR(pkt.breite(), 37.3 + i / 1000.0, 1e-12) << i;
            EXPECT_EQ(pkt.hoehe(), 150 - i);
        }
    }
    EXPECT_EQ(t[16].laenge(), -122.2);
    EXPECT_EQ(t[16].breite(), 37.4);
    EXPECT_EQ(t[16].hoehe(), 0);
    EXPECT_EQ(t[18].Art, TTrackSatz::Name);
    EXPECT_EQ(t[18].Text, "Spur");
    EXPECT_EQ(t[19].Art, TTrackSatz::Ende);
    EXPECT_FALSE(QFile::exists(dat(project::PoiDat)));
}

TEST_F(Kml, BadInputWritesNothingAndKeepsEarlierRecords)
{
    QByteArray binaer(4096, '\0');
    for (int i = 0; i < binaer.size(); ++i)
        binaer[i] = char((i * 7919) % 256);
    const QByteArray faelle[] = {
        QByteArray(),
        binaer,
        // ends inside a placemark
        "<Placemark>\n<name>halb</name>\n<LineString>\n<coordinates>\n8,54,0\n8.1,54.1,0\n",
        // coordinates that are no numbers, a time that is none
        "<Placemark>\n<gx:Track>\n<when>gestern</when>\n<gx:coord>a b c</gx:coord>\n",
        // one endless line and a line of 100,000 characters
        QByteArray(300000, 'x'),
        "<Placemark>\n<LineString>\n<coordinates>\n" + QByteArray(100000, '9') + "\n</coordinates>\n",
        "<Placemark>\n<Point>\n<coordinates>\n,\n</coordinates>\n",
    };
    vorhanden(project::PoiDat, 1, TObjektSatz::Groesse);
    const QByteArray vorher = lies(dat(project::PoiDat));
    for (const QByteArray& f : faelle) {
        importkml(kml(f));
        EXPECT_EQ(lies(dat(project::PoiDat)), vorher);
        EXPECT_FALSE(QFile::exists(dat(project::RouteDat)));
        EXPECT_FALSE(QFile::exists(dat(project::TrackDat)));
    }
    importkml(tmp.filePath("fehlt.kml"));
    importkml(tmp.path()); // a folder
    EXPECT_EQ(lies(dat(project::PoiDat)), vorher);
    EXPECT_FALSE(QFile::exists(dat(project::RouteDat)));

    // with no earlier records nothing is left behind
    leereDatenordner();
    importkml(tmp.filePath("fehlt.kml"));
    EXPECT_TRUE(QDir(platform::ordner().Datenordner).entryList(QDir::Files).isEmpty());
}

// A KML written by a GPS program beside the GPX of the same trip: the line
// strings hold the track points, the point placemarks the waypoints.
TEST_F(Kml, SameTripAsItsGpx)
{
    REQUIRE_TESTDATA("gpx_kml/gpxpy/cerknicko-jezero.kml");
    const QString kml = testutil::testdata("gpx_kml/gpxpy/cerknicko-jezero.kml");
    const QByteArray gpx = lies(testutil::testdata("gpx_kml/gpxpy/cerknicko-jezero.gpx"));
    importkml(kml);

    const auto lesePunkte = [&](const char* element) {
        std::vector<std::pair<double, double>> v;
        QRegularExpression re(QString("<%1 lat=\"([-0-9.]+)\" lon=\"([-0-9.]+)\"").arg(element));
        for (auto it = re.globalMatch(QString::fromUtf8(gpx)); it.hasNext();) {
            const auto m = it.next();
            v.emplace_back(m.captured(1).toDouble(), m.captured(2).toDouble());
        }
        return v;
    };
    const auto trkpt = lesePunkte("trkpt");
    const auto wpt = lesePunkte("wpt");
    ASSERT_EQ(trkpt.size(), 296u);

    std::vector<TTrackSatz> punkte;
    int enden = 0;
    for (const TTrackSatz& s : route()) {
        if (s.Art == TTrackSatz::Punkt)
            punkte.push_back(s);
        enden += s.Art == TTrackSatz::Ende;
    }
    EXPECT_EQ(enden, 7);
    ASSERT_EQ(punkte.size(), trkpt.size());
    for (std::size_t i = 0; i < punkte.size(); ++i) {
        EXPECT_NEAR(punkte[i].breite(), trkpt[i].first, 6e-7) << i;
        EXPECT_NEAR(punkte[i].laenge(), trkpt[i].second, 6e-7) << i;
    }

    // every point placemark at its own position; the first ones are the waypoints
    const auto p = poi();
    const int punktzeilen = int(lies(kml).count("<Point>"));
    ASSERT_EQ(int(p.size()), punktzeilen);
    ASSERT_GE(p.size(), wpt.size());
    for (std::size_t i = 0; i < wpt.size(); ++i) {
        EXPECT_EQ(p[i].Nummer, int(i));
        EXPECT_NEAR(p[i].Breite, wpt[i].first, 6e-7) << i;
        EXPECT_NEAR(p[i].Laenge, wpt[i].second, 6e-7) << i;
    }
    EXPECT_EQ(p[0].Text, "001");
    EXPECT_FALSE(QFile::exists(dat(project::TrackDat)));
}

TEST_F(Kml, TrackAndPointAgainstTheirGeoJson)
{
    REQUIRE_TESTDATA("gpx_kml/togeojson/expected_geojson/gxtrack.kml.geojson");
    const auto erwartet = [&](const char* name) {
        return QJsonDocument::fromJson(lies(testutil::testdata(QString("gpx_kml/togeojson/expected_geojson/") + name)))
            .object()["features"]
            .toArray()[0]
            .toObject();
    };

    importkml(testutil::testdata("gpx_kml/togeojson/gxtrack.kml"));
    const QJsonObject spur = erwartet("gxtrack.kml.geojson");
    const QJsonArray koord = spur["geometry"].toObject()["coordinates"].toArray();
    const QJsonArray zeiten = spur["properties"].toObject()["coordinateProperties"].toObject()["times"].toArray();
    const auto t = track();
    ASSERT_EQ(t.size(), std::size_t(koord.size()) * 2 + 1);
    for (qsizetype i = 0; i < koord.size(); ++i) {
        const QJsonArray k = koord[i].toArray();
        EXPECT_NEAR(t[std::size_t(2 * i)].laenge(), k[0].toDouble(), 1e-9);
        EXPECT_NEAR(t[std::size_t(2 * i)].breite(), k[1].toDouble(), 1e-9);
        EXPECT_NEAR(t[std::size_t(2 * i)].hoehe(), k[2].toDouble(), 1e-6);
        EXPECT_NEAR(t[std::size_t(2 * i + 1)].zeit(), tageszeit(zeiten[i].toString()), 1e-9);
    }
    EXPECT_EQ(t.back().Art, TTrackSatz::Ende);

    importkml(testutil::testdata("gpx_kml/togeojson/point.kml"));
    const QJsonObject punkt = erwartet("point.kml.geojson");
    const QJsonArray k = punkt["geometry"].toObject()["coordinates"].toArray();
    const auto p = poi();
    ASSERT_EQ(p.size(), 1u);
    EXPECT_NEAR(p[0].Laenge, k[0].toDouble(), 1e-12);
    EXPECT_NEAR(p[0].Breite, k[1].toDouble(), 1e-12);
    EXPECT_EQ(p[0].Hoehe, k[2].toDouble());
    // the description runs over two lines: it is taken whole, its line break a blank
    EXPECT_EQ(p[0].Text, "Simple placemark-Attached to the ground. Intelligently places itself at the height of the "
                         "underlying terrain.");
}

// Line strings become routes and gx:Track / gx:MultiTrack become tracks: the
// points of each record file, in order, are the coordinates of the
// GeoJSON's lines (togeojson's reading of the same KML), and a track's times
// are its coordinates' times.
TEST_F(Kml, LinesAndMultiTracksAgainstTheirGeoJson)
{
    REQUIRE_TESTDATA("gpx_kml/togeojson/expected_geojson/linestring.kml.geojson");
    struct Fall {
        const char* kml;
        bool spur; // lines into Track.dat (with times), else Route.dat
    };
    for (const Fall& f : {Fall{"linestring.kml", false}, Fall{"gxmultitrack.kml", true}}) {
        SCOPED_TRACE(f.kml);
        QFile::remove(dat(project::RouteDat));
        QFile::remove(dat(project::TrackDat));
        QFile::remove(dat(project::PoiDat));
        importkml(testutil::testdata(QString("gpx_kml/togeojson/") + f.kml));
        const QJsonArray merkmale =
            QJsonDocument::fromJson(lies(testutil::testdata(QString("gpx_kml/togeojson/expected_geojson/") + f.kml +
                                                            ".geojson")))
                .object()["features"]
                .toArray();
        QJsonArray linien, zeiten, punkte; // every line's coordinates, its times, the single points
        for (const QJsonValue& m : merkmale) {
            const QJsonObject g = m.toObject()["geometry"].toObject();
            const QJsonArray z = m.toObject()["properties"].toObject()["coordinateProperties"].toObject()["times"].toArray();
            if (g["type"] == "Point")
                punkte.append(g["coordinates"]);
            else if (g["type"] == "LineString")
                linien.append(g["coordinates"]), zeiten.append(z);
            else
                for (qsizetype i = 0; i < g["geometries"].toArray().size(); ++i)
                    linien.append(g["geometries"].toArray()[i].toObject()["coordinates"]), zeiten.append(z[i]);
        }
        ASSERT_FALSE(linien.isEmpty());

        std::vector<std::array<double, 3>> erwartet;
        std::vector<double> erwarteteZeiten;
        for (qsizetype l = 0; l < linien.size(); ++l)
            for (qsizetype i = 0; i < linien[l].toArray().size(); ++i) {
                const QJsonArray k = linien[l].toArray()[i].toArray();
                erwartet.push_back({k[1].toDouble(), k[0].toDouble(), k[2].toDouble()});
                if (f.spur) // whole seconds
                    erwarteteZeiten.push_back(tageszeit(zeiten[l].toArray()[i].toString().left(19) + "Z"));
            }
        std::vector<TTrackSatz> punkt, zeit;
        for (const TTrackSatz& s : f.spur ? track() : route())
            (s.Art == TTrackSatz::Punkt ? punkt : zeit).push_back(s);
        ASSERT_EQ(punkt.size(), erwartet.size());
        for (std::size_t i = 0; i < punkt.size(); ++i) {
            EXPECT_NEAR(punkt[i].breite(), erwartet[i][0], 1e-9) << i;
            EXPECT_NEAR(punkt[i].laenge(), erwartet[i][1], 1e-9) << i;
            EXPECT_NEAR(punkt[i].hoehe(), erwartet[i][2], 1e-4) << i;
        }
        std::vector<double> gelesen;
        for (const TTrackSatz& s : zeit)
            if (s.Art == TTrackSatz::Zeitpunkt)
                gelesen.push_back(s.zeit());
        ASSERT_EQ(gelesen.size(), erwarteteZeiten.size());
        for (std::size_t i = 0; i < gelesen.size(); ++i)
            EXPECT_NEAR(gelesen[i], erwarteteZeiten[i], 1e-9) << i;
        EXPECT_FALSE(QFile::exists(dat(f.spur ? project::RouteDat : project::TrackDat)));
        if (f.spur) // the tracks of a multi-track are segments of one track
            EXPECT_EQ(std::count_if(zeit.begin(), zeit.end(), [](const TTrackSatz& s) { return s.Art == TTrackSatz::Segmentende; }),
                      linien.size() - 1);

        // the single points of the file are its points of interest
        const auto p = poi();
        ASSERT_EQ(p.size(), std::size_t(punkte.size()));
        for (std::size_t i = 0; i < p.size(); ++i) {
            EXPECT_NEAR(p[i].Breite, punkte[qsizetype(i)].toArray()[1].toDouble(), 1e-9);
            EXPECT_NEAR(p[i].Laenge, punkte[qsizetype(i)].toArray()[0].toDouble(), 1e-9);
        }
    }
}

// Placemark names, the points' texts, as the file holds them, in any
// encoding and namespace form; a file that breaks off keeps the placemarks
// completed before the break.
TEST_F(Kml, NamesAndBrokenFiles)
{
    const QByteArray punkt = "<Point><coordinates>1,2</coordinates></Point>";
    struct Fall {
        QByteArray datei;
        std::vector<QByteArray> namen;
    };
    const Fall faelle[] = {
        // a stray 8-bit byte in a UTF-8 file: read as its Latin-1 letter
        {"<kml><Placemark><name>Stra\xdf" "e</name>" + punkt + "</Placemark></kml>", {"Stra\xc3\x9f" "e"}},
        // an 8-bit file that says so keeps its bytes
        {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<kml><Placemark><name>K\xf6nig</name>" + punkt +
             "</Placemark></kml>",
         {"K\xf6nig"}},
        // an entity nobody declared stays as written
        {"<kml><Placemark><name>A&nbsp;B</name>" + punkt + "</Placemark></kml>", {"A&nbsp;B"}},
        // prefixed elements, the prefix declared or not
        {"<kml:kml><kml:Placemark><kml:name>P</kml:name><kml:Point><kml:coordinates>1,2</kml:coordinates>"
         "</kml:Point></kml:Placemark></kml:kml>",
         {"P"}},
        // a name over several lines
        {"<kml><Placemark><name>\n   Lange\n   Nacht\n</name>" + punkt + "</Placemark></kml>", {"Lange Nacht"}},
        // a wrong end tag in the second placemark
        {"<kml><Placemark><name>gut</name>" + punkt + "</Placemark><Placemark><name>kaputt</name>" + punkt +
             "</Plac></kml>",
         {"gut"}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.datei.toStdString());
        leereDatenordner();
        importkml(kml(f.datei));
        const auto p = poi();
        ASSERT_EQ(p.size(), f.namen.size());
        for (std::size_t i = 0; i < p.size(); ++i) {
            EXPECT_EQ(p[i].Name, "Punkt");
            EXPECT_EQ(p[i].Text, f.namen[i]);
            EXPECT_EQ(p[i].Laenge, 1);
            EXPECT_EQ(p[i].Breite, 2);
        }
    }
}

// A gx:Track whose coordinate is empty at some of its times (as a track
// logger writes a fix it lost): those times are left out with their empty
// coordinate, and no point lands at 0° 0°; a track with nothing else is no
// track. An empty coordinate is no position that cannot exist: no message.
TEST_F(Kml, AnEmptyGxCoordIsLeftOutWithItsWhen)
{
    QStringList meldungen;
    const auto vorher = project::meldungsfunktion();
    project::meldungsfunktion() = [&meldungen](const QString& m) { meldungen << m; };
    importkml(testutil::fixture("kml/leere-gx-koordinate.kml"));
    project::meldungsfunktion() = vorher;

    const auto t = track();
    ASSERT_EQ(t.size(), 3u * 2 + 2);
    const double erwartet[3][4] = {{54.1, 10.1, 3, 1}, {54.3, 10.3, 5, 3}, {54.5, 10.5, 7, 5}};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(t[2 * i].Art, TTrackSatz::Punkt);
        EXPECT_EQ(t[2 * i].breite(), erwartet[i][0]);
        EXPECT_EQ(t[2 * i].laenge(), erwartet[i][1]);
        EXPECT_EQ(t[2 * i].hoehe(), erwartet[i][2]);
        EXPECT_NEAR(t[2 * i + 1].zeit(), tageszeit(QString("2021-06-30T14:05:0%1Z").arg(erwartet[i][3])), 1e-9);
    }
    EXPECT_EQ(t[6].Text, "Spur");
    EXPECT_EQ(t[7].Art, TTrackSatz::Ende);
    EXPECT_TRUE(meldungen.isEmpty()) << meldungen.join('|').toStdString();
}

// Markup written into a description without CDATA, as GDAL and web pages
// leave it: the texts between the tags stay apart by a blank (the record
// holds one line), inline markup inside a word joins it as written.
TEST_F(Kml, MarkupInADescriptionKeepsItsWordsApart)
{
    importkml(testutil::fixture("kml/beschreibung-markup.kml"));
    const auto p = poi();
    ASSERT_EQ(p.size(), 3u);
    EXPECT_EQ(p[0].Text, "Zeilen-Some HTML content");
    EXPECT_EQ(p[1].Text, "Absätze-Erste Zeile zweite dritte eins zwei");
    EXPECT_EQ(p[2].Text, "Im Wort-ein fetter Text mit Verweis.");
}

// Positions that cannot exist (a latitude beyond ±90°, a longitude beyond
// ±180°, a number no double holds) are left out, as a point, as a vertex of
// a line string and as a point of a gx:Track with its time, and the import
// names their number; the limits themselves are positions.
TEST_F(Kml, PositionsThatCannotExistAreLeftOutAndCounted)
{
    struct Fall {
        const char* lat;
        const char* lon;
        bool moeglich;
    };
    const Fall faelle[] = {
        {"95", "10", false},     {"54", "200", false},          {"54", "181", false},
        {"-90.0000001", "10", false}, {"1e308", "10", false},   {"1e400", "10", false},
        {"54", "-1e400", false}, {"54", "180.0000001", false},  {"90", "180", true},
        {"-90", "-180", true},   {"1e-400", "-179.9999999", true},
    };
    QStringList meldungen;
    const auto vorher = project::meldungsfunktion();
    project::meldungsfunktion() = [&meldungen](const QString& m) { meldungen << m; };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(std::string(f.lat) + " " + f.lon);
        leereDatenordner();
        meldungen.clear();
        const QByteArray lat(f.lat), lon(f.lon);
        const QString datei = kml(
            "<kml xmlns:gx=\"http://www.google.com/kml/ext/2.2\"><Document>\n"
            "<Placemark><name>P</name><Point><coordinates>" + lon + "," + lat + ",5</coordinates></Point></Placemark>\n"
            "<Placemark><name>L</name><LineString><coordinates>10.1,54.1 " + lon + "," + lat +
            " 10.2,54.2</coordinates></LineString></Placemark>\n"
            "<Placemark><name>T</name><gx:Track><when>2021-06-30T14:05:01Z</when><when>2021-06-30T14:05:02Z</when>"
            "<when>2021-06-30T14:05:03Z</when><gx:coord>10.1 54.1 0</gx:coord><gx:coord>" + lon + " " + lat +
            " 0</gx:coord><gx:coord>10.2 54.2 0</gx:coord></gx:Track></Placemark>\n"
            "</Document></kml>\n");
        importkml(datei);
        const auto p = poi();
        const auto r = route();
        const auto t = track();
        const double b = platform::val(lat), l = platform::val(lon);
        if (f.moeglich) {
            ASSERT_EQ(p.size(), 1u);
            EXPECT_EQ(p[0].Breite, b);
            EXPECT_EQ(p[0].Laenge, l);
            ASSERT_EQ(r.size(), 3u + 2);
            EXPECT_EQ(r[1].breite(), b);
            EXPECT_EQ(r[1].laenge(), l);
            ASSERT_EQ(t.size(), 3u * 2 + 2);
            EXPECT_EQ(t[2].breite(), b);
            EXPECT_EQ(t[2].laenge(), l);
            EXPECT_TRUE(meldungen.isEmpty());
            continue;
        }
        EXPECT_TRUE(p.empty());
        // the line and the track keep their good points, the track its times
        ASSERT_EQ(r.size(), 2u + 2);
        EXPECT_EQ(r[0].breite(), 54.1);
        EXPECT_EQ(r[1].breite(), 54.2);
        ASSERT_EQ(t.size(), 2u * 2 + 2);
        EXPECT_EQ(t[0].breite(), 54.1);
        EXPECT_EQ(t[2].breite(), 54.2);
        EXPECT_NEAR(t[3].zeit(), tageszeit("2021-06-30T14:05:03Z"), 1e-9);
        ASSERT_EQ(meldungen.size(), 1);
        EXPECT_EQ(meldungen[0], QString::fromUtf8("3 Punkte mit unmöglicher Position wurden nicht importiert "
                                                  "(Breite höchstens 90°, Länge höchstens 180°):\n") +
                                    QDir::toNativeSeparators(datei));
    }
    // one such point alone: said in the singular; a line of nothing else is
    // no route
    leereDatenordner();
    meldungen.clear();
    const QString einer =
        kml("<kml><Placemark><LineString><coordinates>10,95</coordinates></LineString></Placemark></kml>");
    importkml(einer);
    EXPECT_FALSE(QFile::exists(dat(project::RouteDat)));
    ASSERT_EQ(meldungen.size(), 1);
    EXPECT_EQ(meldungen[0], QString::fromUtf8("1 Punkt mit unmöglicher Position wurde nicht importiert "
                                              "(Breite höchstens 90°, Länge höchstens 180°):\n") +
                                QDir::toNativeSeparators(einer));
    project::meldungsfunktion() = vorher;
}

// Points and lines of the working files, as sequences of (lon, lat, alt):
// every route, and every segment of every track.
using Ecke = std::array<double, 3>;
struct Geometrien {
    std::vector<Ecke> punkte;
    std::vector<std::vector<Ecke>> linien;
    void ordne()
    {
        std::sort(punkte.begin(), punkte.end());
        std::sort(linien.begin(), linien.end());
    }
};

Geometrien gelesen(const std::vector<TObjektSatz>& poi, const std::vector<TTrackSatz>& route,
                   const std::vector<TTrackSatz>& track)
{
    Geometrien g;
    for (const TObjektSatz& p : poi)
        g.punkte.push_back({p.Laenge, p.Breite, p.Hoehe});
    for (const auto* datei : {&route, &track}) {
        std::vector<Ecke> linie;
        for (const TTrackSatz& s : *datei) {
            if (s.Art == TTrackSatz::Punkt)
                linie.push_back({s.laenge(), s.breite(), s.hoehe()});
            else if ((s.Art == TTrackSatz::Ende || s.Art == TTrackSatz::Segmentende) && !linie.empty())
                g.linien.push_back(std::exchange(linie, {}));
        }
        EXPECT_TRUE(linie.empty()) << "a line without its end record";
    }
    g.ordne();
    return g;
}

// The geometries GDAL reads from a KML file (ogrinfo's WKT): points and line
// strings, also inside multi-geometries; polygons are passed over, as the
// importer does.
class Wkt {
public:
    explicit Wkt(const QString& s) : s_(s) {}
    void geometrie(Geometrien& g)
    {
        const QString typ = wort();
        leer();
        if (s_.mid(i_, 5) == "EMPTY") {
            i_ += 5;
            return;
        }
        if (typ == "POINT") {
            g.punkte.push_back(folge().at(0));
        } else if (typ == "LINESTRING") {
            g.linien.push_back(folge());
        } else if (typ == "MULTIPOINT" || typ == "MULTILINESTRING") {
            zeichen('(');
            do {
                leer();
                const std::vector<Ecke> f = s_[i_] == '(' ? folge() : std::vector<Ecke>{ecke()};
                if (typ == "MULTIPOINT")
                    g.punkte.insert(g.punkte.end(), f.begin(), f.end());
                else
                    g.linien.push_back(f);
                leer();
            } while (s_[i_++] == ',');
        } else if (typ == "GEOMETRYCOLLECTION") {
            zeichen('(');
            do {
                leer();
                geometrie(g);
                leer();
            } while (s_[i_++] == ',');
        } else { // polygons: the bracketed whole is passed over
            int tiefe = 0;
            do {
                tiefe += s_[i_] == '(' ? 1 : s_[i_] == ')' ? -1 : 0;
                ++i_;
            } while (tiefe > 0 && i_ < s_.size());
        }
    }

private:
    void leer()
    {
        while (i_ < s_.size() && s_[i_] == ' ')
            ++i_;
    }
    QString wort()
    {
        leer();
        const qsizetype von = i_;
        while (i_ < s_.size() && s_[i_].isLetter())
            ++i_;
        const QString w = s_.mid(von, i_ - von);
        leer();
        // a dimension (Z, M, ZM) after the type
        if (i_ < s_.size() && s_[i_].isLetter() && s_.mid(i_, 5) != "EMPTY") {
            while (i_ < s_.size() && s_[i_].isLetter())
                ++i_;
        }
        return w;
    }
    void zeichen(QChar c)
    {
        leer();
        ASSERT_EQ(s_[i_], c) << s_.toStdString();
        ++i_;
    }
    Ecke ecke()
    {
        Ecke e{0, 0, 0};
        for (int k = 0; k < 3; ++k) {
            leer();
            const qsizetype von = i_;
            while (i_ < s_.size() && (s_[i_].isDigit() || s_[i_] == '.' || s_[i_] == '-' || s_[i_] == 'e' || s_[i_] == '+'))
                ++i_;
            if (von == i_)
                break;
            e[std::size_t(k)] = s_.mid(von, i_ - von).toDouble();
        }
        return e;
    }
    std::vector<Ecke> folge()
    {
        std::vector<Ecke> f;
        zeichen('(');
        do
            f.push_back(ecke());
        while (s_[i_++] == ',');
        return f;
    }
    QString s_;
    qsizetype i_ = 0;
};

void erwarteGleich(const Geometrien& wir, const Geometrien& gdal)
{
    ASSERT_EQ(wir.punkte.size(), gdal.punkte.size());
    for (std::size_t i = 0; i < wir.punkte.size(); ++i)
        for (std::size_t k = 0; k < 3; ++k)
            EXPECT_NEAR(wir.punkte[i][k], gdal.punkte[i][k], 1e-9) << "point " << i << " value " << k;
    ASSERT_EQ(wir.linien.size(), gdal.linien.size());
    for (std::size_t l = 0; l < wir.linien.size(); ++l) {
        ASSERT_EQ(wir.linien[l].size(), gdal.linien[l].size()) << "line " << l;
        for (std::size_t i = 0; i < wir.linien[l].size(); ++i)
            for (std::size_t k = 0; k < 3; ++k)
                EXPECT_NEAR(wir.linien[l][i][k], gdal.linien[l][i][k], 1e-9) << "line " << l << " vertex " << i;
    }
}

// The layouts writers use: every coordinate tuple on one line of any
// length, tuples that begin on the <coordinates> line, whole placemarks on
// one line, multi-geometries, placemarks inside comments.
TEST_F(Kml, EveryLayoutGivesEveryGeometry)
{
    importkml(testutil::fixture("kml/layouts.kml"));
    const auto p = poi();
    const auto r = route();
    const auto t = track();

    struct Punkt {
        QByteArray text;
        Ecke e;
    };
    const Punkt punkte[] = {{"Eine Zeile-Punkt & Text", {7.4246, 43.7384, 12}},
                            {"Zweiter", {7.43, 43.74, 0}},
                            {"Gemischt", {9.5, 53.5, 3}}};
    ASSERT_EQ(p.size(), std::size(punkte)); // not the one inside the comment
    for (std::size_t i = 0; i < p.size(); ++i) {
        EXPECT_EQ(p[i].Name, "Punkt");
        EXPECT_EQ(p[i].Text, punkte[i].text);
        EXPECT_EQ((Ecke{p[i].Laenge, p[i].Breite, p[i].Hoehe}), punkte[i].e);
    }

    // routes in file order: the long line, the path, ten lines of one
    // multi-geometry, the line of the mixed one
    std::vector<std::pair<QByteArray, std::vector<Ecke>>> routen;
    std::vector<Ecke> ecken;
    QByteArray name;
    for (const TTrackSatz& s : r) {
        if (s.Art == TTrackSatz::Punkt)
            ecken.push_back({s.laenge(), s.breite(), s.hoehe()});
        else if (s.Art == TTrackSatz::Name)
            name = s.Text;
        else if (s.Art == TTrackSatz::Ende)
            routen.emplace_back(std::exchange(name, {}), std::exchange(ecken, {}));
    }
    ASSERT_EQ(routen.size(), 1u + 1 + 10 + 1);
    EXPECT_EQ(routen[0].first, "Lange Zeile");
    ASSERT_EQ(routen[0].second.size(), 30u);
    EXPECT_EQ(routen[0].second.back(), (Ecke{10 + 29 * 0.001234, 54 + 29 * 0.000987, 29}));
    EXPECT_EQ(routen[1].first, "Pfad");
    ASSERT_EQ(routen[1].second.size(), 3u);
    EXPECT_EQ(routen[1].second.front(), (Ecke{-112.2550785337791, 36.07954952145647, 2357}));
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(routen[std::size_t(2 + i)].first, "Zehn Linien");
        EXPECT_EQ(routen[std::size_t(2 + i)].second,
                  (std::vector<Ecke>{{double(i), 50.0 + i, 0}, {i + 0.5, 50.5 + i, 0}}));
    }
    EXPECT_EQ(routen[12].second, (std::vector<Ecke>{{9.5, 53.5, 0}, {9.6, 53.6, 0}}));

    // the track written on one line, four points with their times
    ASSERT_EQ(t.size(), 4u * 2 + 2);
    EXPECT_EQ(t[6].laenge(), 8.3);
    EXPECT_NEAR(t[7].zeit(), tageszeit("2020-06-01T10:00:03Z"), 1e-9);
    EXPECT_EQ(t[8].Text, "Spur");
}

// Every KML file of the test data and files written by GDAL's two KML
// writers give the points and lines GDAL reads from them, vertex by vertex.
TEST_F(Kml, CountsAndCoordinatesAsGdalReadsThem)
{
    const QString ogrinfo = QStandardPaths::findExecutable("ogrinfo");
    if (ogrinfo.isEmpty())
        GTEST_SKIP() << "ogrinfo (gdal-bin) is not installed";
    QStringList dateien = {testutil::fixture("kml/layouts.kml"), testutil::fixture("kml/gdal-kml.kml"),
                           testutil::fixture("kml/gdal-libkml.kml")};
    QDirIterator it(testutil::testdata("gpx_kml"), {"*.kml"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        dateien << it.next();
    ASSERT_GE(dateien.size(), 3 + 12);
    for (const QString& datei : dateien) {
        SCOPED_TRACE(datei.toStdString());
        leereDatenordner();
        importkml(datei);
        const Geometrien wir = gelesen(poi(), route(), track());

        QProcess gdal;
        gdal.start(ogrinfo, {"-ro", "-al", "-q", datei});
        ASSERT_TRUE(gdal.waitForFinished(testutil::kProzessGrenze));
        Geometrien erwartet;
        for (const QByteArray& zeile : gdal.readAllStandardOutput().split('\n'))
            if (QRegularExpression("^  [A-Z]+( [ZM]+)? [(E]").match(QString::fromUtf8(zeile)).hasMatch())
                Wkt(QString::fromUtf8(zeile.trimmed())).geometrie(erwartet);
        erwartet.ordne();
        erwarteGleich(wir, erwartet);
    }
}

} // namespace
