// Pictures with world files into the frame files, photos through the photo
// services, folders coarsest first.
#include "importtest.h"

#include "project/hinweisform.h"
#include "project/weltdatei.h"

#include <QEvent>
#include <QImage>
#include <QLabel>
#include <cmath>

namespace {

struct Bild : ImportTest {
    // A picture of 1000 x 500 pixels: red top-left corner, blue bottom-right.
    QString bild(const QString& name, const char* format = nullptr)
    {
        QImage img(1000, 500, QImage::Format_RGB32);
        img.fill(Qt::white);
        img.setPixel(0, 0, qRgb(255, 0, 0));
        img.setPixel(999, 499, qRgb(0, 0, 255));
        const QString p = tmp.filePath(name);
        EXPECT_TRUE(img.save(p, format)) << name.toStdString();
        return p;
    }
};

TEST_F(Bild, WorldFileNamesAndLines)
{
    struct Fall {
        const char* bild;
        const char* welt; // nullptr: no world file
        QByteArray inhalt;
        int code;
        double x, y, lon, lat;
    };
    const QByteArray gut = "0.5\r\n0\r\n0\r\n-0.25\r\n8.0\r\n54.0\r\n";
    const Fall faelle[] = {
        {"a.jpg", "a.jgw", gut, 2, 0.5, -0.25, 8.0, 54.0},
        // LF only, rotation lines not read, blanks around the numbers
        {"b.JPEG", "b.JPGW", "0.001  \nx\ny\n-0.001\t\n 7.5\n-53\n", 2, 0.001, -0.001, 7.5, -53},
        {"karte.jpeg", "karte.jgw", gut, 2, 0.5, -0.25, 8.0, 54.0}, // the extension is replaced
        {"c.png", "c.pngw", gut, 3, 0.5, -0.25, 8.0, 54.0},
        {"d.bmp", "d.BPW", gut, 1, 0.5, -0.25, 8.0, 54.0},
        {"e.Bmp", "e.bmpw", "10\n0\n0\n-10\n8\n54", 1, 10, -10, 8, 54}, // no line end at the end
        {"f.jpg", "f.jgw", "0,0001\n0\n0\n-0,0001\n8,0\n54,0\n", 0}, // decimal comma
        {"g.jpg", "g.jgw", "0.5\n0\n0\n-0.25\n8.0\n", 0},            // line 6 missing
        {"h.jpg", "h.jgw", "0.5\n0\n0\n-0.25\n\n54.0\n", 0},         // line 5 empty
        {"i.jpg", "i.jgw", "0.5\n0\n0\n-0.25\n8.0\n54.0N\n", 0},     // not a complete number
        {"j.tif", "j.tfw", gut, 0},                                 // no world file kind
        {"k.jpg", "k.pgw", gut, 0},                                 // world file of another kind
        {"l.jpg", nullptr, {}, 0},
        {"m.png", "m.pgw", QByteArray(5000, '1'), 0}, // one endless line
        // values that place the picture nowhere
        {"z1.jpg", "z1.jgw", "0\n0\n0\n-0.25\n8.0\n54.0\n", 0},
        {"z2.jpg", "z2.jgw", "0.5\n0\n0\n0.0\n8.0\n54.0\n", 0},
        {"z3.jpg", "z3.jgw", "0\n0\n0\n0\n0\n0\n", 0},
        {"z4.jpg", "z4.jgw", "1e300\n0\n0\n-0.25\n8.0\n54.0\n", 0},
        {"z5.jpg", "z5.jgw", "0.5\n0\n0\n-1e300\n8.0\n54.0\n", 0},
        {"z6.jpg", "z6.jgw", "0.5\n0\n0\n-0.25\n1e300\n54.0\n", 0},
        {"z7.jpg", "z7.jgw", "0.5\n0\n0\n-0.25\n8.0\n1e300\n", 0},
        {"z8.jpg", "z8.jgw", "0.5\n0\n0\n-0.25\n8.0\n90.5\n", 0},
        {"z9.jpg", "z9.jgw", "20\n0\n0\n-20\n500000\n6000000\n", 0}, // projected metres in the corner
        // and values at the edges that still do
        {"r1.jpg", "r1.jgw", "0.5\n0\n0\n-0.25\n-180\n90\n", 2, 0.5, -0.25, -180, 90},
        {"r2.jpg", "r2.jgw", "1e-9\n0\n0\n1e-9\n0\n0\n", 2, 1e-9, 1e-9, 0, 0},
        {"r3.jpg", "r3.jgw", "10000000\n0\n0\n-10000000\n8\n-90\n", 2, 1e7, -1e7, 8, -90},
        // corners past the date line: a frame moved across 180 in PelagorGerfa,
        // the 0-360 convention of pictures of the Pacific (GDAL's form, .wld)
        {"d1.jpg", "d1.jgw", "0.0025\r\n0.0\r\n0.0\r\n-0.0025\r\n180.200000\r\n10.000000\r\n", 2, 0.0025, -0.0025,
         180.2, 10},
        {"d2.bmp", "d2.bpw", "0.0025\r\n0.0\r\n0.0\r\n-0.0025\r\n-180.200000\r\n10.000000\r\n", 1, 0.0025,
         -0.0025, -180.2, 10},
        {"d3.png", "d3.wld",
         "0.002500000000\n0.000000000000\n0.000000000000\n-0.003333333333\n200.001250000000\n-10.001666666667\n", 3,
         0.0025, -0.003333333333, 200.00125, -10.001666666667},
        {"d4.jpg", "d4.wld", " 0.0025 \r\n0\r\n0\r\n\t-0.0025\r\n 359.9\r\n-10 \r\n", 2, 0.0025, -0.0025, 359.9, -10},
        {"d5.png", "d5.pgw", "0.0025\n0\n0\n-0.0025\n-360\n90\n", 3, 0.0025, -0.0025, -360, 90},
    };
    for (const Fall& f : faelle) {
        datei(f.bild, "picture");
        if (f.welt)
            datei(f.welt, f.inhalt);
        double x = -1, y = -1, lon = -1, lat = -1;
        EXPECT_EQ(readworldfile(tmp.filePath(f.bild), x, y, lon, lat), f.code) << f.bild;
        if (f.code == 0)
            continue;
        EXPECT_EQ(x, f.x) << f.bild;
        EXPECT_EQ(y, f.y) << f.bild;
        EXPECT_EQ(lon, f.lon) << f.bild;
        EXPECT_EQ(lat, f.lat) << f.bild;
    }

    // the first world-file extension that exists wins, even when it is unusable
    datei("n.jpg", "picture");
    datei("n.jgw", "x\n");
    datei("n.jpgw", gut);
    double x, y, lon, lat;
    EXPECT_EQ(readworldfile(tmp.filePath("n.jpg"), x, y, lon, lat), 0);
    // a world file without its picture is nothing
    datei("o.jgw", gut);
    EXPECT_EQ(readworldfile(tmp.filePath("o.jpg"), x, y, lon, lat), 0);
    // GDAL's .wld is read, after the program's own names
    datei("q.png", "picture");
    datei("q.wld", "0.5\n0\n0\n-0.25\n9.0\n55.0\n");
    ASSERT_EQ(readworldfile(tmp.filePath("q.png"), x, y, lon, lat), 3);
    EXPECT_EQ(lon, 9.0);
    datei("q.pgw", gut);
    ASSERT_EQ(readworldfile(tmp.filePath("q.png"), x, y, lon, lat), 3);
    EXPECT_EQ(lon, 8.0);
}

TEST_F(Bild, CornerLongitudesReachTo360)
{
    // A corner past the date line names a meridian up to a whole turn away
    // (the 0-360 convention): taken up to 360, refused beyond.
    struct Fall {
        const char *bis, *jenseits;
    };
    const Fall faelle[] = {
        {"360", "360.5"},
        {"359.999999", "360.000001"},
        {"-360", "-360.001"},
    };
    datei("w.png", "picture");
    for (const Fall& f : faelle) {
        double x, y, lon = 0, lat;
        datei("w.pgw", "0.5\n0\n0\n-0.25\n" + QByteArray(f.bis) + "\n10\n");
        EXPECT_EQ(readworldfile(tmp.filePath("w.png"), x, y, lon, lat), 3) << f.bis;
        EXPECT_EQ(lon, QByteArray(f.bis).toDouble()) << f.bis;
        datei("w.pgw", "0.5\n0\n0\n-0.25\n" + QByteArray(f.jenseits) + "\n10\n");
        EXPECT_EQ(readworldfile(tmp.filePath("w.png"), x, y, lon, lat), 0) << f.jenseits;
    }
}

TEST_F(Bild, FrameRecordsByValue)
{
    const QString lang = "luft" + QString(96, 'x');
    struct Fall {
        QString bild, welt;
        QByteArray inhalt;
        int ebene;
        double sued, ost;
        int32_t max, min;
    };
    const double ostMeter = 8.0 + 10000 / std::cos(54.0 * M_PI / 180) / 111120.0;
    const Fall faelle[] = {
        {"luft.png", "luft.pgw", "0.0001\n0\n0\n-0.0001\n8.0\n54.0\n", 2, 53.95, 8.1, 200000, 10000},
        {"KARTE_m.jpeg", "KARTE_m.JGW", "10\n0\n0\n-10\n8.0\n54.0\n", 3, 54.0 - 5000 / 111120.0, ostMeter, 179986, 8999},
        {"Default_Welt.jpg", "Default_Welt.jgw", "0.0001\n0\n0\n-0.0001\n8.0\n54.0\n", 1, 53.95, 8.1, 200000, 10000},
        {lang + ".png", lang + ".pgw", "0.0001\n0\n0\n-0.0001\n8.0\n54.0\n", 2, 53.95, 8.1, 200000, 10000},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.bild.toStdString());
        leereDatenordner();
        bild(f.bild);
        datei(f.welt, f.inhalt);
        ASSERT_TRUE(importbild(tmp.filePath(f.bild)));
        for (int e = 1; e <= 3; ++e)
            EXPECT_EQ(QFile::exists(dat(project::bildrahmenDat(e))), e == f.ebene);
        const auto r = project::leseObjektDatei(dat(project::bildrahmenDat(f.ebene)));
        ASSERT_EQ(r.size(), 1u);
        const TObjektSatz& s = r[0];
        EXPECT_EQ(s.Nummer, 0);
        EXPECT_EQ(s.Art, f.ebene);
        EXPECT_EQ(s.Nord, 54.0);
        EXPECT_EQ(s.Laenge, 8.0);
        EXPECT_NEAR(s.Breite, f.sued, 1e-12);
        EXPECT_NEAR(s.Ost, f.ost, 1e-12);
        EXPECT_EQ(s.MaxNenner, f.max);
        EXPECT_EQ(s.MinNenner, f.min);
        EXPECT_EQ(s.Hoehe, 0);
        EXPECT_EQ(s.Zeit, 0);
        const QString bmpName = QFileInfo(f.bild).completeBaseName() + ".bmp";
        const QByteArray bmp = QFile::encodeName(platform::ordner().Datenordner + bmpName);
        EXPECT_EQ(s.Datei, bmp);
        EXPECT_EQ(s.Text, bmp.left(127));
        EXPECT_EQ(s.Name, QFile::encodeName(bmpName).left(63));

        // the drawn copy: a 24-bit bitmap of the picture's pixels, not flipped
        const QByteArray kopf = lies(QString::fromUtf8(bmp)).left(30);
        EXPECT_EQ(kopf.left(2), "BM");
        EXPECT_EQ(kopf.mid(28, 2), QByteArray("\x18\x00", 2)) << "24 bits per pixel";
        const QImage kopie(QString::fromUtf8(bmp));
        ASSERT_EQ(kopie.size(), QSize(1000, 500));
        if (f.bild.endsWith(".png")) { // lossless source: exact pixels
            EXPECT_EQ(kopie.pixel(0, 0), qRgb(255, 0, 0));
            EXPECT_EQ(kopie.pixel(999, 499), qRgb(0, 0, 255));
        }
    }
    const QString dnr = platform::ordner().Datenordner;
    EXPECT_TRUE(QDir(dnr).entryList({"*.bmp.*", "*.tmp"}, QDir::Files | QDir::Hidden).isEmpty());
}

