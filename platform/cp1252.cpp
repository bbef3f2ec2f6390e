/*
 * Converts between Windows-1252 bytes and UTF-16. One 32-entry table covers the bytes 0x80..0x9F,
 * and every other byte equals its code point. Encoding tries the direct ranges first, then
 * searches the table linearly, and writes '?' for a character found in neither.
 */
#include "platform/cp1252.h"

namespace platform {

namespace {
// 0x80..0x9F of Windows-1252
constexpr char16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};
} // namespace

char16_t fromCp1252Char(unsigned char b)
{
    if (b >= 0x80 && b < 0xA0)
        return kHigh[b - 0x80];
    return char16_t(b);
}

char toCp1252Char(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return char(c);
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] == c)
            return char(0x80 + i);
    return '?';
}

QString fromCp1252(const char* data, qsizetype len)
{
    QString s;
    s.resize(len);
    for (qsizetype i = 0; i < len; ++i)
        s[i] = QChar(fromCp1252Char(static_cast<unsigned char>(data[i])));
    return s;
}

QString fromCp1252(const QByteArray& bytes)
{
    return fromCp1252(bytes.constData(), bytes.size());
}

QByteArray toCp1252(const QString& text)
{
    QByteArray out;
    // Each QChar gives exactly one byte, so the output is as long as the text, and a character
    // outside the Basic Multilingual Plane becomes two '?'.
    out.reserve(text.size());
    for (QChar ch : text)
        out.append(toCp1252Char(ch.unicode()));
    return out;
}

} // namespace platform
