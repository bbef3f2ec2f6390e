#pragma once
// How the converter files a way or relation of each category: its draw
// layer, whether it is drawn as an area, where its label point goes and how
// its subtype changes. The rules are a table of clauses (osmdarstellung.cpp)
// that a small interpreter applies to the object's state; which point block
// a category's points go to is a table as well.
#include <QStringList>
#include <cstdint>

namespace osm {

struct TOsmObjektZustand;

struct OsmDarstellung {
    bool schreiben = true; // false: the category writes no way or relation
    int ebene = 7;         // draw layer before the building, layer and role offsets
    bool flaeche = false;  // drawn as an area
    bool mitte = false;    // label point at the centre of the points
    bool anfang = false;   // label point at the first segment
    int subtyp = 0;
};

// The rules of `kategorie` applied to `z`: what no rule sets keeps z's
// Zeichenebene, IstFlaeche and Subtyp; there is no label point unless a
// rule gives one.
OsmDarstellung osmdarstellung(int kategorie, const TOsmObjektZustand& z);

// The point block of a category: 0 (A), 1 (B) or 2 (C).
int osmpunktblock(int kategorie);

// What the rule table holds that the interpreter cannot read (empty when
// the table is sound).
QStringList osmdarstellungFehler();

} // namespace osm
