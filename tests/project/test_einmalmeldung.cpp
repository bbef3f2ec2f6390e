// What an import has to say about a data file (points left out, a file too
// large, an OSM file refused, a damaged chart cell, a chart folder without
// cells) is told once for the file as it is: the project read again in any
// way (refresh, opening again, an editor's save, the 2-minute watch) says
// nothing more about it until the file changes.
#include "projekttest.h"
#include "tests/common/testutil.h"

#include "enc/encimport.h"
#include "enc/encverbindung.h"
#include "osm/osmform.h"

#include <QDateTime>
#include <QTimer>

namespace {

struct EinmalTest : ProjektTest {
    struct Anzeige : enc::EncAnzeige {
        QStringList* boxen = nullptr;
        void zelleBeginnt(const QString&) override {}
        void aktivitaet(int) override {}
        void dateiFortschritt(int) override {}
        void abbruchFreigeben() override {}
        void zelleEndet() override {}
        void meldung(const QString& text) override { *boxen << text; }
    } encFenster;
    // every box of the project and the chart import, in order
    QStringList boxen;

    void SetUp() override
    {
        ProjektTest::SetUp();
        enc::verbinden();
        osm::verbindeDienste();
        Dienste.osmdel();
        Dienste.encdel();
        encFenster.boxen = &boxen;
        enc::setzeAnzeige(&encFenster);
        project::meldungsfunktion() = [this](const QString& m) { boxen << m; };
    }
    void TearDown() override
    {
        enc::setzeAnzeige(nullptr);
        Dienste.osmdel();
        Dienste.encdel();
        ProjektTest::TearDown();
    }
    // The file as `touch` leaves it: only its modification time moves on.
    static void beruehre(const QString& pfad)
    {
        QFile f(pfad);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(f.fileTime(QFileDevice::FileModificationTime).addSecs(5),
                                  QFileDevice::FileModificationTime));
    }
};

const QByteArray OsmOhneEnde = "<?xml version='1.0' encoding='UTF-8'?>\n<osm version=\"0.6\">\n"
                               "  <node id=\"1\" lat=\"54.0\" lon=\"10.0\"/>\n  <node id=\"2\" lat=\"54.01\" ";

// A zip whose only entry claims 16 MiB packed, more than an elevation tile may have.
QByteArray hgtZipZuGross()
{
    QByteArray k(30, '\0');
    k[0] = 'P', k[1] = 'K', k[2] = 3, k[3] = 4;
    k[21] = 1; // packed size 0x01000000
    k[26] = 11; // name length
    return k + "N01E010.hgt" + "x";
}

} // namespace

// Each source of such a message, read again by every way the project is read
// again: one box while the file stays as it is, one more once it changed.
TEST_F(EinmalTest, AFilesImportMessageIsToldOncePerStateOfTheFile)
{
    const QString zelle = tmp.filePath("zellen/GB4GDAL1.000");
    QDir().mkpath(tmp.filePath("zellen"));
    {
        QFile quelle(testutil::fixture("enc/GB4GDAL1.000"));
        ASSERT_TRUE(quelle.open(QIODevice::ReadOnly));
        const QByteArray ganz = quelle.readAll();
        QFile z(zelle);
        ASSERT_TRUE(z.open(QIODevice::WriteOnly));
        z.write(ganz.left(ganz.size() * 3 / 5)); // cut inside its records
    }
    const QString gross = datei("gross.gpx", "<gpx>");
    {
        QFile f(gross); // sparse: nothing but its length is written
        ASSERT_TRUE(f.open(QIODevice::ReadWrite) && f.resize(300LL << 20));
    }
    struct Fall {
        const char* was;
        const char* schluessel; // of its project line
        QString datei;          // the file the line names
        const char* text;       // part of the message
    };
    const Fall faelle[] = {
        {"GPX point at latitude 95", "Gpx1=",
         datei("p95.gpx", "<gpx><wpt lat=\"95\" lon=\"10\"><name>A</name></wpt>"
                          "<wpt lat=\"54\" lon=\"10\"><name>B</name></wpt></gpx>"),
         "unmöglicher Position"},
        {"KML line through latitude 95", "Kml1=",
         datei("k95.kml", "<kml><Placemark><LineString><coordinates>10,54 10,95 11,54</coordinates>"
                          "</LineString></Placemark></kml>"),
         "unmöglicher Position"},
        {"GPX file beyond the import limit", "Gpx1=", gross, "zu groß"},
        {"packed elevation tile too large", "Hgt1=", datei("N01E010.hgt.zip", hgtZipZuGross()), "zu gross"},
        {"OSM file cut short", "Osm1=", datei("kurz.osm", OsmOhneEnde), "OSM-Datei nicht übernommen"},
        {"damaged chart cell", "Enc1=", zelle, "beschädigt"},
        // the message is about the folder: it changes with what it holds
        {"chart folder without cells", "Enc=", datei("leer/liste.txt", "keine Zelle"), "keine ENC-Zelle"},
    };
    const QString anderes = datei("anderes.gpx", "<gpx><wpt lat=\"54\" lon=\"11\"><name>C</name></wpt></gpx>");
    int i = 0;
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.was);
        const QString zeile = QString::fromLatin1(fall.schluessel) + fall.datei;
        Einst.Projekt = datei(QStringLiteral("projekt%1.txt").arg(++i), (zeile + "\r\n").toUtf8());
        boxen.clear();
        // `n` boxes so far, the last one about the file
        auto boxenBisher = [&](qsizetype n, const char* wann) {
            EXPECT_EQ(boxen.size(), n) << wann << ": " << boxen.join("\n|").toStdString();
            if (!boxen.isEmpty()) {
                EXPECT_TRUE(boxen.last().contains(QString::fromUtf8(fall.text))) << boxen.last().toStdString();
            }
        };

        form->loaddaten(); // the project opened
        boxenBisher(1, "opened");
        form->aktualisieren(); // Alt+A, a message from another program
        boxenBisher(1, "refreshed");
        form->loaddaten(); // a line removed in the project window, the project opened again
        boxenBisher(1, "opened again");
        form->adddaten(anderes); // an editor's save
        form->saveproj();
        form->aktualisieren();
        boxenBisher(1, "after an editor's save");
        form->UpdateTimerTimer(); // the watch, nothing changed
        boxenBisher(1, "watched");

        // the file changed: the next refresh says it again, once
        beruehre(fall.datei);
        if (QFileInfo(fall.datei).absolutePath() == tmp.filePath("leer"))
            datei("leer/liesmich.txt");
        form->UpdateTimerTimer();
        boxenBisher(2, "changed");
        form->aktualisieren();
        boxenBisher(2, "changed, refreshed");
    }
}

