/*
 * Builds small S-57 cells as ISO 8211 bytes for the tests. satz lays out one record as a leader, a
 * directory of tag, length and position entries, and the field area; le makes little-endian binary
 * and zahl zero-padded decimal text. Zelle begins with a data descriptive record, and its chained
 * calls append data records, each taking its "0001" id from naechsteId. comf and somf scale
 * degrees and depths to integers at the moment a record is written, so they must be set before the
 * calls that use them. nall selects how national attribute text is encoded.
 */
#pragma once
// Builds small S-57 cells (ISO 8211) for the tests: a data descriptive
// record, then data records whose fields are addressed by their directory.
#include <QByteArray>
#include <QString>
#include <cmath>
#include <cstdint>
#include <tuple>
#include <cstring>
#include <utility>
#include <vector>

namespace s57bau {

// Takes the lowest n bytes, least significant first; the uint64_t cast gives negatives their two's
// complement, e.g. le(550, 2) is 0x26 0x02.
inline QByteArray le(int64_t v, int n)
{
    QByteArray b;
    for (int i = 0; i < n; ++i) b.append(char((uint64_t(v) >> (8 * i)) & 0xFF));
    return b;
}
// rightJustified does not truncate, so a number longer than w keeps all its digits, e.g. zahl(42,
// 5) is "00042".
inline QByteArray zahl(int v, int w) { return QByteArray::number(v).rightJustified(w, '0'); }

struct Feld {
    QByteArray tag;
    QByteArray daten; // with terminator
};

// One record; `satzlaengeNull` writes "00000" as its length (records above
// 99,999 bytes), `umgekehrt` stores the fields in reverse order in the field
// area (the directory still points at each).
inline QByteArray satz(const std::vector<Feld>& felder, char art = 'D', bool satzlaengeNull = false, bool umgekehrt = false,
                       int wLen = 5, int wPos = 6)
{
    QByteArray verz, bereich;
    std::vector<int> pos(felder.size());
    std::vector<std::size_t> folge(felder.size());
    // Only the storage order is reversed; the directory below still lists the fields in their
    // given order, each with its own position.
    for (std::size_t i = 0; i < felder.size(); ++i) folge[i] = umgekehrt ? felder.size() - 1 - i : i;
    for (std::size_t i : folge) {
        pos[i] = int(bereich.size());
        bereich += felder[i].daten;
    }
    for (const Feld& f : felder)
        while (QByteArray::number(f.daten.size()).size() > wLen) ++wLen;
    for (std::size_t i = 0; i < felder.size(); ++i)
        verz += felder[i].tag + zahl(int(felder[i].daten.size()), wLen) + zahl(pos[i], wPos);
    verz += char(0x1E);
    // The base address is the 24-byte leader plus the directory with its terminator.
    const int basis = 24 + int(verz.size());
    const int laenge = basis + int(bereich.size());
    // The length field has five digits, so longer records write "00000".
    QByteArray leader = (satzlaengeNull || laenge > 99999 ? QByteArray("00000") : zahl(laenge, 5));
    // With single-digit wLen and wPos the leader totals 24 bytes: length, blank, record kind, five
    // blanks, base, " ! ", the two widths and "04".
    leader += QByteArray(" ") + art + "     " + zahl(basis, 5) + " ! " + QByteArray::number(wLen) +
              QByteArray::number(wPos) + "04";
    return leader + verz + bereich;
}

inline QByteArray ft(QByteArray b) { return b + char(0x1E); }

// ornt, usag and topi default to 255.
struct Zeiger {
    int rcnm;
    int32_t rcid;
    int ornt = 255, usag = 255, topi = 255;
};

class Zelle {
public:
    int32_t comf = 10000000, somf = 10;
    // With 2, merkmal writes national text as 16-bit units with 2-byte terminators; any other
    // value gives Latin-1 with 1-byte terminators.
    int nall = 1;
    QByteArray daten;
    int naechsteId = 1;

    Zelle()
    {
        // data descriptive record: its content is not interpreted
        daten += satz({{"0000", ft("0000;&   S-57")}, {"0001", ft("0100;&   DDF RECORD IDENTIFIER")}}, 'L');
    }
    // e.g. 54.1234567 with comf 10000000 gives 541234567.
    int32_t roh(double grad) const { return int32_t(std::llround(grad * comf)); }

