/*
 * Writes numbers as locale-free text and forwards the Qt-string readers to the string_view
 * readers. strFixed does its own decimal rounding on the exact digits that std::to_chars gives,
 * while strInt, roundTrip, roundEven and truncZ each wrap a single standard call.
 */
#include "platform/zahlen.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace platform {

double val(const QString& text, int* code)
{
    return val(text.toLatin1(), code);
}

double toDouble(const QString& text, bool* ok)
{
    // Blanks around the text are trimmed first, so only the number itself has to read whole.
    return toDouble(std::string_view(text.trimmed().toLatin1().constData()), ok);
}

QByteArray strFixed(double x, int width, int decimals)
{
    QByteArray out;
    if (std::isnan(x)) {
        out = "Nan";
    } else if (std::isinf(x)) {
        out = x > 0 ? "+Inf" : "-Inf";
    } else {
        // Decimals are held to 0..60. With 40 guard digits and at most 309 integer digits in a
        // double, the text fits the 512-byte buffer.
        if (decimals < 0)
            decimals = 0;
        if (decimals > 60)
            decimals = 60;
        char buf[512];
        // Exact decimal digits well past the rounding position tell whether x
        // lies exactly on a half; then round away from zero, else nearest.
        auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed, decimals + 40);
        std::string exact(buf, r.ptr);
        bool neg = !exact.empty() && exact[0] == '-';
        if (neg)
            exact.erase(0, 1);
        size_t point = exact.find('.');
        std::string intPart = exact.substr(0, point);
        std::string frac = exact.substr(point + 1);
        std::string keep = intPart + frac.substr(0, size_t(decimals));
        std::string rest = frac.substr(size_t(decimals));
        bool roundUp = false;
        // Only the first discarded digit decides: 2.5 with 0 decimals keeps "2" with rest "5000…"
        // and becomes "3".
        if (!rest.empty() && rest[0] >= '5')
            roundUp = true; // a half or more (exact ties go away from zero)
        if (roundUp) {
            // The carry runs leftwards from the last kept digit: 9.96 with 1 decimal keeps "99",
            // turns it into "00" and gets a leading "1", giving "10.0".
            int k = int(keep.size()) - 1;
            while (k >= 0) {
                if (keep[size_t(k)] == '9') { keep[size_t(k)] = '0'; --k; }
                else { keep[size_t(k)]++; break; }
            }
            if (k < 0)
                keep.insert(keep.begin(), '1');
        }
        std::string ip = keep.substr(0, keep.size() - size_t(decimals));
        std::string fp = keep.substr(keep.size() - size_t(decimals));
        // strip leading zeros of the integer part
        size_t nz = ip.find_first_not_of('0');
        ip = (nz == std::string::npos) ? "0" : ip.substr(nz);
        // A value that rounds to zero loses its sign: -0.001 with 2 decimals gives "0.00", not
        // "-0.00".
        bool allZero = ip == "0" && fp.find_first_not_of('0') == std::string::npos;
        std::string s = (neg && !allZero ? "-" : "") + ip;
        if (decimals > 0)
            s += "." + fp;
        out = QByteArray::fromStdString(s);
    }
    // This only pads; a longer text is never cut to width.
    if (out.size() < width)
        out.prepend(QByteArray(width - out.size(), ' '));
    return out;
}

QByteArray strInt(long long i, int width)
{
    QByteArray out = QByteArray::number(i);
    if (out.size() < width)
        out.prepend(QByteArray(width - out.size(), ' '));
    return out;
}

QByteArray roundTrip(double x)
{
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, x);
    return QByteArray(buf, int(r.ptr - buf));
}

long long roundEven(double x)
{
    // std::nearbyint follows the current rounding mode, which by default sends halves to even: 2.5
    // gives 2, 3.5 gives 4.
    return static_cast<long long>(std::nearbyint(x));
}

long long truncZ(double x)
{
    return static_cast<long long>(std::trunc(x));
}

} // namespace platform
