/*
 * Turns one S-57 cell, read as ISO 8211 records, into the byte streams of the chart cache and the
 * values of its catalogue line. A converter runs in a fixed order: beginne resets every member,
 * lese reads all records, then abschliessen and katalogwerte hand out the streams and bounds.
 * Vector records fill a coordinate pool, node tables and an edge table. Each feature record
 * resolves its spatial pointers against these at once, so it sees only vectors read before it.
 * Points, lines and areas go to separate streams by category; each area is built in a work stream
 * and filed when its feature ends.
 */
#include "enc/enckonvert.h"

#include "platform/cp1252.h"
#include "platform/zahlen.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace enc {

// Scales roh × zaehler / faktor and rounds halves away from zero. With roh 5, zaehler 1 and faktor
// 2, p is 5, q is 2 and r is 1, and 2·1 ≥ 2 lifts q to 3; with roh −5, r is −1 and q goes from −2
// to −3. A factor of zero or less gives 0 instead of dividing, and the result is clamped to the
// int32 range.
int32_t skaliere(int64_t roh, int64_t zaehler, int64_t faktor)
{
    if (faktor <= 0) return 0;
    // |roh| < 2^31 and zaehler <= 10^7: the product stays far inside int64.
    const int64_t p = roh * zaehler;
    int64_t q = p / faktor;
    const int64_t r = p % faktor;
    if (2 * (r < 0 ? -r : r) >= faktor) q += (p < 0 ? -1 : 1);
    return int32_t(std::clamp<int64_t>(q, INT32_MIN, INT32_MAX));
}

namespace {

// The ISO 8211 unit terminator, which ends a subfield; the next line is the field terminator,
// which ends a whole field.
constexpr char UT = 0x1F;
constexpr char FT = 0x1E;

// Inland ENC attribute codes that stand for standard ones.
int inlandAttribut(int code)
{
    switch (code) {
    case 17000: return 8;
    case 17002: return 61;
    case 17003: return 62;
    case 17004: return 131;
    case 17005: return 185;
    case 17007: return 25;
    case 17008: return 30;
    case 17009: return 109;
    case 17010: return 14;
    case 17011: return 36;
    case 17012: return 60;
    case 17064: return 116;
    case 17101: return 11;
    case 17102: return 31;
    case 17103: return 96;
    case 17104: return 187;
    case 17106: return 55;
    default: break;
    }
    // Codes in these two gaps become 0, which attributAblegen then stores in slot 0. 17064 is
    // handled by the switch above, so it is not caught by the gap. Every code not named here
    // passes through unchanged.
    if ((code >= 17050 && code <= 17063) || (code >= 17065 && code <= 17100)) return 0;
    return code;
}

// Inland ENC object classes that stand for standard ones.
int inlandKlasse(int k)
{
    switch (k) {
    case 17003: return 42;
    case 17004: return 44;
    case 17005: return 112;
    case 17011: return 11;
    case 17018: return 306;
    case 17021: return 95;
    case 17022: return 309;
    case 17028: return 7;
    case 17029: return 17;
    case 17030: return 35;
    case 17067: return 0;
    case 40113: return 116;
    default: break;
    }
    // Classes 17050..17056 and 17067 become 0, which merkmalsatz's class range test rejects, so
    // such features draw nothing. No result of this function is itself one of its keys, so
    // applying it again, as merkmalsatz does for every pointer, changes nothing.
    if (k >= 17050 && k <= 17056) return 0;
    return k;
}

// A text subfield: bytes up to the unit or field terminator; bytes below 32
// are passed over. `feldEnde` tells whether the field terminator ended it.
// False when the field ends without a terminator.
bool textLesen(platform::ByteCursor& c, QByteArray& out, bool& feldEnde, int grenze)
{
    // Scans first for the terminator and notes whether any other control byte occurs. Without one,
    // the text is copied in one piece; otherwise it is copied byte by byte, leaving the control
    // bytes out. The cap counts kept bytes: "AB", a control byte, then "C" with grenze 2 gives
    // "AB".
    out = QByteArray();
    feldEnde = false;
    if (c.failed()) return false;
    const char* p = c.data() + c.pos();
    const std::size_t rest = c.remaining();
    std::size_t n = 0;
    bool steuerzeichen = false;
    for (; n < rest; ++n) {
        const char b = p[n];
        if (b == UT || b == FT) break;
        steuerzeichen = steuerzeichen || uint8_t(b) <= 31;
    }
    // A negative grenze means no cap: the cap is then the scanned length itself.
    const std::size_t grenzeU = grenze < 0 ? n : std::size_t(grenze);
    if (!steuerzeichen) {
        if (n > 0 && grenzeU > 0) out = QByteArray(p, qsizetype(std::min(n, grenzeU)));
    } else {
        for (std::size_t i = 0; i < n; ++i)
            if (uint8_t(p[i]) > 31 && std::size_t(out.size()) < grenzeU) out.append(p[i]);
    }
    // No terminator: the rest is consumed, so later reads on this cursor find nothing, and the
    // caller gets false with out still filled.
    if (n == rest) {
        c.skip(rest);
        return false;
    }
    feldEnde = p[n] == FT;
    c.skip(n + 1);
    return true;
}

// The same for two-byte texts (national lexical level 2): the terminators
// are whole 16-bit units.
bool text2Lesen(platform::ByteCursor& c, QByteArray& out, bool& feldEnde, int grenze)
{
    // Reads 16-bit units until a unit-terminator or field-terminator unit, dropping control units
    // and cutting the text to grenze characters as it grows; the text is handed out in code page
    // 1252. The loop also stops when fewer than two bytes remain. That counts as success unless
    // the cursor has failed, so a text cut off at the end of the field is kept.
    out.clear();
    feldEnde = false;
    QString s;
    while (c.remaining() >= 2 && c.ok()) {
        uint16_t u = c.u16();
        if (u == uint16_t(UT)) break;
        if (u == uint16_t(FT)) { feldEnde = true; break; }
        if (u > 31) s.append(QChar(char16_t(u)));
        if (grenze >= 0 && s.size() > grenze) s.truncate(grenze);
    }
    if (!(feldEnde || c.ok())) return false;
    out = platform::toCp1252(s);
    // a field terminator of one byte behind the last unit
    return true;
}

// Number of fixed-size entries of a list field (SG2D, SG3D, VRPT, FSPT); -1
// when the field is not whole entries followed by its terminator.
int eintraege(const Iso8211Satz& s, const Iso8211Feld& f, int groesse)
{
    // The field's last byte must be the terminator, and the bytes before it must make a whole
    // number of entries. An SG2D field of 17 bytes holds (17 − 1) / 8 = 2 coordinate pairs; one of
    // 16 bytes fails the size test and gives −1. A field holding only its terminator gives 0
    // entries.
    if (f.len < 1 || s.daten()[f.pos + f.len - 1] != FT || (f.len - 1) % groesse != 0) return -1;
    return (f.len - 1) / groesse;
}

// The first n bytes of a text (the text itself, shared, when it is not longer).
inline QByteArray kurz(const QByteArray& t, int n) { return t.size() <= n ? t : t.left(n); }

bool inListe(int k, std::initializer_list<std::pair<int, int>> l)
{
    for (auto& r : l)
        if (k >= r.first && k <= r.second) return true;
    return false;
}

// Display category of a line feature (lines) or of the outline of an area
// that is not filled (outlines); 0 = not stored, -1: the caller decides.
int linienKategorie(int k)
{
    // The three lists are tested in this order and the first match decides. Classes 20514 and
    // 20531 lie in no range, because the category-1 ranges stop just below each and resume just
    // above, so they get category 1 further down. Every class not listed gets 3. Class 302 falls
    // in 170..402 and is not stored.
    if (inListe(k, {{25, 25}, {36, 36}, {54, 54}, {81, 81}, {170, 402}, {504, 504}, {21007, 21007}, {40103, 40103}, {40119, 40119}}))
        return 0;
    if (inListe(k, {{1, 2},     {4, 9},     {11, 19},   {21, 21},   {23, 24},       {26, 35},       {39, 41},
                    {44, 48},   {50, 50},   {52, 52},   {56, 61},   {63, 66},       {68, 69},       {71, 71},
                    {73, 77},   {79, 80},   {83, 84},   {87, 90},   {92, 93},       {95, 98},       {101, 105},
                    {108, 108}, {110, 113}, {119, 125}, {127, 127}, {129, 129},     {136, 142},     {144, 150},
                    {152, 155}, {159, 169}, {20481, 20513}, {20515, 20530}, {20532, 20799}, {40109, 40109}}))
        return 1;
    if (inListe(k, {{3, 3}, {20, 20}, {38, 38}, {49, 49}, {51, 51}, {53, 53}, {67, 67}, {70, 70}, {82, 82}, {85, 85},
                    {91, 91}, {99, 100}, {109, 109}, {114, 115}, {118, 118}, {133, 134}, {22001, 22019},
                    {40101, 40101}, {40104, 40104}, {40116, 40116}}))
        return 2;
    if (k == 20514 || k == 20531) return 1;
    return 3;
}

int umrissKategorie(int k, const EncAttributSatz& at)
{
    // Outline categories for area features that are drawn as lines, chosen like linienKategorie
    // with the first match winning. Class 1 alone depends on an attribute: category 2 when
    // encattrbyte of attribute 103 is 1, and 3 otherwise.
    if (inListe(k, {{25, 25},   {31, 32},   {36, 36},       {56, 56},       {73, 73},       {81, 81},
                    {110, 110}, {119, 119}, {148, 148},     {170, 402},     {504, 504},     {20509, 20509},
                    {21007, 21007}, {21484, 21484}, {21486, 21486}, {40103, 40103}, {40119, 40119}}))
        return 0;
    if (inListe(k, {{21, 21}, {34, 34}, {41, 41}, {52, 52}, {68, 68}, {80, 80}, {93, 93}, {96, 96}, {145, 146},
                    {149, 149}, {152, 152}, {20481, 20508}, {20510, 20513}, {20515, 20530}, {20532, 20799},
                    {40109, 40109}}))
        return 1;
    if (inListe(k, {{3, 4},     {20, 20},   {26, 27},   {46, 46},   {48, 48},       {51, 51},       {67, 67},
                    {82, 83},   {88, 88},   {91, 92},   {100, 100}, {112, 112},     {118, 118},     {120, 120},
                    {133, 134}, {21006, 21006}, {22001, 22019}, {40101, 40101}, {40104, 40104}, {40116, 40116}}))
        return 2;
    if (k == 1) return encattrbyte(at.s(103)) == 1 ? 2 : 3;
    if (k == 20514 || k == 20531) return 1;
    return 3;
}

bool gefuellt(int k)
{
    // Classes whose area features outside group 1 are filled; fspt sends area features of every
    // other class to linie as outlines. Found by a linear search over the 36 codes on each call.
    static const int F[] = {2,  11, 12, 13, 23,  24,  35,  38,  42,  45,  46,  57,  59,  61,  64,  65,    69,   70,
                            71, 79, 86, 87, 95, 114, 115, 122, 125, 127, 128, 135, 147, 150, 151, 155, 20517, 20542};
    return std::find(std::begin(F), std::end(F), k) != std::end(F);
}

} // namespace

