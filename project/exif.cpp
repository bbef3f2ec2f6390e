#include "project/exif.h"

#include "platform/datumzeit.h"
#include "project/importgpx.h"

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
    return breite != 0 && laenge != 0 && breiteRef > 'M' && laengeRef > 'D';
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
                if (t.rationale(wert, 3, r))
                    d.breite = r[0] + r[1] / 60.0 + r[2] / 3600.0;
                break;
            case 4:
                if (t.rationale(wert, 3, r))
                    d.laenge = r[0] + r[1] / 60.0 + r[2] / 3600.0;
                break;
            case 6:
                if (t.rationale(wert, 1, r))
                    d.hoehe = r[0];
                break;
            case 17:
                if (t.rationale(wert, 1, r))
                    d.richtung = r[0];
                break;
            default: break;
            }
            break;
        }
    }
}

} // namespace

bool leseExif(const QByteArray& anfang, TExifDaten& d)
{
    const qsizetype n = anfang.size();
    if (n < 2 || uint8_t(anfang[0]) != 0xFF || uint8_t(anfang[1]) != 0xD8)
        return false;
    qsizetype seg = -1;
    for (qsizetype o = 2; o <= 1025 && o + 10 <= n; ++o) {
        if (uint8_t(anfang[o]) == 0xFF && uint8_t(anfang[o + 1]) == 0xE1 &&
            std::memcmp(anfang.constData() + o + 4, "Exif", 4) == 0) {
            seg = o;
            break;
        }
    }
    if (seg < 0)
        return false;
    // The segment's length counts its two length bytes: it ends at
    // seg + 2 + length. The TIFF block runs from seg + 10 to there.
    const qsizetype laenge = (uint8_t(anfang[seg + 2]) << 8) | uint8_t(anfang[seg + 3]);
    const qsizetype basis = seg + 10;
    const qsizetype ende = std::min<qsizetype>(seg + 2 + laenge, n);
    if (ende < basis + 8)
        return false;
    const char* p = anfang.constData() + basis;
    bool mm;
    if (p[0] == 'I' && p[1] == 'I')
        mm = false;
    else if (p[0] == 'M' && p[1] == 'M')
        mm = true;
    else
        return false;
    const Tiff t(p, ende - basis, mm);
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

} // namespace project

bool readexif(const QString& path, double& lat, double& lon, double& alt, double& direction, double& datetime)
{
    project::TExifDaten d;
    const QFileInfo fi(path);
    d.zeit = fi.exists() ? platform::fromQDateTime(fi.lastModified().toLocalTime()) : 0;
    QFile f(path);
    if (fi.isFile() && f.open(QIODevice::ReadOnly))
        project::leseExif(f.read(project::ExifLeselaenge), d);
    lat = d.breite;
    lon = d.laenge;
    alt = d.hoehe;
    direction = d.richtung;
    datetime = d.zeit;
    return d.position();
}