TEST_F(Bild, BitmapIsDrawnWhereItLies)
{
    const QString p = bild("Map_see.bmp", "BMP");
    datei("map_see.bpw", "0.0001\n0\n0\n-0.0001\n8.0\n54.0\n");
    ASSERT_TRUE(importbild(p));
    const auto r = project::leseObjektDatei(dat("Bildrahmen3.dat"));
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].Datei, QFile::encodeName(p));
    EXPECT_EQ(r[0].Name, "Map_see.bmp");
    EXPECT_EQ(r[0].Breite, 54.0 - 500 * 0.0001);
    EXPECT_FALSE(QFile::exists(platform::ordner().Datenordner + "Map_see.bmp")) << "a bitmap is not copied";
    // a second import appends a second frame
    ASSERT_TRUE(importbild(p));
    EXPECT_EQ(project::leseObjektDatei(dat("Bildrahmen3.dat")).size(), 2u);
}

TEST_F(Bild, DamagedPictureWritesNothingAndKeepsTheOldBitmap)
{
    const QByteArray welt = "0.0001\n0\n0\n-0.0001\n8.0\n54.0\n";
    // an earlier conversion of karte.* left its bitmap
    const QString alt = platform::ordner().Datenordner + "karte.bmp";
    QImage(20, 10, QImage::Format_RGB888).save(alt, "BMP");
    const QByteArray altInhalt = lies(alt);

    QByteArray jpeg = "\xff\xd8\xff\xe0garbage";
    const QString faelle[] = {
        datei("karte.jpg", jpeg),                  // broken JPEG
        datei("karte.png", QByteArray()),          // empty PNG
        datei("karte.bmp", QByteArray("BM\x10\0\0\0", 6)), // truncated bitmap
    };
    datei("karte.jgw", welt);
    datei("karte.pgw", welt);
    datei("karte.bpw", welt);
    for (const QString& p : faelle) {
        EXPECT_FALSE(importbild(p)) << p.toStdString();
        EXPECT_FALSE(QFile::exists(dat("Bildrahmen3.dat")));
        EXPECT_EQ(lies(alt), altInhalt);
    }
    EXPECT_EQ(QDir(platform::ordner().Datenordner).entryList(QDir::Files | QDir::Hidden), QStringList{"karte.bmp"});

    // a garbled world file on a good picture: the photo way, not a frame
    bild("gut.png");
    datei("gut.pgw", "1e400\n0\n0\n-0.1\n8\n54\n");
    EXPECT_TRUE(importbild(tmp.filePath("gut.png"))); // no photo importer: the line stays
    EXPECT_FALSE(QFile::exists(dat("Bildrahmen2.dat")));
}