void EncKonverter::beginne(const QString& zellname)
{
    // The third character of the cell name, upper-cased, steers the conversion. '5' to '7' or 'B'
    // files areas in three parts (dreiFlaechen_). Any character above '9' other than 'B' and 'M'
    // sets buchstabenzweck_, which later caps line and point categories at 1 and area keys at 81.
    // A name shorter than three characters reads as a blank and sets neither.
    zellname_ = platform::toCp1252(zellname);
    QChar z = zellname.size() >= 3 ? zellname[2].toUpper() : QChar(' ');
    const char16_t c = z.unicode();
    dreiFlaechen_ = (c >= u'5' && c <= u'7') || c == u'B';
    buchstabenzweck_ = c > u'9' && c != u'B' && c != u'M';
    // These factors stand until a DSPM record sets others.
    comf_ = 10000000;
    somf_ = 10;
    faktorenMerken();
    nall_ = 1;
    // Bounds start inverted, so the first coverage vertex seen in linie replaces all four.
    // abdeckung and katalogwerte use them as they stand.
    grenzeMinY_ = grenzeMinX_ = 2000000000;
    grenzeMaxY_ = grenzeMaxX_ = -2000000000;
    band_ = 0;
    pool_.clear();
    tiefenpool_.clear();
    knoten110_.leeren();
    knoten120_.leeren();
    tiefen_.clear();
    kanten_.leeren();
    at_.leeren();
    flaechenschluessel_ = 0;
    polygonwert_ = 0;
    ersteKante_ = true;
    mitLoechern_ = false;
    sumY_ = sumX_ = 0;
    zaehl_ = 0;
    for (auto& s : P_) s.leeren();
    for (auto& s : L_) s.leeren();
    for (auto& s : mitLoch_) s.leeren();
    tiefenstrom_.leeren();
    arbeit_.leeren();
    for (Strom* s : {&ohne1_, &ohne2bis80_, &ohne81_, &ohne82_, &ohne83_, &ohne84_}) s->leeren();
    bericht = Konvertierungsbericht{};
}

