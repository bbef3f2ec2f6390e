// The picture writers of the export: the Windows bitmap byte for byte, the
// JPEG read back, the GeoTIFF's directory, strips, tie points and keys read
// back by a small reader of our own, and files left alone when writing fails.
#include "mapview/hqexport.h"
#include "platform/bytecursor.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

// Whole file contents, or an empty array if the file cannot be opened.
QByteArray lies(const QString& name)
{
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A 3 × 2 picture: top row red, green, blue; bottom row white, black, grey.
QImage kleinesBild()
{
    QImage b(3, 2, QImage::Format_RGB32);
    b.setPixel(0, 0, qRgb(255, 0, 0));
    b.setPixel(1, 0, qRgb(0, 255, 0));
    b.setPixel(2, 0, qRgb(0, 0, 255));
    b.setPixel(0, 1, qRgb(255, 255, 255));
    b.setPixel(1, 1, qRgb(0, 0, 0));
    b.setPixel(2, 1, qRgb(10, 20, 30));
    return b;
}

// A 24-bit BMP with a 14-byte file header and a 40-byte info header, rows bottom-up in
// blue-green-red order, each row padded to a multiple of 4 bytes.
TEST(ExportBitmap, HeaderAndBottomUpPaddedRowsByteExact)
{
    QTemporaryDir dir;
    const QString name = dir.filePath("k.bmp");
    ASSERT_EQ(hqexport::schreibeBmp(kleinesBild(), name), QString());
    const QByteArray d = lies(name);
    // 54 header bytes, rows of 9 pixel bytes padded to 12.
    const unsigned char erwartet[54 + 24] = {
        'B', 'M', 78, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0,    // file header
        40, 0, 0, 0, 3, 0, 0, 0, 2, 0, 0, 0, 1, 0, 24, 0,  // size, width, height, planes, bits
        0, 0, 0, 0, 24, 0, 0, 0,                           // no compression, image bytes
        0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,    // resolution, colours
        // bottom row first, blue-green-red per pixel
        255, 255, 255, 0, 0, 0, 30, 20, 10, 0, 0, 0,
        0, 0, 255, 0, 255, 0, 255, 0, 0, 0, 0, 0,
    };
    // File size 78 = 54 + 2 rows × 12, the same 78 that the header's size field holds.
    ASSERT_EQ(d.size(), int(sizeof(erwartet)));
    EXPECT_EQ(d, QByteArray(reinterpret_cast<const char*>(erwartet), sizeof(erwartet)));
    // Qt reads it back as the same picture.
    const QImage zurueck(name);
    ASSERT_FALSE(zurueck.isNull());
    // Converted before comparing, since Qt may read the file back in another pixel format.
    EXPECT_EQ(zurueck.convertToFormat(QImage::Format_RGB32), kleinesBild());
}

TEST(ExportJpeg, ReadableWithSizeAndColours)
{
    QTemporaryDir dir;
    const QString name = dir.filePath("k.jpg");
    // Top-left 80 × 48 yellow, the rest blue; the two samples below lie well inside each area,
    // away from the colour border.
    QImage b(160, 96, QImage::Format_RGB32);
    b.fill(qRgb(30, 90, 200));
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 80; ++x)
            b.setPixel(x, y, qRgb(250, 240, 20));
    ASSERT_EQ(hqexport::schreibeJpeg(b, name, 90), QString());
    QImageReader r(name);
    EXPECT_EQ(r.format(), "jpeg");
    const QImage z = r.read();
    ASSERT_FALSE(z.isNull()) << r.errorString().toStdString();
    EXPECT_EQ(z.size(), QSize(160, 96));
    // Each channel within 11 of the colour drawn, allowing for lossy compression.
    const auto nahe = [](QRgb a, QRgb e) {
        return std::abs(qRed(a) - qRed(e)) < 12 && std::abs(qGreen(a) - qGreen(e)) < 12 &&
               std::abs(qBlue(a) - qBlue(e)) < 12;
    };
    EXPECT_TRUE(nahe(z.pixel(20, 20), qRgb(250, 240, 20)));
    EXPECT_TRUE(nahe(z.pixel(140, 80), qRgb(30, 90, 200)));
}

