/*
 * Classifies one OSM tag and updates the element's state in TOsmObjektZustand. The tag's key and
 * value arrive as a tag line, as QByteArrays or as string views, and every form ends in the
 * string-view osmparsetagkv. That function builds TagTexte: a key with a capital first letter,
 * plus a cut, lower-cased and short value. It then looks the key up in tables that are built once
 * on first use. Category-slot keys go to kategorieTag, other property keys to eigenschaftTag.
 * Unless that handler reports no display line, "Key: value" (at most 255 characters) is written
 * into the caller's OsmTagZeile.
 */
#include "osm/osmtag.h"

#include "osm/osmkategorie.h"
#include "osm/osmxml.h"
#include "osm/osmzustand.h"
#include "platform/zahlen.h"

#include <QHash>
#include <algorithm>
#include <cstring>
#include <limits>
#include <string>
#include <unordered_map>

namespace osm {

namespace {

// The rows whose values kategorieTag handles with fixed rules instead of the value-entry lookup.
enum class Sonder { Keine, Highway, Railway, Station, Generator, AdminLevel };

// The keys of the category slots: slot 0 is the main slot (Kategorie,
// Subtyp, Zusatztext), 1..4 the Nebenkategorie slots. `kat` is what any
// value gives that matches no entry (0: nothing); `sub` its subtype (-1:
// unchanged); `text` replaces the slot text "Key value".
struct SchluesselZeile {
    // Compared with TagTexte::key, whose first letter is made capital, so every entry is spelled
    // with a capital first letter ("highway" from the input finds "Highway").
    const char* schluessel;
    // Used directly as the index into Nebenkategorie when not 0.
    int slot;
    int kat;
    int sub;
    const char* text;
    Sonder sonder;
};

// clang-format off
const SchluesselZeile Schluessel[] = {
    {"Highway", 0, 1, -1, nullptr, Sonder::Highway},
    {"Tracktype", 0, 11, -1, nullptr, Sonder::Keine},
    {"Waterway", 0, 151, -1, nullptr, Sonder::Keine},
    {"Railway", 0, 41, -1, nullptr, Sonder::Railway},
    {"Aeroway", 0, 51, -1, nullptr, Sonder::Keine},
    {"Aerialway", 0, 58, -1, nullptr, Sonder::Keine},
    {"Piste:difficulty", 0, 59, -1, nullptr, Sonder::Keine},
    {"Landuse", 0, 126, -1, nullptr, Sonder::Keine},
    {"Station", 0, 0, -1, nullptr, Sonder::Station},
    {"Beacon", 0, 158, 4, nullptr, Sonder::Keine},
    {"Buoy", 0, 158, 5, nullptr, Sonder::Keine},
    {"Seamark:type", 0, 0, -1, nullptr, Sonder::Keine},
    {"Seamark:beacon_cardinal:category", 0, 158, 4, nullptr, Sonder::Keine},
    {"Seamark:beacon_lateral:category", 0, 158, 4, nullptr, Sonder::Keine},
    {"Seamark:buoy_cardinal:category", 0, 158, 5, nullptr, Sonder::Keine},
    {"Seamark:buoy_lateral:category", 0, 158, 5, nullptr, Sonder::Keine},
    {"Generator:source", 0, 0, -1, nullptr, Sonder::Generator},
    {"Amenity", 1, 99, -1, nullptr, Sonder::Keine},
    {"Natural", 1, 129, -1, nullptr, Sonder::Keine},
    {"Barrier", 2, 28, 99, nullptr, Sonder::Keine},
    {"Shop", 2, 111, 30, nullptr, Sonder::Keine},
    {"Emergency", 2, 118, -1, nullptr, Sonder::Keine},
    {"Tourism", 2, 121, -1, nullptr, Sonder::Keine},
    {"Historic", 2, 123, -1, nullptr, Sonder::Keine},
    {"Place", 2, 140, -1, nullptr, Sonder::Keine},
    {"Addr:interpolation", 2, 145, -1, "addr", Sonder::Keine},
    {"Man_made", 3, 72, -1, nullptr, Sonder::Keine},
    {"Leisure", 3, 85, -1, nullptr, Sonder::Keine},
    {"Craft", 3, 117, -1, nullptr, Sonder::Keine},
    {"Military", 3, 125, -1, nullptr, Sonder::Keine},
    {"Boundary", 3, 136, -1, nullptr, Sonder::Keine},
    {"Traffic_sign", 3, 20, -1, nullptr, Sonder::Keine},
    {"Admin_level", 3, 0, -1, nullptr, Sonder::AdminLevel},
    {"Power", 4, 64, -1, nullptr, Sonder::Keine},
    {"Vending", 4, 115, 1, nullptr, Sonder::Keine},
    {"Office", 4, 116, 1, nullptr, Sonder::Keine},
    {"Geological", 4, 133, -1, nullptr, Sonder::Keine},
    {"Abutters", 4, 127, -1, nullptr, Sonder::Keine},
    {"Public_transport", 4, 46, -1, nullptr, Sonder::Keine},
};

// Keys of the object's other properties.
enum class Eigenschaft {
    Building, Area, Name, Ref, Country, Religion, Street, Housenumber, Bridge,
    Tunnel, Layer, Type, Voltage, PisteType, CreatedBy
};

// Matched like Schluessel, against the key with a capital first letter; "Addr:housename" shares
// the Housenumber handling, so it writes Ref and Ersatzname the same way.
const std::pair<const char*, Eigenschaft> Eigenschaften[] = {
    {"Building", Eigenschaft::Building}, {"Area", Eigenschaft::Area},
    {"Name", Eigenschaft::Name}, {"Ref", Eigenschaft::Ref},
    {"Country", Eigenschaft::Country}, {"Religion", Eigenschaft::Religion},
    {"Addr:street", Eigenschaft::Street}, {"Addr:housenumber", Eigenschaft::Housenumber},
    {"Addr:housename", Eigenschaft::Housenumber}, {"Bridge", Eigenschaft::Bridge},
    {"Tunnel", Eigenschaft::Tunnel}, {"Layer", Eigenschaft::Layer},
    {"Type", Eigenschaft::Type}, {"Voltage", Eigenschaft::Voltage},
    {"Piste:type", Eigenschaft::PisteType}, {"Created_by", Eigenschaft::CreatedBy},
};

// Religion codes (short-form entries).
const std::pair<const char*, int> Religionen[] = {
    {"christi", 1}, {"muslim", 2}, {"jewish", 3}, {"animist", 4}, {"bahai", 5},
    {"buddhis", 6}, {"hindu", 7}, {"jain", 8}, {"pagan", 9}, {"pastafa", 10},
    {"sciento", 11}, {"shinto", 12}, {"sikh", 13}, {"spiritu", 14}, {"tao", 16},
};

// German states, by the short value of the country tag.
const std::pair<const char*, int> Bundeslaender[] = {
    {"de-bw", 101}, {"de-by", 102}, {"de-be", 103}, {"de-bb", 104}, {"de-br", 104},
    {"de-hb", 105}, {"de-hh", 106}, {"de-he", 107}, {"de-mv", 108}, {"de-ni", 109},
    {"de-nd", 109}, {"de-nw", 110}, {"de-rp", 111}, {"de-sl", 112}, {"de-sn", 113},
    {"de-st", 114}, {"de-sh", 115}, {"de-th", 116},
};

// Country pairs and their flag codes.
const char* const Laender =
    "ad 376, ae 971, af 93, ag 268, ai 264, al 355, am 374, ao 244, aq 3, ar 54, as 684, at 43, au 61, aw 297, ax 4, az 994, "
    "ba 387, bb 246, bd 880, be 32, bf 226, bg 359, bh 973, bi 257, bj 229, bl 4, bm 441, bn 673, bo 591, bq 599, br 55, bs 242, bt 975, bv 4, bw 267, by 375, bz 501, "
    "ca 2, cc 61, cd 243, cf 236, cg 242, ch 41, ci 225, ck 682, cl 56, cm 237, cn 86, co 57, cr 506, cu 53, cv 238, cw 599, cx 61, cy 357, cz 420, "
    "de 49, dj 253, dk 45, dm 767, do 809, dz 213, "
    "ec 593, ee 372, eg 20, eh 4, er 291, es 34, et 251, eu 9, "
    "fi 358, fj 679, fk 500, fm 691, fo 298, fr 33, "
    "ga 241, gb 44, gd 473, ge 995, gf 594, gg 4, gh 233, gi 350, gl 299, gm 220, gn 224, gp 590, gq 240, gr 30, gs 4, gt 502, gu 671, gw 245, gy 592, "
    "hk 852, hm 4, hn 504, hr 385, ht 509, hu 36, "
    "id 62, ie 353, il 972, im 44, in 91, io 44, iq 964, ir 98, is 354, it 39, "
    "je 44, jm 876, jo 962, jp 81, "
    "ke 254, kg 996, kh 855, ki 686, km 269, kn 869, kp 850, kr 82, kw 965, ky 345, kz 8, "
    "la 856, lb 961, lc 758, li 423, lk 94, lr 231, ls 266, lt 370, lu 352, lv 371, ly 218, "
    "ma 212, mc 377, md 373, me 382, mf 721, mg 261, mh 692, mk 389, ml 223, mm 95, mn 976, mo 853, mp 670, mq 596, mr 222, ms 664, mt 356, mu 230, mv 960, mw 265, mx 52, my 60, mz 258, "
    "na 264, nc 687, ne 227, nf 672, ng 234, ni 505, nl 31, no 47, np 977, nr 674, nu 683, nz 64, "
    "om 968, "
    "pa 507, pe 51, pf 689, pg 675, ph 63, pk 92, pl 48, pm 4, pn 649, pr 787, ps 970, pt 351, pw 680, py 595, "
    "qa 974, "
    "re 262, ro 40, rs 381, ru 7, rw 250, "
    "sa 966, sb 677, sc 248, sd 249, se 46, sg 65, sh 290, si 386, sj 4, sk 421, sl 232, sm 378, sn 221, so 252, sr 597, ss 246, st 239, sv 503, sx 721, sy 963, sz 268, "
    "tc 649, td 235, tf 4, tg 228, th 66, tj 992, tk 690, tl 670, tm 993, tn 216, to 676, tr 90, tt 868, tv 688, tw 886, tz 255, "
    "ua 380, ug 256, uk 44, um 1, us 1, uy 598, uz 998, "
    "va 379, vc 784, ve 58, vg 44, vi 1, vn 84, vu 678, "
    "wf 681, ws 685, "
    "ye 967, yt 262, "
    "za 27, zm 260, zw 263";
// clang-format on

// Hash tables looked up with views of the input, without a copy.
struct TextHash {
    using is_transparent = void;
    // is_transparent lets the unordered_map find a std::string key from a string_view without
    // building a string.
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
template <class T>
using TextTabelle = std::unordered_map<std::string, T, TextHash, std::equal_to<>>;

// Returns a pointer to the mapped value, or nullptr when the key is absent.
template <class T>
const T* finde(const TextTabelle<T>& t, std::string_view k)
{
    const auto it = t.find(k);
    return it == t.end() ? nullptr : &it->second;
}

// Per key: its Schluessel row (null when the key appears only in the value entries), plus value
// entries by exact lower-case value and by the first seven characters of the value.
struct SchluesselInfo {
    const SchluesselZeile* zeile = nullptr;
    TextTabelle<const OsmWertEintrag*> voll;
    TextTabelle<const OsmWertEintrag*> kurz;
};

struct Tabellen {
    TextTabelle<SchluesselInfo> schluessel;
    TextTabelle<Eigenschaft> eigenschaften;
    QHash<QByteArray, int> laender;
};

std::string text(const QByteArray& b)
{
    return std::string(b.constData(), std::size_t(b.size()));
}

const Tabellen& tabellen()
{
    // The function-local static is built once, on the first call; the rows' addresses are stored,
    // which is valid because Schluessel is a static array.
    static const Tabellen t = [] {
        Tabellen t;
        for (const SchluesselZeile& z : Schluessel)
            t.schluessel[z.schluessel].zeile = &z;
        for (const OsmWertEintrag& w : osmwerteintraege()) {
            // operator[] creates the key's info when no Schluessel row exists, leaving zeile null;
            // osmparsetagkv checks zeile for that reason.
            SchluesselInfo& s = t.schluessel[text(w.schluessel)];
            // a later entry of the same value replaces an earlier one
            if (w.voll)
                s.voll[text(w.wert)] = &w;
            else
                s.kurz[text(w.wert.left(7))] = &w;
        }
        for (const auto& [k, e] : Eigenschaften)
            t.eigenschaften[k] = e;
        // Each comma piece such as " ab 12" is trimmed and split at the blank into pair and
        // number.
        for (const QByteArray& p : QByteArray(Laender).split(',')) {
            const QByteArrayList kv = p.trimmed().split(' ');
            t.laender.insert(kv.value(0), kv.value(1).toInt());
        }
        return t;
    }();
    return t;
}

// A whole integer as the run-time's integer conversion accepts it.
bool ganzeZahl(const QByteArray& s, int& out)
{
    // A text of only blanks is rejected even when valInt reports no error, so an empty layer or
    // admin level changes nothing.
    int code = 0;
    const int v = platform::valInt(s, &code);
    if (code != 0 || s.trimmed().isEmpty())
        return false;
    out = v;
    return true;
}

// Clamps to the int32 range, so repeated layer or bridge increments cannot overflow Ebene.
int32_t saettigend(int64_t v)
{
    if (v > std::numeric_limits<int32_t>::max())
        return std::numeric_limits<int32_t>::max();
    if (v < std::numeric_limits<int32_t>::min())
        return std::numeric_limits<int32_t>::min();
    return int32_t(v);
}

// The integer at the start of a text (blanks, sign, digits; stops at the
// first other character).
int64_t fuehrendeZahl(std::string_view s)
{
    // Only ' ' counts as a leading blank, and only one sign is taken. For example, "110000;20000"
    // gives 110000, and "-5kV" gives -5.
    std::size_t i = 0;
    while (i < s.size() && s[i] == ' ')
        ++i;
    bool neg = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        neg = s[i++] == '-';
    int64_t v = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
        // Digits after the value passes 2^40 are read but no longer added, so a long digit run
        // cannot overflow int64.
        if (v < int64_t(1) << 40)
            v = v * 10 + (s[i] - '0');
        ++i;
    }
    return neg ? -v : v;
}

} // namespace

// Only ASCII A–Z change; other bytes, including UTF-8 sequences, stay as they are.
QByteArray osmklein(const QByteArray& s)
{
    QByteArray r = s;
    for (char& c : r)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return r;
}

QByteArray osmkurzwert(const QByteArray& kleinwert)
{
    // Example: "de-by;de-bw" → "de-by;d" → ';' found at 5 → remove clamps at the end → "de-by".
    QByteArray k = kleinwert.left(7);
    const qsizetype p = k.indexOf(';');
    if (p >= 0)
        k.remove(p, 6);
    return k;
}

// Only the first two lower-cased characters choose the country. For a "de" value, the short form
// is checked against the state list, so "DE-BY" gives 102; any other "de…" value gives 49.
int32_t osmlaendercode(const QByteArray& wert)
{
    const QByteArray klein = osmklein(wert.left(127));
    if (klein.size() < 2)
        return -1;
    const QByteArray paar = klein.left(2);
    if (paar == "de") {
        const QByteArray kurz = osmkurzwert(klein);
        for (const auto& [k, c] : Bundeslaender)
            if (kurz == k)
                return c;
        return 49;
    }
    return tabellen().laender.value(paar, -1);
}

int32_t osmflaggencode(const QByteArray& name)
{
    // Names of three characters or fewer never give a code; longer names are matched as
    // lower-cased substrings.
    if (name.size() <= 3)
        return 0;
    const QByteArray n = osmklein(name.left(127));
    if (n.contains("malteser"))
        return 120;
    if (n.contains("hongkong") || n.contains("hong kong"))
        return 852;
    if (n.contains("macao"))
        return 853;
    return 0;
}

QByteArray osmparsetag(const QByteArray& zeile, TOsmObjektZustand& z)
{
    // Reading starts at "<tag" when present, so text before it is skipped. A line whose tag cannot
    // be read gives an empty result and leaves z untouched.
    const qsizetype t = zeile.indexOf("<tag");
    OsmXmlLeser leser(t >= 0 ? zeile.mid(t) : zeile);
    OsmXmlTag tag;
    if (!leser.naechster(tag))
        return {};
    return osmparsetagkv(tag.attr("k"), tag.attr("v"), z);
}

QByteArray osmparsetagkv(const QByteArray& schluessel, const QByteArray& wert, TOsmObjektZustand& z)
{
    OsmTagZeile zeile;
    osmparsetagkv(std::string_view(schluessel.constData(), std::size_t(schluessel.size())),
                  std::string_view(wert.constData(), std::size_t(wert.size())), z, zeile);
    // Copies the fixed buffer out; laenge 0 gives an empty QByteArray.
    return QByteArray(zeile.text.data(), zeile.laenge);
}

namespace {

// `ziel` := `t`, in the memory `ziel` holds already.
void setze(QByteArray& ziel, std::string_view t)
{
    ziel.resize(qsizetype(t.size()));
    // The copy is skipped for an empty view, whose data pointer may be null.
    if (!t.empty())
        std::memcpy(ziel.data(), t.data(), t.size());
}

// A text joined from up to three pieces, cut to `max` characters.
class Fuegung {
public:
    // max must not exceed 256, the size of text_; callers pass 127 or 255. Since laenge_ never
    // exceeds max, max - laenge_ cannot wrap. Example: {"Highway", " ", "primary"} with 127 gives
    // "Highway primary".
    Fuegung(std::initializer_list<std::string_view> teile, std::size_t max)
    {
        for (std::string_view t : teile) {
            const std::size_t n = std::min(t.size(), max - laenge_);
            if (n == 0)
                continue; // an empty piece may have no data at all
            std::memcpy(text_ + laenge_, t.data(), n);
            laenge_ += n;
        }
    }
    std::string_view sicht() const { return {text_, laenge_}; }

private:
    char text_[256];
    std::size_t laenge_ = 0;
};

bool ganzeZahl(std::string_view s, int& out)
{
    return ganzeZahl(QByteArray::fromRawData(s.data(), qsizetype(s.size())), out);
}

} // namespace

namespace {

// Key and value of one tag as the classifier compares them: the key (at
// most 127 characters) with a capital first letter, the value (at most 127),
// the value lower-cased and its short form.
class TagTexte {
public:
    // Precondition: schluessel is non-empty, since key_[0] is read and changed; osmparsetagkv
    // returns before this on an empty key.
    TagTexte(std::string_view schluessel, std::string_view wertRoh)
    {
        keyLaenge_ = std::min<std::size_t>(schluessel.size(), sizeof key_);
        std::memcpy(key_, schluessel.data(), keyLaenge_);
        if (key_[0] >= 'a' && key_[0] <= 'z')
            key_[0] = char(key_[0] - 'a' + 'A');
        wert = wertRoh.substr(0, 127);
        for (std::size_t i = 0; i < wert.size(); ++i) {
            const char c = wert[i];
            klein_[i] = c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
        }
        // the short form: seven characters, a ';' and the five after it removed
        kurzLaenge_ = std::min<std::size_t>(wert.size(), 7);
        std::memcpy(kurz_, klein_, kurzLaenge_);
        // Example: "yes;no" has short length 6 with ';' at 3, so weg = min(6, 3) = 3 and the short
        // form is "yes".
        if (const void* sp = std::memchr(kurz_, ';', kurzLaenge_)) {
            const std::size_t p = std::size_t(static_cast<const char*>(sp) - kurz_);
            const std::size_t weg = std::min<std::size_t>(6, kurzLaenge_ - p);
            std::memmove(kurz_ + p, kurz_ + p + weg, kurzLaenge_ - p - weg);
            kurzLaenge_ -= weg;
        }
        key = {key_, keyLaenge_};
        klein = {klein_, wert.size()};
        kurz = {kurz_, kurzLaenge_};
    }
    // The views point into this object's own arrays (and wert into the caller's text), so a copy
    // would view the source's memory.
    TagTexte(const TagTexte&) = delete;
    TagTexte& operator=(const TagTexte&) = delete;

