// World files by the date line, through both programs: PelagorGerfa moves a
// frame across 180 degrees east and west, the file it writes is opened again
// in the editor and imported by Pelagor, whose picture layer draws it where
// the view shows that place; world files as GDAL writes them go the same way.
#include "gerfa/gerfaform.h"
#include "gerfa/kantentext.h"
#include "gerfa/weltdatei.h"
#include "mapview/einstellungen.h"
#include "mapview/kartenzustand.h"
#include "platform/canvas.h"
#include "platform/ordner.h"
#include "project/datensaetze.h"
#include "project/ebene_bilder.h"
#include "project/importbild.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QToolButton>

#include <cmath>
#include <memory>
#include <vector>

#include <unistd.h>

namespace {

// The picture of the examples: 400 x 300 pixels of one colour, so that any
// pixel of it drawn on the map tells where it lies.
constexpr int kBreite = 400, kHoehe = 300;
const QRgb kFarbe = qRgb(255, 128, 0);

QByteArray lies(const QString& pfad)
{
    QFile f(pfad);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<fehlt>");
}

void schreibe(const QString& pfad, const QByteArray& inhalt)
{
    QFile f(pfad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(inhalt);
}

// The editor without a Pelagor to notify; its messages are collected.
struct Editor {
    QStringList meldungen;
    std::unique_ptr<TGerfaForm> form = std::make_unique<TGerfaForm>();
    Editor()
    {
        form->InfoZiel = QStringLiteral("Info GerfaDatumsgrenze%1").arg(getpid());
        form->meldung = [this](const QString& t) { meldungen << t; };
    }
    void druecke(const char* name, int stufe, int mal)
    {
        form->DiffScrollBar->setValue(stufe);
        for (int i = 0; i < mal; ++i) form->knopf(name)->click();
    }
};

// Two longitudes that name the same meridian (the file may hold 200 where
// the editor shows -160).
double meridianAbstand(double a, double b) { return std::fabs(std::remainder(a - b, 360.0)); }

class Datumsgrenze : public ::testing::Test {
protected:
    QTemporaryDir dir;
    TKartenZustand karteAlt;
    TEinstellungen einstAlt;

    void SetUp() override
    {
        karteAlt = Karte;
        einstAlt = Einst;
        platform::initOrdner();
        Karte.KartenXMax = 639;
        Karte.KartenYMax = 479;
        Karte.KartenMitteX = 320;
        Karte.KartenMitteY = 240;
        Karte.Exportmodus = 0;
        Karte.KursOben = 0;
        Einst.Transparent = 0;
    }
    void TearDown() override
    {
        Karte = karteAlt;
        Einst = einstAlt;
    }
    QString bild(const QString& name)
    {
        QImage b(kBreite, kHoehe, QImage::Format_RGB32);
        b.fill(kFarbe);
        const QString p = dir.filePath(name);
        EXPECT_TRUE(b.save(p));
        return p;
    }
    static void leereDatenordner()
    {
        const QDir d(platform::ordner().Datenordner);
        for (const QFileInfo& fi : d.entryInfoList(QDir::Files | QDir::Hidden)) QFile::remove(fi.absoluteFilePath());
    }

    // Pelagor's import of the picture: one frame record with the edges the
    // editor shows (the same meridians), and a view centred on the frame's
    // middle shows the picture there. Views near a pole are the polar view,
    // which shows such a picture only at scales it is not drawn at.
    void pelagorPlatziert(const QString& pfad, const gerfa::KantenTexte& kanten, bool verlustfrei = true)
    {
        leereDatenordner();
        ASSERT_TRUE(importbild(pfad)) << "import";
        const auto saetze = project::leseObjektDatei(project::arbeitsdatei(project::bildrahmenDat(2)));
        ASSERT_EQ(saetze.size(), 1u) << "frame record";
        const TObjektSatz& s = saetze[0];
        const double n = parsekante(kanten.oben), w = parsekante(kanten.links);
        const double sued = parsekante(kanten.unten), o = parsekante(kanten.rechts);
        // the edges as the fields show them, to their 0.001 minute
        EXPECT_NEAR(s.Nord, n, 1e-5);
        EXPECT_NEAR(s.Breite, sued, 1e-5);
        EXPECT_NEAR(meridianAbstand(s.Laenge, w), 0, 1e-5);
        EXPECT_NEAR(meridianAbstand(s.Ost, o), 0, 1e-5);
        const double mitteBreite = (n + sued) / 2;
        if (std::fabs(mitteBreite) > 80) return;
        Karte.Hochwert = mitteBreite;
        Karte.Rechtswert = std::remainder((w + o) / 2, 360.0);
        Karte.Masstab = 14; // 1:1,000,000, 400 pixels a degree: the frame fills most of the picture
        Karte.Projektion = 0;
        setprojektion();
        QImage karte(640, 480, QImage::Format_RGB32);
        karte.fill(Qt::white);
        platform::Canvas c(karte);
        zeichnebilder(c, 2);
        const QRgb mitte = karte.pixel(320, 240);
        if (verlustfrei)
            EXPECT_EQ(mitte & 0xFFFFFF, kFarbe & 0xFFFFFF) << "the picture at the view's centre";
        else
            EXPECT_LT(std::abs(qRed(mitte) - 255) + std::abs(qGreen(mitte) - 128) + std::abs(qBlue(mitte)), 40)
                << "the picture at the view's centre";
    }
};

} // namespace

TEST_F(Datumsgrenze, MovesAcrossTheDateLineAreReadByBothPrograms)
{
    // Each row: the world file of datum.png (400 x 300) as the editor finds
    // it, the buttons pressed, the four edges then shown. The file written
    // is opened in a second editor (no refusal, the same edges, a later move
    // writes) and imported by Pelagor (recorded and drawn where it lies).
    struct Druck {
        const char* knopf;
        int stufe, mal;
    };
    struct Fall {
        const char* was;
        QByteArray welt;
        std::vector<Druck> druecke;
        gerfa::KantenTexte kanten;
    };
    const QByteArray ost = "0.0025\n0\n0\n-0.0025\n179.5\n10\n";  // 179:30 E to 180:30 E
    const QByteArray west = "0.0025\n0\n0\n-0.0025\n-179.5\n10\n"; // 179:30 W to 178:30 W
    const QByteArray pol = "0.0025\n0\n0\n-0.0025\n-179.5\n89.5\n";
    const Fall faelle[] = {
        {"tile east across 180", ost, {{"KRSpeedButton", 8, 1}},
         {" 10:00.000 N", "180:30.000 E", " 09:15.000 N", "181:30.000 E"}},
        {"tile east again and again, to the limit", ost, {{"KRSpeedButton", 8, 25}},
         {" 10:00.000 N", "198:59.999 E", " 09:15.000 N", "199:59.999 E"}},
        {"tile west across -180", west, {{"KLSpeedButton", 8, 1}},
         {" 10:00.000 N", "180:30.000 W", " 09:15.000 N", "179:30.000 W"}},
        {"tile west again and again, to the limit", west, {{"KLSpeedButton", 8, 25}},
         {" 10:00.000 N", "199:59.999 W", " 09:15.000 N", "198:59.999 W"}},
        {"tile west, then east back across -180", west, {{"KLSpeedButton", 8, 2}, {"KRSpeedButton", 8, 3}},
         {" 10:00.000 N", "178:30.000 W", " 09:15.000 N", "177:30.000 W"}},
        {"right edge east by degrees", ost, {{"RESpeedButton", 0, 3}},
         {" 10:00.000 N", "179:30.000 E", " 09:15.000 N", "183:30.000 E"}},
        {"picture east by steps across 180", ost, {{"RSpeedButton", 2, 4}},
         {" 10:00.000 N", "180:10.000 E", " 09:15.000 N", "181:10.000 E"}},
        {"picture west by steps across -180", west, {{"LSpeedButton", 3, 7}},
         {" 10:00.000 N", "180:05.000 W", " 09:15.000 N", "179:05.000 W"}},
        {"left edge west across -180, right edge east", west, {{"LWSpeedButton", 5, 45}, {"RESpeedButton", 5, 30}},
         {" 10:00.000 N", "180:15.000 W", " 09:15.000 N", "178:00.000 W"}},
        {"corner north-west: to the pole and across -180", pol, {{"LONWSpeedButton", 0, 1}},
         {" 90:00.000 N", "180:30.000 W", " 88:45.000 N", "178:30.000 W"}},
        {"tile north at the pole", pol, {{"KOSpeedButton", 8, 1}},
         {" 90:00.000 N", "179:30.000 W", " 89:15.000 N", "178:30.000 W"}},
        {"0-360 file: 200 E shows as 160 W and moves on", "0.0025\n0\n0\n-0.0025\n200\n-10\n",
         {{"KRSpeedButton", 8, 1}}, {" 10:00.000 S", "159:00.000 W", " 10:45.000 S", "158:00.000 W"}},
    };
    const QString pfad = bild("datum.png");
    const QString welt = dir.filePath("datum.pgw");
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        schreibe(welt, f.welt);
        {
            Editor e;
            ASSERT_TRUE(e.form->oeffneBild(pfad));
            ASSERT_TRUE(e.meldungen.isEmpty()) << e.meldungen.join("\n").toStdString();
            for (const Druck& d : f.druecke) e.druecke(d.knopf, d.stufe, d.mal);
            const gerfa::KantenTexte t = e.form->kantenTexte();
            EXPECT_EQ(t.oben, f.kanten.oben);
            EXPECT_EQ(t.links, f.kanten.links);
            EXPECT_EQ(t.unten, f.kanten.unten);
            EXPECT_EQ(t.rechts, f.kanten.rechts);
            EXPECT_NE(lies(welt), f.welt) << "written";
        }
        const QByteArray geschrieben = lies(welt);
        {
            // Opened again: no refusal, the same edges, and moves write.
            Editor e;
            ASSERT_TRUE(e.form->oeffneBild(pfad));
            EXPECT_TRUE(e.meldungen.isEmpty()) << e.meldungen.join("\n").toStdString();
            const gerfa::KantenTexte t = e.form->kantenTexte();
            EXPECT_EQ(t.oben, f.kanten.oben);
            EXPECT_EQ(t.links, f.kanten.links);
            EXPECT_EQ(t.unten, f.kanten.unten);
            EXPECT_EQ(t.rechts, f.kanten.rechts);
            e.druecke("RWSpeedButton", 8, 1);
            EXPECT_NE(lies(welt), geschrieben) << "a later move writes";
            e.druecke("RESpeedButton", 8, 1);
            EXPECT_EQ(lies(welt), geschrieben) << "and back";
        }
        pelagorPlatziert(pfad, f.kanten);
    }
}

