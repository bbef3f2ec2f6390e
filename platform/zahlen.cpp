#include "platform/zahlen.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace platform {

namespace {
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Scans a number in Val's grammar; returns the end index (one past the last
// character taken) and whether a number was found.
size_t scanNumber(std::string_view s, size_t i, bool allowFraction, bool* found)
{
    *found = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        ++i;
    if (i < s.size() && s[i] == '$' && !allowFraction) // hex integers as the run-time reads them
        return i;
    size_t digits = 0;
    while (i < s.size() && isDigit(s[i])) { ++i; ++digits; }
    if (allowFraction && i < s.size() && s[i] == '.') {
        size_t j = i + 1;
        size_t frac = 0;
        while (j < s.size() && isDigit(s[j])) { ++j; ++frac; }
        if (digits + frac > 0) { i = j; digits += frac; }
    }
    if (digits == 0)
        return i;
    *found = true;
    if (allowFraction && i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-'))
            ++j;
        size_t ed = 0;
        while (j < s.size() && isDigit(s[j])) { ++j; ++ed; }
        if (ed > 0)
            i = j;
        else
            return i + 1; // "1e" -> error at the position after 'e'
    }
    return i;
}
} // namespace

double val(std::string_view s, int* code)
{
    size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t'))
        ++i;
    size_t start = i;
    bool found = false;
    size_t end = scanNumber(s, i, true, &found);
    double result = 0;
    if (found) {
        std::string t(s.substr(start, end - start));
        if (!t.empty() && t[0] == '+')
            t.erase(0, 1);
        auto r = std::from_chars(t.data(), t.data() + t.size(), result, std::chars_format::general);
        if (r.ec == std::errc::result_out_of_range) {
            // from_chars leaves the value untouched on overflow/underflow
            bool neg = !t.empty() && t[0] == '-';
            bool tiny = t.find_first_of("eE") != std::string::npos &&
                        t.find("e-") != std::string::npos;
            result = tiny ? 0.0 : (neg ? -HUGE_VAL : HUGE_VAL);
        } else if (r.ec != std::errc() || r.ptr != t.data() + t.size()) {
            found = false;
        }
    }
    int c = 0;
    if (!found)
        c = int(std::max(end, start) + 1);
    else if (end < s.size())
        c = int(end + 1);
    if (s.empty())
        c = 1; // the run-time reports position 1 for an empty text
    if (c != 0)
        result = 0;
    if (code)
        *code = c;
    return result;
}

double val(const QString& text, int* code)
{
    return val(text.toLatin1(), code);
}

int valInt(std::string_view s, int* code)
{
    size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t'))
        ++i;
    size_t start = i;
    bool found = false;
    size_t end = scanNumber(s, i, false, &found);
    long long v = 0;
    int c = 0;
    if (found) {
        std::string t(s.substr(start, end - start));
        if (!t.empty() && t[0] == '+')
            t.erase(0, 1);
        auto r = std::from_chars(t.data(), t.data() + t.size(), v);
        if (r.ec != std::errc() || v > std::numeric_limits<int>::max() ||
            v < std::numeric_limits<int>::min())
            c = int(end > start ? end : start + 1);
    } else {
        c = int(end + 1);
    }
    if (c == 0 && end < s.size())
        c = int(end + 1);
    if (s.empty())
        c = 1;
    if (c != 0)
        v = 0;
    if (code)
        *code = c;
    return int(v);
}

double valVorn(std::string_view s)
{
    while (!s.empty()) {
        int code = 0;
        const double v = val(s, &code);
        if (code == 0)
            return std::isfinite(v) ? v : 0;
        // keep what lies before the character not taken, and always less than
        // before: a blank before a letter reports the letter's place past the
        // blank, which would give the same text again
        const size_t bis = std::min(size_t(code > 1 ? code - 1 : 0), s.size() - 1);
        if (bis == 0)
            return 0;
        s = s.substr(0, bis);
    }
    return 0;
}

double toDouble(std::string_view text, bool* ok)
{
    int code = 0;
    double d = val(text, &code);
    if (ok)
        *ok = (code == 0);
    return d;
}

double toDouble(const QString& text, bool* ok)
{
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
        if (!rest.empty() && rest[0] >= '5')
            roundUp = true; // a half or more (exact ties go away from zero)
        if (roundUp) {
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
        bool allZero = ip == "0" && fp.find_first_not_of('0') == std::string::npos;
        std::string s = (neg && !allZero ? "-" : "") + ip;
        if (decimals > 0)
            s += "." + fp;
        out = QByteArray::fromStdString(s);
    }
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
    return static_cast<long long>(std::nearbyint(x));
}

long long truncZ(double x)
{
    return static_cast<long long>(std::trunc(x));
}

} // namespace platform
