#include "project/importhgt.h"

#include "project/hoehenpalette.h"

#include <algorithm>

namespace project {

namespace {

constexpr int SrtmSeite = 1201;
constexpr int SrtmSeite1 = 3601; // one-arc-second tiles

// The number of a few digits; false when one of them is no digit.
bool ziffern(const QString& s, int& wert)
{
    if (s.isEmpty())
        return false;
    wert = 0;
    for (QChar c : s) {
        if (c < '0' || c > '9')
            return false;
        wert = wert * 10 + (c.unicode() - '0');
    }
    return true;
}

QString zweistellig(int v, int breite)
{
    return QString::number(v).rightJustified(breite, '0');
}

} // namespace

void decodesrtm(const uint8_t* p, int n, int32_t* aus)
{
    for (int i = 0; i < n; ++i) {
        const int32_t roh = int32_t(p[2 * i]) << 8 | p[2 * i + 1];
        aus[i] = roh > 32000 ? roh - 65536 : roh;
    }
}

void decodedted(const uint8_t* p, int n, int32_t* aus)
{
    for (int i = 0; i < n; ++i) {
        const int32_t roh = int32_t(p[2 * i]) << 8 | p[2 * i + 1];
        const int32_t betrag = roh & 0x7FFF;
        aus[i] = (roh & 0x8000) ? -betrag : betrag;
    }
}

bool srtmbild(const QString& dateiname, const QByteArray& daten, Hoehenbild& bild)
{
    bild = {};
    const QString name = dateiname.toUpper();
    const QString teil1 = name.left(3), teil2 = name.mid(3, 4);
    int b = 0, l = 0;
    if (ziffern(teil1.mid(1, 2), b))
        ziffern(teil2.mid(1, 3), l);
    else
        b = 0;
    bild.breite = teil1.startsWith('N') ? b : -b;
    bild.laenge = teil2.startsWith('E') ? l : -l;
    bild.w = bild.h = SrtmSeite - 1;
    bild.pixel.assign(size_t(bild.w) * size_t(bild.h), 0);
    // A one-arc-second tile (3601 x 3601 samples) is drawn with every third
    // sample, so that it covers its degree square like a three-second tile.
    const int seite = daten.size() == qsizetype(2) * SrtmSeite1 * SrtmSeite1 ? SrtmSeite1 : SrtmSeite;
    const int schritt = (seite - 1) / (SrtmSeite - 1);
    const int zeilen = int(std::min<qsizetype>(seite, daten.size() / (2 * qsizetype(seite))));
    const auto* roh = reinterpret_cast<const uint8_t*>(daten.constData());
    std::vector<int32_t> werte(size_t(seite), 0);
    // File rows run from north to south; the northern edge (row 0) lands in
    // picture row 1200, which is not kept, as the eastern column 1200.
    for (int i = 1; i < SrtmSeite && i * schritt < zeilen; ++i) {
        decodesrtm(roh + size_t(i) * size_t(schritt) * 2 * size_t(seite), seite, werte.data());
        uint8_t* ziel = bild.pixel.data() + size_t(SrtmSeite - 1 - i) * size_t(bild.w);
        for (int p = 0; p < bild.w; ++p)
            ziel[p] = uint8_t(hoehenfarbindex(werte[size_t(p) * size_t(schritt)]));
    }
    bild.bildname = "SRTM_" + teil1 + teil2 + ".bmp";
    return true;
}

bool dtedbild(const QByteArray& daten, char stufe, Hoehenbild& bild)
{
    bild = {};
    // User Header Label (80 bytes), Data Set Identification (648) and
    // Accuracy (2700) records; then one record per longitude line.
    constexpr int Kopf = 80 + 648 + 2700;
    if (daten.size() < Kopf)
        return false;
    const QString uhl = QString::fromLatin1(daten.constData(), 80);
    const QString laengeFeld = uhl.mid(4, 8), breiteFeld = uhl.mid(12, 8);
    int linien = 0, punkte = 0;
    if (!ziffern(uhl.mid(47, 4).trimmed(), linien) || !ziffern(uhl.mid(51, 4).trimmed(), punkte))
        return false;
    if (linien < 2 || punkte < 2 || linien > DtedMaxLinien || punkte > DtedMaxPunkte)
        return false;
    bild.w = linien - 1;
    bild.h = punkte - 1;
    bild.pixel.assign(size_t(bild.w) * size_t(bild.h), 0);
    const qsizetype satz = 8 + 2 * qsizetype(punkte) + 4;
    const auto* roh = reinterpret_cast<const uint8_t*>(daten.constData());
    std::vector<int32_t> werte(size_t(punkte), 0);
    // Points run from south to north; the last point (north edge) and the
    // last line (east edge) are not drawn. Lines missing at the end of a
    // short file stay black.
    for (int i = 0; i < bild.w; ++i) {
        const qsizetype anfang = Kopf + qsizetype(i) * satz;
        if (anfang + satz > daten.size())
            break;
        decodedted(roh + anfang + 8, punkte, werte.data());
        for (int p = 0; p < bild.h; ++p)
            bild.pixel[size_t(p) * size_t(bild.w) + size_t(i)] = uint8_t(hoehenfarbindex(werte[size_t(p)]));
    }
    int b = 0, l = 0;
    if (ziffern(breiteFeld.mid(1, 2), b))
        ziffern(laengeFeld.left(3), l);
    else
        b = 0;
    const bool nord = breiteFeld.size() >= 8 && breiteFeld[7] == 'N';
    const bool ost = laengeFeld.size() >= 8 && laengeFeld[7] == 'E';
    bild.breite = nord ? b : -b;
    bild.laenge = ost ? l : -l;
    bild.bildname = QStringLiteral("DTED") + QChar(stufe) + (nord ? 'N' : 'S') + zweistellig(b, 2) +
                    (ost ? 'E' : 'W') + zweistellig(l, 3) + ".bmp";
    return true;
}

QByteArray hoehenbmp(const Hoehenbild& bild)
{
    const uint32_t groesse = uint32_t(bild.w) * uint32_t(bild.h);
    QByteArray out(qsizetype(1078 + groesse), '\0');
    auto* d = reinterpret_cast<uint8_t*>(out.data());
    auto u16 = [d](int o, uint16_t v) { d[o] = uint8_t(v); d[o + 1] = uint8_t(v >> 8); };
    auto u32 = [d](int o, uint32_t v) {
        for (int k = 0; k < 4; ++k)
            d[o + k] = uint8_t(v >> (8 * k));
    };
    d[0] = 'B';
    d[1] = 'M';
    u32(2, groesse + 1078);
    u32(10, 1078);
    u32(14, 40);
    u32(18, uint32_t(bild.w));
    u32(22, uint32_t(bild.h));
    u16(26, 1);
    u16(28, 8);
    u32(34, groesse);
    u32(46, 256);
    for (int k = 0; k < 256; ++k)
        u32(54 + 4 * k, Hoehenpalette[size_t(k)] & 0xFFFFFF); // blue, green, red, 0
    // Widths are multiples of 4, so the rows need no padding.
    std::copy(bild.pixel.begin(), bild.pixel.end(), d + 1078);
    return out;
}

} // namespace project

