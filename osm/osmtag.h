#pragma once
// The OSM tag classifier: one tag (key and value) of an element sets the
// element's category slots and properties in TOsmObjektZustand and yields the
// display line that the attribute file keeps.
#include <QByteArray>
#include <array>
#include <cstdint>
#include <string_view>

namespace osm {

struct TOsmObjektZustand;

// Classifies one tag line ("<tag k=... v=.../>"): the attributes k and v are
// read by name. Returns the display line (empty when nothing is shown).
QByteArray osmparsetag(const QByteArray& zeile, TOsmObjektZustand& z);

// The same for a key and value already taken from the tag.
QByteArray osmparsetagkv(const QByteArray& schluessel, const QByteArray& wert, TOsmObjektZustand& z);

// The display line of one tag: at most 255 characters.
struct OsmTagZeile {
    std::array<char, 256> text;
    int laenge = 0;
    std::string_view sicht() const { return {text.data(), std::size_t(laenge)}; }
};
// The converter's form: key and value are read where they stand, and the
// line goes into `zeile` (laenge 0 when nothing is shown).
void osmparsetagkv(std::string_view schluessel, std::string_view wert, TOsmObjektZustand& z, OsmTagZeile& zeile);

// The flag code of an embassy named `name` (0 when the name gives none).
int32_t osmflaggencode(const QByteArray& name);

// The flag code of a country value ("de-by", "fr", ...); -1 when the value
// names no known country.
int32_t osmlaendercode(const QByteArray& wert);

// The short form of a value: its first seven lower-cased characters, cut at a
// ';' (the ';' and the five characters after it are removed).
QByteArray osmkurzwert(const QByteArray& kleinwert);

// Pieces of the classifier that the converter and the tools share.
QByteArray osmklein(const QByteArray& s); // ASCII letters lower-cased

} // namespace osm