EncKonverter::Ergebnis EncKonverter::lese(QIODevice* dev)
{
    Ergebnis e;
    // every coordinate takes 8 bytes in the cell: the pool never needs
    // more, so it is not moved while it fills (soundings are few)
    if (!dev->isSequential()) {
        // The clamp keeps a device size below the read position from becoming a negative
        // reservation, and caps the reservation at 1 GiB. A sequential device reserves nothing,
        // and the pool grows as needed.
        const qint64 rest = std::clamp<qint64>(dev->size() - dev->pos(), 0, qint64(1) << 30);
        pool_.reserve(std::size_t(rest / 8));
    }
    Iso8211Leser leser(dev);
    Iso8211Satz s;
    bool erster = true;
    for (;;) {
        // Called once per record here, and in merkmalsatz once per spatial pointer, so a window
        // can keep moving during long cells.
        if (aktivitaet) aktivitaet(aktivitaetKontext);
        auto r = leser.naechster(s);
        if (r == Iso8211Leser::Ergebnis::Ende) break;
        // A read error ends the loop. What was converted so far is kept and judged by the tests
        // after the loop.
        if (r == Iso8211Leser::Ergebnis::Fehler) {
            e.meldungen << QString::fromUtf8("Zelle beschädigt: %1; der Rest der Datei wird nicht gelesen").arg(leser.meldung());
            break;
        }
        // A skipped record also ends the chance of a leading descriptive record, since only the
        // first record can be one.
        if (r == Iso8211Leser::Ergebnis::Uebersprungen) {
            ++bericht.uebersprungen;
            erster = false;
            continue;
        }
        if (erster) {
            erster = false;
            // the data descriptive record: only its length is of use here
            if (s.leaderArt() == 'L') continue;
        }
        // Records with none of the four fields are counted but change nothing. A DSID or DSPM
        // record that refuses the cell stops reading at once, before any further feature is
        // converted.
        ++bericht.saetze;
        bool ok = true;
        if (s.feld("VRID")) ok = vektorsatz(s);
        else if (s.feld("FRID")) ok = merkmalsatz(s);
        else if (s.feld("DSID")) {
            ok = datensatzkennung(s, e);
            if (e.abgelehnt) break;
        } else if (s.feld("DSPM")) {
            ok = parameter(s, e);
            if (e.abgelehnt) break;
        }
        // A record whose handler returns false counts as skipped, and the count reaches the caller
        // in the message below.
        if (!ok) ++bericht.uebersprungen;
    }
    if (bericht.uebersprungen > 0)
        e.meldungen << QString::fromUtf8("%1 fehlerhafte Sätze übersprungen").arg(bericht.uebersprungen);
    // A file of which no object could be read is no cell, however it ended
    // (a cut inside its last record reads as a clean end): converted, it
    // would stand in the catalogue with the whole world as its extent. Nor
    // is a cell whose objects have no position at all: without coverage, its
    // extent is that of its positions (see katalogwerte).
    if (!e.abgelehnt && bericht.merkmale == 0) {
        e.abgelehnt = true;
        e.meldungen << QString::fromUtf8("Zelle beschädigt, kein Objekt lesbar: nicht konvertiert und nicht in den "
                                         "Katalog aufgenommen");
    } else if (!e.abgelehnt && !abgedeckt() && pool_.empty() && tiefenpool_.empty()) {
        e.abgelehnt = true;
        e.meldungen << QString::fromUtf8("Zelle ohne Abdeckung und ohne Position, ihr Gebiet ist unbekannt: nicht "
                                         "konvertiert und nicht in den Katalog aufgenommen");
    }
    // Set even for a refused cell; the caller must check abgelehnt.
    e.gelesen = true;
    bericht.abgelehnt = e.abgelehnt;
    bericht.comf = int32_t(comf_);
    bericht.somf = int32_t(somf_);
    bericht.knoten = knoten110_.size() + knoten120_.size();
    bericht.kanten = kanten_.size();
    return e;
}

bool EncKonverter::datensatzkennung(const Iso8211Satz& s, Ergebnis& e)
{
    // DSID starts with RCNM, RCID, EXPP and INTU, then the texts DSNM, EDTN and UPDN. The first
    // two texts must end with a unit terminator: a field terminator after either means the later
    // texts are missing, and the record counts as broken.
    auto c = s.cursor(*s.feld("DSID"));
    c.u8();
    c.i32();
    const int expp = c.u8();
    c.u8(); // INTU
    QByteArray dsnm, edtn, updn;
    bool fe = false;
    bool ok = textLesen(c, dsnm, fe, 255) && !fe && textLesen(c, edtn, fe, 255) && !fe && textLesen(c, updn, fe, 255);
    if (!ok || c.failed()) return false;
    // An EXPP other than 1, or an UPDN whose fuehrendeZahl is above 0, marks an update. The
    // refusal returns true, so the record is not also counted as skipped.
    const bool update = expp != 1 || fuehrendeZahl(updn) > 0;
    if (update) {
        e.abgelehnt = true;
        e.meldungen << QStringLiteral("%1 ist eine Aktualisierung (Ausgabe %2, Update %3), keine Basiszelle: nicht konvertiert")
                           .arg(QString::fromLatin1(dsnm), QString::fromLatin1(edtn), QString::fromLatin1(updn));
        return true;
    }
    // From DSSI only the third byte, NALL, is used. It stays at 1 from beginne when the field is
    // missing or short; a value of 2 makes nationalfeld read 16-bit texts.
    if (const Iso8211Feld* f = s.feld("DSSI")) {
        auto d = s.cursor(*f);
        d.u8();          // DSTR
        d.u8();          // AALL
        int nall = d.u8();
        if (d.ok()) nall_ = nall;
    }
    return true;
}

bool EncKonverter::parameter(const Iso8211Satz& s, Ergebnis& e)
{
    // The subfields before COMF are read only to advance the cursor. A record cut short refuses
    // the cell and returns false, so it is also counted as skipped. Factors of zero or less refuse
    // the cell but return true.
    auto c = s.cursor(*s.feld("DSPM"));
    c.u8();
    c.i32();
    c.u8(); c.u8(); c.u8(); // HDAT VDAT SDAT
    c.i32();                // CSCL
    c.u8(); c.u8(); c.u8(); c.u8(); // DUNI HUNI PUNI COUN
    const int32_t comf = c.i32();
    const int32_t somf = c.i32();
    if (c.failed()) {
        e.abgelehnt = true;
        e.meldungen << QString::fromUtf8("Datensatzparameter (DSPM) unvollständig: Zelle nicht konvertiert");
        return false;
    }
    if (comf <= 0 || somf <= 0) {
        e.abgelehnt = true;
        e.meldungen << QString::fromUtf8("Ungültige Faktoren COMF=%1 SOMF=%2: Zelle nicht konvertiert").arg(comf).arg(somf);
        return true;
    }
    comf_ = comf;
    somf_ = somf;
    faktorenMerken();
    return true;
}