TEST_F(Bild, PictureWithoutWorldFileGoesThePhotoWay)
{
    bild("foto.jpg");
    datei("komma.jpg", "x");
    datei("komma.jgw", "0,0001\n0\n0\n-0,0001\n8,0\n54,0\n");
    bild("null.jpg");
    datei("null.jgw", "0\n0\n0\n0\n0\n0\n");
    const QString fehlt = tmp.filePath("fehlt.jpg");

    // no photo importer: an existing picture keeps its line, a missing one not
    EXPECT_TRUE(importbild(tmp.filePath("foto.jpg")));
    EXPECT_FALSE(importbild(fehlt));
    EXPECT_TRUE(QDir(platform::ordner().Datenordner).entryList(QDir::Files).isEmpty());

    QStringList gefragt;
    bool antwort = false;
    project::fotodienste().importfoto = [&](const QString& p) {
        gefragt << QFileInfo(p).fileName();
        return antwort;
    };
    EXPECT_FALSE(importbild(tmp.filePath("foto.jpg")));
    antwort = true;
    EXPECT_TRUE(importbild(tmp.filePath("komma.jpg")));
    EXPECT_TRUE(importbild(fehlt)); // the photo importer decides
    EXPECT_TRUE(importbild(tmp.filePath("null.jpg")));
    EXPECT_EQ(gefragt, (QStringList{"foto.jpg", "komma.jpg", "fehlt.jpg", "null.jpg"}));
    EXPECT_TRUE(QDir(platform::ordner().Datenordner).entryList(QDir::Files).isEmpty()) << "no frame, no bitmap";
}