// --- A small reader of the uncompressed TIFFs we write -------------------------

struct TiffEintrag {
    uint16_t typ = 0;
    uint32_t anzahl = 0, wert = 0;
};

// Parses a little-endian TIFF ("II", 42) and only its first directory; ok is set only when every
// entry was read and the next-directory offset is 0.
struct Tiff {
    QByteArray d;
    std::vector<uint16_t> tags;
    std::map<uint16_t, TiffEintrag> e;
    uint32_t ifd = 0;
    bool ok = false;

    explicit Tiff(const QByteArray& daten) : d(daten)
    {
        platform::ByteCursor c(d);
        // Any other byte order or magic number leaves ok false with no tags.
        if (c.u16() != 0x4949 || c.u16() != 42)
            return;
        ifd = c.u32();
        if (!c.seek(ifd))
            return;
        const uint16_t n = c.u16();
        for (int i = 0; i < n && c.ok(); ++i) {
            const uint16_t tag = c.u16();
            TiffEintrag t;
            t.typ = c.u16();
            t.anzahl = c.u32();
            // A single SHORT fills the first 2 bytes of the value field; the other 2 are skipped
            // below so the next entry starts 12 bytes on.
            t.wert = (t.typ == 3 && t.anzahl == 1) ? c.u16() : c.u32();
            if (t.typ == 3 && t.anzahl == 1)
                c.u16();
            tags.push_back(tag);
            // tags keeps every entry in file order, duplicates too; for a repeated tag the map
            // holds the last entry.
            e[tag] = t;
        }
        ok = c.ok() && c.u32() == 0;
    }
    bool hat(uint16_t tag) const { return e.count(tag) != 0; }
    // at() throws std::out_of_range for a missing tag.
    uint32_t wert(uint16_t tag) const { return e.at(tag).wert; }
    // shorts, longs and doubles take wert as an offset and read anzahl values from there, so they
    // suit only arrays too big for the value field, such as the 3 SHORTs of tag 258; a read past
    // the end gives an empty vector.
    std::vector<uint16_t> shorts(uint16_t tag) const
    {
        std::vector<uint16_t> v;
        platform::ByteCursor c(d);
        c.seek(e.at(tag).wert);
        for (uint32_t i = 0; i < e.at(tag).anzahl; ++i)
            v.push_back(c.u16());
        return c.ok() ? v : std::vector<uint16_t>{};
    }
    std::vector<uint32_t> longs(uint16_t tag) const
    {
        std::vector<uint32_t> v;
        platform::ByteCursor c(d);
        c.seek(e.at(tag).wert);
        for (uint32_t i = 0; i < e.at(tag).anzahl; ++i)
            v.push_back(c.u32());
        return c.ok() ? v : std::vector<uint32_t>{};
    }
    std::vector<double> doubles(uint16_t tag) const
    {
        std::vector<double> v;
        platform::ByteCursor c(d);
        c.seek(e.at(tag).wert);
        for (uint32_t i = 0; i < e.at(tag).anzahl; ++i)
            v.push_back(c.f64());
        return c.ok() ? v : std::vector<double>{};
    }
};

// As the tie points below show: 54.5 north, 10.25 west, 53.75 south, 11.5 east.
const hqexport::Ecken TestEcken{54.5, 10.25, 53.75, 11.5};

