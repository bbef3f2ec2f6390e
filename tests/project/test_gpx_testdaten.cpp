// Real GPX files of other programs, imported through a project, against an
// independent reading of the same files (Qt's XML reader) and against the
// decodes of another tool (togeojson) kept beside them.
#include "projekttest.h"

#include "platform/datumzeit.h"
#include "project/importgpx.h"
#include "tests/common/kartenfenster.h"
#include "tests/common/testutil.h"

#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QListWidget>
#include <QTimer>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <algorithm>
#include <cmath>
#include <map>

namespace {

// One point as read by Qt's XML reader. hatZeit records whether a time element was found inside
// the point, and zeit is in days as refZeit computes it.
struct RefPunkt {
    double lat = 0, lon = 0;
    bool hatZeit = false;
    double zeit = 0;
};

// The points of each kind in document order, and the number of trkseg, trk and rte elements.
struct RefGpx {
    std::vector<RefPunkt> trkpt, rtept, wpt;
    int segmente = 0, tracks = 0, routen = 0;
};

// Reads the first 19 characters, such as 2020-01-01T10:00:00, as UTC, so any fraction of a second
// is ignored. A trailing offset of the form ±hh:mm moves the time to UTC, and a Z suffix leaves it
// as it is.
double refZeit(const QString& text)
{
    QDateTime t = QDateTime::fromString(text.left(19), Qt::ISODate);
    t.setTimeSpec(Qt::UTC);
    const QRegularExpressionMatch m = QRegularExpression("([+-])(\\d\\d):(\\d\\d)$").match(text);
    if (m.hasMatch())
        t = t.addSecs((m.captured(1) == "-" ? 1 : -1) * (m.captured(2).toInt() * 3600 + m.captured(3).toInt() * 60));
    // The result is days since midnight UTC on 1899-12-30 (86,400,000 ms per day):
    // 1899-12-31T12:00:00Z gives 1.5.
    return double(QDateTime(QDate(1899, 12, 30), QTime(0, 0), Qt::UTC).msecsTo(t)) / 86400000.0;
}

// offen points to the list of the point element that is currently open, so a time element inside
// it sets the time of the point just added. A time found outside any point, such as in metadata,
// is ignored.
RefGpx leseReferenz(const QString& pfad)
{
    RefGpx r;
    QFile f(pfad);
    f.open(QIODevice::ReadOnly);
    QXmlStreamReader x(&f);
    std::vector<RefPunkt>* offen = nullptr;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement()) {
            const QStringView n = x.name();
            std::vector<RefPunkt>* ziel = n == u"trkpt" ? &r.trkpt : n == u"rtept" ? &r.rtept : n == u"wpt" ? &r.wpt : nullptr;
            if (ziel) {
                RefPunkt p;
                p.lat = x.attributes().value("lat").toDouble();
                p.lon = x.attributes().value("lon").toDouble();
                ziel->push_back(p);
                offen = ziel;
            } else if (n == u"time" && offen) {
                offen->back().hatZeit = true;
                offen->back().zeit = refZeit(x.readElementText());
            } else if (n == u"trk") {
                ++r.tracks;
            } else if (n == u"rte") {
                ++r.routen;
            } else if (n == u"trkseg") {
                ++r.segmente;
            }
        } else if (x.isEndElement()) {
            const QStringView n = x.name();
            // Closing a point clears offen, so a later time element outside any point is not taken
            // as that point's time.
            if (n == u"trkpt" || n == u"rtept" || n == u"wpt")
                offen = nullptr;
        }
    }
    // A parse error fails the test, but the points read up to that error are still returned.
    EXPECT_FALSE(x.hasError()) << pfad.toStdString() << ": " << x.errorString().toStdString();
    return r;
}

// Keeps pointers to the point records only, dropping time, text and end records. The pointers stay
// valid only as long as s does.
std::vector<const TTrackSatz*> punkte(const std::vector<TTrackSatz>& s)
{
    std::vector<const TTrackSatz*> p;
    for (const auto& x : s)
        if (x.Art == TTrackSatz::Punkt)
            p.push_back(&x);
    return p;
}

