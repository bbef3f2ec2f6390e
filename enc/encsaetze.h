#pragma once
// Records of the chart cache: the 32-byte object and text record of
// Punkte.dat, the 16-byte vector record of the line, area and sounding files,
// and the 256-byte catalogue record of Catalog.dat. All integers are
// little-endian; texts are length-prefixed Windows-1252 strings.
#include <QByteArray>
#include <array>
#include <cstdint>
#include <cstring>

#include "platform/bytecursor.h"

// Kernel date written into every catalogue record and stamped on every
// Linien.dat; a cache of an older kernel is converted again.
constexpr int32_t EncKernelDatumWert = 20190702;

// Separator codes between the display-category blocks.
constexpr int32_t EncTrennerBasis = 30000; // end of the base block (area files)
constexpr int32_t EncTrenner1 = 30001;     // end of display category 1
constexpr int32_t EncTrenner2 = 30002;     // end of display category 2

// Scale limit meaning "always drawn".
constexpr int32_t EncImmer = 200000000;
// Missing values in angle fields and 32-bit value fields.
constexpr uint16_t EncKeinWinkel = 65100;
constexpr int32_t EncKeinWert = -999999999;

// Record kinds of TEncVektorSatz.
constexpr int32_t EncKopf = 0;
constexpr int32_t EncEckpunkt = 8;
constexpr int32_t EncEnde = 9;

// Record codes of TEncPunktSatz.
constexpr int32_t EncObjektcode = 0;
constexpr int32_t EncNamenstueck = 2;
constexpr int32_t EncZweittext = 4;
constexpr int32_t EncLichtcode = 75;
constexpr int32_t EncFortsetzung = 99;

// Capacity of the text of a point record.
constexpr int EncTextlaenge = 27;

struct TEncPunktSatz {
    std::array<char, 32> b{};

    int32_t code() const { return platform::getI32(b.data()); }
    void setCode(int32_t c) { platform::putI32(b.data(), c); }
    QByteArray text() const { return platform::getShortString(b.data() + 4, EncTextlaenge); }
    void setText(const QByteArray& t) { platform::putShortString(b.data() + 4, EncTextlaenge, t); }

    // object record (code 0)
    uint16_t klasse() const { return platform::getU16(b.data() + 4); }
    void setKlasse(uint16_t k) { platform::putU16(b.data() + 4, k); }
    uint16_t wort6() const { return platform::getU16(b.data() + 6); }
    void setWort6(uint16_t v) { platform::putU16(b.data() + 6, v); }
    uint8_t byte8() const { return uint8_t(b[8]); }
    uint8_t byte9() const { return uint8_t(b[9]); }
    uint8_t byte10() const { return uint8_t(b[10]); }
    void setByte(int off, uint8_t v) { b[std::size_t(off)] = char(v); }
    int32_t satzId() const { return platform::getI32(b.data() + 12); }
    void setSatzId(int32_t v) { platform::putI32(b.data() + 12, v); }
    int32_t massstab() const { return platform::getI32(b.data() + 16); }
    void setMassstab(int32_t v) { platform::putI32(b.data() + 16, v); }
    int32_t breite() const { return platform::getI32(b.data() + 20); }
    void setBreite(int32_t v) { platform::putI32(b.data() + 20, v); }
    int32_t laenge() const { return platform::getI32(b.data() + 24); }
    void setLaenge(int32_t v) { platform::putI32(b.data() + 24, v); }
    int32_t int28() const { return platform::getI32(b.data() + 28); }
    void setInt28(int32_t v) { platform::putI32(b.data() + 28, v); }

    static TEncPunktSatz mitText(int32_t code, const QByteArray& t)
    {
        TEncPunktSatz s;
        s.setCode(code);
        s.setText(t);
        return s;
    }
    static TEncPunktSatz trenner(int32_t code)
    {
        TEncPunktSatz s;
        s.setCode(code);
        return s;
    }
};
static_assert(sizeof(TEncPunktSatz) == 32);

struct TEncVektorSatz {
    int32_t art = 0, a = 0, b = 0, c = 0;

    // header: class in bytes 4-5, value byte 6, flag byte 7 of `a`
    static TEncVektorSatz kopf(uint16_t klasse, uint8_t wert, uint8_t flag, int32_t satzId, int32_t massstab)
    {
        uint32_t v = uint32_t(klasse) | (uint32_t(wert) << 16) | (uint32_t(flag) << 24);
        return {EncKopf, int32_t(v), satzId, massstab};
    }
    uint16_t klasse() const { return uint16_t(uint32_t(a) & 0xFFFF); }
    uint8_t wert() const { return uint8_t((uint32_t(a) >> 16) & 0xFF); }
    uint8_t flag() const { return uint8_t((uint32_t(a) >> 24) & 0xFF); }

    void anhaengen(QByteArray& s) const
    {
        char buf[16];
        platform::putI32(buf, art);
        platform::putI32(buf + 4, a);
        platform::putI32(buf + 8, b);
        platform::putI32(buf + 12, c);
        s.append(buf, 16);
    }
    static TEncVektorSatz lesen(const char* p)
    {
        return {platform::getI32(p), platform::getI32(p + 4), platform::getI32(p + 8), platform::getI32(p + 12)};
    }
};
static_assert(sizeof(TEncVektorSatz) == 16);

inline void anhaengen(QByteArray& s, const TEncPunktSatz& p) { s.append(p.b.data(), 32); }

struct TCatalogSatz {
    std::array<char, 256> b{};

    QByteArray name() const { return platform::getShortString(b.data(), 215); }
    void setName(const QByteArray& n) { platform::putShortString(b.data(), 215, n); }
    int32_t sued() const { return platform::getI32(b.data() + 216); }
    int32_t west() const { return platform::getI32(b.data() + 220); }
    int32_t nord() const { return platform::getI32(b.data() + 224); }
    int32_t ost() const { return platform::getI32(b.data() + 228); }
    int32_t kernelDatum() const { return platform::getI32(b.data() + 240); }
    int32_t band() const { return platform::getI32(b.data() + 244); }
    void setGrenzen(int32_t s, int32_t w, int32_t n, int32_t o)
    {
        platform::putI32(b.data() + 216, s);
        platform::putI32(b.data() + 220, w);
        platform::putI32(b.data() + 224, n);
        platform::putI32(b.data() + 228, o);
    }
    void setKernelDatum(int32_t d) { platform::putI32(b.data() + 240, d); }
    void setBand(int32_t v) { platform::putI32(b.data() + 244, v); }
};
static_assert(sizeof(TCatalogSatz) == 256);

// Depth class (area keys 9..80) of a minimum depth in 0.1 m.
inline int encTiefenklasse(int32_t dm)
{
    if (dm >= -9999 && dm <= -1) return 9;
    if (dm >= 0 && dm <= 399) return 10 + dm / 10;
    if (dm >= 400 && dm <= 999) return 50 + (dm - 400) / 100;
    if (dm >= 1000 && dm <= 9999) return 60 + (dm - 1000) / 1000;
    if (dm >= 10000 && dm <= 99999) return 70 + (dm - 10000) / 10000;
    return 80;
}
