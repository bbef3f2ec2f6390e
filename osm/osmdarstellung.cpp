/*
 * Turns the text rule table above into parsed per-category rules once, then applies them to an
 * object's state to get its draw layer, area flag, label point and subtype. tabellen() parses
 * Regeln and Punktbloecke on first use into a static Tabellen. Each clause becomes a Klausel of
 * arms, and each arm an "either" list of atoms; text it cannot read is added to fehler and
 * skipped, so parsing never stops. osmdarstellung starts from the state's own values and lets each
 * clause overwrite one only when one of its arms holds. osmpunktblock and osmdarstellungFehler
 * read the same tables.
 */
#include "osm/osmdarstellung.h"

#include "osm/osmkategorie.h"
#include "osm/osmzustand.h"

#include <QByteArrayList>
#include <array>
#include <vector>

namespace osm {

namespace {

// One row per group of categories ("1-15", "58,60-64"), then its clauses,
// separated by ';':
//   ebene ARMS    draw layer
//   flaeche ARMS  drawn as an area (ja/nein)
//   mitte ARMS    label point at the centre of the points (ja/nein)
//   anfang ARMS   label point at the first segment (ja/nein)
//   subtyp ARMS   a new subtype; the value "+piste" adds Subtypzuschlag
//   aus           ways and relations of the category write nothing
// ARMS are "CONDITION:VALUE" tried from left to right; a plain VALUE at the
// end holds when no condition does. When nothing holds, the value stays as
// the element left it (layer 7; an area for a way and for a relation with a
// member way; the subtype the tags gave).
// Conditions, joined by '|' for "either": G building, AG building or
// area=yes, T tunnel, B bridge, R a ref, k=LIST the category, s=LIST the
// subtype ("3,4,10", "1-5"), s!=LIST not that subtype, s>N, s<=N.
struct Zeile {
    // Numbers and inclusive ranges joined by ',', read by liste; tabellen() reports each number
    // outside 1..OsmKategorienMax and leaves it out.
    const char* kategorien;
    // Clauses split on ';'. In each clause the words are split on single spaces after
    // simplified(), and the first word names the clause.
    const char* regeln;
};

// clang-format off
const Zeile Regeln[] = {
    {"1-15", "ebene T:15 B:14 AG:5 k=2:10 k=3:9 k=4:8 k=5:7 6; flaeche T|B:nein AG:ja nein; subtyp T:0"},
    {"16-21", "ebene AG:5 6; flaeche AG:ja nein; mitte ja"},
    {"22", "ebene AG:5 6; flaeche AG:ja nein"},
    {"24", "ebene 7"},
    {"25", "ebene 5; flaeche ja; mitte ja"},
    {"26-27", "ebene 7; flaeche G:ja nein; mitte ja"},
    {"28", "ebene 14; flaeche nein"},
    {"39", "ebene 11; flaeche nein; mitte s>2:ja nein"},
    {"41-45", "ebene T:15 B:14 11; flaeche nein; subtyp T:0"},
    {"46", "ebene 6; flaeche s=3|G:ja nein; mitte s=1:ja nein"},
    {"47-48", "ebene 6; flaeche G:ja nein; mitte s=14:ja nein"},
    {"49", "ebene 2; flaeche ja"},
    {"51", "ebene s<=1:4 5; mitte s=1:ja nein"},
    {"52", "ebene s<=1:4 5; mitte ja"},
    {"53", "ebene s<=1:4 5; flaeche G:ja nein; mitte ja"},
    {"54-55", "ebene 5; flaeche G:ja nein"},
    {"57", "ebene 11; anfang ja"},
    {"58,60-64", "ebene 11; flaeche G:ja nein"},
    {"59", "ebene 3; subtyp +piste"},
    {"65", "ebene 11; flaeche G:ja nein; mitte ja"},
    {"71", "ebene 14; mitte R:ja nein"},
    {"72-75,77-79", "ebene 11"},
    {"76", "ebene 11; flaeche s=11:nein"},
    {"81", "ebene G:7 2; flaeche ja; mitte s=1:ja nein"},
    {"82", "ebene G:7 s=8:3 1; flaeche s=9:nein ja; mitte s=8,9:nein ja"},
    {"84", "ebene G:7 3; flaeche ja; mitte ja"},
    {"85,89,91-98", "ebene G:7 1; flaeche ja; mitte ja"},
    {"99", "ebene 5; flaeche ja; mitte ja"},
    {"100-112,115-118,121-123", "ebene 7; flaeche G:ja nein; mitte ja"},
    {"113", "ebene 4; flaeche ja"},
    {"125", "ebene s=15:6 3; flaeche G|s=3,4,10:ja nein"},
    {"126", "ebene s=2,3:2 1; flaeche ja"},
    {"127", "ebene s=5,6:2 1; flaeche ja"},
    {"128", "ebene s=2,5:2 1; flaeche ja"},
    {"129", "ebene 1; flaeche s=2:nein ja"},
    {"130", "ebene s=8:6 1; flaeche ja"},
    {"131-132", "ebene 1; flaeche nein"},
    {"133", "ebene 5; flaeche nein"},
    {"134-139,143-145", "flaeche nein"},
    {"140-142", "aus"},
    {"151-152", "ebene T:15 11; flaeche T:nein; subtyp T:0"},
    {"153-157", "ebene 11"},
    {"158", "ebene 15; flaeche nein"},
};

// The point blocks: C and B by category, A for every other one.
const Zeile Punktbloecke[] = {
    {"1-29,90-99,118", "2"},
    {"39-59,70-79,150-159", "1"},
};
// clang-format on

enum class Art : uint8_t {
    // Immer is the atom of a plain VALUE with no condition. The others match G, AG, T, B, R, k=,
    // s=, s!=, s> and s<= in that order.
    Immer, Gebaeude, FlaecheOderGebaeude, Tunnel, Bruecke, Ref,
    KategorieIn, SubtypIn, SubtypNichtIn, SubtypUeber, SubtypHoechstens
};

// Inclusive at both ends; a single number is stored with von == bis.
struct Bereich {
    int von, bis;
};

// One condition of an arm. liste is filled only for the list kinds (k=, s=, s!=), and n only for
// s> and s<=.
struct Atom {
    Art art = Art::Immer;
    std::vector<Bereich> liste;
    int n = 0;
};

// Linear scan with inclusive bounds: "1-5" matches 1 and 5. An empty list, or a range written
// high-to-low, never matches.
bool inListe(const std::vector<Bereich>& l, int v)
{
    for (const Bereich& b : l)
        if (v >= b.von && v <= b.bis)
            return true;
    return false;
}

// One "CONDITION:VALUE" word. wert is a layer or subtype number, or 1/0 for ja/nein. Every arm
// that parses holds at least one atom, because a plain value gets an Immer atom.
struct Arm {
    std::vector<Atom> oder; // any of them
    int wert = 0;
    bool zuschlag = false;  // the value is Subtypzuschlag, added