    std::string_view key, wert, klein, kurz;

private:
    char key_[127];
    char klein_[127];
    char kurz_[7];
    std::size_t keyLaenge_ = 0, kurzLaenge_ = 0;
};

// A key of the category slots. True when the tag shows no display line.
bool kategorieTag(const SchluesselInfo& info, const TagTexte& t, TOsmObjektZustand& z)
{
    const std::string_view key = t.key, klein = t.klein, kurz = t.kurz;
    bool zeileLeer = false;
    const SchluesselZeile& sz = *info.zeile;
    // kat, sub and text are references into the row's slot, so every branch below writes the slot
    // directly.
    int32_t& kat = sz.slot == 0 ? z.Kategorie : z.Nebenkategorie[std::size_t(sz.slot)].Kategorie;
    int32_t& sub = sz.slot == 0 ? z.Subtyp : z.Nebenkategorie[std::size_t(sz.slot)].Subtyp;
    QByteArray& text = sz.slot == 0 ? z.Zusatztext : z.Nebenkategorie[std::size_t(sz.slot)].Text;
    auto slotText = [&] { setze(text, Fuegung({key, " ", klein}, 127).sicht()); };
    // A negative subtype leaves the slot's subtype as it was. The row's fixed text, such as
    // "addr", replaces "Key value" when given.
    auto setzeSlot = [&](int k, int s, const char* eigenerText) {
        kat = k;
        if (s >= 0)
            sub = s;
        if (eigenerText)
            setze(text, eigenerText);
        else
            slotText();
    };
    // A short form "abandon" matches "abandoned" too. Both keys clear the slot; only Highway also
    // suppresses the display line, while Railway keeps "Railway abandoned" as the slot text.
    if ((sz.sonder == Sonder::Highway || sz.sonder == Sonder::Railway)
        && (kurz == "abandon" || kurz == "no")) {
        kat = 0;
        sub = 0;
        if (sz.sonder == Sonder::Highway)
            zeileLeer = true;
        else
            slotText();
    } else if (sz.sonder == Sonder::Station) {
        // Only the exact value "subway" acts; other stations leave the slot untouched.
        if (klein == "subway") {
            kat = 6;
            sub = 26;
        }
    } else if (sz.sonder == Sonder::Generator) {
        if (kurz == "wind")
            setzeSlot(65, 1, "Power generator wind");
        else if (kurz == "solar")
            setzeSlot(65, 2, "Power generator solar");
    } else if (sz.sonder == Sonder::AdminLevel) {
        // Sets only the subtype of slot 3; the category is left to Boundary, which shares that
        // slot.
        int n = 0;
        if (ganzeZahl(klein, n))
            sub = n;
    } else {
        // The exact value is tried before the seven-character form. Example: "Shop"="bakery" with
        // no entry gives the row default 111 with subtype 30 and the text "Shop bakery". Rows with
        // kat 0, such as Seamark:type, leave an unmatched value without effect.
        const OsmWertEintrag* const* e = finde(info.voll, klein);
        if (!e)
            e = finde(info.kurz, kurz);
        if (e)
            setzeSlot((*e)->kategorie, (*e)->subtyp, sz.text);
        else if (sz.kat > 0)
            setzeSlot(sz.kat, sz.sub, sz.text);
    }
    return zeileLeer;
}

// A key of the object's other properties. True when the tag shows no
// display line.
bool eigenschaftTag(Eigenschaft e, const TagTexte& t, TOsmObjektZustand& z)
{
    const std::string_view wert = t.wert, klein = t.klein, kurz = t.kurz;
    bool zeileLeer = false;
    switch (e) {
    case Eigenschaft::Building:
        // Every value except "no" marks a building, "yes" included.
        z.Gebaeude = klein != "no";
        break;
    case Eigenschaft::Area:
        z.FlaecheJa = kurz == "yes";
        break;
    case Eigenschaft::Name:
        setze(z.Name, wert);
        break;
    case Eigenschaft::Ref:
        // Ref keeps at most 31 characters; Country, Religion and Housenumber write the same field,
        // so the last such tag wins.
        setze(z.Ref, wert.substr(0, 31));
        break;
    case Eigenschaft::Country: {
        setze(z.Ref, wert.substr(0, 31));
        const int32_t c = osmlaendercode(QByteArray::fromRawData(wert.data(), qsizetype(wert.size())));
        // An unknown country keeps the earlier Flaggencode.
        if (c >= 0)
            z.Flaggencode = c;
        break;
    }
    case Eigenschaft::Religion:
        setze(z.Ref, wert.substr(0, 31));
        for (const auto& [k, c] : Religionen)
            if (kurz == std::string_view(k).substr(0, 7)) {
                z.Religionscode = c;
                break;
            }
        break;
    case Eigenschaft::Street: {
        const std::string_view alt(z.Ersatzname.constData(), std::size_t(z.Ersatzname.size()));
        // The street is put in front and the house number behind, so either tag order gives the
        // same name: "Main St" and "12" both become "Main St 12".
        setze(z.Ersatzname, alt.empty() ? wert : Fuegung({wert, " ", alt}, 127).sicht());
        break;
    }
    case Eigenschaft::Housenumber: {
        setze(z.Ref, klein.substr(0, 31));
        const std::string_view alt(z.Ersatzname.constData(), std::size_t(z.Ersatzname.size()));
        setze(z.Ersatzname, alt.empty() ? wert : Fuegung({alt, " ", wert}, 127).sicht());
        break;
    }
    case Eigenschaft::Bridge:
        if (klein != "no") {
            // Each bridge tag other than "no" raises Ebene by one, on top of any Layer value.
            z.Ebene = saettigend(int64_t(z.Ebene) + 1);
            z.Bruecke = true;
        }
        break;
    case Eigenschaft::Tunnel:
        z.Tunnel = klein != "no";
        break;
    case Eigenschaft::Layer: {
        int n = 0;
        if (ganzeZahl(klein, n))
            z.Ebene = saettigend(int64_t(z.Ebene) + n);
        break;
    }
    case Eigenschaft::Type:
        if (klein == "multipolygon")
            z.Multipolygon = true;
        break;
    case Eigenschaft::Voltage: {
        const int64_t v = fuehrendeZahl(klein);
        // Zero and negative readings, such as a value without leading digits, keep the earlier
        // Spannung.
        if (v > 0)
            z.Spannung = saettigend(v);
        break;
    }
    case Eigenschaft::PisteType:
        if (kurz == "skitour")
            z.Subtypzuschlag = 100;
        else if (kurz == "nordic")
            z.Subtypzuschlag = 200;
        else if (kurz == "sled")
            z.Subtypzuschlag = 300;
        break;
    case Eigenschaft::CreatedBy:
        zeileLeer = true;
        break;
    }
    return zeileLeer;
}

} // namespace

void osmparsetagkv(std::string_view schluessel, std::string_view wert, TOsmObjektZustand& z, OsmTagZeile& zeile)
{
    // Reset first, so every early return leaves an empty display line.
    zeile.laenge = 0;
    if (schluessel.empty())
        return;
    const TagTexte t(schluessel, wert);
    const Tabellen& tab = tabellen();
    bool zeileLeer = false;
    // Category keys win. A key known only from value entries has no row and falls through to the
    // property table; an unknown key changes no state but is still shown.
    if (const SchluesselInfo* info = finde(tab.schluessel, t.key); info && info->zeile)
        zeileLeer = kategorieTag(*info, t, z);
    else if (const Eigenschaft* e = finde(tab.eigenschaften, t.key))
        zeileLeer = eigenschaftTag(*e, t, z);
    if (zeileLeer)
        return;
    // The shown key has the capital first letter, for example "Highway: primary", cut to 255
    // characters so the text fits the 256-byte buffer.
    const Fuegung z2({t.key, ": ", t.wert}, 255);
    zeile.laenge = int(z2.sicht().size());
    std::memcpy(zeile.text.data(), z2.sicht().data(), z2.sicht().size());
}

} // namespace osm
