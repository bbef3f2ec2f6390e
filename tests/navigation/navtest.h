#pragma once
// Helpers of the navigation tests.
#include "mapview/schiffzustand.h"

#include <QByteArray>
#include <cstdio>

namespace navtest {

// "$" + body + "*" + the XOR checksum of body in two hex digits.
inline QByteArray satz(const QByteArray& body, char start = '$')
{
    int x = 0;
    for (char c : body)
        x ^= uchar(c);
    char hex[3];
    std::snprintf(hex, sizeof hex, "%02X", x);
    return QByteArray(1, start) + body + "*" + hex;
}

// A clean own-ship state with recognisable values.
inline void schiffZuruecksetzen()
{
    Schiff = TSchiffZustand{};
    Schiff.Hochwertsh = 11.0;
    Schiff.Rechtswertsh = 22.0;
    Schiff.SchiffKurs = 1.0;
    Schiff.SchiffGeschw = 7.0;
    Schiff.GpsJahr = 1999;
    Schiff.GpsMonat = 9;
    Schiff.GpsTag = 9;
    Schiff.GpsStunde = 9;
    Schiff.GpsMinute = 9;
    Schiff.GpsSekunde = 9;
}

// A line of `n` blanks with texts put at 1-based columns.
inline QByteArray spalten(int n, std::initializer_list<std::pair<int, QByteArray>> felder)
{
    QByteArray z(n, ' ');
    for (const auto& [col, text] : felder)
        z.replace(col - 1, text.size(), text);
    return z;
}

} // namespace navtest
