#pragma once
// Windows-1252 ("ANSI") texts: the 8-bit texts of records and column lines.
// Columns count bytes; the degree sign is the byte 0xB0.
#include <QByteArray>
#include <QString>

namespace platform {

// 8-bit Windows-1252 bytes to Unicode. Bytes undefined in 1252 (0x81, 0x8D,
// 0x8F, 0x90, 0x9D) map to the C1 control of the same value.
QString fromCp1252(const QByteArray& bytes);
QString fromCp1252(const char* data, qsizetype len);

// Unicode to Windows-1252; characters without a 1252 byte become '?'.
QByteArray toCp1252(const QString& text);

// One character each way; returns '?' for a character without a byte.
char toCp1252Char(char16_t c);
char16_t fromCp1252Char(unsigned char b);

} // namespace platform