// A cache folder that cannot be had (a file stands in its way): the opening
// tells which files it left out, the imports of later refreshes tell why
// their file stays out; each once for the file as it is.
TEST_F(EinmalTest, ACacheFolderInTheWayIsToldOncePerStateOfTheFile)
{
    const QString zelle = tmp.filePath("zellen/GB4GDAL1.000");
    QDir().mkpath(tmp.filePath("zellen"));
    ASSERT_TRUE(QFile::copy(testutil::fixture("enc/GB4GDAL1.000"), zelle));
    const QString osm = datei("hafen.osm", "<?xml version='1.0' encoding='UTF-8'?>\n<osm version=\"0.6\">\n"
                                           "  <node id=\"1\" lat=\"54.0\" lon=\"10.0\"/>\n</osm>\n");
    const QString imWeg = datei("im-weg", "x");
    struct Fall {
        const char* was;
        QString zeile, datei;
        QString* ordner; // the cache folder of its kind
    } faelle[] = {
        {"chart cell", "Enc1=" + zelle, zelle, &platform::ordner().EncOrdner},
        {"OSM file", "Osm1=" + osm, osm, &platform::ordner().OsmOrdner},
    };
    const QString ohne = QString::fromUtf8("ohne diese Karten"), imWegText = QString::fromUtf8("ist eine Datei");
    for (Fall& fall : faelle) {
        SCOPED_TRACE(fall.was);
        const QString vorher = *fall.ordner;
        *fall.ordner = imWeg + "/Cache/";
        Einst.Projekt = datei("projekt.txt", (fall.zeile + "\r\n").toUtf8());
        boxen.clear();
        auto boxenBisher = [&](qsizetype n, const QString& text, const char* wann) {
            EXPECT_EQ(boxen.size(), n) << wann << ": " << boxen.join("\n|").toStdString();
            if (!boxen.isEmpty()) {
                EXPECT_TRUE(boxen.last().contains(text)) << wann << ": " << boxen.last().toStdString();
            }
        };
        form->loaddaten();
        boxenBisher(1, ohne, "opened");
        form->loaddaten();
        boxenBisher(1, ohne, "opened again");
        form->aktualisieren(); // the import itself says why
        boxenBisher(2, imWegText, "refreshed");
        form->aktualisieren();
        form->UpdateTimerTimer();
        boxenBisher(2, imWegText, "refreshed again");
        beruehre(fall.datei);
        form->UpdateTimerTimer();
        boxenBisher(3, imWegText, "changed");
        form->loaddaten();
        boxenBisher(4, ohne, "changed, opened");
        form->loaddaten();
        form->aktualisieren();
        boxenBisher(4, ohne, "changed, opened and refreshed again");
        *fall.ordner = vorher;
    }
}