TEST(ExportGeotiff, TwentyFourBitLayoutOfA1280By960Picture)
{
    QTemporaryDir dir;
    const QString name = dir.filePath("k.tif");
    QImage b(1280, 960, QImage::Format_RGB32);
    b.fill(qRgb(1, 2, 3));
    b.setPixel(0, 0, qRgb(200, 100, 50));
    b.setPixel(1279, 959, qRgb(7, 8, 9));
    ASSERT_EQ(hqexport::schreibeGeotiff(b, name, true, TestEcken), QString());
    const QByteArray d = lies(name);
    // 8 + 3686400 pixel bytes, 3840 offset bytes, 1920 count bytes, 16 resolution bytes, 6
    // bits-per-sample bytes, 174 directory bytes, 192 tie point bytes and 32 key bytes add up to
    // 3692588.
    EXPECT_EQ(d.size(), 3692588);
    const Tiff t(d);
    ASSERT_TRUE(t.ok);
    EXPECT_EQ(t.ifd, 3692190u);
    // Tags ascend by number, as TIFF directories require.
    EXPECT_EQ(t.tags, (std::vector<uint16_t>{256, 257, 258, 259, 262, 273, 277, 278, 279, 282, 283, 296, 33922,
                                             34735}));
    EXPECT_EQ(t.wert(256), 1280u);
    EXPECT_EQ(t.wert(257), 960u);
    EXPECT_EQ(t.wert(258), 3692184u);
    EXPECT_EQ(t.shorts(258), (std::vector<uint16_t>{8, 8, 8}));
    // No compression, RGB, three samples per pixel and one row per strip, so there are 960 strips
    // of 1280 × 3 = 3840 bytes.
    EXPECT_EQ(t.wert(259), 1u);
    EXPECT_EQ(t.wert(262), 2u);
    EXPECT_EQ(t.wert(277), 3u);
    EXPECT_EQ(t.wert(278), 1u);
    EXPECT_EQ(t.wert(273), 3686408u);
    EXPECT_EQ(t.wert(279), 3690248u);
    const auto offs = t.longs(273);
    // Byte counts are written as SHORTs; 3840 fits.
    const auto zahl = t.shorts(279);
    ASSERT_EQ(offs.size(), 960u);
    ASSERT_EQ(zahl.size(), 960u);
    EXPECT_EQ(offs[0], 8u);
    EXPECT_EQ(offs[959], 8u + 959u * 3840u);
    EXPECT_EQ(zahl[500], 3840);
    // Each resolution is one RATIONAL of 8 bytes, too big for the value field, so 282 and 283 lie
    // out of line.
    EXPECT_EQ(t.wert(282), 3692168u);
    EXPECT_EQ(t.longs(282).size(), 1u);
    // Pixels: red, green, blue, top row first.
    EXPECT_EQ(uint8_t(d[8]), 200);
    EXPECT_EQ(uint8_t(d[9]), 100);
    EXPECT_EQ(uint8_t(d[10]), 50);
    EXPECT_EQ(uint8_t(d[11]), 1);
    // Last pixel: start of row 959 plus 1279 × 3.
    const int letztes = 8 + 959 * 3840 + 1279 * 3;
    EXPECT_EQ(uint8_t(d[letztes]), 7);
    EXPECT_EQ(uint8_t(d[letztes + 2]), 9);

    EXPECT_EQ(t.wert(33922), 3692364u);
    const auto tie = t.doubles(33922);
    // Each point is (column, row, 0, longitude, latitude, 0), in the order top-left, bottom-left,
    // bottom-right, top-right, at pixel centres.
    const std::vector<double> erwartet = {
        0.5,    0.5,   0, 10.25, 54.5,  0, 0.5,    959.5, 0, 10.25, 53.75, 0,
        1279.5, 959.5, 0, 11.5,  53.75, 0, 1279.5, 0.5,   0, 11.5,  54.5,  0,
    };
    EXPECT_EQ(tie, erwartet);
    EXPECT_EQ(t.wert(34735), 3692556u);
    // GeoKey header: version 1, revision 1.2, 3 keys; each key then gives ID, location 0 (value
    // inline), count 1, value: 1024 = 2, 1025 = 1, 2048 = 4326, the WGS 84 code that gdalinfo
    // reports.
    EXPECT_EQ(t.shorts(34735),
              (std::vector<uint16_t>{1, 1, 2, 3, 1024, 0, 1, 2, 1025, 0, 1, 1, 2048, 0, 1, 4326}));
}

