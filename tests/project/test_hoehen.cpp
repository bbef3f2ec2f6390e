// The elevation importer against real tiles and GDAL's values, the ZIP
// reader with its limits, and the palette.
#include "projekttest.h"

#include "project/hoehenpalette.h"
#include "project/importhgt.h"
#include "project/zipdatei.h"
#include "tests/common/testutil.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <zlib.h>

namespace {

// Fixture that collects every message the project code reports in meldungen, so a test can check
// that an import stayed silent or reported exactly one thing.
struct HoehenTest : ProjektTest {
    QStringList meldungen;
    void SetUp() override
    {
        ProjektTest::SetUp();
        // The lambda captures this, so the hook is valid only while the fixture lives; SetUp
        // installs it afresh for each test, after the base setup has run.
        project::meldungsfunktion() = [this](const QString& t) { meldungen << t; };
    }
    static QByteArray leseDatei(const QString& p)
    {
        // If the file cannot be opened, readAll returns an empty array, and the comparisons that
        // use the result fail instead of crashing.
        QFile f(p);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }
    std::vector<TObjektSatz> rahmen() const
    {
        // Frame records of type 3, read back from the working copy of the frame file, are how a
        // test sees what an import registered.
        return project::leseObjektDatei(project::arbeitsdatei(project::bildrahmenDat(3)));
    }
};

QJsonObject erwartet()
{
    // Reference elevations sampled by GDAL, keyed by tile name. A missing or broken file gives an
    // empty object, so the loops below compare nothing and the final count assertions fail.
    QFile f(testutil::testdata("elevation/expected_elevations_gdal.json"));
    f.open(QIODevice::ReadOnly);
    return QJsonDocument::fromJson(f.readAll()).object();
}

// The palette entry with its top byte masked off, so it compares directly with a QImage pixel
// masked the same way.
uint32_t rgbVon(int index) { return Hoehenpalette[size_t(index)] & 0xFFFFFF; }

// A ZIP archive of one entry (method 0 or 8) as a packer writes it.
QByteArray zip(const QByteArray& name, const QByteArray& inhalt, int methode = 8)
{
    // With method 0 the content is stored unchanged, so daten is replaced only when deflating.
    QByteArray daten = inhalt;
    if (methode == 8) {
        z_stream z{};
        // Negative window bits give raw deflate without a zlib header or checksum, which is the
        // form ZIP method 8 holds.
        deflateInit2(&z, 9, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
        // deflateBound gives the largest possible output, so a single deflate call with Z_FINISH
        // completes, and the buffer is then cut to total_out.
        daten.resize(qsizetype(deflateBound(&z, uLong(inhalt.size()))));
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(inhalt.constData()));
        z.avail_in = uInt(inhalt.size());
        z.next_out = reinterpret_cast<Bytef*>(daten.data());
        z.avail_out = uInt(daten.size());
        deflate(&z, Z_FINISH);
        daten.resize(qsizetype(z.total_out));
        deflateEnd(&z);
    }
    // A 30-byte local file header with little-endian fields: method at 8, packed size at 18,
    // unpacked size at 22 and name length at 26. The CRC and the extra-field length stay zero and
    // no central directory follows, so the reader under test must work from this header alone.
    QByteArray k(30, '\0');
    auto u16 = [&k](int o, uint16_t v) { k[o] = char(v & 0xFF); k[o + 1] = char(v >> 8); };
    auto u32 = [&k](int o, uint32_t v) { for (int i = 0; i < 4; ++i) k[o + i] = char((v >> (8 * i)) & 0xFF); };
    k[0] = 'P'; k[1] = 'K'; k[2] = 3; k[3] = 4;
    u16(8, uint16_t(methode));
    u32(18, uint32_t(daten.size()));
    u32(22, uint32_t(inhalt.size()));
    u16(26, uint16_t(name.size()));
    return k + name + daten;
}

} // namespace

