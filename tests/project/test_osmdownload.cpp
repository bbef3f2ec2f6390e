// The OSM download against a local HTTP server: the requests, the shrinking
// box, the result file and the failures (error status, too large, time-out,
// garbage).
#include "projekttest.h"

#include "platform/einstellungen.h"
#include "platform/httpholen.h"
#include "project/osmdownload.h"
#include "tests/common/testserver.h"

#include <QListWidget>
#include <QUrlQuery>

namespace {

// A minimal well-formed map answer ending in "</osm>\n". It is the expected content of a good
// result file and the base that the cut and padded answers below are built from.
const QByteArray OsmXml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<osm version=\"0.6\">\n"
                          "<node id=\"1\" lat=\"54.08\" lon=\"12.08\"/>\n</osm>\n";

// Builds a probe answer of n lines "id\n", three bytes each, so that the line count stands for the
// number of nodes. For example, zeilen(2) gives "id\nid\n". Reserving n * 4 bytes leaves room to
// spare.
QByteArray zeilen(int n)
{
    QByteArray b;
    b.reserve(n * 4);
    for (int i = 0; i < n; ++i)
        b += "id\n";
    return b;
}

// Points the download at the local TestServer, collects every message and every Osm importer call,
// and restores the download limits afterwards.
struct DownloadTest : ProjektTest {
    TestServer server;
    QStringList meldungen;
    QStringList osm;
    // A copy of the limits taken when the fixture is built. TearDown writes it back, so lowered
    // sizes, times or round counts set in one test do not reach the next.
    project::OsmDownloadGrenzen gesichert = project::osmDownloadGrenzen();

    void SetUp() override
    {
        ProjektTest::SetUp();
        // Every probe and map request goes to the local server's base address. TearDown removes
        // the setting again.
        platform::Einstellungen().writeString("OsmServer", server.basis());
        project::meldungsfunktion() = [this](const QString& t) { meldungen << t; };
        // A stub importer that records the path and reports success, so tests can check that the
        // finished file is handed on exactly once or never.
        project::registriereImporter(project::Quellart::Osm, [this](QString& p) {
            osm << p;
            return true;
        });
        // The result file and Temp.osm are written into the user folder, so it must exist.
        QDir().mkpath(platform::ordner().Benutzerordner);
    }
    void TearDown() override
    {
        project::osmDownloadGrenzen() = gesichert;
        platform::Einstellungen().remove("OsmServer");
        ProjektTest::TearDown();
    }
};

} // namespace

// Coordinates are written with three decimals, and the file name uses a hemisphere letter plus
// thousandths. For example, 54.0833333 becomes "54.083" and then "N54083".
TEST(OsmDownloadTexte, ZahlenUndNamen)
{
    EXPECT_EQ(project::makeosmzahl(54.0833333), "54.083");
    EXPECT_EQ(project::makeosmzahl(0.1), "0.100");
    EXPECT_EQ(project::makeosmzahl(-0.05), "-0.050");
    EXPECT_EQ(project::makeosmbreite(54.0833333) + project::makeosmlaenge(12.0833333), "N54083E12083");
    EXPECT_EQ(project::makeosmbreite(-33.9) + project::makeosmlaenge(-18.4), "S33900W18400");
    EXPECT_EQ(project::makeosmbreite(0.0005), "N0"); // half to even
}

// Plain http is allowed only to loopback hosts, https to any host, and other schemes not at all. A
// refused URL comes back from httpHole marked as abgelehnt.
TEST(HttpHolen, NurHttpsAusserLoopback)
{
    EXPECT_TRUE(platform::httpErlaubt(QUrl("https://overpass-api.de/api/map")));
    EXPECT_TRUE(platform::httpErlaubt(QUrl("http://127.0.0.1:8080/x")));
    EXPECT_TRUE(platform::httpErlaubt(QUrl("http://localhost/x")));
    EXPECT_TRUE(platform::httpErlaubt(QUrl("http://[::1]/x")));
    EXPECT_FALSE(platform::httpErlaubt(QUrl("http://overpass-api.de/api/map")));
    EXPECT_FALSE(platform::httpErlaubt(QUrl("http://10.0.0.1/x")));
    EXPECT_FALSE(platform::httpErlaubt(QUrl("ftp://example.org/x")));
    EXPECT_FALSE(platform::httpErlaubt(QUrl("file:///etc/passwd")));
    EXPECT_TRUE(platform::httpHole(QUrl("http://example.org/")).abgelehnt);
}

