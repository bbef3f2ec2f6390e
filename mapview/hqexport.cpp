/*
 * Renders the map into an offscreen picture at a chosen export size and writes it as BMP, JPEG or
 * GeoTIFF. exportiere switches the shared map state Karte to the export size and scale, draws with
 * zeichnekarte, picks a writer, and restores the state on every way out. The GeoTIFF path reads
 * the picture's corner positions from that same switched state. Each writer converts the picture
 * to 32-bit RGB, writes through a QSaveFile and returns an error text for the user, or an empty
 * text on success. One 256-colour palette serves both the 8-bit GeoTIFF colour map and
 * getpalettenindex.
 */
#include "mapview/hqexport.h"
#include "platform/ordner.h"

#include "mapview/kartenzustand.h"
#include "mapview/zeichnekarte.h"
#include "platform/bytecursor.h"
#include "platform/canvas.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <array>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <memory>
#include <new>
#include <vector>

#include <jpeglib.h>

using namespace platform;

namespace hqexport {

namespace {

// Resolution items: landscape width, height and added scale steps.
constexpr Groesse Aufloesungen[5] = {
    {1280, 960, 0}, {2000, 1500, 2}, {4000, 3000, 4}, {6000, 4500, 5}, {8000, 6000, 6},
};

QString anzeigeName(const QString& name)
{
    return QDir::toNativeSeparators(name);
}

QString oeffnenFehler(const QSaveFile& f, const QString& name)
{
    return QStringLiteral("Write Error\n%1: %2").arg(anzeigeName(name), f.errorString());
}

QString schreibFehler(const QSaveFile& f, const QString& name)
{
    return QStringLiteral("Die Datei %1 konnte nicht geschrieben werden: %2")
        .arg(anzeigeName(name), f.errorString());
}

// A short write counts as a failure; callers turn false into a message.
bool schreibe(QSaveFile& f, const char* daten, qint64 n)
{
    return f.write(daten, n) == n;
}

// The 6 × 6 × 6 cube, then the fixed colours 216..252 and black 253..255.
std::array<TColor, 256> bauePalette()
{
    std::array<TColor, 256> p{};
    // Green is the outer index, so entry g*36 + r*6 + b holds channels of step*51. For example,
    // index 96 (g=2, r=4, b=0) is red 204, green 102, blue 0.
    for (int g = 0; g < 6; ++g)
        for (int r = 0; r < 6; ++r)
            for (int b = 0; b < 6; ++b)
                p[size_t(g * 36 + r * 6 + b)] = rgbToTColor(r * 51, g * 51, b * 51);
    static constexpr int fest[37][3] = {
        {128, 0, 0},     {0, 128, 0},     {128, 128, 0},   {0, 0, 128},     {128, 0, 128},   {0, 128, 128},
        {192, 192, 192}, {128, 128, 128}, {0, 32, 0},      {48, 48, 0},     {8, 8, 8},       {24, 24, 24},
        {32, 32, 32},    {40, 40, 40},    {48, 48, 48},    {64, 64, 64},    {128, 192, 128}, {255, 255, 192},
        {64, 128, 255},  {96, 160, 255},  {128, 192, 255}, {160, 224, 255}, {192, 255, 255}, {224, 255, 255},
        {180, 180, 100}, {160, 160, 160}, {210, 190, 140}, {255, 220, 120}, {255, 180, 80},  {255, 140, 40},
        {255, 100, 0},   {255, 60, 0},    {255, 255, 200}, {255, 128, 128}, {255, 128, 0},   {128, 64, 0},
        {8, 0, 0},
    };
    for (int i = 0; i < 37; ++i)
        p[size_t(216 + i)] = rgbToTColor(fest[i][0], fest[i][1], fest[i][2]);
    // Entries 253..255 stay black and are never returned by getpalettenindex, whose search stops
    // at 252.
    for (int i = 253; i < 256; ++i)
        p[size_t(i)] = rgbToTColor(0, 0, 0);
    return p;
}

const std::array<TColor, 256>& paletteTabelle()
{
    // Built once on first use, then shared by the colour map and the index lookup.
    static const std::array<TColor, 256> p = bauePalette();
    return p;
}

// --- JPEG over libjpeg -------------------------------------------------------

struct JpegZiel {
    // pub must stay the first member: the library passes back ci->dest as a jpeg_destination_mgr
    // pointer, and the callbacks cast it to JpegZiel.
    jpeg_destination_mgr pub;
    QSaveFile* datei;
    bool fehler;
    JOCTET puffer[65536];
};

void jpegStart(j_compress_ptr ci)
{
    auto* z = reinterpret_cast<JpegZiel*>(ci->dest);
    z->pub.next_output_byte = z->puffer;
    z->pub.free_in_buffer = sizeof(z->puffer);
}

// The library calls this whenever the 64 KiB buffer is full, and it writes the whole buffer. After
// the first failed write it only remembers the error and discards further output; returning TRUE
// lets compression run to its end, and schreibeJpeg checks fehler afterwards.
boolean jpegVoll(j_compress_ptr ci)
{
    auto* z = reinterpret_cast<JpegZiel*>(ci->dest);
    if (!z->fehler && !schreibe(*z->datei, reinterpret_cast<const char*>(z->puffer), qint64(sizeof(z->puffer))))
        z->fehler = true;
    z->pub.next_output_byte = z->puffer;
    z->pub.free_in_buffer = sizeof(z->puffer);
    return TRUE;
}

// Writes the partly filled rest; for example, 1,000 bytes go out when 64,536 are still free.
void jpegEnde(j_compress_ptr ci)
{
    auto* z = reinterpret_cast<JpegZiel*>(ci->dest);
    const qint64 n = qint64(sizeof(z->puffer) - z->pub.free_in_buffer);
    if (!z->fehler && n > 0 && !schreibe(*z->datei, reinterpret_cast<const char*>(z->puffer), n))
        z->fehler = true;
}

// pub comes first for the same cast as in JpegZiel; sprung is the target that jpegAbbruch jumps
// to.
struct JpegFehler {
    jpeg_error_mgr pub;
    std::jmp_buf sprung;
    char text[JMSG_LENGTH_MAX];
};

// Replaces the library's default exit, since error_exit must not return. It formats the message
// into text, then jumps back to the setjmp in jpegKodiere.
void jpegAbbruch(j_common_ptr ci)
{
    auto* f = reinterpret_cast<JpegFehler*>(ci->err);
    (*ci->err->format_message)(ci, f->text);
    std::longjmp(f->sprung, 1);
}

// Warnings and trace messages are dropped.
void jpegMeldung(j_common_ptr) {}

// Only plain data lives in this frame, so the jump back from the library's
// error exit skips no destructor.
bool jpegKodiere(jpeg_compress_struct* ci, JpegFehler* fehler, JpegZiel* ziel, const QImage* bild,
                 JSAMPLE* zeile, int qualitaet)
{
    ci->err = jpeg_std_error(&fehler->pub);
    fehler->pub.error_exit = jpegAbbruch;
    fehler->pub.output_message = jpegMeldung;
    fehler->text[0] = 0;
    // setjmp comes before jpeg_create_compress, so any library error, including one during
    // creation, lands here. The structure is then destroyed, and fehler->text keeps the message.
    if (setjmp(fehler->sprung)) {
        jpeg_destroy_compress(ci);
        return false;
    }
    jpeg_create_compress(ci);
    ziel->pub.init_destination = jpegStart;
    ziel->pub.empty_output_buffer = jpegVoll;
    ziel->pub.term_destination = jpegEnde;
    ci->dest = &ziel->pub;
    ci->image_width = JDIMENSION(bild->width());
    ci->image_height = JDIMENSION(bild->height());
    ci->input_components = 3;
    ci->in_color_space = JCS_RGB;
    jpeg_set_defaults(ci);
    jpeg_set_quality(ci, qualitaet, TRUE);
    jpeg_start_compress(ci, TRUE);
    const int w = bild->width();
    // Each row is turned from Qt's 0xAARRGGBB pixels into packed R, G, B bytes in the single row
    // buffer that is reused for every line.
    while (ci->next_scanline < ci->image_height) {
        const auto* q = reinterpret_cast<const QRgb*>(bild->constScanLine(int(ci->next_scanline)));
        for (int x = 0; x < w; ++x) {
            zeile[3 * x] = JSAMPLE(qRed(q[x]));
            zeile[3 * x + 1] = JSAMPLE(qGreen(q[x]));
            zeile[3 * x + 2] = JSAMPLE(qBlue(q[x]));
        }
        JSAMPROW zeilen[1] = {zeile};
        jpeg_write_scanlines(ci, zeilen, 1);
    }
    jpeg_finish_compress(ci);
    jpeg_destroy_compress(ci);
    return true;
}

QImage alsRgb32(const QImage& bild)
{
    // All writers read pixels as QRgb words, which holds only for this format. A picture already
    // in this format is returned as is.
    return bild.format() == QImage::Format_RGB32 ? bild : bild.convertToFormat(QImage::Format_RGB32);
}

} // namespace

int exportmodus(int aufloesung, bool hoch)
{
    // The resolution 0..4 is doubled, 2 is added, plus 1 for portrait: resolution 2 upright gives
    // 7, and the whole range is 2..11.
    return std::clamp(aufloesung, 0, 4) * 2 + 2 + (hoch ? 1 : 0);
}

Groesse groesse(int modus)
{
    if (modus < 2 || modus > 11)
        return {};
    // Mode 7 picks item (7-2)/2 = 2, which is {4000, 3000, 4}, and as an odd mode swaps it to 3000
    // × 4000. Modes outside 2..11 give an empty size, which exportiere reports.
    Groesse g = Aufloesungen[(modus - 2) / 2];
    if (modus % 2 == 1)
        std::swap(g.breite, g.hoehe);
    return g;
}

QString endung(Format f)
{
    switch (f) {
    case Format::Bitmap:
        return QStringLiteral(".bmp");
    case Format::Jpeg:
        return QStringLiteral(".jpg");
    default:
        return QStringLiteral(".tif");
    }
}

QString mitEndung(const QString& name, Format f)
{
    // Only the last path component carries an extension.
    const qsizetype schnitt = std::max(name.lastIndexOf('/'), name.lastIndexOf('\\'));
    // A dot before the last separator belongs to a folder: C:\k.v2\bild becomes C:\k.v2\bild.jpg,
    // while a/b.png becomes a/b.jpg.
    const qsizetype punkt = name.lastIndexOf('.');
    const QString stamm = punkt > schnitt ? name.left(punkt) : name;
    return stamm + endung(f);
}

Ecken ecken(int breite, int hoehe)
{
    Ecken e;
    // The south-west corner comes from the bottom-left pixel and the north-east from the top-right
    // one, through pixeltogeo and therefore through whatever map state is current at the call.
    pixeltogeo(0, hoehe - 1, e.latS, e.lonW);
    pixeltogeo(breite - 1, 0, e.latN, e.lonE);
    return e;
}

const TColor* palette()
{
    return paletteTabelle().data();
}

QString schreibeBmp(const QImage& quelle, const QString& name)
{
    const QImage bild = alsRgb32(quelle);
    const int w = bild.width(), h = bild.height();
    if (bild.isNull() || w <= 0 || h <= 0)
        return QStringLiteral("Kein Bild zum Speichern.");
    // Rows are padded to four bytes: a width of 1281 gives 3843 bytes, padded to 3844.
    const qint64 zeile = (qint64(w) * 3 + 3) / 4 * 4;
    const qint64 daten = zeile * h;
    const qint64 groesse = 54 + daten;
    // Keeps the whole file size within the signed 32-bit range of the header's size field.
    if (groesse > 0x7FFFFFFF)
        return QStringLiteral("Das Bild ist zu groß für eine Bitmap-Datei.");

    char kopf[54] = {};
    kopf[0] = 'B';
    kopf[1] = 'M';
    platform::putU32(kopf + 2, uint32_t(groesse));
    platform::putU32(kopf + 10, 54);
    platform::putU32(kopf + 14, 40);
    platform::putI32(kopf + 18, w);
    platform::putI32(kopf + 22, h); // positive: rows bottom-up
    platform::putU16(kopf + 26, 1);
    platform::putU16(kopf + 28, 24);
    platform::putU32(kopf + 30, 0); // no compression
    platform::putU32(kopf + 34, uint32_t(daten));

    QSaveFile f(name);
    // On any early return, the uncommitted QSaveFile is discarded, so an existing file of that
    // name stays as it was.
    if (!f.open(QIODevice::WriteOnly))
        return oeffnenFehler(f, name);
    if (!schreibe(f, kopf, sizeof(kopf)))
        return schreibFehler(f, name);
    std::vector<char> puffer(size_t(zeile), 0);
    // Rows go out last first to match the positive height in the header, and each pixel is written
    // as blue, green, red.
    for (int y = h - 1; y >= 0; --y) {
        const auto* q = reinterpret_cast<const QRgb*>(bild.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            puffer[size_t(3 * x)] = char(qBlue(q[x]));
            puffer[size_t(3 * x + 1)] = char(qGreen(q[x]));
            puffer[size_t(3 * x + 2)] = char(qRed(q[x]));
        }
        if (!schreibe(f, puffer.data(), zeile))
            return schreibFehler(f, name);
    }
    if (!platform::festschreiben(f))
        return schreibFehler(f, name);
    return {};
}

QString schreibeJpeg(const QImage& quelle, const QString& name, int qualitaet)
{
    const QImage bild = alsRgb32(quelle);
    if (bild.isNull() || bild.width() <= 0 || bild.height() <= 0)
        return QStringLiteral("Kein Bild zum Speichern.");
    if (bild.width() > JPEG_MAX_DIMENSION || bild.height() > JPEG_MAX_DIMENSION)
        return QStringLiteral("Das Bild ist zu groß für eine JPEG-Datei.");
    QSaveFile f(name);
    if (!f.open(QIODevice::WriteOnly))
        return oeffnenFehler(f, name);

    // Held on the heap because of its 64 KiB buffer; fehler and ci are zeroed so that all their
    // fields start defined.
    auto ziel = std::make_unique<JpegZiel>();
    ziel->datei = &f;
    ziel->fehler = false;
    JpegFehler fehler{};
    jpeg_compress_struct ci{};
    std::vector<JSAMPLE> zeile(size_t(bild.width()) * 3);
    if (!jpegKodiere(&ci, &fehler, ziel.get(), &bild, zeile.data(), std::clamp(qualitaet, 1, 100))) {
        // Drops the partly written file so the target stays untouched; the message is the
        // library's formatted text.
        f.cancelWriting();
        return QStringLiteral("Die Datei %1 konnte nicht geschrieben werden: %2")
            .arg(anzeigeName(name), QString::fromLocal8Bit(fehler.text));
    }
    if (ziel->fehler || !platform::festschreiben(f))
        return schreibFehler(f, name);
    return {};
}

QString schreibeGeotiff(const QImage& quelle, const QString& name, bool bit24, const Ecken& e)
{
    const QImage bild = alsRgb32(quelle);
    const int w = bild.width(), h = bild.height();
    if (bild.isNull() || w <= 0 || h <= 0)
        return QStringLiteral("Kein Bild zum Speichern.");
    // Strip byte counts are written as 16-bit values, so one row may hold at most 65535 bytes.
    // This means 24-bit pictures wider than 21845 pixels are refused.
    if (w > 0xFFFF || h > 0xFFFF || (bit24 && w * 3 > 0xFFFF))
        return QStringLiteral("Das Bild ist zu groß für eine GeoTIFF-Datei.");

    // Layout: header, pixel rows, strip tables, resolutions, colour map or
    // bits per sample, directory, tie points, geo keys.
    const uint32_t B = uint32_t(bit24 ? 3 * w : w);
    // S is where the tables start, right after the 8-byte header and the pixel rows. For a 24-bit
    // 1280 × 960 picture, B = 3840 and S = 3,686,408.
    const uint64_t S64 = 8 + uint64_t(h) * B;
    // The sum uses the larger colour-map size, so every offset of the tail fits in 32 bits before
    // the narrowing casts below.
    if (S64 + 6ull * uint64_t(h) + 16 + 1536 + 174 + 192 + 32 > 0xFFFFFFFFull)
        return QStringLiteral("Das Bild ist zu groß für eine GeoTIFF-Datei.");
    const uint32_t S = uint32_t(S64);
    const uint32_t H = uint32_t(h);
    // X follows the strip offsets (4 bytes per row) and byte counts (2 per row). D follows the two
    // 8-byte resolutions and then either three bits-per-sample values (6 bytes) or the colour map
    // of three 256-entry 16-bit channels (1536 bytes).
    const uint32_t X = S + 6 * H;
    const uint32_t D = X + 16 + (bit24 ? 6 : 1536);

    // ende holds everything from S to the end of the geo keys, and at() turns a file offset into a
    // pointer into it.
    QByteArray ende(int(D - S + 174 + 192 + 32), 0);
    char* p = ende.data();
    auto at = [&](uint32_t offset) { return p + (offset - S); };
    for (uint32_t y = 0; y < H; ++y) {
        // Each strip is one pixel row, starting at 8 + y * B.
        platform::putU32(at(S + 4 * y), 8 + y * B);
        platform::putU16(at(S + 4 * H + 2 * y), uint16_t(B));
    }
    platform::putU32(at(X), 100);
    platform::putU32(at(X + 4), 1);
    platform::putU32(at(X + 8), 100);
    platform::putU32(at(X + 12), 1);
    const auto& pal = paletteTabelle();
    if (bit24) {
        for (int i = 0; i < 3; ++i)
            platform::putU16(at(X + 16 + 2 * uint32_t(i)), 8);
    } else {
        for (uint32_t i = 0; i < 256; ++i) {
            // Eight-bit channels scale to sixteen bits by a factor of 257, so 255 becomes 65535.
            platform::putU16(at(X + 16 + 2 * i), uint16_t(tcolorRed(pal[i]) * 257));
            platform::putU16(at(X + 16 + 512 + 2 * i), uint16_t(tcolorGreen(pal[i]) * 257));
            platform::putU16(at(X + 16 + 1024 + 2 * i), uint16_t(tcolorBlue(pal[i]) * 257));
        }
    }
    struct Eintrag {
        uint16_t tag, typ;
        uint32_t anzahl, wert;
    };
    // Directory entries must be in ascending tag order, so the conditional ones are pushed at
    // their place in that order.
    std::vector<Eintrag> eintraege = {
        {256, 4, 1, uint32_t(w)},
        {257, 4, 1, H},
        {258, 3, bit24 ? 3u : 1u, bit24 ? X + 16 : 8u},
        {259, 3, 1, 1},
        {262, 3, 1, bit24 ? 2u : 3u},
        {273, 4, H, S},
    };
    if (bit24)
        eintraege.push_back({277, 3, 1, 3});
    eintraege.push_back({278, 4, 1, 1});
    eintraege.push_back({279, 3, H, S + 4 * H});
    eintraege.push_back({282, 5, 1, X});
    eintraege.push_back({283, 5, 1, X + 8});
    eintraege.push_back({296, 3, 1, 1});
    if (!bit24)
        eintraege.push_back({320, 3, 768, X + 16});
    eintraege.push_back({33922, 12, 24, D + 174});
    eintraege.push_back({34735, 3, 16, D + 366});
    platform::putU16(at(D), uint16_t(eintraege.size()));
    for (size_t i = 0; i < eintraege.size(); ++i) {
        char* q = at(D + 2 + 12 * uint32_t(i));
        const Eintrag& en = eintraege[i];
        platform::putU16(q, en.tag);
        platform::putU16(q + 2, en.typ);
        platform::putU32(q + 4, en.anzahl);
        // A single SHORT stands in the low two bytes of the value field.
        if (en.typ == 3 && en.anzahl == 1)
            platform::putU16(q + 8, uint16_t(en.wert));
        else
            platform::putU32(q + 8, en.wert);
    }
    // Both layouts give 14 entries, so the zero next-directory offset lands at D + 170. The tie
    // points follow right after it at D + 174, and their 192 bytes lead up to the keys at D + 366.
    platform::putU32(at(D + 2 + 12 * 14), 0);
    // Four points tie the pixel centres of the picture's corners to the positions taken from
    // ecken.
    const double tie[24] = {
        0.5,     0.5,     0, e.lonW, e.latN, 0, //
        0.5,     h - 0.5, 0, e.lonW, e.latS, 0, //
        w - 0.5, h - 0.5, 0, e.lonE, e.latS, 0, //
        w - 0.5, 0.5,     0, e.lonE, e.latN, 0,
    };
    for (uint32_t i = 0; i < 24; ++i)
        platform::putF64(at(D + 174 + 8 * i), tie[i]);
    const uint16_t schluessel[16] = {1, 1, 2, 3, 1024, 0, 1, 2, 1025, 0, 1, 1, 2048, 0, 1, 4326};
    for (uint32_t i = 0; i < 16; ++i)
        platform::putU16(at(D + 366 + 2 * i), schluessel[i]);

    char kopf[8] = {'I', 'I', 0, 0, 0, 0, 0, 0};
    platform::putU16(kopf + 2, 42);
    platform::putU32(kopf + 4, D);

    QSaveFile f(name);
    if (!f.open(QIODevice::WriteOnly))
        return oeffnenFehler(f, name);
    if (!schreibe(f, kopf, 8))
        return schreibFehler(f, name);
    std::vector<char> zeile(B);
    for (int y = 0; y < h; ++y) {
        const auto* q = reinterpret_cast<const QRgb*>(bild.constScanLine(y));
        if (bit24) {
            for (int x = 0; x < w; ++x) {
                zeile[size_t(3 * x)] = char(qRed(q[x]));
                zeile[size_t(3 * x + 1)] = char(qGreen(q[x]));
                zeile[size_t(3 * x + 2)] = char(qBlue(q[x]));
            }
        } else {
            // Each pixel becomes its palette index, one byte per pixel.
            for (int x = 0; x < w; ++x)
                zeile[size_t(x)] = char(getpalettenindex(fromQRgb(q[x])));
        }
        if (!schreibe(f, zeile.data(), B))
            return schreibFehler(f, name);
    }
    // The tables and the directory follow the rows, at the offsets computed above.
    if (!schreibe(f, ende.constData(), ende.size()) || !platform::festschreiben(f))
        return schreibFehler(f, name);
    return {};
}

QString exportiere(int modus, Format format, const QString& name)
{
    const Groesse g = groesse(modus);
    if (g.breite <= 0)
        return QStringLiteral("Unbekannte Auflösung.");

    // The dialog leaves the screen before the map state changes: no screen
    // redraw may run while the state describes the export picture.
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();

    // Everything the redraw changes in the map state (size, centre pixel,
    // scale step, projection factors, rotation) and the graticule arguments
    // come back as they were, also when drawing or saving fails.
    struct Wiederherstellen {
        TKartenZustand karte = Karte;
        double gradschritt = Gradschritt;
        double breitengrenze = Breitengrenze;
        ~Wiederherstellen()
        {
            Karte = karte;
            Gradschritt = gradschritt;
            Breitengrenze = breitengrenze;
            mapview::endeSanduhr();
        }
    } zurueck;

    mapview::zeigeSanduhr();
    Karte.Exportmodus = modus;
    Karte.KartenXMax = g.breite;
    Karte.KartenYMax = g.hoehe;
    // Bigger pictures get a finer scale step: the 4000 × 3000 item adds 4 steps, clamped to
    // MasstabAnzahl - 1.
    Karte.Masstab = std::min(Karte.Masstab + g.stufen, MasstabAnzahl - 1);
    Karte.KartenMitteX = g.breite / 2;
    Karte.KartenMitteY = g.hoehe / 2;

    QImage bild;
    // A failed allocation may show up as a null picture or as bad_alloc, and both lead to the same
    // message. The destructor of zurueck undoes the state changes made above.
    try {
        bild = QImage(g.breite, g.hoehe, QImage::Format_RGB32);
    } catch (const std::bad_alloc&) {
        bild = QImage();
    }
    if (bild.isNull())
        return QStringLiteral("Nicht genug Speicher für ein Bild von %1 × %2 Pixeln.").arg(g.breite).arg(g.hoehe);

    try {
        platform::Canvas c(bild);
        c.pen().color = clBlack;
        c.brush().color = clWhite;
        c.brush().style = platform::BrushStyle::Solid;
        c.rectangle(0, 0, g.breite, g.hoehe);
        // The background rectangle used the full size, while the drawing sees the last pixel
        // index, for example 1279 × 959 for the smallest item.
        Karte.KartenXMax = g.breite - 1;
        Karte.KartenYMax = g.hoehe - 1;
        zeichnekarte(c);
        mapview::zeigeSanduhr();

        switch (format) {
        case Format::Bitmap:
            return schreibeBmp(bild, name);
        case Format::Jpeg:
            return schreibeJpeg(bild, name, 90);
        case Format::Geotiff8:
            // The GeoTIFF writers run while Karte still describes the export picture, so ecken
            // gets the corners of that picture; zurueck restores the state only after the return
            // value has been built.
            return speicheregeotiff(c, name, false);
        case Format::Geotiff24:
            return speicheregeotiff(c, name, true);
        }
    } catch (const std::bad_alloc&) {
        return QStringLiteral("Nicht genug Speicher für ein Bild von %1 × %2 Pixeln.").arg(g.breite).arg(g.hoehe);
    }
    // Reached only for a format value outside the four cases.
    return QStringLiteral("Unbekanntes Format.");
}

} // namespace hqexport

uint8_t getpalettenindex(TColor farbe)
{
    const int r = tcolorRed(farbe), g = tcolorGreen(farbe), b = tcolorBlue(farbe);
    const auto& pal = hqexport::palette();
    // An exact match with a fixed colour wins, searched from 252 downward so the highest matching
    // index is taken. Otherwise each channel is rounded to its cube step: red 200, green 100, blue
    // 0 gives steps 4, 2 and 0, and index 2*36 + 4*6 = 96.
    for (int i = 252; i >= 216; --i)
        if (tcolorRed(pal[i]) == r && tcolorGreen(pal[i]) == g && tcolorBlue(pal[i]) == b)
            return uint8_t(i);
    const auto stufe = [](int v) { return int(std::lround(v / 51.0)); };
    return uint8_t(stufe(g) * 36 + stufe(r) * 6 + stufe(b));
}

QString speicheregeotiff(Leinwand& leinwand, const QString& name, bool bit24)
{
    const QImage& bild = leinwand.image();
    mapview::zeigeSanduhr();
    const QString fehler =
        hqexport::schreibeGeotiff(bild, name, bit24, hqexport::ecken(bild.width(), bild.height()));
    mapview::endeSanduhr();
    return fehler;
}