TEST(Hoehenpalette, BaenderUndAnker)
{
    const struct { int e, index; } faelle[] = {
        {0, 0},     {3, 3},     {75, 62},   {150, 85},  {750, 137}, {1500, 160}, {3000, 180},
        {6000, 205}, {9000, 0}, {-5, 225},  {-15, 232}, {-30, 237}, {-200, 255}, {-32768, 0},
        {-33535, 0}, {-1, 221}, {-9, 229},  {-10, 230}, {-49, 240}, {-50, 255},  {-9999, 255},
        {-10000, 0}, {8999, 219},
    };
    // The table places neighbours on both sides of band edges (-49 gives 240, -50 gives 255) and
    // values far outside the range, which map to 0 or 255.
    for (const auto& f : faelle)
        EXPECT_EQ(project::hoehenfarbindex(f.e), f.index) << f.e;
    // The anchors of the table.
    EXPECT_EQ(rgbVon(1), 0x004080u);
    EXPECT_EQ(rgbVon(50), 0x00FF00u);
    EXPECT_EQ(rgbVon(95), 0xFFFF00u);
    EXPECT_EQ(rgbVon(150), 0xC00000u);
    EXPECT_EQ(rgbVon(221), 0x0000FFu);
    EXPECT_EQ(rgbVon(230), 0x8080FFu);
    EXPECT_EQ(rgbVon(240), 0xF3F3FFu);
    EXPECT_EQ(rgbVon(241), 0xFFFFFFu);
}

TEST(Hoehenimport, Dekoder)
{
    // The same ten bytes, five two-byte samples, go through both decoders, so the SRTM and DTED
    // sign rules are compared on identical input.
    const uint8_t roh[] = {0x00, 0x05, 0x7D, 0x01, 0x80, 0x00, 0x80, 0x05, 0xFF, 0xFF};
    int32_t s[5], d[5];
    project::decodesrtm(roh, 5, s);
    project::decodedted(roh, 5, d);
    EXPECT_EQ(s[0], 5);
    EXPECT_EQ(s[1], 32001 - 65536); // raw values above 32000 are negative
    EXPECT_EQ(s[2], -32768);
    EXPECT_EQ(d[2], 0);  // sign and magnitude: minus zero
    EXPECT_EQ(d[3], -5);
    EXPECT_EQ(d[4], -32767);
}

TEST_F(HoehenTest, SrtmKachelNachGdal)
{
    REQUIRE_TESTDATA("elevation/N00E010.hgt");
    const QString hgt = tmp.filePath("N00E010.hgt");
    // The tile is copied into the temporary folder so the importer works on a file beside which it
    // may place its results.
    QFile::copy(testutil::testdata("elevation/N00E010.hgt"), hgt);
    importhgt(hgt);

    const auto r = rahmen();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].Art, 3);
    EXPECT_EQ(r[0].MaxNenner, 10000000);
    EXPECT_EQ(r[0].MinNenner, 50000);
    EXPECT_EQ(r[0].Breite, 0.0);
    EXPECT_EQ(r[0].Laenge, 10.0);
    EXPECT_EQ(r[0].Nord, 1.0);
    EXPECT_EQ(r[0].Ost, 11.0);
    EXPECT_EQ(r[0].Name, "N00E010.hgt");
    // The picture goes to the platform's data folder under the tile name with an SRTM_ prefix and
    // a .bmp extension.
    const QString bmp = platform::ordner().Datenordner + "SRTM_N00E010.bmp";
    EXPECT_EQ(QString::fromUtf8(r[0].Datei), bmp);
    // 1441078 bytes is an 8-bit BMP of 1200 by 1200: 1,440,000 pixel bytes with no row padding,
    // plus a 54-byte header and a 1024-byte table of 256 colours.
    EXPECT_EQ(QFileInfo(bmp).size(), 1441078);

    // Every GDAL sample inside the picture (not the northern row, not the
    // eastern column) has the colour of its elevation band.
    const QImage bild(bmp);
    ASSERT_EQ(bild.width(), 1200);
    ASSERT_EQ(bild.height(), 1200);
    int geprueft = 0;
    for (const QJsonValue& v : erwartet()["N00E010.hgt"].toArray()) {
        const QJsonObject o = v.toObject();
        const int zeile = o["hgt_row"].toInt(), spalte = o["hgt_col"].toInt();
        // A tile has 1201 samples per side and the picture 1200, so file row 0 and column 1200
        // have no pixel of their own and are skipped.
        if (zeile == 0 || spalte == 1200)
            continue;
        // Picture row 0 (south) is stored last: top-down y = file row - 1.
        const uint32_t farbe = bild.pixel(spalte, zeile - 1) & 0xFFFFFF;
        EXPECT_EQ(farbe, rgbVon(project::hoehenfarbindex(o["elev_m"].toInt())))
            << zeile << "/" << spalte << " " << o["elev_m"].toInt() << " m";
        ++geprueft;
    }
    // At least 15 samples must have been compared, so an empty or mismatched reference file cannot
    // pass silently.
    EXPECT_GE(geprueft, 15);
}

