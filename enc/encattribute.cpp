/*
 * Turns a chart object's attribute texts into the numeric fields of fixed-size point records, and
 * writes those records into a byte stream. Small encoders read a leading integer or a real number
 * from at most 15 characters, then scale, clamp or pack it into a byte, word or 32-bit value. A
 * table of class rules picks, for each object class, which attribute feeds byte 8, word 6 and int
 * 28, and gives a display category. objektsatz applies that rule, then per-class overrides, then
 * resolves the rule categories N, S and C. schreibeGruppe appends the light record, the name and
 * attribute texts, and finally the object record.
 */
#include "enc/encattribute.h"

#include "platform/zahlen.h"

#include <algorithm>
#include <cmath>

namespace enc {

const QByteArray EncAttributSatz::leer_;

// Visits only the slots listed in gefuellt_, so clearing costs the number of filled slots, not
// Anzahl. A slot marked belegt_ without being listed there would keep its text. The scale goes
// back to EncImmer.
void EncAttributSatz::leeren()
{
    for (int k = 0; k < anzahlGefuellt_; ++k) {
        const std::size_t i = gefuellt_[std::size_t(k)];
        werte_[i].clear();
        belegt_[i] = false;
    }
    anzahlGefuellt_ = 0;
    massstab = EncImmer;
}

// The member list keeps the order in which slots were filled. Sorting the copy lets callers walk
// slots in ascending code order. Only the first returned-count entries of aus are meaningful.
int EncAttributSatz::gefuellt(std::array<uint16_t, Anzahl>& aus) const
{
    std::copy(gefuellt_.begin(), gefuellt_.begin() + anzahlGefuellt_, aus.begin());
    std::sort(aus.begin(), aus.begin() + anzahlGefuellt_);
    return anzahlGefuellt_;
}

// Reads an optional sign and the digits right after it, stopping at the first non-digit; blanks
// are not skipped. Examples: "-12.5m" gives -12, "abc" or "" gives 0. The magnitude is capped at
// 100000000000, so long digit runs cannot overflow.
int64_t fuehrendeZahl(const QByteArray& t)
{
    int i = 0;
    const int n = int(t.size());
    bool neg = false;
    if (i < n && (t[i] == '+' || t[i] == '-')) neg = t[i++] == '-';
    int64_t v = 0;
    for (; i < n && t[i] >= '0' && t[i] <= '9'; ++i)
        v = std::min<int64_t>(v * 10 + (t[i] - '0'), 100000000000LL);
    return neg ? -v : v;
}

// Fails on empty text, on a parse error, or on NaN or infinity. x is written only on success, so
// callers keep their 0 default.
bool reelleZahl(const QByteArray& t, double* x)
{
    if (t.isEmpty()) return false;
    bool ok = false;
    double v = platform::toDouble(std::string_view(t.constData(), std::size_t(t.size())), &ok);
    if (!ok || !std::isfinite(v)) return false;
    *x = v;
    return true;
}

} // namespace enc

using enc::fuehrendeZahl;
using enc::reelleZahl;

namespace {

// Keeps the low 16 bits as unsigned, lowers values above 500 by 400, then clamps to 255. So 501
// gives 101, 300 gives 255, 12 stays 12, and -1 (65535) ends at 255.
uint8_t byteWert(int64_t v0)
{
    uint32_t v = uint16_t(int32_t(v0 & 0xFFFF) & 0xFFFF);
    if (v > 500) v -= 400;
    if (v > 255) v = 255;
    return uint8_t(v);
}

// An integer that is the whole text (the run-time's Val on an integer).
bool ganzeZahl(const QByteArray& t, int* out)
{
    if (t.isEmpty()) return false;
    int code = 0;
    int v = platform::valInt(t, &code);
    if (code != 0) return false;
    *out = v;
    return true;
}

} // namespace

// The leading integer of the first 15 characters; "3,7" gives 3.
uint8_t encattrbyte(const QByteArray& t) { return byteWert(fuehrendeZahl(t.left(15))); }

// Reads the number in up to three characters after the first comma: "3,7" gives 7 and "1,2,3"
// gives 2. With no comma the result is 0.
uint8_t encattrbyte2(const QByteArray& t)
{
    QByteArray a = t.left(15);
    int k = int(a.indexOf(','));
    if (k < 0) return 0;
    return byteWert(fuehrendeZahl(a.mid(k + 1, 3)));
}

// The low 16 bits of the leading integer, so "-1" gives 65535.
uint16_t encattrint(const QByteArray& t) { return uint16_t(fuehrendeZahl(t.left(15)) & 0xFFFF); }

// Packs a into the low nibble and 16 times b above it, keeping one byte: a "1", b "2" gives 33.
// Bit 0 therefore comes from a alone.
uint8_t encattrpaar(const QByteArray& a, const QByteArray& b)
{
    return uint8_t((16 * fuehrendeZahl(b.left(15)) + fuehrendeZahl(a.left(15))) & 0xFF);
}