// The first two probes return 90,000 lines and shrink the box; the third returns 89,999 and
// passes. That makes three interpreter requests and then one map request.
TEST_F(DownloadTest, ProbeSchrumpftDannKarte)
{
    Karte.Hochwert = 54.0833333;
    Karte.Rechtswert = 12.0833333;
    Einst.Projekt = tmp.filePath("Pelagor.txt");
    int probe = 0;
    server.handler = [&](const QByteArray& pfad) -> TestServer::Antwort {
        if (pfad.startsWith("/api/interpreter"))
            return {200, zeilen(++probe <= 2 ? 90000 : 89999)}; // 90,000 lines shrink, 89,999 do not
        if (pfad.startsWith("/api/map"))
            return {200, OsmXml};
        return {404, {}};
    };
    form->downloadosm();
    ASSERT_EQ(server.anfragen.size(), 4);
    // The first probe box uses a half-height of 0.1 and a half-width of 0.2 around
    // 54.0833/12.0833, which gives 53.983..54.183 and 11.883..12.283. The probe lists south, west,
    // north, east.
    EXPECT_EQ(server.anfragen[0], "/api/interpreter?data=(node(53.983,11.883,54.183,12.283););out%20ids;");
    // After two shrinks the half-height is 0.1 x 0.6666 x 0.6666.
    const double d = 0.1 * 0.6666 * 0.6666;
    const QByteArray s = project::makeosmzahl(54.0833333 - d), n = project::makeosmzahl(54.0833333 + d);
    const QByteArray w = project::makeosmzahl(12.0833333 - 2 * d), e = project::makeosmzahl(12.0833333 + 2 * d);
    EXPECT_EQ(server.anfragen[2], "/api/interpreter?data=(node(" + s + "," + w + "," + n + "," + e + "););out%20ids;");
    EXPECT_EQ(server.anfragen[3], "/api/map?bbox=" + w + "," + s + "," + e + "," + n); // west, south, east, north
    const QString ziel = platform::ordner().Benutzerordner + "N54083E12083.osm";
    EXPECT_EQ(lies(ziel), OsmXml);
    // Temp.osm keeps the answer of the last probe, the one with 89,999 lines.
    EXPECT_EQ(lies(platform::ordner().Benutzerordner + "Temp.osm").count('\n'), 89999);
    EXPECT_EQ(form->projektliste(), QStringList{ziel});
    EXPECT_EQ(osm, QStringList{ziel});
    EXPECT_TRUE(meldungen.isEmpty());
    QStringList z;
    project::leseProjektzeilen(Einst.Projekt, z);
    EXPECT_TRUE(z.contains(ziel));
}