// The 8-bit form writes one palette index per pixel and a colour map (tag 320) in place of the
// samples-per-pixel tag, so there are still 14 tags.
TEST(ExportGeotiff, EightBitHasPaletteAndIndices)
{
    QTemporaryDir dir;
    const QString name = dir.filePath("k8.tif");
    QImage b(4, 2, QImage::Format_RGB32);
    const QRgb farben[8] = {qRgb(128, 128, 128), qRgb(255, 255, 255), qRgb(100, 100, 100), qRgb(0, 0, 0),
                            qRgb(8, 0, 0),       qRgb(255, 0, 0),     qRgb(0, 51, 0),      qRgb(64, 128, 255)};
    for (int i = 0; i < 8; ++i)
        b.setPixel(i % 4, i / 4, farben[i]);
    ASSERT_EQ(hqexport::schreibeGeotiff(b, name, false, TestEcken), QString());
    const QByteArray d = lies(name);
    const Tiff t(d);
    ASSERT_TRUE(t.ok);
    EXPECT_EQ(t.tags.size(), 14u);
    EXPECT_FALSE(t.hat(277));
    ASSERT_TRUE(t.hat(320));
    // One bits-per-sample SHORT fits inline, so wert is 8 itself; photometric 3 means palette.
    EXPECT_EQ(t.wert(258), 8u);
    EXPECT_EQ(t.wert(262), 3u);
    // Row bytes 4: pixels at 8..15.
    const uint8_t index[8] = {223, 215, 86, 0, 252, 30, 36, 234};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(uint8_t(d[8 + i]), index[i]) << "pixel " << i;
    const auto karte = t.shorts(320);
    // Red, green and blue thirds of 256 entries each; a level v is stored as v × 257, so 255
    // becomes 65535.
    ASSERT_EQ(karte.size(), 768u);
    // Cube entry G*36 + R*6 + B, fixed entries, black at the end; × 257.
    EXPECT_EQ(karte[36], 0);                   // index 36: green level 1
    // Green of entry 36 is level 1, 51 × 257 = 13107.
    EXPECT_EQ(karte[256 + 36], 13107);
    EXPECT_EQ(karte[215], 65535);
    // Grey 128 is entry 223, above the cube, stored exactly.
    EXPECT_EQ(karte[223], 128 * 257);
    EXPECT_EQ(karte[512 + 234], 65535);        // blue of (64, 128, 255)
    EXPECT_EQ(karte[256 + 233], 65535);        // green of (255, 255, 192)
    // Red of entry 255 is 0, the black at the end.
    EXPECT_EQ(karte[255], 0);
    // Directory right after the colour map; file ends with the keys.
    const uint32_t X = 8 + 2 * 4 + 6 * 2;
    EXPECT_EQ(t.wert(320), X + 16);
    // 768 SHORTs take 1536 bytes.
    EXPECT_EQ(t.ifd, X + 16 + 1536);
    // After the directory come 174 + 192 + 32 = 398 bytes: directory, tie points, keys.
    EXPECT_EQ(uint32_t(d.size()), t.ifd + 398);
}

