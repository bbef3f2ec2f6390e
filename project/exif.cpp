#include "project/exif.h"

#include "platform/datumzeit.h"
#include "platform/lagepruefung.h"
#include "platform/zahlen.h"
#include "project/importgpx.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstring>
#include <iterator>
#include <string_view>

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

// One directory entry: tag, type, count and the offset of its 4-byte value
// field.
struct Eintrag {
    uint16_t tag = 0, typ = 0;
    uint32_t anzahl = 0;
    quint64 feld = 0;
};

// The bytes of one value of each TIFF type (1 byte, 2 ASCII, 3 short,
// 4 long, 5 rational, 6 signed byte, 7 undefined, 8 signed short, 9 signed
// long, 10 signed rational, 11 float, 12 double, 13 IFD); 0 for a type that
// does not exist.
constexpr uint8_t Typgroesse[] = {0, 1, 1, 2, 4, 8, 1, 1, 2, 4, 8, 4, 8, 4};

// The TIFF structure of one EXIF segment. Offsets are relative to its header;
// every read is checked against the end of the segment. A value is read only
// as the type its entry declares and in the count it gives: an entry of
// another type or count gives no value, never one made of its bytes.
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
    Eintrag eintrag(quint64 ab) const { return {wort(ab), wort(ab + 2), lang(ab + 4), ab + 8}; }

    // Where an entry's values lie: in its value field when they fill at most
    // four bytes, else at the offset that field holds. False for a type that
    // does not exist or values that do not lie inside the segment.
    bool werte(const Eintrag& e, quint64& ab) const
    {
        if (e.typ >= std::size(Typgroesse) || Typgroesse[e.typ] == 0)
            return false;
        const quint64 laenge = quint64(Typgroesse[e.typ]) * e.anzahl;
        ab = laenge <= 4 ? e.feld : lang(e.feld);
        return hat(ab, laenge);
    }
    // One unsigned number (short, long or IFD offset), as a directory
    // pointer is written.
    bool zahl(const Eintrag& e, uint32_t& aus) const
    {
        quint64 ab = 0;
        if (e.anzahl != 1 || (e.typ != 3 && e.typ != 4 && e.typ != 13) || !werte(e, ab))
            return false;
        aus = e.typ == 3 ? wort(ab) : lang(ab);
        return true;
    }
    // Exactly n rationals (unsigned, or signed for type 10); false for any
    // other type or count and for a denominator of 0, which makes no number.
    bool rationale(const Eintrag& e, uint32_t n, double* aus) const
    {
        quint64 ab = 0;
        if ((e.typ != 5 && e.typ != 10) || e.anzahl != n || !werte(e, ab))
            return false;
        for (uint32_t i = 0; i < n; ++i) {
            const uint32_t z = lang(ab + 8 * i), nn = lang(ab + 8 * i + 4);
            if (nn == 0)
                return false;
            aus[i] = e.typ == 10 ? double(int32_t(z)) / double(int32_t(nn)) : double(z) / double(nn);
        }
        return true;
    }
    // An ASCII value up to its first zero byte, at most `hoechstens`
    // characters; empty for an entry of another type.
    QByteArray text(const Eintrag& e, uint32_t hoechstens) const
    {
        quint64 ab = 0;
        if (e.typ != 2 || !werte(e, ab))
            return {};
        QByteArray t(reinterpret_cast<const char*>(d_ + ab), qsizetype(std::min(e.anzahl, hoechstens)));
        const qsizetype null = t.indexOf('\0');
        if (null >= 0)
            t.truncate(null);
        return t;
    }

private:
    const uint8_t* d_;
    quint64 n_;
    bool mm_;
};

