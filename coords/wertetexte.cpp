/*
 * Formats integers, courses, speeds, distances, depths, durations and map scales as fixed-width
 * Windows-1252 texts, and decodes record texts into QString. Each formatter builds its text with
 * strInt or strFixed, turns leading blanks into zeros where the layout needs them, and cuts the
 * result with coords::kappe. The speed and distance formatters read the global Einheiten on every
 * call, and formatdistanz also reads DistanzSchwelle, so a change to either takes effect at the
 * next call. decodedattext walks its text byte by byte and tries, in order, the entity table,
 * two-byte UTF-8, skipped longer UTF-8, and Windows-1252.
 */
#include "coords/wertetexte.h"

#include "platform/cp1252.h"
#include "platform/zahlen.h"

#include <array>
#include <cmath>
#include <numbers>
#include <string_view>

using platform::roundEven;
using platform::strFixed;
using platform::strInt;

// It lies just under 1, so a distance in [0.999999, 1) takes the two-decimal branch and prints as
// 1.00 of the unit rather than in metres.
double DistanzSchwelle = 0.999999;

namespace {

constexpr char kGrad = '\xB0';      // degree sign in Windows-1252
// Also serves as kilometres per nautical mile in formatdistanz.
constexpr double kKmhProKnoten = 1.852;

// Blanks among the first `count` characters become '0'.
QByteArray nullenVorne(QByteArray s, int count)
{
    // The callers pass fewer positions than the field is wide, so the units digit stays as it is:
    // 0 in formatzahl4 gives "   0", then "0000".
    for (int i = 0; i < count && i < s.size(); ++i)
        if (s[i] == ' ')
            s[i] = '0';
    return s;
}

bool metrisch() { return Einheiten != 0; }

} // namespace

// Numbers longer than the capacity are cut from the right: 12345678 in formatzahl2 keeps
// "1234567".
QByteArray formatzahl2(int64_t n) { return coords::kappe(nullenVorne(strInt(n, 2), 1), 7); }
QByteArray formatzahl4(int64_t n) { return coords::kappe(nullenVorne(strInt(n, 4), 3), 7); }
QByteArray formatzahl6(int64_t n) { return coords::kappe(strInt(n, 6), 7); }
QByteArray formatzahl8(int64_t n) { return coords::kappe(strInt(n, 8), 15); }

QByteArray formatreal31(double x) { return coords::kappe(strFixed(x, 3, 1), 15); }
QByteArray formatreal97(double x) { return coords::kappe(strFixed(x, 9, 7), 15); }
QByteArray formatreal75(double x) { return coords::kappe(strFixed(x, 7, 5), 15); }

int getzeichenwert(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'W')
        return c - 'A' + 10;
    return -1;
}

namespace {
double kursGrad(double radians)
{
    // A single turn is added to negative angles, so -π/2 gives 270. Values of 2π and more are not
    // reduced, which is how 2π prints as 360.
    if (radians < 0)
        radians += 2 * std::numbers::pi;
    return radians * 180.0 / std::numbers::pi;
}
} // namespace

QByteArray formatkurs(double radians)
{
    // Width 3 with no decimals, with both leading blanks zeroed: 5.2 degrees gives "  5", then
    // "005°".
    return coords::kappe(nullenVorne(strFixed(kursGrad(radians), 3, 0), 2) + kGrad, 15);
}

QByteArray formatkurs1(double radians)
{
    // Width 5 with one decimal, and only the first two blanks zeroed: 5.3 gives "  5.3", then
    // "005.3°".
    return coords::kappe(nullenVorne(strFixed(kursGrad(radians), 5, 1), 2) + kGrad, 15);
}

QByteArray formatgeschw(double knots)
{
    if (!metrisch())
        return coords::kappe(strFixed(knots, 2, 0) + "kn", 15);
    // In metric units the knots are converted to km/h before rounding.
    return coords::kappe(strFixed(knots * kKmhProKnoten, 2, 0) + "kmh", 15);
}

QByteArray formatgeschw1(double knots)
{
    const double x = metrisch() ? knots * kKmhProKnoten : knots;
    // Above 99.99 the decimal is dropped so the number stays four characters wide: 123.4 gives "
    // 123".
    QByteArray s = x > 99.99 ? strFixed(x, 4, 0) : strFixed(x, 4, 1);
    return coords::kappe(s + (metrisch() ? "kmh" : "kn"), 15);
}

QByteArray formatdistanz(double nm)
{
    double x = nm;
    QByteArray einheit = "nm";
    double meterFaktor = 1852.0;
    if (metrisch()) {
        x = nm * kKmhProKnoten;
        einheit = "km";
        meterFaktor = 1000.0;
    }
    QByteArray s;
    // In nautical units, 0.5 nm is below the threshold and gives 0.5 * 1852 = 926 as "  926m". 1.5
    // gives "1.50nm", 12.34 gives "12.3nm" and 150 gives " 150nm". In metric units 1 nm becomes
    // 1.852 km and prints as "1.85km".
    if (x < DistanzSchwelle)
        s = strFixed(x * meterFaktor, 5, 0) + "m";
    else if (x < 10)
        s = strFixed(x, 4, 2) + einheit;
    else if (x < 100)
        s = strFixed(x, 4, 1) + einheit;
    else
        s = strFixed(x, 4, 0) + einheit;
    return coords::kappe(s, 15);
}