// Each failure must give exactly one message, leave no result file and leave the project list
// empty.
TEST_F(DownloadTest, FehlerWerdenGemeldetUndNichtsGeschrieben)
{
    Karte.Hochwert = -33.9;
    Karte.Rechtswert = -18.4;
    const QString ziel = platform::ordner().Benutzerordner + "S33900W18400.osm";
    project::OsmDownloadGrenzen& g = project::osmDownloadGrenzen();
    // The lowered limits make the failures show quickly. A map over 1000 bytes is too large, a
    // connection is given 500 ms, and a probe or map gets 1500 ms.
    g.karteMaxBytes = 1000;
    g.verbindenMs = 500;
    g.probeMs = g.karteMs = 1500;
    // Each case pairs a probe answer with a map answer. The label says which failure the extra
    // fields of the answer produce.
    struct Fall {
        const char* was;
        TestServer::Antwort probe, karte;
    } faelle[] = {
        {"Fehlerstatus der Probe", {500, "x\n"}, {200, OsmXml}},
        {"Fehlerstatus der Karte", {200, "1\n"}, {429, "busy"}},
        {"zu gross angekuendigt", {200, "1\n"}, {200, OsmXml, false, {}, 5000000}},
        {"zu gross geliefert", {200, "1\n"}, {200, OsmXml + QByteArray(2000, ' ')}},
        {"keine Antwort", {200, "1\n"}, {200, {}, true}},
        {"Muell statt HTTP", {200, "1\n"}, {200, {}, false, "\x01\x02garbage\r\n\r\n"}},
        {"Muell statt OSM", {200, "1\n"}, {200, "<html>Fehler</html>"}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        meldungen.clear();
        // The handler captures f by reference. This holds because downloadosm returns before the
        // loop moves on to the next case.
        server.handler = [&f](const QByteArray& pfad) { return pfad.startsWith("/api/map") ? f.karte : f.probe; };
        form->downloadosm();
        EXPECT_EQ(meldungen, QStringList{"Dowmloadfehler"});
        EXPECT_FALSE(QFileInfo::exists(ziel));
        EXPECT_TRUE(form->projektliste().isEmpty());
    }
    // No half-written file is left, and an earlier download stays as it was.
    EXPECT_TRUE(QDir(platform::ordner().Benutzerordner).entryList({"*.part"}).isEmpty());
    {
        // A complete earlier result lies at the target. The too-large answer that follows (5000
        // extra bytes against the 1000-byte limit) must leave its bytes as they were.
        QFile alt(ziel);
        ASSERT_TRUE(alt.open(QIODevice::WriteOnly));
        alt.write(OsmXml);
    }
    server.handler = [](const QByteArray& pfad) {
        return pfad.startsWith("/api/map") ? TestServer::Antwort{200, OsmXml + QByteArray(5000, ' ')}
                                           : TestServer::Antwort{200, "1\n"};
    };
    form->downloadosm();
    EXPECT_EQ(lies(ziel), OsmXml);
    QFile::remove(ziel);

    // A probe that never ends shrinking stops after a bounded number of rounds.
    meldungen.clear();
    server.anfragen.clear();
    // Every probe returns 90,000 lines and so always asks for another shrink. With maxRunden at 5,
    // exactly five probe requests are made, no map request follows, and one error is told.
    g.maxRunden = 5;
    server.handler = [](const QByteArray&) { return TestServer::Antwort{200, zeilen(90000)}; };
    form->downloadosm();
    EXPECT_EQ(server.anfragen.size(), 5);
    EXPECT_EQ(meldungen, QStringList{"Dowmloadfehler"});
}

// The end of a map answer decides whether it came whole: blanks of any
// length after "</osm>" leave it whole, and it becomes the result file and a
// project line; anything else after the end (a comment, other data) or an
// answer that stops before it is refused as a download error, also behind a
// run of blanks longer than any window read at the end.
TEST_F(DownloadTest, TheEndOfAnAnswerDecidesWhetherItCameWhole)
{
    Karte.Hochwert = 54.0833333;
    Karte.Rechtswert = 12.0833333;
    Einst.Projekt = tmp.filePath("Pelagor.txt");
    const QString ziel = platform::ordner().Benutzerordner + "N54083E12083.osm";
    // A run of 78,002 whitespace bytes: spaces, newlines, tabs and a CRLF.
    const QByteArray leer = QByteArray(5000, ' ') + QByteArray(3000, '\n') + QByteArray(70000, '\t') + "\r\n";
    // The document up to, but not including, its closing "</osm>".
    const QByteArray ohneEnde = OsmXml.left(OsmXml.indexOf("</osm>"));
    const struct {
        const char* was;
        QByteArray karte;
        bool ganz;
    } faelle[] = {
        {"long blanks behind the end", OsmXml + leer, true},
        {"a megabyte of blanks behind the end", OsmXml + QByteArray(1 << 20, ' '), true},
        {"a comment behind the end", OsmXml + "<!-- Ende -->\n", false},
        {"a comment behind long blanks", OsmXml + leer + "<!-- Ende -->" + leer, false},
        {"other data behind the end", OsmXml + "Rest\n", false},
        {"other data behind long blanks", OsmXml + leer + "Rest" + leer, false},
        {"cut before the end, long blanks behind it", ohneEnde + leer, false},
        {"cut inside an element, long blanks behind it", OsmXml.left(OsmXml.indexOf("lon=")) + leer, false},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.was);
        // Each case starts from an empty project. The result and project files are removed, and
        // datdel plus loadliste empty the list.
        QFile::remove(ziel);
        QFile::remove(Einst.Projekt);
        form->datdel();
        form->loadliste();
        meldungen.clear();
        osm.clear();
        server.handler = [&f](const QByteArray& pfad) {
            // The probe answers one line, so the first probe passes and the map request follows at
            // once.
            return TestServer::Antwort{200, pfad.startsWith("/api/map") ? f.karte : QByteArray("1\n")};
        };
        form->downloadosm();
        if (f.ganz) {
            EXPECT_TRUE(meldungen.isEmpty()) << meldungen.join('|').toStdString();
            // A whole answer is stored byte for byte, trailing blanks included.
            EXPECT_EQ(lies(ziel), f.karte);
            EXPECT_EQ(osm, QStringList{ziel});
            EXPECT_EQ(form->projektliste(), QStringList{ziel});
        } else {
            EXPECT_EQ(meldungen, QStringList{"Dowmloadfehler"});
            EXPECT_FALSE(QFileInfo::exists(ziel));
            EXPECT_TRUE(osm.isEmpty()) << osm.join('|').toStdString();
            EXPECT_TRUE(form->projektliste().isEmpty());
        }
        // Neither a success nor a refusal may leave a partial .part file behind.
        EXPECT_TRUE(QDir(platform::ordner().Benutzerordner).entryList({"*.part"}).isEmpty());
    }
}