TEST_F(HoehenTest, DtedKachelNachGdal)
{
    REQUIRE_TESTDATA("elevation/e010_n00.dt0");
    // The level-0 file has the layout of levels 1 and 2 (121 lines of 121 points).
    const QByteArray daten = leseDatei(testutil::testdata("elevation/e010_n00.dt0"));
    project::Hoehenbild bild;
    // '1' is passed as the level; the picture keeps 120 of the 121 points per side.
    ASSERT_TRUE(project::dtedbild(daten, '1', bild));
    EXPECT_EQ(bild.w, 120);
    EXPECT_EQ(bild.h, 120);
    EXPECT_EQ(bild.breite, 0);
    EXPECT_EQ(bild.laenge, 10);
    EXPECT_EQ(bild.bildname, "DTED1N00E010.bmp");
    int geprueft = 0;
    for (const QJsonValue& v : erwartet()["e010_n00.dt0_vs_hgt"].toArray()) {
        const QJsonObject o = v.toObject();
        // Degrees to pixels at 120 per degree: longitude 10.5 gives x = round(0.5 × 120) = 60. A
        // whole degree maps to 120, outside the picture, and is skipped.
        const int x = int(std::lround((o["lon"].toDouble() - 10) * 120));
        const int y = int(std::lround(o["lat"].toDouble() * 120));
        if (x >= 120 || y >= 120)
            continue;
        EXPECT_EQ(bild.at(x, y), project::hoehenfarbindex(o["dted_elev_m"].toInt())) << x << "," << y;
        ++geprueft;
    }
    EXPECT_GE(geprueft, 20);

    // Through the importer under a level-2 name: a 120-pixel picture and the
    // level-2 scale limit.
    QFile f(tmp.filePath("e010_n00.dt2"));
    f.open(QIODevice::WriteOnly);
    f.write(daten);
    f.close();
    // Only the name differs: the same bytes saved as .dt2 get the minimum scale denominator 20000
    // instead of SRTM's 50000.
    importhgt(f.fileName());
    const auto r = rahmen();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].MinNenner, 20000);
    EXPECT_EQ(QImage(QString::fromUtf8(r[0].Datei)).size(), QSize(120, 120));
}

TEST_F(HoehenTest, DtedKopfUndKurzeDateien)
{
    // A header of the length DTED uses, all spaces. uhl fills only the marker "UHL1", the
    // longitude and latitude fields, and the four-digit line and point counts at 47 and 51.
    QByteArray kopf(3428, ' ');
    auto uhl = [&kopf](const char* linien, const char* punkte) {
        QByteArray k = kopf;
        k.replace(0, 4, "UHL1");
        k.replace(4, 8, "0710000W");
        k.replace(12, 8, "0340000S");
        k.replace(47, 4, linien);
        k.replace(51, 4, punkte);
        return k;
    };
    project::Hoehenbild b;
    EXPECT_FALSE(project::dtedbild(uhl("4097", "0121"), '1', b)); // too many lines
    EXPECT_FALSE(project::dtedbild(uhl("0121", "4098"), '1', b)); // too many points
    // A count containing a non-digit is refused like one out of range.
    EXPECT_FALSE(project::dtedbild(uhl("00x1", "0121"), '1', b));
    // A header of 100 bytes is too short to hold the count fields.
    EXPECT_FALSE(project::dtedbild(kopf.left(100), '1', b));
    // Header only: the lines are missing and stay black; south and west.
    ASSERT_TRUE(project::dtedbild(uhl("0121", "0121"), '2', b));
    EXPECT_EQ(b.breite, -34);
    EXPECT_EQ(b.laenge, -71);
    EXPECT_EQ(b.bildname, "DTED2S34W071.bmp");
    EXPECT_TRUE(std::all_of(b.pixel.begin(), b.pixel.end(), [](uint8_t p) { return p == 0; }));
}

