// The tag classifier: slots, properties and display lines.
#include "osm/osmkategorie.h"
#include "osm/osmtag.h"
#include "osm/osmzustand.h"

#include <gtest/gtest.h>

using namespace osm;

namespace {

// Wraps key and value in an indented tag line, passes it through the full parser into z, and
// returns the display line.
QByteArray tag(TOsmObjektZustand& z, const QByteArray& k, const QByteArray& v)
{
    return osmparsetag("    <tag k=\"" + k + "\" v=\"" + v + "\"/>", z);
}

} // namespace

TEST(OsmTag, WerteDerKategorieslots)
{
    // Slot 0 means the main Kategorie/Subtyp of the state; slots 1 to 4 mean the matching
    // Nebenkategorie entry.
    struct Fall {
        const char* k; const char* v;
        int slot; int kat; int sub;
    };
    const Fall faelle[] = {
        {"highway", "Motorway_Link", 0, 2, 2},
        {"highway", "bus_stop_extra", 0, 19, 1},      // short form
        {"highway", "stop;give_way", 0, 20, 2},        // cut at ';'
        {"highway", "motorway_junction", 0, 16, 1},
        {"highway", "motorway;x", 0, 1, 0},           // full entry does not match, any other value
        {"railway", "rail", 0, 41, 1},
        {"landuse", "military", 0, 125, 15},
        {"landuse", "meadow", 0, 128, 4},
        {"landuse", "whatever", 0, 126, 0},
        {"station", "subway", 0, 6, 26},
        {"beacon", "lateral_port", 0, 158, 71},
        {"beacon", "something", 0, 158, 4},
        {"seamark:buoy_lateral:category", "starboard", 0, 158, 172},
        {"seamark:type", "buoy_safe_water", 0, 158, 180},
        {"generator:source", "wind", 0, 65, 1},
        {"amenity", "restaurant", 1, 91, 8},
        {"amenity", "public_bath", 1, 82, 14},          // full beats the short "public_"
        {"amenity", "public_building", 1, 98, 11},
        {"amenity", "unknown_thing", 1, 99, 0},
        {"natural", "rock", 1, 130, 6},
        {"natural", "coastline", 1, 150, 1},
        {"shop", "garden_centre", 2, 105, 11},
        {"shop", "garden_furniture", 2, 105, 12},
        {"shop", "unheard_of", 2, 111, 30},
        {"barrier", "whatever", 2, 28, 99},
        {"place", "island", 2, 142, 1},
        {"man_made", "pier", 3, 39, 2},
        {"leisure", "marina", 3, 39, 11},
        {"office", "therapist", 4, 94, 11},
        {"office", "lawyer", 4, 116, 1},
        {"vending", "cigarettes", 4, 115, 1},
        {"power", "tower", 4, 63, 2},
    };
    for (const Fall& f : faelle) {
        TOsmObjektZustand z;
        tag(z, f.k, f.v);
        const int kat = f.slot == 0 ? z.Kategorie : z.Nebenkategorie[std::size_t(f.slot)].Kategorie;
        const int sub = f.slot == 0 ? z.Subtyp : z.Nebenkategorie[std::size_t(f.slot)].Subtyp;
        EXPECT_EQ(kat, f.kat) << f.k << "=" << f.v;
        EXPECT_EQ(sub, f.sub) << f.k << "=" << f.v;
    }
}

