// The number readers. They use nothing of Qt, so a program that only reads
// receiver data needs no Qt library for them.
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

} // namespace platform