bool EncKonverter::vektorsatz(const Iso8211Satz& s)
{
    // Nodes (RCNM 110, 120) and edges (130) keep their coordinates in pool_, and soundings keep
    // theirs in tiefenpool_. The pools hold the raw values copied byte for byte; they pass through
    // lat only when features are written.
    auto c = s.cursor(*s.feld("VRID"));
    const int rcnm = c.u8();
    const int32_t rcid = c.i32();
    if (c.failed()) return false;

    // An edge's VRPT holds 9-byte pointers to its nodes. At most two are read, and a single one
    // serves as both begin and end.
    if (const Iso8211Feld* f = s.feld("VRPT"); f && rcnm == 130) {
        if (eintraege(s, *f, 9) < 1) return false;
        auto v = s.cursor(*f);
        struct Zeiger { int rcnm; int32_t rcid; int topi; };
        Zeiger z[2]{};
        int n = 0;
        while (v.remaining() >= 9 && n < 2 && v.ok()) {
            z[n].rcnm = v.u8();
            z[n].rcid = v.i32();
            v.u8(); v.u8(); // ORNT USAG
            z[n].topi = v.u8();
            v.u8();         // MASK
            ++n;
        }
        if (v.failed() || n == 0) return false;
        if (n == 1) z[1] = z[0];
        // begin and end node by their topology indicator (1 begin, 2 end)
        int anf = 0, end = 1;
        // Pointers are taken in file order unless they are marked end and then begin (topi 2, then
        // 1); in that case they are swapped.
        if (z[0].topi == 2 && z[1].topi == 1) { anf = 1; end = 0; }
        Kante& k = kanten_[rcid];
        // schluessel packs RCNM and RCID into one key; knotenpunkt decodes it as RCNM in the high
        // 32 bits and RCID in the low ones.
        k.anfang = schluessel(z[anf].rcnm, z[anf].rcid);
        k.ende = schluessel(z[end].rcnm, z[end].rcid);
    }

    const Iso8211Feld* sg2 = s.feld("SG2D");
    const Iso8211Feld* sg3 = sg2 ? nullptr : s.feld("SG3D");
    if (sg2) {
        auto v = s.cursor(*sg2);
        const int n = eintraege(s, *sg2, 8);
        if (n < 1) return false;
        const int32_t erster = int32_t(pool_.size());
        // YCOO and XCOO, little-endian, as a point of the pool is laid out
        static_assert(sizeof(Pkt) == 8);
        // When view yields the bytes, they are copied in one piece; a failed cursor then removes
        // any points just added.
        if (const char* roh = v.view(std::size_t(n) * 8)) {
            pool_.resize(std::size_t(erster) + std::size_t(n));
            std::memcpy(&pool_[std::size_t(erster)], roh, std::size_t(n) * 8);
        }
        if (v.failed() || n == 0) {
            pool_.resize(std::size_t(erster));
            return false;
        }
        // A node keeps only its first point, even when SG2D holds more. An edge keeps its whole
        // run as a first index and a count. Other record kinds keep no points.
        if (rcnm == 110 || rcnm == 120) {
            (rcnm == 110 ? knoten110_ : knoten120_)[rcid] = erster;
            pool_.resize(std::size_t(erster) + 1);
        } else if (rcnm == 130) {
            kanten_[rcid].punkte = {erster, n};
        } else {
            pool_.resize(std::size_t(erster));
        }
    } else if (sg3) {
        auto v = s.cursor(*sg3);
        const int n = eintraege(s, *sg3, 12);
        // A sounding record may hold zero soundings; it is still filed under its key, with a count
        // of 0.
        if (n < 0) return false;
        const int32_t erster = int32_t(tiefenpool_.size());
        // YCOO, XCOO and VE3D, as a sounding of the pool is laid out
        static_assert(sizeof(Tief) == 12);
        if (const char* roh = v.view(std::size_t(n) * 12)) {
            tiefenpool_.resize(std::size_t(erster) + std::size_t(n));
            if (n > 0) std::memcpy(&tiefenpool_[std::size_t(erster)], roh, std::size_t(n) * 12);
        }
        if (v.failed()) {
            tiefenpool_.resize(std::size_t(erster));
            return false;
        }
        tiefen_[schluessel(rcnm, rcid)] = {erster, n};
    }
    // Creates an empty edge entry if none exists, so kantenpunkte finds every edge record even
    // without VRPT or SG2D.
    if (rcnm == 130) kanten_[rcid];
    return true;
}

void EncKonverter::attributAblegen(int code, const QByteArray& wert)
{
    // These codes are kept whole in the long slots, before the 255-byte cut and before the inland
    // mapping.
    if (code == 102 || code == 159 || code == 160 || code == 162 || code == 165 || code == 166 || code == 167) {
        *at_.lang(code) = wert;
        return;
    }
    // Other values are cut to 255 bytes and their code is mapped by inlandAttribut; most are then
    // stored cut to 127 bytes.
    QByteArray w = kurz(wert, 255);
    code = inlandAttribut(code);
    switch (code) {
    // These codes are dropped.
    case 128: case 129: case 132: case 147: case 148: return;
    case 133: {
        int fehler = 0;
        int v = w.isEmpty() ? 0 : platform::valInt(w, &fehler);
        if (w.isEmpty() || fehler != 0) {
            at_.massstab = EncImmer;
        } else {
            // Scale values ending in 9 are raised by 1, and 24999 becomes 30000. So 49999 gives
            // 50000, −9 gives −8, and 12000 stays. An empty or unparsable value gives EncImmer.
            if (v == 24999) v = 30000;
            else if (std::abs(v) % 10 == 9) v += 1;
            at_.massstab = v;
        }
        return;
    }
    // Empty values get fixed defaults. The codes outside 0..228 in the next cases go to their own
    // slots.
    case 37: *at_.slot(37) = w.isEmpty() ? QByteArray("99") : kurz(w, 127); return;
    case 117: *at_.slot(117) = w.isEmpty() ? QByteArray("361") : kurz(w, 127); return;
    case 20000: *at_.slot(200) = kurz(w, 127); return;
    case 21006: *at_.slot(216) = kurz(w, 127); return;
    case 22000: *at_.slot(220) = kurz(w, 127); return;
    case 22076: *at_.slot(157) = kurz(w, 127); return;
    default: break;
    }
    // Any code outside these ranges is dropped.
    if ((code >= 0 && code <= 228) || (code >= 20480 && code <= 20729) || (code >= 22480 && code <= 22499))
        *at_.slot(code) = kurz(w, 127);
}