TEST(OsmTag, AnzeigezeileUndSlottext)
{
    TOsmObjektZustand z;
    // The display line capitalises the key and keeps the value as given. Zusatztext capitalises
    // the key and lowercases the value.
    EXPECT_EQ(tag(z, "highway", "Motorway_Link"), "Highway: Motorway_Link");
    EXPECT_EQ(z.Zusatztext, "Highway motorway_link");

    TOsmObjektZustand a;
    a.Kategorie = 5;
    a.Subtyp = 1;
    // highway=abandoned gives no display line and resets a category and subtype set earlier to 0.
    EXPECT_EQ(tag(a, "highway", "abandoned"), "");
    EXPECT_EQ(a.Kategorie, 0);
    EXPECT_EQ(a.Subtyp, 0);

    TOsmObjektZustand r;
    // railway=abandoned still shows a line but leaves Kategorie at 0.
    EXPECT_EQ(tag(r, "railway", "abandoned"), "Railway: abandoned");
    EXPECT_EQ(r.Kategorie, 0);

    TOsmObjektZustand s;
    s.Kategorie = 1;
    s.Subtyp = 7;
    tag(s, "highway", "corridor");
    EXPECT_EQ(s.Kategorie, 1);
    // highway=corridor keeps the earlier Kategorie 1 and Subtyp 7 instead of overwriting them.
    EXPECT_EQ(s.Subtyp, 7) << "any other value leaves the subtype";

    TOsmObjektZustand g;
    tag(g, "generator:source", "solar");
    EXPECT_EQ(g.Zusatztext, "Power generator solar");
    TOsmObjektZustand ai;
    tag(ai, "addr:interpolation", "odd");
    EXPECT_EQ(ai.Nebenkategorie[2].Kategorie, 145);
    // This tag lands in slot 2 with the slot text "addr".
    EXPECT_EQ(ai.Nebenkategorie[2].Text, "addr");

    TOsmObjektZustand c;
    // created_by is dropped from display, as is a tag with an empty key.
    EXPECT_EQ(tag(c, "created_by", "JOSM"), "");
    EXPECT_EQ(osmparsetag("<tag k=\"\" v=\"x\"/>", c), "");
    EXPECT_EQ(tag(c, "fixme", "Check"), "Fixme: Check");
    EXPECT_EQ(osmparsetag("<tag v=\"Bench\" k=\"amenity\"/>", c), "Amenity: Bench") << "attributes in any order";
    // amenity=Bench has no entry of its own and takes the amenity fallback 99 in slot 1.
    EXPECT_EQ(c.Nebenkategorie[1].Kategorie, 99);

    TOsmObjektZustand l;
    // A 127-character key, ": " and a 127-character value make 256 characters, and the line is cut
    // to 255.
    const QByteArray zeile = tag(l, QByteArray(127, 'k'), QByteArray(126, 'v') + "Z");
    EXPECT_EQ(zeile.size(), 255);
    EXPECT_FALSE(zeile.endsWith('Z')) << "the value's last character is lost";
}

TEST(OsmTag, Eigenschaften)
{
    TOsmObjektZustand z;
    tag(z, "addr:housenumber", "12A");
    tag(z, "addr:street", "Hafenstrasse");
    // The street and number are joined the same way in either tag order. Ref gets the number
    // lowercased.
    EXPECT_EQ(z.Ersatzname, "Hafenstrasse 12A");
    EXPECT_EQ(z.Ref, "12a");
    TOsmObjektZustand u;
    tag(u, "addr:street", "Hafenstrasse");
    tag(u, "addr:housenumber", "12A");
    EXPECT_EQ(u.Ersatzname, "Hafenstrasse 12A");

    TOsmObjektZustand e;
    tag(e, "layer", "-1");
    EXPECT_EQ(e.Ebene, -1);
    // Ebene accumulates. layer=-1 gives -1, "1;2" adds nothing, bridge=yes raises it to 0 and
    // bridge=no leaves it. Two INT32_MAX layers then stop at INT32_MAX instead of wrapping.
    tag(e, "layer", "1;2");
    EXPECT_EQ(e.Ebene, -1);
    tag(e, "bridge", "yes");
    EXPECT_EQ(e.Ebene, 0);
    EXPECT_TRUE(e.Bruecke);
    tag(e, "bridge", "no");
    EXPECT_EQ(e.Ebene, 0);
    tag(e, "layer", "2147483647");
    tag(e, "layer", "2147483647");
    EXPECT_EQ(e.Ebene, INT32_MAX) << "saturates";

    TOsmObjektZustand v;
    // Only the number before ';' is taken; a non-numeric value leaves the earlier one.
    tag(v, "voltage", "110000;20000");
    EXPECT_EQ(v.Spannung, 110000);
    tag(v, "voltage", "abc");
    EXPECT_EQ(v.Spannung, 110000);

    TOsmObjektZustand p;
    tag(p, "building", "yes");
    tag(p, "area", "yes");
    tag(p, "tunnel", "culvert");
    tag(p, "type", "multipolygon");
    tag(p, "piste:type", "nordic");
    tag(p, "name", "Hafen & Co");
    EXPECT_TRUE(p.Gebaeude && p.FlaecheJa && p.Tunnel && p.Multipolygon);
    EXPECT_EQ(p.Subtypzuschlag, 200);
    EXPECT_EQ(p.Name, "Hafen & Co");
    tag(p, "building", "no");
    EXPECT_FALSE(p.Gebaeude);

    TOsmObjektZustand a;
    tag(a, "boundary", "administrative");
    // The leading space is skipped when parsing the level; "4a" then leaves subtype 4.
    tag(a, "admin_level", " 4");
    EXPECT_EQ(a.Nebenkategorie[3].Kategorie, 135);
    EXPECT_EQ(a.Nebenkategorie[3].Subtyp, 4);
    tag(a, "admin_level", "4a");
    EXPECT_EQ(a.Nebenkategorie[3].Subtyp, 4);

    TOsmObjektZustand r;
    // The religion text is kept as Ref next to its code.
    tag(r, "religion", "Christian");
    EXPECT_EQ(r.Religionscode, 1);
    EXPECT_EQ(r.Ref, "Christian");
}

