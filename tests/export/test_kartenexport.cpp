// The export command: the map redrawn at the export size and scale step with
// the same centre, the map state as it was afterwards (also after a failed
// write), the GeoTIFF's corners as the export's projection gives them, and
// the dialog's name, format and size choices.
#include "tests/common/testutil.h"
#include "app/einstellboxen.h"
#include "app/hqform.h"
#include "mapview/dienste.h"
#include "tests/common/ebenenhilfe.h"
#include "mapview/einstellungen.h"
#include "mapview/hqexport.h"
#include "mapview/kartenzustand.h"
#include "mapview/zeichnekarte.h"
#include "platform/bytecursor.h"
#include "platform/canvas.h"
#include "platform/ordner.h"

#include <QFile>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

// Exact comparison, doubles included, over the listed fields only, so a restore has to put back
// the very same values; fields such as KursOben are not checked here.
bool gleich(const TKartenZustand& a, const TKartenZustand& b)
{
    return a.Hochwert == b.Hochwert && a.Rechtswert == b.Rechtswert && a.Masstab == b.Masstab &&
           a.Masstabnenner == b.Masstabnenner && a.TabellenPixelProGrad == b.TabellenPixelProGrad &&
           a.PixelProGrad == b.PixelProGrad && a.Projektion == b.Projektion &&
           a.ProjektionsUrsprung == b.ProjektionsUrsprung && a.CosFaktor == b.CosFaktor &&
           a.Drehwinkel == b.Drehwinkel && a.KartenXMax == b.KartenXMax && a.KartenYMax == b.KartenYMax &&
           a.KartenMitteX == b.KartenMitteX && a.KartenMitteY == b.KartenMitteY && a.Exportmodus == b.Exportmodus;
}

// What the redraw saw of the map state, caught by a stand-in layer.
struct Gesehen {
    // A copy of the global Karte taken inside the redraw, so it shows the export state rather than
    // the restored one.
    TKartenZustand karte;
    // Size of the canvas handed to the layer, which is the export picture.
    int bildBreite = 0, bildHoehe = 0;
    // Number of redraws; each export is expected to draw exactly once, and a cancelled dialog not
    // at all.
    int aufrufe = 0;
    // Corners computed inside the redraw, with width and height taken as KartenXMax + 1 and
    // KartenYMax + 1.
    hqexport::Ecken ecken;
};

// Every test starts from an 800 × 600 map at scale step 12 around 54.2, 11.3 with the Bilder layer
// replaced by a recorder; the global Dienste is copied when the fixture is built and put back
// after each test.
struct KartenExportTest : ::testing::Test {
    TDienste gesichert = Dienste;
    testutil::EbenenSicherung ebenen;
    Gesehen gesehen;
    QTemporaryDir dir;

    void SetUp() override
    {
        platform::initOrdner();
        setzestandardeinstellungen();
        Einst.Grad = 1;
        Einst.Utmgrid = 0;
        Einst.S57Cat = 0;
        Ebenen.OsmVorhanden = 0;
        // KartenXMax and KartenYMax are the last pixel indices, so this is an 800 × 600 map with
        // its centre at (400, 300).
        Karte.KartenXMax = 799;
        Karte.KartenYMax = 599;
        Karte.KartenMitteX = 400;
        Karte.KartenMitteY = 300;
        Karte.Masstab = 12;
        Karte.Hochwert = 54.2;
        Karte.Rechtswert = 11.3;
        Karte.Projektion = 0;
        Karte.KursOben = 0;
        Karte.Exportmodus = 0;
        // Runs after all map fields are set and before any test takes its snapshot, so the
        // snapshots include whatever it sets.
        setprojektion();
        // The recorder copies Karte while the layer is drawn; StateRestoredWhenTheRedrawThrows
        // registers a throwing layer under the same name and place.
        testutil::ersatzebene("Bilder", mapview::Platz::Bilder, [this](Leinwand& c) {
            ++gesehen.aufrufe;
            gesehen.karte = Karte;
            gesehen.bildBreite = c.width();
            gesehen.bildHoehe = c.height();
            // For the 2000 × 1500 export this passes 1999 + 1 and 1499 + 1.
            gesehen.ecken = hqexport::ecken(Karte.KartenXMax + 1, Karte.KartenYMax + 1);
        });
    }
    void TearDown() override { Dienste = gesichert; }
};