TEST_F(Datumsgrenze, WorldFilesWrittenByGdal)
{
    // gdal_translate -co WORLDFILE=YES writes NAME.wld beside the picture, with
    // the centre of the top-left pixel (here taken as its corner, half a
    // pixel off, as this program always reads world files), in 12 decimals
    // and LF lines; longitudes of a 0-360 raster stay past 180.
    const QString gdal = QStandardPaths::findExecutable("gdal_translate");
    if (gdal.isEmpty()) GTEST_SKIP() << "gdal_translate is not installed (Debian package gdal-bin)";
    struct Fall {
        const char* was;
        QStringList ullr;
        const char* format; // of the picture GDAL writes
        bool crlfUndBlanks; // the world file's lines then given CR LF and blanks around the numbers
        gerfa::KantenTexte kanten;
    };
    const Fall faelle[] = {
        {"across 180 E", {"179.5", "10", "180.5", "9.25"}, "PNG", false,
         {" 09:59.925 N", "179:30.075 E", " 09:14.925 N", "180:30.075 E"}},
        {"across -180", {"-180.5", "10", "-179.5", "9.25"}, "PNG", false,
         {" 09:59.925 N", "180:29.925 W", " 09:14.925 N", "179:29.925 W"}},
        {"0-360: 200 E to 201 E", {"200", "-10", "201", "-11"}, "PNG", false,
         {" 10:00.100 S", "159:59.925 W", " 11:00.100 S", "158:59.925 W"}},
        {"0-360 as JPEG", {"200", "-10", "201", "-11"}, "JPEG", false,
         {" 10:00.100 S", "159:59.925 W", " 11:00.100 S", "158:59.925 W"}},
        {"0-360 with CR LF and blanks", {"200", "-10", "201", "-11"}, "PNG", true,
         {" 10:00.100 S", "159:59.925 W", " 11:00.100 S", "158:59.925 W"}},
    };
    const QString quelle = bild("quelle.png");
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        const bool jpeg = QString(f.format) == "JPEG";
        const QString pfad = dir.filePath(jpeg ? "datum.jpg" : "datum.png");
        const QString wld = dir.filePath("datum.wld");
        for (const QString& alt : QDir(dir.path()).entryList({"datum.*", "*.tif"})) QFile::remove(dir.filePath(alt));
        QProcess p;
        p.start(gdal, QStringList{"-q", "-of", "GTiff", "-a_srs", "EPSG:4326", "-a_ullr"} + f.ullr +
                          QStringList{quelle, dir.filePath("geo.tif")});
        ASSERT_TRUE(p.waitForFinished(60000) && p.exitCode() == 0) << p.readAllStandardError().toStdString();
        p.start(gdal, {"-q", "-of", f.format, "-co", "WORLDFILE=YES", dir.filePath("geo.tif"), pfad});
        ASSERT_TRUE(p.waitForFinished(60000) && p.exitCode() == 0) << p.readAllStandardError().toStdString();
        ASSERT_TRUE(QFile::exists(wld));
        if (f.crlfUndBlanks) {
            QByteArray t;
            for (const QByteArray& z : lies(wld).split('\n'))
                if (!z.isEmpty()) t += "  " + z + " \r\n";
            schreibe(wld, t);
        }
        const QByteArray vonGdal = lies(wld);
        {
            Editor e;
            ASSERT_TRUE(e.form->oeffneBild(pfad));
            EXPECT_TRUE(e.meldungen.isEmpty()) << e.meldungen.join("\n").toStdString();
            EXPECT_EQ(e.form->Weltdatei, wld);
            const gerfa::KantenTexte t = e.form->kantenTexte();
            EXPECT_EQ(t.oben, f.kanten.oben);
            EXPECT_EQ(t.links, f.kanten.links);
            EXPECT_EQ(t.unten, f.kanten.unten);
            EXPECT_EQ(t.rechts, f.kanten.rechts);
            EXPECT_EQ(lies(wld), vonGdal) << "opening writes nothing";
        }
        pelagorPlatziert(pfad, f.kanten, !jpeg);
    }
}