bool EncKonverter::attributfeld(platform::ByteCursor c)
{
    QByteArray wert;
    bool fe = false;
    // Reads pairs of a 16-bit code and a text until the field terminator. The loop needs more than
    // one byte left, since a lone byte can only be the terminator. An unterminated text fails the
    // whole field, and with it the feature record.
    while (c.remaining() > 1 && c.ok()) {
        int code = c.u16();
        if (!textLesen(c, wert, fe, -1) || c.failed()) return false;
        attributAblegen(code, wert);
        if (fe) break;
    }
    return c.ok();
}

bool EncKonverter::nationalfeld(platform::ByteCursor c)
{
    QByteArray wert;
    bool fe = false;
    // With NALL 2 the texts are 16-bit units, so a pair needs more than three bytes: two for the
    // code and at least one unit. Only codes 300 to 305 are kept, and 300 goes uncut into a long
    // slot.
    while (c.remaining() > (nall_ == 2 ? 3u : 1u) && c.ok()) {
        int code = c.u16();
        bool ok = nall_ == 2 ? text2Lesen(c, wert, fe, -1) : textLesen(c, wert, fe, -1);
        if (!ok || c.failed()) return false;
        if (code == 300)
            *at_.lang(300) = wert;
        else if (code >= 301 && code <= 305)
            *at_.slot(code) = kurz(wert, 127);
        if (fe) break;
    }
    return c.ok();
}

bool EncKonverter::merkmalsatz(const Iso8211Satz& s)
{
    // FRID gives PRIM (1 point, 2 line, 3 area, as fspt dispatches them), GRUP and OBJL; RCNM and
    // RCID are passed over.
    auto c = s.cursor(*s.feld("FRID"));
    c.u8();
    c.i32();
    const int prim = c.u8();
    const int grup = c.u8();
    const int objl = c.u16();
    if (c.failed()) return false;
    // A feature counts as read as soon as FRID parses, before its attributes, so a cell whose
    // features all have broken attributes is not refused as having no object.
    ++bericht.merkmale;
    // Attributes are reset for each feature, so no value carries over to the next one.
    at_.leeren();
    if (const Iso8211Feld* f = s.feld("ATTF"); f && !attributfeld(s.cursor(*f))) return false;
    if (const Iso8211Feld* f = s.feld("NATF"); f && !nationalfeld(s.cursor(*f))) return false;
    const Iso8211Feld* fs = s.feld("FSPT");
    // A feature without FSPT is counted but draws nothing.
    if (!fs) return true;

    std::vector<Raumzeiger>& zeiger = zeiger_;
    zeiger.clear();
    if (eintraege(s, *fs, 8) < 0) return false;
    auto v = s.cursor(*fs);
    while (v.remaining() >= 8 && v.ok()) {
        Raumzeiger e;
        e.rcnm = v.u8();
        e.rcid = v.i32();
        e.ornt = v.u8();
        e.usag = v.u8();
        v.u8(); // MASK
        zeiger.push_back(e);
    }
    if (v.failed()) return false;

    // The area, label-sum and second-vertex state starts fresh for each feature.
    flaechenschluessel_ = 0;
    ersteKante_ = true;
    mitLoechern_ = false;
    sumY_ = sumX_ = 0;
    zaehl_ = 0;
    zweiter_ = {0, 0};
    int klasse = objl;
    for (const Raumzeiger& e : zeiger) {
        if (aktivitaet) aktivitaet(aktivitaetKontext);
        klasse = inlandKlasse(klasse);
        // Class 0 from the inland mapping, and classes 303..399 and 506..20000, draw nothing.
        if ((klasse >= 1 && klasse <= 302) || (klasse >= 400 && klasse <= 505) || klasse > 20000)
            fspt(klasse, prim, grup, e.ornt, e.usag, e.rcnm, e.rcid);
    }
    if (zeiger.empty()) return true;
    const Raumzeiger& letzter = zeiger.back();
    // An area opened by polygon is closed here with an end record carrying polygonwert_, then
    // filed by its key.
    if (flaechenschluessel_ != 0) {
        flaechensatz(flaechenschluessel_, {EncEnde, 0, 0, polygonwert_});
        flaecheablegen(flaechenschluessel_);
        flaechenschluessel_ = 0;
    }
    // Lines and areas get a label point only when more than one vertex was summed and the latitude
    // sum is not zero, and only for a group above 1 or for classes 57, 65 and 95. The label takes
    // the last pointer's RCID.
    if (prim > 1 && zaehl_ > 1 && std::fabs(sumY_) > 1e-6 && (grup > 1 || klasse == 57 || klasse == 65 || klasse == 95) &&
        ((klasse >= 1 && klasse <= 299) || (klasse >= 400 && klasse <= 505) || klasse > 20000))
        beschriftung(klasse, prim, letzter.rcid);
    // Class 302 (Coverage in encklassen.cpp) always gets a label with the cell's name. Each such
    // feature raises band_ by 1, up to 8; katalogwerte may still override the band.
    if (klasse == 302) {
        beschriftung(klasse, prim, letzter.rcid);
        if (band_ < 8) ++band_;
    }
    return true;
}

bool EncKonverter::knotenpunkt(uint64_t key, Pkt& p) const
{
    // only connected and isolated nodes are kept
    const int32_t rcid = int32_t(uint32_t(key));
    const uint64_t rcnm = key >> 32;
    // Keys with any other RCNM find nothing.
    const int32_t* i = rcnm == 110 ? knoten110_.finde(rcid) : rcnm == 120 ? knoten120_.finde(rcid) : nullptr;
    if (!i) return false;
    p = pool_[std::size_t(*i)];
    return true;
}

void EncKonverter::kantenpunkte(int32_t kanteId, std::vector<Pkt>& aus) const
{
    aus.clear();
    const Kante* gefunden = kanten_.finde(kanteId);
    if (!gefunden) return; // a pointer to a missing edge is skipped
    const Kante& k = *gefunden;
    Pkt p{};
    // Points run from the begin node, through the edge's own points, to the end node. A node that
    // is missing or has key 0 is left out, so an edge with three inner points and both nodes found
    // yields five.
    if (k.anfang && knotenpunkt(k.anfang, p)) aus.push_back(p);
    const auto erster = pool_.begin() + k.punkte.erster;
    aus.insert(aus.end(), erster, erster + k.punkte.anzahl);
    if (k.ende && knotenpunkt(k.ende, p)) aus.push_back(p);
}