    // Holds as soon as any atom holds. For example, "s=3|G:ja" holds for subtype 5 when z.Gebaeude
    // is set, even though s=3 does not.
    bool gilt(const TOsmObjektZustand& z, int k, int s) const
    {
        for (const Atom& a : oder) {
            bool ja = false;
            switch (a.art) {
            case Art::Immer: ja = true; break;
            case Art::Gebaeude: ja = z.Gebaeude; break;
            case Art::FlaecheOderGebaeude: ja = z.FlaecheJa || z.Gebaeude; break;
            case Art::Tunnel: ja = z.Tunnel; break;
            case Art::Bruecke: ja = z.Bruecke; break;
            // Any non-empty ref counts, whatever its text.
            case Art::Ref: ja = !z.Ref.isEmpty(); break;
            case Art::KategorieIn: ja = inListe(a.liste, k); break;
            case Art::SubtypIn: ja = inListe(a.liste, s); break;
            case Art::SubtypNichtIn: ja = !inListe(a.liste, s); break;
            // s> is strict and s<= is inclusive, so "s<=1:4" catches subtypes 0 and 1 (and
            // negative ones) but not 2.
            case Art::SubtypUeber: ja = s > a.n; break;
            case Art::SubtypHoechstens: ja = s <= a.n; break;
            }
            if (ja)
                return true;
        }
        return false;
    }
};

// A clause: the first arm that holds gives the value.
struct Klausel {
    std::vector<Arm> arme;