    Zelle& dsid(int expp = 1, const QByteArray& updn = "0")
    {
        QByteArray d = le(10, 1) + le(1, 4) + le(expp, 1) + le(4, 1) + "TEST.000" + char(0x1F) + "1" + char(0x1F) + updn +
                       char(0x1F) + "20250101" + "20250101" + "03.1" + le(1, 1) + "ENC" + char(0x1F) + "2.0" +
                       char(0x1F) + le(1, 1) + le(550, 2) + char(0x1F);
        // nall is written here as well, so it must be set before dsid.
        QByteArray ssi = le(2, 1) + le(1, 1) + le(nall, 1) + le(0, 4).repeated(8);
        daten += satz({{"0001", le(naechsteId++, 2) + char(0x1E)}, {"DSID", ft(d)}, {"DSSI", ft(ssi)}});
        return *this;
    }
    Zelle& dspm()
    {
        // comf and somf are the last two 4-byte values, so changes after this call do not reach
        // the DSPM field.
        QByteArray d = le(20, 1) + le(1, 4) + le(2, 1) + le(17, 1) + le(23, 1) + le(22000, 4) + le(1, 1) + le(1, 1) +
                       le(1, 1) + le(1, 1) + le(comf, 4) + le(somf, 4) + char(0x1F);
        daten += satz({{"0001", le(naechsteId++, 2) + char(0x1E)}, {"DSPM", ft(d)}});
        return *this;
    }
    // A node (rcnm 110 isolated, 120 connected) at a position in degrees.
    Zelle& knoten(int rcnm, int32_t rcid, double lat, double lon, bool umgekehrt = false)
    {
        daten += satz({{"0001", le(naechsteId++, 2) + char(0x1E)},
                       {"VRID", ft(le(rcnm, 1) + le(rcid, 4) + le(1, 2) + le(1, 1))},
                       {"SG2D", ft(le(roh(lat), 4) + le(roh(lon), 4))}},
                      'D', false, umgekehrt);
        return *this;
    }
    // Soundings: (lat, lon, depth in metres).
    Zelle& tiefen(int32_t rcid, const std::vector<std::tuple<double, double, double>>& p)
    {
        QByteArray d;
        // Each sounding takes 12 bytes; llround rounds halves away from zero, e.g. 3.25 m with
        // somf 10 is 32.5 and becomes 33.
        for (auto& [la, lo, z] : p) d += le(roh(la), 4) + le(roh(lo), 4) + le(std::llround(z * somf), 4);
        daten += satz({{"0001", le(naechsteId++, 2) + char(0x1E)},
                       {"VRID", ft(le(110, 1) + le(rcid, 4) + le(1, 2) + le(1, 1))},
                       {"SG3D", ft(d)}});
        return *this;
    }
    // An edge between two connected nodes with its own points; `vertauscht`
    // writes the end node's pointer first (its TOPI still says "end").
    Zelle& kante(int32_t rcid, int32_t anfang, int32_t ende, const std::vector<std::pair<double, double>>& punkte,
                 bool vertauscht = false, bool mitTopi = true)
    {
        // The start node's pointer carries 1 and the end node's 2 in its fourth byte, or both 255
        // without mitTopi.
        QByteArray a = le(120, 1) + le(anfang, 4) + le(255, 1) + le(255, 1) + le(mitTopi ? 1 : 255, 1) + le(255, 1);
        QByteArray e = le(120, 1) + le(ende, 4) + le(255, 1) + le(255, 1) + le(mitTopi ? 2 : 255, 1) + le(255, 1);
        std::vector<Feld> f{{"0001", le(naechsteId++, 2) + char(0x1E)},
                            {"VRID", ft(le(130, 1) + le(rcid, 4) + le(1, 2) + le(1, 1))},
                            {"VRPT", ft(vertauscht ? e + a : a + e)}};
        // Without points no SG2D field is written, and the edge has only its two node pointers.
        if (!punkte.empty()) {
            QByteArray d;
            for (auto& [la, lo] : punkte) d += le(roh(la), 4) + le(roh(lo), 4);
            f.push_back({"SG2D", ft(d)});
        }
        daten += satz(f);
        return *this;
    }
    // A feature: attributes (code, value), national attributes, pointers.
    Zelle& merkmal(int prim, int grup, int objl, const std::vector<std::pair<int, QByteArray>>& attf,
                   const std::vector<Zeiger>& fspt, const std::vector<std::pair<int, QString>>& natf = {},
                   bool umgekehrt = false)
    {
        // naechsteId is read after the increment, so FRID and FOID carry the same id, one above
        // the "0001" value.
        std::vector<Feld> f{{"0001", le(naechsteId++, 2) + char(0x1E)},
                            {"FRID", ft(le(100, 1) + le(naechsteId, 4) + le(prim, 1) + le(grup, 1) + le(objl, 2) +
                                        le(1, 2) + le(1, 1))},
                            {"FOID", ft(le(550, 2) + le(naechsteId, 4) + le(1, 2))}};
        if (!attf.empty()) {
            QByteArray d;
            // Each attribute is a 2-byte code, the value text and a 0x1F unit terminator.
            for (auto& [c, v] : attf) d += le(c, 2) + v + char(0x1F);
            f.push_back({"ATTF", ft(d)});
        }
        if (!natf.empty()) {
            QByteArray d;
            for (auto& [c, v] : natf) {
                d += le(c, 2);
                if (nall == 2) {
                    for (QChar ch : v) d += le(ch.unicode(), 2);
                    d += le(0x1F, 2);
                } else {
                    d += v.toLatin1() + char(0x1F);
                }
            }
            // In the 16-bit form the field terminator is also two bytes, so ft is not used.
            f.push_back({"NATF", nall == 2 ? d + le(0x1E, 2) : ft(d)});
        }
        if (!fspt.empty()) {
            QByteArray d;
            // Each pointer takes 8 bytes; the last byte is always 255, whatever the Zeiger's topi
            // holds.
            for (const Zeiger& z : fspt) d += le(z.rcnm, 1) + le(z.rcid, 4) + le(z.ornt, 1) + le(z.usag, 1) + le(255, 1);
            f.push_back({"FSPT", ft(d)});
        }
        daten += satz(f, 'D', false, umgekehrt);
        return *this;
    }
};

} // namespace s57bau
