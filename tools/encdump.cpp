// encdump: prints the records of a chart cache folder as text: the catalogue,
// then per cell its object groups, polylines, polygons and soundings.
//   encdump CACHEFOLDER [CELL] [--vertices]
#include "enc/encsaetze.h"
#include "platform/cp1252.h"
#include "platform/zahlen.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <cstring>
#include "tools/aufruf.h"

namespace {

// Set by --vertices. It adds the vertex lines of lines and areas; soundings list their points
// regardless.
bool ecken = false;

// Coordinates are stored as integers in units of 1e-7 degree and printed with seven decimals, so
// 545000000 gives 54.5000000.
QByteArray grad(int32_t v) { return platform::strFixed(v / 1e7, 0, 7); }

// `da` tells callers whether the file opened. On failure the result is empty, so an absent file
// can be told from an empty one.
QByteArray lies(const QString& pfad, bool* da)
{
    QFile f(pfad);
    *da = f.open(QIODevice::ReadOnly);
    return *da ? f.readAll() : QByteArray();
}

void katalog(const QString& ordner)
{
    bool da = false;
    // A missing catalogue still prints its heading, marked "(missing)" with 0 records.
    QByteArray d = lies(ordner + "Catalog.dat", &da);
    std::printf("Catalog.dat%s records=%lld\n", da ? "" : " (missing)", (long long)(d.size() / 256));
    // Only whole 256-byte records are read. A 600-byte file gives two records, and its last 88
    // bytes are skipped.
    for (qsizetype p = 0; p + 256 <= d.size(); p += 256) {
        TCatalogSatz c;
        std::memcpy(c.b.data(), d.constData() + p, 256);
        // Cell names are stored in Windows-1252 and converted to UTF-8 for the terminal.
        std::printf("CAT %s S=%s W=%s N=%s E=%s date=%d band=%d\n", platform::fromCp1252(c.name()).toUtf8().constData(),
                    grad(c.sued()).constData(), grad(c.west()).constData(), grad(c.nord()).constData(),
                    grad(c.ost()).constData(), c.kernelDatum(), c.band());
    }
}

void punkte(const QString& datei)
{
    bool da = false;
    QByteArray d = lies(datei, &da);
    // A cell without this file prints nothing for it.
    if (!da) return;
    std::printf("Punkte.dat records=%lld\n", (long long)(d.size() / 32));
    // Category of the objects that follow. A separator sets it to its code minus 30000 plus one,
    // so code 30002 gives 3.
    int block = 1;
    // Text and light records are gathered and printed indented under the next object line. Lines
    // gathered after the last object are never printed.
    QByteArray texte;
    for (qsizetype p = 0; p + 32 <= d.size(); p += 32) {
        TEncPunktSatz s;
        std::memcpy(s.b.data(), d.constData() + p, 32);
        const int32_t c = s.code();
        if (c == EncTrenner1 || c == EncTrenner2) {
            std::printf("SEPARATOR %d\n", c);
            block = c - 30000 + 1;
        } else if (c == EncObjektcode) {
            std::printf("OBJ class=%u cat=%d id=%d lat=%s lon=%s scale=%d b8=%u w6=%u b9=%u b10=%u i28=%d\n", s.klasse(),
                        block, s.satzId(), grad(s.breite()).constData(), grad(s.laenge()).constData(), s.massstab(),
                        s.byte8(), s.wort6(), s.byte9(), s.byte10(), s.int28());
            std::fputs(texte.constData(), stdout);
            texte.clear();
        } else if (c == EncLichtcode) {
            // Light values are read at fixed byte offsets: single bytes at 4, 5, 7 and 8, and
            // 16-bit values from offset 12 to 20.
            const char* b = s.b.data();
            texte += "  75 light catlit=" + QByteArray::number(uchar(b[4])) + "," + QByteArray::number(uchar(b[5])) +
                     " litchr=" + QByteArray::number(uchar(b[7])) + " litvis=" + QByteArray::number(uchar(b[8])) +
                     " height=" + QByteArray::number(platform::getU16(b + 12)) +
                     " orient=" + QByteArray::number(platform::getU16(b + 14)) +
                     " sectr=" + QByteArray::number(platform::getU16(b + 16)) + "," +
                     QByteArray::number(platform::getU16(b + 18)) +
                     " valnmr=" + QByteArray::number(platform::getU16(b + 20)) + "\n";
        } else {
            // Any other code is shown with its number and its text, converted from Windows-1252.
            texte += "  " + QByteArray::number(c) + " \"" + platform::fromCp1252(s.text()).toUtf8() + "\"\n";
        }
    }
}

void vektoren(const QString& datei, const char* art)
{
    bool da = false;
    QByteArray d = lies(datei, &da);
    if (!da) return;
    const bool lot = std::strcmp(art, "SOUNDG") == 0;
    std::printf("%s records=%lld\n", QFileInfo(datei).fileName().toUtf8().constData(), (long long)(d.size() / 16));
    int n = 0;
    // Zero-initialised, so an end record that comes before any header reports zeros.
    TEncVektorSatz kopf{};
    QByteArray punkte;
    for (qsizetype p = 0; p + 16 <= d.size(); p += 16) {
        TEncVektorSatz v = TEncVektorSatz::lesen(d.constData() + p);
        // A header starts a new group: the vertex count and the gathered vertex lines are reset.
        if (v.art == EncKopf) {
            kopf = v;
            n = 0;
            punkte.clear();
            if (lot) std::printf("SOUNDG id=%d scale=%d\n", v.b, v.c);
        } else if (v.art == EncEckpunkt) {
            ++n;
            // A sounding prints each point at once, with its depth scaled by 1e-4 to four
            // decimals: c = 123456 gives 12.3456.
            if (lot)
                std::printf("  %s %s %s\n", grad(v.a).constData(), grad(v.b).constData(),
                            platform::strFixed(v.c / 1e4, 0, 4).constData());
            else if (ecken)
                punkte += "  " + grad(v.a) + " " + grad(v.b) + "\n";
        } else if (v.art == EncEnde) {
            // The summary of a group uses the header's fields, the counted vertices and the end
            // record's own values. The vertex lines gathered for --vertices follow it.
            std::printf("%s class=%u value=%u flag=%u id=%d scale=%d vertices=%d end=%s,%s,%d\n%s", art, kopf.klasse(),
                        kopf.wert(), kopf.flag(), kopf.b, kopf.c, n, grad(v.a).constData(), grad(v.b).constData(), v.c,
                        punkte.constData());
        } else if (v.art >= EncTrennerBasis && v.art <= EncTrenner2) {
            std::printf("SEPARATOR %d\n", v.art);
        } else {
            std::printf("UNKNOWN kind=%d\n", v.art);
        }
    }
}

// Files are dumped in this fixed order. Any of them that is missing is skipped without a message.
void zelle(const QString& ordner)
{
    std::printf("CELL %s\n", QDir(ordner).dirName().toUtf8().constData());
    punkte(ordner + "Punkte.dat");
    vektoren(ordner + "Linien.dat", "LINE");
    for (const char* f : {"Flaechen.dat", "Flaechen1.dat", "Flaechen2.dat", "Flaechen3.dat"})
        vektoren(ordner + f, "AREA");
    vektoren(ordner + "Punkte3d.dat", "SOUNDG");
}

} // namespace