TEST_F(KartenExportTest, RedrawsAtExportSizeAndStepAndRestoresTheMapState)
{
    const TKartenZustand vorher = Karte;
    const QString name = dir.filePath("karte.jpg");
    // An empty string means success; mode 4 is the landscape size of item 1, 2000 × 1500 with 2
    // extra scale steps.
    ASSERT_EQ(hqexport::exportiere(4, hqexport::Format::Jpeg, name), QString());
    ASSERT_EQ(gesehen.aufrufe, 1);
    EXPECT_EQ(gesehen.bildBreite, 2000);
    EXPECT_EQ(gesehen.bildHoehe, 1500);
    // The map is resized to the export picture: last pixel 1999, centre at half the size, (1000,
    // 750).
    EXPECT_EQ(gesehen.karte.KartenXMax, 1999);
    EXPECT_EQ(gesehen.karte.KartenYMax, 1499);
    EXPECT_EQ(gesehen.karte.KartenMitteX, 1000);
    EXPECT_EQ(gesehen.karte.KartenMitteY, 750);
    // Scale step 12 plus the 2 steps of mode 4.
    EXPECT_EQ(gesehen.karte.Masstab, 14);
    EXPECT_EQ(gesehen.karte.Exportmodus, 4);
    // The position passes through unchanged, so the export keeps the screen's centre.
    EXPECT_EQ(gesehen.karte.Hochwert, 54.2);
    EXPECT_EQ(gesehen.karte.Rechtswert, 11.3);
    // After the export Karte equals the snapshot in every field gleich compares.
    EXPECT_TRUE(gleich(Karte, vorher));

    const QImage z(name);
    EXPECT_EQ(z.size(), QSize(2000, 1500));
}

TEST_F(KartenExportTest, ScaleStepCappedAndPortraitCentre)
{
    // Start near the top of the scale steps so the cap shows; setprojektion runs again because
    // Masstab changed.
    Karte.Masstab = 37;
    setprojektion();
    const TKartenZustand vorher = Karte;
    // The largest portrait export, drawn but not written (no such folder).
    const QString fehler = hqexport::exportiere(11, hqexport::Format::Bitmap, dir.filePath("fehlt/karte.bmp"));
    // The write fails on the missing folder, but the redraw has already happened, so the state
    // still has to come back.
    EXPECT_TRUE(fehler.startsWith("Write Error")) << fehler.toStdString();
    ASSERT_EQ(gesehen.aufrufe, 1);
    // Mode 11 is 6000 × 8000, centre (3000, 4000).
    EXPECT_EQ(gesehen.bildBreite, 6000);
    EXPECT_EQ(gesehen.bildHoehe, 8000);
    EXPECT_EQ(gesehen.karte.KartenMitteX, 3000);
    EXPECT_EQ(gesehen.karte.KartenMitteY, 4000);
    // 37 plus the 6 steps of mode 11 would be 43; the step is held at 38.
    EXPECT_EQ(gesehen.karte.Masstab, 38);
    EXPECT_EQ(gesehen.karte.Exportmodus, 11);
    EXPECT_TRUE(gleich(Karte, vorher));
    EXPECT_FALSE(QFile::exists(dir.filePath("fehlt/karte.bmp")));
}

// A bad_alloc from inside the redraw comes back as an error text, not an exception, with the map
// state and the folder as before.
TEST_F(KartenExportTest, StateRestoredWhenTheRedrawThrows)
{
    const TKartenZustand vorher = Karte;
    testutil::ersatzebene("Bilder", mapview::Platz::Bilder, [](Leinwand&) { throw std::bad_alloc(); });
    const QString fehler = hqexport::exportiere(2, hqexport::Format::Bitmap, dir.filePath("k.bmp"));
    // Any non-empty text counts; the exact message is not fixed here.
    EXPECT_FALSE(fehler.isEmpty());
    EXPECT_TRUE(gleich(Karte, vorher));
    EXPECT_FALSE(QFile::exists(dir.filePath("k.bmp")));
}

// Reads a JSON number as double for comparing gdalinfo's output.
double zahl(const QJsonValue& v) { return v.toDouble(); }