// Joins the object records of the four object working files, in this fixed order.
std::vector<TObjektSatz> alleWegpunkte()
{
    std::vector<TObjektSatz> w;
    for (const char* n : {project::PoiDat, project::InfoDat, project::FotoDat, project::VideoDat}) {
        auto v = project::leseObjektDatei(project::arbeitsdatei(QString::fromLatin1(n)));
        w.insert(w.end(), v.begin(), v.end());
    }
    return w;
}

// The folder's .gpx files, sorted by name, as full paths.
QStringList gpxDateien(const QString& ordner)
{
    QStringList l = QDir(ordner).entryList({"*.gpx"}, QDir::Files, QDir::Name);
    for (QString& s : l)
        s = ordner + "/" + s;
    return l;
}

// Every .dat file in the data folder, sorted by name and prefixed with its name, so one byte
// comparison catches a change in any file, and any file added or lost.
QByteArray arbeitsdateien()
{
    QByteArray alles;
    for (const QString& n : QDir(platform::ordner().Datenordner).entryList({"*.dat"}, QDir::Files, QDir::Name))
        alles += n.toUtf8() + ":" + ProjektTest::lies(platform::ordner().Datenordner + n) + "\n";
    return alles;
}

struct GpxTestdaten : ProjektTest {};

TEST_F(GpxTestdaten, ProjectOfRealFilesEqualsTheirPoints)
{
    REQUIRE_TESTDATA("gpx_kml/gpxpy");
    const QStringList dateien = gpxDateien(testutil::testdata("gpx_kml/gpxpy"));
    // Requiring at least 8 files keeps an empty or missing folder from passing.
    ASSERT_GE(dateien.size(), 8);
    QByteArray projekt;
    RefGpx ref;
    for (const QString& d : dateien) {
        projekt += "Gpx1=" + d.toUtf8() + "\r\n";
        const RefGpx r = leseReferenz(d);
        ref.trkpt.insert(ref.trkpt.end(), r.trkpt.begin(), r.trkpt.end());
        ref.rtept.insert(ref.rtept.end(), r.rtept.begin(), r.rtept.end());
        ref.wpt.insert(ref.wpt.end(), r.wpt.begin(), r.wpt.end());
        ref.segmente += r.segmente;
        ref.tracks += r.tracks;
        ref.routen += r.routen;
    }
    // The Masstab line is checked after the project is saved and opened again.
    Einst.Projekt = datei("gpxpy.txt", projekt + "Masstab=14\r\n");
    form->loaddaten();
    EXPECT_EQ(form->ListBox->count(), dateien.size());

    const auto track = project::leseTrackDatei(dat(project::TrackDat));
    const auto tp = punkte(track);
    ASSERT_EQ(tp.size(), ref.trkpt.size());
    std::size_t mitZeit = 0;
    // i walks all track records and k only the points. A point that has a time must be followed at
    // once by a time record, and a tolerance of 0.5/86400 days is half a second.
    for (std::size_t i = 0, k = 0; i < track.size(); ++i) {
        if (track[i].Art != TTrackSatz::Punkt)
            continue;
        const RefPunkt& r = ref.trkpt[k++];
        EXPECT_NEAR(track[i].breite(), r.lat, 1e-7) << "track point " << k;
        EXPECT_NEAR(track[i].laenge(), r.lon, 1e-7) << "track point " << k;
        if (r.hatZeit) {
            ++mitZeit;
            ASSERT_LT(i + 1, track.size());
            ASSERT_EQ(track[i + 1].Art, TTrackSatz::Zeitpunkt) << "track point " << k;
            EXPECT_NEAR(track[i + 1].zeit(), r.zeit, 0.5 / 86400) << "track point " << k;
        }
    }
    // Makes sure the time checks actually ran for many points.
    EXPECT_GT(mitZeit, 100u);
    // The test expects one kind 9 (segment end) record per trkseg and one kind 0 record per trk.
    EXPECT_EQ(std::count_if(track.begin(), track.end(), [](const TTrackSatz& s) { return s.Art == 9; }), ref.segmente);
    EXPECT_EQ(std::count_if(track.begin(), track.end(), [](const TTrackSatz& s) { return s.Art == 0; }), ref.tracks);

    const auto route = project::leseTrackDatei(dat(project::RouteDat));
    const auto rp = punkte(route);
    ASSERT_EQ(rp.size(), ref.rtept.size());
    for (std::size_t k = 0; k < rp.size(); ++k) {
        EXPECT_NEAR(rp[k]->breite(), ref.rtept[k].lat, 1e-7);
        EXPECT_NEAR(rp[k]->laenge(), ref.rtept[k].lon, 1e-7);
    }
    // The test expects one kind 0 record per rte element.
    EXPECT_EQ(std::count_if(route.begin(), route.end(), [](const TTrackSatz& s) { return s.Art == 0; }), ref.routen);

    const auto poi = project::leseObjektDatei(dat(project::PoiDat));
    ASSERT_EQ(poi.size(), ref.wpt.size()) << "device symbols are points of interest";
    for (std::size_t k = 0; k < poi.size(); ++k) {
        // Points of interest are numbered from 0 in the order they are read.
        EXPECT_EQ(poi[k].Nummer, int(k));
        EXPECT_NEAR(poi[k].Breite, ref.wpt[k].lat, 1e-7);
        EXPECT_NEAR(poi[k].Laenge, ref.wpt[k].lon, 1e-7);
        if (ref.wpt[k].hatZeit)
            EXPECT_NEAR(poi[k].Zeit, ref.wpt[k].zeit, 0.5 / 86400) << "waypoint " << k;
        else
            EXPECT_EQ(poi[k].Zeit, 0.0) << "waypoint " << k;
    }
    // the file with a byte-order mark: its one waypoint and its UTF-8 texts
    auto bom = std::find_if(poi.begin(), poi.end(), [](const TObjektSatz& s) { return s.Name == "test"; });
    ASSERT_NE(bom, poi.end());
    EXPECT_EQ(bom->Hoehe, -14.6);
    // The text is compared byte for byte, so its UTF-8 bytes must come through unchanged.
    EXPECT_EQ(bom->Text, QByteArray("69.26474016-test desc"));

    // saved and opened again: the same working files, byte for byte
    const QByteArray vorher = arbeitsdateien();
    Einst.Projekt = tmp.filePath("gespeichert.txt");
    form->saveproj();
    // Masstab is set to another value, so reading 14 afterwards shows the saved project line was
    // applied.
    Karte.Masstab = 3;
    form->loaddaten();
    EXPECT_EQ(Karte.Masstab, 14);
    EXPECT_EQ(arbeitsdateien(), vorher);
}

