#pragma once
// Builds AIS payloads bit by bit for the tests: fields are written at their
// offsets and the bits armoured six at a time.
#include <QByteArray>
#include <cstdint>
#include <vector>

#include "mapview/schiffzustand.h"
#include "navigation/ais.h"

namespace aistest {

class Nachricht {
public:
    explicit Nachricht(int typ, int32_t mmsi, int bits = 168) : bits_(std::size_t(bits), 0)
    {
        setze(0, 6, typ);
        setze(8, 30, mmsi);
    }
    Nachricht& setze(int bit, int breite, int64_t wert)
    {
        if (bits_.size() < std::size_t(bit + breite)) bits_.resize(std::size_t(bit + breite), 0);
        for (int i = 0; i < breite; ++i) bits_[std::size_t(bit + i)] = uint8_t((uint64_t(wert) >> (breite - 1 - i)) & 1);
        return *this;
    }
    // Text in the six-bit alphabet: "@" (0) .. "_" (31), " " (32) .. "?" (63).
    Nachricht& text(int bit, int zeichen, const QByteArray& t)
    {
        for (int i = 0; i < zeichen; ++i) {
            int c = i < t.size() ? uint8_t(t[i]) : '@';
            setze(bit + 6 * i, 6, c >= 64 ? c - 64 : c);
        }
        return *this;
    }
    QByteArray nutzlast() const
    {
        QByteArray p;
        for (std::size_t i = 0; i < bits_.size(); i += 6) {
            int v = 0;
            for (std::size_t k = 0; k < 6; ++k) v = v * 2 + (i + k < bits_.size() ? bits_[i + k] : 0);
            p += char(v < 40 ? v + 48 : v + 56);
        }
        return p;
    }

private:
    std::vector<uint8_t> bits_;
};

inline QByteArray satz(const QByteArray& nutzlast, const char* tag = "!AIVDM")
{
    return QByteArray(tag) + ",1,1,,A," + nutzlast + ",0*00";
}

inline QByteArray teil(int anzahl, int nummer, const char* kennung, const QByteArray& nutzlast, char kanal = 'A')
{
    return "!AIVDM," + QByteArray::number(anzahl) + "," + QByteArray::number(nummer) + "," + kennung + ","
        + kanal + "," + nutzlast + ",0*00";
}

// A class A position report (type 1) with the fields the table keeps.
inline Nachricht klasseA(int32_t mmsi, int status, int sog, int32_t lat, int32_t lon, int cog = 900,
                         int heading = 90, int sekunde = 30, int typ = 1)
{
    Nachricht n(typ, mmsi, 168);
    n.setze(38, 4, status).setze(42, 8, 0x80).setze(50, 10, sog).setze(60, 1, 1);
    n.setze(61, 28, lon).setze(89, 27, lat).setze(116, 12, cog).setze(128, 9, heading).setze(137, 6, sekunde);
    return n;
}

// A class B position report (type 18).
inline Nachricht klasseB(int32_t mmsi, int sog, int32_t lat, int32_t lon, int cog = 900, int heading = 511,
                         int sekunde = 20)
{
    Nachricht n(18, mmsi, 168);
    n.setze(46, 10, sog).setze(56, 1, 0).setze(57, 28, lon).setze(85, 27, lat);
    n.setze(112, 12, cog).setze(124, 9, heading).setze(133, 6, sekunde);
    return n;
}

// A fresh state: empty table, no selection, GPS clock 12:34.
inline void frisch()
{
    Ais = TAisZustand{};
    ais::leereTabelle();
    Schiff = TSchiffZustand{};
    Schiff.GpsStunde = 12;
    Schiff.GpsMinute = 34;
}

} // namespace aistest