TEST_F(KartenExportTest, GeotiffCornersAreTheExportsPixelPositions)
{
    const QString name = dir.filePath("karte.tif");
    // Mode 3 is 960 × 1280 portrait with no extra scale steps, so the step stays 12.
    ASSERT_EQ(hqexport::exportiere(3, hqexport::Format::Geotiff24, name), QString());
    ASSERT_EQ(gesehen.aufrufe, 1);
    // The corners of the export picture, 960 x 1280 at the screen's scale
    // step 12 around the same centre, by the Mercator formulas: the bottom-left
    // pixel (0, 1279) and the top-right pixel (959, 0), the centre at (480, 640).
    hqexport::Ecken e;
    {
        const double pi = 3.141592653589793, phi = 54.2 * pi / 180;
        // Pixels per degree of longitude: the step-12 table value times the cosine of the centre
        // latitude.
        const double p = Masstabtabelle[12].PixelProGrad * std::cos(phi);
        // Mercator ordinate of the centre in degrees: half the log of (1 + sin φ) / (1 − sin φ),
        // which is atanh(sin φ).
        const double ursprung = 0.5 * std::log((1 + std::sin(phi)) / (1 - std::sin(phi))) * 180 / pi;
        // Picture y grows downward, so 640 − y is the distance above the centre in pixels;
        // atan(sinh) turns the ordinate back into a latitude.
        const auto breite = [&](int y) { return std::atan(std::sinh((ursprung + (640 - y) / p) * pi / 180)) * 180 / pi; };
        // At x = 0 this gives 11.3 − 480 / p.
        const auto laenge = [&](int x) { return 11.3 + (x - 480) / p; };
        e.latS = breite(1279);
        e.lonW = laenge(0);
        e.latN = breite(0);
        e.lonE = laenge(959);
    }
    EXPECT_NEAR(gesehen.ecken.latS, e.latS, 1e-9);
    EXPECT_NEAR(gesehen.ecken.lonW, e.lonW, 1e-9);
    EXPECT_NEAR(gesehen.ecken.latN, e.latN, 1e-9);
    EXPECT_NEAR(gesehen.ecken.lonE, e.lonE, 1e-9);

    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray d = f.readAll();
    platform::ByteCursor c(d);
    // Bytes 4 to 7 of the little-endian header hold the directory offset.
    c.seek(4);
    const uint32_t ifd = c.u32();
    // The tie points follow the directory directly: 2 count bytes, 14 entries of 12 bytes and the
    // 4-byte next offset make 174.
    c.seek(ifd + 174);
    // Four tie points of six doubles each: column, row, 0, longitude, latitude, 0.
    double tie[24];
    for (double& t : tie)
        t = c.f64();
    ASSERT_TRUE(c.ok());
    // Points sit on pixel centres: row 0 at 0.5, row 1279 at 1279.5, column 959 at 959.5.
    EXPECT_EQ(tie[1], 0.5);
    EXPECT_EQ(tie[7], 1279.5);
    EXPECT_EQ(tie[12], 959.5);
    // Point 0 is the top-left corner (west, north), point 1 bottom-left, point 2 bottom-right.
    EXPECT_NEAR(tie[3], e.lonW, 1e-9);
    EXPECT_NEAR(tie[4], e.latN, 1e-9);
    EXPECT_NEAR(tie[10], e.latS, 1e-9);
    EXPECT_NEAR(tie[15], e.lonE, 1e-9);

    const QString gdal = QStandardPaths::findExecutable("gdalinfo");
    // The check through gdalinfo runs only where it is installed; the checks above do not depend
    // on it.
    if (gdal.isEmpty())
        GTEST_SKIP() << "gdalinfo not installed";
    QProcess p;
    p.start(gdal, {"-json", name});
    ASSERT_TRUE(p.waitForFinished(testutil::kProzessGrenze));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    const QJsonObject info = QJsonDocument::fromJson(p.readAllStandardOutput()).object();
    EXPECT_EQ(info["size"].toArray().at(0).toInt(), 960);
    EXPECT_EQ(info["size"].toArray().at(1).toInt(), 1280);
    const QJsonObject gcps = info["gcps"].toObject();
    EXPECT_TRUE(gcps["coordinateSystem"].toObject()["wkt"].toString().contains("WGS 84"));
    const QJsonArray liste = gcps["gcpList"].toArray();
    ASSERT_EQ(liste.size(), 4);
    // In the file's tie point order: top-left, bottom-left, bottom-right, top-right.
    const double erwartet[4][4] = {
        {0.5, 0.5, e.lonW, e.latN},
        {0.5, 1279.5, e.lonW, e.latS},
        {959.5, 1279.5, e.lonE, e.latS},
        {959.5, 0.5, e.lonE, e.latN},
    };
    for (int i = 0; i < 4; ++i) {
        const QJsonObject g = liste.at(i).toObject();
        EXPECT_NEAR(zahl(g["pixel"]), erwartet[i][0], 1e-9) << i;
        EXPECT_NEAR(zahl(g["line"]), erwartet[i][1], 1e-9) << i;
        EXPECT_NEAR(zahl(g["x"]), erwartet[i][2], 1e-9) << i;
        EXPECT_NEAR(zahl(g["y"]), erwartet[i][3], 1e-9) << i;
    }
    const QJsonArray baender = info["bands"].toArray();
    // Three 8-bit bands for the 24-bit format.
    ASSERT_EQ(baender.size(), 3);
    EXPECT_EQ(baender.at(0).toObject()["type"].toString(), "Byte");
}