void EncKonverter::fspt(int klasse, int prim, int grup, int ornt, int usag, int rcnm, int32_t rcid)
{
    // A pointer with RCID 0 is ignored.
    if (rcid == 0) return;
    // In group 1 only area features of classes below 170 are drawn, always filled, whether or not
    // gefuellt lists them.
    if (grup == 1) {
        if (prim == 3 && klasse < 170) polygon(klasse, grup, ornt, usag, rcid);
        return;
    }
    if (prim == 1)
        punkt(klasse, prim, rcnm, rcid);
    else if (prim == 2)
        linie(klasse, prim, grup, rcid);
    else if (prim == 3 && gefuellt(klasse))
        polygon(klasse, grup, ornt, usag, rcid);
    else if (prim == 3)
        linie(klasse, prim, grup, rcid);
}

void EncKonverter::polygon(int klasse, int grup, int ornt, int usag, int32_t rcid)
{
    // Interior boundaries (USAG 2) are not drawn. They only mark the feature as having holes,
    // which files the area with the mitLoch_ streams.
    if (usag == 2) {
        mitLoechern_ = true;
        return;
    }
    // The first exterior edge opens the area: it picks the key and writes the header. Later edges
    // only add vertices.
    if (ersteKante_) {
        ersteKante_ = false;
        sumY_ = sumX_ = 0;
        zaehl_ = 0;
        polygonwert_ = 65535;
        int key = 0, flag = 0;
        // Fills empty slots 87 and 88 with "0" and "1000" in the attributes themselves, so later
        // readers of this feature see them. The first seven characters of slot 87 are read as a
        // number, multiplied by 10, rounded by roundEven and capped at 100000: "12.5" gives 125.
        // An unreadable value gives key 0, and the area is not drawn.
        auto tiefenschluessel = [&]() {
            QByteArray* d1 = at_.slot(87);
            QByteArray* d2 = at_.slot(88);
            if (d1->isEmpty()) *d1 = "0";
            if (d2->isEmpty()) *d2 = "1000";
            double v = 0;
            if (!reelleZahl(d1->left(7), &v)) return 0;
            int64_t dm = platform::roundEven(10 * v);
            if (dm > 100000) dm = 100000;
            if (dm < INT32_MIN) dm = INT32_MIN;
            polygonwert_ = int32_t(dm);
            return encTiefenklasse(int32_t(dm));
        };
        if (grup == 1) {
            switch (klasse) {
            case 42: case 46: key = tiefenschluessel(); break;
            case 57: case 65: case 95: key = 7; break;
            case 71: key = 1; break;
            case 154: key = 8; polygonwert_ = 16777215; break;
            default: key = 0;
            }
        } else {
            switch (klasse) {
            case 2: case 64: case 125: case 127: case 128: case 151: case 155: key = 83; break;
            case 11: case 23: case 24: case 45: case 57: case 59: case 61: case 65: case 71: case 79: case 95:
            case 122: case 147: case 150: case 20542: key = 81; break;
            case 13: case 38: case 69: case 70: case 114: case 115: key = 82; break;
            case 12: case 35: key = (encattrpaar(at_.s(83), at_.s(82)) & 1) ? 82 : 83; break;
            case 42: case 46: key = tiefenschluessel(); flag = 1; break;
            case 86: key = (encattrbyte(at_.s(93)) == 2 || encattrzehntel(at_.s(179)) < 0) ? 81 : 83; break;
            case 87: key = 81; flag = encattrbyte(at_.s(43)); break;
            case 135: key = 84; break;
            case 20517: {
                key = 81;
                polygonwert_ = encattrbyte2(at_.s(20566));
                flag = encattrbyte(at_.s(20566));
                if (flag == 0) flag = 50 + encattrbyte(at_.s(20695));
                break;
            }
            default: key = 0;
            }
            // Cells with buchstabenzweck_ file any key above 81 under 81.
            if (buchstabenzweck_ && key > 81) key = 81;
        }
        flaechenschluessel_ = key;
        // Key 0 leaves flaechenschluessel_ at 0, so the edges of this feature add nothing.
        if (key != 0)
            flaechensatz(key, TEncVektorSatz::kopf(uint16_t(klasse), uint8_t(key), uint8_t(flag), rcid, at_.massstab));
    }
    if (flaechenschluessel_ == 0) return;
    kantenpunkte(rcid, tmp_);
    // ORNT 1 adds the edge's points forward and 2 adds them backward; any other value adds none.
    if (ornt == 1) {
        for (const Pkt& p : tmp_) flaechensatz(flaechenschluessel_, {EncEckpunkt, lat(p.y), lat(p.x), 0});
    } else if (ornt == 2) {
        for (auto it = tmp_.rbegin(); it != tmp_.rend(); ++it)
            flaechensatz(flaechenschluessel_, {EncEckpunkt, lat(it->y), lat(it->x), 0});
    }
}

void EncKonverter::punkt(int klasse, int prim, int rcnm, int32_t rcid)
{
    // Soundings are taken from the 3-D pool under the pointer's key: a header, then one vertex per
    // sounding carrying its depth. A pointer with no sounding record draws nothing.
    if (klasse == 129) {
        auto it = tiefen_.find(schluessel(rcnm, rcid));
        if (it == tiefen_.end()) return;
        tiefenstrom_.anhaengen(TEncVektorSatz::kopf(129, 0, 0, rcid, at_.massstab));
        for (int32_t i = 0; i < it->second.anzahl; ++i) {
            const Tief& t = tiefenpool_[std::size_t(it->second.erster + i)];
            tiefenstrom_.anhaengen(TEncVektorSatz{EncEckpunkt, lat(t.y), lat(t.x), tiefe(t.z)});
        }
        return;
    }
    Pkt p{};
    // Other points need a node; any RCNM other than 110 is looked up as 120.
    if (!knotenpunkt(schluessel(rcnm == 110 ? 110 : 120, rcid), p)) return;
    QByteArray name = at_.s(116);
    switch (klasse) {
    case 44: {
        const QByteArray& info = at_.l(102);
        if (!info.isEmpty()) name = (name.isEmpty() ? info : name + ' ' + info).left(127);
        break;
    }
    case 81: name = at_.s(176); break;
    case 504: case 22001: case 40119:
        if (!at_.s(157).isEmpty()) name = at_.s(157);
        break;
    case 20718:
        if (!at_.s(20721).isEmpty()) name = at_.s(20721);
        break;
    default: break;
    }
    auto [rec, kat] = objektsatz(klasse, prim, rcid, name, at_, buchstabenzweck_);
    // objektsatz decides the category; outside 1 to 3 the point is dropped before its position is
    // set.
    if (kat < 1 || kat > 3) return;
    rec.setBreite(lat(p.y));
    rec.setLaenge(lat(p.x));
    TEncPunktSatz licht;
    // Class 75 also writes a light record into the group, and class 121 adds the text from
    // meeresboden.
    if (klasse == 75) licht = lichtsatz(at_);
    gruppe_.resize(0);
    schreibeGruppe(gruppe_, rec, name, klasse == 121 ? meeresboden(at_) : QByteArray(), at_,
                   klasse == 75 ? &licht : nullptr);
    encpunktsatz(kat);
}