// Cube index is G*36 + R*6 + B with each channel rounded to the nearest of six levels 51 apart: 25
// rounds to 0 and 26 to level 1, giving 36 + 6 + 1 = 43, and 100 gives level 2, so 86; some
// colours take indices above 215 instead, e.g. (8, 8, 8) → 226 and (8, 0, 0) → 252, where cube
// rounding would give 0.
TEST(ExportGeotiff, PaletteIndexOfColours)
{
    struct Fall {
        int r, g, b;
        int index;
    };
    const Fall faelle[] = {
        {128, 128, 128, 223}, {255, 255, 255, 215}, {100, 100, 100, 86}, {0, 0, 0, 0},
        {8, 8, 8, 226},       {8, 0, 0, 252},       {25, 25, 25, 0},    {26, 26, 26, 43},
        {255, 0, 0, 30},      {0, 0, 255, 5},       {0, 255, 0, 180},   {255, 128, 0, 250},
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(getpalettenindex(platform::rgbToTColor(f.r, f.g, f.b)), f.index)
            << f.r << "," << f.g << "," << f.b;
}

TEST(ExportWriters, FailedWriteReportsAndLeavesFilesAlone)
{
    QTemporaryDir dir;
    const QImage b = kleinesBild();
    const QString fehlt = dir.filePath("gibtesnicht/karte");
    // With a missing folder every writer returns a text starting "Write Error".
    EXPECT_TRUE(hqexport::schreibeBmp(b, fehlt + ".bmp").startsWith("Write Error"));
    EXPECT_TRUE(hqexport::schreibeJpeg(b, fehlt + ".jpg").startsWith("Write Error"));
    EXPECT_TRUE(hqexport::schreibeGeotiff(b, fehlt + ".tif", true, TestEcken).startsWith("Write Error"));
    EXPECT_FALSE(QFile::exists(fehlt + ".bmp"));

    // A picture that cannot be written leaves an existing file as it was.
    const QString alt = dir.filePath("alt.tif");
    {
        QFile f(alt);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("vorher");
    }
    // A null picture fails, and the existing file keeps its contents.
    EXPECT_FALSE(hqexport::schreibeGeotiff(QImage(), alt, true, TestEcken).isEmpty());
    EXPECT_EQ(lies(alt), QByteArray("vorher"));
    // A complete write replaces it, with no temporary file left over.
    EXPECT_EQ(hqexport::schreibeGeotiff(b, alt, true, TestEcken), QString());
    // Width 3 of kleinesBild shows that the new file is in place.
    EXPECT_EQ(Tiff(lies(alt)).wert(256), 3u);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"alt.tif"});
}

// Only the last extension is swapped; a name without one gets it appended, and the dot in "u.v"
// belongs to the folder; both GeoTIFF formats use .tif.
TEST(ExportNames, ExtensionFollowsFormat)
{
    using hqexport::Format;
    EXPECT_EQ(hqexport::mitEndung("/home/u/Pelagor/Pelagor.bmp", Format::Jpeg), "/home/u/Pelagor/Pelagor.jpg");
    EXPECT_EQ(hqexport::mitEndung("/home/u/Pelagor/Pelagor.jpg", Format::Geotiff8), "/home/u/Pelagor/Pelagor.tif");
    EXPECT_EQ(hqexport::mitEndung("/home/u/Pelagor/Pelagor.tif", Format::Bitmap), "/home/u/Pelagor/Pelagor.bmp");
    EXPECT_EQ(hqexport::mitEndung("/home/u.v/karte", Format::Geotiff24), "/home/u.v/karte.tif");
}

// Mode is 2 + 2 × item, plus 1 in portrait: item 3 landscape gives 8, item 4 portrait gives 11;
// portrait swaps width and height, and stufen are the scale steps the export adds to the map's
// step.
TEST(ExportNames, SizesByMode)
{
    struct Fall {
        int item;
        bool hoch;
        int modus, w, h, stufen;
    };
    const Fall faelle[] = {
        {0, false, 2, 1280, 960, 0}, {0, true, 3, 960, 1280, 0},   {1, false, 4, 2000, 1500, 2},
        {2, true, 7, 3000, 4000, 4}, {3, false, 8, 6000, 4500, 5}, {4, true, 11, 6000, 8000, 6},
    };
    for (const Fall& f : faelle) {
        EXPECT_EQ(hqexport::exportmodus(f.item, f.hoch), f.modus);
        const auto g = hqexport::groesse(f.modus);
        EXPECT_EQ(g.breite, f.w);
        EXPECT_EQ(g.hoehe, f.h);
        EXPECT_EQ(g.stufen, f.stufen);
    }
    // Mode 0 and mode 12 lie outside the 2 to 11 that the items give and have width 0.
    EXPECT_EQ(hqexport::groesse(0).breite, 0);
    EXPECT_EQ(hqexport::groesse(12).breite, 0);
}

} // namespace