// The program's notice window while it lives; it notes each file name its
// label shows (the kind of file "Image" left out).
struct Hinweisfenster : QObject {
    THinweisForm form;
    QStringList& folge;
    explicit Hinweisfenster(QStringList& f) : folge(f)
    {
        HinweisForm = &form;
        form.DateinamenLabel->installEventFilter(this);
    }
    ~Hinweisfenster() override { HinweisForm = nullptr; }
    bool eventFilter(QObject*, QEvent* e) override
    {
        const QString t = form.DateinamenLabel->text();
        if (e->type() == QEvent::Paint && t != "Image" && (folge.isEmpty() || folge.last() != t))
            folge << t;
        return false;
    }
};

TEST_F(Bild, FolderImportsCoarsestFirstAndPhotosBeforeDegreePictures)
{
    const auto welt = [](const char* groesse) {
        return QByteArray(groesse) + "\n0\n0\n-" + groesse + "\n8.0\n54.0\n";
    };
    datei("ordner/fein.jpg", "x");
    datei("ordner/grob.JPG", "x");
    datei("ordner/meter.jpg", "x");
    datei("ordner/foto.jpg", "x");
    datei("ordner/ohne.jpg", "x");
    datei("ordner/andere.png", "x");
    datei("ordner/fein.jgw", welt("0.0001"));
    datei("ordner/grob.jgw", welt("0.001"));
    datei("ordner/meter.jgw", welt("1500")); // a key wider than its 12 characters
    datei("ordner/andere.pgw", welt("0.01"));
    // the real pictures: a small JPEG for each world-file picture
    for (const char* n : {"fein.jpg", "grob.JPG", "meter.jpg"})
        QImage(40, 20, QImage::Format_RGB32).save(tmp.filePath(QString("ordner/") + n), "JPEG");

    QStringList folge;
    Hinweisfenster hinweis(folge);
    project::Fotodienste& d = project::fotodienste();
    d.readexif = [](const QString& p, double& zeit) {
        zeit = 45000.5;
        return p.endsWith("foto.jpg");
    };
    d.fotoposition = [](const QString&, double zeit) {
        EXPECT_EQ(zeit, 45000.5);
        return false;
    };
    d.importfoto = [&](const QString& p) {
        folge << QFileInfo(p).fileName();
        return true;
    };
    EXPECT_TRUE(importbildordner(tmp.filePath("ordner/irgendein.jpg")));
    EXPECT_EQ(folge, (QStringList{"meter.jpg", "foto.jpg", "grob.JPG", "fein.jpg"}));
    const auto r = project::leseObjektDatei(dat("Bildrahmen2.dat"));
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0].Name, "meter.bmp");
    EXPECT_EQ(r[1].Name, "grob.bmp");
    EXPECT_EQ(r[2].Name, "fein.bmp");

    // a folder without any picture of that extension
    EXPECT_FALSE(importbildordner(tmp.filePath("ordner/x.gif")));
}

