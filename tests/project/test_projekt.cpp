// Project list, project file, loading, saving, deleting and refreshing.
#include "projekttest.h"
#include "tests/common/kartenfenster.h"
#include "tests/common/testutil.h"

#include "platform/datumzeit.h"
#include "project/filter.h"
#include "project/importgpx.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QListWidget>
#include <QTimer>
#include <utility>
#include <vector>

namespace {

using Aufrufe = std::vector<std::pair<QString, QString>>;

// Every importer records its name and path.
void beobachteImporte(Aufrufe& a)
{
    using project::Quellart;
    const std::pair<Quellart, const char*> arten[] = {
        {Quellart::Osm, "osmload"},           {Quellart::OsmAlle, "osmloadall"},
        {Quellart::Enc, "encload"},           {Quellart::EncAlle, "encloadall"},
        {Quellart::EncListe, "encloadliste"}, {Quellart::Kml, "importkml"},
        {Quellart::Hgt, "importhgt"},         {Quellart::Hgtordner, "importhgtordner"},
        {Quellart::Bild, "importbild"},       {Quellart::Bildordner, "importbildordner"},
        {Quellart::Video, "importvideo"},
    };
    for (const auto& [art, name] : arten)
        project::registriereImporter(art, [&a, name](QString& p) {
            a.emplace_back(name, p);
            return true;
        });
}

TEST_F(ProjektTest, ClassifiesDataLines)
{
    const QString a = datei("tracks/a.gpx");
    const QString osmzip = datei("k.osmzip");
    const QString hgt7 = datei("N47E011.hgt.zip");
    const QString hgt8 = datei("N47E0110.hgt.zip");
    const QString bild = datei("karte.JPG");
    const QString zelle = datei("enc/US5MD1.000");
    datei("ordner/leer.txt");
    struct Fall {
        QString zeile;
        int art;
        QString gelistet; // empty: nothing listed
    };
    const std::vector<Fall> faelle = {
        {"Gpx1=tracks\\a.gpx", 3, "Gpx1=" + a},              // relative, Windows separator
        {"GPX1=" + a + "   ", -1, {}},                       // same file and key, other case: listed already
        {"gpx1=tracks/a.gpx", -1, {}},                       // same after resolving
        {"GPX=" + a, 4, "GPX=" + a},                         // folder line: another kind
        {"Gpx1=fehlt.gpx", 0, {}},                           // missing file
        {"Gpx1=C:\\Daten\\a.gpx", 0, {}},                    // a Windows drive path names no file here
        {"Gpx1=ordner", 0, {}},                              // a folder is no file
        {"Hochwert= 5.40833333000000E+0001", 0, {}},         // map setting
        {"Ordner=" + tmp.path() + "/", 0, {}},
        {osmzip, 0, {}},                                     // bare .osmzip: no kind
        {"OSM1=k.osmzip", 1, "OSM1=" + osmzip},
        {hgt7, 13, hgt7},                                    // seven characters + .hgt.zip
        {hgt8, 0, {}},
        {bild, 5, bild},                                     // extensions in any case
        {"Enc1=" + zelle, 9, "Enc1=" + zelle},
        {"Unbekannt=" + a, 0, {}},
        {"=" + a, 0, {}},                                    // "=" first: a bare path that does not exist
    };
    int erwarteteZahl = 0;
    for (const Fall& f : faelle) {
        QString z = f.zeile;
        EXPECT_EQ(form->getzeilenart(z), f.art) << f.zeile.toStdString();
        if (!f.gelistet.isEmpty()) {
            ++erwarteteZahl;
            ASSERT_EQ(form->ListBox->count(), erwarteteZahl) << f.zeile.toStdString();
            EXPECT_EQ(form->projektliste().last(), f.gelistet);
        }
    }
    EXPECT_EQ(form->ListBox->count(), erwarteteZahl);
    // a key line's argument becomes its resolved path
    QString z = "Kml1=tracks/../tracks/a.gpx";
    form->getzeilenart(z);
    EXPECT_EQ(z, tmp.path() + "/tracks/../tracks/a.gpx");
}

TEST_F(ProjektTest, AddRunsTheImportOfItsKind)
{
    Aufrufe a;
    beobachteImporte(a);
    const QString osm = datei("x.osm"), bild = datei("b.png"), kml = datei("k.kml"), hgt = datei("N47E011.hgt"),
                  enc = datei("c.000"), vid = datei("v.mp4"), liste = datei("CATALOG.031");
    const std::vector<std::pair<QString, std::pair<QString, QString>>> faelle = {
        {"Osm1=x.osm", {"osmload", osm}},       {"Osm=x.osm", {"osmloadall", osm}},
        {"Image1=b.png", {"importbild", bild}}, {"Image=b.png", {"importbildordner", bild}},
        {"Video=v.mp4", {"importvideo", vid}},  {"Enc1=c.000", {"encload", enc}},
        {"Enc=CATALOG.031", {"encloadall", liste}}, {"Kml1=k.kml", {"importkml", kml}},
        {"Hgt1=N47E011.hgt", {"importhgt", hgt}}, {"Hgt=N47E011.hgt", {"importhgtordner", hgt}},
    };
    for (const auto& f : faelle) {
        a.clear();
        form->adddaten(f.first);
        ASSERT_EQ(a.size(), 1u) << f.first.toStdString();
        EXPECT_EQ(a[0].first, f.second.first);
        EXPECT_EQ(a[0].second, f.second.second);
    }
    a.clear();
    form->adddaten("Osm1=x.osm"); // listed already: nothing runs
    EXPECT_TRUE(a.empty());
}

TEST_F(ProjektTest, FailedPictureDropsLineAndVideoRenameReplacesIt)
{
    project::registriereImporter(project::Quellart::Bild, [](QString&) { return false; });
    const QString vid = datei("v.mp4");
    project::registriereImporter(project::Quellart::Video, [](QString& p) {
        p = p.left(p.size() - 4) + ".mpg";
        return true;
    });
    datei("b.png");
    form->adddaten("Gpx1=" + datei("a.gpx", "<gpx></gpx>"));
    form->adddaten("Image1=b.png");
    form->adddaten("VIDEO1=v.mp4");
    const QStringList l = form->projektliste();
    ASSERT_EQ(l.size(), 2);
    EXPECT_TRUE(l[0].startsWith("Gpx1="));
    EXPECT_EQ(l[1], vid.left(vid.size() - 4) + ".mpg");
}

TEST_F(ProjektTest, RealTextForm)
{
    const std::vector<std::pair<double, const char*>> faelle = {
        {54.0833333, " 5.40833333000000E+0001"}, {12.0, " 1.20000000000000E+0001"},
        {-0.5, "-5.00000000000000E-0001"},       {0.0, " 0.00000000000000E+0000"},
        {-179.99999999, "-1.79999999990000E+0002"}, {1.0 / 3.0, " 3.33333333333333E-0001"},
    };
    for (const auto& [x, text] : faelle)
        EXPECT_EQ(project::realText(x), QByteArray(text)) << x;
}

TEST_F(ProjektTest, SaveWritesTheProjectFile)
{
    const QString a = datei("a.gpx", "<gpx></gpx>");
    form->adddaten("Gpx1=a.gpx");
    setstandardfarben(); // turns Transparent off too
    Karte.Hochwert = 54.0833333;
    Karte.Rechtswert = -12.5;
    Karte.Masstab = 12;
    Einst.Linienweite = 2;
    Einst.GrSymbole = 1;
    Einst.Grad = 0;
    Einst.Hafenwassertiefe = 0;
    Einst.Transparent = 1;
    int geladen = 0;
    Dienste.filterload = [&geladen](const QString&) { ++geladen; };
    Einst.Projekt = tmp.filePath("Mein Projekt.txt");
    form->saveproj();
    const QByteArray erwartet = "Ordner=" + tmp.path().toUtf8() + "/\r\n"
                                "Projekt=Mein Projekt.txt\r\n"
                                "Gpx1=" + a.toUtf8() + "\r\n"
                                "Hochwert= 5.40833333000000E+0001\r\n"
                                "Rechtswert=-1.25000000000000E+0001\r\n"
                                "Masstab=12\r\n"
                                "Linienweite=2\r\n"
                                "GrSymbole=TRUE\r\n"
                                "Grad=FALSE\r\n"
                                "ClGrad=8421504\r\n"
                                "ClRoute=32768\r\n"
                                "ClTrack=16711680\r\n"
                                "Hafenwasser=FALSE\r\n"
                                "Transparent=TRUE\r\n";
    EXPECT_EQ(lies(Einst.Projekt).toStdString(), erwartet.toStdString());
    EXPECT_EQ(geladen, 1);
    EXPECT_TRUE(form->UpdateTimer->isActive());
    EXPECT_EQ(form->UpdateTimer->interval(), 120000);

    // no project: nothing written, no message
    QString meldung;
    project::meldungsfunktion() = [&meldung](const QString& m) { meldung = m; };
    Einst.Projekt.clear();
    form->saveproj();
    EXPECT_TRUE(meldung.isEmpty());
    // a project file that cannot be written: the message, the old file stays
    Einst.Projekt = tmp.filePath("gibtsnicht/p.txt");
    form->saveproj();
    EXPECT_EQ(meldung, "Error write data");
    EXPECT_TRUE(form->UpdateTimer->isActive());
}

TEST_F(ProjektTest, LoadAppliesMapSettingsWithinTheirRanges)
{
    struct Fall {
        const char* zeile;
        std::function<bool()> pruefe;
    };
    const std::vector<Fall> faelle = {
        {"Masstab=77", [] { return Karte.Masstab == 38; }},
        {"MASSTAB=-3", [] { return Karte.Masstab == 0; }},
        {"Masstab=abc", [] { return Karte.Masstab == 9; }},
        {"Hochwert=95", [] { return Karte.Hochwert == 90.0; }},
        {"Hochwert= 5.40833333000000E+0001", [] { return Karte.Hochwert == 54.0833333; }},
        {"Hochwert=54,5", [] { return Karte.Hochwert == 54.0; }},
        {"Hochwert=nan", [] { return Karte.Hochwert == 51.0; }},
        {"Rechtswert=190", [] { return Karte.Rechtswert == -170.0; }},
        {"Linienweite=9", [] { return Einst.Linienweite == 2; }},
        {"Linienweite=0", [] { return Einst.Linienweite == 1; }},
        {"ClRoute=99999999", [] { return Farben.ClRoute == 0xFFFFFFu; }},
        {"ClTrack=255", [] { return Farben.ClTrack == 255u; }},
        {"GrSymbole=true", [] { return Einst.GrSymbole == 0; }},
        {"Grad=TRUE", [] { return Einst.Grad == 1; }},
        {"Transparent=TRUE", [] { return Einst.Transparent == 1; }},
        {"hafenwasser=TRUE", [] { return Einst.Hafenwassertiefe == 1; }},
    };
    for (const Fall& f : faelle) {
        setzestandardeinstellungen();
        Karte.Hochwert = 51;
        Karte.Rechtswert = 10;
        Karte.Masstab = 9;
        Einst.GrSymbole = 1;
        Einst.Grad = 0;
        Einst.Projekt = datei("p.txt", QByteArray(f.zeile) + "\r\n");
        form->loaddaten();
        EXPECT_TRUE(f.pruefe()) << f.zeile;
    }
}

TEST_F(ProjektTest, LoadClearsDataAndCachesAndImportsListedFiles)
{
    int enc = 0, osm = 0, filter = 0;
    Dienste.encdel = [&enc] { ++enc; };
    Dienste.osmdel = [&osm] { ++osm; };
    Dienste.filterload = [&filter](const QString&) { ++filter; };
    Kartenfenster karte;
    const int& init = karte.eingerichtet;
    Aufrufe a;
    beobachteImporte(a);
    datei(project::PoiDat); // an old working file from another project
    QFile::copy(tmp.filePath(project::PoiDat), dat("Poi.dat"));
    const QString cat = datei("ENC_ROOT/CATALOG.031");
    const QString osmdatei = datei("x.osm");
    Einst.Projekt = datei("p.txt", "Ordner=C:\\Alt\\\r\nProjekt=p.txt\r\n"
                                   "Osm1=x.osm\r\nGpx1=fehlt.gpx\r\nEnc=ENC_ROOT\\CATALOG.031\r\n"
                                   "ENC=listen/Zellen.039\r\nMasstab=12\r\n");
    form->loaddaten();
    EXPECT_EQ(enc, 1);
    EXPECT_EQ(osm, 1);
    EXPECT_EQ(init, 1);
    EXPECT_EQ(filter, 1);
    EXPECT_FALSE(QFile::exists(dat("Poi.dat")));
    EXPECT_EQ(form->projektliste(), QStringList({"Osm1=" + osmdatei, "Enc=" + cat}));
    const Aufrufe erwartet = {{"osmload", osmdatei},
                              {"encloadall", cat},
                              {"encloadliste", tmp.path() + "/listen/Zellen.039"}};
    EXPECT_EQ(a, erwartet);
    EXPECT_EQ(Karte.Masstab, 12);
    EXPECT_TRUE(form->UpdateTimer->isActive());

    // a project file that cannot be opened: caches cleared, no layer rebuild
    Einst.Projekt = tmp.filePath("nicht-da.txt");
    form->loaddaten();
    EXPECT_EQ(enc, 2);
    EXPECT_EQ(init, 1);
    EXPECT_EQ(form->ListBox->count(), 0);
}

TEST_F(ProjektTest, ListOnlyRebuildsWithoutImporting)
{
    Aufrufe a;
    beobachteImporte(a);
    const QString osm = datei("x.osm");
    Einst.Projekt = datei("p.txt", "Osm1=x.osm\nMasstab=3\n");
    Karte.Masstab = 9;
    form->loadliste();
    EXPECT_TRUE(a.empty());
    EXPECT_EQ(form->projektliste(), QStringList{"Osm1=" + osm});
    EXPECT_EQ(Karte.Masstab, 9);
    EXPECT_TRUE(form->UpdateTimer->isActive());
}

TEST_F(ProjektTest, DeletingKeepsToTheDataFolder)
{
    const QString d = platform::ordner().Datenordner;
    auto leg = [&d](const QString& n) {
        QFile f(d + n);
        f.open(QIODevice::WriteOnly);
        f.write("x");
    };
    for (const char* n : {"Bildrahmen1.dat", "bildrahmen1.dat", "Poi.dat", "Track.DAT", "Notiz.txt", "welt.bmp"})
        leg(n);
    QDir().mkpath(d + "Enc_data");
    QFile k(d + "Enc_data/Catalog.dat");
    k.open(QIODevice::WriteOnly);
    k.close();
    // a link to a file outside the data folder is removed as a link only
    const QString draussen = datei("draussen.dat");
    QFile::link(draussen, d + "Verweis.dat");
    datei("a.gpx", "<gpx/>");
    form->adddaten("Gpx1=a.gpx");
    Einst.Updatecount = 5;

    form->datdel();
    QStringList rest = QDir(d).entryList(QDir::Files | QDir::System);
    rest.sort();
    EXPECT_EQ(rest, QStringList({"Bildrahmen1.dat", "Verweis.dat", "welt.bmp"}));
    EXPECT_TRUE(QFile::exists(draussen));
    EXPECT_TRUE(QFile::exists(d + "Enc_data/Catalog.dat"));
    EXPECT_EQ(form->ListBox->count(), 0);
    EXPECT_EQ(Einst.Updatecount, 0.0);

    form->alldel();
    EXPECT_EQ(QDir(d).entryList(QDir::Files | QDir::System), QStringList{"Verweis.dat"}) << "links are not followed";
    EXPECT_TRUE(QFile::exists(draussen));
    EXPECT_TRUE(QFile::exists(d + "Enc_data/Catalog.dat"));

    // a data folder that is not the program's own is never emptied
    const QString fremd = tmp.path() + "/fremd/";
    QDir().mkpath(fremd);
    QFile f(fremd + "Poi.dat");
    f.open(QIODevice::WriteOnly);
    f.close();
    platform::ordner().Datenordner = fremd;
    form->datdel();
    form->alldel();
    platform::initOrdner();
    EXPECT_TRUE(QFile::exists(fremd + "Poi.dat"));
}

TEST_F(ProjektTest, ChangeStampSumsListedFiles)
{
    const QString a = datei("a.gpx", "<gpx/>"), b = datei("b.gpx", "<gpx/>");
    const QDateTime t1(QDate(2024, 5, 1), QTime(10, 0, 0)), t2(QDate(2024, 6, 2), QTime(12, 30, 0));
    {
        QFile fa(a), fb(b);
        fa.open(QIODevice::ReadWrite);
        fb.open(QIODevice::ReadWrite);
        fa.setFileTime(t1, QFileDevice::FileModificationTime);
        fb.setFileTime(t2, QFileDevice::FileModificationTime);
    }
    form->adddaten("Gpx1=a.gpx");
    form->adddaten("GPX=b.gpx");
    EXPECT_DOUBLE_EQ(form->getdateizeit(), platform::fromQDateTime(t1) + platform::fromQDateTime(t2));
    EXPECT_EQ(Einst.Updatecount, form->getdateizeit());
    QFile::remove(b);
    EXPECT_DOUBLE_EQ(form->getdateizeit(), platform::fromQDateTime(t1));
}

TEST_F(ProjektTest, RequestsDuringAnOperationRunOnceAfterIt)
{
    const QString a = datei("a.gpx", "<gpx><wpt lat=\"1\" lon=\"2\"></wpt></gpx>");
    datei("b.gpx", "<gpx><wpt lat=\"3\" lon=\"4\"></wpt></gpx>");
    Einst.Projekt = datei("p.txt", "Gpx1=a.gpx\r\n");
    Kartenfenster karte;
    // what a refresh message, a timer or a dropped file could ask for while
    // the import lets window messages through (its notice window does)
    bool gefragt = false, beschaeftigt = false;
    int gezeichnetDabei = -1;
    std::size_t punkteDabei = 99;
    QTimer::singleShot(0, form.get(), [&] {
        gefragt = true;
        beschaeftigt = form->beschaeftigt();
        form->aktualisieren();
        form->aktualisieren();
        form->adddaten("Gpx1=b.gpx");
        form->saveproj();
        // none of them ran inside the running import
        gezeichnetDabei = karte.neuZeichnen;
        punkteDabei = project::leseObjektDatei(dat("Poi.dat")).size();
    });
    form->loaddaten();
    ASSERT_TRUE(gefragt);
    EXPECT_TRUE(beschaeftigt);
    EXPECT_EQ(gezeichnetDabei, 0) << "imports never nest";
    EXPECT_EQ(punkteDabei, 0u) << "imports never nest";
    EXPECT_EQ(karte.neuZeichnen, 1) << "two refresh requests merged into one run";
    // the refresh imported the project again, then b.gpx was added and saved
    EXPECT_EQ(form->projektliste(), QStringList({"Gpx1=" + a, "Gpx1=" + tmp.filePath("b.gpx")}));
    EXPECT_TRUE(lies(Einst.Projekt).contains("b.gpx"));
    EXPECT_EQ(project::leseObjektDatei(dat("Poi.dat")).size(), 2u);
    EXPECT_FALSE(form->beschaeftigt());
}

// A refresh keeps the layer switches the user set, unless it brings a kind
// of data that the layer tree had no row for: then the tree is built again,
// so the new data are drawn (a picture that got its first world file from
// the world-file editor, which asks for a refresh).
TEST_F(ProjektTest, RefreshBuildsTheLayerTreeAgainForANewKindOfData)
{
    int baeume = 0;
    Dienste.filterload = [&](const QString& d) {
        ++baeume;
        project::filterload(d);
    };
    const QString bild = datei("hafen.bmp");
    {
        QImage b(40, 20, QImage::Format_RGB32);
        b.fill(Qt::blue);
        ASSERT_TRUE(b.save(bild, "BMP"));
    }
    datei("a.gpx", "<gpx><wpt lat=\"54.3\" lon=\"10.2\"></wpt></gpx>");
    Einst.Projekt = datei("p.txt", "Gpx1=a.gpx\r\nImage1=hafen.bmp\r\n");
    form->loaddaten();
    ASSERT_EQ(baeume, 1);
    EXPECT_EQ(Ebenen.PoiEin, 1);
    EXPECT_EQ(Ebenen.Bild2Ein, 0) << "a picture without a world file is no map picture";

    // The user switches the waypoints off; a refresh with nothing new keeps that.
    Ebenen.PoiEin = 0;
    form->aktualisieren();
    EXPECT_EQ(baeume, 1);
    EXPECT_EQ(Ebenen.PoiEin, 0);

    // The picture gets its world file: the refresh imports it as a map
    // picture and builds the tree again, with the pictures switched on.
    datei("hafen.bpw", "0.0025\r\n0\r\n0\r\n-0.0025\r\n10.1\r\n54.4\r\n");
    form->aktualisieren();
    EXPECT_EQ(project::leseObjektDatei(dat("Bildrahmen2.dat")).size(), 1u);
    EXPECT_EQ(baeume, 2);
    EXPECT_EQ(Ebenen.Bild2Ein, 1);

    // Moving it again changes no kind of data: the tree stays.
    datei("hafen.bpw", "0.0025\r\n0\r\n0\r\n-0.0025\r\n10.2\r\n54.4\r\n");
    form->aktualisieren();
    EXPECT_EQ(baeume, 2);
    EXPECT_EQ(Ebenen.Bild2Ein, 1);
}

// A refresh stands marked in the data folder while it runs; a program that
// starts and finds the mark (the last one ended inside a refresh, its working
// files cut short) refreshes at once.
TEST_F(ProjektTest, RefreshCutShortIsRedoneAtTheNextStart)
{
    const QString gpx = "<gpx><trk><trkseg><trkpt lat=\"1\" lon=\"2\"/><trkpt lat=\"3\" lon=\"4\"/>"
                        "<trkpt lat=\"5\" lon=\"6\"/></trkseg></trk></gpx>";
    datei("a.gpx", gpx.toUtf8());
    datei("b.kml", "<kml/>");
    Einst.Projekt = datei("p.txt", "Gpx1=a.gpx\r\nKml1=b.kml\r\n");
    bool markiertWaehrendImport = false;
    project::registriereImporter(project::Quellart::Kml, [&](QString&) {
        markiertWaehrendImport = TProjektForm::importUnterbrochen();
        return true;
    });
    form->aktualisieren();
    EXPECT_TRUE(markiertWaehrendImport);
    EXPECT_FALSE(TProjektForm::importUnterbrochen());
    const QByteArray ganz = lies(dat("Track.dat"));
    ASSERT_FALSE(ganz.isEmpty());

    // the state a kill in the middle of a refresh leaves behind
    {
        QFile f(dat("Track.dat"));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.resize(f.size() / 3);
    }
    QFile marke(platform::ordner().Datenordner + "Import.laeuft");
    ASSERT_TRUE(marke.open(QIODevice::WriteOnly));
    marke.close();
    ASSERT_TRUE(TProjektForm::importUnterbrochen());
    // the start: the map window turns the update timer on
    Dienste.setUpdateTimer(true);
    QElapsedTimer t;
    t.start();
    while (TProjektForm::importUnterbrochen() && t.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_FALSE(TProjektForm::importUnterbrochen());
    EXPECT_EQ(lies(dat("Track.dat")), ganz);
    EXPECT_EQ(form->UpdateTimer->interval(), 120000) << "back to the normal interval";
}


TEST_F(ProjektTest, RefreshOnAFullDiskIsToldOnce)
{
    QByteArray gpx = "<gpx><trk><trkseg>";
    for (int i = 0; i < 200; ++i)
        gpx += "<trkpt lat=\"54." + QByteArray::number(i) + "\" lon=\"10.5\"/>";
    gpx += "</trkseg></trk></gpx>";
    datei("a.gpx", gpx);
    datei("b.gpx", gpx);
    Einst.Projekt = datei("p.txt", "Gpx1=a.gpx\r\nGpx1=b.gpx\r\n");
    QStringList meldungen;
    project::meldungsfunktion() = [&meldungen](const QString& m) { meldungen << m; };
    form->aktualisieren();
    ASSERT_TRUE(meldungen.isEmpty()) << meldungen.join('|').toStdString();
    const QByteArray ganz = lies(dat("Track.dat"));
    ASSERT_GT(ganz.size(), 2 * 200 * TTrackSatz::Groesse);

    {
        // room for a part of the first file's track only; both imports fail
        testutil::Dateigrenze voll(3000);
        form->aktualisieren();
    }
    ASSERT_EQ(meldungen.size(), 1) << meldungen.join('|').toStdString();
    EXPECT_TRUE(meldungen[0].contains("Track.dat")) << meldungen[0].toStdString();
    EXPECT_TRUE(meldungen[0].contains(QString::fromUtf8("Datenträger voll"))) << meldungen[0].toStdString();

    // room again: the next refresh writes everything, without a message
    form->aktualisieren();
    EXPECT_EQ(meldungen.size(), 1);
    EXPECT_EQ(lies(dat("Track.dat")), ganz);
}

} // namespace