// Drives the dialog through its widgets and calls FormatRadioGroupClick directly; meldung is
// replaced so error texts are caught instead of shown.
TEST_F(KartenExportTest, DialogNameFormatAndSizeChoices)
{
    THQForm dlg;
    QString gemeldet;
    dlg.meldung = [&](const QString& t) { gemeldet = t; };
    EXPECT_EQ(dlg.windowTitle(), "Karte speichern");
    // Defaults: size item 1 in landscape, which is mode 4, and format 0, the bitmap.
    EXPECT_EQ(dlg.HqModeRadioGroup->itemIndex(), 1);
    EXPECT_TRUE(dlg.QuerRadioButton->isChecked());
    EXPECT_EQ(dlg.FormatRadioGroup->itemIndex(), 0);
    EXPECT_EQ(dlg.exportmodus(), 4);

    dlg.show();
    const QString ordner = platform::ordner().Benutzerordner;
    // Showing the dialog sets the name to the user folder plus Pelagor with the current format's
    // extension.
    EXPECT_EQ(dlg.DNameEdit->text(), ordner + "Pelagor.bmp");
    EXPECT_EQ(dlg.focusWidget(), dlg.AbbrBitBtn);

    // Choosing a format changes only the extension.
    dlg.DNameEdit->setText(dir.filePath("meine.karte.bmp"));
    // Only the last extension is swapped, so the dot inside "meine.karte" stays.
    dlg.FormatRadioGroup->setItemIndex(2);
    dlg.FormatRadioGroupClick();
    EXPECT_EQ(dlg.DNameEdit->text(), dir.filePath("meine.karte.tif"));
    dlg.HqModeRadioGroup->setItemIndex(0);
    dlg.HochRadioButton->setChecked(true);
    // Item 0 in portrait is mode 3, 960 × 1280.
    EXPECT_EQ(dlg.exportmodus(), 3);

    // Cancel draws nothing; the choices stay and the name starts anew with
    // the last format's extension.
    dlg.AbbrBitBtn->click();
    EXPECT_EQ(gesehen.aufrufe, 0);
    dlg.show();
    EXPECT_EQ(dlg.DNameEdit->text(), ordner + "Pelagor.tif");
    EXPECT_EQ(dlg.FormatRadioGroup->itemIndex(), 2);
    EXPECT_TRUE(dlg.HochRadioButton->isChecked());

    // OK exports the choice.
    const QString name = dir.filePath("hoch.jpg");
    // Format 1 is JPEG; the name typed in decides the file written.
    dlg.FormatRadioGroup->setItemIndex(1);
    dlg.DNameEdit->setText(name);
    dlg.OKBitBtn->click();
    EXPECT_EQ(gemeldet, QString());
    EXPECT_EQ(gesehen.aufrufe, 1);
    // QImageReader reads only the header size here.
    EXPECT_EQ(QImageReader(name).size(), QSize(960, 1280));

    // A failed export is reported.
    dlg.show();
    // A missing folder makes the write fail, and the text goes to meldung.
    dlg.DNameEdit->setText(dir.filePath("fehlt/k.jpg"));
    dlg.OKBitBtn->click();
    EXPECT_TRUE(gemeldet.startsWith("Write Error")) << gemeldet.toStdString();
}

} // namespace