TEST_F(Bild, SeriesNamesAndPositionTest)
{
    struct Fall {
        const char* name;
        bool hat00;
    };
    const Fall faelle[] = {
        {"abcdefghijklm00.jpg", true},  // 19 characters
        {"abcdefghijkl00.jpg", false},  // 18
        {"abcdefghijklm01.jpg", false},
        {"abcdefghijklm00.jpeg", false}, // the two before the last four are "0."
        {"/pfad/mit00/abcdefghijklm00.JPG", true},
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(namehat00(f.name), f.hat00) << f.name;

    // a folder named by a series picture takes only series pictures with EXIF
    datei("serie/abcdefghijklm00.jpg", "x");
    datei("serie/abcdefghijklm01.jpg", "x");
    datei("serie/nurzeit_abcdefg00.jpg", "x");
    QStringList genommen;
    project::Fotodienste& d = project::fotodienste();
    d.readexif = [](const QString& p, double&) { return !p.contains("nurzeit"); };
    d.fotoposition = [](const QString&, double) { return true; };
    d.importfoto = [&](const QString& p) {
        genommen << QFileInfo(p).fileName();
        return true;
    };
    EXPECT_TRUE(importbildordner(tmp.filePath("serie/abcdefghijklm00.jpg")));
    EXPECT_EQ(genommen, QStringList{"abcdefghijklm00.jpg"});

    // hatposition: world file, EXIF, then companion file or track at the EXIF time
    d = {};
    datei("p/welt.png", "x");
    datei("p/welt.pgw", "0.1\n0\n0\n-0.1\n8\n54\n");
    datei("p/foto.jpg", "x");
    EXPECT_TRUE(hatposition(tmp.filePath("p/welt.png")));
    EXPECT_FALSE(hatposition(tmp.filePath("p/foto.jpg")));
    d.readexif = [](const QString&, double& zeit) {
        zeit = 44000.25;
        return false;
    };
    double gefragt = 0;
    d.fotoposition = [&](const QString&, double zeit) {
        gefragt = zeit;
        return true;
    };
    EXPECT_TRUE(hatposition(tmp.filePath("p/foto.jpg")));
    EXPECT_EQ(gefragt, 44000.25);
}

} // namespace