namespace {
const char* const kBenutzung = "usage: encdump CACHEFOLDER [CELL] [--vertices]\n"
                               "  prints the catalogue and the converted cells of a chart cache\n";
}

int main(int argc, char** argv)
{
    if (werkzeug::hilfeGefragt(argc, argv))
        return werkzeug::hilfe(kBenutzung);
    QCoreApplication app(argc, argv);
    QStringList a = app.arguments();
    // --vertices is removed before the arguments are counted, so it may stand anywhere.
    if (a.removeAll("--vertices") > 0) ecken = true;
    if (a.size() < 2 || a.size() > 3 || a[1].startsWith('-') || !QFileInfo(a[1]).isDir())
        return werkzeug::falscherAufruf(kBenutzung);
    // The trailing slash is needed because the file names are appended directly.
    const QString ordner = QDir(a[1]).absolutePath() + "/";
    katalog(ordner);
    if (a.size() == 3) {
        // The cell name is used as given. If no such folder exists, only the CELL line is printed.
        zelle(ordner + a[2] + "/");
    } else {
        // Without a CELL argument, every sub-folder, sorted by name, is dumped as a cell.
        for (const QString& z : QDir(ordner).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) zelle(ordner + z + "/");
    }
    // Once the cache folder exists, the status is 0 even when cell files are missing.
    return 0;
}