TEST_F(GpxTestdaten, UpdateTimerReimportsAChangedFile)
{
    REQUIRE_TESTDATA("gpx_kml/gpxpy/route.gpx");
    const QString kopie = tmp.filePath("route.gpx");
    QFile::copy(testutil::testdata("gpx_kml/gpxpy/route.gpx"), kopie);
    Einst.Projekt = datei("p.txt", "Gpx1=route.gpx\r\n");
    form->loaddaten();
    const std::size_t vorher = project::leseTrackDatei(dat(project::RouteDat)).size();
    ASSERT_GT(vorher, 10u);
    Kartenfenster karte;
    // Holds a reference to the redraw counter, so each check reads its current value.
    const int& gezeichnet = karte.neuZeichnen;

    form->UpdateTimerTimer(); // nothing changed
    // With the file unchanged, the watch does not redraw.
    EXPECT_EQ(gezeichnet, 0);

    // the file is edited outside the program: one route point less
    QByteArray inhalt = lies(kopie);
    // Removes everything from the first <rtept up to the second, which is exactly one route point
    // element.
    const qsizetype a = inhalt.indexOf("<rtept"), b = inhalt.indexOf("<rtept", a + 1);
    inhalt.remove(a, b - a);
    {
        QFile f(kopie);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(inhalt);
        f.close();
        f.open(QIODevice::ReadWrite);
        // Moves the modification time 5 seconds ahead, so it differs from the one seen at the
        // import even when the write happens within the same second.
        f.setFileTime(QDateTime::currentDateTime().addSecs(5), QFileDevice::FileModificationTime);
    }
    form->show();
    form->UpdateTimerTimer();
    EXPECT_EQ(gezeichnet, 1);
    EXPECT_FALSE(form->isVisible()) << "the refresh hides the project window";
    EXPECT_EQ(project::leseTrackDatei(dat(project::RouteDat)).size(), vorher - 1);
    EXPECT_TRUE(form->UpdateTimer->isActive());
    // 120000 ms is the 2-minute watch interval, and the timer is still running after the refresh.
    EXPECT_EQ(form->UpdateTimer->interval(), 120000);
    form->UpdateTimerTimer();
    // A second tick sees the new modification time as already imported.
    EXPECT_EQ(gezeichnet, 1) << "the stamp follows the refresh";
}

