// EXIF positions of photos: real files written by exiftool (both byte
// orders) and hand-built blocks for the edge cases a camera never writes.
#include "importtest.h"

#include "../common/testutil.h"
#include "platform/datumzeit.h"
#include "project/exif.h"

#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QtEndian>
#include <cmath>
#include <vector>

namespace {

using project::TExifDaten;

// A JPEG start (FF D8), one APP1 "Exif" segment around `tiff`, then an end.
QByteArray jpeg(const QByteArray& tiff, int laengeKorrektur = 0)
{
    QByteArray b("\xFF\xD8", 2);
    b += QByteArray("\xFF\xE1", 2);
    const int laenge = int(tiff.size()) + 8 + laengeKorrektur;
    b += char((laenge >> 8) & 0xff);
    b += char(laenge & 0xff);
    b += QByteArray("Exif\0\0", 6);
    b += tiff;
    b += QByteArray("\xFF\xD9", 2);
    return b;
}

// Builds a TIFF block in either byte order: IFD0 with a GPS pointer (and
// DateTime), the GPS directory with references and rationals.
struct TiffBau {
    bool mm = false;
    QByteArray d;
    void u16(uint16_t v)
    {
        uint8_t b[2];
        if (mm) qToBigEndian(v, b); else qToLittleEndian(v, b);
        d.append(reinterpret_cast<const char*>(b), 2);
    }
    void u32(uint32_t v)
    {
        uint8_t b[4];
        if (mm) qToBigEndian(v, b); else qToLittleEndian(v, b);
        d.append(reinterpret_cast<const char*>(b), 4);
    }
    // An entry whose value field holds the raw bytes `feld` (4 bytes).
    void eintragRoh(uint16_t tag, uint16_t typ, uint32_t anzahl, const QByteArray& feld)
    {
        u16(tag), u16(typ), u32(anzahl);
        d += feld.leftJustified(4, '\0', true);
    }
    void eintrag(uint16_t tag, uint16_t typ, uint32_t anzahl, uint32_t wert) { u16(tag), u16(typ), u32(anzahl), u32(wert); }
};

struct Gps {
    const char* latRef = "N";
    int32_t lat[6] = {54, 1, 30, 1, 0, 1};
    const char* lonRef = "E";
    int32_t lon[6] = {8, 1, 15, 1, 3600, 100};
    int32_t richtung[2] = {90, 1};
    bool mm = false;
    uint32_t gpsZeigerVersatz = 0; // added to the GPS pointer
    uint32_t latVersatz = 0;       // added to the latitude's value offset
    const char* datum = "2021:06:30 14:05:09";
};

QByteArray baue(const Gps& g)
{
    TiffBau t;
    t.mm = g.mm;
    t.d = g.mm ? QByteArray("MM") : QByteArray("II");
    t.u16(42);
    t.u32(8); // IFD0 at 8
    // IFD0: 2 entries (DateTime, GPS pointer) = 2 + 24 + 4 = 30 bytes -> 38
    const uint32_t datumOff = 38, gpsOff = 58;
    t.u16(2);
    t.eintrag(306, 2, 20, datumOff);
    t.eintrag(34853, 4, 1, gpsOff + g.gpsZeigerVersatz);
    t.u32(0);
    t.d += QByteArray(g.datum).leftJustified(19, ' ', true) + '\0';
    // GPS: 5 entries = 2 + 60 + 4 = 66 bytes -> values from 124
    const uint32_t latOff = 124, lonOff = 148, richtOff = 172;
    t.u16(5);
    auto ref = [&](uint16_t tag, const char* r) {
        if (r)
            t.eintragRoh(tag, 2, 2, QByteArray(r, int(std::strlen(r))));
    };
    ref(1, g.latRef);
    if (!g.latRef)
        t.eintrag(0, 0, 0, 0);
    t.eintrag(2, 5, 3, latOff + g.latVersatz);
    ref(3, g.lonRef);
    if (!g.lonRef)
        t.eintrag(0, 0, 0, 0);
    t.eintrag(4, 5, 3, lonOff);
    t.eintrag(17, 5, 1, richtOff);
    t.u32(0);
    for (int v : g.lat) t.u32(uint32_t(v));
    for (int v : g.lon) t.u32(uint32_t(v));
    t.u32(uint32_t(g.richtung[0])), t.u32(uint32_t(g.richtung[1]));
    return t.d;
}

TEST(Exif, HandBuiltBlocks)
{
    struct Fall {
        const char* was;
        Gps g;
        bool position;
        double lat, lon;
    };
    Gps sued;
    sued.latRef = "S";
    Gps west;
    west.lonRef = "w"; // lower case is upper-cased
    west.mm = true;
    Gps ohneLonRef;
    ohneLonRef.lonRef = nullptr;
    Gps nullBreite;
    nullBreite.lat[0] = 0, nullBreite.lat[2] = 0;
    Gps nenner0;
    nenner0.lat[1] = 0; // 54/0 is no number
    Gps mm;
    mm.mm = true;
    Gps zeigerDraussen;
    zeigerDraussen.gpsZeigerVersatz = 0x7ffffff0;
    Gps werteDraussen;
    werteDraussen.latVersatz = 60; // the rationals run past the segment
    const Fall faelle[] = {
        {"II north east", Gps{}, true, 54.5, 8.26},
        {"MM north east", mm, true, 54.5, 8.26},
        {"south", sued, true, -54.5, 8.26},
        {"MM west, lower-case ref", west, true, 54.5, -8.26},
        {"no longitude ref", ohneLonRef, false, 54.5, 8.26},
        {"latitude 0", nullBreite, false, 0, 8.26},
        {"denominator 0", nenner0, false, 0, 8.26},
        {"GPS pointer outside", zeigerDraussen, false, 0, 0},
        {"rationals outside", werteDraussen, false, 0, 8.26},
    };
    for (const Fall& f : faelle) {
        TExifDaten d;
        ASSERT_TRUE(project::leseExif(jpeg(baue(f.g)), d)) << f.was;
        EXPECT_EQ(d.position(), f.position) << f.was;
        EXPECT_NEAR(d.breite, f.lat, 1e-9) << f.was;
        EXPECT_NEAR(d.laenge, f.lon, 1e-9) << f.was;
        EXPECT_DOUBLE_EQ(d.zeit, platform::encodeDateTime(2021, 6, 30, 14, 5, 9)) << f.was;
    }
}

// A GPS directory of any entries, in either byte order: IFD0 holds only the
// GPS pointer; values longer than four bytes follow the directory.
struct GpsWert {
    uint16_t tag, typ;
    uint32_t anzahl;             // 0: as many as the values hold
    std::vector<int64_t> zahlen; // shorts, longs or numerator/denominator pairs
    QByteArray text = {};        // the bytes of an ASCII value
};

GpsWert textWert(uint16_t tag, const QByteArray& text) { return {tag, 2, 0, {}, text + '\0'}; }
GpsWert rationalWert(uint16_t tag, std::vector<int64_t> zahlen, uint16_t typ = 5)
{
    return {tag, typ, 0, std::move(zahlen)};
}

QByteArray gpsBlock(const std::vector<GpsWert>& werte, bool mm)
{
    TiffBau t;
    t.mm = mm;
    auto bytes = [mm](const GpsWert& w) {
        TiffBau b;
        b.mm = mm;
        if (w.typ == 2)
            return w.text;
        for (int64_t z : w.zahlen) {
            if (w.typ == 3)
                b.u16(uint16_t(z));
            else
                b.u32(uint32_t(z));
        }
        return b.d;
    };
    auto anzahl = [](const GpsWert& w) {
        if (w.anzahl)
            return w.anzahl;
        if (w.typ == 2)
            return uint32_t(w.text.size());
        return uint32_t(w.typ == 5 || w.typ == 10 ? w.zahlen.size() / 2 : w.zahlen.size());
    };
    t.d = mm ? QByteArray("MM") : QByteArray("II");
    t.u16(42);
    t.u32(8);
    t.u16(1);
    t.eintrag(34853, 4, 1, 26); // IFD0: 2 + 12 + 4 bytes, the GPS directory at 26
    t.u32(0);
    QByteArray daten;
    const uint32_t datenAb = 26 + 2 + 12 * uint32_t(werte.size()) + 4;
    t.u16(uint16_t(werte.size()));
    for (const GpsWert& w : werte) {
        const QByteArray b = bytes(w);
        if (b.size() <= 4) {
            t.eintragRoh(w.tag, w.typ, anzahl(w), b);
        } else {
            t.eintrag(w.tag, w.typ, anzahl(w), datenAb + uint32_t(daten.size()));
            daten += b;
            if (daten.size() % 2)
                daten += '\0';
        }
    }
    t.u32(0);
    return t.d + daten;
}

// Latitude and longitude entries of other types and counts than the three
// rationals they are written in. A value is read only as what its entry
// declares: text as exiftool reads it, rationals of the right count without
// a zero denominator; everything else is no position, never one made of the
// entry's bytes. Each row in both byte orders; where a position is read,
// exiftool (when installed) reads the same file at the same place.
TEST(Exif, EntriesAreReadOnlyAsTheTypeTheyDeclare)
{
    const std::vector<int64_t> lat54{54, 1, 30, 1, 0, 1}, lon8{8, 1, 15, 1, 3600, 100};
    const GpsWert n = textWert(1, "N"), e = textWert(3, "E");
    struct Fall {
        const char* was;
        std::vector<GpsWert> werte;
        bool position;
        double lat, lon;
    };
    const Fall faelle[] = {
        {"text, numbers between commas", {n, textWert(2, "52,00000,50,00000"), e, textWert(4, "11,00000,10,00000")},
         true, 52 + 50 / 3600.0, 11 + 10 / 3600.0},
        {"text, degrees minutes seconds with signs of units",
         {n, textWert(2, "52deg 30' 10.5\" N"), e, textWert(4, "8 15 36.00")}, true, 52 + 30 / 60.0 + 10.5 / 3600,
         8.26},
        {"text, decimal degrees in four bytes", {n, textWert(2, "52"), e, textWert(4, "8.5")}, true, 52, 8.5},
        {"text, seconds of 60", {n, textWert(2, "54 2 60"), e, textWert(4, "12 0 0")}, true, 54.05, 12},
        {"text with a negative part", {n, textWert(2, "-52.5"), e, textWert(4, "8.5")}, false, 0, 0},
        {"text with minutes above 60", {n, textWert(2, "52 75 0"), e, textWert(4, "8.5")}, false, 0, 0},
        {"text inf", {n, textWert(2, "52 inf"), e, textWert(4, "8.5")}, false, 0, 0},
        {"text without a number", {n, textWert(2, "abc"), e, textWert(4, "8.5")}, false, 0, 0},
        {"two rationals", {n, rationalWert(2, {54, 1, 30, 1}), e, rationalWert(4, lon8)}, false, 0, 0},
        {"four rationals", {n, rationalWert(2, {54, 1, 30, 1, 0, 1, 0, 1}), e, rationalWert(4, lon8)}, false, 0, 0},
        {"zero denominator of the degrees", {n, rationalWert(2, {54, 0, 30, 1, 0, 1}), e, rationalWert(4, lon8)},
         false, 0, 0},
        {"zero denominator of the seconds", {n, rationalWert(2, lat54), e, rationalWert(4, {8, 1, 15, 1, 36, 0})},
         false, 0, 0},
        {"three shorts", {n, {2, 3, 0, {54, 30, 0}}, e, rationalWert(4, lon8)}, false, 0, 0},
        {"three longs", {n, {2, 4, 0, {54, 30, 0}}, e, rationalWert(4, lon8)}, false, 0, 0},
        {"six longs", {n, {2, 4, 0, lat54}, e, rationalWert(4, lon8)}, false, 0, 0},
        {"signed rationals", {n, rationalWert(2, lat54, 10), e, rationalWert(4, lon8, 10)}, true, 54.5, 8.26},
        {"signed rationals below 0", {n, rationalWert(2, {-54, 1, 30, 1, 0, 1}, 10), e, rationalWert(4, lon8, 10)},
         false, 0, 0},
        {"unsigned rationals above 2^31", {n, rationalWert(2, {54, 1, 0x80000000LL, 0x40000000LL, 0, 1}), e,
         rationalWert(4, lon8)}, true, 54 + 2 / 60.0, 8.26},
        // the references: the first character of their text
        {"reference South written in full", {textWert(1, "South"), rationalWert(2, lat54), e, rationalWert(4, lon8)},
         true, -54.5, 8.26},
        {"reference West written in full", {n, rationalWert(2, lat54), textWert(3, "West"), rationalWert(4, lon8)},
         true, 54.5, -8.26},
        {"reference of one character and a stray byte", {{1, 2, 1, {}, "SX"}, rationalWert(2, lat54), e,
         rationalWert(4, lon8)}, true, -54.5, 8.26},
        {"reference as a short", {{1, 3, 1, {'N'}}, rationalWert(2, lat54), e, rationalWert(4, lon8)}, false, 54.5,
         8.26},
    };
    const QString exiftoolDa = exiftoolPfad();
    QTemporaryDir tmp;
    for (const Fall& f : faelle) {
        for (bool mm : {false, true}) {
            SCOPED_TRACE(std::string(f.was) + (mm ? " MM" : " II"));
            const QByteArray datei = jpeg(gpsBlock(f.werte, mm));
            TExifDaten d;
            ASSERT_TRUE(project::leseExif(datei, d));
            EXPECT_EQ(d.position(), f.position);
            if (!f.position)
                continue;
            EXPECT_NEAR(d.breite, f.lat, 1e-9);
            EXPECT_NEAR(d.laenge, f.lon, 1e-9);
            if (exiftoolDa.isEmpty())
                continue;
            const QString pfad = tmp.filePath(mm ? "mm.jpg" : "ii.jpg");
            QFile out(pfad);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
            out.write(datei);
            out.close();
            const auto lagen = exiftoolLagen({pfad});
            ASSERT_EQ(lagen.size(), 1u) << "exiftool reads no position";
            EXPECT_NEAR(lagen.begin()->second.first, d.breite, 1e-9) << "exiftool's latitude";
            EXPECT_NEAR(lagen.begin()->second.second, d.laenge, 1e-9) << "exiftool's longitude";
        }
    }
}

// Photos exiftool writes at test time with round positions. For many round
// values it writes seconds of 60 (54.05° as 54° 2' 60", 12.1° as 12° 5'
// 60"); each photo is placed where exiftool itself reads it, in both byte
// orders.
TEST(Exif, RoundPositionsWrittenByExiftool)
{
    if (exiftoolPfad().isEmpty())
        GTEST_SKIP() << "exiftool not installed (scripts/setup-debian.sh installs it)";
    QTemporaryDir tmp;
    const QString basis = tmp.filePath("basis.jpg");
    QImage bild(16, 16, QImage::Format_RGB32);
    bild.fill(0x3080c0);
    ASSERT_TRUE(bild.save(basis, "JPEG"));
    const std::pair<double, double> lagen[] = {
        {54.05, 12.0},   {-12.1, -54.3}, {12.2, 10.7},  {53.55, -9.95},  {-1.15, 12.9999999999},
        {10.7, 8.15},    {-0.3, 9.95},   {89.95, 179.95}, {-54.45, 1.15},
    };
    QStringList args, fotos;
    int i = 0;
    for (const auto& [lat, lon] : lagen) {
        const QString foto = tmp.filePath(QStringLiteral("foto%1.jpg").arg(i));
        ASSERT_TRUE(QFile::copy(basis, foto));
        fotos << foto;
        args << (i++ % 2 ? "-ExifByteOrder=MM" : "-ExifByteOrder=II")
             << "-GPSLatitude=" + QString::number(std::fabs(lat), 'g', 15) << QStringLiteral("-GPSLatitudeRef=") + (lat < 0 ? "S" : "N")
             << "-GPSLongitude=" + QString::number(std::fabs(lon), 'g', 15) << QStringLiteral("-GPSLongitudeRef=") + (lon < 0 ? "W" : "E")
             << "-overwrite_original" << foto << "-execute";
    }
    args.removeLast();
    ASSERT_FALSE(exiftool(args).isEmpty()) << "exiftool wrote nothing";
    // the rows are at the edge: exiftool wrote seconds of 60 for most of them
    EXPECT_GE(exiftool(QStringList{"-v3"} + fotos).count(" 60/1)"), 6);
    const auto gelesen = exiftoolLagen(fotos);
    for (const QString& foto : fotos) {
        SCOPED_TRACE(QFileInfo(foto).fileName().toStdString());
        const auto it = gelesen.find(QFileInfo(foto).fileName());
        ASSERT_NE(it, gelesen.end()) << "exiftool reads no position";
        double lat = 0, lon = 0, alt = 0, richtung = 0, zeit = 0;
        EXPECT_TRUE(readexif(foto, lat, lon, alt, richtung, zeit));
        EXPECT_NEAR(lat, it->second.first, 1e-9);
        EXPECT_NEAR(lon, it->second.second, 1e-9);
    }
}

TEST(Exif, TruncatedAndForeignBlocksAreRefused)
{
    const QByteArray gut = jpeg(baue(Gps{}));
    TExifDaten d;
    ASSERT_TRUE(project::leseExif(gut, d));
    ASSERT_TRUE(d.position());

    // Every cut of the file: never a position from missing bytes, never a crash.
    for (qsizetype n = 0; n < gut.size() - 2; ++n) {
        TExifDaten k;
        project::leseExif(gut.left(n), k);
        if (n < 150)
            EXPECT_FALSE(k.position()) << "cut at " << n;
    }
    // The segment length says the block ends before the GPS values: they
    // are not read from the bytes behind the segment.
    TExifDaten kurz;
    project::leseExif(jpeg(baue(Gps{}), -60), kurz);
    EXPECT_FALSE(kurz.position());

    struct Fall {
        const char* was;
        QByteArray datei;
    };
    QByteArray xx = baue(Gps{});
    xx[0] = 'X', xx[1] = 'X';
    QByteArray keinJpeg = gut;
    keinJpeg[1] = char(0xD9);
    QByteArray spaet = QByteArray("\xFF\xD8", 2) + QByteArray(1100, '\0') + gut.mid(2);
    const Fall faelle[] = {
        {"other byte order", jpeg(xx)},
        {"no JPEG", keinJpeg},
        {"segment after byte 1025", spaet},
        {"empty", QByteArray()},
    };
    for (const Fall& f : faelle) {
        TExifDaten k;
        EXPECT_FALSE(project::leseExif(f.datei, k)) << f.was;
        EXPECT_FALSE(k.position()) << f.was;
    }
}

// A segment of `laenge` bytes behind its marker and length (the length
// field counts itself).
QByteArray segment(uint8_t marke, int laenge, char fuellung = 'x')
{
    QByteArray s("\xFF", 1);
    s += char(marke);
    s += char(((laenge + 2) >> 8) & 0xff);
    s += char((laenge + 2) & 0xff);
    return s + QByteArray(laenge, fuellung);
}

TEST(Exif, TheSegmentsAreWalkedToTheExifSegment)
{
    // The EXIF segment behind other segments: found wherever it begins, as
    // long as the segments before it are whole and the picture data has not
    // begun.
    const QByteArray start("\xFF\xD8", 2);
    const QByteArray exif = jpeg(baue(Gps{})).mid(2); // APP1 "Exif" .. end
    QByteArray xmp = segment(0xE1, 5000);
    xmp.replace(4, 29, QByteArray("http://ns.adobe.com/xap/1.0/\0", 29));
    const QByteArray photoshop = segment(0xED, 30000);
    const QByteArray gross = segment(0xE2, 65533); // the largest a segment can be
    const QByteArray tabelle = segment(0xDB, 67);
    const QByteArray bild = QByteArray("\xFF\xDA\x00\x08", 4) + QByteArray(6, '\x01') + QByteArray(300, '\x55');

    struct Fall {
        const char* was;
        QByteArray datei;
        bool position;
    };
    const Fall faelle[] = {
        {"behind XMP", start + xmp + exif, true},
        {"behind XMP and Photoshop", start + segment(0xE0, 14) + xmp + photoshop + exif, true},
        {"behind 200 KB of segments", start + gross + gross + gross + tabelle + exif, true},
        {"fill bytes before a marker", start + xmp + QByteArray("\xFF\xFF", 2) + exif, true},
        {"behind the picture data", start + xmp + tabelle + bild + exif, false},
        {"a segment length past the end", start + xmp + segment(0xE2, 60000).left(100) + exif, false},
        {"a segment length below 2", start + QByteArray("\xFF\xE2\x00\x01", 4) + exif, true}, // found byte by byte
        {"cut inside the EXIF segment", (start + photoshop + exif).left(30000 + 6 + 60), false},
    };
    for (const Fall& f : faelle) {
        TExifDaten d;
        project::leseExif(f.datei, d);
        EXPECT_EQ(d.position(), f.position) << f.was;
        if (f.position) {
            EXPECT_NEAR(d.breite, 54.5, 1e-9) << f.was;
            EXPECT_NEAR(d.laenge, 8.26, 1e-9) << f.was;
        }
    }
}

TEST(Exif, ByteOrderRoutines)
{
    uint16_t w = 0x1234;
    project::swapword(w);
    EXPECT_EQ(w, 0x3412);
    uint32_t l = 0x11223344;
    project::swaplong(l);
    EXPECT_EQ(l, 0x44332211u);
    uint32_t p = 0x11223344;
    project::swapwordpair(p);
    EXPECT_EQ(p, 0x22114433u);
}

// The photos written by exiftool, with exiftool's own readings of them.
struct ExiftoolFoto {
    const char* datei;
    bool position;
    double lat, lon, richtung, alt;
    double zeit;
};

const ExiftoolFoto Fotos[] = {
    {"nord_ost_ii.jpg", true, 54.5, 8.26, 123.5, 12.5, platform::encodeDateTime(2021, 6, 30, 14, 5, 9)},
    {"sued_west_mm.jpg", true, -33.85675, -70.65, 271.25, -10, platform::encodeDateTime(2019, 1, 2, 3, 4, 5)},
    {"ohne_gps.jpg", false, 0, 0, 0, -10, platform::encodeDateTime(2020, 2, 29, 23, 59, 58)},
    // large XMP and Photoshop segments before the EXIF segment
    {"xmp_vor_exif.jpg", true, 43.7347, 7.4206, 45.5, -10, platform::encodeDateTime(2022, 8, 14, 10, 20, 30)},
};

TEST(Exif, PhotosWrittenByExiftool)
{
    for (const ExiftoolFoto& f : Fotos) {
        double lat = -1, lon = -1, alt = -1, richtung = -1, zeit = -1;
        const bool ok = readexif(testutil::fixture(QStringLiteral("exif/") + f.datei), lat, lon, alt, richtung, zeit);
        EXPECT_EQ(ok, f.position) << f.datei;
        EXPECT_NEAR(lat, f.lat, 1e-9) << f.datei;
        EXPECT_NEAR(lon, f.lon, 1e-9) << f.datei;
        EXPECT_NEAR(richtung, f.richtung, 1e-9) << f.datei;
        EXPECT_NEAR(alt, f.alt, 1e-9) << f.datei;
        EXPECT_DOUBLE_EQ(zeit, f.zeit) << f.datei;
    }
}

// When exiftool is installed, its numeric reading of the fixtures agrees
// with ours (catches a fixture that was changed without the table).
TEST(Exif, AgreesWithExiftool)
{
    const QString exiftool = QStandardPaths::findExecutable("exiftool");
    if (exiftool.isEmpty())
        GTEST_SKIP() << "exiftool not installed";
    for (const ExiftoolFoto& f : Fotos) {
        if (!f.position)
            continue;
        QProcess p;
        p.start(exiftool, {"-n", "-s3", "-GPSLatitude", "-GPSLongitude", "-GPSImgDirection",
                           testutil::fixture(QStringLiteral("exif/") + f.datei)});
        ASSERT_TRUE(p.waitForFinished(testutil::kProzessGrenze));
        const QStringList z = QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        ASSERT_EQ(z.size(), 3) << f.datei;
        double lat, lon, alt, richtung, zeit;
        readexif(testutil::fixture(QStringLiteral("exif/") + f.datei), lat, lon, alt, richtung, zeit);
        EXPECT_NEAR(lat, z[0].toDouble(), 1e-9) << f.datei;
        EXPECT_NEAR(lon, z[1].toDouble(), 1e-9) << f.datei;
        EXPECT_NEAR(richtung, z[2].toDouble(), 1e-9) << f.datei;
    }
}

TEST(Exif, MissingFileKeepsDefaults)
{
    double lat = 5, lon = 5, alt = 5, richtung = 5, zeit = 5;
    EXPECT_FALSE(readexif("/nonexistent/bild.jpg", lat, lon, alt, richtung, zeit));
    EXPECT_EQ(lat, 0);
    EXPECT_EQ(lon, 0);
    EXPECT_EQ(alt, -10);
    EXPECT_EQ(richtung, 0);
    EXPECT_EQ(zeit, 0);
}

} // namespace