// Drops a first character that is not a digit 1..8, then takes the leading number of two
// characters as the low byte. After a ';' the same trimming applies, and a two-character whole
// integer becomes the high byte. "x16;68" gives 16 + 256*68 = 17424. If the part after ';' is not
// a whole integer, only the first value is returned.
uint16_t encattrkanal(const QByteArray& t)
{
    QByteArray a = t.left(15);
    auto kuerzen = [](QByteArray& s) {
        if (!s.isEmpty() && !(s[0] >= '1' && s[0] <= '8')) s.remove(0, 1);
    };
    kuerzen(a);
    int64_t c1 = fuehrendeZahl(a.left(2));
    int k = int(a.indexOf(';'));
    if (k >= 0) {
        QByteArray b = a.mid(k + 1);
        kuerzen(b);
        int c2 = 0;
        if (ganzeZahl(b.left(2), &c2)) return uint16_t((c1 + 256 * int64_t(c2)) & 0xFFFF);
    }
    return uint16_t(c1 & 0xFFFF);
}

// Accepts only values strictly between 0 and 25. The value times ten is rounded half to even:
// "2.5" gives 25, "0" or "30" gives 0.
uint8_t encattrstrom(const QByteArray& t)
{
    double x = 0;
    if (reelleZahl(t.left(15), &x) && x > 0 && x < 25) return uint8_t(platform::roundEven(10 * x));
    return 0;
}

// The first number's low four bits, plus 16 times the second. The second is a two-character whole
// integer if possible, else the leading number of one character. "1,3" gives 49, "1,11" gives 177,
// and "1,3,5" falls back to "3" because "3," is not whole.
uint8_t encattrfarbe(const QByteArray& t)
{
    QByteArray a = t.left(15);
    int k = int(a.indexOf(','));
    int64_t erste = fuehrendeZahl(k < 0 ? a : a.left(k));
    int64_t zweite = 0;
    if (k >= 0) {
        int z = 0;
        if (ganzeZahl(a.mid(k + 1, 2), &z))
            zweite = z;
        else
            zweite = fuehrendeZahl(a.mid(k + 1, 1));
    }
    return uint8_t(((erste & 15) + 16 * zweite) & 0xFF);
}

// Ten times the absolute value, rounded half to even, for inputs strictly inside -6500..6500:
// "-12.34" gives 123. Anything else gives 0.
uint16_t encattrwort10(const QByteArray& t)
{
    double x = 0;
    if (reelleZahl(t.left(15), &x) && x > -6500 && x < 6500) return uint16_t(platform::roundEven(10 * std::fabs(x)));
    return 0;
}

// A first character that is not a digit is dropped, so "-45" reads as 45. The absolute value times
// 100 is rounded: "270.5" gives 27050. Unparsable or out-of-range text gives EncKeinWinkel.
uint16_t encattrwinkel(const QByteArray& t)
{
    QByteArray a = t.left(15);
    if (!a.isEmpty() && !(a[0] >= '0' && a[0] <= '9')) a.remove(0, 1);
    double x = 0;
    if (reelleZahl(a, &x) && x > -650 && x < 650) return uint16_t(platform::roundEven(100 * std::fabs(x)));
    return EncKeinWinkel;
}

// Rounds half to even inside -20000000..20000000; anything else gives EncKeinWert.
int32_t encattrganz(const QByteArray& t)
{
    double x = 0;
    if (reelleZahl(t.left(15), &x) && x > -20000000 && x < 20000000) return int32_t(platform::roundEven(x));
    return EncKeinWert;
}

// Tenths: "12.3" gives 123. Out of range or unparsable gives EncKeinWert.
int32_t encattrzehntel(const QByteArray& t)
{
    double x = 0;
    if (reelleZahl(t.left(15), &x) && x > -20000000 && x < 20000000) return int32_t(platform::roundEven(10 * x));
    return EncKeinWert;
}

// Three values, each strictly between 0 and 100, are scaled into separate decimal places. x1 is
// times 10, x2 times 10000, x3 times 10000000. "5.5", "12", "3" give 55 + 120000 + 30000000 =
// 30120055. A part outside its range adds 0, and the largest sum still fits 32 bits.
int32_t encattrdrei(const QByteArray& x1, const QByteArray& x2, const QByteArray& x3)
{
    auto teil = [](const QByteArray& t, double f) -> int64_t {
        double x = 0;
        if (reelleZahl(t.left(15), &x) && x > 0 && x < 100) return platform::roundEven(f * x);
        return 0;
    };
    return int32_t(teil(x1, 10) + teil(x2, 10000) + teil(x3, 10000000));
}

int32_t encattrliste(const QByteArray& t)
{
    // The appended comma lets the last item be found like the others.
    QByteArray a = t.left(127) + ',';
    int64_t summe = 0, faktor = 1;
    int von = 0;
    // Packs up to three comma-separated values, each strictly between -1 and 256 after rounding,
    // one byte each with the first lowest. "4,1" gives 4 + 256*1 = 260. An unparsable item adds 0
    // but still takes its byte.
    for (int i = 0; i < 3; ++i) {
        int k = int(a.indexOf(',', von));
        if (k < 0) break;
        double x = 0;
        int64_t v = 0;
        if (reelleZahl(a.mid(von, k - von), &x) && x > -1 && x < 256) v = platform::roundEven(x);
        summe += faktor * v;
        faktor *= 256;
        von = k + 1;
    }
    return int32_t(summe);
}