void EncKonverter::linie(int klasse, int prim, int grup, int32_t rcid)
{
    // A line feature resets its label sums for each pointer, so its label uses only its last edge.
    // An outline keeps summing over all edges of the area.
    if (prim == 2) {
        sumY_ = sumX_ = 0;
        zaehl_ = 0;
        zweiter_ = {0, 0};
    }
    polygonwert_ = 0;
    // The header's value and the vertices' linienwert depend on the class. For 43 and 72,
    // linienwert comes from encattrzehntel; for 500..503, the value is a colour; for 20514 and
    // 20531, it is a byte of their objektsatz record, with category 1.
    int kat = prim == 2 ? linienKategorie(klasse) : umrissKategorie(klasse, at_);
    int wert = 0;
    int32_t linienwert = 0;
    switch (klasse) {
    case 43: linienwert = encattrzehntel(at_.s(174)); break;
    case 72: linienwert = encattrzehntel(at_.s(90)); break;
    case 500: case 501: case 502: case 503: wert = encattrfarbe(at_.s(75)); break;
    case 20514: case 20531: wert = objektsatz(klasse, prim, rcid, {}, at_, false).first.byte8(); kat = 1; break;
    default: break;
    }
    if (prim == 2) {
        if (klasse == 53) wert = encattrbyte(at_.s(25));
        if (klasse == 86) {
            wert = encattrbyte(at_.s(42));
            kat = (encattrbyte(at_.s(93)) == 2 || encattrzehntel(at_.s(179)) < 0) ? 1 : 3;
        }
    } else {
        if (klasse == 1) wert = encattrbyte(at_.s(103));
        if (klasse == 83) wert = encattrbyte(at_.s(39));
        if (klasse == 88) wert = encattrbyte(at_.s(48));
    }
    polygonwert_ = linienwert;
    // Cells with buchstabenzweck_ draw every line in category 1.
    if (buchstabenzweck_ && kat > 1) kat = 1;

    kantenpunkte(rcid, tmp_);
    // An edge with no points draws nothing, not even a header.
    if (tmp_.empty()) return;
    enclinie(kat, TEncVektorSatz::kopf(uint16_t(klasse), uint8_t(wert), encattrpaar(at_.s(83), at_.s(82)), rcid, at_.massstab));
    for (std::size_t i = 0; i < tmp_.size(); ++i) {
        const Pkt& p = tmp_[i];
        // Every vertex but the last is EncEckpunkt; the last ends the line as EncEnde. All of them
        // carry linienwert.
        enclinie(kat, {i + 1 < tmp_.size() ? EncEckpunkt : EncEnde, lat(p.y), lat(p.x), linienwert});
        // Coverage vertices widen the cell bounds even though class 302 has category 0 and its
        // lines are not stored. enclinie still sums them for the label.
        if (klasse == 302) {
            grenzeMinY_ = std::min(grenzeMinY_, p.y);
            grenzeMaxY_ = std::max(grenzeMaxY_, p.y);
            grenzeMinX_ = std::min(grenzeMinX_, p.x);
            grenzeMaxX_ = std::max(grenzeMaxX_, p.x);
        }
    }
}

void EncKonverter::beschriftung(int klasse, int prim, int32_t rcid)
{
    QByteArray name = at_.s(116);
    const QByteArray& nation = at_.s(111);
    switch (klasse) {
    // Class 1 appends the nation to the long attribute 102 instead of the name.
    case 1:
        if (!nation.isEmpty()) {
            QByteArray* info = at_.lang(102);
            *info = info->isEmpty() ? nation : *info + ' ' + nation;
        }
        break;
    case 31: case 32: case 50: case 54: case 135:
        if (!nation.isEmpty()) name = name.isEmpty() ? nation : name + ' ' + nation;
        break;
    case 81: name = at_.s(176); break;
    case 132: name = nation; break;
    case 302:
        // The coverage label carries the cell name and writes it back into slot 116, where
        // schreibeGruppe reads the attributes.
        name = zellname_.left(127);
        *at_.slot(116) = name;
        break;
    case 504:
        if (!at_.s(157).isEmpty()) name = at_.s(157);
        break;
    default: break;
    }
    auto [rec, kat] = objektsatz(klasse, prim, rcid, name, at_, buchstabenzweck_);
    // A line with more than two summed vertices is labelled at its second vertex; otherwise at the
    // rounded mean. Vertices at 10, 20 and 31 give 61 / 3 ≈ 20.3, stored as 20. With nothing
    // summed, the position stays as objektsatz left it.
    if (prim == 2 && zaehl_ > 2) {
        rec.setBreite(zweiter_.y);
        rec.setLaenge(zweiter_.x);
    } else if (zaehl_ > 0) {
        rec.setBreite(int32_t(platform::roundEven(sumY_ / zaehl_)));
        rec.setLaenge(int32_t(platform::roundEven(sumX_ / zaehl_)));
    }
    if (kat >= 1 && kat <= 3) {
        gruppe_.resize(0);
        schreibeGruppe(gruppe_, rec, name, klasse == 121 ? meeresboden(at_) : QByteArray(), at_, nullptr);
        encpunktsatz(kat);
    }
    // The sums are cleared so the next label starts from zero.
    sumY_ = sumX_ = 0;
    zaehl_ = 0;
    zweiter_ = {0, 0};
}

void EncKonverter::flaechensatz(int key, const TEncVektorSatz& v)
{
    // Records for keys outside 1..84 are dropped; their vertices are also not summed.
    if (key <= 0 || key >= 85) return;
    arbeit_.anhaengen(v);
    if (v.art == EncEckpunkt) {
        sumY_ += v.a;
        sumX_ += v.b;
        ++zaehl_;
    }
}