TEST_F(HoehenTest, SrtmNameUndKurzeDatei)
{
    project::Hoehenbild b;
    // A second file row of 1201 two-byte samples; the first row, all zeros, is put before it.
    QByteArray zeile(2402, '\0');
    zeile[2 * 5] = 0x00;
    zeile[2 * 5 + 1] = 75; // 75 m in the second file row, column 5
    // The lower-case name is accepted and the picture name is written in upper case. Only 2 of the
    // 1201 rows are present, and the call still succeeds.
    ASSERT_TRUE(project::srtmbild("s34w071.HGT", QByteArray(2402, '\0') + zeile, b));
    EXPECT_EQ(b.breite, -34);
    EXPECT_EQ(b.laenge, -71);
    EXPECT_EQ(b.bildname, "SRTM_S34W071.bmp");
    // File row 1 becomes picture row 1199 (y counts from the south), and 75 m falls in palette
    // index 62; rows the file lacks stay 0.
    EXPECT_EQ(b.at(5, 1199), 62);
    EXPECT_EQ(b.at(5, 0), 0);
}

TEST_F(HoehenTest, GepackteKachel)
{
    REQUIRE_TESTDATA("elevation/N00E010.hgt");
    const QByteArray hgt = leseDatei(testutil::testdata("elevation/N00E010.hgt"));
    const QString pfad = tmp.filePath("N00E010.hgt.zip");
    QFile f(pfad);
    f.open(QIODevice::WriteOnly);
    f.write(zip("N00E010.hgt", hgt));
    f.close();
    // adddaten unpacks the archive's single entry beside it under the entry's name, and registers
    // the frame under the archive's name, with the archive path in Text.
    form->adddaten(pfad);
    EXPECT_EQ(leseDatei(tmp.filePath("N00E010.hgt")), hgt);
    const auto r = rahmen();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].Name, "N00E010.hgt.zip");
    EXPECT_EQ(QString::fromUtf8(r[0].Text), pfad);
    // Unpacking and importing report nothing.
    EXPECT_TRUE(meldungen.isEmpty());
}