// A map answer cut short, by the connection or inside the document, is told
// once and goes nowhere: no result file, no project line, no conversion; an
// earlier download of the same place and the project stay as they were.
TEST_F(DownloadTest, AnAnswerCutShortLeavesTheProjectAndAnEarlierFileAsTheyWere)
{
    Karte.Hochwert = 54.0833333;
    Karte.Rechtswert = 12.0833333;
    const QString ziel = platform::ordner().Benutzerordner + "N54083E12083.osm";
    // The earlier download differs from OsmXml, so a file left untouched can be told apart from
    // one that was overwritten.
    const QByteArray frueher = OsmXml + "<!-- earlier -->\n";
    const QString anderes = tmp.filePath("hafen.gpx");
    {
        QFile f(anderes);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<gpx></gpx>");
    }
    // A project that already lists the gpx file. It is rewritten before every case so that it can
    // be compared byte for byte afterwards.
    const QByteArray projekt = "Ordner=" + tmp.path().toUtf8() + "/\r\nProjekt=p.txt\r\n" + anderes.toUtf8() + "\r\n";
    Einst.Projekt = tmp.filePath("p.txt");
    // Raises the map time limit to 5000 ms for this test. TearDown restores the saved limits.
    project::osmDownloadGrenzen().karteMs = 5000;
    const QByteArray ohneEnde = OsmXml.left(OsmXml.indexOf("</osm>"));
    struct Fall {
        const char* was;
        TestServer::Antwort karte;
    } faelle[] = {
        {"document without its end", {200, ohneEnde}},
        {"document cut inside an element", {200, OsmXml.left(OsmXml.indexOf("lon="))}},
        {"connection closed before the announced length", {200, OsmXml, false, {}, OsmXml.size() + 500}},
    };
    // Each cut answer runs twice: once with no file at the target, and once with an earlier
    // download there that must survive.
    for (bool mitFrueherem : {false, true}) {
        for (const Fall& f : faelle) {
            SCOPED_TRACE(testing::Message() << f.was << (mitFrueherem ? ", earlier download there" : ""));
            QFile::remove(ziel);
            if (mitFrueherem) {
                QFile alt(ziel);
                ASSERT_TRUE(alt.open(QIODevice::WriteOnly));
                alt.write(frueher);
            }
            {
                QFile p(Einst.Projekt);
                ASSERT_TRUE(p.open(QIODevice::WriteOnly));
                p.write(projekt);
            }
            form->datdel();
            form->loadliste();
            meldungen.clear();
            osm.clear();
            server.handler = [&f](const QByteArray& pfad) {
                return pfad.startsWith("/api/map") ? f.karte : TestServer::Antwort{200, "1\n"};
            };
            form->downloadosm();
            EXPECT_EQ(meldungen, QStringList{"Dowmloadfehler"});
            EXPECT_TRUE(osm.isEmpty()) << osm.join('|').toStdString();
            // Only the gpx line from the project remains listed, and no OSM line is added.
            EXPECT_EQ(form->projektliste(), QStringList{anderes});
            // The project file must be byte for byte what was written before the download.
            EXPECT_EQ(lies(Einst.Projekt), projekt);
            if (mitFrueherem)
                EXPECT_EQ(lies(ziel), frueher);
            else
                EXPECT_FALSE(QFileInfo::exists(ziel));
            EXPECT_TRUE(QDir(platform::ordner().Benutzerordner).entryList({"*.part"}).isEmpty());
        }
    }
}