// The numbers of a coordinate written as text, found as exiftool finds them:
// each run of an optional sign, digits with at most one point, and an
// exponent with its sign ("52,00000,50,00000" holds 52, 0, 50 and 0;
// "52deg 30' 10.5\" N" 52, 30 and 10.5). A text with the word "inf" or
// "undef" holds none. At most `n` numbers are taken; the result is how many.
int zahlenImText(const QByteArray& t, double* aus, int n)
{
    const auto wortzeichen = [&t](qsizetype i) {
        if (i < 0 || i >= t.size())
            return false;
        const char c = t[i];
        return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
    };
    for (const char* wort : {"inf", "undef"}) {
        const qsizetype l = qsizetype(std::strlen(wort));
        for (qsizetype i = t.indexOf(wort); i >= 0; i = t.indexOf(wort, i + 1))
            if (!wortzeichen(i - 1) && !wortzeichen(i + l))
                return 0;
    }
    const auto ziffer = [&t](qsizetype i) { return i < t.size() && t[i] >= '0' && t[i] <= '9'; };
    int k = 0;
    for (qsizetype i = 0; i < t.size() && k < n;) {
        qsizetype j = i;
        if (t[j] == '+' || t[j] == '-')
            ++j;
        if (!ziffer(j) && !(j < t.size() && t[j] == '.' && ziffer(j + 1))) {
            ++i;
            continue;
        }
        while (ziffer(j))
            ++j;
        if (j < t.size() && t[j] == '.')
            for (++j; ziffer(j);)
                ++j;
        if (j + 1 < t.size() && (t[j] == 'e' || t[j] == 'E') && (t[j + 1] == '+' || t[j + 1] == '-') &&
            ziffer(j + 2))
            for (j += 2; ziffer(j);)
                ++j;
        aus[k++] = platform::val(std::string_view(t.constData() + i, size_t(j - i)));
        i = j;
    }
    return k;
}

// A latitude or longitude entry (GPS tags 2 and 4): three rationals, or
// text as some writers store it, read as exiftool reads it. Degrees,
// minutes and seconds must pass the shared check (each finite and not
// negative, minutes and seconds up to 60); an entry that holds none, or
// parts that fail, is no position.
void koordinate(const Tiff& t, const Eintrag& e, double& ziel, bool& gelesen)
{
    double r[3] = {0, 0, 0};
    bool zahlen = t.rationale(e, 3, r);
    if (!zahlen && e.typ == 2)
        zahlen = zahlenImText(t.text(e, e.anzahl), r, 3) > 0;
    if (!zahlen) {
        gelesen = false;
        return;
    }
    if (!platform::gradMinutenSekunden(r[0], r[1], r[2], ziel)) {
        ziel = r[0] + r[1] / 60.0 + r[2] / 3600.0;
        gelesen = false;
    }
}

enum class Verzeichnis { Ifd0, Exif, Gps };

void leseVerzeichnis(const Tiff& t, uint32_t ab, Verzeichnis v, TExifDaten& d, uint32_t& exifIfd, uint32_t& gpsIfd)
{
    if (!t.hat(ab, 2))
        return;
    const uint16_t anzahl = t.wort(ab);
    for (uint32_t i = 0; i < anzahl; ++i) {
        const quint64 ort = quint64(ab) + 2 + 12 * quint64(i);
        if (!t.hat(ort, 12))
            return; // the directory runs past the segment: the rest is not there
        const Eintrag e = t.eintrag(ort);
        double r[1];
        auto zeit = [&] {
            const double z = parsegpxzeit(t.text(e, 20));
            if (z != 0)
                d.zeit = z;
        };
        // a reference ("N", "S", "E", "W"): the first character of its
        // text, upper-cased; blank when the entry holds no text
        auto zeichen = [&] {
            const QByteArray s = t.text(e, 1);
            uint16_t c = s.isEmpty() ? uint16_t(' ') : uint16_t(uchar(s[0]));
            if (c >= 'a' && c <= 'z')
                c = uint16_t(c - 32);
            return c;
        };
        switch (v) {
        case Verzeichnis::Ifd0:
            if (e.tag == 306)
                zeit();
            else if (e.tag == 34665)
                t.zahl(e, exifIfd);
            else if (e.tag == 34853)
                t.zahl(e, gpsIfd);
            break;
        case Verzeichnis::Exif:
            if (e.tag == 36867)
                zeit();
            break;
        case Verzeichnis::Gps:
            switch (e.tag) {
            case 1: d.breiteRef = zeichen(); break;
            case 3: d.laengeRef = zeichen(); break;
            case 2: koordinate(t, e, d.breite, d.lageGelesen); break;
            case 4: koordinate(t, e, d.laenge, d.lageGelesen); break;
            case 6:
                if (t.rationale(e, 1, r))
                    d.hoehe = r[0];
                break;
            case 17:
                if (t.rationale(e, 1, r))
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