namespace enc {

namespace {

// One field of the object record: an encoder and the attribute codes it reads.
enum class Op : uint8_t { Nichts, Byte, Byte2, Int, Wort10, Winkel, Zehntel, Liste, Kanal, Strom, Farbe, Drei, Ganz, Prim };
// Only Drei uses b and c; a c of 0 stands for no third attribute.
struct Wert {
    Op op = Op::Nichts;
    int a = 0, b = 0, c = 0;
};
// Display category, or one of the rules for named structures (N), dangers
// (S) and contacts (C).
enum Kat : int8_t { K0 = 0, K1 = 1, K2 = 2, K3 = 3, RegelN = 10, RegelS = 11, RegelC = 12 };

// Covers the inclusive class range von..bis. It holds the encoders for byte 8, word 6 and int 28
// of the object record, plus a category or rule.
struct Klassenregel {
    int von, bis;
    Wert byte8, wort6, int28;
    int8_t kat;
};

// X yields 0 and P yields the primitive number; the others carry one attribute code for their
// encoder.
constexpr Wert X{};
constexpr Wert B(int a) { return {Op::Byte, a}; }
constexpr Wert I(int a) { return {Op::Int, a}; }
constexpr Wert W10(int a) { return {Op::Wort10, a}; }
constexpr Wert WK(int a) { return {Op::Winkel, a}; }
constexpr Wert Z(int a) { return {Op::Zehntel, a}; }
constexpr Wert LI(int a) { return {Op::Liste, a}; }
constexpr Wert KA(int a) { return {Op::Kanal, a}; }
constexpr Wert ST(int a) { return {Op::Strom, a}; }
constexpr Wert D(int a, int b, int c) { return {Op::Drei, a, b, c}; }
constexpr Wert G(int a) { return {Op::Ganz, a}; }
constexpr Wert P{Op::Prim};

// Attribute codes used below.
enum : int {
    BCNSHP = 2, BOYSHP = 4, BUISHP = 3, BURDEP = 5, CATAIR = 7, CATACH = 8, CATBRG = 9, CATBUA = 10, CATCBL = 11,
    CATCAM = 13, CATCHP = 14, CATCOA = 15, CATCTR = 16, CATCON = 17, CATCOV = 18, CATCRN = 19, CATDAM = 20,
    CATDIS = 21, CATDOC = 22, CATDPG = 23, CATFNC = 24, CATFRY = 25, CATFIF = 26, CATFOG = 27, CATFOR = 28,
    CATGAT = 29, CATHAF = 30, CATHLK = 31, CATICE = 32, CATINB = 33, CATLND = 34, CATLMK = 35, CATLAM = 36,
    CATLIT = 37, CATMFA = 38, CATMPA = 39, CATMOR = 40, CATNAV = 41, CATOBS = 42, CATOFP = 43, CATOLB = 44,
    CATPLE = 45, CATPIL = 46, CATPIP = 47, CATPRA = 48, CATPYL = 49, CATRAS = 51, CATRTB = 52, CATROS = 53,
    CATTRK = 54, CATRSC = 55, CATREA = 56, CATROD = 57, CATRUN = 58, CATSEA = 59, CATSLC = 60, CATSIT = 61,
    CATSIW = 62, CATSIL = 63, CATSLO = 64, CATSCF = 65, CATSPM = 66, CATTSS = 67, CATVEG = 68, CATWAT = 69,
    CATWED = 70, CATWRK = 71, COLOUR = 75, COMCHA = 77, CONRAD = 82, CONVIS = 83, CURVEL = 84, DRVAL1 = 87,
    ELEVAT = 90, EXPSOU = 93, FUNCTN = 94, HEIGHT = 95, HORCLR = 98, ICEFAC = 101, JRSDTN = 103, LIFCAP = 106,
    LITCHR = 107, LITVIS = 108, MARSYS = 109, MLTYLT = 110, NATION = 111, NATSUR = 113, NATQUA = 114,
    OBJNAM = 116, ORIENT = 117, PRODCT = 123, RADIUS = 127, RYRMGV = 130, RESTRN = 131, SECTR1 = 136,
    SECTR2 = 137, SIGPER = 142, STATUS = 149, TECSOU = 156, TXTDSC = 157, TOPSHP = 171, TRAFIC = 172,
    VALACM = 173, VALDCO = 174, VALLMA = 175, VALMAG = 176, VALNMR = 178, VALSOU = 179, VERCLR = 181,
    VERCCL = 182, VERCOP = 183, VERCSA = 184, WATLEV = 187, T_MTOD = 163, CAT_TS = 188
};

// Searched front to back, and the first range holding the class wins. Classes without a row, such
// as 24, 70 or 115, get no rule.
const Klassenregel Regeln[] = {
    {1, 1, B(JRSDTN), I(20496), X, K2},
    {2, 2, B(CATAIR), X, X, K3},
    {3, 3, B(CATACH), W10(RADIUS), X, K2},
    {4, 4, B(CATACH), X, LI(RESTRN), K2},
    {5, 5, B(CATCAM), B(BCNSHP), X, K1},
    {6, 6, X, B(BCNSHP), X, K1},
    {7, 7, B(CATLAM), B(BCNSHP), X, K1},
    {8, 8, X, B(BCNSHP), X, K1},
    {9, 9, B(CATSPM), B(BCNSHP), X, K1},
    {10, 10, X, X, Z(DRVAL1), K3},
    {11, 11, B(CATBRG), W10(HORCLR), D(VERCLR, VERCCL, VERCOP), K1},
    {12, 12, B(FUNCTN), X, Z(HEIGHT), RegelN}, // word 6: shape of a point, else 100
    {13, 13, B(CATBUA), P, Z(HEIGHT), K2},
    {14, 14, B(CATCAM), B(BOYSHP), X, K1},
    {15, 15, B(CATINB), B(BOYSHP), X, K1},
    {16, 16, X, B(BOYSHP), X, K1},
    {17, 17, B(CATLAM), B(BOYSHP), X, K1},
    {18, 18, X, B(BOYSHP), X, K1},
    {19, 19, B(CATSPM), B(BOYSHP), X, K1},
    {20, 20, B(CATCBL), X, LI(RESTRN), K2},
    {21, 21, B(CATCBL), W10(ICEFAC), D(VERCLR, VERCSA, 0), K1},
    {22, 22, B(CATCBL), W10(BURDEP), Z(DRVAL1), K3},
    {23, 23, X, X, X, K1},
    {25, 25, X, X, X, K3},
    {26, 27, X, X, X, K2},
    {28, 28, B(CATCHP), X, X, K3},
    {29, 29, B(20500), X, X, K3},
    {30, 30, B(CATCOA), X, Z(ELEVAT), K1},
    {31, 32, X, X, X, K3},
    {33, 33, B(CATCTR), X, Z(ELEVAT), K3},
    {34, 34, B(CATCON), W10(LIFCAP), Z(HEIGHT), K1},
    {35, 35, B(CATCRN), W10(LIFCAP), Z(HEIGHT), RegelN},
    {36, 36, ST(CURVEL), WK(ORIENT), X, K3},
    {37, 37, X, X, X, K3},
    {38, 38, B(CATDAM), X, Z(HEIGHT), K2},
    {39, 39, B(CATSPM), B(TOPSHP), Z(HEIGHT), K2},
    {40, 40, B(CATTRK), WK(ORIENT), B(TRAFIC), K1},
    {41, 41, B(TRAFIC), WK(ORIENT), LI(RESTRN), K1},
    {42, 42, X, X, Z(DRVAL1), K1},
    {43, 43, X, X, Z(VALDCO), K3},
    {44, 44, B(CATDIS), X, X, K3},
    {45, 45, B(CATDOC), X, X, K1},
    {46, 46, X, X, Z(DRVAL1), K1},
    {47, 47, X, X, Z(DRVAL1), K3},
    {48, 48, B(CATDPG), X, LI(RESTRN), K2},
    {49, 49, X, X, X, K2},
    {50, 50, X, X, X, K3},
    {51, 51, B(TRAFIC), WK(ORIENT), LI(RESTRN), K2},
    {52, 52, B(CATFNC), X, Z(HEIGHT), K1},
    {53, 53, B(CATFRY), X, X, K2},
    {54, 54, X, X, X, K3},
    {55, 55, B(CATFIF), X, X, K3},
    {56, 56, B(STATUS), X, X, K2},
    {57, 57, X, X, Z(DRVAL1), K1},
    {58, 58, B(CATFOG), B(SIGPER), X, K2},
    {59, 59, B(CATFOR), X, X, RegelN},
    {60, 60, X, X, X, K3},
    {61, 61, B(CATGAT), W10(DRVAL1), D(VERCLR, HORCLR, 0), K1},
    {62, 63, B(STATUS), X, X, K3},
    {64, 64, B(CATHAF), X, X, K3},
    {65, 65, B(CATHLK), X, X, K1},
    {66, 66, B(CATICE), X, X, K1},
    {67, 67, X, X, LI(RESTRN), K1},
    {68, 68, B(CATTSS), X, LI(RESTRN), K1},
    {69, 69, X, X, X, K1},
    {71, 71, X, X, X, K1},
    {72, 72, X, P, Z(ELEVAT), K3},
    {73, 73, B(CATLND), X, X, K2},
    {74, 74, B(CATLMK), B(FUNCTN), X, RegelN},
    {75, 75, B(CATLIT), B(LITCHR), X, K1},
    {76, 77, X, X, X, K1},
    {78, 78, X, X, Z(VALLMA), K3},
    {79, 80, X, X, X, K1},
    {81, 81, X, X, Z(VALACM), K3}, // byte 8 from RYRMGV, below
    {82, 82, B(CATMFA), X, LI(RESTRN), K2},
    {83, 83, B(CATMPA), X, LI(RESTRN), K2},
    {84, 84, B(CATMOR), B(BOYSHP), X, K1},
    {85, 85, B(CATNAV), WK(ORIENT), X, K3},
    {86, 86, B(CATOBS), X, X, RegelS},
    {87, 87, B(CATOFP), B(PRODCT), Z(HEIGHT), K1},
    {88, 88, B(CATPRA), B(PRODCT), LI(RESTRN), K2},
    {89, 89, B(CATOLB), X, X, K1},
    {90, 90, B(CATPLE), X, Z(HEIGHT), K1},
    {91, 91, B(CATPIL), X, KA(COMCHA), K2},
    {92, 92, B(CATPIP), B(PRODCT), LI(RESTRN), K1},
    {93, 93, B(CATPIP), B(PRODCT), X, K1},
    {94, 94, B(CATPIP), B(PRODCT), Z(DRVAL1), K3},
    {95, 95, X, X, X, K1},
    {96, 96, X, X, LI(RESTRN), K1},
    {97, 97, B(CATPRA), B(PRODCT), LI(HEIGHT), K3},
    {98, 98, B(CATPYL), X, Z(HEIGHT), K1},
    {99, 99, X, WK(ORIENT), X, K2},
    {100, 100, X, X, KA(COMCHA), K2},
    {101, 101, X, X, Z(HEIGHT), K2},
    {102, 102, B(CATRAS), W10(HEIGHT), KA(COMCHA), K3},
    {103, 103, B(CATRTB), X, X, K3},
    {104, 104, B(TRAFIC), WK(ORIENT), KA(COMCHA), K1},
    {105, 105, B(CATROS), X, KA(COMCHA), K3},
    {106, 107, X, X, X, K3},
    {108, 108, B(CATTRK), WK(ORIENT), B(TRAFIC), K1},
    {109, 109, B(CATTRK), WK(ORIENT), B(TRAFIC), K2},
    {110, 110, X, WK(ORIENT), X, K1},
    {111, 111, B(CATRSC), X, X, K3},
    {112, 112, B(CATREA), X, LI(RESTRN), K2},
    {113, 113, B(MARSYS), X, Z(HEIGHT), K2},
    {114, 114, X, X, X, K1},
    {116, 116, B(CATROD), X, X, K3},
    {117, 117, B(CATRUN), X, X, K2},
    {118, 118, X, X, X, K2},
    {119, 119, B(CATSEA), X, X, K2},
    {120, 120, B(CATSEA), X, LI(RESTRN), K2},
    {121, 121, B(NATSUR), X, LI(NATQUA), K3}, // word 6: 16 x water level, below
    {122, 122, B(CATSLC), X, X, K1},
    {123, 123, B(CATSIT), X, KA(COMCHA), K2},
    {124, 124, B(CATSIW), X, KA(COMCHA), K2},
    {125, 125, B(CATSIL), B(PRODCT), X, RegelN},
    {126, 127, B(CATSLO), X, X, K3},
    {128, 128, B(CATSCF), X, X, K3},
    {130, 132, X, X, X, K3},
    {133, 133, X, X, LI(RESTRN), K2},
    {134, 134, X, P, LI(DRVAL1), K2},
    {135, 135, X, X, LI(RESTRN), K3},
    {136, 143, B(T_MTOD), X, X, K3},
    {144, 144, X, B(TOPSHP), Z(HEIGHT), K1},
    {145, 150, B(CATTSS), WK(ORIENT), LI(RESTRN), K1},
    {151, 151, X, X, X, K3},
    {152, 152, B(TRAFIC), WK(ORIENT), LI(RESTRN), K1},
    {153, 153, X, X, X, RegelS},
    {155, 155, B(CATVEG), X, X, K3},
    {156, 156, B(CATWAT), P, X, K3},
    {157, 157, X, P, X, K3},
    {158, 158, B(CATWED), X, X, K3},
    {159, 159, B(CATWRK), X, X, RegelS},
    {160, 160, B(CAT_TS), WK(ORIENT), Z(CURVEL), K3},
    {161, 163, X, X, X, K2},
    {302, 302, X, B(CATCOV), X, K3},
    {400, 401, X, X, X, K3},
    {500, 503, X, X, X, K3},
    {504, 504, X, P, X, K3},
    {20484, 20484, X, X, X, K1},
    {20485, 20485, B(20497), X, X, K1},
    {20486, 20492, X, X, X, K1},
    {20493, 20494, X, X, X, RegelC},
    {20495, 20495, B(20501), X, X, K1},
    {20496, 20500, X, X, X, K1},
    {20501, 20501, B(20591), I(20555), X, K1},
    {20502, 20508, X, X, X, K1},
    {20509, 20509, B(20505), X, X, K1},
    {20510, 20510, X, X, X, K1},
    {20511, 20511, B(20506), X, X, K1},
    {20512, 20512, X, X, X, RegelC},
    {20513, 20513, X, X, X, K1},
    {20514, 20514, X, X, X, K1}, // byte 8 from the leg type, below
    {20515, 20516, X, X, X, K1},
    {20517, 20517, X, X, X, K1}, // byte 8 from the layer values, below
    {20518, 20518, X, X, X, K1},
    {20519, 20519, B(20591), I(20555), X, K1},
    {20520, 20524, X, X, X, K1},
    {20525, 20525, X, X, X, RegelC},
    {20526, 20530, X, X, X, K1},
    {20531, 20531, X, X, X, K1}, // byte 8 from the risk value, below
    {20532, 20541, X, X, X, K1},
    {20542, 20543, B(20707), X, X, K1},
    {20544, 20544, X, X, X, K1},
    {20717, 20717, X, X, X, K1},
    {20718, 20718, X, X, X, RegelC},
    {21006, 21006, X, X, X, K3},
    {21007, 21007, X, X, G(216), K3},
    {21484, 21484, X, X, X, K1},
    {21486, 21486, X, X, X, K1},
    {22001, 22001, X, X, X, K2},
    {22009, 22011, X, X, X, K2},
    {40001, 40001, X, X, X, K2},
    {40101, 40101, X, X, X, K2},
    {40103, 40103, X, X, X, K3},
    {40104, 40104, X, X, X, K2},
    {40106, 40107, X, X, X, K3},
    {40109, 40109, X, WK(ORIENT), X, K1},
    {40112, 40112, X, X, X, K3},
    {40116, 40116, X, X, X, K2},
    {40117, 40117, X, X, X, K3},
    {40118, 40118, X, P, X, K3},
    {40119, 40119, X, X, X, K3},
    {40123, 40123, X, X, X, K3},
};

const Klassenregel* regelFuer(int klasse)
{
    for (const Klassenregel& r : Regeln)
        if (klasse >= r.von && klasse <= r.bis) return &r;
    return nullptr;
}

// Each Op reads its attribute text through at.s and runs the matching encoder. For Drei a zero c
// passes an empty text, which makes the third part 0.
int64_t auswerten(const Wert& w, const EncAttributSatz& at, int primitiv)
{
    switch (w.op) {
    case Op::Nichts: return 0;
    case Op::Byte: return encattrbyte(at.s(w.a));
    case Op::Byte2: return encattrbyte2(at.s(w.a));
    case Op::Int: return encattrint(at.s(w.a));
    case Op::Wort10: return encattrwort10(at.s(w.a));
    case Op::Winkel: return encattrwinkel(at.s(w.a));
    case Op::Zehntel: return encattrzehntel(at.s(w.a));
    case Op::Liste: return encattrliste(at.s(w.a));
    case Op::Kanal: return encattrkanal(at.s(w.a));
    case Op::Strom: return encattrstrom(at.s(w.a));
    case Op::Farbe: return encattrfarbe(at.s(w.a));
    case Op::Drei: return encattrdrei(at.s(w.a), at.s(w.b), w.c ? at.s(w.c) : QByteArray());
    case Op::Ganz: return encattrganz(at.s(w.a));
    case Op::Prim: return primitiv;
    }
    return 0;
}

// Maps 101, 102 and 103 to the three given values and anything else to 13. For class 20514 a value
// of 102 gives 6.
uint8_t dreiWege(uint8_t v, uint8_t w101, uint8_t w102, uint8_t w103)
{
    return v == 101 ? w101 : v == 102 ? w102 : v == 103 ? w103 : 13;
}

} // namespace

// Returns the record and its display category. The code, class, id, scale, byte 9 and byte 10 are
// set before the rule lookup, so they are present even when no rule matches.
std::pair<TEncPunktSatz, int> objektsatz(int klasse, int primitiv, int32_t satzId, const QByteArray& name,
                                         const EncAttributSatz& at, bool buchstabenzweck)
{
    TEncPunktSatz s;
    s.setCode(EncObjektcode);
    s.setKlasse(uint16_t(klasse));
    s.setSatzId(satzId);
    s.setMassstab(at.massstab);
    s.setByte(10, encattrfarbe(at.s(COLOUR)));
    // CONVIS fills the low nibble, so bit 0 of byte 9 reflects CONVIS only; "1" and "2" give 33,
    // which counts as visible.
    const uint8_t auffaellig = encattrpaar(at.s(CONVIS), at.s(CONRAD));
    s.setByte(9, auffaellig);
    const bool sichtbar = (auffaellig & 1) != 0;

    const Klassenregel* r = regelFuer(klasse);
    // An unlisted class returns category 0, with bytes 8, word 6 and int 28 left as constructed.
    if (!r) return {s, 0};
    uint8_t b8 = uint8_t(auswerten(r->byte8, at, primitiv));
    uint16_t w6 = uint16_t(auswerten(r->wort6, at, primitiv));
    int32_t i28 = int32_t(auswerten(r->int28, at, primitiv));
    int kat = r->kat;

    // These overrides run after the table values and before the category is resolved, so they
    // replace what the row computed.
    switch (klasse) {
    // Only a primitive of 1 takes the BUISHP value; every other primitive gets 100.
    case 12: w6 = primitiv == 1 ? encattrbyte(at.s(BUISHP)) : 100; break;
    case 53: s.setByte(10, encattrbyte(at.s(STATUS))); break;
    // Reads the third and fourth characters of RYRMGV.
    case 81: b8 = encattrbyte(at.s(RYRMGV).mid(2, 2)); break;
    case 121: w6 = uint16_t(16 * encattrbyte(at.s(WATLEV))); break;
    // The record stores the value chosen by dreiWege, not the attribute's own code.
    case 20514: b8 = dreiWege(encattrbyte(at.s(20679)), 3, 6, 4); break;
    case 20531: b8 = dreiWege(encattrbyte(at.s(20660)), 3, 9, 4); break;
    case 20517: {
        // A zero from attribute 20566 falls back to 50 plus the value of 20695.
        b8 = encattrbyte(at.s(20566));
        if (b8 == 0) b8 = uint8_t(50 + encattrbyte(at.s(20695)));
        break;
    }
    default: break;
    }

    // A named object shows in category 1, though class 12 qualifies only with primitive 1.
    // Otherwise it is category 2 if visible and 3 if not.
    if (kat == RegelN) {
        if (!name.isEmpty() && (klasse != 12 || primitiv == 1))
            kat = 1;
        else
            kat = sichtbar ? 2 : 3;
    } else if (kat == RegelS) {
        // Word 6 packs EXPSOU in the low nibble and 16 times WATLEV above it. Depth comes from
        // VALSOU in tenths, falling back to attribute 20623 when below 1. Category 1 goes to
        // EXPSOU 2 or a negative depth, else 3. TECSOU then replaces byte 10.
        const uint8_t exp = encattrbyte(at.s(EXPSOU));
        w6 = uint16_t(exp + 16 * encattrbyte(at.s(WATLEV)));
        i28 = encattrzehntel(at.s(VALSOU));
        if (i28 < 1) i28 = encattrzehntel(at.s(20623));
        kat = (exp == 2 || i28 < 0) ? 1 : 3;
        s.setByte(10, encattrfarbe(at.s(TECSOU)));
    } else if (kat == RegelC) {
        // The first value always lands in byte 8, and also in byte 9 when it is 107..110. A
        // nonzero second value goes to byte 9 if in 107..110, otherwise it replaces byte 8. When
        // 20591 leaves byte 8 at 0, attribute 20718 is read the same way and may overwrite byte 9
        // as well.
        uint8_t byte8 = 0, byte9 = s.byte9();
        bool b9gesetzt = false;
        auto fuellen = [&](int attr) {
            uint8_t erst = encattrbyte(at.s(attr));
            byte8 = erst;
            if (erst >= 107 && erst <= 110) { byte9 = erst; b9gesetzt = true; }
            uint8_t zweit = encattrbyte2(at.s(attr));
            if (zweit > 0) {
                if (zweit >= 107 && zweit <= 110) { byte9 = zweit; b9gesetzt = true; }
                else byte8 = zweit;
            }
        };
        fuellen(20591);
        if (byte8 == 0) fuellen(20718);
        (void)b9gesetzt;
        b8 = byte8;
        s.setByte(9, byte9);
        w6 = encattrint(at.s(20555));
        // A 20555 value outside 501..510 is replaced by byte 8. For 104 the upper-cased text of
        // slot 102 can turn it into 86 or 153, and the barrel words are checked first.
        if (w6 < 501 || w6 > 510) {
            w6 = b8;
            if (b8 == 104) {
                QByteArray info = at.l(102).toUpper();
                if (info.contains("BARREL") || info.contains("FASS")) w6 = 86;
                else if (info.contains("STEIN") || info.contains("STONE") || info.contains("FELS") || info.contains("ROCK")) w6 = 153;
            }
        }
        // Unlike rule S, the fallback to 20623 happens only at exactly 0, so a negative VALSOU is
        // kept.
        i28 = encattrzehntel(at.s(VALSOU));
        if (i28 == 0) i28 = encattrzehntel(at.s(20623));
        kat = 1;
    }

    s.setByte(8, b8);
    s.setWort6(w6);
    s.setInt28(i28);
    // Categories 2 and 3 become 1 when buchstabenzweck is set; category 0 from an unlisted class
    // stays 0.
    if (buchstabenzweck && kat > 1) kat = 1;
    return {s, kat};
}

// Bytes 4..11 take single encoded bytes. Offsets 12..21 take five 16-bit words written with
// putU16: height and VALNMR in tenths, the orientation and both sector bounds in hundredths.
TEncPunktSatz lichtsatz(const EncAttributSatz& at)
{
    TEncPunktSatz s;
    s.setCode(EncLichtcode);
    s.setByte(4, encattrbyte(at.s(CATLIT)));
    s.setByte(5, encattrbyte2(at.s(CATLIT)));
    s.setByte(6, encattrbyte(at.s(29)));
    s.setByte(7, encattrbyte(at.s(LITCHR)));
    s.setByte(8, encattrbyte(at.s(LITVIS)));
    s.setByte(9, encattrbyte(at.s(MARSYS)));
    s.setByte(10, encattrbyte(at.s(MLTYLT)));
    s.setByte(11, encattrbyte(at.s(STATUS)));
    platform::putU16(s.b.data() + 12, encattrwort10(at.s(HEIGHT)));
    platform::putU16(s.b.data() + 14, encattrwinkel(at.s(ORIENT)));
    platform::putU16(s.b.data() + 16, encattrwinkel(at.s(SECTR1)));
    platform::putU16(s.b.data() + 18, encattrwinkel(at.s(SECTR2)));
    platform::putU16(s.b.data() + 20, encattrwort10(at.s(VALNMR)));
    return s;
}

// Each of up to three list bytes indexes Woerter, and index 0 is empty. The walk stops at the
// first value outside 1..18, so "4,1" gives v = 260, which reads "sand,mud". The joined text is
// cut to EncTextlaenge.
QByteArray meeresboden(const EncAttributSatz& at)
{
    static const char* const Woerter[19] = {"",       "mud",  "clay",  "silt",    "sand",  "stone", "gravel",
                                            "pebbles", "cobbles", "rock", "marsh", "lava", "snow",  "ice",
                                            "coral",  "swamp", "bog/moor", "shells", "boulder"};
    const int32_t v = encattrliste(at.s(NATSUR));
    QByteArray t;
    int w1 = v & 31;
    if (w1 >= 1 && w1 <= 18) {
        t = Woerter[w1];
        int w2 = (v / 256) & 31;
        if (w2 >= 1 && w2 <= 18) {
            t += QByteArray(",") + Woerter[w2];
            int w3 = v / 65536;
            if (w3 >= 1 && w3 <= 18) t += QByteArray(",") + Woerter[w3];
        }
    }
    return t.left(EncTextlaenge);
}

namespace {
// The first EncTextlaenge characters go under code and every further chunk under fortsetzung. An
// empty text still yields one record, so callers test for emptiness first.
void textMitFortsetzung(QByteArray& strom, int code, int fortsetzung, const QByteArray& text)
{
    anhaengen(strom, TEncPunktSatz::mitText(code, text.left(EncTextlaenge)));
    for (int i = EncTextlaenge; i < text.size(); i += EncTextlaenge)
        anhaengen(strom, TEncPunktSatz::mitText(fortsetzung, text.mid(i, EncTextlaenge)));
}
} // namespace

// Records go out in this order: the light, the name, the second text, the attribute texts, then
// the object record last. Name and second text are cut to one record each, without continuations.
void schreibeGruppe(QByteArray& strom, const TEncPunktSatz& objekt, const QByteArray& name,
                    const QByteArray& zweittext, const EncAttributSatz& at, const TEncPunktSatz* licht)
{
    if (licht) anhaengen(strom, *licht);
    if (!name.isEmpty()) anhaengen(strom, TEncPunktSatz::mitText(EncNamenstueck, name.left(EncTextlaenge)));
    if (!zweittext.isEmpty()) anhaengen(strom, TEncPunktSatz::mitText(EncZweittext, zweittext.left(EncTextlaenge)));
    // Only filled slots can hold a text: they are visited in code order,
    // codes 1..229, the tide and time texts, 20481..20729, 22481..22499.
    using A = EncAttributSatz;
    std::array<uint16_t, A::Anzahl> stellen;
    const int n = at.gefuellt(stellen);
    auto bereich = [&](int von, int bis, auto&& schreibe) {
        for (int k = 0; k < n; ++k) {
            const int i = stellen[std::size_t(k)];
            if (i < von || i > bis) continue;
            const QByteArray& t = at.anStelle(i);
            if (!t.isEmpty()) schreibe(i, t);
        }
    };
    bereich(1, 229, [&](int s, const QByteArray& t) {
        // Slot s is written as code 200 + s. The continuations of slots 120 and 158 reuse their
        // own number, and all others use EncFortsetzung.
        textMitFortsetzung(strom, 200 + s, s == 120 ? 120 : s == 158 ? 158 : EncFortsetzung, t);
    });
    // Read through l rather than the filled-slot list, and written after the whole 1..229 pass.
    for (int code : {159, 160, 162, 165, 166, 167}) {
        const QByteArray& t = at.l(code);
        if (!t.isEmpty()) textMitFortsetzung(strom, 200 + code, EncFortsetzung, t);
    }
    // Slot Zusatz+1 becomes record code 20480 + 1 - 20000 = 481, and Zusatz+249 becomes 729.
    bereich(A::Zusatz + 1, A::Zusatz + 249, [&](int i, const QByteArray& t) {
        textMitFortsetzung(strom, 20480 + (i - A::Zusatz) - 20000, EncFortsetzung, t);
    });
    // Slot Meta+1 becomes 22480 + 1 - 21600 = 881, and Meta+19 becomes 899.
    bereich(A::Meta + 1, A::Meta + 19, [&](int i, const QByteArray& t) {
        textMitFortsetzung(strom, 22480 + (i - A::Meta) - 21600, EncFortsetzung, t);
    });
    // The texts of slots 102 and 300 go under codes 302 and 399, after all slot texts.
    if (!at.l(102).isEmpty()) textMitFortsetzung(strom, 302, EncFortsetzung, at.l(102));
    if (!at.l(300).isEmpty()) textMitFortsetzung(strom, 399, EncFortsetzung, at.l(300));
    anhaengen(strom, objekt);
}

} // namespace enc
