#pragma once
// Which picture the OSM point layer draws for a category and subtype.
#include <QString>

namespace osm {

struct TOsmSymbol {
    enum Art {
        Symbol,  // a 16 x 16 symbol (`name`), or no picture when `name` is empty
        Flagge,  // an embassy flag (`name`), drawn opaque
        Kreis,   // motorway junction: a circle with the reference
        RefText, // buildings and addresses: the reference as text
        Dreieck, // no row for the category: the red triangle
    } art = Dreieck;
    QString name;
    bool daneben = false; // accommodation companions: drawn beside the point
};

TOsmSymbol osmsymbol(int kategorie, int subtyp);

} // namespace osm