TEST(ZipLeser, GrenzenUndFehler)
{
    // 7000 bytes of repeated text, which deflate packs well, so method 8 really exercises
    // inflating.
    const QByteArray inhalt = QByteArray("Kachel ").repeated(1000);
    QByteArray aus;
    EXPECT_EQ(project::zipErsterEintrag(zip("a.hgt", inhalt, 0), aus), project::ZipErgebnis::Ok);
    EXPECT_EQ(aus, inhalt);
    EXPECT_EQ(project::zipErsterEintrag(zip("a.hgt", inhalt, 8), aus), project::ZipErgebnis::Ok);
    EXPECT_EQ(aus, inhalt);

    // A zip bomb: 1 MiB of zeros unpacks beyond a 64 KiB limit.
    EXPECT_EQ(project::zipErsterEintrag(zip("b.hgt", QByteArray(1 << 20, '\0')), aus, 65536),
              project::ZipErgebnis::ZuGross);
    // On failure the output is left empty, not half filled.
    EXPECT_TRUE(aus.isEmpty());

    QByteArray gross = zip("c.hgt", "x", 0);
    gross[18] = 0; gross[19] = 0; gross[20] = 0; gross[21] = 1; // 16 MiB packed
    // The archive holds one data byte, yet the result is ZuGross rather than NichtLesbar, so the
    // packed-size limit is checked before the data length.
    EXPECT_EQ(project::zipErsterEintrag(gross, aus), project::ZipErgebnis::ZuGross);

    QByteArray methode = zip("d.hgt", inhalt, 0);
    methode[8] = 12; // bzip2
    EXPECT_EQ(project::zipErsterEintrag(methode, aus), project::ZipErgebnis::Methode);

    const QByteArray ganz = zip("e.hgt", inhalt, 8);
    // Five bytes fewer than the header's packed size claims give NichtLesbar, as does a cut inside
    // the 30-byte header.
    EXPECT_EQ(project::zipErsterEintrag(ganz.left(ganz.size() - 5), aus), project::ZipErgebnis::NichtLesbar);
    EXPECT_EQ(project::zipErsterEintrag(ganz.left(20), aus), project::ZipErgebnis::NichtLesbar);
    QByteArray langerName = ganz;
    // A name length of 65535 reaches past the end of the archive.
    langerName[26] = char(0xFF); langerName[27] = char(0xFF);
    EXPECT_EQ(project::zipErsterEintrag(langerName, aus), project::ZipErgebnis::NichtLesbar);
    QByteArray muell = zip("f.hgt", QByteArray(300, 'a'), 0);
    muell[8] = 8; // stored bytes claimed as deflated
    // Bytes that are not a valid deflate stream give Kaputt, which differs from a header that does
    // not fit its data.
    EXPECT_EQ(project::zipErsterEintrag(muell, aus), project::ZipErgebnis::Kaputt);
}

TEST_F(HoehenTest, ZuGrossWirdGemeldetUndNichtsGeschrieben)
{
    QByteArray a = zip("N01E010.hgt", "x", 0);
    // Byte 21 is the top byte of the packed size; with the stored size 1 still in byte 18, the
    // header claims 16 MiB plus one byte.
    a[21] = 1; // 16 MiB packed
    const QString pfad = tmp.filePath("N01E010.hgt.zip");
    QFile f(pfad);
    f.open(QIODevice::WriteOnly);
    f.write(a);
    f.close();
    importhgt(pfad);
    // The message is the only trace: neither the unpacked tile nor a frame record may exist.
    EXPECT_EQ(meldungen, QStringList{"Die Datei ist zu gross"});
    EXPECT_FALSE(QFileInfo::exists(tmp.filePath("N01E010.hgt")));
    EXPECT_TRUE(rahmen().empty());
}

TEST_F(HoehenTest, EinBogensekundenKachelJedesDritteSample)
{
    // 3601 x 3601 samples: picture row 1199 comes from file row 3, column 2
    // from file column 6.
    QByteArray daten(2 * 3601 * 3601, '\0');
    // Byte offset of file row 3, column 6. Samples are big-endian, so o + 1 is the low byte and 75
    // is the elevation in metres.
    const qsizetype o = (qsizetype(3) * 3601 + 6) * 2;
    daten[o + 1] = 75;
    // Column 7 is not a multiple of 3, so this sample lies between the ones the picture takes.
    daten[(qsizetype(3) * 3601 + 7) * 2 + 1] = 120; // not drawn
    project::Hoehenbild b;
    ASSERT_TRUE(project::srtmbild("N47E011.hgt", daten, b));
    EXPECT_EQ(b.w, 1200);
    EXPECT_EQ(b.h, 1200);
    // Row 3 / 3 = 1 and column 6 / 3 = 2 give picture row 1199 (counted from the south) and column
    // 2; 75 m maps to index 62.
    EXPECT_EQ(b.at(2, 1199), 62);
    EXPECT_EQ(b.at(3, 1199), 0);
    // Every other pixel, including the place the skipped sample would have gone, is 0.
    EXPECT_EQ(std::count(b.pixel.begin(), b.pixel.end(), uint8_t(0)), 1200 * 1200 - 1);
}