void EncKonverter::flaecheablegen(int key)
{
    // The finished area goes to its key's hole stream if any interior boundary was seen. Otherwise
    // it goes to one of the streams without holes: key 1, keys 2..80, or keys 81, 82, 83 and 84
    // each. The work stream is emptied either way.
    if (!arbeit_.leer()) {
        if (mitLoechern_) {
            if (key >= 1 && key <= 84) mitLoch_[std::size_t(key)].anhaengen(arbeit_);
        } else if (key == 1) ohne1_.anhaengen(arbeit_);
        else if (key >= 2 && key <= 80) ohne2bis80_.anhaengen(arbeit_);
        else if (key == 81) ohne81_.anhaengen(arbeit_);
        else if (key == 82) ohne82_.anhaengen(arbeit_);
        else if (key == 83) ohne83_.anhaengen(arbeit_);
        else if (key == 84) ohne84_.anhaengen(arbeit_);
    }
    arbeit_.leeren();
}

void EncKonverter::enclinie(int kat, const TEncVektorSatz& v)
{
    // Categories outside 1..3 are not stored, but their vertices still count for the label, and
    // the second summed vertex is kept for line labels.
    if (kat >= 1 && kat <= 3) L_[std::size_t(kat - 1)].anhaengen(v);
    if (v.art >= EncEckpunkt) {
        sumY_ += v.a;
        sumX_ += v.b;
        ++zaehl_;
        if (zaehl_ == 2) zweiter_ = {v.a, v.b};
    }
}

void EncKonverter::encpunktsatz(int kat)
{
    if (kat >= 1 && kat <= 3) P_[std::size_t(kat - 1)].anhaengen(gruppe_);
}

void EncKonverter::abdeckung()
{
    // Adds the cell's bounds to the third line stream as a closed rectangle, S-W, N-W, N-E, S-E
    // and back to S-W, with scale EncImmer. The bounds are used as they stand, so without coverage
    // they are the inverted start values.
    const int32_t S = lat(grenzeMinY_), N = lat(grenzeMaxY_), W = lat(grenzeMinX_), E = lat(grenzeMaxX_);
    Strom& l3 = L_[2];
    l3.anhaengen(TEncVektorSatz::kopf(302, 0, 0, 0, EncImmer));
    l3.anhaengen(TEncVektorSatz{EncEckpunkt, S, W, 0});
    l3.anhaengen(TEncVektorSatz{EncEckpunkt, N, W, 0});
    l3.anhaengen(TEncVektorSatz{EncEckpunkt, N, E, 0});
    l3.anhaengen(TEncVektorSatz{EncEckpunkt, S, E, 0});
    l3.anhaengen(TEncVektorSatz{EncEnde, S, W, 0});
}

void EncKonverter::flaechenfuegen(Dateien& d)
{
    // Areas with holes of keys 80 down to 2 come first, then the others. With three area files,
    // keys 2..80 go to flaechen1 and key 1 to flaechen2; otherwise keys 1..84 all go to flaechen.
    QByteArrayList& basis = dreiFlaechen_ ? d.flaechen1 : d.flaechen;
    for (int k = 80; k >= 2; --k) mitLoch_[std::size_t(k)].ansichten(basis);
    if (dreiFlaechen_) {
        ohne2bis80_.ansichten(basis);
        mitLoch_[1].ansichten(d.flaechen2);
        ohne1_.ansichten(d.flaechen2);
    } else {
        mitLoch_[1].ansichten(basis);
        ohne2bis80_.ansichten(basis);
        mitLoch_[84].ansichten(basis);
        ohne84_.ansichten(basis);
        ohne1_.ansichten(basis);
    }
}

EncKonverter::Dateien EncKonverter::abschliessen()
{
    Dateien d;
    // abdeckung appends to the third line stream, so it must run before the lines are handed out;
    // a second call would add the rectangle again.
    abdeckung();
    tiefenstrom_.ansichten(d.punkte3d);
    flaechenfuegen(d);
    auto trennerV = [](QByteArrayList& s, int32_t art) {
        QByteArray t;
        TEncVektorSatz{art, 0, 0, 0}.anhaengen(t);
        s << t;
    };
    auto trennerP = [](QByteArrayList& s, int32_t code) {
        QByteArray t;
        anhaengen(t, TEncPunktSatz::trenner(code));
        s << t;
    };

    // Points and lines are each handed out as category 1, a separator, category 2, a separator,
    // then category 3.
    P_[0].ansichten(d.punkte);
    trennerP(d.punkte, EncTrenner1);
    P_[1].ansichten(d.punkte);
    trennerP(d.punkte, EncTrenner2);
    P_[2].ansichten(d.punkte);

    L_[0].ansichten(d.linien);
    trennerV(d.linien, EncTrenner1);
    L_[1].ansichten(d.linien);
    trennerV(d.linien, EncTrenner2);
    L_[2].ansichten(d.linien);

    // Areas of keys 81, 82 and 83 follow a base separator, each key with its holed areas first, in
    // flaechen3 or flaechen.
    QByteArrayList& f = dreiFlaechen_ ? d.flaechen3 : d.flaechen;
    trennerV(f, EncTrennerBasis);
    mitLoch_[81].ansichten(f);
    ohne81_.ansichten(f);
    trennerV(f, EncTrenner1);
    mitLoch_[82].ansichten(f);
    ohne82_.ansichten(f);
    trennerV(f, EncTrenner2);
    mitLoch_[83].ansichten(f);
    ohne83_.ansichten(f);
    return d;
}

Katalogwerte EncKonverter::katalogwerte(const QString& zellname) const
{
    Katalogwerte k;
    k.sued = lat(grenzeMinY_);
    k.west = lat(grenzeMinX_);
    k.nord = lat(grenzeMaxY_);
    k.ost = lat(grenzeMaxX_);
    k.band = band_;
    // A name starting with "7C1" gives band 0; any other name whose third character is above '9'
    // gives band 5.
    if (zellname.left(3) == QLatin1String("7C1"))
        k.band = 0;
    else if (zellname.size() >= 3 && zellname[2] > QChar('9'))
        k.band = 5;
    if (!abgedeckt()) {
        // Without coverage the cell would stand everywhere in the catalogue
        // (the defaults -80, -180, 80, 180): it takes the extent of its own
        // positions instead, in band 5. A cell without any is refused.
        int32_t s = 2000000000, w = 2000000000, n = -2000000000, o = -2000000000;
        auto dazu = [&](int32_t y, int32_t x) {
            s = std::min(s, y), n = std::max(n, y), w = std::min(w, x), o = std::max(o, x);
        };
        for (const Pkt& p : pool_) dazu(p.y, p.x);
        for (const Tief& t : tiefenpool_) dazu(t.y, t.x);
        // s ≤ n fails only when both pools are empty, which lese refuses already; the coverage
        // bounds then stay.
        if (s <= n) k.sued = lat(s), k.west = lat(w), k.nord = lat(n), k.ost = lat(o);
        k.band = 5;
    }
    return k;
}

} // namespace enc