TEST(OsmTag, FlaggenUndLaendercodes)
{
    struct Fall { const char* wert; int erwartet; };
    const Fall faelle[] = {
        {"DE-BY", 102}, {"de-nd", 109}, {"de", 49}, {"DE-XX", 49}, {"germany", 995},
        {"fr", 33}, {"uk", 44}, {"us", 1}, {"vi", 1}, {"x", 0}, {"qq", 0},
    };
    for (const Fall& f : faelle) {
        TOsmObjektZustand z;
        tag(z, "country", f.wert);
        EXPECT_EQ(z.Flaggencode, f.erwartet) << f.wert;
    }
    // Matches run over the text in any case and with or without the space in "Hong Kong"; "Mac"
    // alone and other country names give 0.
    EXPECT_EQ(osmflaggencode("Embassy of HONG kong"), 852);
    EXPECT_EQ(osmflaggencode("Hongkong office"), 852);
    EXPECT_EQ(osmflaggencode("Malteser Hilfsdienst"), 120);
    EXPECT_EQ(osmflaggencode("Macao"), 853);
    EXPECT_EQ(osmflaggencode("Mac"), 0);
    EXPECT_EQ(osmflaggencode("Embassy of France"), 0);
}

TEST(OsmTag, Kurzwert)
{
    EXPECT_EQ(osmkurzwert("stop;give_way"), "stop");
    EXPECT_EQ(osmkurzwert("residential"), "residen");
    EXPECT_EQ(osmkurzwert("a;b"), "a");
    EXPECT_EQ(osmkurzwert(""), "");
}

TEST(OsmTag, JederTabelleneintragIstErreichbar)
{
    // every value entry of the category table, given as a tag, gives its
    // category and subtype in one of the slots: no entry is shadowed by
    // another or lost for want of a key rule
    int geprueft = 0;
    for (const OsmWertEintrag& w : osmwerteintraege()) {
        TOsmObjektZustand z;
        // Subtype 777 marks "untouched": an entry with a negative subtype must leave the slot's
        // subtype as it was.
        z.Subtyp = 777;
        for (auto& n : z.Nebenkategorie)
            n.Subtyp = 777;
        osmparsetagkv(w.schluessel, w.wert, z);
        bool ok = z.Kategorie == w.kategorie && z.Subtyp == (w.subtyp < 0 ? 777 : w.subtyp);
        // The entry passes if the main slot or any of slots 1 to 4 carries its category and
        // subtype.
        for (int i = 1; i <= 4 && !ok; ++i) {
            const auto& n = z.Nebenkategorie[std::size_t(i)];
            ok = n.Kategorie == w.kategorie && n.Subtyp == (w.subtyp < 0 ? 777 : w.subtyp);
        }
        EXPECT_TRUE(ok) << w.schluessel.constData() << "=" << w.wert.constData() << " -> " << w.kategorie;
        ++geprueft;
    }
    // Guards against the loop silently running over an empty or much shorter table.
    EXPECT_GT(geprueft, 900);
}
