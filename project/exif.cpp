#include "project/exif.h"

#include "platform/datumzeit.h"
#include "platform/lagepruefung.h"
#include "project/importgpx.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <cstring>

namespace project {

void swapword(uint16_t& w) { w = uint16_t((w >> 8) | (w << 8)); }

void swaplong(uint32_t& l)
{
    l = (l >> 24) | ((l >> 8) & 0xff00u) | ((l << 8) & 0xff0000u) | (l << 24);
}

void swapwordpair(uint32_t& l)
{
    l = ((l >> 8) & 0x00ff00ffu) | ((l << 8) & 0xff00ff00u);
}

bool TExifDaten::position() const
{
    return lageGelesen && breite != 0 && laenge != 0 && breiteRef > 'M' && laengeRef > 'D' &&
           platform::lageMoeglich(breite, laenge);
}

namespace {

// The TIFF structure of one EXIF segment. Offsets are relative to its header;
// every read is checked against the end of the segment.
class Tiff {
public:
    Tiff(const char* d, qsizetype n, bool mm) : d_(reinterpret_cast<const uint8_t*>(d)), n_(quint64(n)), mm_(mm) {}

    bool hat(quint64 ab, quint64 laenge) const { return ab <= n_ && laenge <= n_ - ab; }

    // 16 and 32 bits in the file's order, read as the machine does
    // (little-endian) and converted like the byte-order routines do.
    uint16_t wort(quint64 ab) const
    {
        uint16_t w = uint16_t(d_[ab] | (d_[ab + 1] << 8));
        if (mm_)
            swapword(w);
        return w;
    }
    uint32_t lang(quint64 ab) const
    {
        uint32_t l = uint32_t(d_[ab]) | uint32_t(d_[ab + 1]) << 8 | uint32_t(d_[ab + 2]) << 16 |
                     uint32_t(d_[ab + 3]) << 24;
        if (mm_)
            swaplong(l);
        return l;
    }
    // The value field of a directory entry as the reader holds it after
    // converting the entry: short values of byte kinds stay as stored,
    // shorts are swapped in pairs, everything else as one 32-bit value.
    uint32_t wertfeld(quint64 ab, uint16_t typ, uint32_t anzahl) const
    {
        uint32_t l = uint32_t(d_[ab]) | uint32_t(d_[ab + 1]) << 8 | uint32_t(d_[ab + 2]) << 16 |
                     uint32_t(d_[ab + 3]) << 24;
        if (!mm_)
            return l;
        const bool bytes = typ == 0 || typ == 1 || typ == 2 || typ == 6 || typ == 7;
        if (bytes && anzahl < 5)
            return l;
        if ((typ == 3 || typ == 8) && anzahl < 3)
            swapwordpair(l);
        else
            swaplong(l);
        return l;
    }
    // n rationals (signed numerator and denominator, 0 counts as 1) at `ab`;
    // false when they do not lie inside the segment.
    bool rationale(quint64 ab, int n, double* aus) const
    {
        if (!hat(ab, quint64(8) * quint64(n)))
            return false;
        for (int i = 0; i < n; ++i) {
            const int32_t z = int32_t(lang(ab + 8 * i));
            int32_t nn = int32_t(lang(ab + 8 * i + 4));
            if (nn == 0)
                nn = 1;
            aus[i] = double(z) / double(nn);
        }
        return true;
    }
    QByteArray text(quint64 ab, qsizetype laenge) const
    {
        if (!hat(ab, quint64(laenge)))
            return {};
        return QByteArray(reinterpret_cast<const char*>(d_ + ab), laenge);
    }

private:
    const uint8_t* d_;
    quint64 n_;
    bool mm_;
};

enum class Verzeichnis { Ifd0, Exif, Gps };

void leseVerzeichnis(const Tiff& t, uint32_t ab, Verzeichnis v, TExifDaten& d, uint32_t& exifIfd, uint32_t& gpsIfd)
{
    if (!t.hat(ab, 2))
        return;
    const uint16_t anzahl = t.wort(ab);
    for (uint32_t i = 0; i < anzahl; ++i) {
        const quint64 e = quint64(ab) + 2 + 12 * quint64(i);
        if (!t.hat(e, 12))
            return; // the directory runs past the segment: the rest is not there
        const uint16_t tag = t.wort(e);
        const uint16_t typ = t.wort(e + 2);
        const uint32_t anzahlWerte = t.lang(e + 4);
        const uint32_t wert = t.wertfeld(e + 8, typ, anzahlWerte);
        double r[3];
        auto zeit = [&] {
            const double z = parsegpxzeit(t.text(wert, 20));
            if (z != 0)
                d.zeit = z;
        };
        auto zeichen = [&] {
            uint16_t c = uint16_t(wert & 0xffffu);
            if (c >= 'a' && c <= 'z')
                c = uint16_t(c - 32);
            return c;
        };
        switch (v) {
        case Verzeichnis::Ifd0:
            if (tag == 306)
                zeit();
            else if (tag == 34665)
                exifIfd = wert;
            else if (tag == 34853)
                gpsIfd = wert;
            break;
        case Verzeichnis::Exif:
            if (tag == 36867)
                zeit();
            break;
        case Verzeichnis::Gps:
            switch (tag) {
            case 1: d.breiteRef = zeichen(); break;
            case 3: d.laengeRef = zeichen(); break;
            case 2:
            case 4: {
                // degrees, minutes, seconds: minutes or seconds of 60 or
                // more, or a part below 0, is no position
                double& ziel = tag == 2 ? d.breite : d.laenge;
                if (t.rationale(wert, 3, r) && !platform::gradMinutenSekunden(r[0], r[1], r[2], ziel)) {
                    ziel = r[0] + r[1] / 60.0 + r[2] / 3600.0;
                    d.lageGelesen = false;
                }
                break;
            }
            case 6:
                if (t.rationale(wert, 1, r))
                    d.hoehe = r[0];
                break;
            case 17:
                if (t.rationale(wert, 1, r))
                    d.richtung = platform::kursMoeglich(r[0]) ? r[0] : 0;
                break;
            default: break;
            }
            break;
        }
    }
}

} // namespace

namespace {

// The file offset of the APP1 "Exif" segment, -1 when there is none. The
// segments are walked from the start of the file by their lengths, up to the
// start of the picture data or the end of the file, so an EXIF segment behind
// large XMP or Photoshop segments is found. A file whose segments cannot be
// walked is searched byte by byte at the offsets 2 to 1025.
qint64 exifSegment(QIODevice& f)
{
    const qint64 groesse = f.size();
    uint8_t k[10];
    auto lese = [&](qint64 ab, qint64 n) { return f.seek(ab) && f.read(reinterpret_cast<char*>(k), n) == n; };
    auto istExif = [&](qint64 ab) {
        return lese(ab, 10) && k[0] == 0xFF && k[1] == 0xE1 && std::memcmp(k + 4, "Exif", 4) == 0;
    };
    for (qint64 o = 2; o + 4 <= groesse && lese(o, 4) && k[0] == 0xFF;) {
        const uint8_t marke = k[1];
        if (marke == 0xFF) { // fill byte before a marker
            ++o;
            continue;
        }
        if (marke == 0x01 || (marke >= 0xD0 && marke <= 0xD7)) { // markers without a length
            o += 2;
            continue;
        }
        if (marke == 0xDA || marke == 0xD9 || marke == 0x00 || marke == 0xD8)
            break; // picture data, end, or no marker at all
        if (marke == 0xE1 && istExif(o))
            return o;
        const int laenge = (k[2] << 8) | k[3];
        if (laenge < 2)
            break;
        o += 2 + laenge;
    }
    const qint64 bis = std::min<qint64>(1025, groesse - 10);
    for (qint64 o = 2; o <= bis; ++o)
        if (istExif(o))
            return o;
    return -1;
}

} // namespace

bool leseExif(QIODevice& datei, TExifDaten& d)
{
    uint8_t start[2];
    if (!datei.seek(0) || datei.read(reinterpret_cast<char*>(start), 2) != 2 || start[0] != 0xFF || start[1] != 0xD8)
        return false;
    const qint64 seg = exifSegment(datei);
    if (seg < 0 || !datei.seek(seg))
        return false;
    // The segment's length counts its two length bytes: it ends at
    // seg + 2 + length. The TIFF block runs from seg + 10 to there.
    const QByteArray kopf = datei.read(10); // marker, length, "Exif" and two bytes
    if (kopf.size() < 10)
        return false;
    const qint64 laenge = (uint8_t(kopf[2]) << 8) | uint8_t(kopf[3]);
    const QByteArray block = datei.read(std::max<qint64>(laenge - 8, 0));
    if (block.size() < 8)
        return false;
    const char* p = block.constData();
    bool mm;
    if (p[0] == 'I' && p[1] == 'I')
        mm = false;
    else if (p[0] == 'M' && p[1] == 'M')
        mm = true;
    else
        return false;
    const Tiff t(p, block.size(), mm);
    uint32_t exifIfd = 0, gpsIfd = 0;
    leseVerzeichnis(t, t.lang(4), Verzeichnis::Ifd0, d, exifIfd, gpsIfd);
    uint32_t egal1 = 0, egal2 = 0; // pointers are taken from IFD0 only
    if (exifIfd > 0)
        leseVerzeichnis(t, exifIfd, Verzeichnis::Exif, d, egal1, egal2);
    if (gpsIfd > 0) {
        leseVerzeichnis(t, gpsIfd, Verzeichnis::Gps, d, egal1, egal2);
        if (d.breiteRef == 'S')
            d.breite = -d.breite;
        if (d.laengeRef == 'W')
            d.laenge = -d.laenge;
    }
    return true;
}

bool leseExif(const QByteArray& datei, TExifDaten& d)
{
    QByteArray kopie = datei; // shares the data; QBuffer wants a non-const array
    QBuffer b(&kopie);
    return b.open(QIODevice::ReadOnly) && leseExif(b, d);
}

} // namespace project

bool readexif(const QString& path, double& lat, double& lon, double& alt, double& direction, double& datetime)
{
    project::TExifDaten d;
    const QFileInfo fi(path);
    d.zeit = fi.exists() ? platform::fromQDateTime(fi.lastModified().toLocalTime()) : 0;
    QFile f(path);
    if (fi.isFile() && f.open(QIODevice::ReadOnly))
        project::leseExif(f, d);
    lat = d.breite;
    lon = d.laenge;
    alt = d.hoehe;
    direction = d.richtung;
    datetime = d.zeit;
    return d.position();
}