QByteArray formattiefe(double metres)
{
    // 99.95 would round to 100.0 and widen the field, so anything above 99.94 is written without a
    // decimal, e.g. 123.4 as " 123".
    QByteArray s = metres > 99.94 ? strFixed(metres, 4, 0) : strFixed(metres, 4, 1);
    return coords::kappe(s + "m", 15);
}

QByteArray formatwassertiefe(int32_t code)
{
    // Seen as unsigned, negative codes lie beyond 90000, so they fall to the last branch and print
    // as the signed number.
    const auto u = static_cast<uint32_t>(code);
    QByteArray s;
    // Codes are decimetres: 53 gives 5.3m, 1234 gives 123m, 65535 marks land, and codes above
    // 90000 print unscaled.
    if (u <= 999)
        s = strFixed(u / 10.0, 3, 1) + "m";
    else if (u <= 65534)
        s = strFixed(u / 10.0, 3, 0) + "m";
    else if (u == 65535)
        s = "Land";
    else if (u <= 90000)
        s = strFixed(u / 10.0, 3, 0) + "m";
    else
        s = strInt(code);
    return coords::kappe(s, 15);
}

QByteArray formatzeitdauer(double seconds)
{
    // Rounded to whole seconds first, with ties to even, then split: 3723 gives 01:02:03 s.
    const long long n = roundEven(seconds);
    const QByteArray s = formatzahl2(n / 3600) + ":" + formatzahl2((n / 60) % 60) + ":" +
                         formatzahl2(n % 60) + " s";
    return coords::kappe(s, 15);
}

QByteArray formatmasstab(double denominator)
{
    const QByteArray ziffern = strInt(roundEven(denominator));
    QByteArray s;
    const qsizetype len = ziffern.size();
    // Groups of three from the right: 5000 gives "5 000" and 30000000 gives "30 000 000". The test
    // uses the unrounded denominator, but the layout uses the rounded digits.
    if (denominator > 999999 && len >= 6)
        s = ziffern.left(len - 6) + " " + ziffern.mid(len - 6, 3) + " " + ziffern.right(3);
    else if (len >= 3)
        s = ziffern.left(len - 3) + " " + ziffern.right(3);
    else
        s = " " + ziffern; // fewer than three digits: the blank goes in front
    return coords::kappe("1:" + s, 15);
}

namespace {

// Each entry is matched against the bytes after '&', and the whole reference is replaced by the
// single character value.
struct DatEntity {
    std::string_view name; // the characters after '&'
    char value;
};

// The record texts know no &apos; (unlike the XML decoder).
constexpr std::array<DatEntity, 10> kDatEntities{{
    {"#34;", '"'}, {"#35;", '#'}, {"#36;", '$'}, {"#37;", '%'}, {"#38;", '&'},
    {"#39;", '\''}, {"quot;", '"'}, {"amp;", '&'}, {"lt;", '<'}, {"gt;", '>'},
}};

bool istFolgebyte(unsigned char b) { return b >= 0x80 && b <= 0xBF; }

// True when the `count` bytes after position i exist and are all continuation bytes.
bool folgebytes(std::string_view s, size_t i, size_t count)
{
    // True only when index i + count exists, so a sequence cut off by the 255-byte limit falls
    // back to Windows-1252 byte by byte.
    if (i + count >= s.size())
        return false;
    for (size_t k = 1; k <= count; ++k)
        if (!istFolgebyte(static_cast<unsigned char>(s[i + k])))
            return false;
    return true;
}

} // namespace

QString decodedattext(const QByteArray& text)
{
    // Only the first 255 bytes are read.
    const std::string_view s(text.constData(), size_t(std::min<qsizetype>(text.size(), 255)));
    QString out;
    out.reserve(qsizetype(s.size()));
    size_t i = 0;
    while (i < s.size()) {
        const auto b = static_cast<unsigned char>(s[i]);
        // Entity values are not scanned again: "&amp;lt;" gives the text "&lt;". An '&' that
        // starts no known entity is kept.
        if (b == '&') {
            const std::string_view rest = s.substr(i + 1);
            bool matched = false;
            for (const DatEntity& e : kDatEntities) {
                if (rest.substr(0, e.name.size()) == e.name) {
                    out.append(QChar(char16_t(e.value)));
                    i += 1 + e.name.size();
                    matched = true;
                    break;
                }
            }
            if (!matched) {
                out.append(QChar('&'));
                ++i;
            }
            continue;
        }
        // A lead byte counts as UTF-8 only with all its continuation bytes;
        // otherwise it is a Windows-1252 character like any other byte.
        if (b >= 0xC2 && b <= 0xDF && folgebytes(s, i, 1)) {
            const auto c = static_cast<unsigned char>(s[i + 1]);
            // c still carries its 0x80 marker bit, which equals the 2 * 64 that b - 0xC2 leaves
            // out of b & 0x1F: 0xC3 0xA9 gives 64 + 169 = 233, which is U+00E9.
            out.append(QChar(char16_t((b - 0xC2) * 64 + c)));
            i += 2;
            continue;
        }
        if (b >= 0xE0 && b <= 0xEF && folgebytes(s, i, 2)) {
            i += 3; // beyond U+07FF: not shown
            continue;
        }
        if (b >= 0xF0 && b <= 0xF4 && folgebytes(s, i, 3)) {
            i += 4;
            continue;
        }
        // Bytes 0x80..0xC1 and 0xF5..0xFF, and lead bytes that lack their continuation bytes, are
        // mapped one at a time from Windows-1252.
        out.append(QChar(platform::fromCp1252Char(b)));
        ++i;
    }
    return out;
}
