#pragma once
// Locale-free numbers. Qt sets the C library locale from the environment, so
// printf/strtod/std::stod would use a decimal comma under de_DE: never use them
// for data. Everything here uses std::from_chars / std::to_chars.
#include <QByteArray>
#include <QString>
#include <string_view>

namespace platform {

// The run-time's decimal reader (Pascal "Val"): leading blanks skipped, an
// optional sign, digits, an optional point with digits, an optional exponent;
// it stops at the first other character. `code` is 0 when the whole text was
// read, else the 1-based position of the first character that was not taken
// (and the result is 0), as the run-time reports it.
double val(std::string_view text, int* code = nullptr);
inline double val(const QByteArray& text, int* code = nullptr)
{
    return val(std::string_view(text.constData(), size_t(text.size())), code);
}
double val(const QString& text, int* code = nullptr);

// Integer reader with the same rules (Val on an integer variable). Values
// outside the int32 range give a non-zero code.
int valInt(std::string_view text, int* code = nullptr);
inline int valInt(const QByteArray& text, int* code = nullptr)
{
    return valInt(std::string_view(text.constData(), size_t(text.size())), code);
}

// The longest leading number of `text` (blanks skipped): the text is cut
// before the first character val() did not take until what is left reads.
// 0 when there is none or when the number is not finite. Every step makes the
// text shorter, so it ends on any input.
double valVorn(std::string_view text);
inline double valVorn(const QByteArray& text)
{
    return valVorn(std::string_view(text.constData(), size_t(text.size())));
}

// Like val() but only succeeds when the whole text is a number; `ok` tells.
double toDouble(std::string_view text, bool* ok);
double toDouble(const QString& text, bool* ok);

// Fixed-decimal text, the run-time's Str(x:width:decimals): `decimals` digits
// after the point, padded on the left with blanks to `width`. Halves round away
// from zero (2.5 -> "3", -0.125:0:2 -> "-0.13"); non-finite values give "Nan",
// "+Inf" or "-Inf".
QByteArray strFixed(double x, int width, int decimals);
inline QString strFixedQ(double x, int width, int decimals)
{
    return QString::fromLatin1(strFixed(x, width, decimals));
}

// Str(i:width) for integers.
QByteArray strInt(long long i, int width = 0);

// Shortest text that reads back as the same double (for settings and files).
QByteArray roundTrip(double x);

// Pascal Round: halves to even.
long long roundEven(double x);
// Pascal Trunc.
long long truncZ(double x);

} // namespace platform