// togeojson's decodes: every point and line vertex of its GPX test files.
TEST_F(GpxTestdaten, AgreesWithTogeojsonDecodes)
{
    REQUIRE_TESTDATA("gpx_kml/togeojson/expected_geojson");
    const QString ordner = testutil::testdata("gpx_kml/togeojson");
    int geprueft = 0;
    for (const QString& gpx : gpxDateien(ordner)) {
        const QString json = ordner + "/expected_geojson/" + QFileInfo(gpx).fileName() + ".geojson";
        // A GPX file without a decode beside it is skipped.
        if (!QFileInfo::exists(json))
            continue;
        SCOPED_TRACE(gpx.toStdString());
        // Empties the working files, so each GPX file is compared on its own.
        leereDatenordner();
        importgpx(gpx);
        const QJsonArray features = QJsonDocument::fromJson(lies(json)).object()["features"].toArray();
        std::vector<std::pair<double, double>> trk, rte, pts;
        auto fuege = [](std::vector<std::pair<double, double>>& z, const QJsonArray& c) {
            // GeoJSON coordinates are ordered longitude, latitude; they are stored here as
            // latitude, longitude.
            z.emplace_back(c[1].toDouble(), c[0].toDouble());
        };
        for (const QJsonValue& f : features) {
            const QJsonObject g = f.toObject()["geometry"].toObject();
            const QString typ = g["type"].toString();
            const QString art = f.toObject()["properties"].toObject()["_gpxType"].toString();
            // Features with _gpxType rte are route points; every other feature, including one
            // without that property, counts as track.
            auto& ziel = art == "rte" ? rte : trk;
            if (typ == "Point")
                fuege(pts, g["coordinates"].toArray());
            else if (typ == "LineString")
                for (const QJsonValue& c : g["coordinates"].toArray())
                    fuege(ziel, c.toArray());
            else if (typ == "MultiLineString")
                for (const QJsonValue& l : g["coordinates"].toArray())
                    for (const QJsonValue& c : l.toArray())
                        fuege(ziel, c.toArray());
        }
        // Track and route points are compared one by one in their order.
        auto vergleiche = [](const std::vector<const TTrackSatz*>& ist, const std::vector<std::pair<double, double>>& soll) {
            ASSERT_EQ(ist.size(), soll.size());
            for (std::size_t i = 0; i < ist.size(); ++i) {
                EXPECT_NEAR(ist[i]->breite(), soll[i].first, 1e-7) << i;
                EXPECT_NEAR(ist[i]->laenge(), soll[i].second, 1e-7) << i;
            }
        };
        const auto t = project::leseTrackDatei(dat(project::TrackDat));
        const auto r = project::leseTrackDatei(dat(project::RouteDat));
        vergleiche(punkte(t), trk);
        vergleiche(punkte(r), rte);
        auto w = alleWegpunkte();
        std::vector<std::pair<double, double>> ist;
        for (const auto& s : w)
            ist.emplace_back(s.Breite, s.Laenge);
        // Both sides are sorted before they are compared, because the waypoints are spread over
        // four object files and their order there says nothing.
        std::sort(ist.begin(), ist.end());
        std::sort(pts.begin(), pts.end());
        ASSERT_EQ(ist.size(), pts.size());
        for (std::size_t i = 0; i < ist.size(); ++i) {
            EXPECT_NEAR(ist[i].first, pts[i].first, 1e-7);
            EXPECT_NEAR(ist[i].second, pts[i].second, 1e-7);
        }
        ++geprueft;
    }
    // At least 5 files must have been compared, so a missing decode folder cannot pass.
    EXPECT_GE(geprueft, 5);
}

} // namespace