    // Arms are tried in written order, and the first that holds wins. In "ebene T:15 B:14 AG:5
    // k=2:10 …", a tunnel of category 2 gets 15 although k=2 also holds. nullptr means the caller
    // keeps its starting value.
    const Arm* wahl(const TOsmObjektZustand& z, int k, int s) const
    {
        for (const Arm& a : arme)
            if (a.gilt(z, k, s))
                return &a;
        return nullptr;
    }
    // Used for the layer; a zuschlag arm is never stored here, because parsing rejects +piste
    // outside subtyp.
    void anwenden(const TOsmObjektZustand& z, int k, int s, int& wert) const
    {
        if (const Arm* a = wahl(z, k, s))
            wert = a->wert;
    }
    // Any non-zero wert is true; "ja" is parsed as 1 and "nein" as 0.
    void anwenden(const TOsmObjektZustand& z, int k, int s, bool& wert) const
    {
        if (const Arm* a = wahl(z, k, s))
            wert = a->wert != 0;
    }
};

// A category with no row keeps this default: aus is false and every clause is empty, so the object
// is written with the values its state gave.
struct Regel {
    bool aus = false;
    Klausel ebene, flaeche, mitte, anfang, subtyp;
};

// Indexed by the category number itself, so index 0 is never filled. punktblock is
// zero-initialised, which puts every unlisted category in block 0.
struct Tabellen {
    std::array<Regel, OsmKategorienMax + 1> regel;
    std::array<int8_t, OsmKategorienMax + 1> punktblock{};
    // One human-readable line per rejected list, clause or arm.
    QStringList fehler;
};

// QByteArray::toInt with ok: empty or non-numeric text fails, and v is then 0.
bool zahl(const QByteArray& t, int& v)
{
    bool ok = false;
    v = t.toInt(&ok);
    return ok;
}

// The '-' is looked for from index 1, so a leading minus is a sign: "-3" is the single number -3,
// while "1-5" is 1..5. Empty text splits into one empty piece, which fails. Because of that, a
// list that parses is never empty.
bool liste(const QByteArray& t, std::vector<Bereich>& out)
{
    for (const QByteArray& b : t.split(',')) {
        const qsizetype strich = b.indexOf('-', 1);
        Bereich r{};
        if (!zahl(strich < 0 ? b : b.left(strich), r.von))
            return false;
        r.bis = r.von;
        if (strich >= 0 && !zahl(b.mid(strich + 1), r.bis))
            return false;
        out.push_back(r);
    }
    return !out.empty();
}

// The exact markers are tested first, so "G" and "AG" are whole words. The prefixed forms take the
// rest as a list, or as one number for s> and s<=. For example, "k=2" becomes KategorieIn with the
// range 2..2.
bool atom(const QByteArray& t, Atom& a)
{
    static const std::pair<const char*, Art> Marken[] = {
        {"G", Art::Gebaeude}, {"AG", Art::FlaecheOderGebaeude}, {"T", Art::Tunnel},
        {"B", Art::Bruecke}, {"R", Art::Ref},
    };
    for (const auto& [m, art] : Marken)
        if (t == m) {
            a.art = art;
            return true;
        }
    static const std::pair<const char*, Art> Vergleiche[] = {
        {"k=", Art::KategorieIn}, {"s!=", Art::SubtypNichtIn}, {"s=", Art::SubtypIn},
        {"s<=", Art::SubtypHoechstens}, {"s>", Art::SubtypUeber},
    };
    for (const auto& [m, art] : Vergleiche)
        if (t.startsWith(m)) {
            a.art = art;
            // What follows the matched prefix, e.g. "3,4,10" from "s=3,4,10".
            const QByteArray rest = t.mid(qsizetype(qstrlen(m)));
            return art == Art::SubtypUeber || art == Art::SubtypHoechstens ? zahl(rest, a.n) : liste(rest, a.liste);
        }
    return false;
}

// The condition is everything before the first ':', and its '|' parts become atoms that all must
// parse. Without ':', dp is -1, so t.mid(dp + 1) below is the whole word and serves as the value.
bool arm(const QByteArray& t, bool ebene, Arm& a)
{
    const qsizetype dp = t.indexOf(':');
    if (dp >= 0) {
        for (const QByteArray& teil : t.left(dp).split('|')) {
            Atom at;
            if (!atom(teil, at))
                return false;
            a.oder.push_back(at);
        }
    } else {
        a.oder.push_back(Atom{});
    }
    const QByteArray w = t.mid(dp + 1);
    // Accepted here for any clause; tabellen() rejects it everywhere but subtyp.
    if (w == "+piste") {
        a.zuschlag = true;
        return true;
    }
    // ebene is true for numeric clauses (layer and subtype); all others take only ja or nein.
    if (!ebene) {
        if (w == "ja" || w == "nein") {
            a.wert = w == "ja";
            return true;
        }
        return false;
    }
    return zahl(w, a.wert);
}

// Built once in a function-local static, so the table text is parsed on the first call only. Every
// later call returns the same object.
const Tabellen& tabellen()
{
    static const Tabellen t = [] {
        Tabellen t;
        // Expands ranges into single numbers. A list that does not parse is reported whole and
        // adds nothing.
        auto kategorien = [&](const char* text, std::vector<int>& out) {
            std::vector<Bereich> l;
            if (!liste(text, l)) {
                t.fehler << QStringLiteral("categories \"%1\"").arg(QString::fromLatin1(text));
                return;
            }
            for (const Bereich& b : l)
                for (int k = b.von; k <= b.bis; ++k)
                    if (k >= 1 && k <= OsmKategorienMax)
                        out.push_back(k);
                    else
                        t.fehler << QStringLiteral("category %1 out of range").arg(k);
        };
        // Rows in order; if a category were listed in two rows, the later row's rule would replace
        // the earlier one at the assignment below.
        for (const Zeile& z : Regeln) {
            Regel r;
            for (const QByteArray& k : QByteArray(z.regeln).split(';')) {
                QByteArrayList w = k.simplified().split(' ');
                const QByteArray name = w.takeFirst();
                Klausel* kl = name == "ebene" ? &r.ebene : name == "flaeche" ? &r.flaeche
                            : name == "mitte" ? &r.mitte : name == "anfang" ? &r.anfang
                            : name == "subtyp" ? &r.subtyp : nullptr;
                // "aus" counts only when it stands alone; "aus" followed by words finds no clause
                // and is reported.
                if (name == "aus" && w.isEmpty()) {
                    r.aus = true;
                    continue;
                }
                // Unknown clause names and clause names with no arms are reported, and the clause
                // is dropped.
                if (!kl || w.isEmpty()) {
                    t.fehler << QStringLiteral("%1: clause \"%2\"").arg(QString::fromLatin1(z.kategorien), QString::fromLatin1(k));
                    continue;
                }
                // Each word becomes an arm, appended in written order so that wahl tries them left
                // to right. A bad arm is reported and left out, while the rest of its clause
                // stays. A second clause with the same name adds its arms to the first.
                for (const QByteArray& a : w) {
                    Arm arm1;
                    if (!arm(a, kl == &r.ebene || kl == &r.subtyp, arm1) || (arm1.zuschlag && kl != &r.subtyp))
                        t.fehler << QStringLiteral("%1: \"%2\"").arg(QString::fromLatin1(z.kategorien), QString::fromLatin1(a));
                    else
                        kl->arme.push_back(arm1);
                }
            }
            // The whole rule is parsed before its categories are expanded, then copied into each
            // of them.
            std::vector<int> ks;
            kategorien(z.kategorien, ks);
            for (int k : ks)
                t.regel[std::size_t(k)] = r;
        }
        // These rows reuse Zeile, with regeln holding only the block number, read with toInt.
        for (const Zeile& z : Punktbloecke) {
            std::vector<int> ks;
            kategorien(z.kategorien, ks);
            for (int k : ks)
                t.punktblock[std::size_t(k)] = int8_t(QByteArray(z.regeln).toInt());
        }
        return t;
    }();
    return t;
}

} // namespace

// A category outside 1..OsmKategorienMax returns the state's layer, area flag and subtype, with
// schreiben true and both label flags false.
OsmDarstellung osmdarstellung(int k, const TOsmObjektZustand& z)
{
    OsmDarstellung d;
    d.ebene = z.Zeichenebene;
    d.flaeche = z.IstFlaeche;
    d.subtyp = z.Subtyp;
    if (k < 1 || k > OsmKategorienMax)
        return d;
    const Regel& r = tabellen().regel[std::size_t(k)];
    // False only for a category whose row has an "aus" clause.
    d.schreiben = !r.aus;
    // Every clause tests the subtype the state gave. The subtype clause is applied last, so a
    // changed subtype is not seen by the layer or area conditions.
    const int s = z.Subtyp;
    r.ebene.anwenden(z, k, s, d.ebene);
    r.flaeche.anwenden(z, k, s, d.flaeche);
    r.mitte.anwenden(z, k, s, d.mitte);
    r.anfang.anwenden(z, k, s, d.anfang);
    // Handled apart from anwenden because a +piste arm adds to s instead of setting a value: s = 3
    // with a Subtypzuschlag of 20 gives 23.
    if (const Arm* a = r.subtyp.wahl(z, k, s))
        d.subtyp = a->zuschlag ? s + z.Subtypzuschlag : a->wert;
    return d;
}

// 0 for categories outside the range and for those no point row lists.
int osmpunktblock(int kategorie)
{
    if (kategorie < 1 || kategorie > OsmKategorienMax)
        return 0;
    return tabellen().punktblock[std::size_t(kategorie)];
}

// Calling this also builds the tables if nothing has yet; an empty list means every part of both
// tables was read.
QStringList osmdarstellungFehler()
{
    return tabellen().fehler;
}

} // namespace osm
