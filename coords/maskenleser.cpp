// Reading the position mask. Nothing here uses Qt's libraries, so the
// sentence parser, which reads every position through it, needs none.
#include "coords/geostring.h"

#include "platform/lagepruefung.h"
#include "platform/zahlen.h"

#include <algorithm>
#include <string_view>

namespace {
bool istZiffer(char c) { return c >= '0' && c <= '9'; }
} // namespace

double parsemaske(QByteArrayView text, bool* moeglich)
{
    // Read from a copy of the first 15 characters on the stack: the
    // sentence parser calls this twice for every fix.
    char t[15];
    const std::size_t n = std::size_t(std::min<qsizetype>(text.size(), 15));
    std::copy_n(text.data(), n, t);
    if (n >= 1 && t[0] != '1')
        t[0] = ' ';
    if (n >= 11 && !istZiffer(t[10]))
        t[10] = '0';
    const std::string_view s(t, n);
    int codeGrad = 1, codeMinuten = 1;
    const double grad = platform::val(s.substr(0, 3), &codeGrad);
    const double minuten = platform::val(n >= 4 ? s.substr(4, 7) : std::string_view(), &codeMinuten);
    const auto enthaelt = [&s](char c) { return s.find(c) != std::string_view::npos; };
    double wert = (codeGrad == 0 && codeMinuten == 0) ? grad + minuten / 60.0 : 0.0;
    if (moeglich) {
        double w = 0;
        *moeglich = codeGrad == 0 && codeMinuten == 0 && platform::gradMinutenSekunden(grad, minuten, 0, w);
    }
    if (wert > 91 && (enthaelt('N') || enthaelt('S')))
        wert = 91;
    if (wert > 181)
        wert = 181;
    if (enthaelt('S') || enthaelt('W'))
        wert = -wert;
    if (wert == 0)
        wert = 1e-10;
    return wert;
}
